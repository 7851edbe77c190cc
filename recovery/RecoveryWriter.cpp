// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecoveryWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace {

// The rename that replaced or removed a file lasts only once its folder's entry
// is on the disk too.
bool SyncFolder(const QString &path, QString *error)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) {
        *error = QStringLiteral("Cannot flush the folder %1 to the disk: %2")
                     .arg(QString::fromLocal8Bit(folder), QString::fromLocal8Bit(std::strerror(errno)));
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    ::close(fd);
    return true;
}

} // namespace

RecoveryWriter::RecoveryWriter(QString path)
    : m_path(std::move(path))
{
}

RecoveryWriter::~RecoveryWriter()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_one();
    if (m_thread.joinable())
        m_thread.join();
}

void RecoveryWriter::Assume(const RecoveryState &state)
{
    m_stored = state;
    m_onDisk = true;
}

void RecoveryWriter::Store(RecoveryState state)
{
    if (m_stored && SameContent(*m_stored, state))
        return;
    state.Changed = QDateTime::currentDateTimeUtc();
    m_stored = state;
    m_onDisk = true;
    Post({std::move(state)});
}

void RecoveryWriter::Remove()
{
    m_stored.reset();
    if (!m_onDisk)
        return;
    m_onDisk = false;
    Post({});
}

void RecoveryWriter::Wait()
{
    std::unique_lock lock(m_mutex);
    m_idle.wait(lock, [this] { return !m_pending && !m_busy; });
}

void RecoveryWriter::Post(Request request)
{
    {
        std::lock_guard lock(m_mutex);
        m_pending = std::move(request);
        if (!m_thread.joinable())
            m_thread = std::thread(&RecoveryWriter::Work, this);
    }
    m_wake.notify_one();
}

void RecoveryWriter::Work()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_pending || m_stop; });
        if (!m_pending)
            return;
        const Request request = *std::exchange(m_pending, std::nullopt);
        m_busy = true;
        lock.unlock();
        QString error;
        const bool done = Carry(request, &error);
        lock.lock();
        m_busy = false;
        const bool report = !done && !m_failing;
        m_failing = !done;
        if (report && Failed) {
            lock.unlock();
            Failed(error);
            lock.lock();
        }
        if (!m_pending)
            m_idle.notify_all();
    }
}

bool RecoveryWriter::Carry(const Request &request, QString *error) const
{
    if (!request.State) {
        QFile file(m_path);
        if (file.exists() && !file.remove()) {
            *error = QStringLiteral("Cannot remove the recovery file %1: %2").arg(m_path, file.errorString());
            return false;
        }
        return SyncFolder(m_path, error);
    }

    if (!QDir().mkpath(QFileInfo(m_path).absolutePath())) {
        *error = QStringLiteral("Cannot make the folder of the recovery file %1").arg(m_path);
        return false;
    }
    const QByteArray bytes = EncodeRecoveryState(*request.State);
    QSaveFile file(m_path);
    // Flushed and synced here, so that the rename never puts a file in place
    // whose bytes a power cut could still take.
    bool written = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
    if (written && ::fsync(file.handle()) != 0) {
        *error = QStringLiteral("Cannot write the recovery file %1: %2")
                     .arg(m_path, QString::fromLocal8Bit(std::strerror(errno)));
        file.cancelWriting();
        return false;
    }
    if (!written || !file.commit()) {
        *error = QStringLiteral("Cannot write the recovery file %1: %2").arg(m_path, file.errorString());
        file.cancelWriting();
        return false;
    }
    return SyncFolder(m_path, error);
}

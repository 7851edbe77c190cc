// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecoveryWriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <utility>

#include "FilePath.h"

// Carries out writes and removals of one file on a thread that the first request starts. Store and
// Remove decide on the caller's side whether there is anything to do, and Post puts the request
// into a single slot. Work empties the slot and runs Carry with the mutex released, then records
// the result for Settle and wakes those waiting for idleness.
RecoveryWriter::RecoveryWriter(QString path, QObject *parent)
    : QObject(parent)
    , m_path(std::move(path))
{
}

RecoveryWriter::~RecoveryWriter()
{
    {
        std::lock_guard lock(m_mutex);
        // Set under the mutex so that the thread cannot miss it between testing its condition and
        // going to sleep.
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
    // m_stored is what was last handed over, not what reached the disk; after a failed write,
    // equal content is not posted again here, but Settle repeats it.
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

QString RecoveryWriter::Settle()
{
    Wait();
    {
        std::lock_guard lock(m_mutex);
        if (m_lastError.isEmpty())
            return {};
    }
    Post({m_stored}); // none since a removal
    Wait();
    std::lock_guard lock(m_mutex);
    return m_lastError;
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
        // Stopping counts only with an empty slot, so a waiting request is still carried out.
        if (!m_pending)
            return;
        // Moving out of an optional leaves it engaged; exchange really empties the slot.
        const Request request = *std::exchange(m_pending, std::nullopt);
        m_busy = true;
        lock.unlock();
        QString error;
        const bool done = Carry(request, &error);
        // With failure, failure, success, failure, only the first and the last are reported.
        const bool report = !done && !m_failing;
        m_failing = !done;
        if (report)
            emit Failed(error);
        lock.lock();
        m_lastError = done ? QString() : error;
        m_busy = false;
        if (!m_pending)
            m_idle.notify_all();
    }
}

bool RecoveryWriter::Carry(const Request &request, QString *error) const
{
    try {
        if (!request.State) {
            RemoveFile(m_path);
            return true;
        }
        if (!QDir().mkpath(QFileInfo(m_path).absolutePath())) {
            *error = QCoreApplication::translate("RecoveryWriter", "Не удалось создать папку файла восстановления %1").arg(m_path);
            return false;
        }
        ReplaceFile(m_path, EncodeRecoveryState(*request.State));
        return true;
    } catch (const FileError &failure) {
        *error = (request.State ? QCoreApplication::translate("RecoveryWriter", "Не удалось записать файл восстановления %1: %2")
                                : QCoreApplication::translate("RecoveryWriter", "Не удалось удалить файл восстановления %1: %2"))
                     .arg(m_path, failure.message());
        return false;
    }
}

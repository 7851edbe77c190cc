// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecoveryFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUuid>

#include "FilePath.h"

#include <algorithm>
#include <utility>

namespace {

// Gives each running program a locked recovery name and hands the files of dead ones to a later
// run. Open locks a fresh name; ClaimOrphans tries the locks of the other files, and getting one
// shows that its owner is gone. A claimed orphan carries its lock with it until Adopt makes file
// and lock this program's own, or Discard or SetAside deals with the file and lets the lock go.
const QString Suffix = QStringLiteral(".ilvor-recovery");

QString LockName(const QString &file)
{
    return file + QStringLiteral(".lock");
}

std::unique_ptr<QLockFile> MakeLock(const QString &file)
{
    auto lock = std::make_unique<QLockFile>(LockName(file));
    // A running program's lock stays valid however old it is; only the death
    // of its process makes it stale.
    lock->setStaleLockTime(0);
    return lock;
}

} // namespace

RecoveryFolder::RecoveryFolder(QString path)
    : m_path(std::move(path))
{
}

RecoveryFolder::~RecoveryFolder() = default;

QString RecoveryFolder::DefaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/ilvor/recovery");
}

bool RecoveryFolder::Open(QString *error)
{
    if (!QDir().mkpath(m_path)) {
        *error = QCoreApplication::translate("RecoveryFolder", "Не удалось создать папку восстановления %1").arg(m_path);
        return false;
    }
    // Only the lock file is made here; the recovery file itself does not exist yet. The members
    // are set after the lock is held, so a failed Open leaves them as they were.
    const QString file = QDir(m_path).filePath(QUuid::createUuid().toString(QUuid::WithoutBraces) + Suffix);
    auto lock = MakeLock(file);
    if (!lock->tryLock(0)) {
        *error = QCoreApplication::translate("RecoveryFolder", "Не удалось заблокировать файл восстановления %1").arg(file);
        return false;
    }
    m_ownFile = file;
    m_ownLock = std::move(lock);
    return true;
}

std::vector<OrphanRecovery> RecoveryFolder::ClaimOrphans() const
{
    struct Found {
        OrphanRecovery Orphan;
        QDateTime Written;
    };
    std::vector<Found> found;
    const QFileInfoList files = QDir(m_path).entryInfoList({QStringLiteral("*") + Suffix}, QDir::Files);
    for (const QFileInfo &info : files) {
        const QString path = info.absoluteFilePath();
        if (path == m_ownFile)
            continue;
        auto lock = MakeLock(path);
        // Does not wait: a live program's lock fails at once and its file is passed over.
        if (!lock->tryLock(0))
            continue;
        QFile file(path);
        // Gone meanwhile: another program claimed and discarded it first.
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // Read while the lock is held. An undecodable file is still returned, with an empty State,
        // and the file's own time stands in when sorting.
        found.push_back({{path, DecodeRecoveryState(file.readAll()), std::move(lock)}, info.lastModified()});
    }
    // A run that ended with nothing unsaved, but not normally, left its lock
    // alone; a dead one is taken and so removed.
    const QStringList locks = QDir(m_path).entryList({QStringLiteral("*") + Suffix + QStringLiteral(".lock")}, QDir::Files);
    for (const QString &name : locks) {
        // Cuts off ".lock", five characters, to get the recovery file's name back.
        const QString file = QDir(m_path).filePath(name.chopped(5));
        // The temporary lock is destroyed at the end of the statement, which unlocks it and
        // deletes the lock file. A live program with no recovery file yet still holds its lock, so
        // tryLock fails and the lock stays.
        if (file != m_ownFile && !QFileInfo::exists(file))
            MakeLock(file)->tryLock(0);
    }

    std::sort(found.begin(), found.end(), [](const Found &a, const Found &b) {
        // Readable files go first. Past this test both entries are of the same kind, so a state's
        // change time is never compared with a file's time.
        if (a.Orphan.State.has_value() != b.Orphan.State.has_value())
            return a.Orphan.State.has_value();
        const QDateTime left = a.Orphan.State ? a.Orphan.State->Changed : a.Written;
        const QDateTime right = b.Orphan.State ? b.Orphan.State->Changed : b.Written;
        return left > right;
    });
    std::vector<OrphanRecovery> orphans;
    for (Found &entry : found)
        orphans.push_back(std::move(entry.Orphan));
    return orphans;
}

void RecoveryFolder::Adopt(OrphanRecovery &&orphan)
{
    // Replacing the pointer destroys the previous lock and so frees the name from Open; the
    // orphan's lock passes over without being released in between.
    m_ownLock = std::move(orphan.Lock);
    m_ownFile = orphan.Path;
}

void RecoveryFolder::Discard(OrphanRecovery &orphan)
{
    // Unlocked only once the file is gone, or has stayed: a live program
    // claiming it meanwhile would find the lock taken.
    const std::unique_ptr<QLockFile> lock = std::move(orphan.Lock);
    RemoveFile(orphan.Path);
}

QString RecoveryFolder::SetAside(OrphanRecovery &orphan)
{
    QString aside = orphan.Path + QStringLiteral(".damaged");
    // Tries "X.damaged", then "X.2.damaged", "X.3.damaged" and so on. None of them ends in the
    // recovery suffix, so ClaimOrphans does not pick the file up again.
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = orphan.Path + QStringLiteral(".%1.damaged").arg(n);
    const bool renamed = QFile::rename(orphan.Path, aside);
    // Released after the rename, so no other program can claim the file during it. If the rename
    // failed, the file keeps its name and can be claimed again.
    orphan.Lock.reset();
    return renamed ? aside : QString();
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FileError.h"
#include "RecoveryState.h"

#include <QDateTime>
#include <QLockFile>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

// A recovery file left by a program that is no longer running, locked for this
// one while it decides what to do with it.
struct OrphanRecovery {
    QString Path;
    // Nothing when the file cannot be read as a recovery file.
    std::optional<RecoveryState> State;
    std::unique_ptr<QLockFile> Lock;
};

// The folder of the recovery files of every program the user runs: each program
// keeps one file "NAME.ilvor-recovery" there, guarded by the lock file
// "NAME.ilvor-recovery.lock" for as long as it runs.
class RecoveryFolder {
public:
    explicit RecoveryFolder(QString path);
    ~RecoveryFolder();

    RecoveryFolder(const RecoveryFolder &) = delete;
    RecoveryFolder &operator=(const RecoveryFolder &) = delete;

    // "ilvor/recovery" under the user's data folder ($XDG_DATA_HOME, by default
    // ~/.local/share).
    static QString DefaultPath();

    QString Path() const { return m_path; }

    // Makes the folder and locks a new name for this program's own file.
    // Nothing on failure, with the reason in error.
    bool Open(QString *error);

    // This program's file; empty before Open.
    QString OwnFile() const { return m_ownFile; }

    // Locks and returns the files whose programs no longer run, newest change
    // first; files that cannot be read come last, newest first by the time
    // they were written. Locks of live programs are left alone; those of dead
    // ones are taken over. Dead programs' locks without a file are removed.
    std::vector<OrphanRecovery> ClaimOrphans() const;

    // Takes the orphan over as this program's own file, its lock with it; the
    // name locked by Open is given up.
    void Adopt(OrphanRecovery &&orphan);

    // Deletes the orphan's file (RemoveFile) and its lock. The lock goes
    // either way; a file that cannot be removed throws FileError with the
    // file layer's message.
    static void Discard(OrphanRecovery &orphan);

    // Renames an unreadable orphan to a free name ending in ".damaged" and
    // returns that name; empty if it could not be renamed. Never deleted.
    static QString SetAside(OrphanRecovery &orphan);

private:
    QString m_path;
    QString m_ownFile;
    std::unique_ptr<QLockFile> m_ownLock;
};

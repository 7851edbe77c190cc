// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "RecoveryFolder.h"
#include "RecoveryWriter.h"

#include <functional>
#include <memory>
#include <vector>

// One program's part in the recovery folder: its own locked file, kept up to
// date by a writer thread, and the files of crashed programs it takes over.
// Until Open succeeds, storing and removing do nothing.
class RecoverySession {
public:
    explicit RecoverySession(QString folder = RecoveryFolder::DefaultPath());
    ~RecoverySession();

    bool Open(QString *error);
    bool IsOpen() const { return m_writer != nullptr; }
    QString OwnFile() const { return m_folder.OwnFile(); }

    std::vector<OrphanRecovery> ClaimOrphans() const { return m_folder.ClaimOrphans(); }

    // The orphan's file becomes this program's own, holding its state.
    void Adopt(OrphanRecovery &&orphan);

    void Store(const RecoveryState &state);
    void Remove();
    void Wait();

    // See RecoveryWriter::Failed.
    std::function<void(const QString &message)> Failed;

private:
    void StartWriter();

    RecoveryFolder m_folder;
    std::unique_ptr<RecoveryWriter> m_writer;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "RecoveryFolder.h"
#include "RecoveryWriter.h"

#include <QObject>

#include <memory>
#include <vector>

class TSeriesDocument;

// One program's part in the recovery folder: its own locked file, kept up to
// date by a writer thread, and the files of crashed programs it takes over.
// Until Open succeeds, storing and removing do nothing.
class RecoverySession : public QObject {
    Q_OBJECT

public:
    explicit RecoverySession(QString folder = RecoveryFolder::DefaultPath(), QObject *parent = nullptr);
    ~RecoverySession() override;

    bool Open(QString *error);
    bool IsOpen() const { return m_writer != nullptr; }
    QString OwnFile() const { return m_folder.OwnFile(); }

    std::vector<OrphanRecovery> ClaimOrphans() const { return m_folder.ClaimOrphans(); }

    // The orphan's file becomes this program's own, holding its state.
    void Adopt(OrphanRecovery &&orphan);

    // From now on the file holds the document's state while it is unsaved and
    // is removed once it is not; kept now to begin with.
    void Follow(const TSeriesDocument &document);

    void Store(const RecoveryState &state);
    void Remove();
    void Wait();

    // The followed document's state kept now and the file written through to
    // the disk before it returns: the message of the failure, or empty.
    QString Settle();

signals:
    // A write or removal failed (see RecoveryWriter::Failed); on the session's thread.
    void Failed(const QString &message);

private:
    void StartWriter();
    void Keep(const TSeriesDocument &document);

    RecoveryFolder m_folder;
    std::unique_ptr<RecoveryWriter> m_writer;
    const TSeriesDocument *m_followed = nullptr;
};

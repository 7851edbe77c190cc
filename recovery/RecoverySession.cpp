// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecoverySession.h"

#include "SeriesDocument.h"

#include <utility>

// Keeps a followed document's unsaved state in the program's recovery file. The document's signals
// lead to Keep, which passes the state to the writer while the document is modified and otherwise
// asks for its removal. The writer exists only after Open or Adopt; before that, storing, removing
// and waiting do nothing.
RecoverySession::RecoverySession(QString folder, QObject *parent)
    : QObject(parent)
    , m_folder(std::move(folder))
{
}

// The writer finishes before the lock goes.
RecoverySession::~RecoverySession()
{
    m_writer.reset();
}

bool RecoverySession::Open(QString *error)
{
    if (!m_folder.Open(error))
        return false;
    StartWriter();
    return true;
}

void RecoverySession::Adopt(OrphanRecovery &&orphan)
{
    // Copied first, because the orphan is moved into the folder before the new writer can be told
    // its state.
    const std::optional<RecoveryState> state = orphan.State;
    // The old writer goes before the folder gives up the lock on the file it was made for.
    m_writer.reset();
    m_folder.Adopt(std::move(orphan));
    StartWriter();
    if (state)
        m_writer->Assume(*state);
}

void RecoverySession::Follow(const TSeriesDocument &document)
{
    const auto keep = [this, &document] { Keep(document); };
    connect(&document, &TSeriesDocument::Changed, this, keep);
    connect(&document, &TSeriesDocument::FixedChanged, this, keep);
    connect(&document, &TSeriesDocument::FilePathChanged, this, keep);
    connect(&document, &TSeriesDocument::ModifiedChanged, this, keep);
    m_followed = &document;
    // A document modified before this call sends no signal for it, so its state is taken once
    // here.
    Keep(document);
}

void RecoverySession::Keep(const TSeriesDocument &document)
{
    if (document.IsModified())
        Store({document.Series(), document.Fixed(), document.FilePath(), {}, document.FileStamp()});
    else
        Remove();
}

void RecoverySession::StartWriter()
{
    m_writer = std::make_unique<RecoveryWriter>(m_folder.OwnFile());
    // Queued: the writer emits on its own thread.
    connect(m_writer.get(), &RecoveryWriter::Failed, this, &RecoverySession::Failed, Qt::QueuedConnection);
}

void RecoverySession::Store(const RecoveryState &state)
{
    if (m_writer)
        m_writer->Store(state);
}

void RecoverySession::Remove()
{
    if (m_writer)
        m_writer->Remove();
}

void RecoverySession::Wait()
{
    if (m_writer)
        m_writer->Wait();
}

QString RecoverySession::Settle()
{
    if (!m_writer)
        return {};
    // Takes the document's present state once more, so the writer settles with the latest.
    if (m_followed)
        Keep(*m_followed);
    return m_writer->Settle();
}

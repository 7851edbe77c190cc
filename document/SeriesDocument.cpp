// SPDX-License-Identifier: GPL-3.0-or-later
#include "SeriesDocument.h"

#include <QFileInfo>
#include <QUndoCommand>

#include <algorithm>
#include <utility>

#include "SeriesFile.h"

// One stored entry: what its step held before and after it, and the last step
// before it. Done again, it is the series' own entry at its step.
class StoreEntryCommand : public QUndoCommand {
public:
    StoreEntryCommand(TSeriesDocument &document, std::int32_t value, std::string comment)
        : m_document(document)
        , m_step(document.m_series.CurrentStep)
        , m_oldValue(document.m_series.Values[m_step])
        , m_oldComment(document.m_series.Comments[m_step])
        , m_newValue(value)
        , m_newComment(std::move(comment))
        , m_oldLastStep(document.m_series.LastStep)
    {
    }

    void redo() override
    {
        TPotentialSeries &series = m_document.m_series;
        series.CurrentStep = m_step;
        series.Store(m_newValue, m_newComment);
        m_document.SeriesChanged();
    }

    void undo() override
    {
        TPotentialSeries &series = m_document.m_series;
        series.Values[m_step] = m_oldValue;
        series.Comments[m_step] = m_oldComment;
        series.CurrentStep = m_step;
        series.LastStep = m_oldLastStep;
        m_document.SeriesChanged();
    }

private:
    TSeriesDocument &m_document;
    const std::int32_t m_step;
    const std::int32_t m_oldValue;
    const std::string m_oldComment;
    const std::int32_t m_newValue;
    const std::string m_newComment;
    const std::int32_t m_oldLastStep;
};

TSeriesDocument::TSeriesDocument(QObject *parent)
    : QObject(parent)
    , m_saved(ContentOf(m_series))
{
    connect(&m_history, &QUndoStack::canUndoChanged, this, &TSeriesDocument::CanUndoChanged);
    connect(&m_history, &QUndoStack::canRedoChanged, this, &TSeriesDocument::CanRedoChanged);
}

TSeriesDocument::~TSeriesDocument()
{
    // The commands refer to the document: they go while it is still whole.
    m_history.disconnect(this);
    m_history.clear();
}

TStepTexts TSeriesDocument::StepTexts() const
{
    return m_series.TextsOf(m_series.CurrentStep);
}

TSeriesDocument::Content TSeriesDocument::ContentOf(const TPotentialSeries &series)
{
    Content content{series.Values, series.Comments};
    // Slot 0 is in no file.
    content.Values[0] = NoValue;
    content.Comments[0].clear();
    return content;
}

void TSeriesDocument::Clear()
{
    m_history.clear();
    m_series.Clear();
    m_series.CurrentStep = 1;
    SetFilePath(QString());
    m_stamp.reset();
    SetSaved(ContentOf(m_series));
    emit Changed();
}

void TSeriesDocument::Load(const QString &path)
{
    m_history.clear();
    // Taken before the read: a change made while it reads shows at the next
    // save instead of being taken for what was read.
    std::optional<DiskStamp> stamp = DiskStamp::OfFile(path);
    try {
        LoadSeries(path, m_series);
    } catch (...) {
        // The steps read before the failure are in no file; the window stands
        // where it stood, on a series that reaches that far.
        m_stamp.reset();
        SetFilePath(QString());
        SetSaved(ContentOf(TPotentialSeries()));
        MoveToStep(m_series.CurrentStep);
        throw;
    }
    m_stamp = std::move(stamp);
    SetFilePath(path);
    SetSaved(ContentOf(m_series));
    emit Changed();
}

void TSeriesDocument::Save(const QString &path)
{
    const QByteArray written = WriteSeriesFile(path, m_series);
    m_stamp = DiskStamp::OfWritten(written);
    SetFilePath(path);
    SetSaved(ContentOf(m_series));
}

TSeriesDocument::FileState TSeriesDocument::FileOnDisk() const
{
    if (m_filePath.isEmpty() || !m_stamp)
        return FileState::AsLastSeen;
    if (m_stamp->Matches(m_filePath))
        return FileState::AsLastSeen;
    return QFileInfo::exists(m_filePath) ? FileState::Changed : FileState::Gone;
}

bool TSeriesDocument::StoreEntry(const QString &valueText, const QString &commentText)
{
    const auto value = ParseValueText(valueText.toStdString());
    if (!value)
        return false;
    std::string comment = commentText.toStdString();
    const int step = m_series.CurrentStep;
    if (m_series.Values[step] == *value && m_series.Comments[step] == comment) {
        // Nothing to take back: only the move to the next step.
        m_series.Store(*value, comment);
        emit Changed();
        return true;
    }
    m_history.push(new StoreEntryCommand(*this, *value, std::move(comment)));
    return true;
}

void TSeriesDocument::MoveToStep(int step)
{
    m_series.MoveToStep(step, m_fixed);
    emit Changed();
}

void TSeriesDocument::SetFixed(bool fixed)
{
    if (m_fixed == fixed)
        return;
    m_fixed = fixed;
    emit FixedChanged(fixed);
}

void TSeriesDocument::Restore(const TPotentialSeries &series, bool fixed, const QString &filePath)
{
    m_history.clear();
    m_series = series;
    m_series.CurrentStep = std::clamp(m_series.CurrentStep, 1, MaxStep);
    m_series.LastStep = std::clamp(m_series.LastStep, 1, MaxStep);
    SetFixed(fixed);
    SetFilePath(filePath);
    // What the crashed run read or wrote is not known.
    m_stamp.reset();
    SetSaved(std::nullopt);
    emit Changed();
}

void TSeriesDocument::Undo()
{
    m_history.undo();
}

void TSeriesDocument::Redo()
{
    m_history.redo();
}

void TSeriesDocument::SeriesChanged()
{
    UpdateModified();
    emit Changed();
}

void TSeriesDocument::SetFilePath(const QString &path)
{
    if (m_filePath == path)
        return;
    m_filePath = path;
    emit FilePathChanged(path);
}

void TSeriesDocument::SetSaved(std::optional<Content> saved)
{
    m_saved = std::move(saved);
    UpdateModified();
}

void TSeriesDocument::UpdateModified()
{
    const bool modified = !m_saved || !(*m_saved == ContentOf(m_series));
    if (modified == m_modified)
        return;
    m_modified = modified;
    emit ModifiedChanged(modified);
}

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
    // Runs before anything is stored, so the old value, comment and last step are the ones undo
    // must bring back. Members are initialised in the order they are declared, so m_step has to
    // stay declared ahead of the fields that index the arrays with it.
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

    // QUndoStack::push calls this at once, so the first storing and every later Redo take the same
    // path; StoreEntry itself leaves the series alone when it pushes.
    void redo() override
    {
        TPotentialSeries &series = m_document.m_series;
        // Store takes no step number and writes at the current step, and the user may have moved
        // since. An entry made at step 5 and redone while step 20 is shown must still land in step
        // 5.
        series.CurrentStep = m_step;
        series.Store(m_newValue, m_newComment);
        // Entered, the series moves on to the next step, for the next reading;
        // stored again by Redo, it shows the step it stored, as Undo does.
        if (std::exchange(m_entered, true))
            series.CurrentStep = m_step;
        emit m_document.StepsChanged(m_step, m_step);
        m_document.SeriesChanged();
    }

    // Writes the slots directly instead of going through Store, which would advance the current
    // step and could not bring back the earlier last step.
    void undo() override
    {
        TPotentialSeries &series = m_document.m_series;
        series.Values[m_step] = m_oldValue;
        series.Comments[m_step] = m_oldComment;
        series.CurrentStep = m_step;
        series.LastStep = m_oldLastStep;
        emit m_document.StepsChanged(m_step, m_step);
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
    // False until the first redo has run; it tells the entering of a reading from its repetition.
    bool m_entered = false;
};

// Readings and comments of several steps changed at once, the current step
// staying; each step's content and the last step before and after it.
class ChangeStepsCommand : public QUndoCommand {
public:
    // One step's full content on both sides of the change. A part that was not changed holds the
    // same text or value in its Old and New field, so Apply can write both without asking.
    struct Step {
        int Number;
        std::int32_t OldValue;
        std::string OldComment;
        std::int32_t NewValue;
        std::string NewComment;
    };

    // Reads the old last step from the document, so the command must be built before the series is
    // touched.
    ChangeStepsCommand(TSeriesDocument &document, std::vector<Step> steps, std::int32_t newLastStep)
        : m_document(document)
        , m_steps(std::move(steps))
        , m_oldLastStep(document.m_series.LastStep)
        , m_newLastStep(newLastStep)
    {
    }

    void redo() override { Apply(true); }
    void undo() override { Apply(false); }

private:
    // Both directions share this body, so undo writes exactly the slots redo wrote. It sets slots
    // rather than calling Store, which is what leaves the current step in place.
    void Apply(bool forward)
    {
        TPotentialSeries &series = m_document.m_series;
        std::vector<int> numbers;
        numbers.reserve(m_steps.size());
        for (const Step &step : m_steps) {
            series.Values[step.Number] = forward ? step.NewValue : step.OldValue;
            series.Comments[step.Number] = forward ? step.NewComment : step.OldComment;
            numbers.push_back(step.Number);
        }
        series.LastStep = forward ? m_newLastStep : m_oldLastStep;
        m_document.AnnounceSteps(std::move(numbers));
        m_document.SeriesChanged();
    }

    TSeriesDocument &m_document;
    const std::vector<Step> m_steps;
    const std::int32_t m_oldLastStep;
    const std::int32_t m_newLastStep;
};

// The snapshot is taken from m_series, which is declared earlier and so already constructed. It
// equals the series' content, matching m_modified starting as false.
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
    // Clearing may emit the stack's canUndoChanged and canRedoChanged; with the connections cut,
    // they no longer reach this object's own signals.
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
    // Contents are compared as whole arrays, so slot 0 has to be equal in each of them; otherwise
    // a leftover there would count as an unsaved change.
    content.Comments[0].clear();
    return content;
}

void TSeriesDocument::Clear()
{
    // The history goes first: its commands hold contents of the old series, and an undo would
    // write them into the new one.
    m_history.clear();
    m_series.Clear();
    m_series.CurrentStep = 1;
    SetFilePath(QString());
    m_stamp.reset();
    // Taken after the series was emptied, so the comparison inside finds no difference and the
    // unsaved flag goes off.
    SetSaved(ContentOf(m_series));
    emit StepsChanged(1, MaxStep);
    emit Changed();
}

void TSeriesDocument::Load(const QString &path)
{
    m_history.clear();
    // Taken before the read: a change made while it reads shows at the next
    // save instead of being taken for what was read.
    std::optional<DiskStamp> stamp = DiskStamp::OfFile(path);
    // The file is read straight into m_series, not into a copy, so a failure leaves whatever was
    // read up to that point.
    try {
        LoadSeries(path, m_series);
    } catch (...) {
        // The steps read before the failure are in no file; the window stands
        // where it stood, on a series that reaches that far.
        m_stamp.reset();
        SetFilePath(QString());
        // Compared with an empty series, the remains count as unsaved exactly when they hold a
        // reading or comment: a failure after some entries leaves a modified document, one before
        // the first does not.
        SetSaved(ContentOf(TPotentialSeries()));
        emit StepsChanged(1, MaxStep);
        MoveToStep(m_series.CurrentStep);
        // Passed on only now, when path, stamp, saved state and signals agree, so the caller can
        // report the error over a consistent document.
        throw;
    }
    m_stamp = std::move(stamp);
    SetFilePath(path);
    SetSaved(ContentOf(m_series));
    emit StepsChanged(1, MaxStep);
    emit Changed();
}

void TSeriesDocument::Save(const QString &path)
{
    // The one step here that reports failure by throwing, and it precedes every change of a
    // member; path, stamp and saved state stay as they were if it does.
    const QByteArray written = WriteSeriesFile(path, m_series);
    // Made from the bytes written, not by reading the file back, so another program's change right
    // after the save is still noticed.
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
    // Parsed before anything else, so a text that is no reading leaves series and history
    // untouched.
    const auto value = ParseValueText(valueText.toStdString());
    if (!value)
        return false;
    std::string comment = commentText.toStdString();
    const int step = m_series.CurrentStep;
    if (m_series.Values[step] == *value && m_series.Comments[step] == comment) {
        // Nothing to take back: only the move to the next step.
        m_series.Store(*value, comment);
        // Readings and comments are as before, so StepsChanged and the unsaved check are not
        // needed. No command is pushed either, which keeps entries waiting for Redo; a push would
        // drop them.
        emit Changed();
        return true;
    }
    // The stack owns the command and runs its redo inside push, so the entry is stored and
    // announced when this returns.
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

void TSeriesDocument::Restore(const TPotentialSeries &series, bool fixed, const QString &filePath,
                              std::optional<DiskStamp> fileStamp)
{
    m_history.clear();
    m_series = series;
    // Both numbers come from outside and CurrentStep indexes the arrays, so they are brought into
    // 1..MaxStep: 0 becomes 1, for example.
    m_series.CurrentStep = std::clamp(m_series.CurrentStep, 1, MaxStep);
    m_series.LastStep = std::clamp(m_series.LastStep, 1, MaxStep);
    SetFixed(fixed);
    SetFilePath(filePath);
    m_stamp = filePath.isEmpty() ? std::nullopt : std::move(fileStamp);
    // With no saved content, UpdateModified reports the series as modified whatever it holds, and
    // edits or undo cannot turn that off.
    SetSaved(std::nullopt);
    emit StepsChanged(1, MaxStep);
    emit Changed();
}

bool TSeriesDocument::ChangeSteps(const std::vector<TStepChange> &changes)
{
    // The last of several changes of one step counts.
    std::array<std::optional<ChangeStepsCommand::Step>, MaxStep + 1> byStep;
    for (const TStepChange &change : changes) {
        if (change.Step < 1 || change.Step > MaxStep)
            continue;
        // The first change of a step copies its present content into both halves; later ones
        // overwrite only the parts they carry. A reading and then a comment for step 7 thus merge
        // into one record with both.
        auto &step = byStep[change.Step];
        if (!step)
            step = ChangeStepsCommand::Step{change.Step, m_series.Values[change.Step], m_series.Comments[change.Step],
                                            m_series.Values[change.Step], m_series.Comments[change.Step]};
        if (change.Value)
            step->NewValue = *change.Value;
        if (change.Comment)
            step->NewComment = *change.Comment;
    }

    std::vector<ChangeStepsCommand::Step> steps;
    // The series as it will be, needed to ask for its last reading step; m_series itself changes
    // only when the command is pushed.
    TPotentialSeries after = m_series;
    bool takesAway = false;
    std::int32_t reached = 1;
    for (auto &step : byStep) {
        if (!step || (step->NewValue == step->OldValue && step->NewComment == step->OldComment))
            continue;
        takesAway = takesAway || (step->OldValue != NoValue && step->NewValue == NoValue)
                    || (!step->OldComment.empty() && step->NewComment.empty());
        // What the change gives the step reaches as far as an entry there would.
        if ((step->NewValue != NoValue && step->NewValue != step->OldValue)
            || (!step->NewComment.empty() && step->NewComment != step->OldComment))
            reached = std::max(reached, std::min(step->Number + 1, MaxStep));
        after.Values[step->Number] = step->NewValue;
        after.Comments[step->Number] = step->NewComment;
        steps.push_back(std::move(*step));
    }
    if (steps.empty())
        return false;
    // With last step 30, a new reading at step 40 gives reached 41 and base 30, so the series ends
    // at 41. Correcting step 10 gives reached 11 and it stays at 30. Only when something is taken
    // away can base fall below the present last step.
    const std::int32_t base = takesAway ? after.LastReadingStep() : m_series.LastStep;
    m_history.push(new ChangeStepsCommand(*this, std::move(steps), std::max(base, reached)));
    return true;
}

// Steps out of range, repeated or already empty are sorted out by ChangeSteps. With both flags
// false the changes carry nothing, so the result is false.
bool TSeriesDocument::ClearSteps(const std::vector<int> &steps, bool readings, bool comments)
{
    std::vector<TStepChange> changes;
    changes.reserve(steps.size());
    for (const int step : steps) {
        TStepChange change{step, std::nullopt, std::nullopt};
        if (readings)
            change.Value = NoValue;
        if (comments)
            change.Comment = std::string();
        changes.push_back(std::move(change));
    }
    return ChangeSteps(changes);
}

void TSeriesDocument::AnnounceSteps(std::vector<int> steps)
{
    std::sort(steps.begin(), steps.end());
    for (std::size_t i = 0; i < steps.size();) {
        std::size_t j = i;
        // Allowing equal numbers as well as the next one joins duplicates into the run: 3, 4, 4,
        // 5, 9 gives the signals (3, 5) and (9, 9).
        while (j + 1 < steps.size() && steps[j + 1] <= steps[j] + 1)
            ++j;
        emit StepsChanged(steps[i], steps[j]);
        i = j + 1;
    }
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
    // Goes before Changed, so a listener that asks IsModified there gets the new answer.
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
    // Contents are compared instead of edits being counted, so undoing back to the saved state, or
    // typing the old reading in again, clears the flag.
    const bool modified = !m_saved || !(*m_saved == ContentOf(m_series));
    if (modified == m_modified)
        return;
    m_modified = modified;
    emit ModifiedChanged(modified);
}

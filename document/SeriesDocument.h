// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QUndoStack>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "DiskStamp.h"
#include "PotentialSeries.h"

// A change of one step's reading or comment, or both, as the readings table
// makes it; a part left empty keeps what the step holds. NoValue as the
// reading makes the step one without a reading.
struct TStepChange {
    int Step = 1;
    std::optional<std::int32_t> Value;
    std::optional<std::string> Comment;
};

// The series the window shows and edits, with everything that belongs to it:
// the chart's fixed flag, the file it was opened from or saved to, whether it
// holds anything unsaved, and the history of stored entries for undo and redo.
// The window mirrors it through its signals and changes it only through it.
//
// Unsaved means that what a save would write, the readings and comments of
// steps 1..99, differs from what was last saved or opened (the empty series
// after New, a failed open and at the start). The current and the last step
// and the fixed flag are not in the file, so they alone change nothing.
class TSeriesDocument : public QObject {
    Q_OBJECT

public:
    explicit TSeriesDocument(QObject *parent = nullptr);
    ~TSeriesDocument() override;

    const TPotentialSeries &Series() const { return m_series; }
    int CurrentStep() const { return m_series.CurrentStep; }
    bool Fixed() const { return m_fixed; }
    // Empty when the series belongs to no file.
    QString FilePath() const { return m_filePath; }
    bool IsModified() const { return m_modified; }

    // What the window shows for the current step: its comment, its reading as
    // the value field holds it ("0" for none) and the step's number.
    TStepTexts StepTexts() const;

    // New: an empty series at step 1, belonging to no file, with no history.
    void Clear();

    // Opens a series file: the series is cleared, read and stands at its last
    // step. A read that fails throws FileError and keeps the steps read before
    // the failure, at the current step, belonging to no file; it is unsaved
    // when it holds anything. Either way the history starts anew.
    void Load(const QString &path);

    // Writes the series to exactly this path; from then on it belongs to that
    // file and counts as saved. Throws FileError and changes nothing on failure.
    void Save(const QString &path);

    // Whether the series' file still holds what this document last read from
    // it or wrote to it. Only checked when asked (a read of the file's size,
    // time and, when they agree, its bytes' hash). A series of no file, or
    // restored after a crash without what its file held then, is AsLastSeen.
    enum class FileState { AsLastSeen, Changed, Gone };
    FileState FileOnDisk() const;
    // What the file held when last read or written here, if known.
    const std::optional<DiskStamp> &FileStamp() const { return m_stamp; }

    // Stores the typed reading and comment at the current step and advances,
    // as an entry in the history. A value text that does not convert changes
    // nothing and returns false. An entry the step already holds only advances.
    bool StoreEntry(const QString &valueText, const QString &commentText);

    // Makes the step (clamped to 1..MaxStep) the current one; while the chart
    // is not fixed, a step past the last one becomes the last.
    void MoveToStep(int step);

    void SetFixed(bool fixed);

    // The series of a run that ended without saving it: unsaved until it is
    // saved, whatever it holds, with no history. fileStamp is what that run
    // last read from or wrote to the file, when known: a save then asks as
    // after an Open here if the file has changed since.
    void Restore(const TPotentialSeries &series, bool fixed, const QString &filePath,
                 std::optional<DiskStamp> fileStamp = std::nullopt);

    // Changes readings and comments of any steps, as one entry in the history,
    // the current step staying where it is. A step given a reading or a
    // comment past the last step extends the series as an entry there would;
    // a change that takes a reading or a comment away leaves the last step as
    // reading the saved file would give it (and no lower than what was given
    // in the same change). Changes that change nothing make no entry; false then.
    bool ChangeSteps(const std::vector<TStepChange> &changes);

    // Makes the steps ones without a reading, or without a comment, or both,
    // as one entry in the history (see ChangeSteps).
    bool ClearSteps(const std::vector<int> &steps, bool readings, bool comments);

    bool CanUndo() const { return m_history.canUndo(); }
    bool CanRedo() const { return m_history.canRedo(); }
    // Takes the last stored entry back: its step gets back what it held, the
    // last step what it was, and the step becomes the current one.
    void Undo();
    // Stores the entry taken back again, as StoreEntry did.
    void Redo();

signals:
    // The series or the current step changed, or the view of the step is to
    // be shown anew (a move to the step it stands at).
    void Changed();
    // The readings or comments of the steps first..last may have changed
    // (before Changed); the current and the last step are not among them.
    void StepsChanged(int first, int last);
    void FixedChanged(bool fixed);
    void FilePathChanged(const QString &path);
    void ModifiedChanged(bool modified);
    void CanUndoChanged(bool canUndo);
    void CanRedoChanged(bool canRedo);

private:
    friend class StoreEntryCommand;
    friend class ChangeStepsCommand;

    // What a series file holds of a series.
    struct Content {
        std::array<std::int32_t, MaxStep + 1> Values;
        std::array<std::string, MaxStep + 1> Comments;
        friend bool operator==(const Content &, const Content &) = default;
    };
    static Content ContentOf(const TPotentialSeries &series);

    // Called after every change of the series: the unsaved state follows it.
    void SeriesChanged();
    // StepsChanged for each run of neighbouring steps, in ascending order.
    void AnnounceSteps(std::vector<int> steps);
    void SetFilePath(const QString &path);
    // What counts as saved from now on; none: nothing does, until a save.
    void SetSaved(std::optional<Content> saved);
    void UpdateModified();

    TPotentialSeries m_series;
    bool m_fixed = false;
    QString m_filePath;
    std::optional<Content> m_saved;
    // What the file held when last read or written here; none for no file.
    std::optional<DiskStamp> m_stamp;
    bool m_modified = false;
    QUndoStack m_history;
};

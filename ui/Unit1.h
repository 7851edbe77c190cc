// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMainWindow>

#include <functional>
#include <memory>

#include "ChartInput.h"
#include "SeriesDocument.h"

class ChartOutputCommands;
class TComparison;
class TPhaseSummaryWindow;
class QDropEvent;
class QFileDialog;
class RecoverySession;
struct RunningWindow;
class QKeyEvent;
class TForm2;
class TForm3;
class TReadingsWindow;
class TRefusedEntryCue;

namespace Ui {
class TForm1;
}

// The main window: the operator types readings and comments step by step,
// browses the steps with the slider and watches the chart. It owns the
// document holding the one series of the run, mirrors it in its controls and
// title, and owns the help and about windows.
class TForm1 : public QMainWindow {
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    // Opens a series file as Open does, after asking about unsaved changes:
    // the file named on the command line or dropped onto the window. A file
    // another window shows is left to that window, which comes to the front.
    void OpenFile(const QString &path);

    // At start-up, before any file is opened: offers back, newest first, the
    // readings of runs that ended without saving them, reports recovery files
    // that cannot be read, and from then on keeps whatever is unsaved in this
    // window's own recovery file until it is saved, discarded or closed.
    void StartRecovery();

    // Whatever is unsaved written to this window's recovery file and through
    // to the disk now, without a question; the recovery goes on. Returns the
    // failure's message, or empty.
    QString KeepUnsaved();

    // KeepUnsaved, then the recovery file left to the next start with its lock
    // released: for a program ending without its window being closed.
    QString LeaveUnsaved();

    // Shows the window where it was left at the end of the last run, and
    // maximised if it was; centred when that place is on no screen now. Where
    // another of the program's windows stands there, this one is set off from
    // it, cascaded, and kept on the screen.
    void ShowWhereLeft();

    // The folder the file dialogs start in when the series names none: that
    // of the series file last opened or saved, else the documents folder.
    QString LastFolder() const;

signals:
    // Once, when the chart has been drawn on the screen for the first time.
    void ChartShown();

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The handler as a slot to connect, behind the window's error barrier.
    std::function<void()> Handler(void (TForm1::*handler)());
    void Connect();

    void FormCreate();
    void FormActivate();
    void RedrawClick();
    void PaintBox1Paint();
    void CheckBox1Click();
    void BitBtn1Click();
    void TrackBar1Change();
    void TrackBar1ActionTriggered();
    // What a move of the slider to the step does, for the browsing keys of the fields.
    void BrowseToStep(int step);
    void N8Click();
    void N2Click();
    void N3Click();
    void N4Click();
    void N6Click();
    void N7Click();
    void OpenDialog1CanClose();
    void RecentMenuAboutToShow();
    void OpenRecentFile(const QString &path);
    void CompareItemClick();
    void CompareDialogCanClose();
    void RemoveComparisonItemClick();
    void PhaseSummaryItemClick();
    // The chart's inputs as the window shows them, the comparison with them.
    ChartInput ShownChart() const;
    void UndoItemClick();
    void RedoItemClick();
    void ReadingsTableItemClick();
    void ClearStepItemClick();

    // The document's current step in the fields, the step number, the slider
    // and the chart.
    void ShowStep();
    // The file's name and the modified marker in the title.
    void ShowTitle();
    void FocusValueField();
    // Whether a key is one of the history's, which the fields must not take.
    bool IsHistoryKey(const QKeyEvent *event) const;
    void LoadSeriesFile(const QString &path);
    // Whether another window of the user's shows the file: that one then
    // comes to the front, and nothing opens here.
    bool ShownElsewhere(const QString &path);
    // Asks the window to come to the front once this one is done with the
    // keyboard.
    void HandForegroundTo(const RunningWindow &window);
    bool MaybeSave();
    bool SaveAs();
    void SaveFile(const QString &path);
    // The save dialog, offering the series' own file, else the name last
    // chosen in it in the last folder when no file has that name.
    QFileDialog *SaveDialog();
    // Whether a save may write to the path: no file there, the series' own
    // file as it last read or wrote it, or the operator lets it be replaced.
    bool MayReplace(const QString &path);
    // Where the window stands now, for the next start.
    void KeepPlacement();

    // The dialogs, made at their command's first use and then kept, so that
    // each opens again with the name and folder last chosen in it.
    QFileDialog *OpenDialog1 = nullptr;
    QFileDialog *SaveDialog1 = nullptr;

    std::unique_ptr<Ui::TForm1> ui;
    TSeriesDocument m_document;
    // The exports, the printer and the clipboard, with their dialogs: a child
    // of the window, as the dialogs are.
    ChartOutputCommands *m_output = nullptr;
    // The series the chart is compared with, if any: a child of the window.
    TComparison *m_comparison;
    // Made at its first showing.
    TPhaseSummaryWindow *m_phaseSummary = nullptr;
    // None until StartRecovery, and again once the window has closed.
    std::unique_ptr<RecoverySession> m_recovery;
    TForm2 *m_form2 = nullptr;
    TRefusedEntryCue *m_refusedEntryCue = nullptr;
    TForm3 *m_form3 = nullptr;
    // "Таблица показаний", made at its first opening.
    TReadingsWindow *m_readingsWindow = nullptr;
    bool m_chartShown = false;
    // The name last chosen in the save dialog.
    QString m_lastSaveName;
};

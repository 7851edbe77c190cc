// SPDX-License-Identifier: GPL-3.0-or-later
// The question before unsaved readings are lost, the title that shows them, and
// opening a series file from outside the window: the command line and drops.

#include <QtTest>

#include <QApplication>
#include <QDropEvent>
#include <QFileDialog>
#include <QMimeData>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <utility>

#include "FormDriver.h"
#include "ProgramText.h"
#include "ProgramVersion.h"
#include "SaveChangesBox.h"
#include "SeriesFile.h"

namespace {

// Drives the main window through FormDriver and checks when it asks about unsaved readings, what
// each answer leads to, and what the title shows meanwhile. Each test starts with a new window and
// a fresh other.ilg, and cleanup destroys the window and empties the shared directory. A typical
// test enters a reading, presets the answer, lets Trigger start a command, and then has
// CheckCommandRan or CheckNothingChanged compare the window with the expected outcome. Files are
// opened through the dialog, by a direct call or by a simulated drop.
const QString Caption = QStringLiteral("Ormivo ILVOR Vidaz Software v.") + QString::fromUtf8(ProgramVersion);

// Readings at steps 1..last, a comment on every fifth step.
TPotentialSeries SeriesUpTo(int last)
{
    TPotentialSeries series;
    for (int step = 1; step <= last; ++step) {
        // Values run from -12 to 20 in a cycle of nine steps: step 1 gives 1 * 4 - 12 = -8, step 8
        // gives 20, step 9 gives -12. Step 30 gives 0, and as a multiple of five it also has a
        // comment, "к 30", which tests look for after loading.
        series.Values[step] = step % 9 * 4 - 12;
        if (step % 5 == 0)
            series.Comments[step] = "к " + std::to_string(step);
    }
    return series;
}

// The shown title with a file.
QString Titled(const char *name)
{
    return QString::fromUtf8(name) + QStringLiteral(" — ") + Caption;
}

// Trigger and CheckCommandRan each switch over these values, so a new command needs a case in
// both.
enum class Command { New, Open, Drop, Close, Exit };

QString ButtonTexts(const QMessageBox *box)
{
    QStringList texts;
    for (const QAbstractButton *button : box->buttons())
        texts << button->text();
    // The order of the buttons depends on the platform, so the texts are sorted; whoever compares
    // with this string must sort the expected texts too.
    texts.sort();
    return texts.join(u'|');
}

} // namespace

// Lets Command be used in QTest::addColumn and QFETCH. It has to stand at global scope, after the
// enum and before the first use.
Q_DECLARE_METATYPE(Command)

class UnsavedChangesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void title_showsFileNameAndModifiedMarker();
    void changes_onlyEntriesCount_data();
    void changes_onlyEntriesCount();

    void command_withNothingUnsaved_asksNothing_data();
    void command_withNothingUnsaved_asksNothing();
    void command_withUnsavedEntry_followsTheAnswer_data();
    void command_withUnsavedEntry_followsTheAnswer();
    void saveAnswer_saveNotDone_stopsTheCommandForGood_data();
    void saveAnswer_saveNotDone_stopsTheCommandForGood();
    void open_failed_isUnsavedOnlyIfSomethingWasRead_data();
    void open_failed_isUnsavedOnlyIfSomethingWasRead();
    void questionBox_hasButtonsInTheRunsLanguageAndEscapeCancels_data();
    void questionBox_hasButtonsInTheRunsLanguageAndEscapeCancels();

    void openFile_fromCommandLine_loadsAsOpenDoes();
    void openFile_missing_reportsFileNotFoundAndWindowStays();
    void drag_takesOneLocalSeriesFileAsCopy_data();
    void drag_takesOneLocalSeriesFileAsCopy();
    void drop_ontoWindowOrField_opensTheFileOnceTheDropIsOver_data();
    void drop_ontoWindowOrField_opensTheFileOnceTheDropIsOver();
    void drop_ofTextOntoField_staysTheField();
    void comparison_nobodysDocument_staysAcrossNewAndOpenAndItsFilesRemoval();

private:
    QString Path(const QString &name) const { return m_dir.filePath(name); }
    void Open(const QString &path);
    // Ctrl+S, the name confirmed in its dialog; whether the dialog came up.
    bool SaveByKey(const QString &name);
    void Drop(QWidget *target, const QString &path);
    void Trigger(Command command);
    void CheckCommandRan(Command command);
    void CheckNothingChanged();

    // The driver lasts for the whole run, but its window does not: init starts one and cleanup
    // destroys it.
    FormDriver d;
    QTemporaryDir m_dir;
    // What Open and drops load in these tests.
    const TPotentialSeries m_other = SeriesUpTo(30);
};

void UnsavedChangesTest::initTestCase()
{
    // Keeps the standard settings and data locations apart from those of the person running the
    // tests.
    QStandardPaths::setTestModeEnabled(true);
    // Numbers are then read and written the same way whatever the locale of the machine.
    QLocale::setDefault(QLocale::c());
    // Several tests close the only window. Without this Qt would ask the application to quit,
    // while later tests still need it.
    QApplication::setQuitOnLastWindowClosed(false);
    QVERIFY(m_dir.isValid());
}

void UnsavedChangesTest::init()
{
    // Written anew each time, because cleanup removes every file in the directory.
    WriteSeriesFile(Path("other.ilg"), m_other);
    d.Start();
}

void UnsavedChangesTest::cleanup()
{
    // The window goes first, so that it no longer exists when the files it worked with are
    // removed.
    d.form.reset();
    for (const QString &name : QDir(m_dir.path()).entryList(QDir::Files))
        QFile::remove(Path(name));
}

// Works as a user does, with F2 and the dialog. A failed QVERIFY in this or another helper leaves
// only the helper; the calling test is marked as failed but goes on.
void UnsavedChangesTest::Open(const QString &path)
{
    d.Reactivate();
    QTest::keyClick(d.Edit2, Qt::Key_F2);
    QVERIFY(d.Shows("OpenDialog1"));
    FormDriver::Confirm(d.Dialog("OpenDialog1"), path);
}

bool UnsavedChangesTest::SaveByKey(const QString &name)
{
    d.Reactivate();
    // The name may come without an extension: confirming "test" gives test.ilg, as the title test
    // shows.
    return d.ThroughSaveDialog([this] { QTest::keyClick(d.Edit2, Qt::Key_S, Qt::ControlModifier); },
                               [name](QFileDialog *save) { FormDriver::Confirm(save, name); });
}

// A file manager's drop: the file's address and its path as text, proposed as a
// move. Qt hands the drop to whoever took the drag's entry.
void UnsavedChangesTest::Drop(QWidget *target, const QString &path)
{
    // The events keep only a pointer to this data, so it has to outlive both of them.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    data.setText(path);
    QDragEnterEvent enter(QPoint(20, 10), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent drop(QPointF(20, 10), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    // Proposing a move gives the check below its meaning: the action can be a copy at the end only
    // if the receiver changed it.
    drop.setDropAction(Qt::MoveAction);
    QApplication::sendEvent(target, &drop);
    QVERIFY(drop.isAccepted());
    QCOMPARE(drop.dropAction(), Qt::CopyAction);
}

void UnsavedChangesTest::Trigger(Command command)
{
    switch (command) {
    case Command::New:
        QTest::keyClick(d.Edit2, Qt::Key_N, Qt::ControlModifier);
        break;
    case Command::Open:
        QTest::keyClick(d.Edit2, Qt::Key_F2);
        break;
    case Command::Drop:
        Drop(d.form.get(), Path("other.ilg"));
        // The window opens a dropped file only after the drop event has returned, so pending
        // events must run before the result can be checked. A question about unsaved readings
        // comes up in here as well.
        QCoreApplication::processEvents();
        break;
    case Command::Close:
        d.form->close();
        break;
    case Command::Exit:
        d.Find<QAction>("N4")->trigger();
        break;
    }
}

// The command has done its work as with nothing unsaved (Open up to the file's
// choice). A window left open is then saved to read what it holds.
void UnsavedChangesTest::CheckCommandRan(Command command)
{
    switch (command) {
    case Command::New:
        // Position and title are read before SavedSeries, since saving as check.ilg gives the
        // window a new file name and so a new title.
        QCOMPARE(d.TrackBar1->value(), 1);
        QCOMPARE(d.ShownTitle(), Caption);
        QCOMPARE(d.SavedSeries(Path("check.ilg")).Values, TPotentialSeries().Values);
        break;
    case Command::Open:
        QVERIFY2(d.Shows("OpenDialog1"), "Open must run its dialog");
        FormDriver::Confirm(d.Dialog("OpenDialog1"), Path("other.ilg"));
        // Once the file is confirmed, Open must end in the same state as a drop: other.ilg loaded,
        // standing at its last step, 30.
        [[fallthrough]];
    case Command::Drop:
        QCOMPARE(d.TrackBar1->value(), 30);
        QCOMPARE(d.ShownTitle(), Titled("other.ilg"));
        QCOMPARE(d.SavedSeries(Path("check.ilg")).Values, m_other.Values);
        break;
    case Command::Close:
    case Command::Exit:
        QVERIFY(!d.form->isVisible());
        break;
    }
}

// After d.Enter("12", "kept") at step 1: the window still stands at step 2
// and holds the entry at step 1, unsaved.
void UnsavedChangesTest::CheckNothingChanged()
{
    QCOMPARE(d.TrackBar1->value(), 2);
    QCOMPARE(d.Label1->text(), QStringLiteral("2"));
    QCOMPARE(d.FieldsAt(1), QStringList({"12", "kept"}));
    QVERIFY(d.form->isVisible());
    QVERIFY(d.form->isWindowModified());
    // The command must not have gone on to its own dialog, nor may the save dialog remain after it
    // was cancelled or failed.
    QVERIFY2(!d.Shows("OpenDialog1"), "no Open dialog may be left open");
    QVERIFY2(!d.Shows("SaveDialog1"), "no Save dialog may be left open");
}

void UnsavedChangesTest::title_showsFileNameAndModifiedMarker()
{
    // windowTitle() returns the text with Qt's placeholder, which Qt shows as an asterisk while
    // the window is modified and as nothing otherwise. ShownTitle gives the text after that
    // replacement.
    QCOMPARE(d.form->windowTitle(), Caption + QStringLiteral("[*]"));
    QCOMPARE(d.ShownTitle(), Caption);

    d.Enter(QStringLiteral("12"));
    QCOMPARE(d.ShownTitle(), Caption + u'*');

    QVERIFY(SaveByKey(Path("test")));
    QCOMPARE(d.ShownTitle(), Titled("test.ilg"));
    QCOMPARE(d.form->windowFilePath(), Path("test.ilg"));

    // With a file the asterisk follows the file name, before the dash and the caption; without one
    // it follows the caption, as checked above.
    d.Enter(QStringLiteral("5"));
    QCOMPARE(d.ShownTitle(), Titled("test.ilg*"));

    // The 5 is unsaved, so New asks first. The title can become bare only if the driver's preset
    // answer lets the command go on.
    QTest::keyClick(d.Edit2, Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(d.ShownTitle(), Caption);
    QCOMPARE(d.form->windowFilePath(), QString());

    // Qt's marker in the name itself stays text (no Windows name holds a '*').
#ifndef Q_OS_WIN
    WriteSeriesFile(Path("a[*]b.ilg"), m_other);
    // A "[*]" inside the file name must come out literally in both states, and the asterisk for a
    // change must appear only after the name.
    Open(Path("a[*]b.ilg"));
    QCOMPARE(d.ShownTitle(), Titled("a[*]b.ilg"));
    // Browsing past the file's last step is no change; an entry is.
    d.TrackBar1->setValue(31);
    QCOMPARE(d.ShownTitle(), Titled("a[*]b.ilg"));
    d.Enter(QStringLiteral("5"));
    QCOMPARE(d.ShownTitle(), Titled("a[*]b.ilg*"));
#endif
}

void UnsavedChangesTest::changes_onlyEntriesCount_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("modified");

    QTest::newRow("stored entry") << "enter 12" << true;
    // The text "ab" is no number, so nothing is stored and the series stays unmodified.
    QTest::newRow("entry that does not convert") << "enter ab" << false;
    QTest::newRow("slider past the last step") << "slider 25" << false;
    QTest::newRow("slider past the last step, fixed") << "fix, slider 25" << false;
    QTest::newRow("fixing the time scale") << "fix" << false;
    QTest::newRow("browsing an opened file") << "open, slider 5, slider 30" << false;
    // other.ilg ends at step 30, so 31 is the first position beyond what was read.
    QTest::newRow("past an opened file's last step") << "open, slider 31" << false;
}

void UnsavedChangesTest::changes_onlyEntriesCount()
{
    QFETCH(QString, action);
    QFETCH(bool, modified);

    // An action is a list of steps separated by a comma and a space, carried out in order. The
    // prefix is cut off by length: "enter 12" enters "12" and "slider 25" moves to 25. A step
    // matching no branch does nothing, so a new word in the table needs a branch here.
    for (const QString &step : action.split(QStringLiteral(", "))) {
        if (step == u"open")
            Open(Path("other.ilg"));
        else if (step == u"fix")
            QTest::mouseClick(d.CheckBox1, Qt::LeftButton);
        else if (step.startsWith(u"enter "))
            d.Enter(step.mid(6));
        else if (step.startsWith(u"slider "))
            d.TrackBar1->setValue(step.mid(7).toInt());
    }

    QCOMPARE(d.form->isWindowModified(), modified);
    // The modified flag and the question are checked separately: New must ask exactly when the
    // flag is set.
    QTest::keyClick(d.Edit2, Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(d.questions, modified ? 1 : 0);
}

void UnsavedChangesTest::command_withNothingUnsaved_asksNothing_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<Command>("command");

    QTest::newRow("fresh window, New") << "" << Command::New;
    QTest::newRow("fresh window, close") << "" << Command::Close;
    QTest::newRow("saved, Open") << "save" << Command::Open;
    QTest::newRow("saved, Exit") << "save" << Command::Exit;
    QTest::newRow("opened and browsed, drop") << "open" << Command::Drop;
    QTest::newRow("cleared by New, close") << "new" << Command::Close;
}

void UnsavedChangesTest::command_withNothingUnsaved_asksNothing()
{
    // An empty value matches no branch and leaves the window as init started it.
    QFETCH(QString, before);
    QFETCH(Command, command);
    if (before == u"save") {
        d.Enter(QStringLiteral("12"));
        QVERIFY(SaveByKey(Path("saved")));
    } else if (before == u"open") {
        // Forty steps, unlike the thirty of other.ilg, so that position 30 after the drop shows
        // that the file was really replaced.
        WriteSeriesFile(Path("first.ilg"), SeriesUpTo(40));
        Open(Path("first.ilg"));
        d.TrackBar1->setValue(5);
    } else if (before == u"new") {
        d.Enter(QStringLiteral("12"));
        QTest::keyClick(d.Edit2, Qt::Key_N, Qt::ControlModifier);
        // Clearing a series with an unsaved entry asks a question of its own. The count starts
        // again so that only the command under test is measured.
        d.questions = 0;
    }

    Trigger(command);

    QCOMPARE(d.questions, 0);
    CheckCommandRan(command);
    QCOMPARE(d.reports, QStringList());
}

void UnsavedChangesTest::command_withUnsavedEntry_followsTheAnswer_data()
{
    QTest::addColumn<Command>("command");
    QTest::addColumn<QMessageBox::StandardButton>("answer");

    // Every command is combined with every answer, 5 * 3 = 15 rows, each named after its pair,
    // such as "New, Отмена".
    const std::pair<const char *, Command> commands[] = {
        {"New", Command::New}, {"Open", Command::Open}, {"drop", Command::Drop},
        {"close", Command::Close}, {"Exit", Command::Exit}};
    const std::pair<const char *, QMessageBox::StandardButton> answers[] = {
        {"Сохранить", QMessageBox::Save}, {"Не сохранять", QMessageBox::Discard}, {"Отмена", QMessageBox::Cancel}};
    for (const auto &[commandName, command] : commands) {
        for (const auto &[answerName, answer] : answers)
            QTest::addRow("%s, %s", commandName, answerName) << command << answer;
    }
}

void UnsavedChangesTest::command_withUnsavedEntry_followsTheAnswer()
{
    QFETCH(Command, command);
    QFETCH(QMessageBox::StandardButton, answer);
    d.Enter(QStringLiteral("12"), QStringLiteral("kept"));
    d.answer = answer;
    // What the window shows while the save dialog is up.
    const QImage chartBefore = d.Chart();
    // The starting values are the opposite of what is expected later: not shown, step 0, not
    // visible, Open dialog present. If the callback below never ran, the checks would therefore
    // fail and not pass by accident.
    bool saveShown = false;
    QImage chartWhileSaving;
    int stepWhileSaving = 0;
    bool visibleWhileSaving = false;
    bool openDialogWhileSaving = true;
    // The callback only records, and the comparisons wait until Trigger has returned. A failing
    // QCOMPARE in here would return from the lambda alone, before Confirm, and leave the dialog
    // unanswered.
    d.onModalSave = [&](QFileDialog *save) {
        saveShown = save->isVisible();
        chartWhileSaving = d.Chart();
        stepWhileSaving = d.TrackBar1->value();
        visibleWhileSaving = d.form->isVisible();
        openDialogWhileSaving = d.Dialog("OpenDialog1") != nullptr;
        FormDriver::Confirm(save, Path("saved"));
    };

    Trigger(command);

    QCOMPARE(d.questions, 1);
    // After Cancel the command must not have run, so the checks for a finished command below do
    // not apply.
    if (answer == QMessageBox::Cancel) {
        CheckNothingChanged();
        return;
    }
    if (answer == QMessageBox::Save) {
        QVERIFY2(saveShown, "Сохранить must run the save dialog");
        // Nothing of the command before the save is done.
        QCOMPARE(chartWhileSaving, chartBefore);
        QCOMPARE(stepWhileSaving, 2);
        QVERIFY(visibleWhileSaving);
        QVERIFY(!openDialogWhileSaving);

        // The entry is looked for in the file, because New, Open and a drop have replaced the
        // window's series by now.
        TPotentialSeries saved;
        saved.Clear();
        ReadSeriesFile(Path("saved.ilg"), saved);
        QCOMPARE(saved.Values[1], 12);
        QCOMPARE(saved.Comments[1], std::string("kept"));
    }
    CheckCommandRan(command);
    // Counted again, since CheckCommandRan may itself confirm a file and save: neither may bring
    // up a second question.
    QCOMPARE(d.questions, 1);
    QCOMPARE(d.reports, QStringList());
}

void UnsavedChangesTest::saveAnswer_saveNotDone_stopsTheCommandForGood_data()
{
    QTest::addColumn<Command>("command");
    QTest::addColumn<bool>("saveFails");

    QTest::newRow("New, save cancelled") << Command::New << false;
    QTest::newRow("New, save failed") << Command::New << true;
    QTest::newRow("close, save cancelled") << Command::Close << false;
    QTest::newRow("drop, save failed") << Command::Drop << true;
}

void UnsavedChangesTest::saveAnswer_saveNotDone_stopsTheCommandForGood()
{
    QFETCH(Command, command);
    QFETCH(bool, saveFails);
    d.Enter(QStringLiteral("12"), QStringLiteral("kept"));
    d.answer = QMessageBox::Save;
    bool saveShown = false;
    // Two ways for a save not to happen. The folder "nowhere" is never created, so confirming a
    // name in it fails and is reported; rejecting the dialog is a plain cancel and must report
    // nothing.
    d.onModalSave = [&](QFileDialog *save) {
        saveShown = save->isVisible();
        if (saveFails)
            FormDriver::Confirm(save, Path("nowhere/saved"));
        else
            save->reject();
    };

    Trigger(command);
    QVERIFY(saveShown);

    QCOMPARE(d.reports, saveFails ? QStringList({"Invalid filename."}) : QStringList());
    CheckNothingChanged();

    // A save of the operator's own later does not bring the command back.
    QVERIFY(SaveByKey(Path("later")));
    // The later save must hold the entry from step 1, and the window must still be there: a
    // command kept pending would have cleared the series, closed the window or loaded the other
    // file at this point.
    TPotentialSeries later;
    later.Clear();
    ReadSeriesFile(Path("later.ilg"), later);
    QCOMPARE(later.Values[1], 12);
    QVERIFY(d.form->isVisible());
    QVERIFY(!d.form->isWindowModified());
    QCOMPARE(d.questions, 1);
}

void UnsavedChangesTest::open_failed_isUnsavedOnlyIfSomethingWasRead_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("modified");

    QTest::newRow("missing file: nothing read") << "missing.ilg" << false;
    QTest::newRow("98 lines: 98 steps read") << "short.ilg" << true;
}

void UnsavedChangesTest::open_failed_isUnsavedOnlyIfSomethingWasRead()
{
    QFETCH(QString, file);
    QFETCH(bool, modified);
    QVERIFY(WriteShortSeriesFile(Path("short.ilg")));
    // A successful open comes first, so that the window has a file name which the failed open must
    // then drop.
    Open(Path("other.ilg"));

    Open(Path(file));

    QCOMPARE(d.reports.size(), 1);
    // The series is no longer the other file's, nor this one's as it stands.
    QCOMPARE(d.form->windowFilePath(), QString());
    // Steps read from the short file exist nowhere else in this form, so they count as unsaved;
    // with a missing file there is nothing to lose.
    QCOMPARE(d.ShownTitle(), modified ? Caption + u'*' : Caption);
    d.Reactivate();
    QTest::keyClick(d.Edit2, Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(d.questions, modified ? 1 : 0);
}

void UnsavedChangesTest::questionBox_hasButtonsInTheRunsLanguageAndEscapeCancels_data()
{
    QTest::addColumn<QString>("press");
    QTest::addColumn<QMessageBox::StandardButton>("answer");

    // The text to press goes through ProgramText, like the expected texts in the test, so the row
    // fits whichever language the run uses. "Escape" and "Enter" below are names of keys, not
    // button texts.
    QTest::newRow("Сохранить") << ProgramText("SaveChangesBox", "Сохранить") << QMessageBox::Save;
    QTest::newRow("Не сохранять") << ProgramText("SaveChangesBox", "Не сохранять") << QMessageBox::Discard;
    QTest::newRow("Отмена") << ProgramText("SaveChangesBox", "Отмена") << QMessageBox::Cancel;
    QTest::newRow("Escape") << "Escape" << QMessageBox::Cancel;
    QTest::newRow("Enter: the default") << "Enter" << QMessageBox::Save;
}

// The window's own question box, answered by a person's key or click.
void UnsavedChangesTest::questionBox_hasButtonsInTheRunsLanguageAndEscapeCancels()
{
    QFETCH(QString, press);
    QFETCH(QMessageBox::StandardButton, answer);
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    QString text, caption, buttons;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // AskSaveChangesBox returns only once the box is answered, so the answer has to come from this
    // watch, set up beforehand. Texts and icon are copied before the key or click closes the box.
    const ModalWatch watch([&](QWidget *window) {
        auto *box = qobject_cast<QMessageBox *>(window);
        if (!box)
            return;
        text = box->text();
        caption = box->windowTitle();
        icon = box->icon();
        buttons = ButtonTexts(box);
        if (press == u"Escape")
            QTest::keyClick(box, Qt::Key_Escape);
        else if (press == u"Enter")
            QTest::keyClick(box, Qt::Key_Return);
        else {
            for (QAbstractButton *button : box->buttons()) {
                if (button->text() == press)
                    button->click();
            }
        }
    });

    QCOMPARE(AskSaveChangesBox(&form), answer);
    QCOMPARE(text, ProgramText("SaveChangesBox", "Сохранить изменения?"));
    QCOMPARE(caption, QStringLiteral("Ormivo ILVOR(G)"));
    QCOMPARE(icon, QMessageBox::Question);
    QStringList expected{ProgramText("SaveChangesBox", "Не сохранять"), ProgramText("SaveChangesBox", "Отмена"),
                         ProgramText("SaveChangesBox", "Сохранить")};
    expected.sort();
    QCOMPARE(buttons, expected.join(u'|'));
}

void UnsavedChangesTest::openFile_fromCommandLine_loadsAsOpenDoes()
{
    // Called directly, so the file is loaded when the call returns and no events need to be
    // processed before the checks.
    d.form->OpenFile(Path("other.ilg"));

    QCOMPARE(d.reports, QStringList());
    QCOMPARE(d.questions, 0);
    QCOMPARE(d.TrackBar1->value(), 30);
    QCOMPARE(d.Label1->text(), QStringLiteral("30"));
    QCOMPARE(d.Edit1->text(), QStringLiteral("к 30"));
    QCOMPARE(MinutesOnTimeAxis(d.Chart()), 4);
    QCOMPARE(d.ShownTitle(), Titled("other.ilg"));
    QCOMPARE(d.SavedSeries(Path("check.ilg")).Values, m_other.Values);
}

void UnsavedChangesTest::openFile_missing_reportsFileNotFoundAndWindowStays()
{
    d.form->OpenFile(Path("missing.ilg"));

    QCOMPARE(d.reports, QStringList({"File not found."}));
    QVERIFY(d.form->isVisible());
    QCOMPARE(d.TrackBar1->value(), 1);
    QCOMPARE(d.Label1->text(), QStringLiteral("1"));
    QCOMPARE(d.ShownTitle(), Caption);
    // The window goes on taking readings.
    d.Enter(QStringLiteral("9"));
    QCOMPARE(d.FieldsAt(1), QStringList({"9", ""}));
}

void UnsavedChangesTest::drag_takesOneLocalSeriesFileAsCopy_data()
{
    QTest::addColumn<QList<QUrl>>("urls");
    QTest::addColumn<bool>("taken");

    // The test creates none of these paths, so a drag must be judged by its addresses alone,
    // without the file having to exist.
    const QUrl series = QUrl::fromLocalFile(QStringLiteral("/data/run.ilg"));
    QTest::newRow("one .ilg") << QList<QUrl>{series} << true;
    QTest::newRow("upper-case .ILG") << QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/data/RUN.ILG"))} << true;
    // Only the last extension counts: run.ilg.txt is not a series file.
    QTest::newRow("another type") << QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/data/run.ilg.txt"))} << false;
    QTest::newRow("two series files") << QList<QUrl>{series, QUrl::fromLocalFile(QStringLiteral("/data/b.ilg"))}
                                      << false;
    QTest::newRow("not a local file") << QList<QUrl>{QUrl(QStringLiteral("https://example.org/run.ilg"))} << false;
    QTest::newRow("no file at all") << QList<QUrl>{} << false;
}

void UnsavedChangesTest::drag_takesOneLocalSeriesFileAsCopy()
{
    QFETCH(QList<QUrl>, urls);
    QFETCH(bool, taken);
    QMimeData data;
    data.setUrls(urls);
    // Text is present in every row, so a text field has something it could accept by itself even
    // when the addresses are refused.
    data.setText(QStringLiteral("/data/run.ilg"));

    // The casts give both pointers one type, which the braced list needs.
    for (QWidget *target : {static_cast<QWidget *>(d.form.get()), static_cast<QWidget *>(d.Edit1)}) {
        QDragEnterEvent enter(QPoint(20, 10), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        enter.setDropAction(Qt::MoveAction);
        QApplication::sendEvent(target, &enter);
        // Refusal is checked on the window only, since the comment field may still take the same
        // drag as plain text.
        if (target == d.form.get())
            QCOMPARE(enter.isAccepted(), taken);
        if (taken) {
            QVERIFY2(enter.isAccepted(), qPrintable(target->objectName()));
            // As a move, the program the file came from would delete it.
            QCOMPARE(enter.dropAction(), Qt::CopyAction);
        }
    }
}

void UnsavedChangesTest::drop_ontoWindowOrField_opensTheFileOnceTheDropIsOver_data()
{
    QTest::addColumn<QString>("target");
    QTest::newRow("window") << "Form1";
    QTest::newRow("comment field") << "Edit1";
    QTest::newRow("value field") << "Edit2";
}

void UnsavedChangesTest::drop_ontoWindowOrField_opensTheFileOnceTheDropIsOver()
{
    QFETCH(QString, target);
    QWidget *widget = target == u"Form1" ? d.form.get() : d.Find<QWidget>(qPrintable(target));
    // The drop also carries the path as text. Starting from an empty field, the check after the
    // drop shows that the text was not inserted in place of opening the file.
    d.Edit1->clear();

    Drop(widget, Path("other.ilg"));

    // Nothing is opened while the drop is under way.
    QCOMPARE(d.Edit1->text(), QString());
    QCOMPARE(d.Edit2->text(), QStringLiteral("0"));
    QCOMPARE(d.TrackBar1->value(), 1);
    QCOMPARE(CountPixels(d.Chart(), Band::Blue), 0);
    // The postponed opening runs here; the checks before this line describe the untouched window,
    // those after it the loaded file.
    QCoreApplication::processEvents();
    QCOMPARE(d.reports, QStringList());
    QCOMPARE(d.TrackBar1->value(), 30);
    QCOMPARE(d.Edit1->text(), QStringLiteral("к 30"));
    QCOMPARE(d.SavedSeries(Path("check.ilg")).Values, m_other.Values);
}

void UnsavedChangesTest::drop_ofTextOntoField_staysTheField()
{
    // There is no address here, only text, so the field has to handle the drop itself and insert
    // the text. Clearing it first lets the result be compared exactly.
    QMimeData data;
    data.setText(QStringLiteral("dropped"));
    d.Edit1->clear();
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(d.Edit1, &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(d.Edit1, &drop);
    QCOMPARE(d.Edit1->text(), QStringLiteral("dropped"));
}

QTEST_MAIN(UnsavedChangesTest)
// The comparison changes nothing of the series' saved state, stays until it
// is removed, and keeps what was read when its file goes.
void UnsavedChangesTest::comparison_nobodysDocument_staysAcrossNewAndOpenAndItsFilesRemoval()
{
    WriteSeriesFile(Path("reference.ilg"), SeriesUpTo(12));
    auto *compare = d.form->findChild<QAction *>(QStringLiteral("CompareItem"));
    auto *remove = d.form->findChild<QAction *>(QStringLiteral("RemoveComparisonItem"));
    QVERIFY(compare && remove);
    QVERIFY(!remove->isEnabled());
    compare->trigger();
    // trigger() has returned while the dialog is still up, so it can be looked up and confirmed
    // from here without a callback.
    auto *dialog = d.Dialog<QFileDialog>("CompareDialog");
    QVERIFY(dialog && dialog->isVisible());
    FormDriver::Confirm(dialog, Path("reference.ilg"));
    QVERIFY(remove->isEnabled());
    QVERIFY(!d.form->isWindowModified());

    // Removed before the series is replaced twice, so whatever the comparison still shows cannot
    // come from reading the file again.
    QVERIFY(QFile::remove(Path("reference.ilg")));
    d.form->findChild<QAction *>(QStringLiteral("N8"))->trigger();
    Open(Path("other.ilg"));
    QVERIFY(!d.form->isWindowModified());
    QVERIFY(remove->isEnabled());
    // The chart's accessible description names the file compared with, which lets the test see
    // whether the comparison is still there without examining pixels.
    const QString description = d.form->findChild<QWidget *>(QStringLiteral("PaintBox1"))->accessibleDescription();
    QVERIFY2(description.contains(u"reference.ilg"), qPrintable(description));

    remove->trigger();
    QVERIFY(!remove->isEnabled());
    QVERIFY(!d.form->findChild<QWidget *>(QStringLiteral("PaintBox1"))->accessibleDescription().contains(u"reference"));
    // Removing the comparison, like adding it, must not make the opened series count as changed.
    QVERIFY(!d.form->isWindowModified());
}

#include "test_unsavedchanges.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// The window's recovery file: which operator actions write it and which write
// nothing, when it goes away, and what a new window makes of the files a
// crashed one left behind. Each test has its own data folder (on Windows an
// emptied one); a window destroyed without closing stands for a crashed run.

#include <QtTest>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "RecoveryState.h"
#include "SeriesFile.h"
#include "UndeletableFile.h"
#include "ModalWatch.h"
#include "ProgramText.h"
#include "Unit1.h"

namespace {

// Answers the window's message boxes as they come up: each question with the
// button of the next text in answers, any other box with OK. Every box's text
// and details are kept in asked.
class BoxAnswerer {
public:
    // The handler keeps a pointer to this object, so an answerer has to stay where it was made.
    // Start takes it by reference for that reason and does not move it. Boxes are answered only
    // while the object lives.
    explicit BoxAnswerer(QStringList answers = {})
        : m_answers(std::move(answers))
        , m_watch([this](QWidget *window) {
            if (auto *box = qobject_cast<QMessageBox *>(window))
                Answer(box);
        })
    {
    }

    // Questions are kept in asked, each as its text and its informative text joined by a line
    // feed; the texts of all other boxes go to warnings. Both lists are in the order the boxes
    // came up.
    QStringList asked;
    QStringList warnings;

private:
    // Runs while the box is waiting, so it has to close it one way or another: a box left open
    // would hold up the command that showed it.
    void Answer(QMessageBox *box)
    {
        if (box->icon() != QMessageBox::Question) {
            warnings << box->text();
            // A box that is not a question needs a standard OK button here; button() gives null
            // for one without it.
            box->button(QMessageBox::Ok)->click();
            return;
        }
        asked << box->text() + u'\n' + box->informativeText();
        // Each question uses up one answer, so the answers must be listed in the order in which
        // the questions are expected.
        const QString wanted = m_answers.isEmpty() ? QString() : m_answers.takeFirst();
        for (QAbstractButton *button : box->buttons()) {
            // Buttons are matched by their full text, which is why the tests pass the answers
            // through ProgramText.
            if (button->text() == wanted) {
                button->click();
                return;
            }
        }
        qWarning() << "no button" << wanted << "in" << box->text();
        // Reached when the wanted text is on no button. The first button is pressed just to end
        // the box, and the warning above tells which text was looked for.
        box->buttons().first()->click();
    }

    QStringList m_answers;
    // Declared last, so it is created after the lists its handler uses and destroyed before them.
    ModalWatch m_watch;
};

// Owns one main window and reaches its widgets by object name. Leaving the scope destroys the form
// without close(), which is how the tests imitate a crash; a test that wants an orderly end has to
// call close() itself.
struct Window {
    std::unique_ptr<TForm1> form = std::make_unique<TForm1>();

    // A wrong name stops a debug build at the assertion. Where assertions are compiled out, null
    // is returned and the caller fails on it.
    template <class T>
    T *Find(const char *name) const
    {
        T *found = form->findChild<T *>(QString::fromLatin1(name));
        Q_ASSERT(found);
        return found;
    }
    QLineEdit *Value() const { return Find<QLineEdit>("Edit2"); }
    QLineEdit *Comment() const { return Find<QLineEdit>("Edit1"); }
    QSlider *Slider() const { return Find<QSlider>("TrackBar1"); }
    QCheckBox *Fixed() const { return Find<QCheckBox>("CheckBox1"); }
    QString Step() const { return Find<QLabel>("Label1")->text(); }

    // Shows the window, waits until it is on the screen and then starts recovery, whose boxes come
    // up inside that call. The answerer serves just this call, so what it gathered is copied into
    // the window before it goes. Boxes shown later need an answerer made by the test.
    void Start(BoxAnswerer &&answerer = BoxAnswerer())
    {
        form->show();
        // If the window is never exposed this returns from Start only: recovery is not started,
        // and the test goes on already marked as failed.
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        form->StartRecovery();
        asked = answerer.asked;
        warnings = answerer.warnings;
    }

    // The comment is filled in first because Return in the value field stores both fields. Without
    // a comment argument the field is emptied, so the text of an earlier step is not stored again.
    void Enter(const QString &value, const QString &comment = {})
    {
        Comment()->setText(comment);
        Value()->setText(value);
        QTest::keyClick(Value(), Qt::Key_Return);
    }

    void Trigger(const char *action) { Find<QAction>(action)->trigger(); }

    // Runs the command and confirms the name in its file dialog once that is
    // up, whether the command waits in the dialog or leaves it open.
    void Choose(const char *action, const char *dialog, const QString &path)
    {
        bool answered = false;
        QTimer poll;
        // The timer has to run before the command is triggered. If the command waits in its
        // dialog, the timer fires in the dialog's event loop; if it returns at once, it fires
        // while QTRY_VERIFY waits below.
        poll.callOnTimeout([&] {
            auto *chooser = form->findChild<QFileDialog *>(QString::fromLatin1(dialog));
            if (answered || !chooser || !chooser->isVisible())
                return;
            // Set before accepting, because accept may run further events and the next tick must
            // not confirm the dialog a second time.
            answered = true;
            chooser->selectFile(path);
            // accept is protected in QFileDialog but public in QDialog, hence the call through the
            // base class.
            static_cast<QDialog *>(chooser)->accept();
        });
        poll.start(5);
        Trigger(action);
        QTRY_VERIFY(answered);
    }

    // What the last Start met; boxes that came up after it are not in these lists.
    QStringList asked;
    QStringList warnings;
};

// The operator's actions as the data tables name them. Do carries them out; whether one should
// write a file depends on the row, since the same action can count in a window with unsaved data
// and not in a fresh one.
enum class Action { Entry, SliderPastLast, BrowseBack, ToggleFixed, FailedOpenKeepsSteps, TypeOnly, BadValue, SameStep };

} // namespace

Q_DECLARE_METATYPE(Action)

class RecoveryWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init();

    void change_writesIt_data();
    void change_writesIt();
    void noChange_writesNothing_data();
    void noChange_writesNothing();
    void nothingUnsaved_removesIt_data();
    void nothingUnsaved_removesIt();

    void restore_bringsBackReadingsStepFixedFlagAndFileName();
    void restoreDeclined_discardsTheFileAndStartsEmpty();
    void declinedFilesThatStay_namedInOneErrorBoxAtEachStart();
    void severalOrphans_askedNewestFirst_untilOneIsRestored();
    void damagedFiles_keptAsideAndNamedInOneBox();

private:
    QString Path(const char *name) const { return m_dir->filePath(QString::fromUtf8(name)); }
    QStringList RecoveryFiles() const;
    // Empty when there is no recovery file, when there is more than one, and when the file cannot
    // be opened or decoded, so has_value() alone checks all of these.
    std::optional<RecoveryState> OnlyRecovery() const;
    void WriteOrphan(const char *name, const QByteArray &bytes) const;
    // Does the action in the window; true when it leaves something unsaved.
    void Do(Window &window, Action action);

    // Replaced for each test, which deletes the previous test's folder along with the series files
    // in it.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_folder;
};

void RecoveryWindowTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
#ifdef Q_OS_WIN
    // Windows names the data folder by no variable: Qt's test folder under
    // it, emptied for each test.
    QStandardPaths::setTestModeEnabled(true);
    // This folder is the same for all tests, unlike the temporary one, so what an earlier test
    // left has to be removed. A folder that does not exist yet counts as removed.
    m_folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/ilvor/recovery");
    QVERIFY(QDir(m_folder).removeRecursively());
#else
    // Has to be set before a window is made, so that the window looks for recovery files inside
    // this test's own folder.
    qputenv("XDG_DATA_HOME", m_dir->path().toLocal8Bit());
    m_folder = m_dir->filePath(QStringLiteral("ilvor/recovery"));
#endif
}

QStringList RecoveryWindowTest::RecoveryFiles() const
{
    // The pattern leaves out the lock files and the files set aside with ".damaged" added. QDir
    // sorts by name, which the lists in the tests rely on, and a folder not yet made gives an
    // empty list.
    return QDir(m_folder).entryList({QStringLiteral("*.ilvor-recovery")}, QDir::Files);
}

std::optional<RecoveryState> RecoveryWindowTest::OnlyRecovery() const
{
    const QStringList files = RecoveryFiles();
    if (files.size() != 1)
        return std::nullopt;
    QFile file(QDir(m_folder).filePath(files.first()));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return DecodeRecoveryState(file.readAll());
}

// Puts the bytes down exactly as given, so that damaged files can be written too. The folder is
// made here because the orphans are there before the first window of the test starts.
void RecoveryWindowTest::WriteOrphan(const char *name, const QByteArray &bytes) const
{
    QVERIFY(QDir().mkpath(m_folder));
    QFile file(QDir(m_folder).filePath(QString::fromLatin1(name)));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

void RecoveryWindowTest::Do(Window &window, Action action)
{
    switch (action) {
    case Action::Entry: window.Enter(QStringLiteral("12"), QStringLiteral("стимул")); break;
    case Action::SliderPastLast: window.Slider()->setValue(25); break;
    case Action::BrowseBack: window.Slider()->setValue(1); break;
    case Action::ToggleFixed: window.Fixed()->click(); break;
    case Action::FailedOpenKeepsSteps: {
        QFile file(Path("broken.ilg"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Two good rows and then a letter where the reading should be: opening fails at the third
        // row with steps 1 and 2 already read.
        file.write("1\t7\t\r\n2\t8\t\r\n3\tx\t\r\n");
        file.close();
        BoxAnswerer answerer({ProgramText("SaveChangesBox", "Не сохранять")});
        window.form->OpenFile(Path("broken.ilg"));
        // The failure must be reported in exactly one box. As in the other helpers, a failed check
        // here ends Do and not the test.
        QCOMPARE(answerer.warnings.size(), 1);
        break;
    }
    case Action::TypeOnly:
        // Both texts are put in without Return, so nothing is stored in the series.
        window.Value()->setText(QStringLiteral("55"));
        window.Comment()->setText(QStringLiteral("draft"));
        break;
    // Return is pressed here, but "--" is no number, so the entry is turned down and the draft
    // comment is not stored either.
    case Action::BadValue: window.Enter(QStringLiteral("--"), QStringLiteral("draft")); break;
    // Sends the slider's action signal with the position unchanged, so the handler runs without a
    // change of step.
    case Action::SameStep: window.Slider()->triggerAction(QAbstractSlider::SliderMove); break;
    }
}

void RecoveryWindowTest::change_writesIt_data()
{
    QTest::addColumn<bool>("afterEntry");
    QTest::addColumn<Action>("action");
    QTest::addColumn<int>("currentStep");
    QTest::addColumn<int>("lastStep");
    QTest::addColumn<bool>("fixed");
    // An entry moves on to the next step, and the step reached counts as the last one: after the
    // first entry both numbers are 2, after a second one, in the last row, both are 3.
    QTest::newRow("stored entry") << false << Action::Entry << 2 << 2 << false;
    // Moving the slider past the end takes the last step along, to 25, whereas going back to 1
    // changes the current step and leaves the last at 2.
    QTest::newRow("slider past the last step, unsaved") << true << Action::SliderPastLast << 25 << 25 << false;
    // No entry is made first: the two rows read before the failure are by themselves unsaved data,
    // with step 1 current.
    QTest::newRow("open that failed part-way") << false << Action::FailedOpenKeepsSteps << 1 << 2 << false;
    QTest::newRow("browsing back, unsaved") << true << Action::BrowseBack << 1 << 2 << false;
    QTest::newRow("fixed ticked, unsaved") << true << Action::ToggleFixed << 2 << 2 << true;
    QTest::newRow("another entry") << true << Action::Entry << 3 << 3 << false;
}

void RecoveryWindowTest::change_writesIt()
{
    QFETCH(bool, afterEntry);
    QFETCH(Action, action);
    QFETCH(int, currentStep);
    QFETCH(int, lastStep);
    QFETCH(bool, fixed);
    {
        Window window;
        window.Start();
        if (afterEntry) {
            window.Enter(QStringLiteral("5"));
            // Waits until the first entry is on the disk, so the action under test meets a window
            // that already has its recovery file.
            QTRY_COMPARE(RecoveryFiles().size(), 1);
        }
        Do(window, action);
        // The last check inside the scope. The window is then destroyed without closing, and the
        // state is read from what it left on the disk.
        QVERIFY(window.form->isWindowModified());
    }
    const auto state = OnlyRecovery();
    QVERIFY(state.has_value());
    QCOMPARE(state->Series.CurrentStep, currentStep);
    QCOMPARE(state->Series.LastStep, lastStep);
    QCOMPARE(state->Fixed, fixed);
    // The reading of the second good row shows that the file holds the steps kept from the failed
    // open, not an empty series.
    if (action == Action::FailedOpenKeepsSteps)
        QCOMPARE(state->Series.Values[2], 8);
    // The entry sits one step before the step it moved to: with 3 as the last step, the comment is
    // at step 2.
    if (action == Action::Entry)
        QCOMPARE(state->Series.Comments[lastStep - 1], std::string("стимул"));
}

void RecoveryWindowTest::noChange_writesNothing_data()
{
    QTest::addColumn<bool>("afterEntry");
    QTest::addColumn<Action>("action");
    QTest::newRow("fresh window, nothing done") << false << Action::TypeOnly;
    // This row and the two after it repeat actions that do write a file once an entry is unsaved;
    // in a fresh window they must leave nothing.
    QTest::newRow("fixed ticked, nothing unsaved") << false << Action::ToggleFixed;
    QTest::newRow("browsing back, nothing unsaved") << false << Action::BrowseBack;
    QTest::newRow("slider past the last step, nothing unsaved") << false << Action::SliderPastLast;
    QTest::newRow("value not converted, nothing unsaved") << false << Action::BadValue;
    // From here on a recovery file exists beforehand, so the rows ask whether the action writes
    // again, not whether it writes at all.
    QTest::newRow("text typed, not stored") << true << Action::TypeOnly;
    QTest::newRow("value not converted, unsaved") << true << Action::BadValue;
    QTest::newRow("slider action to the same step") << true << Action::SameStep;
}

void RecoveryWindowTest::noChange_writesNothing()
{
    QFETCH(bool, afterEntry);
    QFETCH(Action, action);
    {
        Window window;
        window.Start();
        if (afterEntry) {
            window.Enter(QStringLiteral("5"));
            QTRY_COMPARE(RecoveryFiles().size(), 1);
            // Gone from under the writer: only a new write brings it back.
            QVERIFY(QFile::remove(QDir(m_folder).filePath(RecoveryFiles().first())));
        }
        Do(window, action);
        // The action must neither make a clean window count as changed nor make the unsaved entry
        // count as saved.
        QCOMPARE(window.form->isWindowModified(), afterEntry);
    }
    // Checked after the window is gone, so a write put off until its end would be found as well.
    QCOMPARE(RecoveryFiles(), QStringList());
}

void RecoveryWindowTest::nothingUnsaved_removesIt_data()
{
    // The text picks the branch in the test; "close" is the one handled by the final else, so a
    // misspelt command would be run as a close.
    QTest::addColumn<QString>("command");
    QTest::newRow("save") << "save";
    QTest::newRow("new, not saving") << "new";
    QTest::newRow("open, not saving") << "open";
    QTest::newRow("open, saving first") << "open after save";
    QTest::newRow("close, not saving") << "close";
}

void RecoveryWindowTest::nothingUnsaved_removesIt()
{
    QFETCH(QString, command);
    TPotentialSeries saved;
    saved.Values[1] = 3;
    // Written for all rows, though just the two that open a file use it.
    WriteSeriesFile(Path("saved.ilg"), saved);

    Window window;
    window.Start();
    window.Enter(QStringLiteral("5"));
    // The file must be there first, or its absence at the end would prove nothing.
    QTRY_COMPARE(RecoveryFiles().size(), 1);

    const QString answer = command == "open after save" ? ProgramText("SaveChangesBox", "Сохранить")
                                                         : ProgramText("SaveChangesBox", "Не сохранять");
    // Stays alive through the whole command, as the question about unsaved changes comes up inside
    // it.
    BoxAnswerer answerer({answer});
    if (command == "save") {
        window.Choose("N3", "SaveDialog1", Path("new.ilg"));
    } else if (command == "new") {
        window.Trigger("N8");
    } else if (command == "open") {
        window.Choose("N2", "OpenDialog1", Path("saved.ilg"));
    } else if (command == "open after save") {
        // The save dialog runs inside the command: answered from its event loop.
        bool saved = false;
        // Accepts the save dialog as soon as it is shown. The exchange sets the flag and returns
        // its old value, so the dialog is confirmed once even if the watcher sees it again. Other
        // windows are ignored and left to the answerer.
        const ModalWatch saver([&](QWidget *shown) {
            auto *save = qobject_cast<QFileDialog *>(shown);
            if (save && save->objectName() == u"SaveDialog1" && !std::exchange(saved, true)) {
                save->selectFile(Path("new.ilg"));
                static_cast<QDialog *>(save)->accept();
            }
        });
        window.Trigger("N2");
        // Saving alone ends the need for the recovery file: it must be gone before a file has been
        // chosen in the open dialog, so a cancelled open would not bring it back.
        QVERIFY(!window.form->isWindowModified());
        QTRY_COMPARE(RecoveryFiles(), QStringList());
        auto *open = window.Find<QFileDialog>("OpenDialog1");
        // This dialog stays open after the command has returned, so it is answered from here and
        // not by a watcher.
        QTRY_VERIFY(open->isVisible());
        open->selectFile(Path("saved.ilg"));
        static_cast<QDialog *>(open)->accept();
    } else {
        window.form->close();
        QVERIFY(!window.form->isVisible());
    }
    QVERIFY(answerer.warnings.isEmpty());
    QTRY_COMPARE(RecoveryFiles(), QStringList());
    // A window that is still open keeps one lock file in the folder, also when it has nothing to
    // recover; closing removes that too.
    QCOMPARE(QDir(m_folder).entryList(QDir::Files).filter(QStringLiteral(".lock")).size(), command == "close" ? 0 : 1);
}

void RecoveryWindowTest::restore_bringsBackReadingsStepFixedFlagAndFileName()
{
    {
        Window crashed;
        crashed.Start();
        // Step 1 is saved to the file, then steps 2 and 3 are entered without saving. The recovery
        // file has to bring back all three, with step 2 current as the slider left it.
        crashed.Enter(QStringLiteral("12"), QStringLiteral("начало"));
        crashed.Choose("N3", "SaveDialog1", Path("опыт.ilg"));
        crashed.Enter(QStringLiteral("-7"));
        crashed.Enter(QStringLiteral("30"), QStringLiteral("стимул"));
        crashed.Fixed()->click();
        crashed.Slider()->setValue(2);
    }
    QCOMPARE(RecoveryFiles().size(), 1);

    Window window;
    window.Start(BoxAnswerer({ProgramText("RecoveryBoxes", "Восстановить")}));
    QCOMPARE(window.asked.size(), 1);
    // The time of the change is not known to the test, so the line is built with an empty argument
    // and only its fixed beginning is compared.
    QVERIFY2(window.asked.first().startsWith(ProgramText("RecoveryBoxes", "Восстановить несохранённые данные?") + u'\n'
                                             + ProgramText("RecoveryBoxes", "Последнее изменение: %1").arg(QString())),
             qPrintable(window.asked.first()));
    // The question ends with the bare file name, although the series was saved under a full path.
    QVERIFY2(window.asked.first().endsWith(u'\n' + ProgramText("RecoveryBoxes", "Файл: %1").arg(QStringLiteral("опыт.ilg"))),
             qPrintable(window.asked.first()));

    QCOMPARE(window.Step(), QStringLiteral("2"));
    QCOMPARE(window.Value()->text(), QStringLiteral("-7"));
    QVERIFY(window.Fixed()->isChecked());
    QVERIFY(window.form->isWindowModified());
    QVERIFY(window.form->windowTitle().startsWith(QStringLiteral("опыт.ilg")));
    // Setting the slider shows each step's stored texts in the two fields, so the restored steps
    // are checked through the window itself.
    window.Slider()->setValue(1);
    QCOMPARE(window.Value()->text(), QStringLiteral("12"));
    QCOMPARE(window.Comment()->text(), QStringLiteral("начало"));
    window.Slider()->setValue(3);
    QCOMPARE(window.Value()->text(), QStringLiteral("30"));
    QCOMPARE(window.Comment()->text(), QStringLiteral("стимул"));

    // The restored file is this window's own now: saving ends it.
    BoxAnswerer answerer;
    // The file already exists from the crashed window. The answerer made just above would close a
    // message box coming up during this save.
    window.Choose("N3", "SaveDialog1", Path("опыт.ilg"));
    QVERIFY(!window.form->isWindowModified());
    QTRY_COMPARE(RecoveryFiles(), QStringList());
    TPotentialSeries saved;
    // Read back from the disk, to show that the restored steps, and not just the one shown,
    // reached the series file.
    ReadSeriesFile(Path("опыт.ilg"), saved);
    QCOMPARE(saved.Values[2], -7);
    QCOMPARE(saved.Comments[3], std::string("стимул"));
}

void RecoveryWindowTest::restoreDeclined_discardsTheFileAndStartsEmpty()
{
    // FilePath is left unset, so the question must carry no file line. Step 2 is made current, so
    // that the 1 seen after declining cannot have come from this state.
    RecoveryState state;
    state.Series.Values[1] = 9;
    state.Series.CurrentStep = 2;
    state.Changed = QDateTime::currentDateTimeUtc();
    WriteOrphan("left.ilvor-recovery", EncodeRecoveryState(state));

    Window window;
    window.Start(BoxAnswerer({ProgramText("RecoveryBoxes", "Не восстанавливать")}));
    QCOMPARE(window.asked.size(), 1);
    QVERIFY(!window.asked.first().contains(ProgramText("RecoveryBoxes", "Файл: %1").arg(QString())));
    QCOMPARE(window.Step(), QStringLiteral("1"));
    QVERIFY(!window.form->isWindowModified());
    // No waiting here: the declined file has to be gone by the time Start returns.
    QCOMPARE(RecoveryFiles(), QStringList());
}

void RecoveryWindowTest::declinedFilesThatStay_namedInOneErrorBoxAtEachStart()
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const char *name : {"older", "newer"}) {
        RecoveryState state;
        state.Series.Values[1] = 9;
        // The names start with different letters, and that picks the age: ten minutes for "older",
        // one minute for "newer".
        state.Changed = now.addSecs(name[0] == 'o' ? -600 : -60);
        WriteOrphan((QByteArray(name) + ".ilvor-recovery").constData(), EncodeRecoveryState(state));
    }
    const QString older = QDir(m_folder).filePath(QStringLiteral("older.ilvor-recovery"));
    const QString newer = QDir(m_folder).filePath(QStringLiteral("newer.ilvor-recovery"));
    // Both guards are declared outside the loop, because the files have to resist removal through
    // both starts.
    const UndeletableFile heldOlder(older);
    const UndeletableFile heldNewer(newer);
    // Where a file cannot be made undeletable the case cannot arise, so the test is skipped with
    // the reason given by the helper.
    if (!heldOlder.ok() || !heldNewer.ok())
        QSKIP(qPrintable(heldOlder.reason() + heldNewer.reason()));
    const QString removal = ProgramText("RecoveryStart", "Не удалось удалить файл восстановления %1: %2") + u'.';
    // One box names both files on a line each, the newer one first, in the order of the questions.
    // Path and reason are passed in one arg call, so a percent sign in the path is not taken for a
    // place marker.
    const QString expected = removal.arg(QDir::toNativeSeparators(newer), UndeletableFile::RemovalFailure()) + u'\n'
                             + removal.arg(QDir::toNativeSeparators(older), UndeletableFile::RemovalFailure());
    const QStringList decline{ProgramText("RecoveryBoxes", "Не восстанавливать"),
                              ProgramText("RecoveryBoxes", "Не восстанавливать")};
    // Files that could not be removed are found again: the second start must ask the same two
    // questions and show the same single box.
    for (int start = 1; start <= 2; ++start) {
        Window window;
        window.Start(BoxAnswerer(decline));
        QCOMPARE(window.asked.size(), 2);
        QCOMPARE(window.warnings, QStringList{expected});
        QCOMPARE(window.Step(), QStringLiteral("1"));
        QVERIFY(!window.form->isWindowModified());
    }
    QCOMPARE(RecoveryFiles(), (QStringList{"newer.ilvor-recovery", "older.ilvor-recovery"}));
}

void RecoveryWindowTest::severalOrphans_askedNewestFirst_untilOneIsRestored()
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const auto orphan = [&](const char *name, int value, int minutesAgo) {
        RecoveryState state;
        state.Series.Values[1] = value;
        state.FilePath = QString::fromLatin1(name) + QStringLiteral(".ilg");
        state.Changed = now.addSecs(-60 * minutesAgo);
        WriteOrphan((QByteArray(name) + ".ilvor-recovery").constData(), EncodeRecoveryState(state));
    };
    // Written in an order that is neither by age nor by name. By name "middle" would come first,
    // so asking "newest" and then "middle" can only follow from the stored times.
    orphan("oldest", 1, 30);
    orphan("newest", 2, 1);
    orphan("middle", 3, 10);

    Window window;
    // Two answers for three files: the questions must stop once the second is accepted.
    window.Start(BoxAnswerer({ProgramText("RecoveryBoxes", "Не восстанавливать"), ProgramText("RecoveryBoxes", "Восстановить")}));
    QCOMPARE(window.asked.size(), 2);
    QVERIFY(window.asked[0].endsWith(QStringLiteral("newest.ilg")));
    QVERIFY(window.asked[1].endsWith(QStringLiteral("middle.ilg")));
    // The reading 3 belongs to "middle", which shows that the accepted file was restored and not
    // one of its neighbours.
    window.Slider()->setValue(1);
    QCOMPARE(window.Value()->text(), QStringLiteral("3"));
    // The declined one is gone, the one not asked about waits for the next start.
    QCOMPARE(RecoveryFiles(), (QStringList{"middle.ilvor-recovery", "oldest.ilvor-recovery"}));
}

void RecoveryWindowTest::damagedFiles_keptAsideAndNamedInOneBox()
{
    RecoveryState state;
    state.Changed = QDateTime::currentDateTimeUtc();
    const QByteArray good = EncodeRecoveryState(state);
    // Three kinds of damage: a file cut to a third, bytes that were never a recovery file, and a
    // sound file with another number in its heading. The heading text here has to match what
    // EncodeRecoveryState writes; otherwise nothing is replaced and the third file stays good.
    WriteOrphan("cut.ilvor-recovery", good.left(good.size() / 3));
    WriteOrphan("garbage.ilvor-recovery", QByteArray(300, '\xff'));
    WriteOrphan("future.ilvor-recovery", QByteArray(good).replace("ILVOR recovery 2", "ILVOR recovery 9"));

    Window window;
    window.Start();
    // Damaged files are never offered for restoring. All three are reported in a single box that
    // gives their new paths.
    QCOMPARE(window.asked, QStringList());
    QCOMPARE(window.warnings.size(), 1);
    for (const char *name : {"cut", "garbage", "future"})
        QVERIFY2(window.warnings.first().contains(QDir(m_folder).filePath(QString::fromLatin1(name) + ".ilvor-recovery.damaged")),
                 qPrintable(window.warnings.first()));
    // The added ending takes the files out of the search pattern, so the next start would not meet
    // them again.
    QCOMPARE(RecoveryFiles(), QStringList());
    QFile kept(QDir(m_folder).filePath(QStringLiteral("cut.ilvor-recovery.damaged")));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    // The bytes kept aside must be the ones found, so setting a file aside may not rewrite it.
    QCOMPARE(kept.readAll(), good.left(good.size() / 3));
    QVERIFY(!window.form->isWindowModified());
}

QTEST_MAIN(RecoveryWindowTest)
#include "test_recoverywindow.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
#include <QtTest>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "Presentation.h"
#include "WrittenFiles.h"
#include "FormDriver.h"
#include "ProgramText.h"
#include "SeriesFile.h"

namespace {

// Readings at steps 1..lastReading, every third step with a comment.
TPotentialSeries SeriesUpTo(int lastReading)
{
    TPotentialSeries series;
    for (int step = 1; step <= lastReading; ++step) {
        // The remainder runs from 0 to 6, so values lie between -15 and 21. Step 30 gives 30 % 7 =
        // 2, and 2 * 6 - 15 = -3.
        series.Values[step] = step % 7 * 6 - 15;
        if (step % 3 == 0)
            series.Comments[step] = "метка " + std::to_string(step);
    }
    return series;
}

} // namespace

// Tests Open and Save through the window, from the shortcut to the file on disk. Open and Save
// each run a whole command and check that its dialog closed; Run and RunSave stop at the dialog
// for tests that cancel it or look into it. To see the whole series the window holds, tests save
// it to another file and compare that.
class FileCommandsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void open_fileUpToStep30_movesToStep30();
    void open_lastStepAtSliderPosition_showsTheLoadedStep();
    void open_missingFile_reportsFileNotFoundAndClears();
    void open_98LineFile_keepsStepsReadAndSliderStays();
    void open_cancelled_changesNothing();
    void open_errorReachesStandardBoxAndWindowCarriesOn();

    void save_sameNameTwice_replacesWithoutQuestion_data();
    void save_sameNameTwice_replacesWithoutQuestion();
    void save_intoMissingFolder_reportsAndWritesNothing();
    void saveThenOpen_restoresEveryReadingAndComment();
    void openEnterSave_longestComments_keptWhole();
    void dialogs_reopenWithNameLastChosenInEach();
    void errorBox_namesTheFileAndLineUnderTheMessage_data();
    void errorBox_namesTheFileAndLineUnderTheMessage();

private:
    QFileDialog *Run(const char *menuItem);
    bool RunSave(std::function<void(QFileDialog *)> answer);
    void Open(const QString &path);
    void Save(const QString &name);
    QString Path(const QString &name) const { return m_dir.filePath(name); }

    FormDriver d;
    QTemporaryDir m_dir;
};

void FileCommandsTest::initTestCase()
{
    // The file dialogs keep their history in the user's settings; not ours to touch.
    QStandardPaths::setTestModeEnabled(true);
    // Keeps formatting by the default locale the same on each machine.
    QLocale::setDefault(QLocale::c());
    // Windows are destroyed between tests, which must not end the application.
    QApplication::setQuitOnLastWindowClosed(false);
    QVERIFY(m_dir.isValid());
}

void FileCommandsTest::init()
{
    d.Start();
}

void FileCommandsTest::cleanup()
{
    d.form.reset();
    // Only plain files are removed, which is enough as long as no test makes a subfolder. The
    // tests with "nowhere" depend on that folder not existing.
    for (const QString &name : QDir(m_dir.path()).entryList(QDir::Files))
        QFile::remove(Path(name));
}

// Chooses the menu item by its shortcut, as the operator would, and returns the
// dialog it opened.
QFileDialog *FileCommandsTest::Run(const char *menuItem)
{
    QAction *item = d.Find<QAction>(menuItem);
    // Sent to whichever widget has the focus, so the shortcut must work from there.
    QTest::keySequence(QApplication::focusWidget(), item->shortcut());
    // Only the Open dialog is looked for, so this helper does not serve Save, which goes through
    // RunSave.
    QFileDialog *dialog = d.Dialog("OpenDialog1");
    // The pointer is returned even after the warning and may be null; callers check it.
    if (!dialog || !dialog->isVisible())
        qWarning("%s opened no dialog", menuItem);
    return dialog;
}

void FileCommandsTest::Open(const QString &path)
{
    QFileDialog *dialog = Run("N2");
    QVERIFY(dialog);
    // Counted once the dialog is up, so a question about unsaved readings asked on the way to it
    // is not held against the confirming. A failed check here leaves only this helper, not the
    // test.
    const int questions = d.questions;
    FormDriver::Confirm(dialog, path);
    QCOMPARE(d.questions, questions);
    QVERIFY(!dialog->isVisible());
}

void FileCommandsTest::Save(const QString &name)
{
    // Counted before the command starts, unlike in Open, so a question at any point fails,
    // including one about replacing an existing file.
    const int questions = d.questions;
    // The lambda takes its own copy of the name, since it runs later, while the dialog is up.
    QVERIFY2(RunSave([name](QFileDialog *dialog) { FormDriver::Confirm(dialog, name); }), "Save opened no dialog");
    QCOMPARE(d.questions, questions);
    QVERIFY(!d.Shows("SaveDialog1"));
}

// Chooses Save by its shortcut, as the operator would; answer gets its dialog
// while it is up. Whether it came up.
bool FileCommandsTest::RunSave(std::function<void(QFileDialog *)> answer)
{
    const QKeySequence key = d.Find<QAction>("N3")->shortcut();
    // The dialog is answered from inside the call, so by the time this returns the command has run
    // its course.
    return d.ThroughSaveDialog([key] { QTest::keySequence(QApplication::focusWidget(), key); }, std::move(answer));
}

void FileCommandsTest::open_fileUpToStep30_movesToStep30()
{
    const TPotentialSeries written = SeriesUpTo(30);
    WriteSeriesFile(Path("thirty.ilg"), written);

    Open(Path("thirty.ilg"));

    QCOMPARE(d.reports, QStringList());
    QCOMPARE(d.TrackBar1->value(), 30);
    QCOMPARE(d.Label1->text(), QStringLiteral("30"));
    // The value for step 30 is -3, by the formula in SeriesUpTo.
    QCOMPARE(d.Edit2->text(), QString::number(written.Values[30]));
    QCOMPARE(d.Edit1->text(), QStringLiteral("метка 30"));
    QCOMPARE(MinutesOnTimeAxis(d.Chart()), 4);
}

// The slider does not move, yet the fields show the loaded step's texts: what
// was typed before stays out of the loaded series.
void FileCommandsTest::open_lastStepAtSliderPosition_showsTheLoadedStep()
{
    const TPotentialSeries written = SeriesUpTo(30);
    WriteSeriesFile(Path("thirty.ilg"), written);
    // Puts the slider where the file will end. Setting a QSlider to the value it already has emits
    // no valueChanged, so the fields must be refreshed some other way.
    d.TrackBar1->setValue(30);
    // Leaves text in the fields that was never stored and that opening the file must replace.
    d.TypeUnstored();

    Open(Path("thirty.ilg"));

    QCOMPARE(d.TrackBar1->value(), 30);
    QCOMPARE(d.Label1->text(), QStringLiteral("30"));
    QCOMPARE(d.Edit2->text(), QString::number(written.Values[30]));
    QCOMPARE(d.Edit1->text(), QStringLiteral("метка 30"));
    QVERIFY2(CountPixels(d.Chart(), Band::Blue) > 0, "the chart must show the loaded readings");

    // Enter, as the operator confirms, keeps the loaded reading.
    QTest::keyClick(d.Edit2, Qt::Key_Return);
    // The fields show one step only; saving and comparing covers the others, so a typed text
    // stored by mistake at any step would show up.
    const TPotentialSeries saved = d.SavedSeries(Path("again.ilg"));
    QCOMPARE(saved.Values, written.Values);
    QCOMPARE(saved.Comments, written.Comments);
}

void FileCommandsTest::open_missingFile_reportsFileNotFoundAndClears()
{
    d.Enter(QStringLiteral("12"), QStringLiteral("gone"));
    d.Enter(QStringLiteral("30"));

    Open(Path("missing.ilg"));

    // The two entries moved the slider to step 3, and the failed load leaves it there.
    QCOMPARE(d.reports, QStringList({"File not found."}));
    // The rest of the command did not run: the step is still the slider's,
    // and the window shows it empty.
    QCOMPARE(d.TrackBar1->value(), 3);
    QCOMPARE(d.Label1->text(), QStringLiteral("3"));
    // An empty step shows 0 as its value and no comment.
    QCOMPARE(d.Edit2->text(), QStringLiteral("0"));
    QCOMPARE(d.Edit1->text(), QString());
    // A default-constructed series is the measure of an empty one: both readings entered above
    // must be gone although the load failed.
    const TPotentialSeries fresh;
    const TPotentialSeries saved = d.SavedSeries(Path("fresh.ilg"));
    QCOMPARE(saved.Values, fresh.Values);
    QCOMPARE(saved.Comments, fresh.Comments);
}

void FileCommandsTest::open_98LineFile_keepsStepsReadAndSliderStays()
{
    QByteArray lines;
    // The values run from 0 to 39. Step 40 has 40 % 40 = 0, a real reading that must not be
    // confused with an empty step.
    for (int step = 1; step <= 98; ++step)
        lines += QByteArray::number(step) + '\t' + QByteArray::number(step % 40) + "\t\r\n";
    QFile file(Path("short.ilg"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(lines);
    file.close();
    d.TrackBar1->setValue(5);

    Open(Path("short.ilg"));

    // The 99th line is missing, so an empty text is what the reader tries to turn into a number.
    QCOMPARE(d.reports, QStringList({"'' is not a valid integer value."}));
    QCOMPARE(d.TrackBar1->value(), 5);
    QCOMPARE(d.Label1->text(), QStringLiteral("5"));
    // Step 5 holds 5 % 40 = 5, so the field already shows the loaded value and not the 0 of an
    // empty step.
    QCOMPARE(d.Edit2->text(), QStringLiteral("5"));
    const TPotentialSeries saved = d.SavedSeries(Path("kept.ilg"));
    for (int step = 1; step <= 98; ++step)
        QCOMPARE(saved.Values[step], step % 40);
    // The step that could not be read stays empty, while the 98 before it are kept.
    QCOMPARE(saved.Values[99], NoValue);
}

void FileCommandsTest::open_cancelled_changesNothing()
{
    d.Enter(QStringLiteral("12"), QStringLiteral("kept"));
    TPotentialSeries before;
    before.Values[1] = 12;
    before.Comments[1] = "kept";

    QFileDialog *dialog = Run("N2");
    QVERIFY(dialog);
    // The chosen name does not exist, so a command that ran in spite of the cancel would give
    // itself away by a report and a cleared series.
    dialog->selectFile(Path("missing.ilg"));
    dialog->reject();

    QCOMPARE(d.reports, QStringList());
    QCOMPARE(d.TrackBar1->value(), 2);
    const TPotentialSeries saved = d.SavedSeries(Path("kept.ilg"));
    QCOMPARE(saved.Values, before.Values);
    QCOMPARE(saved.Comments, before.Comments);
}

// With the window's own reporter: the message box shows, and after it the
// window goes on taking readings.
void FileCommandsTest::open_errorReachesStandardBoxAndWindowCarriesOn()
{
    // A second window, made without the driver, so that errors go to a real message box and not
    // into d.reports. The helpers that work on d cannot be used for it.
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QString shown;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // The callback writes to the two locals above, which are declared first so that they outlive
    // the watch.
    const MessageBoxWatch watch([&](QMessageBox *box) {
        shown = box->text();
        icon = box->icon();
    });

    QTest::keyClick(&form, Qt::Key_F2);
    QVERIFY(form.findChild<QFileDialog *>("OpenDialog1"));
    FormDriver::Confirm(form.findChild<QFileDialog *>("OpenDialog1"), Path("missing.ilg"));

    QCOMPARE(shown, ErrorBoxText(QStringLiteral("File not found")));
    QCOMPARE(icon, QMessageBox::Critical);
    auto *value = form.findChild<QLineEdit *>("Edit2");
    FormDriver::Type(value, QStringLiteral("9"));
    // Stores 9 at step 1 and moves to step 2; going back to 1 below shows that it was kept.
    QTest::keyClick(value, Qt::Key_Return);
    auto *slider = form.findChild<QSlider *>("TrackBar1");
    QCOMPARE(slider->value(), 2);
    slider->setValue(1);
    QCOMPARE(value->text(), QStringLiteral("9"));
}

void FileCommandsTest::save_sameNameTwice_replacesWithoutQuestion_data()
{
    QTest::addColumn<QString>("chosen");
    // Both rows must end in the same file: the extension is added to "test" and not doubled on
    // "test.ilg".
    QTest::newRow("test") << "test";
    QTest::newRow("test.ilg") << "test.ilg";
}

void FileCommandsTest::save_sameNameTwice_replacesWithoutQuestion()
{
    QFETCH(QString, chosen);
    d.Enter(QStringLiteral("12"));
    Save(Path(chosen));
    QCOMPARE(d.reports, QStringList());
    // A line holds step, value and comment between tabs and ends in CR LF. Step 2 has no reading
    // yet and is written as 101010.
    QVERIFY(Contents(Path("test.ilg")).startsWith("1\t12\t\r\n2\t101010\t\r\n"));

    d.Enter(QStringLiteral("30"), QStringLiteral("second"));
    Save(Path(chosen));

    QCOMPARE(d.reports, QStringList());
    // One file only: the second save went over the first and left nothing beside it.
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), QStringList({"test.ilg"}));
    QVERIFY(Contents(Path("test.ilg")).startsWith("1\t12\t\r\n2\t30\tsecond\r\n3\t101010\t\r\n"));
}

void FileCommandsTest::save_intoMissingFolder_reportsAndWritesNothing()
{
    d.Enter(QStringLiteral("12"));

    Save(Path("nowhere/test"));

    QCOMPARE(d.reports, QStringList({"Invalid filename."}));
    // The command must not make the missing folder in order to save.
    QVERIFY(!QFileInfo::exists(Path("nowhere")));
}

void FileCommandsTest::saveThenOpen_restoresEveryReadingAndComment()
{
    // "$1F" is hexadecimal, 1 * 16 + 15 = 31, and is expected back as 31 in the list below.
    const QStringList values = {"12", "-5", "$1F", "0", "101", "7", "-99", "25", "13", "8"};
    // The readings as the value field shows them.
    const QStringList stored = {"12", "-5", "31", "0", "101", "7", "-99", "25", "13", "8"};
    const QStringList comments = {"старт", "", "tab\tinside", "€ № ё", "", "x", "", "", "конец", ""};
    // The comment with a tab is left out at first and pasted into step 3 afterwards.
    for (int i = 0; i < values.size(); ++i)
        d.Enter(values[i], comments[i].contains(u'\t') ? QString() : comments[i]);
    QCOMPARE(d.TrackBar1->value(), 11);
    // A tab can only be pasted: in the field it moves the focus.
    QTest::keyClick(d.TrackBar1, Qt::Key_Home);
    // Home goes to step 1, and the two presses to the right lead to step 3.
    QTest::keyClick(d.TrackBar1, Qt::Key_Right);
    QTest::keyClick(d.TrackBar1, Qt::Key_Right);
    d.Edit1->selectAll();
    QGuiApplication::clipboard()->setText(comments[2]);
    QTest::keyClick(d.Edit1, Qt::Key_V, Qt::ControlModifier);
    // Stores step 3 again with the pasted comment; its value comes from the field, which already
    // shows 31.
    QTest::keyClick(d.Edit1, Qt::Key_Return);
    QCOMPARE(d.FieldsAt(3), QStringList({"31", "tab\tinside"}));

    Save(Path("round"));
    QTest::keyClick(d.Edit2, Qt::Key_N, Qt::ControlModifier);
    // None of the band colours may be left, so the curve seen after opening can come only from the
    // file.
    for (const Rgb band : {Band::Red, Band::Yellow, Band::Green, Band::Blue})
        QCOMPARE(CountPixels(d.Chart(), band), 0);
    Open(Path("round.ilg"));

    QCOMPARE(d.reports, QStringList());
    // Back at the highest step with a reading, not one past it as before saving.
    QCOMPARE(d.TrackBar1->value(), 10);
    QCOMPARE(d.Edit2->text(), QStringLiteral("8"));
    for (int step = 1; step <= values.size(); ++step)
        QCOMPARE(d.FieldsAt(step), QStringList({stored[step - 1], comments[step - 1]}));
    // The whole series opened is the one saved.
    Save(Path("again"));
    // Comparing the bytes also covers the steps without a reading, which the loop above does not
    // visit.
    QCOMPARE(Contents(Path("again.ilg")), Contents(Path("round.ilg")));
}

// Past QLineEdit's own limit of 32767 characters, up to the longest a file holds.
void FileCommandsTest::openEnterSave_longestComments_keptWhole()
{
    TPotentialSeries written;
    written.Values[5] = 12;
    // 40000 letters and the 5 of the last word make 40005 characters in the field. That word at
    // the end would be the first to go if the text were cut.
    written.Comments[5] = std::string(40000, 'a') + "конец";
    written.Values[6] = -99; // the value field holds three characters
    written.Comments[6] = std::string(MaxCommentLength, 'b');
    WriteSeriesFile(Path("long.ilg"), written);

    Open(Path("long.ilg"));
    QCOMPARE(d.TrackBar1->value(), 6);
    // Stores step 6 from the fields and moves to 7, so two steps to the left lead to 5. Both
    // comments thus pass through the comment field and back into the series, where a limit on its
    // length would shorten them.
    QTest::keyClick(d.Edit2, Qt::Key_Return);
    QTest::keyClick(d.TrackBar1, Qt::Key_Left);
    QTest::keyClick(d.TrackBar1, Qt::Key_Left);
    QCOMPARE(d.Edit1->text().size(), 40005);
    QTest::keyClick(d.Edit2, Qt::Key_Return);
    Save(Path("again"));

    QCOMPARE(d.reports, QStringList());
    // Equal bytes mean that neither comment lost anything on its way through the window.
    QCOMPARE(Contents(Path("again.ilg")), Contents(Path("long.ilg")));
}

void FileCommandsTest::dialogs_reopenWithNameLastChosenInEach()
{
    WriteSeriesFile(Path("first.ilg"), SeriesUpTo(4));
    Open(Path("first.ilg"));
    Save(Path("other"));

    // Save offers the series' own file, which is now the one saved to.
    QFileDialog *open = Run("N2");
    // Open still offers the file it opened, although the series has been saved under another name
    // since.
    QCOMPARE(open->selectedFiles(), QStringList({Path("first.ilg")}));
    open->reject();
    QStringList offered;
    QString nameField;
    // Notes what the dialog offers while it is up, then cancels it, so looking never writes a
    // file.
    const auto look = [&](QFileDialog *save) {
        offered = save->selectedFiles();
        auto *field = save->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        // fileNameEdit is the name field of Qt's own file dialog. If it cannot be found, the
        // substitute text makes the comparison with an empty name fail instead of passing
        // unnoticed.
        nameField = field ? field->text() : QStringLiteral("(no name field)");
        save->reject();
    };
    QVERIFY(RunSave(look));
    QCOMPARE(offered, QStringList({Path("other.ilg")}));

    // After New, no file's name: the series is not to go over the one saved.
    d.Find<QAction>("N8")->trigger();
    QVERIFY(RunSave(look));
    QCOMPARE(nameField, QString());

    // A name whose save failed comes back as it was typed.
    Save(Path("nowhere/lost"));
    QCOMPARE(d.reports, QStringList({"Invalid filename."}));
    d.Reactivate();
    QVERIFY(RunSave(look));
    // The missing folder is gone from the offer, and the name comes back without the .ilg that
    // saving adds.
    QCOMPARE(offered, QStringList({Path("lost")}));
}

void FileCommandsTest::errorBox_namesTheFileAndLineUnderTheMessage_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("place"); // after the folder

    QTest::newRow("open, missing") << "open" << "missing.ilg" << "File not found." << "missing.ilg";
    // The place has two parts here, the file and the line where reading failed; the other rows
    // name a file only.
    QTest::newRow("open, not a series") << "open" << "short.ilg" << "'' is not a valid integer value."
                                        << "short.ilg" + ProgramText("Presentation", ", строка %1").arg(99);
    QTest::newRow("save, no such folder") << "save" << "nowhere/test" << "Invalid filename."
                                          << "nowhere/test.ilg";
}

// The message as the command line words it, and under it the file and line
// the command line names before it.
void FileCommandsTest::errorBox_namesTheFileAndLineUnderTheMessage()
{
    QFETCH(QString, command);
    QFETCH(QString, file);
    QFETCH(QString, message);
    QFETCH(QString, place);
    // Written for every row, though only the one that opens short.ilg reads it.
    QVERIFY(WriteShortSeriesFile(Path("short.ilg")));

    if (command == u"open")
        Open(Path(file));
    else
        Save(Path(file));

    QCOMPARE(d.reports, QStringList(message));
    // The place is expected with the separators of the platform, so the path is converted before
    // the comparison.
    QCOMPARE(d.reportPlaces, QStringList(QDir::toNativeSeparators(Path(place))));
}

QTEST_MAIN(FileCommandsTest)
#include "test_filecommands.moc"

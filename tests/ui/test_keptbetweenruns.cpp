// SPDX-License-Identifier: GPL-3.0-or-later
// What the window keeps between runs and what its Save asks: the dialogs'
// folder and offered name, the question before another file is replaced, the
// recent files under "Файл", and the window's place.

#include <QtTest>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "FileDialogDriver.h"
#include "FormDriver.h"
#include "ProgramText.h"
#include "SeriesFile.h"
#include "UserSettings.h"

namespace {

// A file that cannot be opened gives the same empty array as an empty file. Two reads of a missing
// file therefore compare equal, and a case that cares whether the file exists has to check that
// separately.
QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Sets the reading of step 1 and leaves the rest as TPotentialSeries constructs it. Files written
// from SeriesOf(7) and SeriesOf(8) thus differ in one digit and have the same length.
TPotentialSeries SeriesOf(int value)
{
    TPotentialSeries series;
    series.Values[1] = value;
    return series;
}

} // namespace

// Runs the main window through FormDriver against settings and series files that live in a
// temporary folder. What a window leaves behind is checked by starting another one, or by reading
// UserSettings, after the first has written there. Answers to message boxes are set before the
// action that raises them. The steps inside a Save dialog are passed as callbacks, and onModalSave
// takes the dialog that comes back after a refusal, so a case reads from the outside in.
class KeptBetweenRunsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void dialogs_startInTheDocumentsFolder_thenInTheLastSeriesFolder();
    // Qt Test calls the function with the suffix _data first, then runs the one without it once
    // for each row, with init and cleanup around each run. The two names must stay equal up to the
    // suffix.
    void save_overAnotherFile_asksByTheNameRule_noKeepsItAndReturns_yesReplaces_data();
    void save_overAnotherFile_asksByTheNameRule_noKeepsItAndReturns_yesReplaces();
    void save_overItsOwnFile_asksNothing();
    void save_fromTheUnsavedQuestion_noReturnsToTheDialog();
    void save_overItsOwnFileChangedOnDisk_asks_noKeepsItByteForByte_data();
    void save_overItsOwnFileChangedOnDisk_asks_noKeepsItByteForByte();
    void recentFiles_newestFirst_numberedWithTheNameAsItIs();
    void recentFile_asksAboutUnsavedReadingsFirst_thenOpens();
    void recentFile_gone_isReportedAndLeavesTheList();
    void placement_keptAtClose_andUsedWhileOnAScreen();

private:
    // Only builds the name and creates nothing. It needs the folder that init makes, so it cannot
    // be used in initTestCase.
    QString Path(const QString &name) const { return m_dir->filePath(name); }
    // Takes the first entry of the menu bar by position, so "Файл" has to stay leftmost.
    QMenu *FileMenu() const { return d.form->menuBar()->actions().value(0)->menu(); }
    QMenu *RecentMenu() const { return d.Find<QMenu>("RecentMenu"); }
    // The recent menu as the operator sees it when "Файл" opens.
    QStringList RecentItems();

    FormDriver d;
    // A pointer, so that init can put a new folder in its place for each case. The assignment
    // deletes the former folder with its contents.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void KeptBetweenRunsTest::initTestCase()
{
    QLocale::setDefault(QLocale::c());
    // Cases close or replace their only window. Without this the application would be told to quit
    // whenever the last visible one closes.
    QApplication::setQuitOnLastWindowClosed(false);
}

void KeptBetweenRunsTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // When this fails in init, Qt Test skips the case, so no case runs without its folder.
    QVERIFY(m_dir->isValid());
    // Settings of the test's own, fresh for every case.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, Path(QStringLiteral("config")));
    // Starts the window last: QSettings::setPath has no effect on QSettings objects that already
    // exist, so a window made earlier could still use other settings.
    d.Start();
}

void KeptBetweenRunsTest::cleanup()
{
    // The window goes before the next init changes the settings path and deletes the folder, so
    // nothing of this case is alive to use either.
    d.form.reset();
}


QStringList KeptBetweenRunsTest::RecentItems()
{
    // Emitting the signal runs what the window does when the menu opens, without popping it up and
    // waiting for a click. Some cases call this function only for that effect.
    emit FileMenu()->aboutToShow();
    QStringList items;
    for (const QAction *action : RecentMenu()->actions())
        items << action->text();
    return items;
}

void KeptBetweenRunsTest::dialogs_startInTheDocumentsFolder_thenInTheLastSeriesFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // A machine running the tests may have no documents folder. The expected start is then the
    // home folder.
    const QString start = QFileInfo(documents).isDir() ? documents : QDir::homePath();
    d.Find<QAction>("N2")->trigger();
    QFileDialog *open = d.Dialog("OpenDialog1");
    // Both sides are cleaned, so a doubled or trailing separator in either path does not count as
    // a difference.
    QCOMPARE(QDir::cleanPath(open->directory().absolutePath()), QDir::cleanPath(start));
    open->reject();

    const QString folder = Path(QStringLiteral("серии"));
    QVERIFY(QDir().mkpath(folder));
    // Written straight to disk, so it is opening the file, not saving it, that makes the window
    // remember the folder.
    WriteSeriesFile(folder + QStringLiteral("/a.ilg"), SeriesOf(5));
    d.form->OpenFile(folder + QStringLiteral("/a.ilg"));
    QCOMPARE(d.reports, QStringList());
    QCOMPARE(d.form->LastFolder(), folder);
    d.Find<QAction>("N8")->trigger();
    QString saveFolder;
    // The folder is read before reject and copied out, because the dialog is finished by the time
    // Save returns.
    QVERIFY(d.Save([&saveFolder](QFileDialog *save) {
        saveFolder = save->directory().absolutePath();
        save->reject();
    }));
    QCOMPARE(saveFolder, folder);

    // A new window, as at the next start, starts there too.
    d.Start();
    d.Find<QAction>("N2")->trigger();
    // This window has opened no file, so it can know the folder only from the settings.
    QCOMPARE(d.Dialog("OpenDialog1")->directory().absolutePath(), folder);
}

void KeptBetweenRunsTest::save_overAnotherFile_asksByTheNameRule_noKeepsItAndReturns_yesReplaces_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("name without the extension") << QStringLiteral("other");
    QTest::newRow("name with it") << QStringLiteral("other.ilg");
    QTest::newRow("extension in capitals") << QStringLiteral("OTHER.ILG");
}

void KeptBetweenRunsTest::save_overAnotherFile_asksByTheNameRule_noKeepsItAndReturns_yesReplaces()
{
    QFETCH(QString, typed);
    // Asks the program's own naming rule which file the typed name means. For "other" that is
    // other.ilg, so the file that is about to be in the way exists under the right name.
    const QString other = SeriesFileName(Path(typed));
    WriteSeriesFile(other, SeriesOf(7));
    const QByteArray before = ReadAll(other);
    d.Enter(QStringLiteral("12"));

    // Refuses the first attempt. The callback of the second dialog changes this to Yes, so a
    // single Save passes through both answers.
    d.replaceAnswer = QMessageBox::No;
    // What stands when the dialog comes back after the refusal.
    QStringList questionsThen;
    QByteArray fileThen;
    QStringList offeredThen;
    bool modifiedThen = false;
    QVERIFY(d.Save([&](QFileDialog *dialog) {
        FormDriver::Confirm(dialog, Path(typed));
        d.onModalSave = [&](QFileDialog *again) {
            // These copies are taken between the refusal and the second attempt. After Save has
            // returned, the Yes has already replaced the file and cleared the modified mark, and
            // the state after No could not be seen any more.
            questionsThen = d.replaceQuestions;
            fileThen = ReadAll(other);
            offeredThen = again->selectedFiles();
            modifiedThen = d.form->isWindowModified();
            d.replaceAnswer = QMessageBox::Yes;
            FormDriver::Confirm(again, Path(typed));
        };
    }));
    // The question names the file that would be replaced, without its folder and with its
    // extension: typing "other" asks about other.ilg.
    QCOMPARE(questionsThen,
             QStringList(ProgramText("ReplaceFileBox", "%1 уже существует.\nЗаменить его?").arg(QFileInfo(other).fileName())));
    QCOMPARE(fileThen, before);
    // The name comes back as it was typed, so "other" is not turned into other.ilg in the dialog.
    QCOMPARE(offeredThen, QStringList(Path(typed)));
    QVERIFY(modifiedThen);

    // One question was answered No and one Yes. A refusal does not count as consent for the next
    // attempt at the same name.
    QCOMPARE(d.replaceQuestions.size(), 2);
    QVERIFY(!d.Shows("SaveDialog1"));
    // The line is step, tab, reading, tab, comment, CR LF. The comment is empty here, and 12
    // stands where the file had 7.
    QVERIFY(ReadAll(other).startsWith("1\t12\t\r\n"));
    QVERIFY(!d.form->isWindowModified());
    QCOMPARE(d.reports, QStringList());
}

void KeptBetweenRunsTest::save_overItsOwnFile_asksNothing()
{
    WriteSeriesFile(Path(QStringLiteral("own.ilg")), SeriesOf(7));
    d.form->OpenFile(Path(QStringLiteral("own.ilg")));
    d.Enter(QStringLiteral("12"));
    // Offered, and by another spelling of its path.
    QVERIFY(QDir().mkpath(Path(QStringLiteral("sub"))));
    QStringList offered;
    QVERIFY(d.Save([&](QFileDialog *dialog) {
        offered = dialog->selectedFiles();
        // Joined by hand to keep the ".." in the path. The folder "sub" must exist, since some
        // systems look it up before going back, and the missing extension is part of the other
        // spelling too.
        FormDriver::Confirm(dialog, m_dir->path() + QStringLiteral("/sub/../own"));
    }));
    QCOMPARE(offered, QStringList(Path(QStringLiteral("own.ilg"))));
    QCOMPARE(d.replaceQuestions, QStringList());
    QVERIFY(!d.Shows("SaveDialog1"));
    QVERIFY(ReadAll(Path(QStringLiteral("own.ilg"))).contains("\t12\t"));

    // Saved elsewhere, that file is its own from then on, and the old one is another's.
    d.Enter(QStringLiteral("13"));
    d.SavedSeries(Path(QStringLiteral("second.ilg")));
    d.Enter(QStringLiteral("14"));
    // The file exists by now, so this save does replace something, yet without a question, since
    // the window itself wrote it.
    d.SavedSeries(Path(QStringLiteral("second.ilg")));
    QCOMPARE(d.replaceQuestions, QStringList());
    d.replaceAnswer = QMessageBox::No;
    QVERIFY(d.Save([&](QFileDialog *dialog) {
        FormDriver::Confirm(dialog, Path(QStringLiteral("own")));
        // Ends the case after the refusal. Confirming again with the answer still No would only
        // ask once more.
        d.onModalSave = [](QFileDialog *again) { again->reject(); };
    }));
    QCOMPARE(d.replaceQuestions.size(), 1);
}

void KeptBetweenRunsTest::save_fromTheUnsavedQuestion_noReturnsToTheDialog()
{
    const QString other = Path(QStringLiteral("other.ilg"));
    WriteSeriesFile(other, SeriesOf(7));
    const QByteArray before = ReadAll(other);
    d.Enter(QStringLiteral("12"));

    // New, "Сохранить", another's file refused, the dialog again, then a new name.
    d.answer = QMessageBox::Save;
    d.replaceAnswer = QMessageBox::No;
    QStringList offered;
    // New raises the question about unsaved readings, its Save leads to the dialog, and the
    // refused name leads back there. The name field is read before each Confirm, which puts
    // another name in it.
    QVERIFY(d.ThroughSaveDialog([this] { d.Find<QAction>("N8")->trigger(); }, [&](QFileDialog *dialog) {
        offered << NameField(dialog);
        FormDriver::Confirm(dialog, Path(QStringLiteral("other")));
        d.onModalSave = [&](QFileDialog *again) {
            offered << NameField(again);
            FormDriver::Confirm(again, Path(QStringLiteral("fresh")));
        };
    }));

    QCOMPARE(offered.size(), 2);
    // Back in the dialog, the refused name as it was typed.
    QCOMPARE(offered.value(1), QStringLiteral("other"));
    QCOMPARE(d.replaceQuestions.size(), 1);
    QCOMPARE(ReadAll(other), before);
    QVERIFY(ReadAll(Path(QStringLiteral("fresh.ilg"))).startsWith("1\t12\t\r\n"));
    // Saved, so New went on.
    QCOMPARE(d.Edit2->text(), QStringLiteral("0"));
    QVERIFY(!d.form->isWindowModified());
}

void KeptBetweenRunsTest::save_overItsOwnFileChangedOnDisk_asks_noKeepsItByteForByte_data()
{
    QTest::addColumn<QString>("since"); // what became of the file after it was opened or saved here
    QTest::addColumn<QString>("question"); // %1 the name; empty: none
    // In the rows without a question nothing is answered, and true means that the save simply goes
    // through.
    QTest::addColumn<bool>("yes");

    const QString changed =
        ProgramText("ReplaceFileBox", "%1 изменён на диске после того, как был открыт или сохранён здесь.\nЗаменить его?");
    const QString gone =
        ProgramText("ReplaceFileBox", "%1 удалён или перемещён после того, как был открыт или сохранён здесь.\nСохранить его снова?");
    QTest::newRow("opened, untouched") << "opened" << QString() << true;
    // The file is written anew but with equal contents, and no question is expected: a rewrite
    // alone does not count as a change.
    QTest::newRow("saved, the same bytes written again") << "saved, same bytes" << QString() << true;
    QTest::newRow("opened, changed by another program, Нет") << "opened, changed" << changed << false;
    QTest::newRow("saved, changed by another program, Нет") << "saved, changed" << changed << false;
    QTest::newRow("saved, changed by another program, Да") << "saved, changed" << changed << true;
    QTest::newRow("opened, removed, Нет") << "opened, removed" << gone << false;
    QTest::newRow("opened, removed, Да") << "opened, removed" << gone << true;
}

void KeptBetweenRunsTest::save_overItsOwnFileChangedOnDisk_asks_noKeepsItByteForByte()
{
    QFETCH(QString, since);
    QFETCH(QString, question);
    QFETCH(bool, yes);
    const QString own = Path(QStringLiteral("own.ilg"));
    WriteSeriesFile(own, SeriesOf(7));
    d.form->OpenFile(own);
    // The test matches the beginning and the end of these words separately, so a new row must keep
    // to the same pattern. A "saved" row saves through the window once more, and the comparison is
    // then with that save instead of the opening.
    if (since.startsWith(u"saved"))
        d.SavedSeries(own);
    if (since.endsWith(u"changed")) {
        // Another program's save: the same size, only a reading differs.
        WriteSeriesFile(own, SeriesOf(8));
    } else if (since.endsWith(u"same bytes")) {
        WriteSeriesFile(own, SeriesOf(7));
    } else if (since.endsWith(u"removed")) {
        QVERIFY(QFile::remove(own));
    }
    // Read after the outside change, so what a No must preserve is the other program's bytes and
    // not those the window knew. For a removed file this is empty.
    const QByteArray before = ReadAll(own);
    d.Enter(QStringLiteral("12"));

    d.replaceAnswer = yes ? QMessageBox::Yes : QMessageBox::No;
    bool backInTheDialog = false;
    QVERIFY(d.Save([&](QFileDialog *dialog) {
        FormDriver::Confirm(dialog, own);
        d.onModalSave = [&](QFileDialog *again) {
            backInTheDialog = true;
            again->reject();
        };
    }));

    QCOMPARE(d.replaceQuestions, question.isEmpty() ? QStringList() : QStringList(question.arg(QStringLiteral("own.ilg"))));
    // The dialog returns exactly in the rows answered No. In the others the hook is never called
    // and the flag stays false.
    QCOMPARE(backInTheDialog, !yes);
    if (yes) {
        QVERIFY(ReadAll(own).startsWith("1\t12\t\r\n"));
        QVERIFY(!d.form->isWindowModified());
    } else {
        QCOMPARE(ReadAll(own), before);
        // Comparing bytes cannot tell a missing file from an empty one, so a No after a removal is
        // also checked to have created nothing.
        QCOMPARE(QFileInfo::exists(own), !since.endsWith(u"removed"));
        QVERIFY(d.form->isWindowModified());
    }
    QCOMPARE(d.reports, QStringList());
}

void KeptBetweenRunsTest::recentFiles_newestFirst_numberedWithTheNameAsItIs()
{
    QCOMPARE(RecentItems(), QStringList());
    QVERIFY(!RecentMenu()->menuAction()->isEnabled());

    const QString first = Path(QStringLiteral("R&D опыт.ilg"));
    WriteSeriesFile(first, SeriesOf(1));
    d.form->OpenFile(first);
    d.SavedSeries(Path(QStringLiteral("b.ilg")));
    // Ten files have passed through by the end of this loop: the first, b.ilg, and s3 to s10.
    // Saving puts a file on the list just as opening does.
    for (int i = 3; i <= 10; ++i)
        d.SavedSeries(Path(QStringLiteral("s%1.ilg").arg(i)));
    QStringList expected;
    for (int i = 10; i >= 3; --i)
        expected << QStringLiteral("&%1 %2").arg(11 - i).arg(QDir::toNativeSeparators(Path(QStringLiteral("s%1.ilg").arg(i))));
    // Eight entries remain: i = 10 gives "&1" with s10, and i = 3 gives "&8" with s3. The two
    // oldest have dropped out.
    QCOMPARE(RecentItems(), expected);
    QVERIFY(RecentMenu()->menuAction()->isEnabled());

    // Opened again, the first is first again, its "&" shown as itself.
    d.form->OpenFile(first);
    const QStringList items = RecentItems();
    // The returning file takes a place of its own again, so s3 drops off the end and the count
    // stays at eight.
    QCOMPARE(items.size(), 8);
    QCOMPARE(items.first(), QStringLiteral("&1 ") + QDir::toNativeSeparators(Path(QStringLiteral("R&&D опыт.ilg"))));
    // The digit is the mnemonic, and the doubled "&" in the file name does not compete with it.
    QCOMPARE(QKeySequence::mnemonic(items.first()), QKeySequence(Qt::ALT | Qt::Key_1));
    QCOMPARE(items.value(1), QStringLiteral("&2 ") + QDir::toNativeSeparators(Path(QStringLiteral("s10.ilg"))));
}

void KeptBetweenRunsTest::recentFile_asksAboutUnsavedReadingsFirst_thenOpens()
{
    const QString file = Path(QStringLiteral("a.ilg"));
    WriteSeriesFile(file, SeriesOf(30));
    d.form->OpenFile(file);
    d.Find<QAction>("N8")->trigger();
    d.Enter(QStringLiteral("12"));

    // Called for its effect only: the menu has to be refreshed as on opening before its first
    // action is taken.
    RecentItems();
    d.answer = QMessageBox::Cancel;
    RecentMenu()->actions().value(0)->trigger();
    QCOMPARE(d.questions, 1);
    QCOMPARE(d.Edit2->text(), QStringLiteral("0")); // step 2, nothing opened

    d.answer = QMessageBox::Discard;
    RecentMenu()->actions().value(0)->trigger();
    // The count runs on from the cancelled attempt, so 2 means that the second trigger asked once
    // more.
    QCOMPARE(d.questions, 2);
    QCOMPARE(d.form->windowFilePath(), file);
    QCOMPARE(d.Edit2->text(), QStringLiteral("30"));
}

void KeptBetweenRunsTest::recentFile_gone_isReportedAndLeavesTheList()
{
    const QString kept = Path(QStringLiteral("kept.ilg"));
    const QString gone = Path(QStringLiteral("gone.ilg"));
    WriteSeriesFile(kept, SeriesOf(3));
    WriteSeriesFile(gone, SeriesOf(4));
    d.form->OpenFile(kept);
    // Opened last, so the file about to vanish is the first entry in the list.
    d.form->OpenFile(gone);
    QVERIFY(QFile::remove(gone));

    // The removed file is still listed when the menu opens. Only choosing it finds out that it is
    // gone.
    QCOMPARE(RecentItems().size(), 2);
    RecentMenu()->actions().value(0)->trigger();
    QCOMPARE(d.reports, QStringList(QStringLiteral("File not found.")));
    QCOMPARE(RecentItems(), QStringList(QStringLiteral("&1 ") + QDir::toNativeSeparators(kept)));
    // A UserSettings object made here sees the shorter list, so the entry has left the settings as
    // well as the menu.
    QCOMPARE(UserSettings().RecentFiles(), QStringList(kept));
}

void KeptBetweenRunsTest::placement_keptAtClose_andUsedWhileOnAScreen()
{
    const QRect screen = d.form->screen()->availableGeometry();
    const QPoint place = screen.topLeft() + QPoint(30, 40);
    d.form->move(place);
    // A window system may carry out a move later than the call, so the position is polled.
    QTRY_COMPARE(d.form->pos(), place);
    QVERIFY(d.form->close());
    const std::optional<WindowPlacement> kept = UserSettings().MainWindowPlacement();
    QVERIFY(kept);
    QCOMPARE(kept->Geometry.topLeft(), place);
    // The kept rectangle joins pos(), which includes the window's frame, with size(), which does
    // not. It equals neither geometry() nor frameGeometry() where windows have a frame.
    QCOMPARE(kept->Geometry.size(), d.form->size());
    QVERIFY(!kept->Maximized);

    auto form = std::make_unique<TForm1>();
    // The position straight after construction, before ShowWhereLeft has applied any settings,
    // serves as the expected place for the last check.
    const QPoint centred = form->pos();
    form->ShowWhereLeft();
    QTRY_COMPARE(form->pos(), place);
    form.reset();

    // Off every screen: centred, as without settings.
    UserSettings().SetMainWindowPlacement({QRect(screen.right() + 5000, screen.bottom() + 5000, 845, 590), false});
    form = std::make_unique<TForm1>();
    form->ShowWhereLeft();
    // The form is already centred before it is shown, so the comparison below would pass too
    // early. Waiting until the window is on screen gives a wrong move time to show.
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QCOMPARE(form->pos(), centred);
}

// The class with Q_OBJECT is defined in a .cpp file, so its moc output has to be included here,
// after the definition.
QTEST_MAIN(KeptBetweenRunsTest)
#include "test_keptbetweenruns.moc"

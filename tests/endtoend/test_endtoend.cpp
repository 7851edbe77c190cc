// SPDX-License-Identifier: GPL-3.0-or-later
// The built program under a real X server with a window manager: readings
// typed with real key events must come out as the curve's band colours on the
// screen, every dialog must hand the keys back so that the next reading lands
// at its step, the question about unsaved readings must stand between them and
// New, and a series file named on the command line must open in the window.

#include <QtTest>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "Presentation.h"
#include "ProgramSettings.h"
#include "SavedReadings.h"
#include "XServer.h"

namespace {

struct BandColour {
    const char *name;
    QRgb rgb;
};

// 12 green, 30 red, -10 blue, 5 yellow.
const BandColour Bands[] = {
    {"green", qRgb(0, 155, 20)},
    {"red", qRgb(238, 0, 0)},
    {"blue", qRgb(0, 90, 255)},
    {"yellow", qRgb(235, 235, 0)},
};

// The caption as a pattern of xdotool's search.
const QString Caption = QRegularExpression::escape(MainWindowCaption());
const QString MainWindowName = QStringLiteral("^") + Caption + u'$';
// The caption of the program's message boxes.
const char BoxName[] = "^Ormivo ILVOR\\(G\\)$";

void Stop(QProcess &program)
{
    if (program.state() == QProcess::NotRunning)
        return;
    program.terminate();
    if (!program.waitForFinished(5000)) {
        program.kill();
        program.waitForFinished();
    }
}

int CountPixels(const QImage &image, QRgb colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            count += (line[x] & 0xFFFFFF) == (colour & 0xFFFFFF);
    }
    return count;
}

} // namespace

class EndToEndTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void typedReadings_showAsBandColouredCurve_andNewAsksBeforeClearingIt();
    void refusedReading_marksTheValueFieldUntilTheNextKey_andStaysAtItsStep();
    void everyDialog_handsTheKeysBackForTheNextReading();
    void commandLine_opensTheSeriesFileInTheWindow();
    void commandLine_missingFile_showsErrorBoxBesideWindow();
    void openAndNew_enterOnUntouchedFieldsStoresTheShownStep();
    void undoAndRedoKeys_takeBackAndStoreAgain_evenInTheValueField();
    void readingsTable_editClearPasteAndUndo_byKeys();
    void fieldKeys_browseFromBothFields_replacingTypedText();
    void ctrlO_opensAsF2Does_andCtrlQExitsAfterTheQuestion();
    void helpWindow_whollyInsideTheScreen_whereverTheMainWindowStands();
    void secondStart_withTheFileAWindowShows_bringsThatWindowForward();
    void secondWindow_atTheFirstOnesPlace_setOffFromIt_insideTheScreen();
    void openAndRecentFile_ofAFileAnotherWindowShows_bringThatWindowForward_openNothing();
    void save_overItsFileChangedOnDisk_asks_noKeepsItByteForByte();
    void start_afterAKilledRun_opensAndAnswersLaterStarts();
    void compareWith_drawsTheReferenceUntilRemoved_andTheSummaryOpensByItsKey();

private:
    // Grabs the window until every band is present (or absent), for at most a few seconds.
    static bool WaitForBands(const QString &window, bool present, QImage *last);
    // Starts a second copy of the program with the arguments.
    void StartOther(const QStringList &arguments);

    QTemporaryDir m_data;
    QProcess m_other;

    // The main window as the screen shows it.
    QImage Shown() const;

    // A dialog opened by the keys, answered by typing and Enter, after which
    // the main window must have the keys again.
    void DialogRoundTrip(const QStringList &open, const QString &typed);
    // Whether the question about unsaved changes came up; answers "Не сохранять".
    bool DiscardChanges();
    // Opens the main window's "Файл" menu and chooses its n-th item by the keys.
    void MenuItem(int n);
    // Saves under the name and returns the file's readings.
    QStringList SaveAs(const QString &name);
    // New, discarding whatever is unsaved; the window has the keys afterwards.
    void NewSeries();
    // The main window's title as the window manager has it.
    QString Title() const { return RunXdotool({"getwindowname", m_window}); }

    // The program with the arguments until it ends, in the test's folder;
    // whether it ended by itself with status 0 within the time.
    bool RunToEnd(const QStringList &arguments, int timeoutMs = 15000);
    // Waits until the window stands over all others and, on Linux, has the
    // keyboard: it came forward as asked from another window or start.
    // Under Wine the window manager's own focus change after a dialog of the
    // asking window has closed comes last and gives that window the system's
    // foreground back: afterDialog asks there only that the window be raised.
    static bool CameForward(const QString &window, bool afterDialog = false);
    // Under Wine: "title", a tab and the title of the system's foreground window.
    static QString WindowsForeground();
    // A series file in the test's folder with readings at its first steps.
    QString WriteSeries(const QString &name, const QList<int> &readings);

    QTemporaryDir m_dir;
    // The programs' runtime folder, where their windows listen for later starts.
    QTemporaryDir m_runtime;
    QProcess m_program;
    QString m_window;
};

void EndToEndTest::initTestCase()
{
    QVERIFY2(QGuiApplication::platformName() == u"xcb", "needs a real X server");
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty(), "xdotool is not installed");
    const QString program = qEnvironmentVariable("ILVOR_PROGRAM");
    QVERIFY2(QFileInfo(program).isExecutable(), "ILVOR_PROGRAM must name the built program");

    QVERIFY(m_dir.isValid());
    // The programs keep their recovery files here, not in the user's folder.
    QVERIFY(m_data.isValid());
    qputenv("XDG_DATA_HOME", m_data.path().toLocal8Bit());
    QVERIFY(m_runtime.isValid());
    qputenv("XDG_RUNTIME_DIR", m_runtime.path().toLocal8Bit());

    m_program.setProgram(program);
    // The file dialogs start in the last series folder: names are typed as they are.
    SetProgramLastFolder(m_dir.path());
    m_program.setWorkingDirectory(m_dir.path());
    m_program.setProcessChannelMode(QProcess::ForwardedChannels);
    m_program.start();
    QVERIFY(m_program.waitForStarted());

    m_window = FindWindow(MainWindowName);
    QVERIFY2(!m_window.isEmpty(), "the main window did not appear");
    QVERIFY2(RunXdotool({"get_num_desktops"}).toInt() > 0, "needs a window manager");
    QVERIFY2(WaitForActive(m_window) == m_window, "the window manager did not activate the main window");
}

void EndToEndTest::cleanupTestCase()
{
    Stop(m_program);
    Stop(m_other);
}

void EndToEndTest::cleanup()
{
    // What the screen showed when a check failed.
    if (QTest::currentTestFailed())
        QGuiApplication::primaryScreen()->grabWindow(0).save(QDir::temp().filePath(QStringLiteral("ilvor-endtoend-failed.png")));
    const bool otherRan = m_other.state() != QProcess::NotRunning;
    Stop(m_other);
    // The other program's file made its folder the last one for every window.
    SetProgramLastFolder(m_dir.path());
    // The keys of the next case go to the main window: under Wine the
    // foreground may stay with the other program's window after it ended.
    if (otherRan)
        QVERIFY2(Activate(m_window), "the main window did not take the keyboard back");
}

void EndToEndTest::StartOther(const QStringList &arguments)
{
    m_other.setProgram(m_program.program());
    m_other.setWorkingDirectory(m_dir.path());
    m_other.setArguments(arguments);
    m_other.setProcessChannelMode(QProcess::ForwardedChannels);
    m_other.start();
    QVERIFY(m_other.waitForStarted());
}

bool EndToEndTest::WaitForBands(const QString &window, bool present, QImage *last)
{
    QDeadlineTimer deadline(10000);
    do {
        *last = QGuiApplication::primaryScreen()->grabWindow(window.toULongLong()).toImage().convertToFormat(QImage::Format_RGB32);
        bool all = true;
        for (const BandColour &band : Bands)
            all = all && ((CountPixels(*last, band.rgb) > 0) == present);
        if (all)
            return true;
        QTest::qWait(100);
    } while (!deadline.hasExpired());
    return false;
}

void EndToEndTest::typedReadings_showAsBandColouredCurve_andNewAsksBeforeClearingIt()
{
    // The value field has the focus and its text selected at start; each Enter
    // stores, moves on and selects the next step's text.
    RunXdotool({"key", "--delay", "40", "1", "2", "Return", "3", "0", "Return", "minus", "1", "0", "Return",
                "5", "KP_Enter"});

    QImage shown;
    const bool drawn = WaitForBands(m_window, true, &shown);
    if (!drawn)
        shown.save(QDir::temp().filePath(QStringLiteral("ilvor-endtoend.png")));
    QVERIFY2(drawn, "not every band colour of the typed readings is on the screen");
    for (const BandColour &band : Bands)
        QVERIFY2(CountPixels(shown, band.rgb) >= 40, band.name);

    // The question takes the focus; Escape is its "Отмена".
    RunXdotool({"key", "ctrl+n"});
    QVERIFY2(!FindWindow(QString::fromLatin1(BoxName), m_program.processId()).isEmpty(), "New asked nothing about the unsaved readings");
    RunXdotool({"key", "Escape"});
    QVERIFY2(WaitForActive(m_window) == m_window, "the question did not hand the keys back after Escape");
    QVERIFY2(WaitForBands(m_window, true, &shown), "cancelled New must keep the curve");

    // The focus starts on "Сохранить"; the next button is "Не сохранять".
    QCOMPARE(WaitForActive(m_window), m_window);
    RunXdotool({"key", "ctrl+n"});
    QVERIFY2(!FindWindow(QString::fromLatin1(BoxName), m_program.processId()).isEmpty(), "New asked nothing the second time");
    RunXdotool({"key", "--delay", "40", "Tab", "space"});
    QVERIFY2(WaitForBands(m_window, false, &shown), "New must leave no curve on the chart");
}

QImage EndToEndTest::Shown() const
{
    return QGuiApplication::primaryScreen()->grabWindow(m_window.toULongLong()).toImage().convertToFormat(QImage::Format_RGB32);
}

namespace {

// The pixels in which two pictures of one window differ, and where.
struct Difference {
    int Count = 0;
    QRect Where;
};

Difference Compare(const QImage &a, const QImage &b)
{
    Difference difference;
    if (a.size() != b.size())
        return {a.width() * a.height(), a.rect()};
    for (int y = 0; y < a.height(); ++y) {
        const auto *left = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *right = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            if ((left[x] & 0xFFFFFF) != (right[x] & 0xFFFFFF)) {
                ++difference.Count;
                difference.Where |= QRect(x, y, 1, 1);
            }
        }
    }
    return difference;
}

} // namespace

void EndToEndTest::refusedReading_marksTheValueFieldUntilTheNextKey_andStaysAtItsStep()
{
    QCOMPARE(WaitForActive(m_window), m_window);
    // Step 1 with its "0" selected: the keys replace it.
    QVERIFY2(TypeShown(QStringLiteral("abc")), "the typed text did not show in the value field");
    const QImage typed = Shown();

    // Enter stores nothing: the value field alone turns to the mark (the
    // step number, the slider and the chart stay as they were), no box comes up.
    Keys({"Return"});
    Difference marked;
    QDeadlineTimer deadline(5000);
    do {
        QTest::qWait(100);
        marked = Compare(typed, Shown());
    } while (marked.Count < 800 && !deadline.hasExpired());
    QVERIFY2(marked.Count >= 800, qPrintable(QStringLiteral("the value field is not marked: %1 pixels changed").arg(marked.Count)));
    // The value field is 73 x 31 at 96 dots per inch.
    QVERIFY2(marked.Where.width() <= 90 && marked.Where.height() <= 45,
             qPrintable(QStringLiteral("more than the value field changed: %1 x %2 at %3, %4")
                            .arg(marked.Where.width()).arg(marked.Where.height()).arg(marked.Where.x()).arg(marked.Where.y())));
    QCOMPARE(WaitForActive(m_window), m_window);

    // The next key, which only moves the cursor, takes the mark away; the
    // text cursor's blink is all that may differ.
    Keys({"End"});
    Difference cleared;
    deadline.setRemainingTime(5000);
    do {
        QTest::qWait(100);
        cleared = Compare(typed, Shown());
    } while (cleared.Count > 100 && !deadline.hasExpired());
    QVERIFY2(cleared.Count <= 100, qPrintable(QStringLiteral("the mark stayed: %1 pixels differ").arg(cleared.Count)));

    // Back to the stored step 1, its "0" selected, for what follows.
    Keys({"ctrl+Home"});
    QVERIFY2(!Title().contains(u'*'), "the refused reading changed the series");
}

void EndToEndTest::DialogRoundTrip(const QStringList &open, const QString &typed)
{
    Keys(open);
    QVERIFY2(!WaitForActive(m_window, true).isEmpty(), qPrintable(open.join(u' ') + QStringLiteral(" opened nothing")));
    // Drawn in full, its folder listed, before a name is typed.
    QVERIFY2(WaitForStillScreen(), "the dialog was not drawn in full");
    QVERIFY2(TypeShown(typed), "the typed name did not show");
    Keys({"Return"});
    QVERIFY2(WaitForActive(m_window) == m_window, qPrintable(open.join(u' ') + QStringLiteral(": the keys did not come back")));
}

bool EndToEndTest::DiscardChanges()
{
    const QString active = WaitForActive(m_window, true);
    if (active.isEmpty() || RunXdotool({"getwindowname", active}) != u"Ormivo ILVOR(G)")
        return false;
    Keys({"Tab", "space"});
    return true;
}

void EndToEndTest::MenuItem(int n)
{
    OpenFileMenu(m_window, m_program.processId());
    QStringList keys;
    for (int i = 0; i < n; ++i)
        keys << "Down";
    Keys(keys << "Return");
}

QStringList EndToEndTest::SaveAs(const QString &name)
{
    DialogRoundTrip({"ctrl+s"}, name);
    // The window may have the keys back a moment before the file is on the disk.
    const QString path = m_dir.filePath(name + QStringLiteral(".ilg"));
    QDeadlineTimer deadline(5000);
    while (!QFileInfo::exists(path) && !deadline.hasExpired())
        QTest::qWait(50);
    return ReadingsIn(path);
}

void EndToEndTest::NewSeries()
{
    // The question comes only while something is unsaved, which the title's mark shows.
    const bool unsaved = Title().contains(u'*');
    Keys({"ctrl+n"});
    if (unsaved)
        QVERIFY(DiscardChanges());
    QCOMPARE(WaitForActive(m_window), m_window);
    QTRY_VERIFY(!Title().contains(u'*'));
}

void EndToEndTest::everyDialog_handsTheKeysBackForTheNextReading()
{
    const auto enter = [](const QString &reading) {
        Type(reading);
        Keys({"Return"});
    };
    enter(QStringLiteral("12"));
    enter(QStringLiteral("30"));
    QCOMPARE(SaveAs(QStringLiteral("a")).mid(0, 3), (QStringList{"12", "30", "101010"}));
    enter(QStringLiteral("7"));

    // The completion list shows "a.ilg" as the name is typed.
    Keys({"F2"});
    QVERIFY2(DiscardChanges(), "Open asked nothing about the unsaved reading");
    QVERIFY(!WaitForActive(m_window, true).isEmpty());
    QVERIFY2(WaitForStillScreen(), "the dialog was not drawn in full");
    QVERIFY2(TypeShown(QStringLiteral("a.ilg")), "the typed name did not show");
    Keys({"Return"});
    QCOMPARE(WaitForActive(m_window), m_window);

    // The protocol's export, the sixth item, starts with the series' own name.
    MenuItem(6);
    QVERIFY(!WaitForActive(m_window, true).isEmpty());
    QVERIFY2(WaitForStillScreen(), "the dialog was not drawn in full");
    Keys({"Return"});
    QCOMPARE(WaitForActive(m_window), m_window);
    QVERIFY2(QFileInfo::exists(m_dir.filePath(QStringLiteral("a.pdf"))), "no protocol written");
    if (!qEnvironmentVariableIsSet("ILVOR_WINDOWS_PROGRAM")) {
        // The command line writes the menu's very pages, but for the creation date.
        QProcess command;
        command.setWorkingDirectory(m_dir.path());
        command.setProcessChannelMode(QProcess::ForwardedChannels);
        command.start(m_program.program(), {"--protocol", "command.pdf", "a.ilg"});
        QVERIFY(command.waitForFinished(30000));
        QCOMPARE(command.exitCode(), 0);
        const auto pages = [this](const char *name) {
            QFile file(m_dir.filePath(QLatin1String(name)));
            QByteArray pdf = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
            const qsizetype at = pdf.indexOf("/CreationDate (");
            if (at >= 0)
                pdf.remove(at, pdf.indexOf(')', at) + 1 - at);
            return pdf;
        };
        QVERIFY(pages("a.pdf").startsWith("%PDF-"));
        QVERIFY2(pages("a.pdf") == pages("command.pdf"), "--protocol wrote other pages than the menu");
    }

    // Step 2 holds 30, shown and selected: the keys replace it.
    enter(QStringLiteral("-5"));

    // The picture and CSV exports are the fourth and fifth items of "Файл".
    MenuItem(4);
    QVERIFY(!WaitForActive(m_window, true).isEmpty());
    QVERIFY2(WaitForStillScreen(), "the dialog was not drawn in full");
    Type(QStringLiteral("c"));
    Keys({"Return"});
    QCOMPARE(WaitForActive(m_window), m_window);
    QVERIFY2(QFileInfo::exists(m_dir.filePath(QStringLiteral("c.png"))), "no picture written");
    enter(QStringLiteral("4"));

    MenuItem(5);
    QVERIFY(!WaitForActive(m_window, true).isEmpty());
    QVERIFY2(WaitForStillScreen(), "the dialog was not drawn in full");
    Type(QStringLiteral("d"));
    Keys({"Return"});
    QCOMPARE(WaitForActive(m_window), m_window);
    QVERIFY2(QFileInfo::exists(m_dir.filePath(QStringLiteral("d.csv"))), "no CSV written");
    enter(QStringLiteral("6"));

    // The print dialog, left with Escape. Its caption is Qt's own text: the
    // program has installed Qt's Russian translation by then.
    Keys({"ctrl+p"});
    const QString print = WaitForActive(m_window, true);
    QVERIFY(!print.isEmpty());
    if (qEnvironmentVariableIsSet("ILVOR_WINDOWS_PROGRAM")) {
        // Wine here has no printer, and the Windows program says so in a box.
        QCOMPARE(RunXdotool({"getwindowname", print}), QStringLiteral("Ormivo ILVOR(G)"));
        QVERIFY2(WaitForStillScreen(), "the dialog was not drawn in full");
        Keys({"Return"});
    } else {
        QCOMPARE(RunXdotool({"getwindowname", print}), QStringLiteral("Печать"));
        QVERIFY2(WaitForStillScreen(), "the dialog was not drawn in full");
        Keys({"Escape"});
    }
    QCOMPARE(WaitForActive(m_window), m_window);

    // The print preview, the seventh item, shows the pages and goes with Escape.
    MenuItem(7);
    const QString preview = WaitForActive(m_window, true);
    QVERIFY(!preview.isEmpty());
    QCOMPARE(RunXdotool({"getwindowname", preview}), QStringLiteral("Предварительный просмотр"));
    QVERIFY2(WaitForStillScreen(), "the dialog was not drawn in full");
    Keys({"Escape"});
    QCOMPARE(WaitForActive(m_window), m_window);
    enter(QStringLiteral("8"));
    QCOMPARE(SaveAs(QStringLiteral("b")).mid(0, 6), (QStringList{"12", "-5", "4", "6", "8", "101010"}));

    // A failed Open: the error box, then the cleared series on the screen, into
    // which the next reading goes at the slider's step.
    Keys({"F2"});
    QVERIFY(!WaitForActive(m_window, true).isEmpty());
    QVERIFY2(WaitForStillScreen(), "the dialog was not drawn in full");
    Type(QStringLiteral("missing.ilg"));
    Keys({"Return"});
    const QString box = FindWindow(QString::fromLatin1(BoxName), m_program.processId());
    QVERIFY2(!box.isEmpty(), "no error box for the missing file");
    QCOMPARE(WaitForActive(m_window, true), box);
    QImage shown;
    QVERIFY2(WaitForBands(m_window, false, &shown), "the old curve stays on the screen after the failed Open");
    Keys({"Return"});
    QCOMPARE(WaitForActive(m_window), m_window);
    enter(QStringLiteral("9"));

    // The help window, closed by the window manager.
    Keys({"F1"});
    const QString help = WaitForActive(m_window, true);
    QCOMPARE(RunXdotool({"getwindowname", help}), QStringLiteral("Помощь"));
    Keys({"alt+F4"});
    QCOMPARE(WaitForActive(m_window), m_window);
    enter(QStringLiteral("3"));
    QCOMPARE(SaveAs(QStringLiteral("e")).mid(0, 8),
             (QStringList{"101010", "101010", "101010", "101010", "101010", "9", "3", "101010"}));

    // Readings of more than three characters survive an Enter on the field.
    QByteArray lines;
    const QByteArray values[] = {"1000", "-999", "123456"};
    for (int step = 1; step <= 99; ++step)
        lines += QByteArray::number(step) + '\t' + (step <= 3 ? values[step - 1] : "101010") + "\t\r\n";
    QFile big(m_dir.filePath(QStringLiteral("big.ilg")));
    QVERIFY(big.open(QIODevice::WriteOnly));
    big.write(lines);
    big.close();
    DialogRoundTrip({"F2"}, QStringLiteral("big.ilg"));
    Keys({"Return"});
    enter(QStringLiteral("2"));
    QCOMPARE(SaveAs(QStringLiteral("f")).mid(0, 5), (QStringList{"1000", "-999", "123456", "2", "101010"}));
}

void EndToEndTest::commandLine_opensTheSeriesFileInTheWindow()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QByteArray lines;
    const QByteArray values[] = {"12", "30", "-10", "5"};
    for (int step = 1; step <= 99; ++step)
        lines += QByteArray::number(step) + '\t' + (step <= 4 ? values[step - 1] : "101010") + "\t\r\n";
    QFile file(dir.filePath(QStringLiteral("sample.ilg")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(lines);
    file.close();

    StartOther({file.fileName()});
    const QString window =
        FindWindow(QStringLiteral("^sample\\.ilg — ") + Caption + u'$', m_other.processId());
    QVERIFY2(!window.isEmpty(), "no window titled with the file's name");
    QImage shown;
    QVERIFY2(WaitForBands(window, true, &shown), "the file's readings are not on the chart");
}

void EndToEndTest::commandLine_missingFile_showsErrorBoxBesideWindow()
{
    QTemporaryDir dir;
    StartOther({dir.filePath(QStringLiteral("missing.ilg"))});
    QVERIFY2(!FindWindow(QString::fromLatin1(BoxName), m_other.processId()).isEmpty(),
             "no error box for the missing file");
    QVERIFY2(!FindWindow(MainWindowName, m_other.processId()).isEmpty(),
             "the window must open, untitled, after a failed load");
}

// Enter on fields nobody touched must store what they show: the opened file's
// step, or the empty step after New, never what the fields held before.
void EndToEndTest::openAndNew_enterOnUntouchedFieldsStoresTheShownStep()
{
    QByteArray lines;
    for (int step = 1; step <= 99; ++step)
        lines += QByteArray::number(step) + '\t' + (step == 12 ? "20\tloaded" : "101010\t") + "\r\n";
    QFile file(m_dir.filePath(QStringLiteral("twelve.ilg")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(lines);
    file.close();

    NewSeries();
    // Steps 1..12, step 12 with a comment; back to step 12 on the slider, so
    // the fields show its "3" and "old" when the file opens at its step 12.
    for (int step = 1; step < 12; ++step)
        Keys({"1", "Return"});
    Keys({"3", "Tab"});
    Type(QStringLiteral("old"));
    Keys({"Return", "shift+Tab", "Left"});
    Keys({"F2"});
    QVERIFY2(DiscardChanges(), "Open asked nothing about the unsaved readings");
    QVERIFY(!WaitForActive(m_window, true).isEmpty());
    QVERIFY2(WaitForStillScreen(), "the dialog was not drawn in full");
    QVERIFY2(TypeShown(QStringLiteral("twelve.ilg")), "the typed name did not show");
    Keys({"Return"});
    QCOMPARE(WaitForActive(m_window), m_window);
    Keys({"Return"});
    const QString saved = m_dir.filePath(QStringLiteral("g.ilg"));
    QCOMPARE(SaveAs(QStringLiteral("g")).mid(10, 3), (QStringList{"101010", "20", "101010"}));
    QCOMPARE(CommentsIn(saved).value(11), QStringLiteral("loaded"));

    // New at step 1, where the old step 1 held 5 and "first".
    NewSeries();
    Keys({"5", "Tab"});
    Type(QStringLiteral("first"));
    Keys({"Return", "shift+Tab", "Home"});
    NewSeries();
    Keys({"Return"});
    QCOMPARE(SaveAs(QStringLiteral("h")).mid(0, 2), (QStringList{"0", "101010"}));
    QCOMPARE(CommentsIn(m_dir.filePath(QStringLiteral("h.ilg"))).value(0), QString());
}

void EndToEndTest::undoAndRedoKeys_takeBackAndStoreAgain_evenInTheValueField()
{
    NewSeries();
    for (const char *reading : {"5", "6", "7"})
        Keys({reading, "Return"});
    QCOMPARE(SaveAs(QStringLiteral("u0")).mid(0, 4), (QStringList{"5", "6", "7", "101010"}));
    // The keys land in the value field, whose own undo they replace.
    Keys({"ctrl+z"});
    QCOMPARE(SaveAs(QStringLiteral("u1")).mid(0, 4), (QStringList{"5", "6", "101010", "101010"}));
    Keys({"ctrl+y"});
    QCOMPARE(SaveAs(QStringLiteral("u2")).mid(0, 4), (QStringList{"5", "6", "7", "101010"}));
    Keys({"ctrl+z", "ctrl+z"});
    QCOMPARE(SaveAs(QStringLiteral("u3")).mid(0, 4), (QStringList{"5", "101010", "101010", "101010"}));
    Keys({"ctrl+shift+z"});
    QCOMPARE(SaveAs(QStringLiteral("u4")).mid(0, 4), (QStringList{"5", "6", "101010", "101010"}));

    // Back to what was saved, the title's mark goes.
    const QString saved = QStringLiteral("u4.ilg — ") + MainWindowCaption();
    QCOMPARE(Title(), saved);
    Keys({"9", "Return"});
    QTRY_COMPARE(Title(), QStringLiteral("u4.ilg* — ") + MainWindowCaption());
    Keys({"ctrl+z"});
    QTRY_COMPARE(Title(), saved);
}

// From each field, each of the slider's keys: text typed into both fields and
// not stored must give way to the step the key goes to. After each key, End
// and a digit go after the text the value field shows, so the stored reading
// tells the step's own text ("0" when empty) from the typed "77", and the
// comment stored tells its own empty comment from the typed "draft".
void EndToEndTest::fieldKeys_browseFromBothFields_replacingTypedText()
{
    NewSeries();
    struct Probe {
        bool comment; // from the comment field, else from the value field
        const char *key;
    };
    const Probe probes[] = {
        {false, "Prior"}, {true, "Up"},        {false, "Up"},   {true, "Prior"},
        {false, "Down"},  {true, "Next"},      {false, "Next"}, {true, "Down"},
        {false, "ctrl+End"}, {true, "ctrl+Home"}, {true, "ctrl+End"}, {false, "ctrl+Home"},
    };
    // The window's steps, kept alongside.
    QStringList shown(100, QStringLiteral("0"));
    int current = 1;
    int last = 1;
    int digit = 0;
    for (const Probe &probe : probes) {
        Type(QStringLiteral("77"));
        Keys({"Tab"});
        Type(QStringLiteral("draft"));
        if (!probe.comment)
            Keys({"shift+Tab"});
        Keys({QString::fromLatin1(probe.key)});
        const QString key = QString::fromLatin1(probe.key);
        const int target = key == u"Prior" ? current + 3 : key == u"Next" ? current - 3 : key == u"Up" ? current + 1
                         : key == u"Down" ? current - 1 : key == u"ctrl+End" ? last : 1;
        current = std::clamp(target, 1, 99);
        last = std::max(last, current);
        digit = digit % 9 + 1;
        Keys({"End", QString::number(digit), "Return"});
        shown[current] = QString::number((shown[current] + QString::number(digit)).toInt());
        current = std::min(current + 1, 99);
        last = std::max(last, current);
    }
    const QStringList readings = SaveAs(QStringLiteral("browsed"));
    QStringList expected;
    for (int step = 1; step <= 20; ++step)
        expected << (shown[step] == u"0" ? QStringLiteral("101010") : shown[step]);
    QCOMPARE(readings.mid(0, 20), expected);
    const QStringList comments = CommentsIn(m_dir.filePath(QStringLiteral("browsed.ilg")));
    QVERIFY2(!comments.contains(QStringLiteral("draft")), "a typed comment was stored instead of the step's own");
}

QString EndToEndTest::WriteSeries(const QString &name, const QList<int> &readings)
{
    QByteArray lines;
    for (int step = 1; step <= 99; ++step)
        lines += QByteArray::number(step) + '\t' + QByteArray::number(readings.value(step - 1, 101010)) + "\t\r\n";
    QFile file(m_dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(lines) != lines.size())
        qFatal("cannot write %s", qPrintable(file.fileName()));
    return file.fileName();
}

// The comparison: chosen in the menu "Анализ", the one after "Правка", drawn
// in its own violet, nothing unsaved by it, and gone again with "Убрать
// сравнение", the item after it.
void EndToEndTest::compareWith_drawsTheReferenceUntilRemoved_andTheSummaryOpensByItsKey()
{
    NewSeries();
    WriteSeries(QStringLiteral("reference.ilg"), {20, 24, 28, 24, 20, 16, 12, 16, 20});
    const QRgb violet = qRgb(110, 0, 140);
    QCOMPARE(CountPixels(Shown(), violet), 0);

    // Opened from the menu bar by the keys, a menu has its first item chosen.
    OpenFileMenu(m_window, m_program.processId());
    Keys({"Right", "Right", "Return"});
    QVERIFY2(!WaitForActive(m_window, true).isEmpty(), "\"Сравнить с...\" opened no dialog");
    QVERIFY2(WaitForStillScreen(), "the dialog was not drawn in full");
    QVERIFY2(TypeShown(QStringLiteral("reference.ilg")), "the typed name did not show");
    Keys({"Return"});
    QVERIFY2(WaitForActive(m_window) == m_window, "the keys did not come back from the comparison's dialog");
    QTRY_VERIFY2_WITH_TIMEOUT(CountPixels(Shown(), violet) > 100, "the comparison is not on the chart", 5000);
    QVERIFY2(!Title().contains(u'*'), "the comparison made the series unsaved");

    // The summary window, by its key, closed by Escape.
    Keys({"ctrl+shift+f"});
    QVERIFY2(!FindWindow(QStringLiteral("^Сводка по фазам$"), m_program.processId()).isEmpty(),
             "no summary window");
    QVERIFY2(WaitForActive(m_window, true) != m_window, "the summary window did not take the keys");
    Keys({"Escape"});
    QVERIFY2(WaitForActive(m_window) == m_window, "the keys did not come back from the summary window");

    OpenFileMenu(m_window, m_program.processId());
    Keys({"Right", "Right", "Down", "Return"});
    QTRY_VERIFY2_WITH_TIMEOUT(CountPixels(Shown(), violet) == 0, "the comparison stayed on the chart", 5000);
    QVERIFY2(!Title().contains(u'*'), "removing the comparison made the series unsaved");
}

void EndToEndTest::ctrlO_opensAsF2Does_andCtrlQExitsAfterTheQuestion()
{
    WriteSeries(QStringLiteral("keys.ilg"), {12, 30, -10, 5});
    StartOther({});
    const QString window = FindWindow(MainWindowName, m_other.processId());
    QVERIFY2(!window.isEmpty(), "the other window did not appear");
    RunXdotool({"windowactivate", "--sync", window});
    QCOMPARE(WaitForActive(window), window);

    Keys({"ctrl+o"});
    const QString dialog = WaitForActive(window, true);
    QVERIFY2(!dialog.isEmpty(), "Ctrl+O opened nothing");
    QVERIFY2(WaitForStillScreen(), "the dialog was not drawn in full");
    QVERIFY2(TypeShown(QStringLiteral("keys.ilg")), "the typed name did not show");
    Keys({"Return"});
    QCOMPARE(WaitForActive(window), window);
    QTRY_COMPARE_WITH_TIMEOUT(RunXdotool({"getwindowname", window}),
                              QStringLiteral("keys.ilg — ") + MainWindowCaption(), 5000);

    // Unsaved, Ctrl+Q asks first; Escape is "Отмена", and the window stays.
    Keys({"7", "Return"});
    Keys({"ctrl+q"});
    const QString box = FindWindow(QString::fromLatin1(BoxName), m_other.processId());
    QVERIFY2(!box.isEmpty(), "Ctrl+Q asked nothing about the unsaved reading");
    QCOMPARE(WaitForActive(window, true), box);
    Keys({"Escape"});
    QCOMPARE(WaitForActive(window), window);
    QVERIFY(!m_other.waitForFinished(500));

    Keys({"ctrl+q"});
    QVERIFY(DiscardChanges());
    QVERIFY2(m_other.waitForFinished(10000), "Ctrl+Q with \"Не сохранять\" did not end the program");
    QCOMPARE(m_other.exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_other.exitCode(), 0);
}

// The window manager's frame around the client area, as _NET_FRAME_EXTENTS
// has it (left, right, top, bottom).
static QMargins FrameMargins(const QString &window)
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {"-id", window, "_NET_FRAME_EXTENTS"});
    xprop.waitForFinished(5000);
    const QString out = QString::fromLatin1(xprop.readAllStandardOutput());
    QList<int> extents;
    const QString values = out.section(u'=', 1);
    for (const QString &part : values.split(u','))
        extents << part.trimmed().toInt();
    return extents.size() == 4 ? QMargins(extents[0], extents[2], extents[1], extents[3]) : QMargins();
}

// The window's outer rectangle on the screen. The client area's place is
// xwininfo's: xdotool adds the frame's offset to it once more.
static QRect OuterGeometry(const QString &window)
{
    QProcess xwininfo;
    xwininfo.start(QStringLiteral("xwininfo"), {"-id", window});
    xwininfo.waitForFinished(5000);
    QMap<QString, int> values;
    for (const QString &line : QString::fromUtf8(xwininfo.readAllStandardOutput()).split(u'\n'))
        values[line.section(u':', 0, 0).trimmed()] = line.section(u':', 1).trimmed().toInt();
    return QRect(values["Absolute upper-left X"], values["Absolute upper-left Y"], values["Width"], values["Height"])
        .marginsAdded(FrameMargins(window));
}

// Run on a 1366 x 768 screen too, where the help window at its old fixed
// corner lost the end of its text below the screen's edge.
void EndToEndTest::helpWindow_whollyInsideTheScreen_whereverTheMainWindowStands()
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QRect before = OuterGeometry(m_window);
    // Centred where the program put it, then near the bottom right corner, as
    // far as the window manager lets it go.
    const QPoint corners[] = {before.topLeft(), screen.bottomRight() - QPoint(before.width() / 2, before.height() / 2)};
    for (const QPoint &corner : corners) {
        RunXdotool({"windowmove", "--sync", m_window, QString::number(corner.x()), QString::number(corner.y())});
        QVERIFY2(WaitForStillScreen(), "the moved window was not drawn in its place");
        RunXdotool({"windowactivate", "--sync", m_window});
        QCOMPARE(WaitForActive(m_window), m_window);
        Keys({"F1"});
        const QString help = WaitForActive(m_window, true);
        QVERIFY(!help.isEmpty());
        QCOMPARE(RunXdotool({"getwindowname", help}), QStringLiteral("Помощь"));
        QVERIFY2(WaitForStillScreen(), "the help window did not settle in its place");
        // Under Wine the frame is the window manager's, drawn around the
        // window Wine places: the window's own rectangle is the client area.
        const QRect outer = qEnvironmentVariableIsSet("ILVOR_WINDOWS_PROGRAM")
            ? OuterGeometry(help).marginsRemoved(FrameMargins(help))
            : OuterGeometry(help);
        Keys({"Escape"});
        QCOMPARE(WaitForActive(m_window), m_window);
        QVERIFY2(screen.contains(outer), qPrintable(QStringLiteral("the help window at %1,%2 %3x%4 crosses the screen's edge")
                                                        .arg(outer.x()).arg(outer.y()).arg(outer.width()).arg(outer.height())));
    }
    RunXdotool({"windowmove", "--sync", m_window, QString::number(before.x()), QString::number(before.y())});
}

bool EndToEndTest::RunToEnd(const QStringList &arguments, int timeoutMs)
{
    QProcess later;
    later.setProgram(m_program.program());
    later.setArguments(arguments);
    later.setWorkingDirectory(m_dir.path());
    later.setProcessChannelMode(QProcess::ForwardedChannels);
    later.start();
    if (!later.waitForStarted() || !later.waitForFinished(timeoutMs)) {
        Stop(later);
        return false;
    }
    return later.exitStatus() == QProcess::NormalExit && later.exitCode() == 0;
}

QString EndToEndTest::WindowsForeground()
{
    QProcess texts;
    texts.start(QStringLiteral("wine"), {qEnvironmentVariable("ILVOR_WINDOW_TEXTS"), QStringLiteral("foreground")});
    if (!texts.waitForFinished(20000)) {
        Stop(texts);
        return {};
    }
    return QString::fromUtf8(texts.readAllStandardOutput()).trimmed();
}

bool EndToEndTest::CameForward(const QString &window, bool afterDialog)
{
    QDeadlineTimer deadline(10000);
    while (TopmostWindow() != window && !deadline.hasExpired())
        QTest::qWait(50);
    if (TopmostWindow() != window) {
        qWarning("the window stacked over all others is %s, not %s", qPrintable(TopmostWindow()), qPrintable(window));
        return false;
    }
    // Wine here makes the window the system's foreground one without handing
    // it the X server's keyboard focus: the foreground is asked of the system.
    if (qEnvironmentVariableIsSet("ILVOR_WINDOWS_PROGRAM")) {
        if (afterDialog)
            return true;
        const QString title = QStringLiteral("title\t") + RunXdotool({"getwindowname", window});
        QString foreground;
        while ((foreground = WindowsForeground()) != title && !deadline.hasExpired())
            QTest::qWait(50);
        if (foreground != title)
            qWarning("the system's foreground window is \"%s\", not \"%s\"", qPrintable(foreground), qPrintable(title));
        return foreground == title;
    }
    const QString active = WaitForActive(window);
    if (active != window) {
        qWarning("the active window is %s, not %s", qPrintable(ActiveWindow()), qPrintable(window));
        return false;
    }
    // The request for attention made on the way ends with the activation.
    const auto demandsAttention = [&window] {
        QProcess xprop;
        xprop.start(QStringLiteral("xprop"), {"-id", window, "_NET_WM_STATE"});
        xprop.waitForFinished(5000);
        return xprop.readAllStandardOutput().contains("_NET_WM_STATE_DEMANDS_ATTENTION");
    };
    while (demandsAttention() && !deadline.hasExpired())
        QTest::qWait(50);
    if (demandsAttention())
        qWarning("the active window still asks for attention");
    return !demandsAttention();
}

// The file the main window shows after Save, named in another spelling, and a
// file an other window opened: the later start ends with status 0 without a
// window of its own, and the window that shows the file comes forward. Any
// other file still opens a window of its own.
void EndToEndTest::secondStart_withTheFileAWindowShows_bringsThatWindowForward()
{
    NewSeries();
    Keys({"4", "Return"});
    SaveAs(QStringLiteral("mine"));
    const QString mine = WaitForActive(m_window);
    QCOMPARE(mine, m_window);

    const QString other = WriteSeries(QStringLiteral("other.ilg"), {12, 30, -10, 5});
    StartOther({other});
    const QString otherWindow = FindWindow(QStringLiteral("^other\\.ilg — ") + Caption + u'$', m_other.processId());
    QVERIFY2(!otherWindow.isEmpty(), "no window for the other file");
    QImage shown;
    QVERIFY(WaitForBands(otherWindow, true, &shown));
    QCOMPARE(WaitForActive(otherWindow), otherWindow);

    const QString windowName = QStringLiteral("^mine\\.ilg — ") + Caption + u'$';
    QVERIFY2(RunToEnd({QStringLiteral("./mine.ilg")}),
             "the later start with the saved file did not end with status 0");
    QVERIFY2(CameForward(m_window), "the window showing the file did not come forward");
    const QString all = RunXdotool({"search", "--onlyvisible", "--name", windowName}, true);
    QCOMPARE(all.split(u'\n', Qt::SkipEmptyParts).size(), 1);

    RunXdotool({"windowactivate", "--sync", m_window});
    QCOMPARE(WaitForActive(m_window), m_window);
    QVERIFY2(RunToEnd({other}), "the later start with the other window's file did not end with status 0");
    QVERIFY2(CameForward(otherWindow), "the other window did not come forward");
    QVERIFY(m_other.state() == QProcess::Running);
}

// Two windows kept at one place, clear of the main window: the later one
// opens set off from the first by the title bar's height right and down (on
// Linux the title bar the window manager draws), wholly on the screen.
void EndToEndTest::secondWindow_atTheFirstOnesPlace_setOffFromIt_insideTheScreen()
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QPoint place = screen.topLeft() + QPoint(40, 40);
    if ((OuterGeometry(m_window).topLeft() - place).manhattanLength() < 200)
        place += QPoint(300, 150);
    SetProgramMainWindowPlace(QRect(place, QSize(640, 420)));
    StartOther({});
    const QString firstWindow = FindWindow(MainWindowName, m_other.processId());
    QVERIFY2(!firstWindow.isEmpty(), "no window of the first start");
    QCOMPARE(WaitForActive(firstWindow), firstWindow);
    QProcess second;
    second.setProgram(m_program.program());
    second.setWorkingDirectory(m_dir.path());
    second.setProcessChannelMode(QProcess::ForwardedChannels);
    second.start();
    QVERIFY(second.waitForStarted());
    const QString secondWindow = FindWindow(MainWindowName, second.processId());
    const QRect first = OuterGeometry(firstWindow);
    const QRect later = OuterGeometry(secondWindow);
    Stop(second);
    QVERIFY2(!secondWindow.isEmpty(), "no window of the second start");

    const QString where = QStringLiteral("the first window at %1,%2, the second at %3,%4 %5x%6")
                              .arg(first.x()).arg(first.y()).arg(later.x()).arg(later.y())
                              .arg(later.width()).arg(later.height());
    QVERIFY2(screen.contains(later), qPrintable(where + QStringLiteral(": off the screen")));
    const QPoint offset = later.topLeft() - first.topLeft();
    QVERIFY2(offset.x() > 0 && offset.x() == offset.y(), qPrintable(where));
    if (!qEnvironmentVariableIsSet("ILVOR_WINDOWS_PROGRAM"))
        QCOMPARE(offset.x(), FrameMargins(firstWindow).top());
}

// A run killed while it showed a file leaves its channel behind; the next
// start on that file must open its window all the same and answer the start
// after it.
// Open and a recent file in a new window, of the file the main window shows:
// the main window comes forward, and the new one keeps showing no file. (A
// drop of the file is tested in the window's own suite: a drag between
// programs cannot be made by keys.)
void EndToEndTest::openAndRecentFile_ofAFileAnotherWindowShows_bringThatWindowForward_openNothing()
{
    NewSeries();
    WriteSeries(QStringLiteral("shownthere.ilg"), {12, 30, -10, 5});
    DialogRoundTrip({"F2"}, QStringLiteral("shownthere.ilg"));
    QCOMPARE(Title(), QStringLiteral("shownthere.ilg — ") + MainWindowCaption());

    StartOther({});
    const QString other = FindWindow(MainWindowName, m_other.processId());
    QVERIFY2(!other.isEmpty(), "no second window");
    QCOMPARE(WaitForActive(other), other);
    // Had the main window not answered, the file would open here: a window
    // of this process titled with it, given the time to come.
    const auto otherShowsNoFile = [this, &other] {
        return FindWindow(QStringLiteral("^shownthere"), m_other.processId(), 3000).isEmpty()
            && RunXdotool({"getwindowname", other}) == MainWindowCaption();
    };

    // Open, the name typed into its dialog.
    Keys({"F2"});
    QVERIFY2(!WaitForActive(other, true).isEmpty(), "F2 opened nothing");
    QVERIFY2(WaitForStillScreen(), "the dialog was not drawn in full");
    QVERIFY2(TypeShown(QStringLiteral("shownthere.ilg")), "the typed name did not show");
    Keys({"Return"});
    QVERIFY2(CameForward(m_window, true), "Open did not bring the window showing the file forward");
    QVERIFY2(otherShowsNoFile(), "Open opened the file a second time");

    // The newest recent file, which both windows' list holds.
    RunXdotool({"windowactivate", "--sync", other});
    QCOMPARE(WaitForActive(other), other);
    OpenFileMenu(other, m_other.processId());
    QStringList keys;
    for (int i = 0; i < 9; ++i)
        keys << "Down";
    Keys(keys << "Right" << "Return");
    QVERIFY2(CameForward(m_window), "the recent file did not bring the window showing it forward");
    QVERIFY2(otherShowsNoFile(), "the recent file opened a second time");
    QVERIFY(m_other.state() == QProcess::Running);
    QVERIFY(Activate(m_window));
}

// Another program rewrites the window's file after it was saved: Save asks in
// the replace question's words, and "Нет" (the default) goes back to the
// dialog, the file on the disk byte for byte as the other program left it.
void EndToEndTest::save_overItsFileChangedOnDisk_asks_noKeepsItByteForByte()
{
    NewSeries();
    Keys({"4", "Return"});
    QCOMPARE(SaveAs(QStringLiteral("changed")).mid(0, 2), (QStringList{"4", "101010"}));
    const QString path = WriteSeries(QStringLiteral("changed.ilg"), {7});
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray before = written.readAll();
    written.close();
    Keys({"5", "Return"});

    Keys({"ctrl+s"});
    const QString dialog = WaitForActive(m_window, true);
    QVERIFY2(!dialog.isEmpty(), "Ctrl+S opened nothing");
    QVERIFY2(WaitForStillScreen(), "the dialog was not drawn in full");
    // The offered name is the window's own file.
    Keys({"Return"});
    QDeadlineTimer deadline(10000);
    QString question;
    do {
        const QString active = ActiveWindow();
        if (!active.isEmpty() && active != dialog && active != m_window)
            question = active;
        else
            QTest::qWait(100);
    } while (question.isEmpty() && !deadline.hasExpired());
    QVERIFY2(!question.isEmpty(), "no question came before the changed file was replaced");
    Keys({"Return"});
    QVERIFY2(WaitForActive(question, true) != m_window, "Нет did not go back to the dialog");
    Keys({"Escape"});
    QCOMPARE(WaitForActive(m_window), m_window);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), before);
    QVERIFY(Title().contains(u'*'));
}

void EndToEndTest::start_afterAKilledRun_opensAndAnswersLaterStarts()
{
    const QString file = WriteSeries(QStringLiteral("killed.ilg"), {12, 30, -10, 5});
    const QString windowName = QStringLiteral("^killed\\.ilg — ") + Caption + u'$';
    StartOther({file});
    QString window = FindWindow(windowName, m_other.processId());
    QVERIFY(!window.isEmpty());
    QImage shown;
    QVERIFY(WaitForBands(window, true, &shown));
    const QString socket = m_runtime.filePath(QStringLiteral("ilvor/window-%1").arg(m_other.processId()));
    m_other.kill();
    QVERIFY(m_other.waitForFinished());
    // The Linux window's socket stays behind; Windows takes the window's mark with it.
    if (!qEnvironmentVariableIsSet("ILVOR_WINDOWS_PROGRAM"))
        QVERIFY2(QFileInfo(socket).exists(), qPrintable(socket));

    StartOther({file});
    window = FindWindow(windowName, m_other.processId());
    QVERIFY2(!window.isEmpty(), "after a killed run the file's window did not open");
    QVERIFY(WaitForBands(window, true, &shown));
    RunXdotool({"windowactivate", "--sync", m_window});
    QCOMPARE(WaitForActive(m_window), m_window);

    QVERIFY2(RunToEnd({file}), "the start after it did not end with status 0");
    QVERIFY2(CameForward(window), "the file's window did not come forward");
}

QTEST_MAIN(EndToEndTest)
#include "test_endtoend.moc"

// The table by its key beside the main window: a cell edited by typing, one
// cleared, a block copied and pasted through the clipboard and taken back by
// the history's key, all by real keys; Escape gives the keys back to the
// main window, whose saves show what the table did.
void EndToEndTest::readingsTable_editClearPasteAndUndo_byKeys()
{
    NewSeries();
    for (const char *reading : {"5", "6", "7"})
        Keys({reading, "Return"});
    const auto openTable = [this] {
        Keys({"ctrl+t"});
        const QString table = WaitForActive(m_window, true);
        QVERIFY2(!table.isEmpty(), "Ctrl+T opened nothing");
        QCOMPARE(RunXdotool({"getwindowname", table}), QStringLiteral("Таблица показаний"));
        // Until the window manager has handed the new window the keys.
        QVERIFY2(WaitForActive(table) == table, "the table window did not get the keyboard");
    };
    openTable();
    // The table stands at the current step, 4, in its reading cell.
    Keys({"Up"});
    Type(QStringLiteral("9"));
    Keys({"Return", "Up", "Delete"});
    // Steps 1 to 3 copied, pasted from step 10 on.
    Keys({"Up", "shift+Down", "shift+Down", "ctrl+c"});
    Keys({"Down", "Down", "Down", "Down", "Down", "Down", "Down", "ctrl+v"});
    Keys({"Escape"});
    QCOMPARE(WaitForActive(m_window), m_window);
    QStringList expected{"5", "101010", "9", "101010", "101010", "101010", "101010", "101010", "101010",
                         "5", "101010", "9", "101010"};
    QCOMPARE(SaveAs(QStringLiteral("table1")).mid(0, 13), expected);

    openTable();
    Keys({"ctrl+z", "Escape"});
    QCOMPARE(WaitForActive(m_window), m_window);
    expected[9] = expected[11] = QStringLiteral("101010");
    QCOMPARE(SaveAs(QStringLiteral("table2")).mid(0, 13), expected);
}

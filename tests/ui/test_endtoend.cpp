// SPDX-License-Identifier: GPL-3.0-or-later
// The built program under a real X server: readings typed with real key
// events must come out as the curve's band colours on the screen, the question
// about unsaved readings must stand between them and New, and a series file
// named on the command line must open in the window.

#include <QtTest>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>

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

// A search that finds nothing fails too; quiet leaves that to the caller.
QString RunXdotool(const QStringList &arguments, int timeoutMs = 20000, bool quiet = false)
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), arguments);
    if (!xdotool.waitForFinished(timeoutMs) || xdotool.exitCode() != 0) {
        xdotool.kill();
        xdotool.waitForFinished();
        if (!quiet)
            qWarning() << "xdotool" << arguments << "failed:" << xdotool.readAllStandardError();
        return {};
    }
    return QString::fromLocal8Bit(xdotool.readAllStandardOutput()).trimmed();
}

const char MainWindowName[] = "^Ormivo ILVOR Vidaz Software v\\.1\\.16$";
// The caption of the program's message boxes.
const char BoxName[] = "^Ormivo ILVOR\\(G\\)$";

// The first visible window whose name matches, of the process when one is
// given, waiting a few seconds for it.
QString FindWindow(const QString &namePattern, qint64 pid = 0)
{
    QStringList arguments{"search", "--all", "--onlyvisible"};
    if (pid != 0)
        arguments << "--pid" << QString::number(pid);
    arguments << "--name" << namePattern;
    QDeadlineTimer deadline(10000);
    do {
        const QString found = RunXdotool(arguments, 20000, true).section(u'\n', 0, 0);
        if (!found.isEmpty())
            return found;
        QTest::qWait(100);
    } while (!deadline.hasExpired());
    return {};
}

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
    void commandLine_opensTheSeriesFileInTheWindow();
    void commandLine_missingFile_showsErrorBoxBesideWindow();

private:
    // Grabs the window until every band is present (or absent), for at most a few seconds.
    static bool WaitForBands(const QString &window, bool present, QImage *last);
    // Starts a second copy of the program with the arguments.
    void StartOther(const QStringList &arguments);

    QTemporaryDir m_data;
    QProcess m_other;

    QProcess m_program;
    QString m_window;
};

void EndToEndTest::initTestCase()
{
    QVERIFY2(QGuiApplication::platformName() == u"xcb", "needs a real X server");
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty(), "xdotool is not installed");
    const QString program = qEnvironmentVariable("ILVOR_PROGRAM");
    QVERIFY2(QFileInfo(program).isExecutable(), "ILVOR_PROGRAM must name the built program");

    // The programs keep their recovery files here, not in the user's folder.
    QVERIFY(m_data.isValid());
    qputenv("XDG_DATA_HOME", m_data.path().toLocal8Bit());

    m_program.setProgram(program);
    m_program.setProcessChannelMode(QProcess::ForwardedChannels);
    m_program.start();
    QVERIFY(m_program.waitForStarted());

    m_window = FindWindow(QString::fromLatin1(MainWindowName));
    QVERIFY2(!m_window.isEmpty(), "the main window did not appear");
    // No window manager runs here to hand out the focus.
    RunXdotool({"windowfocus", "--sync", m_window});
}

void EndToEndTest::cleanupTestCase()
{
    Stop(m_program);
    Stop(m_other);
}

void EndToEndTest::cleanup()
{
    Stop(m_other);
}

void EndToEndTest::StartOther(const QStringList &arguments)
{
    m_other.setProgram(m_program.program());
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
    QTest::qWait(300);
    QVERIFY2(WaitForBands(m_window, true, &shown), "cancelled New must keep the curve");

    // The focus starts on "Сохранить"; the next button is "Не сохранять".
    RunXdotool({"windowfocus", "--sync", m_window});
    RunXdotool({"key", "ctrl+n"});
    QVERIFY2(!FindWindow(QString::fromLatin1(BoxName), m_program.processId()).isEmpty(), "New asked nothing the second time");
    RunXdotool({"key", "--delay", "40", "Tab", "space"});
    QVERIFY2(WaitForBands(m_window, false, &shown), "New must leave no curve on the chart");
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
        FindWindow(QStringLiteral("^sample\\.ilg — Ormivo ILVOR Vidaz Software v\\.1\\.16$"), m_other.processId());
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
    QVERIFY2(!FindWindow(QString::fromLatin1(MainWindowName), m_other.processId()).isEmpty(),
             "the window must open, untitled, after a failed load");
}

QTEST_MAIN(EndToEndTest)
#include "test_endtoend.moc"

// The built program under a real X server: readings typed with real key
// events must come out as the curve's band colours on the screen.

#include <QtTest>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>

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

QString RunXdotool(const QStringList &arguments, int timeoutMs = 20000)
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), arguments);
    if (!xdotool.waitForFinished(timeoutMs) || xdotool.exitCode() != 0) {
        xdotool.kill();
        xdotool.waitForFinished();
        qWarning() << "xdotool" << arguments << "failed:" << xdotool.readAllStandardError();
        return {};
    }
    return QString::fromLocal8Bit(xdotool.readAllStandardOutput()).trimmed();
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

    void typedReadings_showAsBandColouredCurve_andNewClearsIt();

private:
    QImage GrabProgramWindow() const;
    // Grabs until every band is present (or absent), for at most a few seconds.
    bool WaitForBands(bool present, QImage *last) const;

    QProcess m_program;
    QString m_window;
};

void EndToEndTest::initTestCase()
{
    QVERIFY2(QGuiApplication::platformName() == u"xcb", "needs a real X server");
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty(), "xdotool is not installed");
    const QString program = qEnvironmentVariable("ILVOR_PROGRAM");
    QVERIFY2(QFileInfo(program).isExecutable(), "ILVOR_PROGRAM must name the built program");

    m_program.setProgram(program);
    m_program.setProcessChannelMode(QProcess::ForwardedChannels);
    m_program.start();
    QVERIFY(m_program.waitForStarted());

    m_window = RunXdotool({"search", "--sync", "--onlyvisible", "--name", "^Ormivo ILVOR Vidaz Software v\\.1\\.16$"})
                   .section(u'\n', 0, 0);
    QVERIFY2(!m_window.isEmpty(), "the main window did not appear");
    // No window manager runs here to hand out the focus.
    RunXdotool({"windowfocus", "--sync", m_window});
}

void EndToEndTest::cleanupTestCase()
{
    if (m_program.state() == QProcess::NotRunning)
        return;
    m_program.terminate();
    if (!m_program.waitForFinished(5000)) {
        m_program.kill();
        m_program.waitForFinished();
    }
}

QImage EndToEndTest::GrabProgramWindow() const
{
    return QGuiApplication::primaryScreen()->grabWindow(m_window.toULongLong()).toImage().convertToFormat(QImage::Format_RGB32);
}

bool EndToEndTest::WaitForBands(bool present, QImage *last) const
{
    QDeadlineTimer deadline(10000);
    do {
        *last = GrabProgramWindow();
        bool all = true;
        for (const BandColour &band : Bands)
            all = all && ((CountPixels(*last, band.rgb) > 0) == present);
        if (all)
            return true;
        QTest::qWait(100);
    } while (!deadline.hasExpired());
    return false;
}

void EndToEndTest::typedReadings_showAsBandColouredCurve_andNewClearsIt()
{
    // The value field has the focus and its text selected at start; each Enter
    // stores, moves on and selects the next step's text.
    RunXdotool({"key", "--delay", "40", "1", "2", "Return", "3", "0", "Return", "minus", "1", "0", "Return",
                "5", "KP_Enter"});

    QImage shown;
    const bool drawn = WaitForBands(true, &shown);
    if (!drawn)
        shown.save(QDir::temp().filePath(QStringLiteral("ilvor-endtoend.png")));
    QVERIFY2(drawn, "not every band colour of the typed readings is on the screen");
    for (const BandColour &band : Bands)
        QVERIFY2(CountPixels(shown, band.rgb) >= 40, band.name);

    RunXdotool({"key", "ctrl+n"});
    QVERIFY2(WaitForBands(false, &shown), "New must leave no curve on the chart");
}

QTEST_MAIN(EndToEndTest)
#include "test_endtoend.moc"

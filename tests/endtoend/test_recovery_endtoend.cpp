// SPDX-License-Identifier: GPL-3.0-or-later
// The built program killed with SIGKILL under a real X server and a window
// manager, driven by real key events: started again, it gives back what was
// typed before the kill, or forgets it when told to, and no kill at any moment
// leaves a recovery file that cannot be read. Each run has its own data folder.

#include <QtTest>

#include <QRegularExpression>

#include "Presentation.h"

#include <QCryptographicHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "SavedReadings.h"
#include "XServer.h"

namespace {

const QString MainWindowName = QRegularExpression::escape(MainWindowCaption()) + u'$';
// The main window, its series unsaved or not.
const QString AnyMainWindowName = QRegularExpression::escape(MainWindowCaption());
const char BoxName[] = "^Ormivo ILVOR\\(G\\)$";

// The recovery file's fields by name, and its step lines by step; empty when
// the file is not whole (first line, last line and its checksum).
struct RecoveryText {
    QMap<QByteArray, QByteArray> Fields;
    QMap<int, QList<QByteArray>> Steps;
    bool Whole = false;
};

RecoveryText ReadRecovery(const QString &path)
{
    RecoveryText text;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return text;
    const QByteArray bytes = file.readAll();
    const qsizetype end = bytes.lastIndexOf("\nend\t") + 1;
    if (end <= 0 || !bytes.startsWith("ILVOR recovery 2\n"))
        return text;
    const QByteArray digest = QCryptographicHash::hash(bytes.left(end), QCryptographicHash::Sha256).toHex();
    if (bytes.mid(end) != "end\t" + digest + '\n')
        return text;
    for (const QByteArray &line : bytes.left(end).split('\n')) {
        const QList<QByteArray> parts = line.split('\t');
        if (parts.first() == "step" && parts.size() == 4)
            text.Steps[parts[1].toInt()] = parts.mid(2);
        else if (parts.size() == 2)
            text.Fields[parts[0]] = parts[1];
    }
    text.Whole = text.Steps.size() == 99;
    return text;
}

} // namespace

class RecoveryEndToEndTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void killed_thenRestoredWithEnter_bringsEverythingBack_andSaveEndsIt();
    void killed_thenNotRestored_startsEmpty_andDiscardsTheFile();
    void killedAtRandomMoments_alwaysLeavesAReadableFile();

private:
    QStringList RecoveryFiles() const;
    // Starts the program with the arguments and waits for its main window.
    void Start(const QStringList &arguments = {});
    void Kill();
    void Keys(const QStringList &keys);
    void WaitForRecovery(const std::function<bool(const RecoveryText &)> &wanted);

    QProcess m_windowManager;
    QProcess m_program;
    QString m_window;
    std::unique_ptr<QTemporaryDir> m_home;
};

void RecoveryEndToEndTest::initTestCase()
{
    QVERIFY2(QGuiApplication::platformName() == u"xcb", "needs a real X server");
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty(), "xdotool is not installed");
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty(), "openbox is not installed");
    QVERIFY2(QFileInfo(qEnvironmentVariable("ILVOR_PROGRAM")).isExecutable(), "ILVOR_PROGRAM must name the built program");
    m_windowManager.start(QStringLiteral("openbox"), {});
    QVERIFY(m_windowManager.waitForStarted());
    // An EWMH window manager announces its desktops once it runs.
    QTRY_VERIFY_WITH_TIMEOUT(!RunXdotool({"get_num_desktops"}, true).isEmpty(), 10000);
}

void RecoveryEndToEndTest::cleanupTestCase()
{
    m_windowManager.terminate();
    m_windowManager.waitForFinished();
}

void RecoveryEndToEndTest::init()
{
    m_home = std::make_unique<QTemporaryDir>();
    QVERIFY(m_home->isValid());
    // The windows' channel to later starts, apart from other runs' windows.
    QVERIFY(QDir(m_home->path()).mkdir(QStringLiteral("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

void RecoveryEndToEndTest::cleanup()
{
    Kill();
}

QStringList RecoveryEndToEndTest::RecoveryFiles() const
{
    QStringList paths;
    const QDir folder(m_home->filePath(QStringLiteral("ilvor/recovery")));
    for (const QString &name : folder.entryList({QStringLiteral("*.ilvor-recovery")}, QDir::Files))
        paths << folder.filePath(name);
    return paths;
}

void RecoveryEndToEndTest::Start(const QStringList &arguments)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), m_home->path());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_home->filePath(QStringLiteral("run")));
    m_program.setProcessEnvironment(environment);
    m_program.setProcessChannelMode(QProcess::ForwardedChannels);
    m_program.start(qEnvironmentVariable("ILVOR_PROGRAM"), arguments);
    QVERIFY(m_program.waitForStarted());
}

void RecoveryEndToEndTest::Kill()
{
    if (m_program.state() == QProcess::NotRunning)
        return;
    m_program.kill(); // SIGKILL
    m_program.waitForFinished();
}

void RecoveryEndToEndTest::Keys(const QStringList &keys)
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), QStringList{"key", "--delay", "30"} + keys);
    QVERIFY(xdotool.waitForFinished(20000));
    QCOMPARE(xdotool.exitCode(), 0);
}

void RecoveryEndToEndTest::WaitForRecovery(const std::function<bool(const RecoveryText &)> &wanted)
{
    QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        const QStringList files = RecoveryFiles();
        if (files.size() == 1 && wanted(ReadRecovery(files.first())))
            return;
        QTest::qWait(50);
    }
    QFAIL("the recovery file never showed the state typed");
}

void RecoveryEndToEndTest::killed_thenRestoredWithEnter_bringsEverythingBack_andSaveEndsIt()
{
    // Opened from the command line, so the series has a file name.
    const QString series = m_home->filePath(QStringLiteral("experiment.ilg"));
    {
        QFile file(series);
        QVERIFY(file.open(QIODevice::WriteOnly));
        for (int step = 1; step <= 99; ++step)
            file.write(QByteArray::number(step) + (step == 1 ? "\t4\t\r\n" : "\t101010\t\r\n"));
    }
    Start({series});
    m_window = FindWindow(QStringLiteral("^experiment\\.ilg — ") + MainWindowName, m_program.processId());
    QVERIFY2(!m_window.isEmpty(), "the window with the file did not appear");
    QVERIFY2(Activate(m_window), "the window did not get the keyboard");

    // The file leaves the window at step 1: readings at 1..3, comments on two,
    // then the check box (three Tabs from the value field) ticked.
    Keys({"1", "2", "Tab", "s", "t", "i", "m", "Return", "minus", "7", "Return", "3", "0", "Tab", "e", "n", "d",
          "Return", "Tab", "Tab", "Tab", "space"});
    WaitForRecovery([](const RecoveryText &text) { return text.Whole && text.Fields.value("fixed") == "1"; });
    Kill();

    Start();
    const QString box = FindWindow(QString::fromLatin1(BoxName), m_program.processId());
    QVERIFY2(!box.isEmpty(), "no question about the unsaved readings");
    QVERIFY2(Activate(box), "the window did not get the keyboard");
    Keys({"Return"});
    m_window = FindWindow(QStringLiteral("^experiment\\.ilg\\* — ") + MainWindowName, m_program.processId());
    QVERIFY2(!m_window.isEmpty(), "the restored window does not show the file's name as unsaved");
    QVERIFY2(Activate(m_window), "the window did not get the keyboard");

    // The value field has the focus again: one more reading lands at the
    // restored step 4, and the file then shows everything the kill would have taken.
    Keys({"5", "Return"});
    WaitForRecovery([](const RecoveryText &text) { return text.Whole && text.Steps.value(4).value(0) == "5"; });
    const RecoveryText text = ReadRecovery(RecoveryFiles().first());
    QCOMPARE(text.Steps.value(1), (QList<QByteArray>{"12", "stim"}));
    QCOMPARE(text.Steps.value(2), (QList<QByteArray>{"-7", ""}));
    QCOMPARE(text.Steps.value(3), (QList<QByteArray>{"30", "end"}));
    QCOMPARE(text.Fields.value("current"), QByteArray("5"));
    QCOMPARE(text.Fields.value("fixed"), QByteArray("1"));
    QCOMPARE(text.Fields.value("file"), series.toUtf8());

    // Saved, there is nothing left to recover. The dialog offers the restored
    // series' own file, which Enter replaces without a question.
    Keys({"ctrl+s"});
    // The dialog takes the keys once the window manager has made it active.
    QTRY_VERIFY_WITH_TIMEOUT(RunXdotool({"getactivewindow"}, true) != m_window, 10000);
    QVERIFY2(WaitForStillScreen(), "the save dialog was not drawn in full");
    Keys({"Return"});
    QTRY_VERIFY_WITH_TIMEOUT(ReadingsIn(series).value(0) == u"12", 10000);
    QCOMPARE(ReadingsIn(series).mid(0, 5), (QStringList{"12", "-7", "30", "5", "101010"}));
    QTRY_COMPARE_WITH_TIMEOUT(RecoveryFiles(), QStringList(), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(RunXdotool({"getactivewindow"}, true), m_window, 10000);
    // Neither an error nor the question before replacing another's file.
    QVERIFY(FindWindow(QString::fromLatin1(BoxName), m_program.processId(), 500).isEmpty());
    QVERIFY(FindWindow(QStringLiteral("^Сохранить как$"), m_program.processId(), 500).isEmpty());
}

void RecoveryEndToEndTest::killed_thenNotRestored_startsEmpty_andDiscardsTheFile()
{
    Start();
    m_window = FindWindow(QStringLiteral("^") + MainWindowName, m_program.processId());
    QVERIFY(!m_window.isEmpty());
    QVERIFY2(Activate(m_window), "the window did not get the keyboard");
    Keys({"9", "Return"});
    WaitForRecovery([](const RecoveryText &text) { return text.Whole && text.Steps.value(1).value(0) == "9"; });
    Kill();

    Start();
    const QString box = FindWindow(QString::fromLatin1(BoxName), m_program.processId());
    QVERIFY2(!box.isEmpty(), "no question about the unsaved readings");
    QVERIFY2(Activate(box), "the window did not get the keyboard");
    // Escape does nothing here; the focus moves from "Восстановить" to the other button.
    Keys({"Escape", "Tab", "space"});
    m_window = FindWindow(QStringLiteral("^") + MainWindowName, m_program.processId());
    QVERIFY2(!m_window.isEmpty(), "the window is not back empty and saved");
    QTRY_COMPARE_WITH_TIMEOUT(RecoveryFiles(), QStringList(), 10000);

    // Nothing is asked the next time.
    Kill();
    Start();
    QVERIFY(!FindWindow(QStringLiteral("^") + MainWindowName, m_program.processId()).isEmpty());
    QVERIFY(FindWindow(QString::fromLatin1(BoxName), m_program.processId(), 1000).isEmpty());
}

void RecoveryEndToEndTest::killedAtRandomMoments_alwaysLeavesAReadableFile()
{
    int readings = 0;
    QRandomGenerator random(20261216);
    for (int run = 0; run < 8; ++run) {
        Start();
        // Each start after the first offers what the last run left.
        if (readings > 0) {
            const QString box = FindWindow(QString::fromLatin1(BoxName), m_program.processId());
            QVERIFY2(!box.isEmpty(), "no question about the unsaved readings");
            QVERIFY2(Activate(box), "the window did not get the keyboard");
            Keys({"Return"});
        }
        m_window = FindWindow(AnyMainWindowName, m_program.processId());
        QVERIFY(!m_window.isEmpty());
        QVERIFY2(Activate(m_window), "the window did not get the keyboard");

        // Readings go in through xdotool while the kill comes at a random moment.
        QProcess typing;
        QStringList keys{"key", "--delay", "15"};
        for (int i = 0; i < 30; ++i)
            keys << QString::number(1 + i % 9) << "Return";
        typing.start(QStringLiteral("xdotool"), keys);
        QVERIFY(typing.waitForStarted());
        QTest::qWait(100 + int(random.bounded(900)));
        Kill();
        typing.waitForFinished();

        const QStringList files = RecoveryFiles();
        QVERIFY2(files.size() <= 1, qPrintable(files.join(u' ')));
        if (files.isEmpty()) {
            QCOMPARE(readings, 0); // killed before the first reading was stored
            continue;
        }
        const RecoveryText text = ReadRecovery(files.first());
        QVERIFY2(text.Whole, qPrintable(QStringLiteral("run %1 left an unreadable file").arg(run)));
        int stored = 0;
        for (int step = 1; step <= 99; ++step)
            stored += text.Steps.value(step).value(0) != "101010";
        // The state before this run, or a newer one.
        QVERIFY2(stored >= readings, qPrintable(QStringLiteral("run %1: %2 readings after %3").arg(run).arg(stored).arg(readings)));
        readings = stored;
    }
    QVERIFY2(readings > 0, "no run stored a reading before its kill");
}

QTEST_MAIN(RecoveryEndToEndTest)
#include "test_recovery_endtoend.moc"

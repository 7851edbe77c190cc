// SPDX-License-Identifier: GPL-3.0-or-later
// The built program under a real X server and a window manager, ended by the
// signals that end a session (SIGTERM, SIGHUP, SIGINT) with readings unsaved,
// at rest and with a question up: no question stops it, the readings are in
// the recovery file, no lock file is left, and it ends by that very signal;
// with nothing unsaved it leaves the folder empty. Each run has its own data
// folder.

#include <QtTest>

#include <QRegularExpression>
#include <QTemporaryDir>

#include <csignal>

#include "ChildProcess.h"
#include "Presentation.h"
#include "XServer.h"

namespace {

const QString MainWindowName = u'^' + QRegularExpression::escape(MainWindowCaption()) + u'$';
// The untitled series unsaved: the caption with its modified marker.
const QString UnsavedWindowName = u'^' + QRegularExpression::escape(MainWindowCaption()) + QStringLiteral("\\*$");
const char BoxName[] = "^Ormivo ILVOR\\(G\\)$";

// The program's data, settings and runtime folders in home, the runtime folder
// private to its owner as the desktop makes it; false when it cannot be made.
bool IsolatedEnvironment(const QTemporaryDir &home, QProcessEnvironment &environment)
{
    environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("run")));
    return QDir(home.path()).mkdir(QStringLiteral("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// The recovery file's step lines by step ("step", step, value, comment),
// empty unless the file begins and ends as a whole one does.
QMap<int, QByteArray> RecoveredValues(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    if (!bytes.startsWith("ILVOR recovery 2\n") || !bytes.contains("\nend\t") || !bytes.endsWith('\n'))
        return {};
    QMap<int, QByteArray> values;
    for (const QByteArray &line : bytes.split('\n')) {
        const QList<QByteArray> parts = line.split('\t');
        if (parts.size() == 4 && parts[0] == "step")
            values[parts[1].toInt()] = parts[2];
    }
    return values;
}

} // namespace

class SessionEndTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void endSignal_keepsTheUnsavedReadings_releasesTheLock_andEndsByIt_data();
    void endSignal_keepsTheUnsavedReadings_releasesTheLock_andEndsByIt();
    void endSignal_lastWriteFails_saysSoOnStandardError_andStillEndsByIt();
};

void SessionEndTest::initTestCase()
{
    QVERIFY2(QGuiApplication::platformName() == u"xcb", "needs a real X server");
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty(), "xdotool is not installed");
    QVERIFY2(QFileInfo(qEnvironmentVariable("ILVOR_PROGRAM")).isExecutable(), "ILVOR_PROGRAM must name the built program");
}

void SessionEndTest::endSignal_keepsTheUnsavedReadings_releasesTheLock_andEndsByIt_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<bool>("readings");
    QTest::addColumn<bool>("boxUp");
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        const QByteArray name = signal == SIGTERM ? "SIGTERM" : signal == SIGHUP ? "SIGHUP" : "SIGINT";
        QTest::newRow(name + " at rest") << signal << true << false;
        // Ctrl+N with readings unsaved: the unsaved-changes question is up.
        QTest::newRow(name + " with a question up") << signal << true << true;
    }
    // Nothing to keep: the folder is left empty.
    QTest::newRow("SIGTERM with nothing unsaved") << SIGTERM << false << false;
}

void SessionEndTest::endSignal_keepsTheUnsavedReadings_releasesTheLock_andEndsByIt()
{
    QFETCH(int, signal);
    QFETCH(bool, readings);
    QFETCH(bool, boxUp);
    QTemporaryDir home;
    QVERIFY(home.isValid());
    QProcessEnvironment environment;
    QVERIFY(IsolatedEnvironment(home, environment));
    ChildProcess program;
    QVERIFY(program.Start(qEnvironmentVariable("ILVOR_PROGRAM"), {}, environment));

    const QString window = FindWindow(MainWindowName, program.Pid());
    QVERIFY2(!window.isEmpty(), "the window did not appear");
    RunXdotool({"windowactivate", "--sync", window});
    const QDir folder(home.filePath(QStringLiteral("ilvor/recovery")));
    if (!readings) {
        // Once the window's recovery file is locked.
        QTRY_VERIFY_WITH_TIMEOUT(!folder.entryList({QStringLiteral("*.lock")}, QDir::Files).isEmpty(), 10000);
        program.Send(signal);
        QVERIFY2(program.WaitForEnd(10000), "the program did not end");
        QCOMPARE(program.EndSignal(), signal);
        QCOMPARE(folder.entryList(QDir::Files), QStringList());
        return;
    }
    RunXdotool({"key", "--delay", "30", "4", "2", "Return", "1", "7", "Return"});
    // The caption marks the series as unsaved once both readings are in.
    QVERIFY(!FindWindow(UnsavedWindowName, program.Pid()).isEmpty());
    if (boxUp) {
        RunXdotool({"key", "ctrl+n"});
        QVERIFY2(!FindWindow(QString::fromLatin1(BoxName), program.Pid()).isEmpty(), "no unsaved-changes question");
    }

    program.Send(signal);
    QVERIFY2(program.WaitForEnd(10000), "the program did not end");
    QCOMPARE(program.EndSignal(), signal);

    const QStringList files = folder.entryList({QStringLiteral("*.ilvor-recovery")}, QDir::Files);
    QCOMPARE(files.size(), 1);
    const QMap<int, QByteArray> values = RecoveredValues(folder.filePath(files.first()));
    QCOMPARE(values.value(1), QByteArray("42"));
    QCOMPARE(values.value(2), QByteArray("17"));
    // Nothing else: no lock, no temporary file of the writer.
    QCOMPARE(folder.entryList(QDir::Files), files);
}

void SessionEndTest::endSignal_lastWriteFails_saysSoOnStandardError_andStillEndsByIt()
{
    QTemporaryDir home;
    QVERIFY(home.isValid());
    QProcessEnvironment environment;
    QVERIFY(IsolatedEnvironment(home, environment));
    // Under a file size limit of 200 bytes the lock file fits and no recovery
    // file does: every write of it fails with EFBIG, as on a full disk.
    ChildProcess program;
    const QString errors = home.filePath(QStringLiteral("stderr.txt"));
    QVERIFY(program.Start(QStandardPaths::findExecutable(QStringLiteral("prlimit")),
                          {"--fsize=200", "--", qEnvironmentVariable("ILVOR_PROGRAM")}, environment, errors));
    const QString window = FindWindow(MainWindowName, program.Pid());
    QVERIFY2(!window.isEmpty(), "the window did not appear");
    RunXdotool({"windowactivate", "--sync", window});
    RunXdotool({"key", "--delay", "30", "4", "2", "Return"});
    // The failed write's error box is up when the signal comes.
    QVERIFY2(!FindWindow(QString::fromLatin1(BoxName), program.Pid()).isEmpty(), "no error box");

    program.Send(SIGTERM);
    QVERIFY2(program.WaitForEnd(10000), "the program did not end");
    QCOMPARE(program.EndSignal(), SIGTERM);
    QFile file(errors);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    QVERIFY2(text.startsWith(QStringLiteral("Не удалось записать файл восстановления ")) && text.endsWith(u'\n'), qPrintable(text));
    // The lock released, and no temporary file of the failed writes.
    QCOMPARE(QDir(home.filePath(QStringLiteral("ilvor/recovery"))).entryList(QDir::Files), QStringList());
}

QTEST_MAIN(SessionEndTest)
#include "test_sessionend.moc"

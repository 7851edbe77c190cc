// SPDX-License-Identifier: GPL-3.0-or-later
#include <QtTest>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "WindowChannel.h"

#ifndef Q_OS_WIN
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#endif

class WindowChannelTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

#ifndef Q_OS_WIN
    void ask_passesOverSocketsLeftBehind_removingThoseOfEndedRuns();
    void listen_takesOverItsOwnNameLeftByAKilledRun();
    void listenAndAsk_refuseAFolderOthersCanReach();
#endif

private:
#ifndef Q_OS_WIN
    // A socket file with nobody listening on it, as a killed run leaves one.
    static void LeaveSocket(const QString &path);
    QString Folder() const { return m_runtime->filePath(QStringLiteral("ilvor")); }
#endif
    std::unique_ptr<QTemporaryDir> m_runtime;
    QByteArray m_savedRuntime;
};

void WindowChannelTest::init()
{
    m_runtime = std::make_unique<QTemporaryDir>();
    QVERIFY(m_runtime->isValid());
    m_savedRuntime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime->path()));
}

void WindowChannelTest::cleanup()
{
    qputenv("XDG_RUNTIME_DIR", m_savedRuntime);
    m_runtime.reset();
}

#ifndef Q_OS_WIN

void WindowChannelTest::LeaveSocket(const QString &path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    QVERIFY(fd >= 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(path);
    QVERIFY(size_t(native.size()) < sizeof address.sun_path);
    memcpy(address.sun_path, native.constData(), size_t(native.size()));
    QCOMPARE(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    ::close(fd);
}

// Nobody answers on either socket: the start goes on at once. The one of a
// process that has ended goes; one whose process still runs is not this
// start's to remove.
void WindowChannelTest::ask_passesOverSocketsLeftBehind_removingThoseOfEndedRuns()
{
    QVERIFY(QDir().mkdir(Folder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QProcess ended;
    ended.start(QStringLiteral("sleep"), {QStringLiteral("0.1")});
    QVERIFY(ended.waitForStarted());
    const qint64 endedPid = ended.processId();
    QVERIFY(ended.waitForFinished());
    const QString gone = Folder() + QStringLiteral("/window-%1").arg(endedPid);
    const QString running = Folder() + QStringLiteral("/window-%1").arg(::getppid());
    LeaveSocket(gone);
    LeaveSocket(running);
    QFile file(m_runtime->filePath(QStringLiteral("shown.ilg")));
    QVERIFY(file.open(QIODevice::WriteOnly));

    QElapsedTimer timer;
    timer.start();
    QVERIFY(!AskRunningWindows(file.fileName()));

    QCOMPARE_LT(timer.elapsed(), 2000);
    QVERIFY2(!QFileInfo::exists(gone), "the socket of an ended run stays");
    QVERIFY2(QFileInfo::exists(running), "the socket of a running process was removed");
}

void WindowChannelTest::listen_takesOverItsOwnNameLeftByAKilledRun()
{
    QVERIFY(QDir().mkdir(Folder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    LeaveSocket(Folder() + QStringLiteral("/window-%1").arg(QCoreApplication::applicationPid()));
    TWindowChannel channel;
    QString error;

    QVERIFY2(channel.Listen(0, [](const QString &) { return false; }, &error), qPrintable(error));
}

// A folder others can reach could hold anyone's socket: no window listens
// there and no start asks there.
void WindowChannelTest::listenAndAsk_refuseAFolderOthersCanReach()
{
    QVERIFY(QDir().mkdir(Folder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
                                       | QFile::ExeOther));
    QFile file(m_runtime->filePath(QStringLiteral("shown.ilg")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    TWindowChannel channel;
    QString error;

    QVERIFY(!channel.Listen(0, [](const QString &) { return true; }, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!AskRunningWindows(file.fileName()));
    QCOMPARE(QDir(Folder()).entryList(QDir::System | QDir::Files), QStringList());
}

#endif

QTEST_GUILESS_MAIN(WindowChannelTest)
#include "test_windowchannel.moc"

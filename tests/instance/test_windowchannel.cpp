// SPDX-License-Identifier: GPL-3.0-or-later
#include <QtTest>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

#include "WindowChannel.h"

#ifndef Q_OS_WIN
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <thread>
#endif

#ifndef Q_OS_WIN
namespace {

// The frame the other window tells.
const WindowFrame ToldFrame{QPoint(-40, 25), QMargins(1, 24, 2, 3)};

// The other window, this test program as a child process: tells its frame
// and shows the file named (a canonical path), if any, until it is ended;
// says "forward" on its output when asked to come to the front.
int TellingWindow(const QString &shown)
{
    TWindowChannel channel;
    QString error;
    const auto question = [shown](const QString &path) { return !shown.isEmpty() && path == shown; };
    const auto forward = [] {
        std::printf("forward\n");
        std::fflush(stdout);
    };
    if (!channel.Listen(0, question, forward, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    channel.TellPlace([] { return ToldFrame; });
    std::printf("listening\n");
    std::fflush(stdout);
    return QCoreApplication::exec();
}

} // namespace
#endif

class WindowChannelTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

#ifndef Q_OS_WIN
    void frames_onlyThoseToldInTime_data();
    void frames_onlyThoseToldInTime();
    void windowShowingTheFile_isNamed_andComesForwardOnlyWhenAsked();
    void ask_passesOverSocketsLeftBehind_removingThoseOfEndedRuns();
    void listen_takesOverItsOwnNameLeftByAKilledRun();
    void listenAndAsk_refuseAFolderOthersCanReach();
#endif

private:
#ifndef Q_OS_WIN
    // A socket file with nobody listening on it, as a killed run leaves one.
    static void LeaveSocket(const QString &path);
    // A socket listening at the path; the caller closes it.
    static int ListeningSocket(const QString &path);
    QString Folder() const { return m_runtime->filePath(QStringLiteral("ilvor")); }
    // Starts the other window, showing the file if one is named.
    static bool StartTellingWindow(QProcess *telling, const QString &shown = {});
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

int WindowChannelTest::ListeningSocket(const QString &path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(path);
    memcpy(address.sun_path, native.constData(), std::min(size_t(native.size()), sizeof address.sun_path - 1));
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 || ::listen(fd, 4) != 0)
        qFatal("cannot listen on %s", native.constData());
    return fd;
}

bool WindowChannelTest::StartTellingWindow(QProcess *telling, const QString &shown)
{
    telling->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    telling->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--telling-window"), shown});
    return telling->waitForStarted() && telling->waitForReadyRead(10000)
        && telling->readLine().trimmed() == QByteArray("listening");
}

void WindowChannelTest::frames_onlyThoseToldInTime_data()
{
    QTest::addColumn<bool>("answers");
    QTest::addColumn<QByteArray>("answer");
    // Connected by the system, never accepted: it answers nothing.
    QTest::newRow("a window that answers nothing") << false << QByteArray();
    QTest::newRow("a window that closes at once") << true << QByteArray();
    QTest::newRow("a window of a program before the request") << true << QByteArray("0\n");
    QTest::newRow("too few numbers") << true << QByteArray("frame 1 2 3\n");
    QTest::newRow("not numbers") << true << QByteArray("frame 1 2 a 4 5 6\n");
    QTest::newRow("a negative margin") << true << QByteArray("frame 1 2 -3 4 5 6\n");
    QTest::newRow("beyond any screen") << true << QByteArray("frame 99999999 2 3 4 5 6\n");
    QTest::newRow("a line without end") << true << QByteArray(64 * 1024, 'x');
}

// Where the other windows stand, as far as they tell: the others are left
// out, and a silent one holds neither the start up beyond about a second nor
// the window that answers.
void WindowChannelTest::frames_onlyThoseToldInTime()
{
    QFETCH(bool, answers);
    QFETCH(QByteArray, answer);
    QVERIFY(QDir().mkdir(Folder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QProcess telling;
    QVERIFY2(StartTellingWindow(&telling), "the other window did not come up");
    const int peer = ListeningSocket(Folder() + QStringLiteral("/window-0peer"));
    std::thread answering([peer, answers, answer] {
        pollfd entry{peer, POLLIN, 0};
        if (!answers || ::poll(&entry, 1, 5000) != 1)
            return;
        const int caller = ::accept(peer, nullptr, nullptr);
        char request[64];
        (void)::recv(caller, request, sizeof request, 0);
        (void)::send(caller, answer.constData(), size_t(answer.size()), MSG_NOSIGNAL);
        ::close(caller);
    });

    QElapsedTimer timer;
    timer.start();
    const QList<WindowFrame> frames = RunningWindowFrames();
    const qint64 elapsed = timer.elapsed();
    answering.join();
    ::close(peer);
    telling.kill();
    telling.waitForFinished();

    QVERIFY(frames.size() == 1 && frames.first() == ToldFrame);
    QCOMPARE_LT(elapsed, 2500);
}

// The window that shows the file is named, by another spelling of its path
// too, and comes to the front only once asked; a name that is no window's
// socket in the folder reaches nothing.
void WindowChannelTest::windowShowingTheFile_isNamed_andComesForwardOnlyWhenAsked()
{
    QVERIFY(QDir().mkdir(Folder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QFile file(m_runtime->filePath(QStringLiteral("shown.ilg")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QFile other(m_runtime->filePath(QStringLiteral("other.ilg")));
    QVERIFY(other.open(QIODevice::WriteOnly));
    other.close();
    QProcess telling;
    QVERIFY2(StartTellingWindow(&telling, QFileInfo(file).canonicalFilePath()), "the other window did not come up");

    QVERIFY(!RunningWindowShowing(other.fileName()));
    const std::optional<RunningWindow> shown =
        RunningWindowShowing(m_runtime->path() + QStringLiteral("/./shown.ilg"));
    QVERIFY(shown);
    QCOMPARE(shown->Address, QStringLiteral("window-%1").arg(telling.processId()));
    QVERIFY2(!telling.waitForReadyRead(200), "the window came forward when it was only asked about its file");
    QVERIFY(!BringForward(RunningWindow{QStringLiteral("../ilvor/") + shown->Address}));
    QVERIFY(!BringForward(RunningWindow{QStringLiteral("window-0none")}));
    QVERIFY(BringForward(*shown));
    QVERIFY2(telling.waitForReadyRead(5000), "the window was not asked to come forward");
    QCOMPARE(telling.readLine().trimmed(), QByteArray("forward"));
    telling.kill();
    telling.waitForFinished();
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
    QVERIFY(!RunningWindowShowing(file.fileName()));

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

    QVERIFY2(channel.Listen(0, [](const QString &) { return false; }, {}, &error), qPrintable(error));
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

    QVERIFY(!channel.Listen(0, [](const QString &) { return true; }, {}, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!RunningWindowShowing(file.fileName()));
    QCOMPARE(QDir(Folder()).entryList(QDir::System | QDir::Files), QStringList());
}

#endif

int main(int argc, char *argv[])
{
#ifndef Q_OS_WIN
    if (argc == 3 && QByteArray(argv[1]) == "--telling-window") {
        QCoreApplication app(argc, argv);
        return TellingWindow(QFile::decodeName(argv[2]));
    }
#endif
    QCoreApplication app(argc, argv);
    WindowChannelTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "test_windowchannel.moc"

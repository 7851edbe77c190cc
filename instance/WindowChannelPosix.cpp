// SPDX-License-Identifier: GPL-3.0-or-later
// The channel on Linux: a local socket per window, named for its process.
// Plain sockets under Qt's event loop: Qt Network would be one more library
// to load at every start, which costs about as much as the window's own work.
#include "WindowChannel.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// A question is a canonical path and a newline, the answer "1" or "0" and a newline.
constexpr qsizetype MaxQuestion = 64 * 1024;
constexpr int ConnectMs = 1000;
constexpr int AnswerMs = 3000;
const char SocketPrefix[] = "window-";

// The folder of the user's sockets, made when missing; empty when it cannot
// be had or is not the user's own alone, for a socket there could be anyone's.
QString ChannelFolder()
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    const QString folder = !runtime.isEmpty() && QFileInfo(QFile::decodeName(runtime)).isDir()
        ? QFile::decodeName(runtime) + QStringLiteral("/ilvor")
        : QDir::tempPath() + QStringLiteral("/ilvor-%1").arg(::getuid());
    const QByteArray native = QFile::encodeName(folder);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return {};
    struct stat status {};
    if (::lstat(native.constData(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != ::getuid()
        || (status.st_mode & 077) != 0)
        return {};
    return folder;
}

QString SocketName(qint64 pid)
{
    return QString::fromLatin1(SocketPrefix) + QString::number(pid);
}

// The socket's address; false when the path is too long for one.
bool AddressOf(const QString &path, sockaddr_un *address)
{
    const QByteArray native = QFile::encodeName(path);
    *address = {};
    address->sun_family = AF_UNIX;
    if (size_t(native.size()) >= sizeof address->sun_path)
        return false;
    std::memcpy(address->sun_path, native.constData(), size_t(native.size()));
    return true;
}

// A socket whose process is gone: a run that was killed or crashed.
bool IsLeftBehind(const QString &name)
{
    bool ok = false;
    const qint64 pid = name.mid(int(std::strlen(SocketPrefix))).toLongLong(&ok);
    return ok && pid > 0 && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

bool WaitFor(int fd, short events, int timeoutMs)
{
    pollfd entry{fd, events, 0};
    int ready;
    do {
        ready = ::poll(&entry, 1, timeoutMs);
    } while (ready < 0 && errno == EINTR);
    return ready == 1 && (entry.revents & events);
}

// One later start's question, read as it comes and answered once whole.
class Caller : public QObject {
public:
    Caller(int fd, const TWindowChannel::Question &question, QObject *parent)
        : QObject(parent)
        , m_fd(fd)
        , m_question(question)
        , m_notifier(fd, QSocketNotifier::Read, this)
    {
        connect(&m_notifier, &QSocketNotifier::activated, this, &Caller::Read);
        // A caller that never finishes its question is let go.
        QTimer::singleShot(AnswerMs, this, &Caller::Finish);
    }

    ~Caller() override { ::close(m_fd); }

private:
    void Read()
    {
        char buffer[4096];
        const ssize_t n = ::recv(m_fd, buffer, sizeof buffer, 0);
        if (n < 0 && (errno == EAGAIN || errno == EINTR))
            return;
        if (n <= 0) {
            Finish();
            return;
        }
        m_line.append(buffer, qsizetype(n));
        const qsizetype end = m_line.indexOf('\n');
        if (end < 0) {
            if (m_line.size() > MaxQuestion)
                Finish();
            return;
        }
        const bool shows = m_question && m_question(QFile::decodeName(m_line.left(end)));
        // Two bytes always fit into an empty socket's buffer.
        (void)::send(m_fd, shows ? "1\n" : "0\n", 2, MSG_NOSIGNAL);
        Finish();
    }

    void Finish()
    {
        m_notifier.setEnabled(false);
        deleteLater();
    }

    int m_fd;
    const TWindowChannel::Question &m_question;
    QSocketNotifier m_notifier;
    QByteArray m_line;
};

} // namespace

struct TWindowChannel::Private {
    int Fd = -1;
    QString Path;
    Question Asked;
    QSocketNotifier *Notifier = nullptr;
};

TWindowChannel::TWindowChannel(QObject *parent)
    : QObject(parent)
    , d(std::make_unique<Private>())
{
}

TWindowChannel::~TWindowChannel()
{
    if (d->Fd >= 0) {
        ::close(d->Fd);
        ::unlink(QFile::encodeName(d->Path).constData());
    }
}

bool TWindowChannel::Listen(quintptr window, Question question, QString *error)
{
    Q_UNUSED(window);
    const QString folder = ChannelFolder();
    if (folder.isEmpty()) {
        *error = QStringLiteral("Cannot make the folder of the window channel");
        return false;
    }
    const QString path = folder + u'/' + SocketName(QCoreApplication::applicationPid());
    sockaddr_un address;
    if (!AddressOf(path, &address)) {
        *error = QStringLiteral("Cannot listen on %1: the name is too long").arg(path);
        return false;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        *error = QStringLiteral("Cannot listen on %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    // A socket of this process' number can only be one a killed run left.
    ::unlink(address.sun_path);
    if (::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0 || ::listen(fd, 8) != 0) {
        *error = QStringLiteral("Cannot listen on %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        ::close(fd);
        return false;
    }
    d->Fd = fd;
    d->Path = path;
    d->Asked = std::move(question);
    d->Notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(d->Notifier, &QSocketNotifier::activated, this, [this] {
        for (;;) {
            const int caller = ::accept4(d->Fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (caller < 0)
                return;
            new Caller(caller, d->Asked, this);
        }
    });
    return true;
}

bool AskRunningWindows(const QString &path)
{
    const QString file = QFileInfo(path).canonicalFilePath();
    if (file.isEmpty())
        return false;
    const QString folder = ChannelFolder();
    if (folder.isEmpty())
        return false;
    const QDir dir(folder);
    const QString self = SocketName(QCoreApplication::applicationPid());
    const QByteArray question = QFile::encodeName(file) + '\n';
    for (const QString &name : dir.entryList({QString::fromLatin1(SocketPrefix) + u'*'}, QDir::System | QDir::Files)) {
        sockaddr_un address;
        if (name == self || !AddressOf(dir.filePath(name), &address))
            continue;
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return false;
        const int connected = ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address);
        if (connected != 0 && errno != EAGAIN && errno != EINPROGRESS) {
            if ((errno == ECONNREFUSED || errno == ENOENT) && IsLeftBehind(name))
                ::unlink(address.sun_path);
            ::close(fd);
            continue;
        }
        QByteArray answer;
        if ((connected == 0 || WaitFor(fd, POLLOUT, ConnectMs))
            && ::send(fd, question.constData(), size_t(question.size()), MSG_NOSIGNAL) == ssize_t(question.size())) {
            char buffer[16];
            while (!answer.contains('\n') && WaitFor(fd, POLLIN, AnswerMs)) {
                const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
                if (n <= 0)
                    break;
                answer.append(buffer, qsizetype(n));
            }
        }
        ::close(fd);
        if (answer.startsWith("1\n"))
            return true;
    }
    return false;
}

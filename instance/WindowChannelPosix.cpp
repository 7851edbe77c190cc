// SPDX-License-Identifier: GPL-3.0-or-later
// The channel on Linux: a local socket per window, named for its process.
// Plain sockets under Qt's event loop: Qt Network would be one more library
// to load at every start, which costs about as much as the window's own work.
#include "WindowChannel.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <optional>
#include <vector>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// A question is a canonical path and a newline, the answer "1" or "0" and a
// newline. The request "frame" and a newline (no canonical path is that) is
// answered "frame X Y LEFT TOP RIGHT BOTTOM" and a newline: the frame's corner
// and margins; a window of a program before the request answers "0". The
// request "forward" and a newline is answered "1" by a window that comes to
// the front.
constexpr qsizetype MaxQuestion = 64 * 1024;
constexpr int ConnectMs = 1000;
constexpr int AnswerMs = 3000;
// All the windows' frames, however many there are and however slow they are.
constexpr int FramesMs = 1000;
constexpr qsizetype MaxAnswer = 128;
// More windows than anyone keeps open; the rest are not asked.
constexpr size_t MaxWindows = 256;
const char SocketPrefix[] = "window-";
const QByteArray FrameRequest = QByteArrayLiteral("frame");
const QByteArray ForwardRequest = QByteArrayLiteral("forward");
// Farther than any screen reaches, or wider than any frame.
constexpr int MaxCoordinate = 1 << 20;
constexpr int MaxMargin = 4096;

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

QByteArray FrameAnswer(const WindowFrame &frame)
{
    const QMargins &m = frame.Margins;
    return FrameRequest + ' ' + QByteArray::number(frame.Corner.x()) + ' ' + QByteArray::number(frame.Corner.y())
        + ' ' + QByteArray::number(m.left()) + ' ' + QByteArray::number(m.top()) + ' '
        + QByteArray::number(m.right()) + ' ' + QByteArray::number(m.bottom()) + '\n';
}

// The frame a window told, or nothing for anything else.
std::optional<WindowFrame> ParsedFrame(const QByteArray &answer)
{
    if (!answer.endsWith('\n'))
        return std::nullopt;
    const QList<QByteArray> parts = answer.chopped(1).split(' ');
    if (parts.size() != 7 || parts[0] != FrameRequest)
        return std::nullopt;
    int numbers[6];
    for (int i = 0; i < 6; ++i) {
        bool ok = false;
        numbers[i] = parts[i + 1].toInt(&ok);
        const int limit = i < 2 ? MaxCoordinate : MaxMargin;
        const int low = i < 2 ? -MaxCoordinate : 0;
        if (!ok || numbers[i] < low || numbers[i] > limit || QByteArray::number(numbers[i]) != parts[i + 1])
            return std::nullopt;
    }
    return WindowFrame{QPoint(numbers[0], numbers[1]), QMargins(numbers[2], numbers[3], numbers[4], numbers[5])};
}

// The other windows' socket names, this process' own left out.
QStringList OtherWindows(const QDir &dir)
{
    QStringList names = dir.entryList({QString::fromLatin1(SocketPrefix) + u'*'}, QDir::System | QDir::Files);
    names.removeAll(SocketName(QCoreApplication::applicationPid()));
    return names;
}

// A socket connecting to the window listening at the name, or -1 when none
// listens there; a socket a killed run left behind is removed. connected
// tells whether the connection is made already or still being made.
int ConnectTo(const QDir &dir, const QString &name, bool *connected)
{
    sockaddr_un address;
    if (!AddressOf(dir.filePath(name), &address))
        return -1;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    *connected = ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    if (!*connected && errno != EAGAIN && errno != EINPROGRESS) {
        if ((errno == ECONNREFUSED || errno == ENOENT) && IsLeftBehind(name))
            ::unlink(address.sun_path);
        ::close(fd);
        return -1;
    }
    return fd;
}

bool SendWhole(int fd, const QByteArray &line)
{
    return ::send(fd, line.constData(), size_t(line.size()), MSG_NOSIGNAL) == ssize_t(line.size());
}

// Sends the line to the window listening at the name and reads its answer,
// one line of at most MaxAnswer bytes, within the times; empty when it cannot
// be reached or answers nothing of that kind.
QByteArray Exchange(const QDir &dir, const QString &name, const QByteArray &line)
{
    bool connected = false;
    const int fd = ConnectTo(dir, name, &connected);
    if (fd < 0)
        return {};
    QByteArray answer;
    if ((connected || WaitFor(fd, POLLOUT, ConnectMs)) && SendWhole(fd, line)) {
        char buffer[64];
        while (!answer.contains('\n') && answer.size() <= MaxAnswer && WaitFor(fd, POLLIN, AnswerMs)) {
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0)
                break;
            answer.append(buffer, qsizetype(n));
        }
    }
    ::close(fd);
    return answer.size() > MaxAnswer ? QByteArray() : answer;
}

// One later start's question, read as it comes and answered once whole.
class Caller : public QObject {
public:
    Caller(int fd, const TWindowChannel::Question &question, const TWindowChannel::Forward &forward,
           const TWindowChannel::Place &place, QObject *parent)
        : QObject(parent)
        , m_fd(fd)
        , m_question(question)
        , m_forward(forward)
        , m_place(place)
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
        const QByteArray request = m_line.left(end);
        QByteArray answer;
        if (request == FrameRequest && m_place) {
            answer = FrameAnswer(m_place());
        } else if (request == ForwardRequest) {
            answer = m_forward ? "1\n" : "0\n";
            if (m_forward)
                QMetaObject::invokeMethod(parent(), m_forward, Qt::QueuedConnection);
        } else
            answer = m_question && m_question(QFile::decodeName(request)) ? "1\n" : "0\n";
        // A line this short always fits into an empty socket's buffer.
        (void)::send(m_fd, answer.constData(), size_t(answer.size()), MSG_NOSIGNAL);
        Finish();
    }

    void Finish()
    {
        m_notifier.setEnabled(false);
        deleteLater();
    }

    int m_fd;
    const TWindowChannel::Question &m_question;
    const TWindowChannel::Forward &m_forward;
    const TWindowChannel::Place &m_place;
    QSocketNotifier m_notifier;
    QByteArray m_line;
};

} // namespace

struct TWindowChannel::Private {
    int Fd = -1;
    QString Path;
    Question Asked;
    Forward Forwarded;
    Place Where;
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

bool TWindowChannel::Listen(quintptr window, Question question, Forward forward, QString *error)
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
    d->Forwarded = std::move(forward);
    d->Notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(d->Notifier, &QSocketNotifier::activated, this, [this] {
        for (;;) {
            const int caller = ::accept4(d->Fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (caller < 0)
                return;
            new Caller(caller, d->Asked, d->Forwarded, d->Where, this);
        }
    });
    return true;
}

void TWindowChannel::TellPlace(Place place)
{
    d->Where = std::move(place);
}

std::optional<RunningWindow> RunningWindowShowing(const QString &path)
{
    const QString file = QFileInfo(path).canonicalFilePath();
    if (file.isEmpty())
        return std::nullopt;
    const QString folder = ChannelFolder();
    if (folder.isEmpty())
        return std::nullopt;
    const QDir dir(folder);
    const QByteArray question = QFile::encodeName(file) + '\n';
    for (const QString &name : OtherWindows(dir)) {
        if (Exchange(dir, name, question).startsWith("1\n"))
            return RunningWindow{name};
    }
    return std::nullopt;
}

bool BringForward(const RunningWindow &window)
{
    const QString folder = ChannelFolder();
    if (folder.isEmpty() || !window.Address.startsWith(QLatin1String(SocketPrefix)) || window.Address.contains(u'/'))
        return false;
    return Exchange(QDir(folder), window.Address, ForwardRequest + '\n').startsWith("1\n");
}

QList<WindowFrame> RunningWindowFrames()
{
    const QString folder = ChannelFolder();
    if (folder.isEmpty())
        return {};
    const QDir dir(folder);
    const QByteArray request = FrameRequest + '\n';
    // All asked at once, so that a window that answers nothing holds up no other.
    struct Asked {
        int Fd;
        bool Sent;
        QByteArray Answer;
    };
    std::vector<Asked> asked;
    for (const QString &name : OtherWindows(dir)) {
        if (asked.size() >= MaxWindows)
            break;
        bool connected = false;
        const int fd = ConnectTo(dir, name, &connected);
        if (fd < 0)
            continue;
        if (connected && !SendWhole(fd, request)) {
            ::close(fd);
            continue;
        }
        asked.push_back({fd, connected, {}});
    }
    const QDeadlineTimer deadline(FramesMs);
    std::vector<pollfd> waiting;
    std::vector<Asked *> waitingFor;
    for (;;) {
        waiting.clear();
        waitingFor.clear();
        for (Asked &one : asked) {
            if (one.Fd >= 0) {
                waiting.push_back({one.Fd, short(one.Sent ? POLLIN : POLLOUT), 0});
                waitingFor.push_back(&one);
            }
        }
        const int left = int(deadline.remainingTime());
        if (waiting.empty() || left <= 0)
            break;
        const int ready = ::poll(waiting.data(), nfds_t(waiting.size()), left);
        if (ready < 0 && errno != EINTR)
            break;
        for (size_t i = 0; ready > 0 && i < waiting.size(); ++i) {
            Asked &one = *waitingFor[i];
            if (waiting[i].revents == 0)
                continue;
            bool done = false;
            if (!one.Sent) {
                one.Sent = (waiting[i].revents & POLLOUT) && SendWhole(one.Fd, request);
                done = !one.Sent;
            } else {
                char buffer[64];
                const ssize_t n = ::recv(one.Fd, buffer, sizeof buffer, 0);
                if (n > 0)
                    one.Answer.append(buffer, qsizetype(n));
                done = (n <= 0 && errno != EAGAIN && errno != EINTR) || n == 0 || one.Answer.contains('\n')
                    || one.Answer.size() > MaxAnswer;
            }
            if (done) {
                ::close(one.Fd);
                one.Fd = -1;
            }
        }
    }
    QList<WindowFrame> frames;
    for (Asked &one : asked) {
        if (one.Fd >= 0)
            ::close(one.Fd);
        if (const std::optional<WindowFrame> frame = ParsedFrame(one.Answer))
            frames << *frame;
    }
    return frames;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// The channel on Linux: a local socket per window, named for its process.
#include "WindowChannel.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A question is a canonical path and a newline, the answer "1" or "0" and a newline.
constexpr qint64 MaxQuestion = 64 * 1024;
constexpr int ConnectMs = 1000;
constexpr int AnswerMs = 3000;
const QString SocketPrefix = QStringLiteral("window-");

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

// A socket whose process is gone: a run that was killed or crashed.
bool IsLeftBehind(const QString &name)
{
    bool ok = false;
    const qint64 pid = name.mid(SocketPrefix.size()).toLongLong(&ok);
    return ok && pid > 0 && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

} // namespace

struct TWindowChannel::Private {
    QLocalServer Server;
    Question Asked;
};

TWindowChannel::TWindowChannel(QObject *parent)
    : QObject(parent)
    , d(std::make_unique<Private>())
{
}

TWindowChannel::~TWindowChannel() = default;

bool TWindowChannel::Listen(quintptr window, Question question, QString *error)
{
    Q_UNUSED(window);
    const QString folder = ChannelFolder();
    if (folder.isEmpty()) {
        *error = QStringLiteral("Cannot make the folder of the window channel");
        return false;
    }
    d->Asked = std::move(question);
    const QString name = folder + u'/' + SocketPrefix + QString::number(QCoreApplication::applicationPid());
    // A socket of this process' number can only be one a killed run left.
    QLocalServer::removeServer(name);
    if (!d->Server.listen(name)) {
        *error = QStringLiteral("Cannot listen on %1: %2").arg(name, d->Server.errorString());
        return false;
    }
    connect(&d->Server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = d->Server.nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            // A caller that never finishes its question is let go.
            QTimer::singleShot(AnswerMs, socket, [socket] { socket->abort(); });
            connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
                if (!socket->canReadLine()) {
                    if (socket->bytesAvailable() > MaxQuestion)
                        socket->abort();
                    return;
                }
                const QByteArray line = socket->readLine(MaxQuestion).trimmed();
                const bool shows = d->Asked && d->Asked(QFile::decodeName(line));
                socket->write(shows ? "1\n" : "0\n");
                socket->disconnectFromServer();
            });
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
    const QString self = SocketPrefix + QString::number(QCoreApplication::applicationPid());
    for (const QString &name : dir.entryList({SocketPrefix + u'*'}, QDir::System | QDir::Files)) {
        if (name == self)
            continue;
        QLocalSocket socket;
        socket.connectToServer(dir.filePath(name));
        if (!socket.waitForConnected(ConnectMs)) {
            if (IsLeftBehind(name))
                QFile::remove(dir.filePath(name));
            continue;
        }
        socket.write(QFile::encodeName(file) + '\n');
        if (!socket.waitForBytesWritten(AnswerMs))
            continue;
        QByteArray answer;
        while (!answer.contains('\n') && socket.waitForReadyRead(AnswerMs))
            answer += socket.readAll();
        if (answer.trimmed() == "1")
            return true;
    }
    return false;
}

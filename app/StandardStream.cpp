// SPDX-License-Identifier: GPL-3.0-or-later
#include "StandardStream.h"

#include <QTextStream>

#include <cstdio>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

// Passes what is written to a Qt device on to stdout or stderr. open() finds out once whether the
// channel is a Windows console, and writeData() goes by that flag: wide characters for a console,
// the bytes unchanged otherwise. Both ways leave nothing waiting in the C library's buffer after a
// successful write.
std::FILE *File(StandardStream::Channel channel)
{
    return channel == StandardStream::Channel::Output ? stdout : stderr;
}

#ifdef Q_OS_WIN
HANDLE Handle(StandardStream::Channel channel)
{
    return ::GetStdHandle(channel == StandardStream::Channel::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
}
#endif

} // namespace

StandardStream::StandardStream(Channel channel)
    : m_channel(channel)
{
}

StandardStream::~StandardStream()
{
    if (isOpen())
        close();
}

bool StandardStream::open(OpenMode mode)
{
    // ReadWrite contains the ReadOnly bit, so it is refused too.
    if (mode & ReadOnly)
        return false;
#ifdef Q_OS_WIN
    DWORD consoleMode = 0;
    // GetConsoleMode succeeds only for a console handle; a file or a pipe leaves the flag false.
    m_console = ::GetConsoleMode(Handle(m_channel), &consoleMode) != 0;
#endif
    return QIODevice::open(mode | Unbuffered);
}

qint64 StandardStream::readData(char *, qint64)
{
    return -1;
}

qint64 StandardStream::writeData(const char *data, qint64 size)
{
#ifdef Q_OS_WIN
    if (m_console) {
        // What the C library holds goes first, so that the lines keep their order.
        std::fflush(File(m_channel));
        // The decoder keeps an unfinished character for the next call, so the text can be empty
        // here; the loop is then skipped and the bytes still count as written.
        const QString text = m_decoder.decode(QByteArrayView(data, size));
        const auto *wide = reinterpret_cast<const wchar_t *>(text.utf16());
        qsizetype left = text.size();
        while (left > 0) {
            DWORD written = 0;
            // At most 8192 UTF-16 units go out per call: 20000 take 8192, 8192 and 3616 when each
            // call writes all it is given.
            if (!::WriteConsoleW(Handle(m_channel), wide, DWORD(qMin<qsizetype>(left, 8192)), &written, nullptr)
                || written == 0)
                return -1;
            wide += written;
            left -= written;
        }
        // The caller counts UTF-8 bytes, not the UTF-16 units written.
        return size;
    }
#endif
    std::FILE *file = File(m_channel);
    if (std::fwrite(data, 1, size_t(size), file) != size_t(size))
        return -1;
    std::fflush(file);
    return size;
}

void WriteErrorLine(const QString &line)
{
    StandardStream device(StandardStream::Channel::Error);
    device.open(QIODevice::WriteOnly);
    // The temporary text stream flushes into the device when it is destroyed at the end of this
    // statement, while the device is still open.
    QTextStream(&device) << line << '\n';
}

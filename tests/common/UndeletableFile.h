// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A file that stays readable but that no one, root included, can remove while
// this lives: on Linux marked immutable (needs root and a file system that
// knows the flag), on Windows held open without sharing its deletion. Not ok()
// when it cannot be had here; reason() says why.

#include <QDir>
#include <QString>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>
#endif

class UndeletableFile {
public:
    explicit UndeletableFile(const QString &path)
    {
#ifdef Q_OS_WIN
        m_handle = ::CreateFileW(QDir::toNativeSeparators(path).toStdWString().c_str(), GENERIC_READ,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                 nullptr);
        if (m_handle == INVALID_HANDLE_VALUE)
            m_reason = QStringLiteral("cannot hold %1 open: error %2").arg(path).arg(::GetLastError());
#else
        m_fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        int flags = 0;
        if (m_fd < 0 || ::ioctl(m_fd, FS_IOC_GETFLAGS, &flags) != 0) {
            m_reason = QStringLiteral("cannot read the flags of %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
            return;
        }
        flags |= FS_IMMUTABLE_FL;
        if (::ioctl(m_fd, FS_IOC_SETFLAGS, &flags) != 0) {
            m_reason = QStringLiteral("cannot mark %1 immutable: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
            return;
        }
        m_immutable = true;
#endif
    }

    ~UndeletableFile()
    {
#ifdef Q_OS_WIN
        if (m_handle != INVALID_HANDLE_VALUE)
            ::CloseHandle(m_handle);
#else
        int flags = 0;
        if (m_immutable && ::ioctl(m_fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags &= ~FS_IMMUTABLE_FL;
            ::ioctl(m_fd, FS_IOC_SETFLAGS, &flags);
        }
        if (m_fd >= 0)
            ::close(m_fd);
#endif
    }

    UndeletableFile(const UndeletableFile &) = delete;
    UndeletableFile &operator=(const UndeletableFile &) = delete;

    bool ok() const { return m_reason.isEmpty(); }
    QString reason() const { return m_reason; }

    // What the file layer says when the removal fails.
    static QString RemovalFailure()
    {
#ifdef Q_OS_WIN
        return QStringLiteral("I/O error 32");
#else
        return QStringLiteral("File access denied");
#endif
    }

private:
    QString m_reason;
#ifdef Q_OS_WIN
    HANDLE m_handle = INVALID_HANDLE_VALUE;
#else
    int m_fd = -1;
    bool m_immutable = false;
#endif
};

// SPDX-License-Identifier: GPL-3.0-or-later
#include "FilePath.h"

#include "SystemErrorText.h"


#include <cerrno>
#include <climits>
#include <cstdlib>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The folder that holds the file of that native path.
QByteArray FolderOf(const QByteArray &native)
{
    const qsizetype slash = native.lastIndexOf('/');
    return slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : native.left(slash);
}

// The error for a failed system call on the file of that native path, with
// SystemErrorText's message (whose ENOENT wording looks at the folder).
FileError SystemFileError(int error, const QByteArray &native)
{
    bool folderExists = true;
    if (error == ENOENT) {
        struct stat info;
        folderExists = ::stat(FolderOf(native).constData(), &info) == 0 && S_ISDIR(info.st_mode);
    }
    return FileError(SystemErrorText(error, folderExists));
}

[[noreturn]] void Fail(int error, const QByteArray &native)
{
    throw SystemFileError(error, native);
}

// 0, or the error number of the write that failed.
int WriteAll(int fd, const QByteArray &bytes)
{
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        data += n;
        left -= n;
    }
    return 0;
}

// The new file until it has been renamed into place.
class TemporaryFile {
public:
    explicit TemporaryFile(const QByteArray &target) : m_name(target + ".XXXXXX")
    {
        m_fd = ::mkostemp(m_name.data(), O_CLOEXEC);
        if (m_fd < 0)
            m_error = errno;
    }
    ~TemporaryFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        if (m_error == 0 && !m_renamed)
            ::unlink(m_name.constData());
    }
    TemporaryFile(const TemporaryFile &) = delete;
    TemporaryFile &operator=(const TemporaryFile &) = delete;

    int fd() const { return m_fd; }
    int error() const { return m_error; }
    const QByteArray &name() const { return m_name; }

    // 0, or the error number of the close.
    int Close()
    {
        const int fd = std::exchange(m_fd, -1);
        return ::close(fd) == 0 || errno == EINTR ? 0 : errno;
    }
    void Renamed() { m_renamed = true; }

private:
    QByteArray m_name;
    int m_fd = -1;
    int m_error = 0;
    bool m_renamed = false;
};

// A rename or a removal lasts only once the folder's entry is on the disk too.
void SyncFolderOf(const QByteArray &target)
{
    const QByteArray folder = FolderOf(target);
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        Fail(errno, folder);
    // Some file systems cannot sync a folder at all; their renames are as safe as they get.
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL;
    const int error = errno;
    ::close(fd);
    if (!synced)
        Fail(error, folder);
}

} // namespace

void ReplaceFile(const QString &path, const QByteArray &bytes)
{
    QByteArray target = NativePath(path);
    if (target.isEmpty())
        throw FileError(SystemErrorText(ENOENT, false));

    struct stat info;
    if (::lstat(target.constData(), &info) == 0 && S_ISLNK(info.st_mode)) {
        // Saved through the link, as an editor would; a dangling link names the file to make.
        char resolved[PATH_MAX];
        if (::realpath(target.constData(), resolved))
            target = resolved;
    }
    mode_t mode = 0;
    if (::stat(target.constData(), &info) == 0) {
        if (S_ISDIR(info.st_mode))
            Fail(EISDIR, target);
        if (!S_ISREG(info.st_mode))
            throw FileError(NotRegularFileText());
        if (::faccessat(AT_FDCWD, target.constData(), W_OK, AT_EACCESS) != 0)
            Fail(errno, target);
        mode = info.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }

    TemporaryFile file(target);
    if (file.fd() < 0)
        Fail(file.error(), target);
    if (::fchmod(file.fd(), mode) != 0)
        Fail(errno, target);
    if (const int error = WriteAll(file.fd(), bytes))
        Fail(error, target);
    // A full disk may show only when the data reach it.
    if (::fsync(file.fd()) != 0 && errno != EINVAL)
        Fail(errno, target);
    if (const int error = file.Close())
        Fail(error, target);
    if (::rename(file.name().constData(), target.constData()) != 0)
        Fail(errno, target);
    file.Renamed();
    SyncFolderOf(target);
}

void RemoveFile(const QString &path)
{
    const QByteArray target = NativePath(path);
    if (target.isEmpty())
        throw FileError(SystemErrorText(ENOENT, false));
    if (::unlink(target.constData()) != 0) {
        if (errno == ENOENT)
            return;
        Fail(errno, target);
    }
    SyncFolderOf(target);
}

ReadableFile::ReadableFile(ReadableFile &&other) noexcept
    : m_handle(std::exchange(other.m_handle, -1))
{
}

ReadableFile::~ReadableFile()
{
    if (m_handle >= 0)
        ::close(static_cast<int>(m_handle));
}

ReadableFile ReadableFile::Open(const QString &path)
{
    if (path.isEmpty())
        throw FileError(SystemErrorText(ENOENT, false));
    // Without blocking, so that a pipe without a writer cannot hold the open.
    const QByteArray native = NativePath(path);
    ReadableFile file;
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        Fail(errno, native);
    file.m_handle = fd;

    struct stat info;
    if (::fstat(fd, &info) != 0)
        Fail(errno, native);
    if (S_ISDIR(info.st_mode))
        Fail(EISDIR, native);
    // A pipe or a device may never end, or never give a byte.
    if (!S_ISREG(info.st_mode))
        throw FileError(NotRegularFileText());
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
        Fail(errno, native);
    return file;
}

qint64 ReadableFile::Read(char *buffer, qint64 size)
{
    for (;;) {
        const ssize_t n = ::read(static_cast<int>(m_handle), buffer, static_cast<size_t>(size));
        if (n >= 0)
            return n;
        if (errno != EINTR)
            throw FileError(SystemErrorText(errno));
    }
}

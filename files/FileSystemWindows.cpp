// SPDX-License-Identifier: GPL-3.0-or-later
#include "FilePath.h"

#include "SystemErrorText.h"

#include <QDir>
#include <QRandomGenerator>

#include <string>
#include <utility>

#include <windows.h>
// The system names its ReplaceFileA and ReplaceFileW so; ours keeps its name.
#undef ReplaceFile

namespace {

[[noreturn]] void Fail(DWORD error)
{
    throw FileError(SystemErrorText(int(error)));
}

std::wstring WidePath(const QString &path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

// CON, PRN, AUX, NUL, COM1..COM9 and LPT1..LPT9 name a device in every
// folder and with any extension; a name in the \\.\ space is a device or a
// pipe. Each is refused as a device is on Linux, before it is opened.
bool IsDeviceName(const QString &path)
{
    const QString native = QDir::toNativeSeparators(path);
    if (native.startsWith(QStringLiteral("\\\\.\\")) || native.startsWith(QStringLiteral("\\\\?\\GLOBALROOT"), Qt::CaseInsensitive))
        return true;
    QString name = native.mid(native.lastIndexOf(u'\\') + 1);
    name = name.left(name.indexOf(u'.') < 0 ? name.size() : name.indexOf(u'.'));
    if (name.size() >= 2 && name[1] == u':') // "C:NUL" names NUL too
        name = name.mid(2);
    while (name.endsWith(u' '))
        name.chop(1);
    name = name.toUpper();
    static const QStringList devices = {QStringLiteral("CON"), QStringLiteral("PRN"), QStringLiteral("AUX"),
                                        QStringLiteral("NUL"), QStringLiteral("CONIN$"), QStringLiteral("CONOUT$")};
    if (devices.contains(name))
        return true;
    return name.size() == 4 && (name.startsWith(QStringLiteral("COM")) || name.startsWith(QStringLiteral("LPT")))
        && name[3] >= u'1' && name[3] <= u'9';
}

class Handle {
public:
    Handle() = default;
    explicit Handle(HANDLE handle) : m_handle(handle) {}
    ~Handle() { Close(); }
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;

    HANDLE get() const { return m_handle; }
    bool valid() const { return m_handle != INVALID_HANDLE_VALUE; }
    void reset(HANDLE handle)
    {
        Close();
        m_handle = handle;
    }
    // 0, or the error code of the close.
    DWORD Close()
    {
        const HANDLE handle = std::exchange(m_handle, INVALID_HANDLE_VALUE);
        if (handle == INVALID_HANDLE_VALUE)
            return 0;
        return ::CloseHandle(handle) ? 0 : ::GetLastError();
    }

private:
    HANDLE m_handle = INVALID_HANDLE_VALUE;
};

// The new file beside the target until it is put in its place.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::wstring &target)
    {
        // A name of its own: six random letters, as mkstemp makes on Linux.
        static const wchar_t letters[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::wstring name = target + L'.';
            for (int i = 0; i < 6; ++i)
                name += letters[QRandomGenerator::system()->bounded(62)];
            m_file.reset(::CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                       FILE_ATTRIBUTE_NORMAL, nullptr));
            if (m_file.valid()) {
                m_name = std::move(name);
                return;
            }
            m_error = ::GetLastError();
            if (m_error != ERROR_FILE_EXISTS && m_error != ERROR_ALREADY_EXISTS)
                return;
        }
    }
    ~TemporaryFile()
    {
        m_file.Close();
        if (!m_name.empty() && !m_renamed)
            ::DeleteFileW(m_name.c_str());
    }
    TemporaryFile(const TemporaryFile &) = delete;
    TemporaryFile &operator=(const TemporaryFile &) = delete;

    bool valid() const { return m_file.valid(); }
    DWORD error() const { return m_error; }
    HANDLE handle() const { return m_file.get(); }
    const std::wstring &name() const { return m_name; }
    DWORD Close() { return m_file.Close(); }
    void Renamed() { m_renamed = true; }

private:
    Handle m_file;
    std::wstring m_name;
    DWORD m_error = 0;
    bool m_renamed = false;
};

// 0, or the error code of the write that failed.
DWORD WriteAll(HANDLE file, const QByteArray &bytes)
{
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const DWORD chunk = DWORD(qMin<qsizetype>(left, 1 << 30));
        DWORD written = 0;
        if (!::WriteFile(file, data, chunk, &written, nullptr))
            return ::GetLastError();
        data += written;
        left -= written;
    }
    return 0;
}

} // namespace

void ReplaceFile(const QString &path, const QByteArray &bytes)
{
    if (path.isEmpty())
        Fail(ERROR_PATH_NOT_FOUND);
    if (IsDeviceName(path))
        throw FileError(NotRegularFileText());
    const std::wstring target = WidePath(path);

    const DWORD attributes = ::GetFileAttributesW(target.c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (exists && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        Fail(ERROR_ACCESS_DENIED);
    // A read-only file is not written, as Linux refuses one without write permission.
    if (exists && (attributes & FILE_ATTRIBUTE_READONLY))
        Fail(ERROR_ACCESS_DENIED);
    if (exists) {
        // The rename needs to delete the old file: one another program holds
        // open without sharing that fails here, before anything is written.
        const Handle old(::CreateFileW(target.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                       nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!old.valid())
            Fail(::GetLastError());
    }

    TemporaryFile file(target);
    if (!file.valid())
        Fail(file.error());
    if (const DWORD error = WriteAll(file.handle(), bytes))
        Fail(error);
    // A full disk may show only when the data reach it.
    if (!::FlushFileBuffers(file.handle()))
        Fail(::GetLastError());
    if (const DWORD error = file.Close())
        Fail(error);
    if (exists) {
        // The old file's attributes go to the new one, as Linux keeps the mode.
        constexpr DWORD kept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE
                               | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
        if (!::SetFileAttributesW(file.name().c_str(), (attributes & kept) ? (attributes & kept) : FILE_ATTRIBUTE_NORMAL))
            Fail(::GetLastError());
    }
    // One rename over the old file, so that at every moment the name holds
    // the old file or the new one. ReplaceFileW moves the old file aside
    // first (Wine's in two steps), and a kill between them leaves neither.
    if (!::MoveFileExW(file.name().c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        Fail(::GetLastError());
    file.Renamed();
}

void RemoveFile(const QString &path)
{
    if (path.isEmpty())
        Fail(ERROR_PATH_NOT_FOUND);
    if (IsDeviceName(path))
        throw FileError(NotRegularFileText());
    if (!::DeleteFileW(WidePath(path).c_str())) {
        const DWORD error = ::GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
            return;
        Fail(error);
    }
}

ReadableFile::ReadableFile(ReadableFile &&other) noexcept
    : m_handle(std::exchange(other.m_handle, -1))
{
}

ReadableFile::~ReadableFile()
{
    if (m_handle != -1)
        ::CloseHandle(reinterpret_cast<HANDLE>(m_handle));
}

ReadableFile ReadableFile::Open(const QString &path)
{
    if (path.isEmpty())
        Fail(ERROR_PATH_NOT_FOUND);
    // A pipe or a device may never end, or never give a byte.
    if (IsDeviceName(path))
        throw FileError(NotRegularFileText());
    const HANDLE handle = ::CreateFileW(WidePath(path).c_str(), GENERIC_READ,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    // A folder cannot be opened so: "File access denied", as on Linux.
    if (handle == INVALID_HANDLE_VALUE)
        Fail(::GetLastError());
    ReadableFile file;
    file.m_handle = reinterpret_cast<qintptr>(handle);
    if (::GetFileType(handle) != FILE_TYPE_DISK)
        throw FileError(NotRegularFileText());
    return file;
}

qint64 ReadableFile::Read(char *buffer, qint64 size)
{
    DWORD n = 0;
    if (!::ReadFile(reinterpret_cast<HANDLE>(m_handle), buffer, DWORD(qMin<qint64>(size, 1 << 30)), &n, nullptr))
        Fail(::GetLastError());
    return n;
}

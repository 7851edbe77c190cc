// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FileError.h"

#include <QByteArray>
#include <QString>

// File names as a POSIX system takes them: bytes. A name that is valid UTF-8 is
// its text; a byte that is not part of valid UTF-8 is kept as the lone
// surrogate U+DC80..U+DCFF, so that any name read from the command line opens
// the file it names.
QString PathFromNative(const QByteArray &bytes);
QByteArray NativePath(const QString &path);

// The one way the program writes a file. Replaces the file at path (symbolic
// links followed) by one holding exactly the bytes: written to a new file
// beside it, synced to the disk, renamed over it and the folder synced, so
// that a failure leaves a file there as it was and no other file behind. A
// file there keeps its permissions; a new one gets 0666 less the umask. Only
// a regular file is replaced. Throws FileError with SystemErrorText's message;
// callers put their own words in front of it.
// On Windows: written beside it and flushed, given the old file's
// attributes, then renamed over it by MoveFileExW written through. Device
// names (CON, NUL, \\.\...) are refused there as devices are here.
void ReplaceFile(const QString &path, const QByteArray &bytes);

// Removes the file, if there is one, and syncs its folder. Throws FileError
// as ReplaceFile does.
void RemoveFile(const QString &path);

// A regular file open for reading, closed when it goes. A pipe or a device is
// refused before anything is read, and the open never blocks.
class ReadableFile {
public:
    // Throws FileError with SystemErrorText's message.
    static ReadableFile Open(const QString &path);

    ReadableFile(ReadableFile &&other) noexcept;
    ReadableFile(const ReadableFile &) = delete;
    ReadableFile &operator=(const ReadableFile &) = delete;
    ReadableFile &operator=(ReadableFile &&) = delete;
    ~ReadableFile();

    // Up to size bytes; 0 at the end. Throws FileError.
    qint64 Read(char *buffer, qint64 size);

private:
    ReadableFile() = default;
    // The descriptor, or on Windows the handle.
    qintptr m_handle = -1;
};

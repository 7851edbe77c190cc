// SPDX-License-Identifier: GPL-3.0-or-later
#include "DiskStamp.h"

#include "FilePath.h"

#include <QCryptographicHash>
#include <QFileInfo>

namespace {

// Larger than any file the program reads whole: not worth reading to stamp.
constexpr qint64 MaxStampedSize = qint64(16) << 20;

// The hash of the file's bytes; nothing when it cannot be read.
std::optional<QByteArray> HashOfFile(const QString &path)
{
    try {
        ReadableFile file = ReadableFile::Open(path);
        QCryptographicHash hash(QCryptographicHash::Sha256);
        char buffer[16 * 1024];
        for (qint64 n; (n = file.Read(buffer, sizeof buffer)) > 0;)
            hash.addData(QByteArrayView(buffer, n));
        return hash.result();
    } catch (const FileError &) {
        return std::nullopt;
    }
}

} // namespace

std::optional<DiskStamp> DiskStamp::OfFile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > MaxStampedSize)
        return std::nullopt;
    std::optional<QByteArray> hash = HashOfFile(path);
    if (!hash)
        return std::nullopt;
    return DiskStamp{info.size(), std::move(*hash)};
}

DiskStamp DiskStamp::OfWritten(const QByteArray &bytes)
{
    return {bytes.size(), QCryptographicHash::hash(bytes, QCryptographicHash::Sha256)};
}

bool DiskStamp::Matches(const QString &path) const
{
    const QFileInfo info(path);
    if (!info.isFile() || info.size() != Size)
        return false;
    return HashOfFile(path) == Hash;
}

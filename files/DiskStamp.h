// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// What a file held when this program last read or wrote it: its size and a
// hash of its bytes, so that a save can tell whether anyone has changed the
// file since. The time of the last change is no evidence either way: a copy
// or a touch changes it without changing a byte, and an edit within the file
// system's time resolution leaves it. Taken and compared on demand: nothing
// watches the file meanwhile.
struct DiskStamp {
    qint64 Size = -1;
    QByteArray Hash;

    // The file as it is now; nothing when it is not a regular file that can
    // be read, or is larger than any the program reads whole (16 MiB).
    static std::optional<DiskStamp> OfFile(const QString &path);
    // The file just written with these bytes: anything written over them
    // since shows as a change.
    static DiskStamp OfWritten(const QByteArray &bytes);

    // Whether the file still holds what the stamp says: the size first, and
    // when it agrees the hash of the bytes. False for a file that is gone or
    // cannot be read.
    bool Matches(const QString &path) const;

    friend bool operator==(const DiskStamp &, const DiskStamp &) = default;
};

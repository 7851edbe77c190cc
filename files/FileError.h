// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <stdexcept>

// A file that could not be read or written: a series file, a chart picture, a
// CSV file or a print. what() is the message in UTF-8. A read that failed in
// one of the file's lines also gives the line, for messages that name the
// file; the message itself does not.
class FileError : public std::runtime_error {
public:
    explicit FileError(const QString &message, int line = 0)
        : std::runtime_error(message.toStdString())
        , m_message(message)
        , m_line(line)
    {
    }

    QString message() const { return m_message; }
    // 1 for the first line; 0 when the failure is in no line of its own.
    int line() const { return m_line; }
    // The file it is about, once whoever chose the file has said; else empty.
    QString path() const { return m_path; }

    // The same failure, about the file at path unless it names one already.
    FileError About(const QString &path) const
    {
        FileError about(*this);
        if (about.m_path.isEmpty())
            about.m_path = path;
        return about;
    }

private:
    QString m_message;
    int m_line;
    QString m_path;
};

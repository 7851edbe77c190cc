// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIODevice>
#include <QString>
#include <QStringDecoder>

// Standard output or standard error as a device for a QTextStream of UTF-8
// text. On a Windows console the text goes out as wide characters, which
// cmd.exe and PowerShell show in any script whatever the console's code page;
// redirected to a file or a pipe, and on Linux, as its UTF-8 bytes.
class StandardStream : public QIODevice {
public:
    enum class Channel { Output, Error };
    explicit StandardStream(Channel channel);
    ~StandardStream() override;

    // Opens for writing; finds out whether the channel is a console.
    bool open(OpenMode mode) override;
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 size) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    Channel m_channel;
    bool m_console = false;
    // A character split between two writes waits for its end.
    QStringDecoder m_decoder{QStringDecoder::Utf8};
};

// One line of the program's own on standard error, written at once.
void WriteErrorLine(const QString &line);

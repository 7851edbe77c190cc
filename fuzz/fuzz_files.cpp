// SPDX-License-Identifier: GPL-3.0-or-later
// The files target: reads arbitrary bytes from memory and from a file on disk
// and compares the two, opens that file as the window does, writes what was
// read back through the path-based writer and reads it again, offers the
// bytes as a comment to the comment filter and the writer, and opens paths
// that fail in known ways; aborts on any result that breaks what callers rely
// on. Slower than the reader target, since every input goes through the file
// system.

#include "FilePath.h"
#include "FuzzSupport.h"
#include "IntText.h"
#include "SeriesFile.h"

#include <QBuffer>
#include <QFile>
#include <QByteArrayAlgorithms>

#include <algorithm>
#include <cstdlib>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A folder of its own for the run, on a memory file system where there is one
// so that the writer's sync costs nothing: in.ilg and out.ilg come and go,
// plain (a file), folder/ and pipe (a FIFO) stay.
class Scratch {
public:
    Scratch()
    {
        QByteArray pattern = (::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") + QByteArray("/ilvor-fuzz-XXXXXX");
        if (!::mkdtemp(pattern.data()))
            Broken("cannot make a scratch folder");
        m_folder = QString::fromLocal8Bit(pattern);
        const QByteArray plain = pattern + "/plain";
        const int fd = ::open(plain.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0 || ::close(fd) != 0 || ::mkdir((pattern + "/folder").constData(), 0700) != 0
            || ::mkfifo((pattern + "/pipe").constData(), 0600) != 0)
            Broken("cannot fill the scratch folder");
    }
    ~Scratch()
    {
        for (const char *name : {"in.ilg", "out.ilg", "missing.ilg", "plain", "pipe"})
            ::unlink(QFile::encodeName(Path(name)).constData());
        ::rmdir(QFile::encodeName(Path("folder")).constData());
        ::rmdir(QFile::encodeName(m_folder).constData());
    }
    Scratch(const Scratch &) = delete;
    Scratch &operator=(const Scratch &) = delete;

    QString Path(const char *name) const { return m_folder + u'/' + QLatin1String(name); }

    // How many names the folder holds besides the three that stay.
    int Extra() const
    {
        DIR *folder = ::opendir(QFile::encodeName(m_folder).constData());
        if (!folder)
            Broken("cannot list the scratch folder");
        int count = 0;
        while (::readdir(folder))
            ++count;
        ::closedir(folder);
        return count - 5; // ".", "..", plain, folder, pipe
    }

private:
    QString m_folder;
};

Scratch &Folder()
{
    static Scratch scratch;
    return scratch;
}

QByteArray Write(const TPotentialSeries &series)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    WriteSeriesFile(buffer, series);
    return buffer.data();
}

QString ReadPath(const QString &path, TPotentialSeries &series)
{
    try {
        ReadSeriesFile(path, series);
    } catch (const FileError &error) {
        return error.message().isNull() ? QStringLiteral("<null message>") : error.message();
    }
    return {};
}

QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
}

void PutFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        Broken("cannot write the scratch file");
}

// The same bytes from a file on disk read as they do from memory, and open as
// they read; returns the series read.
TPotentialSeries FuzzFileReader(const QByteArray &bytes)
{
    TPotentialSeries series;
    const QString failure = ReadBytes(bytes, series);
    const QString in = Folder().Path("in.ilg");
    PutFile(in, bytes);
    TPotentialSeries fromFile;
    if (ReadPath(in, fromFile) != failure || fromFile.Values != series.Values || fromFile.Comments != series.Comments
        || fromFile.LastStep != series.LastStep)
        Broken("the file reads other than the device");

    // Opening it clears what a series held and stands at the last step read,
    // or keeps the step it stood at when the read fails.
    TPotentialSeries opened;
    opened.Values.fill(-1);
    opened.Comments.fill("old");
    opened.CurrentStep = 42;
    QString openFailure;
    try {
        LoadSeries(in, opened);
    } catch (const FileError &error) {
        openFailure = error.message().isNull() ? QStringLiteral("<null message>") : error.message();
    }
    if (openFailure != failure || opened.Values != series.Values || opened.Comments != series.Comments
        || opened.LastStep != series.LastStep || opened.CurrentStep != (failure.isNull() ? series.LastStep : 42))
        Broken("opening the file gives other than reading it");
    ::unlink(QFile::encodeName(in).constData());
    return series;
}

bool AlsoUtf8(const QByteArray &bytes)
{
    return QtPrivate::isValidUtf8(bytes)
        && std::any_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// Whatever was read, completely or up to a failure, writes back through the
// path and reads back the same, unless a hexadecimal field gave a reading whose
// decimal text is too wide for the value field or the written text is valid
// UTF-8 as well.
void FuzzWriter(const TPotentialSeries &series)
{
    const QString out = Folder().Path("out.ilg");
    PutFile(out, "old");
    try {
        WriteSeriesFile(out, series);
    } catch (const FileError &error) {
        bool wide = false;
        for (int step = 1; step <= MaxStep; ++step)
            wide = wide || IntToText(series.Values[step]).size() > 9;
        if (!wide || !error.message().startsWith(QStringLiteral("Показание шага ")))
            Broken("write refused a series read from a file:", error.message());
        if (FileBytes(out) != "old" || Folder().Extra() != 1)
            Broken("a refused write touched the folder");
        ::unlink(QFile::encodeName(out).constData());
        return;
    }
    const QByteArray written = FileBytes(out);
    if (written != Write(series))
        Broken("the file holds other bytes than the device got");
    TPotentialSeries again;
    const QString againFailure = ReadPath(out, again);
    // Windows-1251 text that happens to be valid UTF-8 holding more than ASCII
    // (a capital letter before some of its punctuation) reads back as UTF-8.
    if (AlsoUtf8(written)) {
        ::unlink(QFile::encodeName(out).constData());
        return;
    }
    if (!againFailure.isNull())
        Broken("own file does not read:", againFailure);
    if (again.Values != series.Values || again.Comments != series.Comments)
        Broken("own file reads back different");
    if (Write(again) != written)
        Broken("writing is not stable");
    ::unlink(QFile::encodeName(out).constData());
    if (Folder().Extra() != 0)
        Broken("the writer left a file behind");
}

// The bytes as a typed comment: the filter keeps what can be stored, and the
// writer takes exactly the comments the check accepts, and a NUL besides.
void FuzzComment(const QByteArray &bytes, int step)
{
    const QString comment = QString::fromUtf8(bytes);
    const bool storable = IsStorableComment(comment);
    const QString kept = StorableComment(comment);
    if (!IsStorableComment(kept) || (storable && kept != comment))
        Broken("the comment filter and check disagree");
    // The writer takes a NUL too, which no typed comment holds, so that a
    // file holding one still saves.
    const bool writable = IsStorableComment(QString(comment).replace(QChar(0), u' '));

    TPotentialSeries series;
    series.Values[step] = step;
    series.Comments[step] = comment.toStdString();
    const QString out = Folder().Path("out.ilg");
    PutFile(out, "old");
    QString refusal;
    try {
        WriteSeriesFile(out, series);
    } catch (const FileError &error) {
        refusal = error.message();
    }
    if (refusal.isNull() != writable)
        Broken("the writer's refusal differs from the check:", refusal);
    if (!writable && (!refusal.startsWith(QStringLiteral("Комментарий шага %1 ").arg(step)) || FileBytes(out) != "old"))
        Broken("refused comment:", refusal);
    ::unlink(QFile::encodeName(out).constData());
}

// A path that fails in a known way, chosen by the byte, and its message.
void FuzzSystemError(unsigned char choice, bool write)
{
    struct Case {
        const char *name;
        const char *read;
        const char *write;
    };
    static const Case cases[] = {
        {"missing.ilg", "File not found", nullptr}, // a write makes it
        {"none/run.ilg", "Invalid filename", "Invalid filename"},
        {"plain/run.ilg", "Invalid filename", "Invalid filename"},
        {"folder", "File access denied", "File access denied"},
        {"pipe", "Not a regular file", "Not a regular file"},
    };
    const Case &chosen = cases[choice % std::size(cases)];
    const QString path = Folder().Path(chosen.name);
    QString message;
    try {
        TPotentialSeries series;
        if (write)
            WriteSeriesFile(path, series);
        else
            ReadSeriesFile(path, series);
    } catch (const FileError &error) {
        message = error.message();
    }
    const char *expected = write ? chosen.write : chosen.read;
    if (message != QLatin1String(expected))
        Broken("system error worded other than expected:", message);
    if (write && !expected)
        ::unlink(QFile::encodeName(path).constData());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray input = SeriesInput(QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)));
    FuzzWriter(FuzzFileReader(input));
    const unsigned char last = size > 0 ? data[size - 1] : 0;
    FuzzComment(input, 1 + last % MaxStep);
    FuzzSystemError(last, size % 2 == 1);
    return 0;
}

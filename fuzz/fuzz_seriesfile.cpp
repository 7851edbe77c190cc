// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the series file reader, from a device and from a
// file on disk, checks what it reads against a small model of the line rules
// written from the format's description, writes what was read back through the
// path-based writer, offers the bytes as a comment, as a file name, and as
// text to the integer conversion; aborts on any result that breaks what
// callers rely on.
//
// An input starting with byte 255 is stretched first: four bytes later a run
// of nearly MaxLineLength copies of its second byte goes in, so that lines
// around the length limit are reached within a small input.

#include "SystemErrorText.h"
#include "FilePath.h"
#include "IntText.h"
#include "SeriesFile.h"

#include <QBuffer>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

#include <array>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

[[noreturn]] void Broken(const char *what, const QString &detail = {})
{
    std::fprintf(stderr, "broken invariant: %s %s\n", what, qUtf8Printable(detail));
    std::abort();
}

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

// The message of the failure, or a null string when the read succeeded.
QString Read(const QByteArray &bytes, TPotentialSeries &series)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly | QIODevice::Unbuffered); // no read-ahead buffer to allocate
    try {
        ReadSeriesFile(buffer, series);
    } catch (const FileError &error) {
        return error.message().isNull() ? QStringLiteral("<null message>") : error.message();
    }
    return {};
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

// The conversion by another route: std::from_chars on the digits.
std::optional<std::int32_t> ExpectedInt(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    if (text.starts_with("0x") || text.starts_with("0X")) {
        base = 16;
        text.remove_prefix(2);
    } else if (!text.empty() && (text.front() == '$' || text.front() == 'x' || text.front() == 'X')) {
        base = 16;
        text.remove_prefix(1);
    }
    if (text.empty())
        return std::nullopt;
    for (const char c : text) {
        const bool digit = (c >= '0' && c <= '9') || (base == 16 && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')));
        if (!digit)
            return std::nullopt;
    }
    while (text.size() > 1 && text.front() == '0')
        text.remove_prefix(1);
    if (text.size() > (base == 16 ? 8u : 10u))
        return std::nullopt;

    std::uint64_t magnitude = 0;
    std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
    if (base == 16) {
        const auto bits = static_cast<std::uint32_t>(magnitude);
        return static_cast<std::int32_t>(negative ? 0u - bits : bits);
    }
    if (magnitude > (negative ? 2147483648u : 2147483647u))
        return std::nullopt;
    return static_cast<std::int32_t>(negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude));
}

// What reading the bytes should give, worked out line by line as the format
// describes it, on plain byte strings.
struct Expected {
    std::array<std::int32_t, MaxStep + 1> Values;
    std::array<std::string, MaxStep + 1> Comments;
    int LastStep = 1;
    QString Failure; // null when the read succeeds
};

QString Decode1251(std::string_view bytes)
{
    static QStringDecoder decoder("windows-1251", QStringConverter::Flag::Stateless);
    return decoder.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
}

QString Quoted(std::string_view field)
{
    const QString text = Decode1251(field);
    QString shown;
    for (qsizetype k = 0; k < std::min<qsizetype>(text.size(), 40); ++k) {
        const unsigned code = text[k].unicode();
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\x%02X", code);
        shown += code < 0x20 || code == 0x7f ? QString::fromLatin1(escaped) : QString(text[k]);
    }
    if (text.size() > 40)
        shown += QChar(0x2026);
    return QStringLiteral("'") + shown + QStringLiteral("' is not a valid integer value");
}

Expected Model(std::string_view file)
{
    Expected result;
    result.Values.fill(NoValue);
    const QString tooLong = QStringLiteral("Line %1 is longer than a series file holds");
    std::size_t pos = 0;
    for (int i = 1; i <= MaxStep; ++i) {
        // The raw line: everything up to the next LF, or to the end.
        const std::size_t lf = file.find('\n', pos);
        const std::string_view raw = pos >= file.size() ? std::string_view()
                                                        : file.substr(pos, lf == std::string_view::npos ? file.npos : lf - pos);
        pos = lf == std::string_view::npos ? file.size() : lf + 1;
        if (raw.size() > std::size_t(MaxLineLength)) {
            result.Failure = tooLong.arg(i);
            return result;
        }
        std::string text;
        for (const char c : raw) {
            if (c == 26)
                break;
            if (c != '\r')
                text += c;
        }
        // Positions counted from 1 as in the description; 0 for none.
        const std::size_t found = text.find('\t');
        const std::size_t p1 = found == std::string::npos ? 0 : found + 1;
        std::size_t p2 = p1;
        if (p1 > 0) {
            const std::size_t second = text.substr(p1, 10).find('\t');
            if (second != std::string::npos)
                p2 = p1 + second + 1;
        }
        const std::string stepText = p1 > 1 ? text.substr(0, p1 - 1) : std::string();
        const std::string valueText = p2 > p1 + 1 ? text.substr(p1, p2 - p1 - 1) : std::string();
        const auto step = ExpectedInt(stepText);
        if (!step || *step < 1 || *step > MaxStep) {
            result.Failure = Quoted(stepText);
            return result;
        }
        const auto value = ExpectedInt(valueText);
        if (!value) {
            result.Failure = Quoted(valueText);
            return result;
        }
        const std::string comment = text.substr(p2);
        if (comment.size() > std::size_t(MaxCommentLength)) {
            result.Failure = tooLong.arg(i);
            return result;
        }
        result.Values[*step] = *value;
        if (result.Values[i] != NoValue)
            result.LastStep = *step;
        result.Comments[*step] = Decode1251(comment).toStdString();
    }
    return result;
}

void CheckSeries(const TPotentialSeries &series)
{
    if (series.LastStep < 1 || series.LastStep > MaxStep)
        Broken("LastStep outside 1..99:", QString::number(series.LastStep));
    if (series.CurrentStep != 1)
        Broken("CurrentStep touched");
    if (series.Values[0] != NoValue || !series.Comments[0].empty())
        Broken("slot 0 written");
}

// Reads the bytes every way and checks them; returns the series read.
TPotentialSeries FuzzReader(const QByteArray &bytes)
{
    TPotentialSeries series;
    const QString failure = Read(bytes, series);
    CheckSeries(series);

    const Expected expected = Model(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    if (failure != expected.Failure)
        Broken("message differs from the model:", failure + QStringLiteral(" | ") + expected.Failure);
    if (series.Values != expected.Values || series.Comments != expected.Comments || series.LastStep != expected.LastStep)
        Broken("series differs from the model");
    if (!failure.isNull()) {
        // Shown as one short line, whatever the file held.
        static const QRegularExpression shown(QStringLiteral("\\A[^\\x00-\\x1f\\x7f]{1,240}\\z"));
        if (!shown.match(failure).hasMatch())
            Broken("message not fit to show:", failure);
    }

    // The same bytes from a file on disk read the same.
    const QString in = Folder().Path("in.ilg");
    PutFile(in, bytes);
    TPotentialSeries fromFile;
    if (ReadPath(in, fromFile) != failure || fromFile.Values != series.Values || fromFile.Comments != series.Comments
        || fromFile.LastStep != series.LastStep)
        Broken("the file reads other than the device");
    ::unlink(QFile::encodeName(in).constData());
    return series;
}

// Whatever was read, completely or up to a failure, writes back through the
// path and reads back the same, unless a hexadecimal field gave a reading whose
// decimal text is too wide for the value field.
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
        if (!wide || !error.message().startsWith(QStringLiteral("The reading of step ")))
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
// writer takes exactly the comments the check accepts.
void FuzzComment(const QByteArray &bytes, int step)
{
    const QString comment = QString::fromUtf8(bytes);
    const bool storable = IsStorableComment(comment);
    const QString kept = StorableComment(comment);
    if (!IsStorableComment(kept) || (storable && kept != comment))
        Broken("the comment filter and check disagree");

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
    if (refusal.isNull() != storable)
        Broken("the writer's refusal differs from the check:", refusal);
    if (!storable && (!refusal.startsWith(QStringLiteral("The comment of step %1 ").arg(step)) || FileBytes(out) != "old"))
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

void FuzzConversion(std::string_view text)
{
    const auto value = TextToInt(text);
    if (value != ExpectedInt(text))
        Broken("TextToInt disagrees on", QString::fromLatin1(text.data(), qsizetype(text.size())));
    if (value && TextToInt(IntToText(*value)) != value)
        Broken("decimal text does not convert back for", QString::number(*value));
}

// Any bytes as a file name come back as the same bytes; valid UTF-8 reads as its text.
void FuzzFileName(const QByteArray &bytes)
{
    const QString path = PathFromNative(bytes);
    if (NativePath(path) != bytes)
        Broken("a file name does not give back its bytes:", path);
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom | QStringConverter::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError() && text != path)
        Broken("a UTF-8 file name reads other than its text:", path);
}

QByteArray Stretched(const QByteArray &bytes)
{
    if (bytes.size() < 4 || static_cast<unsigned char>(bytes[0]) != 255)
        return {};
    const qsizetype run = MaxCommentLength - 20 + static_cast<unsigned char>(bytes[2]) % 64;
    QByteArray stretched = bytes.mid(3);
    const qsizetype at = static_cast<unsigned char>(bytes[3]) % (stretched.size() + 1);
    stretched.insert(at, QByteArray(run, bytes[1]));
    return stretched;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const auto *chars = reinterpret_cast<const char *>(data);
    const QByteArray bytes = QByteArray::fromRawData(chars, qsizetype(size));
    const QByteArray stretched = Stretched(bytes);
    FuzzWriter(FuzzReader(stretched.isNull() ? bytes : stretched));
    const unsigned char last = size > 0 ? data[size - 1] : 0;
    FuzzComment(stretched.isNull() ? bytes : stretched, 1 + last % MaxStep);
    FuzzSystemError(last, size % 2 == 1);
    FuzzConversion(std::string_view(chars, size));
    FuzzFileName(bytes);
    return 0;
}

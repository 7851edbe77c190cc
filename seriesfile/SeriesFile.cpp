// SPDX-License-Identifier: GPL-3.0-or-later
#include "SeriesFile.h"

#include "FilePath.h"
#include "IntText.h"
#include "SystemErrorText.h"
#include "Windows1251.h"

#include <QCoreApplication>
#include <QIODevice>

#include <algorithm>
#include <array>
#include <bitset>
#include <cstring>
#include <optional>
#include <string_view>


namespace {

constexpr char Tab = '\t';
constexpr char Cr = '\r';
constexpr char Lf = '\n';
constexpr char CtrlZ = '\x1a';

// The most a written line holds besides its comment: the step "99", the
// widest reading, both TABs and the CR.
constexpr qsizetype LineOverhead = 2 + 1 + 9 + 1 + 1;
static_assert(MaxCommentLength == MaxLineLength - LineOverhead);

// The second separator is looked for only this far past the first one, so a
// value field of more characters than MaxValueWidth cannot be read back.
constexpr qsizetype ValueFieldSearch = 10;
constexpr std::size_t MaxValueWidth = ValueFieldSearch - 1;

// Windows-1251 both ways, with the comment's own rules on top.
class FileCodec {
public:
    QString Decode(QByteArrayView bytes) { return DecodeWindows1251(bytes); }

    // The bytes of a comment when they read back as the same text.
    std::optional<QByteArray> StorableBytes(const QString &comment)
    {
        for (const QChar c : comment) {
            if (c == QChar(Cr) || c == QChar(Lf) || c == QChar(CtrlZ))
                return std::nullopt;
        }
        // Decoding back also catches a lossy fallback of the converter.
        std::optional<QByteArray> bytes = EncodeWindows1251(comment);
        if (!bytes || Decode(*bytes) != comment)
            return std::nullopt;
        return bytes;
    }
};

QByteArray SeriesFileBytes(const TPotentialSeries &series)
{
    FileCodec codec;
    QByteArray bytes;
    for (int step = 1; step <= MaxStep; ++step) {
        const std::string &comment = series.Comments[step];
        if (qsizetype(comment.size()) > MaxCommentLength
            && QString::fromUtf8(comment.data(), qsizetype(comment.size())).size() > MaxCommentLength) {
            throw FileError(QCoreApplication::translate("SeriesFile", "Комментарий шага %1 длиннее %2 знаков, которые вмещает файл серии")
                                .arg(step)
                                .arg(MaxCommentLength));
        }
        // Invalid UTF-8 turns into U+FFFD here, which Windows-1251 lacks.
        const auto commentBytes = codec.StorableBytes(QString::fromUtf8(comment.data(), qsizetype(comment.size())));
        if (!commentBytes) {
            throw FileError(
                QCoreApplication::translate("SeriesFile", "Комментарий шага %1 содержит перевод строки или знак, который файл серии не может сохранить")
                    .arg(step));
        }
        const std::string value = IntToText(series.Values[step]);
        if (value.size() > MaxValueWidth)
            throw FileError(QCoreApplication::translate("SeriesFile", "Показание шага %1 слишком длинное для файла серии").arg(step));
        bytes += IntToText(step);
        bytes += Tab;
        bytes += value;
        bytes += Tab;
        bytes += *commentBytes;
        bytes += Cr;
        bytes += Lf;
    }
    return bytes;
}

// The characters a comment may hold, by their code: what a byte of
// Windows-1251 decodes to and encodes back from, but CR, LF and U+001A. The
// code is one byte a character, so a text holds up exactly when each of its
// characters does: the comment field checks every key press this way.
const std::bitset<0x10000> &StorableCharacters()
{
    static const std::bitset<0x10000> storable = [] {
        FileCodec codec;
        std::bitset<0x10000> characters;
        for (int byte = 0; byte < 256; ++byte) {
            const QString text = codec.Decode(QByteArray(1, char(byte)));
            if (text.size() == 1 && codec.StorableBytes(text) == QByteArray(1, char(byte)))
                characters.set(text[0].unicode());
        }
        return characters;
    }();
    return storable;
}

// Where a reader gets its bytes: 0 at the end, a FileError on failure.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual qint64 Read(char *buffer, qint64 size) = 0;
};

class DeviceSource final : public ByteSource {
public:
    explicit DeviceSource(QIODevice &device) : m_device(device) {}

    qint64 Read(char *buffer, qint64 size) override
    {
        const qint64 n = m_device.read(buffer, size);
        if (n < 0)
            throw FileError(DeviceErrorText());
        return n;
    }

private:
    QIODevice &m_device;
};

class FileSource final : public ByteSource {
public:
    explicit FileSource(ReadableFile &file) : m_file(file) {}

    qint64 Read(char *buffer, qint64 size) override { return m_file.Read(buffer, size); }

private:
    ReadableFile &m_file;
};

// Splits the bytes into lines: LF ends a line, every CR is dropped (so CR LF
// ends one too), byte 26 ends the line's text and the rest of that line is
// skipped. Past the end every line is empty. A line of more than
// MaxLineLength bytes before its LF, whatever they are, is not read to its end.
class LineReader {
public:
    explicit LineReader(ByteSource &source) : m_source(source) {}

    // The line's text, valid until the next call, or nothing when the line is
    // too long. The buffer is scanned run by run and the line's storage kept
    // from line to line: a file is read with a handful of allocations.
    std::optional<std::string_view> Next()
    {
        m_line.clear();
        qsizetype length = 0;
        bool skipping = false;
        for (;;) {
            if (m_pos == m_end && !Fill())
                return std::string_view(m_line);
            const char *start = m_buffer + m_pos;
            const char *stop = m_buffer + m_end;
            const auto *lf = static_cast<const char *>(std::memchr(start, Lf, std::size_t(stop - start)));
            const char *runEnd = lf ? lf : stop;
            length += runEnd - start;
            if (length > MaxLineLength)
                return std::nullopt;
            for (const char *p = start; !skipping && p < runEnd;) {
                const char *special = std::min(Find(p, runEnd, Cr), Find(p, runEnd, CtrlZ));
                m_line.append(p, std::size_t(special - p));
                if (special == runEnd)
                    break;
                skipping = *special == CtrlZ;
                p = special + 1;
            }
            m_pos = (runEnd - m_buffer) + (lf ? 1 : 0);
            if (lf)
                return std::string_view(m_line);
        }
    }

private:
    // The first c in [from, to), or to.
    static const char *Find(const char *from, const char *to, char c)
    {
        const auto *found = static_cast<const char *>(std::memchr(from, c, std::size_t(to - from)));
        return found ? found : to;
    }

    bool Fill()
    {
        if (m_ended)
            return false;
        m_pos = 0;
        m_end = m_source.Read(m_buffer, sizeof m_buffer);
        m_ended = m_end == 0;
        return !m_ended;
    }

    ByteSource &m_source;
    char m_buffer[4096];
    qint64 m_pos = 0;
    qint64 m_end = 0;
    bool m_ended = false;
    std::string m_line;
};

QByteArrayView Bytes(std::string_view text)
{
    return QByteArrayView(text.data(), qsizetype(text.size()));
}

// How the reader takes a file's text: Windows-1251, or UTF-8 for a file that
// begins with UTF-8's byte-order mark or whose lines are valid UTF-8 holding
// more than ASCII (which text in Windows-1251 almost never is: a letter of it
// is valid UTF-8 only before one or more of its punctuation bytes).
class ReadCodec {
public:
    explicit ReadCodec(bool utf8) : m_utf8(utf8) {}

    bool Utf8() const { return m_utf8; }

    QString Decode(std::string_view bytes) const
    {
        return m_utf8 ? QString::fromUtf8(bytes.data(), qsizetype(bytes.size())) : DecodeWindows1251(Bytes(bytes));
    }

private:
    bool m_utf8;
};

constexpr std::string_view Utf8Mark = "\xEF\xBB\xBF";

bool IsAscii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Strict UTF-8: no overlong form, no surrogate, nothing past U+10FFFF.
bool IsUtf8(std::string_view text)
{
    const auto *p = reinterpret_cast<const unsigned char *>(text.data());
    const auto *end = p + text.size();
    while (p < end) {
        const unsigned lead = *p++;
        if (lead < 0x80)
            continue;
        int more = 0;
        unsigned low = 0x80;
        unsigned high = 0xBF; // the second byte's range
        if (lead >= 0xC2 && lead <= 0xDF) {
            more = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            more = 2;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            more = 3;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        if (end - p < more || *p < low || *p > high)
            return false;
        for (int k = 1; k < more; ++k) {
            if (p[k] < 0x80 || p[k] > 0xBF)
                return false;
        }
        p += more;
    }
    return true;
}

FileError ConversionError(const ReadCodec &codec, std::string_view text, int line)
{
    return FileError(QStringLiteral("'%1' is not a valid integer value").arg(ShownField(codec.Decode(text))), line);
}

FileError LineTooLong(int line)
{
    return FileError(QCoreApplication::translate("SeriesFile", "Строка %1 длиннее, чем вмещает файл серии").arg(line));
}

// A UTF-8 comment that Windows-1251 cannot hold, for the first character it lacks.
FileError UnstorableComment(std::string_view bytes, const QString &comment, qsizetype at, int line)
{
    if (!IsUtf8(bytes)) {
        return FileError(QCoreApplication::translate("SeriesFile", "Файл начинается с метки UTF-8, "
                                                                   "но комментарий не в кодировке UTF-8"),
                         line);
    }
    const char32_t code = comment[at].isHighSurrogate() && at + 1 < comment.size()
        ? QChar::surrogateToUcs4(comment[at], comment[at + 1])
        : comment[at].unicode();
    QString shown = QStringLiteral("U+%1").arg(uint(code), 4, 16, QChar(u'0')).toUpper();
    if (QChar::isPrint(code) && !QChar::isSpace(code))
        shown = QStringLiteral("«%1» (%2)").arg(QString::fromUcs4(&code, 1), shown);
    return FileError(QCoreApplication::translate("SeriesFile", "В комментарии символ %1, которого нет "
                                                               "в кодировке Windows-1251 файла серии")
                         .arg(shown),
                     line);
}

void ReadSeries(ByteSource &source, TPotentialSeries &series)
{
    // The encoding is the whole file's: its lines are read before any is taken apart.
    LineReader lines(source);
    std::string text;
    std::array<std::string_view, MaxStep> read;
    int count = 0; // the lines read; fewer than MaxStep when the next one is too long
    std::array<std::size_t, MaxStep> starts{};
    for (; count < MaxStep; ++count) {
        const std::optional<std::string_view> next = lines.Next();
        if (!next)
            break;
        starts[std::size_t(count)] = text.size();
        text.append(*next);
    }
    for (int k = 0; k < count; ++k) {
        const std::size_t end = k + 1 < count ? starts[std::size_t(k + 1)] : text.size();
        read[std::size_t(k)] = std::string_view(text).substr(starts[std::size_t(k)], end - starts[std::size_t(k)]);
    }
    bool utf8 = count > 0 && read[0].starts_with(Utf8Mark);
    if (utf8)
        read[0].remove_prefix(Utf8Mark.size());
    else
        utf8 = !IsAscii(text) && std::all_of(read.begin(), read.begin() + count, IsUtf8);
    const ReadCodec codec(utf8);
    const auto &storable = StorableCharacters();

    for (int i = 1; i <= MaxStep; ++i) {
        if (i > count)
            throw LineTooLong(i);
        const std::string_view line = read[std::size_t(i - 1)];
        constexpr auto none = std::string_view::npos;

        // With no TAB both are npos and the numeric fields are empty.
        const std::size_t tab1 = line.find(Tab);
        std::size_t tab2 = tab1;
        if (tab1 != none) {
            const std::size_t found = line.substr(0, tab1 + 1 + ValueFieldSearch).find(Tab, tab1 + 1);
            if (found != none)
                tab2 = found;
        }

        const std::string_view stepText = tab1 != none ? line.substr(0, tab1) : std::string_view();
        const auto step = TextToInt(stepText);
        // The step indexes the slots, so a number outside them is as bad as no number.
        if (!step || *step < 1 || *step > MaxStep)
            throw ConversionError(codec, stepText, i);

        const std::string_view valueText = tab1 != none && tab2 > tab1 ? line.substr(tab1 + 1, tab2 - tab1 - 1)
                                                                       : std::string_view();
        const auto value = TextToInt(valueText);
        if (!value)
            throw ConversionError(codec, valueText, i);

        // Any comment read can be typed on and saved again: no longer than the
        // writer takes, and in UTF-8 nothing that Windows-1251 lacks.
        const std::string_view commentBytes = tab2 != none ? line.substr(tab2 + 1) : line;
        // ASCII is the same in Windows-1251 and in UTF-8.
        const bool ascii = IsAscii(commentBytes);
        QString comment;
        if (!ascii) {
            comment = codec.Decode(commentBytes);
            if (comment.size() <= MaxCommentLength && codec.Utf8()) {
                const auto lacking = std::find_if(comment.cbegin(), comment.cend(),
                                                  [&storable](QChar c) { return !storable[c.unicode()]; });
                if (lacking != comment.cend())
                    throw UnstorableComment(commentBytes, comment, lacking - comment.cbegin(), i);
            }
        }
        if ((ascii ? qsizetype(commentBytes.size()) : comment.size()) > MaxCommentLength)
            throw LineTooLong(i);

        series.Values[*step] = *value;
        // Slot i, not the step's: the two agree in every file this program writes.
        if (series.Values[i] != NoValue)
            series.LastStep = *step;
        // Decoded, not the bytes: the decoder drops a byte-order mark that
        // begins the comment, as a save would.
        if (ascii)
            series.Comments[*step].assign(commentBytes);
        else
            series.Comments[*step] = comment.toStdString();
    }
}

} // namespace

void WriteSeriesFile(QIODevice &out, const TPotentialSeries &series)
{
    const QByteArray bytes = SeriesFileBytes(series);
    if (out.write(bytes) != bytes.size())
        throw FileError(DeviceErrorText());
}

QByteArray WriteSeriesFile(const QString &path, const TPotentialSeries &series)
{
    QByteArray bytes = SeriesFileBytes(series);
    ReplaceFile(path, bytes);
    return bytes;
}

void ReadSeriesFile(QIODevice &in, TPotentialSeries &series)
{
    DeviceSource source(in);
    ReadSeries(source, series);
}

void ReadSeriesFile(const QString &path, TPotentialSeries &series)
{
    ReadableFile file = ReadableFile::Open(path);
    FileSource source(file);
    ReadSeries(source, series);
}

void LoadSeries(const QString &path, TPotentialSeries &series)
{
    series.Clear();
    ReadSeriesFile(path, series);
    series.CurrentStep = series.LastStep;
}

bool IsSeriesFileName(const QString &name)
{
    return name.endsWith(u'.' + QLatin1String(SeriesFileExtension), Qt::CaseInsensitive);
}

QString SeriesFileName(const QString &chosen)
{
    return IsSeriesFileName(chosen) ? chosen : chosen + u'.' + QLatin1String(SeriesFileExtension);
}

namespace {

// A character a comment takes from the field or a paste: one the file holds,
// and no NUL. The file would hold a NUL as a zero byte, which makes it binary
// to text tools and ends the comment for a reader of C strings; the reader
// here keeps it, so files that hold one still open and save.
bool EnterableInComment(QChar c)
{
    return c.unicode() != 0 && StorableCharacters()[c.unicode()];
}

} // namespace

bool IsStorableComment(const QString &comment)
{
    if (comment.size() > MaxCommentLength)
        return false;
    return std::all_of(comment.begin(), comment.end(), EnterableInComment);
}

QString StorableComment(const QString &comment)
{
    QString kept;
    kept.reserve(std::min(comment.size(), MaxCommentLength));
    for (qsizetype i = 0; i < comment.size() && kept.size() < MaxCommentLength; ++i) {
        // A surrogate pair is one character, and none of them is in Windows-1251.
        if (comment[i].isHighSurrogate() && i + 1 < comment.size() && comment[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        if (EnterableInComment(comment[i]))
            kept += comment[i];
    }
    return kept;
}

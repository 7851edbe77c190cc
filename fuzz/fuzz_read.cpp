// SPDX-License-Identifier: GPL-3.0-or-later
// The fast target: feeds arbitrary bytes to the series file reader from
// memory and checks what it reads against a small model of the line rules
// written from the format's description, and offers the same bytes as text to
// the integer conversion; aborts on any result that breaks what callers rely
// on. Files on disk, the writer and file names have targets of their own.

#include "FuzzSupport.h"
#include "IntText.h"
#include "SeriesFile.h"

#include <QByteArrayAlgorithms>
#include <QCoreApplication>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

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

bool Ascii(std::string_view bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Valid UTF-8 by Qt's own check.
bool ValidUtf8(std::string_view bytes)
{
    return QtPrivate::isValidUtf8(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
}

// The file's text in the encoding the reader takes it in.
struct Text {
    bool Utf8 = false;
    QString Decode(std::string_view bytes) const
    {
        return Utf8 ? QString::fromUtf8(bytes.data(), qsizetype(bytes.size())) : Decode1251(bytes);
    }
};

QString Quoted(const Text &text, std::string_view field)
{
    const QString decoded = text.Decode(field);
    QString shown;
    for (qsizetype k = 0; k < std::min<qsizetype>(decoded.size(), 40); ++k) {
        const unsigned code = decoded[k].unicode();
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\x%02X", code);
        shown += code < 0x20 || code == 0x7f ? QString::fromLatin1(escaped) : QString(decoded[k]);
    }
    if (decoded.size() > 40)
        shown += QChar(0x2026);
    return QStringLiteral("'") + shown + QStringLiteral("' is not a valid integer value");
}

QString TooLong(int line)
{
    return QStringLiteral("Строка %1 длиннее, чем вмещает файл серии").arg(line);
}

// The first character of a UTF-8 comment that Windows-1251 has no byte for,
// by Qt's codec both ways; nothing when it has one for each.
std::optional<char32_t> Lacking(const QString &comment)
{
    static QStringEncoder encoder("windows-1251", QStringConverter::Flag::Stateless);
    for (const char32_t code : comment.toUcs4()) {
        const QString one = QString::fromUcs4(&code, 1);
        const QByteArray bytes = encoder.encode(one);
        const bool failed = encoder.hasError();
        if (failed)
            encoder = QStringEncoder("windows-1251", QStringConverter::Flag::Stateless);
        if (failed || bytes.size() != 1 || Decode1251(std::string_view(bytes.constData(), 1)) != one)
            return code;
    }
    return std::nullopt;
}

QString Refused(char32_t code)
{
    QString shown = QStringLiteral("U+%1").arg(uint(code), 4, 16, QChar(u'0')).toUpper();
    if (QChar::isPrint(code) && !QChar::isSpace(code))
        shown = QStringLiteral("«%1» (%2)").arg(QString::fromUcs4(&code, 1), shown);
    return QCoreApplication::translate("SeriesFile", "В комментарии символ %1, которого нет "
                                                     "в кодировке Windows-1251 файла серии")
        .arg(shown);
}

Expected Model(std::string_view file)
{
    Expected result;
    result.Values.fill(NoValue);

    // The lines' texts, up to one too long to read.
    std::vector<std::string> lines;
    std::size_t pos = 0;
    bool tooLong = false;
    for (int i = 1; i <= MaxStep; ++i) {
        // The raw line: everything up to the next LF, or to the end.
        const std::size_t lf = file.find('\n', pos);
        const std::string_view raw = pos >= file.size() ? std::string_view()
                                                        : file.substr(pos, lf == std::string_view::npos ? file.npos : lf - pos);
        pos = lf == std::string_view::npos ? file.size() : lf + 1;
        if (raw.size() > std::size_t(MaxLineLength)) {
            tooLong = true;
            break;
        }
        // The line's text: up to a byte 26, without CRs.
        std::string text(raw.substr(0, raw.find('\x1a')));
        std::erase(text, '\r');
        lines.push_back(std::move(text));
    }

    // UTF-8 after its mark at the start of the first line's text, or when
    // every line is valid UTF-8 and one holds more than ASCII.
    Text encoding;
    if (!lines.empty() && lines[0].starts_with("\xEF\xBB\xBF")) {
        encoding.Utf8 = true;
        lines[0].erase(0, 3);
    } else {
        encoding.Utf8 = std::any_of(lines.begin(), lines.end(), [](const std::string &l) { return !Ascii(l); })
            && std::all_of(lines.begin(), lines.end(), [](const std::string &l) { return ValidUtf8(l); });
    }

    for (int i = 1; i <= MaxStep; ++i) {
        if (std::size_t(i) > lines.size()) {
            if (tooLong)
                result.Failure = TooLong(i);
            return result;
        }
        const std::string_view text = lines[std::size_t(i - 1)];
        // Positions counted from 1 as in the description; 0 for none.
        const std::size_t found = text.find('\t');
        const std::size_t p1 = found == std::string_view::npos ? 0 : found + 1;
        std::size_t p2 = p1;
        if (p1 > 0) {
            const std::size_t second = text.substr(p1, 10).find('\t');
            if (second != std::string_view::npos)
                p2 = p1 + second + 1;
        }
        const std::string_view stepText = p1 > 1 ? text.substr(0, p1 - 1) : std::string_view();
        const std::string_view valueText = p2 > p1 + 1 ? text.substr(p1, p2 - p1 - 1) : std::string_view();
        const auto step = ExpectedInt(stepText);
        if (!step || *step < 1 || *step > MaxStep) {
            result.Failure = Quoted(encoding, stepText);
            return result;
        }
        const auto value = ExpectedInt(valueText);
        if (!value) {
            result.Failure = Quoted(encoding, valueText);
            return result;
        }
        const std::string_view comment = text.substr(p2);
        const QString decoded = encoding.Decode(comment);
        if (decoded.size() > MaxCommentLength) {
            result.Failure = TooLong(i);
            return result;
        }
        if (encoding.Utf8) {
            if (!ValidUtf8(comment)) {
                result.Failure = QCoreApplication::translate("SeriesFile", "Файл начинается с метки UTF-8, "
                                                                           "но комментарий не в кодировке UTF-8");
                return result;
            }
            if (const auto code = Lacking(decoded)) {
                result.Failure = Refused(*code);
                return result;
            }
        }
        result.Values[*step] = *value;
        if (result.Values[i] != NoValue)
            result.LastStep = *step;
        // The series holds UTF-8.
        result.Comments[*step] = decoded.toStdString();
    }
    return result;
}

// Shown as one short line, whatever the file held: 1 to 240 characters, no
// control character among them.
bool FitToShow(const QString &message)
{
    return !message.isEmpty() && message.size() <= 240
        && std::none_of(message.begin(), message.end(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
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

// Reads the bytes from memory and checks what was read against the model.
void FuzzReader(const QByteArray &bytes)
{
    TPotentialSeries series;
    const QString failure = ReadBytes(bytes, series);
    CheckSeries(series);

    const Expected expected = Model(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    if (failure != expected.Failure)
        Broken("message differs from the model:", failure + QStringLiteral(" | ") + expected.Failure);
    if (series.Values != expected.Values || series.Comments != expected.Comments || series.LastStep != expected.LastStep)
        Broken("series differs from the model");
    if (!failure.isNull() && !FitToShow(failure))
        Broken("message not fit to show:", failure);
}

void FuzzConversion(std::string_view text)
{
    const auto value = TextToInt(text);
    if (value != ExpectedInt(text))
        Broken("TextToInt disagrees on", QString::fromLatin1(text.data(), qsizetype(text.size())));
    if (value && TextToInt(IntToText(*value)) != value)
        Broken("decimal text does not convert back for", QString::number(*value));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const auto *chars = reinterpret_cast<const char *>(data);
    FuzzReader(SeriesInput(QByteArray::fromRawData(chars, qsizetype(size))));
    FuzzConversion(std::string_view(chars, size));
    return 0;
}

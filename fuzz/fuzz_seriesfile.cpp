// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the series file reader and, as text, to the integer
// conversion, and aborts on any result that breaks what callers rely on.

#include "IntText.h"
#include "SeriesFile.h"

#include <QBuffer>
#include <QRegularExpression>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace {

[[noreturn]] void Broken(const char *what, const QString &detail = {})
{
    std::fprintf(stderr, "broken invariant: %s %s\n", what, qUtf8Printable(detail));
    std::abort();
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

void FuzzReader(const QByteArray &bytes)
{
    TPotentialSeries series;
    const QString failure = Read(bytes, series);
    if (series.LastStep < 1 || series.LastStep > MaxStep)
        Broken("LastStep outside 1..99:", QString::number(series.LastStep));
    if (series.CurrentStep != 1)
        Broken("CurrentStep touched");
    if (series.Values[0] != NoValue || !series.Comments[0].empty())
        Broken("slot 0 written");
    if (!failure.isNull()) {
        // The failed text is a numeric field, which holds no TAB and no line end.
        static const QRegularExpression conversion(
            QStringLiteral("\\A'[^\\t\\r\\n\\x{1a}]*' is not a valid integer value\\z"));
        if (!conversion.match(failure).hasMatch())
            Broken("unexpected message:", failure);
    }

    // Whatever was read, completely or up to a failure, writes back and reads
    // back the same, unless a hexadecimal field gave a reading whose decimal
    // text is too wide for the value field.
    QByteArray written;
    try {
        written = Write(series);
    } catch (const FileError &error) {
        bool wide = false;
        for (int step = 1; step <= MaxStep; ++step)
            wide = wide || IntToText(series.Values[step]).size() > 9;
        if (!wide || !error.message().startsWith(QStringLiteral("The reading of step ")))
            Broken("write refused a series read from a file:", error.message());
        return;
    }

    TPotentialSeries again;
    const QString againFailure = Read(written, again);
    if (!againFailure.isNull())
        Broken("own file does not read:", againFailure);
    if (again.Values != series.Values || again.Comments != series.Comments)
        Broken("own file reads back different");
    if (Write(again) != written)
        Broken("writing is not stable");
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
    FuzzReader(QByteArray::fromRawData(chars, qsizetype(size)));
    FuzzConversion(std::string_view(chars, size));
    return 0;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecoveryState.h"

#include <QCryptographicHash>
#include <QList>

#include <limits>

namespace {

// Turns a RecoveryState into line-based text closed by a digest, and back again. Encoding writes
// every field in a fixed order, escaping free text so that TAB and LF serve only as separators.
// Decoding checks the digest first, then the line count, then each key and value, and gives up at
// the first mismatch, so a caller never gets a half-filled state. The order of lines written must
// match the indexes that decoding reads.
const QByteArray FormatLine = QByteArrayLiteral("ILVOR recovery 2");
// The first version, without the stamp line: still read, so that an update of
// the program restores what the run before it left.
const QByteArray FirstFormatLine = QByteArrayLiteral("ILVOR recovery 1");
constexpr qsizetype StampHexSize = 64;

// Works byte by byte, which is sound for UTF-8 because the bytes of its multi-byte characters
// never equal one of these four ASCII codes. A TAB between "a" and "b" turns three bytes into
// four.
QByteArray Escaped(const QByteArray &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
    return out;
}

// Reverses Escaped; a backslash at the very end or before an unknown letter makes the whole text
// invalid.
std::optional<QByteArray> Unescaped(const QByteArray &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        // Steps onto the letter after the backslash; the loop's own increment then passes it.
        if (++i == text.size())
            return std::nullopt;
        switch (text[i]) {
        case '\\': out += '\\'; break;
        case 't': out += '\t'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        default: return std::nullopt;
        }
    }
    return out;
}

// UTF-8 that reads back unchanged; anything else is damage.
std::optional<QString> Utf8Text(const QByteArray &bytes)
{
    const QString text = QString::fromUtf8(bytes);
    // fromUtf8 puts replacement characters in place of invalid sequences, so damaged bytes come
    // back different.
    if (text.toUtf8() != bytes)
        return std::nullopt;
    return text;
}

// Accepts only the spelling QByteArray::number produces, within low..high inclusive: "007" parses
// as 7, is written back as "7" and so is refused.
std::optional<qint32> Number(const QByteArray &text, qint32 low, qint32 high)
{
    bool ok = false;
    const qint32 value = text.toInt(&ok);
    // toInt takes a leading '+' and blanks; the writer never writes them.
    if (!ok || value < low || value > high || QByteArray::number(value) != text)
        return std::nullopt;
    return value;
}

// Lowercase hex, 64 characters; DecodedStamp insists on the same letter case for its hash.
QByteArray Digest(QByteArrayView bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

QByteArray EncodedStamp(const std::optional<DiskStamp> &stamp)
{
    if (!stamp)
        return {};
    return QByteArray::number(stamp->Size) + '\t' + stamp->Hash.toHex();
}

// The stamp line's value: empty for none; nothing at all when it is damaged.
std::optional<std::optional<DiskStamp>> DecodedStamp(const QByteArray &text)
{
    // A filled outer optional around an empty inner one: the line is valid but holds no stamp.
    if (text.isEmpty())
        return std::optional<DiskStamp>();
    const QList<QByteArray> parts = text.split('\t');
    if (parts.size() != 2 || parts[1].size() != StampHexSize)
        return std::nullopt;
    bool ok = false;
    const qint64 size = parts[0].toLongLong(&ok);
    if (!ok || size < 0 || QByteArray::number(size) != parts[0])
        return std::nullopt;
    // fromHex skips characters that are not hex digits, which would quietly give a shorter hash,
    // so they are refused beforehand.
    for (const char c : parts[1]) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return std::nullopt;
    }
    return std::optional<DiskStamp>(DiskStamp{size, QByteArray::fromHex(parts[1])});
}

} // namespace

// RecoveryWriter::Store skips a write when this returns true, so a field added to the state has to
// be compared here or a change to it alone would not reach the file.
bool SameContent(const RecoveryState &a, const RecoveryState &b)
{
    return a.Fixed == b.Fixed && a.FilePath == b.FilePath && a.Series.CurrentStep == b.Series.CurrentStep
        && a.Series.LastStep == b.Series.LastStep && a.Series.Values == b.Series.Values
        && a.Series.Comments == b.Series.Comments && a.FileStamp == b.FileStamp;
}

QByteArray EncodeRecoveryState(const RecoveryState &state)
{
    QByteArray out;
    out.reserve(4096);
    out += FormatLine + '\n';
    out += "changed\t" + state.Changed.toUTC().toString(Qt::ISODateWithMs).toLatin1() + '\n';
    out += "file\t" + Escaped(state.FilePath.toUtf8()) + '\n';
    out += "current\t" + QByteArray::number(state.Series.CurrentStep) + '\n';
    out += "last\t" + QByteArray::number(state.Series.LastStep) + '\n';
    out += QByteArray("fixed\t") + (state.Fixed ? '1' : '0') + '\n';
    out += "stamp\t" + EncodedStamp(state.FileStamp) + '\n';
    // Steps without a reading or comment are written too, which keeps the number of lines fixed
    // for the decoder.
    for (int step = 1; step <= MaxStep; ++step) {
        const std::string &comment = state.Series.Comments[step];
        // Passing the size keeps a comment whole even if it contains a zero byte.
        out += "step\t" + QByteArray::number(step) + '\t' + QByteArray::number(state.Series.Values[step]) + '\t'
            + Escaped(QByteArray(comment.data(), qsizetype(comment.size()))) + '\n';
    }
    // The digest is computed before the append, so it covers everything up to and including the LF
    // of the last step line.
    out += "end\t" + Digest(out) + '\n';
    return out;
}

std::optional<RecoveryState> DecodeRecoveryState(const QByteArray &bytes)
{
    if (!bytes.endsWith('\n'))
        return std::nullopt;
    // The search starts just before the final LF and finds the one ending the previous line. In
    // "ab\nend\n" it starts at index 5, finds index 2, and the last line begins at 3.
    const qsizetype endLine = bytes.lastIndexOf('\n', bytes.size() - 2) + 1;
    const QByteArrayView body = QByteArrayView(bytes).first(endLine);
    if (bytes.mid(endLine) != "end\t" + Digest(body) + '\n')
        return std::nullopt;

    QList<QByteArray> lines = body.toByteArray().split('\n');
    lines.removeLast(); // after the last LF
    const bool first = !lines.isEmpty() && lines[0] == FirstFormatLine;
    // Lines before the first step line, the format line included; only the stamp line makes the
    // difference.
    const int header = first ? 6 : 7;
    // The exact count is what keeps the indexing below within bounds: with 99 steps, 105 lines for
    // the first format and 106 for the current one.
    if (lines.size() != header + MaxStep || (lines[0] != FormatLine && !first))
        return std::nullopt;

    // The value of a "key TAB value" line, or nothing under another key.
    const auto field = [&lines](int index, const char *key) -> std::optional<QByteArray> {
        const QByteArray prefix = QByteArray(key) + '\t';
        if (!lines[index].startsWith(prefix))
            return std::nullopt;
        // Keeps later TABs in the value, so the stamp's size and hash arrive together.
        return lines[index].mid(prefix.size());
    };

    RecoveryState state;
    const auto changed = field(1, "changed");
    const auto file = field(2, "file");
    const auto current = field(3, "current");
    const auto last = field(4, "last");
    const auto fixed = field(5, "fixed");
    if (!changed || !file || !current || !last || !fixed)
        return std::nullopt;

    state.Changed = QDateTime::fromString(QString::fromLatin1(*changed), Qt::ISODateWithMs);
    const auto path = Unescaped(*file);
    const auto pathText = path ? Utf8Text(*path) : std::nullopt;
    // Each step is checked on its own: a current step beyond the last one is valid, since
    // MoveToStep leaves it so when the series is fixed.
    const auto currentStep = Number(*current, 1, MaxStep);
    const auto lastStep = Number(*last, 1, MaxStep);
    if (!state.Changed.isValid() || !pathText || !currentStep || !lastStep || (*fixed != "0" && *fixed != "1"))
        return std::nullopt;
    if (!first) {
        const auto stampText = field(6, "stamp");
        const auto stamp = stampText ? DecodedStamp(*stampText) : std::nullopt;
        // Only a missing or damaged line fails here; an empty stamp is a filled result and passes.
        if (!stamp)
            return std::nullopt;
        state.FileStamp = *stamp;
    }
    state.FilePath = *pathText;
    state.Series.CurrentStep = *currentStep;
    state.Series.LastStep = *lastStep;
    state.Fixed = *fixed == "1";

    for (int step = 1; step <= MaxStep; ++step) {
        // Step 1 sits at index header. Escaping leaves no raw TAB in a comment, so a sound line
        // has exactly four parts.
        const QList<QByteArray> parts = lines[header - 1 + step].split('\t');
        if (parts.size() != 4 || parts[0] != "step" || parts[1] != QByteArray::number(step))
            return std::nullopt;
        // The full 32-bit range is allowed because steps without a reading are stored with the
        // NoValue marker.
        const auto value = Number(parts[2], std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max());
        const auto comment = Unescaped(parts[3]);
        if (!value || !comment || !Utf8Text(*comment))
            return std::nullopt;
        state.Series.Values[step] = *value;
        state.Series.Comments[step] = comment->toStdString();
    }
    return state;
}

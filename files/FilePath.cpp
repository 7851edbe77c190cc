// SPDX-License-Identifier: GPL-3.0-or-later
#include "FilePath.h"

#include <QStringDecoder>

namespace {

// Carries file names between native bytes and QString without losing a byte. PathFromNative asks
// SequenceLength where valid UTF-8 stops, decodes that run whole and escapes the one byte that
// stopped it; NativePath cuts the text at those escapes and undoes both steps. Byte E9 alone
// becomes U+DCE9 and comes back as E9.
constexpr char16_t EscapeBase = 0xdc00;

// The length of the valid UTF-8 sequence at data[0], or 0.
int SequenceLength(const unsigned char *data, qsizetype left)
{
    const unsigned char lead = data[0];
    int length = 0;
    char32_t code = 0;
    if (lead < 0x80)
        return 1;
    // C0 and C1 are left out because they could only begin two-byte forms of ASCII.
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
        code = lead & 0x1f;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        code = lead & 0x0f;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        code = lead & 0x07;
    } else {
        return 0;
    }
    // Checked before the loop, which would otherwise read past the end of a name cut off inside a
    // sequence.
    if (left < length)
        return 0;
    for (int i = 1; i < length; ++i) {
        if ((data[i] & 0xc0) != 0x80)
            return 0;
        code = (code << 6) | (data[i] & 0x3f);
    }
    // E0 80 AF gives code 2F, below 800, so it is refused; decoded as "/" it would return as one
    // byte, not three.
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    const bool surrogate = code >= 0xd800 && code <= 0xdfff;
    return overlong || surrogate || code > 0x10ffff ? 0 : length;
}

bool IsEscapedByte(QChar c)
{
    // The range starts at 80 since a lower byte is valid by itself and is never escaped.
    return c.unicode() >= EscapeBase + 0x80 && c.unicode() <= EscapeBase + 0xff;
}

} // namespace

QString PathFromNative(const QByteArray &bytes)
{
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.constData());
    // Not QString::fromUtf8, which drops a BOM at the start of a run: U+FEFF is
    // part of the name like any other character.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    QString path;
    path.reserve(bytes.size());
    qsizetype i = 0;
    while (i < bytes.size()) {
        qsizetype run = i;
        while (run < bytes.size()) {
            const int length = SequenceLength(data + run, bytes.size() - run);
            if (length == 0)
                break;
            run += length;
        }
        path += utf8.decode(QByteArrayView(bytes.constData() + i, run - i));
        // Only one byte is consumed, so E2 41 gives U+DCE2 and then a plain "A".
        if (run < bytes.size())
            path += QChar(char16_t(EscapeBase + data[run++]));
        i = run;
    }
    return path;
}

QByteArray NativePath(const QString &path)
{
    QByteArray bytes;
    bytes.reserve(path.size());
    qsizetype i = 0;
    while (i < path.size()) {
        qsizetype run = i;
        // U+1F480 is the pair D83D DC80: stepping by single units would take its second half for
        // an escaped byte 80.
        while (run < path.size() && !IsEscapedByte(path[run])) {
            // A pair's low half may fall in the escapes' range: it is a character's.
            run += path[run].isHighSurrogate() && run + 1 < path.size() && path[run + 1].isLowSurrogate() ? 2 : 1;
        }
        bytes += QStringView(path).mid(i, run - i).toUtf8();
        if (run < path.size())
            bytes += char(path[run++].unicode() - EscapeBase);
        i = run;
    }
    return bytes;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "Windows1251.h"

#include "FileError.h"

#include <QCoreApplication>

#ifdef Q_OS_WIN

#include <windows.h>

namespace {

constexpr UINT CodePage = 1251;

} // namespace

QString DecodeWindows1251(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return {};
    const int size = int(bytes.size());
    QString text(size, Qt::Uninitialized); // one character a byte
    const int n = ::MultiByteToWideChar(CodePage, 0, bytes.data(), size,
                                        reinterpret_cast<wchar_t *>(text.data()), size);
    if (n <= 0)
        throw FileError(QCoreApplication::translate("Windows1251", "Кодировка текста Windows-1251 недоступна"));
    text.truncate(n);
    return text;
}

std::optional<QByteArray> EncodeWindows1251(QStringView text)
{
    if (text.isEmpty())
        return QByteArray();
    const int size = int(text.size());
    QByteArray bytes(size, Qt::Uninitialized);
    BOOL usedDefault = FALSE;
    // No best fit: a character without its own byte is refused, not replaced
    // by a look-alike.
    const int n = ::WideCharToMultiByte(CodePage, WC_NO_BEST_FIT_CHARS,
                                        reinterpret_cast<const wchar_t *>(text.data()), size,
                                        bytes.data(), size, nullptr, &usedDefault);
    if (n <= 0 || usedDefault)
        return std::nullopt;
    bytes.truncate(n);
    return bytes;
}

#else

#include <QStringDecoder>
#include <QStringEncoder>

namespace {

// Opening a codec costs more than converting a comment: one per thread.
struct Converters {
    Converters() { Open(); }
    void Open()
    {
        encoder = QStringEncoder("windows-1251", QStringConverter::Flag::Stateless);
        decoder = QStringDecoder("windows-1251", QStringConverter::Flag::Stateless);
        if (!encoder.isValid() || !decoder.isValid())
            throw FileError(QCoreApplication::translate("Windows1251", "Кодировка текста Windows-1251 недоступна"));
    }
    QStringEncoder encoder;
    QStringDecoder decoder;
};

Converters &ThreadConverters()
{
    thread_local Converters converters;
    return converters;
}

} // namespace

QString DecodeWindows1251(QByteArrayView bytes)
{
    return ThreadConverters().decoder.decode(bytes);
}

std::optional<QByteArray> EncodeWindows1251(QStringView text)
{
    Converters &converters = ThreadConverters();
    // The encoder substitutes byte 26 for what it cannot map and says so only
    // through hasError().
    QByteArray bytes = converters.encoder.encode(text);
    if (converters.encoder.hasError()) {
        // It may still hold half a surrogate pair, which resetState() does not clear.
        converters.Open();
        return std::nullopt;
    }
    return bytes;
}

#endif

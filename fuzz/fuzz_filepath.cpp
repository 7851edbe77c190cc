// SPDX-License-Identifier: GPL-3.0-or-later
// The file name target: arbitrary bytes as a name from the system go through
// the conversions of FilePath.h and back, and through the rule for the name a
// series is saved under; aborts when a name does not give back its bytes,
// valid UTF-8 does not read as its text, or the saved name breaks the rule.

#include "FilePath.h"
#include "FuzzSupport.h"
#include "SeriesFile.h"

#include <QStringDecoder>

namespace {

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

    // The name to save under ends in ".ilg", in any letter case, and is the
    // chosen one with ".ilg" appended only when it did not.
    const QString saved = SeriesFileName(path);
    const bool hadExtension = path.endsWith(QStringLiteral(".ilg"), Qt::CaseInsensitive);
    if (!saved.endsWith(QStringLiteral(".ilg"), Qt::CaseInsensitive)
        || saved != (hadExtension ? path : path + QStringLiteral(".ilg")))
        Broken("the save name is not the chosen one with .ilg:", saved);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzFileName(QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)));
    return 0;
}

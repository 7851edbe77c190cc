// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExportType.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <array>

#include "SystemErrorText.h"

namespace {

// Every type once: its format word, its file extension, whether a file name's
// extension picks it, and its name in the export dialogs' lists of types.
struct TypeEntry {
    ExportType Type;
    const char16_t *Word;
    const char16_t *Extension;
    // Csv and pdf each stand in several entries, so just one entry per extension may set this, or
    // the choice by name would hang on the table's order.
    bool ByName;
    const char *Label; // translated where it is words
};

// The order is what users see in the lists of words, and the first entry is EntryOf's fallback.
// Keep the size equal to the number of entries: a larger one compiles, but adds entries with null
// strings.
constexpr std::array<TypeEntry, 7> Types{{
    {ExportType::Png, u"png", u"png", true, "PNG"},
    {ExportType::Svg, u"svg", u"svg", true, "SVG"},
    {ExportType::Pdf, u"pdf", u"pdf", true, "PDF"},
    {ExportType::Csv, u"csv", u"csv", true, QT_TRANSLATE_NOOP("ExportType", "CSV для программ")},
    {ExportType::SpreadsheetCsv, u"spreadsheet", u"csv", false, QT_TRANSLATE_NOOP("ExportType", "CSV для электронных таблиц")},
    {ExportType::Protocol, u"protocol", u"pdf", false, "PDF"},
    // No format word: --summary asks for it.
    {ExportType::PhaseSummary, u"summary", u"csv", false,
     QT_TRANSLATE_NOOP("ExportType", "Сводка по фазам, CSV для электронных таблиц")},
}};

// Whether the type is asked for by a format word.
constexpr bool HasFormatWord(const TypeEntry &entry)
{
    return entry.Type != ExportType::PhaseSummary;
}

const TypeEntry &EntryOf(ExportType type)
{
    for (const TypeEntry &entry : Types) {
        if (entry.Type == type)
            return entry;
    }
    // Reached only by a value with no entry in the table; the reference stays valid because the
    // table is static.
    return Types[0];
}

// "a, b или c"
QString WordList(const QStringList &words)
{
    if (words.size() < 2)
        return words.join(QString());
    // With png, svg, pdf and csv, the first three are joined by commas and the last follows the
    // conjunction: "png, svg, pdf или csv".
    return QCoreApplication::translate("ExportType", "%1 или %2")
        .arg(words.mid(0, words.size() - 1).join(QStringLiteral(", ")), words.last());
}

} // namespace

std::optional<ExportType> ExportTypeOfWord(const QString &word)
{
    for (const TypeEntry &entry : Types) {
        if (HasFormatWord(entry) && word.compare(QStringView(entry.Word), Qt::CaseInsensitive) == 0)
            return entry.Type;
    }
    return std::nullopt;
}

std::optional<ExportType> ExportTypeOfName(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    // Searching the bare name keeps a directory's dot out of it: "runs.png/chart" has no type,
    // while "a.b.PNG" gives "PNG". A name ending in a dot leaves an empty extension, which matches
    // no entry.
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0)
        return std::nullopt;
    const QStringView extension = QStringView(name).mid(dot + 1);
    for (const TypeEntry &entry : Types) {
        if (entry.ByName && extension.compare(QStringView(entry.Extension), Qt::CaseInsensitive) == 0)
            return entry.Type;
    }
    return std::nullopt;
}

QString ExportTypeWord(ExportType type)
{
    return QString::fromUtf16(EntryOf(type).Word);
}

QString ExportTypeExtension(ExportType type)
{
    return QString::fromUtf16(EntryOf(type).Extension);
}

QString ExportTypeLabel(ExportType type)
{
    // Looked up at each call, so the label follows the translators installed by then; one without
    // a translation comes back as it stands.
    return QCoreApplication::translate("ExportType", EntryOf(type).Label);
}

QStringList ExportTypeWords(ExportTypeWordsOf which)
{
    QStringList words;
    for (const TypeEntry &entry : Types) {
        // Entries picked by name pass for either argument; All adds spreadsheet and protocol to
        // those four.
        if ((which == ExportTypeWordsOf::All && HasFormatWord(entry)) || entry.ByName)
            words << QString::fromUtf16(entry.Word);
    }
    return words;
}

QString UnknownExportTypeText(const QString &given)
{
    // Both values go into one arg call, so a "%2" typed by the user is not taken for a
    // placeholder.
    return QCoreApplication::translate("ExportType", "Неизвестный тип файла «%1»: используйте %2")
        .arg(ShownField(given), WordList(ExportTypeWords(ExportTypeWordsOf::FileNames)));
}

QString UnknownFormatText(const QString &given)
{
    return QCoreApplication::translate("ExportType", "Неизвестный формат «%1»: используйте %2")
        .arg(ShownField(given), WordList(ExportTypeWords()));
}

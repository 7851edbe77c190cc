// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExportType.h"

#include <QFileInfo>

#include <array>
#include <utility>

#include "SystemErrorText.h"

namespace {

constexpr std::array<std::pair<ExportType, const char16_t *>, 6> Types{{
    {ExportType::Png, u"png"},
    {ExportType::Svg, u"svg"},
    {ExportType::Pdf, u"pdf"},
    {ExportType::Csv, u"csv"},
    {ExportType::SpreadsheetCsv, u"spreadsheet"},
    {ExportType::Protocol, u"protocol"},
}};

} // namespace

std::optional<ExportType> ExportTypeOfWord(const QString &word)
{
    for (const auto &[type, name] : Types) {
        if (word.compare(QStringView(name), Qt::CaseInsensitive) == 0)
            return type;
    }
    return std::nullopt;
}

std::optional<ExportType> ExportTypeOfName(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0)
        return std::nullopt;
    const std::optional<ExportType> type = ExportTypeOfWord(name.mid(dot + 1));
    if (type && ExportTypeWord(*type) != ExportTypeExtension(*type))
        return std::nullopt;
    return type;
}

QString ExportTypeWord(ExportType type)
{
    for (const auto &[each, name] : Types) {
        if (each == type)
            return QString::fromUtf16(name);
    }
    return {};
}

QString ExportTypeExtension(ExportType type)
{
    switch (type) {
    case ExportType::SpreadsheetCsv:
    case ExportType::PhaseSummary:
        return QStringLiteral("csv");
    case ExportType::Protocol:
        return QStringLiteral("pdf");
    default:
        return ExportTypeWord(type);
    }
}

QString UnknownExportTypeText(const QString &given)
{
    return QStringLiteral("Unknown file type \"%1\": use png, svg, pdf or csv").arg(ShownField(given));
}

QString UnknownFormatText(const QString &given)
{
    return QStringLiteral("Unknown format \"%1\": use png, svg, pdf, csv, spreadsheet or protocol").arg(ShownField(given));
}

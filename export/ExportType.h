// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

// The types the program exports a series to: the chart as a picture, or the
// readings as CSV. The one rule by which a file name or a format word picks
// one, for the window and the command line alike.
enum class ExportType { Png, Svg, Pdf, Csv };

// png, svg, pdf or csv, in any letter case.
std::optional<ExportType> ExportTypeOfWord(const QString &word);

// By the extension of the file name, in any letter case.
std::optional<ExportType> ExportTypeOfName(const QString &path);

// The type's word in lower case, which is also its extension.
QString ExportTypeWord(ExportType type);

// The message for a file name or a format word that names none of the types.
QString UnknownExportTypeText(const QString &given);

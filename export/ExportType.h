// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The types the program exports a series to: the chart as a picture, the
// readings as CSV for programs or for spreadsheets, or the protocol (a PDF of
// the header, the chart and the table of steps), or the phase summary as CSV
// for spreadsheets. The one rule by which a file
// name or a format word picks one, for the window and the command line alike.
enum class ExportType { Png, Svg, Pdf, Csv, SpreadsheetCsv, Protocol, PhaseSummary };

// png, svg, pdf, csv, spreadsheet or protocol, in any letter case: the
// summary has no word, --summary asks for it.
std::optional<ExportType> ExportTypeOfWord(const QString &word);

// By the extension of the file name, in any letter case: png, svg, pdf or
// csv, the CSV being the one for programs and the PDF the chart's.
std::optional<ExportType> ExportTypeOfName(const QString &path);

// The type's word in lower case; empty for the summary.
QString ExportTypeWord(ExportType type);

// The type's extension: its word, but csv for the spreadsheet's CSV and the
// summary, and pdf for the protocol.
QString ExportTypeExtension(ExportType type);

// The type's name in the export dialogs' lists of types ("PNG", "CSV для программ").
QString ExportTypeLabel(ExportType type);

// The format words in the order above: of every type, or of those a file
// name's extension picks (png, svg, pdf, csv).
enum class ExportTypeWordsOf { All, FileNames };
QStringList ExportTypeWords(ExportTypeWordsOf which = ExportTypeWordsOf::All);

// The message for a file name or a format word that names none of the types.
QString UnknownExportTypeText(const QString &given);

// The message for a format word that names none of the types.
QString UnknownFormatText(const QString &given);

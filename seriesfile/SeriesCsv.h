// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

#include "PhaseSummary.h"
#include "PotentialSeries.h"

// The series for spreadsheets: RFC 4180, UTF-8, CR LF line ends, a header row
// "step,seconds,value,comment", one row per step from 1 to the highest step that
// holds a reading or a comment (at least LastStep); a step without a reading has
// an empty value. Every comment is quoted (inner quotes doubled), so that
// neither "," nor ";" as a spreadsheet's separator splits it; a comment that
// begins with "=", "+", "-", "@", a tab or a CR gets a leading apostrophe,
// which spreadsheets show as text rather than evaluate as a formula. Only this
// export changes the comment: the series file keeps it as typed.
QByteArray SeriesCsv(const TPotentialSeries &series);

// The same rows for a spreadsheet opened by a double click: a UTF-8
// byte-order mark and the header row "Шаг;Секунды;УПП;Комментарий", ";"
// between the fields, in a Russian interface; in English the header
// "Step,Seconds,Potential,Comment" with the separator a spreadsheet of the
// system expects (SystemListSeparator).
QByteArray SpreadsheetCsv(const TPotentialSeries &series);

// The phase summary (SummarisePhases) in the spreadsheet's form: a header row,
// one row per phase of its first step, time (m:ss), comment (empty for the
// background), number of readings, mean, least and greatest value and change
// from the background, and with a comparison its mean and the difference. A
// figure that is none is an empty field; means have one decimal, with ",".
QByteArray PhaseSummaryCsv(const TPotentialSeries &series, const TPotentialSeries *comparison = nullptr);

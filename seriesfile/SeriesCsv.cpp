// SPDX-License-Identifier: GPL-3.0-or-later
#include "SeriesCsv.h"

#include <QCoreApplication>
#include <QStringList>

#include "InterfaceLanguage.h"

#include <algorithm>
#include <string_view>

#include <QCoreApplication>

#include "IntText.h"

namespace {

// The characters that make a spreadsheet take a cell for a formula when it
// begins with one of them.
bool StartsFormula(const std::string &text)
{
    return !text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos;
}

// A comment is text from the operator or from a file received from elsewhere:
// always quoted, so that no separator a spreadsheet may choose splits it, and
// after an apostrophe when it would otherwise be a formula.
void AppendComment(QByteArray &out, const std::string &text)
{
    out.append('"');
    if (StartsFormula(text))
        out.append('\'');
    for (const char c : text) {
        if (c == '"')
            out.append('"');
        out.append(c);
    }
    out.append('"');
}

QByteArray Csv(const TPotentialSeries &series, QByteArray out, char separator)
{
    const int lastRow = LastRecordedStep(series);
    for (int step = 1; step <= lastRow; ++step) {
        out.append(IntToText(step).c_str());
        out.append(separator);
        out.append(IntToText(std::int64_t{step} * series.StepSeconds).c_str());
        out.append(separator);
        if (series.HasValue(step))
            out.append(IntToText(series.Values[step]).c_str());
        out.append(separator);
        AppendComment(out, series.Comments[step]);
        out.append("\r\n");
    }
    return out;
}

} // namespace

QByteArray PhaseSummaryCsv(const TPotentialSeries &series, const TPotentialSeries *comparison)
{
    const char separator = ';';
    QByteArray out("\xEF\xBB\xBF");
    QString header = QCoreApplication::translate("PhaseSummary", "Шаг;Время;Комментарий;Показаний;Среднее;Наименьшее;"
                                                                  "Наибольшее;Изменение от фона");
    if (comparison)
        header += QCoreApplication::translate("PhaseSummary", ";Среднее сравнения;Разница");
    out.append(header.toUtf8());
    out.append("\r\n");
    const auto tenths = [&](const std::optional<Tenths> &value) {
        out.append(separator);
        if (value)
            out.append(TenthsText(*value, ",").c_str());
    };
    const auto whole = [&](const std::optional<std::int32_t> &value) {
        out.append(separator);
        if (value)
            out.append(IntToText(*value).c_str());
    };
    for (const PhaseSummaryRow &row : SummarisePhases(series, comparison)) {
        out.append(IntToText(row.FirstStep).c_str());
        out.append(separator);
        out.append(StepTimeText(row.FirstStep, series.StepSeconds).c_str());
        out.append(separator);
        AppendComment(out, row.Comment);
        out.append(separator);
        out.append(IntToText(row.Readings).c_str());
        tenths(row.Mean);
        whole(row.Least);
        whole(row.Greatest);
        tenths(row.Change);
        if (comparison) {
            tenths(row.ComparisonMean);
            tenths(row.Difference);
        }
        out.append("\r\n");
    }
    return out;
}

QByteArray SeriesCsv(const TPotentialSeries &series)
{
    return Csv(series, "step,seconds,value,comment\r\n", ',');
}

QByteArray SpreadsheetCsv(const TPotentialSeries &series)
{
    // A Russian spreadsheet's separator is ";"; elsewhere the system's.
    const char separator = InstalledLanguage() == InterfaceLanguage::Russian ? ';' : SystemListSeparator();
    const QStringList header{QCoreApplication::translate("SpreadsheetCsv", "Шаг"),
                             QCoreApplication::translate("SpreadsheetCsv", "Секунды"),
                             QCoreApplication::translate("SpreadsheetCsv", "УПП"),
                             QCoreApplication::translate("SpreadsheetCsv", "Комментарий")};
    // The byte-order mark tells a spreadsheet the text is UTF-8.
    return Csv(series, QByteArray("\xEF\xBB\xBF") + header.join(QLatin1Char(separator)).toUtf8() + "\r\n", separator);
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChartWords.h"

#include <QCoreApplication>
#include <QLocale>

#include <algorithm>
#include <cmath>

#include "ChartScale.h"

namespace {

// Puts the chart's settings and current state into the interface language. The option strings go
// out as UTF-8 std::string, while the description is built sentence by sentence as a QString, with
// stored UTF-8 text converted back on the way in.
QString FromStd(const std::string &text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace

ChartOptions LocalChartOptions(bool fixed)
{
    ChartOptions options;
    options.Fixed = fixed;
    options.DecimalSeparator = QLocale().decimalPoint().toStdString();
    options.TimeTitle = QCoreApplication::translate("ChartWords", "время, сек").toStdString();
    options.PotentialTitle = QCoreApplication::translate("ChartWords", "УПП").toStdString();
    return options;
}

QString ChartDescription(const ChartInput &input)
{
    const TPotentialSeries &series = input.Series;
    // A CurrentStep outside 1..MaxStep moves to the nearer end here, before it indexes Values and
    // Comments below.
    const int step = std::clamp<int>(series.CurrentStep, 1, MaxStep);
    const TChartScale scale = ComputeChartScale(series, input.Fixed);

    // The axis' bounds are whole readings or a rounded mean five away from one.
    const auto whole = [](double value) { return QString::number(std::llround(value)); };
    // The count passed to translate replaces %n and picks the plural form; arg then fills %1. Step
    // 3 with 20-second steps gives 60.
    QString text = QCoreApplication::translate("ChartWords", "Шаг %1, %n секунд от начала.", nullptr, int(step * series.StepSeconds)).arg(step) + u' ';
    if (series.HasValue(step))
        text += QCoreApplication::translate("ChartWords", "Значение УПП: %1.").arg(series.Values[step]) + u' ';
    else
        text += QCoreApplication::translate("ChartWords", "Значения нет.") + u' ';
    // Each sentence receives its arguments before it joins the text, so a "%1" typed inside a
    // comment stays as written.
    if (!series.Comments[step].empty())
        text += QCoreApplication::translate("ChartWords", "Коментарий: %1.").arg(FromStd(series.Comments[step])) + u' ';
    text += QCoreApplication::translate("ChartWords", "Шкала УПП от %1 до %2, шкала времени %n минут.", nullptr, scale.MinutesShown)
                .arg(whole(scale.PotMin), whole(scale.PotMax))
        + u' ';
    text += input.Fixed ? QCoreApplication::translate("ChartWords", "График зафиксирован.") : QCoreApplication::translate("ChartWords", "График не зафиксирован.");
    return text;
}

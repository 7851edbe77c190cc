// SPDX-License-Identifier: GPL-3.0-or-later
#include "SeriesCsv.h"

#include <algorithm>

#include "IntText.h"

namespace {

void AppendField(QByteArray &out, const std::string &text)
{
    const bool quote = text.find_first_of(",\"\r\n") != std::string::npos;
    if (!quote) {
        out.append(text.data(), qsizetype(text.size()));
        return;
    }
    out.append('"');
    for (const char c : text) {
        if (c == '"')
            out.append('"');
        out.append(c);
    }
    out.append('"');
}

} // namespace

QByteArray SeriesCsv(const TPotentialSeries &series)
{
    int lastRow = std::clamp(series.LastStep, 1, MaxStep);
    for (int step = MaxStep; step > lastRow; --step) {
        if (series.HasValue(step) || !series.Comments[step].empty()) {
            lastRow = step;
            break;
        }
    }

    QByteArray out = "step,seconds,value,comment\r\n";
    for (int step = 1; step <= lastRow; ++step) {
        out.append(IntToText(step).c_str());
        out.append(',');
        out.append(IntToText(std::int64_t{step} * series.StepSeconds).c_str());
        out.append(',');
        if (series.HasValue(step))
            out.append(IntToText(series.Values[step]).c_str());
        out.append(',');
        AppendField(out, series.Comments[step]);
        out.append("\r\n");
    }
    return out;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QPair>

#include "PotentialSeries.h"

// step -> reading
using Readings = QList<QPair<int, int>>;

// A series holding the readings, standing at currentStep with lastStep.
inline TPotentialSeries MakeSeries(const Readings &readings, int lastStep, int currentStep)
{
    TPotentialSeries series;
    for (const auto &[step, value] : readings)
        series.Values[step] = value;
    series.LastStep = lastStep;
    series.CurrentStep = currentStep;
    return series;
}

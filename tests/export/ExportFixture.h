// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the export tests write and read back.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>

#include "PotentialSeries.h"

// Readings 12, 30, -10 at steps 1 to 3, comments on steps 1 and 99.
inline TPotentialSeries SampleSeries(int lastStep, int currentStep)
{
    TPotentialSeries series;
    series.Values[1] = 12;
    series.Values[2] = 30;
    series.Values[3] = -10;
    series.Comments[1] = "start";
    series.Comments[99] = "конец";
    series.LastStep = lastStep;
    series.CurrentStep = currentStep;
    return series;
}

inline QStringList Entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

inline QByteArray Contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

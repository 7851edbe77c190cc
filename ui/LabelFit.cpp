// SPDX-License-Identifier: GPL-3.0-or-later
#include "LabelFit.h"

#include <QLabel>

#include <algorithm>

void FitWidthToText(QLabel *label)
{
    const int width = label->sizeHint().width();
    if (width > label->width())
        label->resize(width, label->height());
}

void FitWrappedText(QLabel *label, int maxRight)
{
    int width = label->width();
    while (label->heightForWidth(width) > label->height() && label->x() + width <= maxRight)
        ++width;
    label->resize(width, std::max(label->height(), label->heightForWidth(width)));
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "LabelFit.h"

#include <QFontMetrics>
#include <QLabel>

#include <algorithm>

// Enlarges labels whose captions outgrow their designed size. Each function starts from the
// label's present size and only ever adds to it, so the font and text must be set before the call.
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
    // When widening was not enough, the height takes the remaining lines.
    label->resize(width, std::max(label->height(), label->heightForWidth(width)));
}

void FitCaption(QLabel *label)
{
    // The ink of a large caption can reach past its last advance.
    const QRect ink = QFontMetrics(label->font()).boundingRect(label->text());
    const QMargins frame = label->contentsMargins();
    // The margin lies on both sides, hence twice.
    const int around = frame.left() + frame.right() + 2 * label->margin();
    const QSize hint = label->sizeHint();
    // QRect's right edge is the last column inside: ink ending at column 99 with 4 pixels around
    // it needs 104.
    label->resize(std::max({label->width(), hint.width(), ink.right() + 1 + around}),
                  std::max(label->height(), hint.height()));
}

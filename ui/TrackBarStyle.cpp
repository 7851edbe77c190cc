// SPDX-License-Identifier: GPL-3.0-or-later
#include "TrackBarStyle.h"

#include <QSlider>

// Resizes a slider's thumb through a proxy style made for that slider alone. setStyle() takes no
// ownership, so parenting the style to the slider frees it with the slider.
void TTrackBarStyle::Apply(QSlider *slider)
{
    auto *style = new TTrackBarStyle;
    style->setParent(slider);
    slider->setStyle(style);
}

int TTrackBarStyle::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    switch (metric) {
    case PM_SliderThickness:
    case PM_SliderControlThickness:
        return ThumbLength;
    case PM_SliderLength:
        return ThumbWidth;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

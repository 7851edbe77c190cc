// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProxyStyle>

class QSlider;

// The slider's thumb as designed: ThumbLength pixels across the groove, the
// "thumb length" of the layout, and about half that along it, so that the
// operator has a target to grab. Everything else is the application's style.
class TTrackBarStyle : public QProxyStyle {
    Q_OBJECT

public:
    static constexpr int ThumbLength = 34;
    static constexpr int ThumbWidth = 17;

    // Gives the slider this style, owned by the slider.
    static void Apply(QSlider *slider);

    int pixelMetric(PixelMetric metric, const QStyleOption *option = nullptr,
                    const QWidget *widget = nullptr) const override;
};

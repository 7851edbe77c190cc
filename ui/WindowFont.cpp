// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowFont.h"

#include "QtCanvas.h"

#include <QWidget>

// Both functions size fonts in pixels, not points: one builds a new font, the other alters a copy
// of the widget's own.
QFont WindowFont(int pixels)
{
    QFont font(QString::fromLatin1(ChartFamily));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixels);
    return font;
}

void SetFontPixels(QWidget *widget, int pixels)
{
    QFont font = widget->font();
    font.setPixelSize(pixels);
    widget->setFont(font);
}

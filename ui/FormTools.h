// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QLabel>

class QMouseEvent;

// A static text or label that reacts to a click: a left-button press and release
// both inside it, as a push button counts one.
class TClickLabel : public QLabel {
    Q_OBJECT

public:
    explicit TClickLabel(QWidget *parent = nullptr);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_pressed = false;
};

// The windows' face at a height in pixels. Where Tahoma is missing, its
// condensed cousin keeps the captions close to their designed widths.
QFont TahomaFont(int pixels);

// Sets the pixel height of a control's font, keeping whatever else it overrides
// (underline, bold) and taking the face from its window.
void SetFontPixels(QWidget *widget, int pixels);

// Widens a one-line label to its whole caption, as captions sized themselves in
// the designer; a caption that already fits keeps the designed size.
void FitWidthToText(QLabel *label);

// Widens a word-wrapped label, no further right than maxRight, until its caption
// takes no more lines than designed, and lets it grow downwards if that is not
// enough: a face wider than the designed one would otherwise cut the caption.
void FitWrappedText(QLabel *label, int maxRight);

// Shows a secondary window, or brings it back to the front when it is already
// open or minimised.
void BringToFront(QWidget *window);

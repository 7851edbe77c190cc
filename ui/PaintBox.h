// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

// A surface that owns no picture: whoever listens to paint() draws onto it with
// a QPainter on the box, which Qt allows only while the signal runs. It fills
// no background, so what it leaves undrawn shows the window behind it.
//
// Assistive technology sees it as a chart, with the picture in words as its
// accessible description.
class TPaintBox : public QWidget {
    Q_OBJECT

public:
    explicit TPaintBox(QWidget *parent = nullptr);

    // The picture in words; a change is announced as QAccessible::DescriptionChanged.
    void SetDescription(const QString &description);

signals:
    void paint();

protected:
    void paintEvent(QPaintEvent *event) override;
};

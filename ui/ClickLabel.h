// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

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

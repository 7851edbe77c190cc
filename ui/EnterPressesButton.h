// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QAbstractButton;

// Makes Enter and the keypad's Enter press a button while the focus is on one of
// the watched controls: a main window has no default button to do it.
class TEnterPressesButton : public QObject {
    Q_OBJECT

public:
    TEnterPressesButton(QAbstractButton *button, QObject *parent);

    void Watch(QObject *control);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QAbstractButton *m_button;
};

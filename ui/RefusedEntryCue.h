// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPalette>
#include <QString>

class QLineEdit;

// Lets the operator notice that Enter stored nothing, without a box: a short
// system sound, the field marked in the palette's highlight colours (which
// every theme, high-contrast ones included, keeps legible) and an alert with
// the reason for a screen reader. The mark stays until the next keystroke
// anywhere in the program, or until the field shows another text.
class TRefusedEntryCue : public QObject {
    Q_OBJECT

public:
    explicit TRefusedEntryCue(QLineEdit *field);

    void Show();
    bool IsShown() const { return m_shown; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Clear();

    QLineEdit *m_field;
    bool m_shown = false;
    bool m_ownPalette = false;
    QPalette m_palette;
    QString m_description;
};

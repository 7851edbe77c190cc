// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Working Qt's own (non-native) file dialog as a person would.

#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>

// Picks a filter in the dialog's list of types with the arrow keys: choosing
// it from code tells the dialog nothing.
inline void ChooseFilter(QFileDialog *dialog, const QString &filter)
{
    for (QComboBox *types : dialog->findChildren<QComboBox *>()) {
        const int wanted = types->findText(filter);
        if (wanted < 0)
            continue;
        while (types->currentIndex() != wanted)
            QTest::keyClick(types, types->currentIndex() < wanted ? Qt::Key_Down : Qt::Key_Up);
        return;
    }
    qWarning("no list of types holds %s", qPrintable(filter));
}

// The file name the dialog's name field holds.
inline QString NameField(QFileDialog *dialog)
{
    auto *field = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    return field ? field->text() : QStringLiteral("(no name field)");
}

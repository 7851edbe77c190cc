// SPDX-License-Identifier: GPL-3.0-or-later
#include "SaveChangesBox.h"

#include <QCoreApplication>
#include <QPushButton>

#include "Presentation.h"

// Asks modally what to do with unsaved changes and reports the choice as a standard button,
// leaving the saving or discarding to the caller.
QMessageBox::StandardButton AskSaveChangesBox(QWidget *parent)
{
    QMessageBox box(QMessageBox::Question, QString::fromUtf8(ApplicationTitle),
                    QCoreApplication::translate("SaveChangesBox", "Сохранить изменения?"),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
    // Only the captions change; the buttons keep their standard identities, by which they are
    // looked up again after exec().
    box.button(QMessageBox::Save)->setText(QCoreApplication::translate("SaveChangesBox", "Сохранить"));
    box.button(QMessageBox::Discard)->setText(QCoreApplication::translate("SaveChangesBox", "Не сохранять"));
    box.button(QMessageBox::Cancel)->setText(QCoreApplication::translate("SaveChangesBox", "Отмена"));
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    box.exec();
    // Anything but the two answers cancels, a box closed some other way included.
    const QAbstractButton *clicked = box.clickedButton();
    // Compared by pointer, so a null or unexpected button falls through to Cancel and nothing is
    // discarded unasked.
    if (clicked == box.button(QMessageBox::Save))
        return QMessageBox::Save;
    if (clicked == box.button(QMessageBox::Discard))
        return QMessageBox::Discard;
    return QMessageBox::Cancel;
}

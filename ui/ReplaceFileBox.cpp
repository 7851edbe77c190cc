// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReplaceFileBox.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace {

// Asks before a save replaces a file, with wording picked by the reason and "%1" left open for the
// file name. The box then fills in the name, runs modally and reduces the answer to a bool that is
// true only for Yes.
QString QuestionText(ReplaceReason reason)
{
    switch (reason) {
    case ReplaceReason::ChangedOnDisk:
        return QCoreApplication::translate("ReplaceFileBox",
                                           "%1 изменён на диске после того, как был открыт или сохранён здесь.\n"
                                           "Заменить его?");
    case ReplaceReason::Gone:
        return QCoreApplication::translate("ReplaceFileBox",
                                           "%1 удалён или перемещён после того, как был открыт или сохранён здесь.\n"
                                           "Сохранить его снова?");
    // Leaves the switch for the general question below, which thus also answers a value outside
    // the enumerators.
    case ReplaceReason::Exists:
        break;
    }
    return QCoreApplication::translate("ReplaceFileBox", "%1 уже существует.\nЗаменить его?");
}

} // namespace

bool AskReplaceFileBox(QWidget *parent, const QString &title, const QString &path, ReplaceReason reason)
{
    // Only the last part of the path is shown: "/data/a.ilg" is asked about as "a.ilg".
    QMessageBox box(QMessageBox::Warning, title, QuestionText(reason).arg(QFileInfo(path).fileName()),
                    QMessageBox::Yes | QMessageBox::No, parent);
    // The name is text, whatever it holds.
    box.setTextFormat(Qt::PlainText);
    box.button(QMessageBox::Yes)->setText(QCoreApplication::translate("ReplaceFileBox", "&Да"));
    box.button(QMessageBox::No)->setText(QCoreApplication::translate("ReplaceFileBox", "&Нет"));
    box.setDefaultButton(QMessageBox::No);
    // Escape and closing the box count as No, so the file is kept.
    box.setEscapeButton(QMessageBox::No);
    box.exec();
    return box.clickedButton() == box.button(QMessageBox::Yes);
}

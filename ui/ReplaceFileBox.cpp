// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReplaceFileBox.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

bool AskReplaceFileBox(QWidget *parent, const QString &title, const QString &path)
{
    QMessageBox box(QMessageBox::Warning, title,
                    QCoreApplication::translate("ReplaceFileBox", "%1 уже существует.\nЗаменить его?").arg(QFileInfo(path).fileName()),
                    QMessageBox::Yes | QMessageBox::No, parent);
    // The name is text, whatever it holds.
    box.setTextFormat(Qt::PlainText);
    box.button(QMessageBox::Yes)->setText(QCoreApplication::translate("ReplaceFileBox", "&Да"));
    box.button(QMessageBox::No)->setText(QCoreApplication::translate("ReplaceFileBox", "&Нет"));
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    box.exec();
    return box.clickedButton() == box.button(QMessageBox::Yes);
}

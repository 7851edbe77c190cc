// SPDX-License-Identifier: GPL-3.0-or-later
#include "ErrorBox.h"

#include "Presentation.h"

#include <QMessageBox>

#include <exception>

void ShowErrorBox(QWidget *parent, const QString &message)
{
    QMessageBox box(QMessageBox::Critical, QString::fromUtf8(ApplicationTitle), ErrorBoxText(message),
                    QMessageBox::Ok, parent);
    // The message may quote a file: its markup is text, never a link.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

bool ReportErrors(QWidget *parent, const std::function<void()> &work)
{
    try {
        work();
        return true;
    } catch (const std::exception &error) {
        ShowErrorBox(parent, ExceptionText(error));
        return false;
    }
}

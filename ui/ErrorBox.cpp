// SPDX-License-Identifier: GPL-3.0-or-later
#include "ErrorBox.h"

#include "FileError.h"
#include "Presentation.h"

#include <QMessageBox>

#include <exception>

// Shows failures in a modal message box. ReportErrors runs the work it is given and turns a
// FileError or another std::exception into a ShowErrorBox call, returning false only after the
// operator has closed the box.
void ShowErrorBox(QWidget *parent, const QString &message, const QString &place)
{
    QMessageBox box(QMessageBox::Critical, QString::fromUtf8(ApplicationTitle), ErrorBoxText(message),
                    QMessageBox::Ok, parent);
    // The message may quote a file: its markup is text, never a link.
    box.setTextFormat(Qt::PlainText);
    box.setInformativeText(place);
    box.exec();
}

bool ReportErrors(QWidget *parent, const std::function<void()> &work)
{
    try {
        work();
        return true;
    } catch (const FileError &error) {
        // An error that carries no path has no place to name, so the message then stands alone.
        ShowErrorBox(parent, ExceptionText(error),
                     error.path().isEmpty() ? QString() : FailurePlace(error.path(), error.line()));
        return false;
    } catch (const std::exception &error) {
        ShowErrorBox(parent, ExceptionText(error));
        return false;
    }
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "Presentation.h"

#include "SystemErrorText.h"

#include <QCoreApplication>

#include <new>

// Builds the texts the program shows about itself and its failures. FailureText joins the others:
// ExceptionText gives the words, a place that is not empty goes in front with a colon, and
// ErrorBoxText finishes the sentence.
QString ErrorBoxText(const QString &message)
{
    // Compares character codes: a letter, digit or colon comes after the full stop and gets one,
    // while ")", "!" and the full stop itself do not.
    if (!message.isEmpty() && message.back() > QChar(u'.'))
        return message + u'.';
    return message;
}

QString ExceptionText(const std::exception &error)
{
    if (dynamic_cast<const std::bad_alloc *>(&error))
        return QCoreApplication::translate("Presentation", "Недостаточно памяти");
    return QString::fromUtf8(error.what());
}

QString FailurePlace(const QString &path, int line)
{
    QString place = ShownPath(path);
    if (line > 0)
        place += QCoreApplication::translate("Presentation", ", строка %1").arg(line);
    return place;
}

QString FailureText(const std::exception &error, const QString &place)
{
    return ErrorBoxText(place.isEmpty() ? ExceptionText(error) : place + QStringLiteral(": ") + ExceptionText(error));
}

QString MainWindowCaption()
{
    return QStringLiteral("Ormivo ILVOR Vidaz Software v.") + QString::fromUtf8(ProgramVersion);
}

QString AboutVersionText()
{
    return QStringLiteral("ver. ") + QString::fromUtf8(ProgramVersion);
}


// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>
#include <utility>

class QWidget;

// The standard error box: modal, critical icon, OK only, the application title
// as caption and the message finished by the error box's full-stop rule; the
// place it happened (FailurePlace), when given, on a line of its own under it.
void ShowErrorBox(QWidget *parent, const QString &message, const QString &place = {});

// The window's error barrier: runs the work, and an error that leaves it is
// shown in the standard error box over parent, so that none crosses the event
// loop; a FileError about a file names it and its line there. False when the
// work failed.
bool ReportErrors(QWidget *parent, const std::function<void()> &work);

// The work as a handler to connect, run through ReportErrors.
template <class Work>
auto Reporting(QWidget *parent, Work work)
{
    return [parent, work = std::move(work)] { ReportErrors(parent, work); };
}

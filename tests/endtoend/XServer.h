// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The built program's windows on a real X server, found and driven with
// xdotool as a person at the keyboard would drive them.

#include <QtTest>

#include <QDeadlineTimer>
#include <QProcess>
#include <QStringList>

// xdotool's output; empty when it fails. A search that finds nothing fails
// too; quiet leaves that to the caller.
inline QString RunXdotool(const QStringList &arguments, bool quiet = false)
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), arguments);
    if (!xdotool.waitForFinished(20000) || xdotool.exitCode() != 0) {
        xdotool.kill();
        xdotool.waitForFinished();
        if (!quiet)
            qWarning() << "xdotool" << arguments << "failed:" << xdotool.readAllStandardError();
        return {};
    }
    return QString::fromLocal8Bit(xdotool.readAllStandardOutput()).trimmed();
}

// The first visible window whose name matches, of the process when one is
// given, waiting up to timeoutMs for it.
inline QString FindWindow(const QString &namePattern, qint64 pid = 0, int timeoutMs = 10000)
{
    QStringList arguments{"search", "--all", "--onlyvisible"};
    if (pid != 0)
        arguments << "--pid" << QString::number(pid);
    arguments << "--name" << namePattern;
    QDeadlineTimer deadline(timeoutMs);
    do {
        const QString found = RunXdotool(arguments, true).section(u'\n', 0, 0);
        if (!found.isEmpty())
            return found;
        QTest::qWait(50);
    } while (!deadline.hasExpired());
    return {};
}

inline QString ActiveWindow()
{
    return RunXdotool({"getactivewindow"}, true);
}

// Waits until the window manager has made the window active, or another one
// than it when other is set; returns the active window, or empty. The window
// itself is waited for until the X server's keyboard focus is in it too:
// under Wine a window is active a moment before Wine hands it the keyboard,
// and keys sent in between are lost. (Another one, a dialog of a window of
// Wine's, may take the keys while the focus stands on its owner.)
inline QString WaitForActive(const QString &window, bool other = false)
{
    QDeadlineTimer deadline(10000);
    do {
        const QString active = ActiveWindow();
        if (!active.isEmpty() && (active == window) != other
            && (other || RunXdotool({"getwindowfocus"}, true) == active))
            return active;
        QTest::qWait(50);
    } while (!deadline.hasExpired());
    return {};
}

// Makes the window active, as a click on its title would, and waits until it
// has the keyboard; false if it never does.
inline bool Activate(const QString &window)
{
    RunXdotool({"windowactivate", "--sync", window}, true);
    return WaitForActive(window) == window;
}

// Keys by their X names, as pressed at the keyboard.
inline void Keys(const QStringList &keys)
{
    RunXdotool(QStringList{"key", "--delay", "60"} + keys);
}

inline void Type(const QString &text, int delayMs = 60)
{
    RunXdotool({"type", "--delay", QString::number(delayMs), "--", text});
}

// Clicks the menu bar's first title, "Файл", at the client area's top left,
// and waits until the menu is on the screen: a window more of the process.
// Keys sent before then would reach the window's fields, where Up and Down
// browse the steps. Where the windows carry no process (Wine's may not), it
// waits the longest time, then goes on.
inline void OpenFileMenu(const QString &window, qint64 pid)
{
    const QStringList search{"search", "--onlyvisible", "--pid", QString::number(pid)};
    const auto shown = [&search] { return RunXdotool(search, true).split(u'\n', Qt::SkipEmptyParts).size(); };
    const qsizetype before = shown();
    RunXdotool({"mousemove", "--window", window, "16", "10", "click", "1"});
    QDeadlineTimer deadline(3000);
    while (shown() <= before && !deadline.hasExpired())
        QTest::qWait(50);
    QTest::qWait(200);
}

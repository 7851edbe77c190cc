// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The built program's windows on a real X server, found and driven with
// xdotool as a person at the keyboard would drive them.

#include <QtTest>

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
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

// The client window the window manager stacks over all others, or empty.
inline QString TopmostWindow()
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {"-root", "_NET_CLIENT_LIST_STACKING"});
    if (!xprop.waitForFinished(5000))
        return {};
    // "_NET_CLIENT_LIST_STACKING(WINDOW): window id # 0x..., 0x...", bottom first.
    const QString ids = QString::fromLatin1(xprop.readAllStandardOutput()).section(u'#', 1).trimmed();
    bool ok = false;
    const qulonglong top = ids.section(u',', -1).trimmed().toULongLong(&ok, 16);
    return ok ? QString::number(top) : QString();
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

// The whole screen as the X server shows it.
inline QImage ScreenShot()
{
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
}

// Whether two shots of the screen differ in more than a text cursor's blink.
inline bool ScreenChanged(const QImage &a, const QImage &b)
{
    // A blinking cursor is a line a pixel or two wide beside a field's text.
    constexpr int BlinkPixels = 64;
    if (a.size() != b.size())
        return true;
    int differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto *left = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *right = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            if ((left[x] & 0xFFFFFF) != (right[x] & 0xFFFFFF) && ++differing > BlinkPixels)
                return true;
        }
    }
    return false;
}

// Waits until the screen stands still: two shots a tenth of a second apart
// the same but for a cursor's blink. What a window's opening or a key set off
// is drawn by then: a dialog's folder listed, a menu or a completion list up.
// False if it still moved after the time.
inline bool WaitForStillScreen(int timeoutMs = 10000)
{
    QDeadlineTimer deadline(timeoutMs);
    QImage last = ScreenShot();
    do {
        QTest::qWait(100);
        QImage now = ScreenShot();
        if (!ScreenChanged(last, now))
            return true;
        last = std::move(now);
    } while (!deadline.hasExpired());
    return false;
}

// Waits until the screen differs from the shot, then stands still: what the
// keys sent since the shot did is on the screen. False after the time.
inline bool WaitForScreenChangeFrom(const QImage &before, int timeoutMs = 10000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!ScreenChanged(before, ScreenShot())) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(50);
    }
    return WaitForStillScreen(int(deadline.remainingTime()));
}

// Types the text into the field that has the keys and waits until it shows,
// with the completion list it may bring up: an Enter then goes where the
// user's would. False if the screen did not change or settle.
inline bool TypeShown(const QString &text)
{
    const QImage before = ScreenShot();
    Type(text);
    return WaitForScreenChangeFrom(before);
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
    // Drawn, and its first item chosen, before the keys come.
    if (!WaitForStillScreen())
        qWarning("The screen did not stand still after the menu opened");
}

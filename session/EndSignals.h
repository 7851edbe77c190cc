// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

#include <vector>

class QAbstractNativeEventFilter;
class QSocketNotifier;

// The signals that end a session: SIGTERM (a logout, a shutdown, kill),
// SIGHUP (the terminal closed) and SIGINT (Ctrl+C in the terminal). One the
// program was started with ignored (nohup) stays ignored. On Windows the
// same comes from the console's events (Ctrl+C, Ctrl+Break, the console
// closed, a logoff, a shutdown) and, for the window, WM_ENDSESSION; the
// numbers then stand for those events.

// For the window: each signal arrives as Received on the GUI thread, from the
// event loop that runs, a modal box's own included. The handler only writes
// the signal's number to a pipe.
class EndSignalNotifier : public QObject {
    Q_OBJECT

public:
    explicit EndSignalNotifier(QObject *parent = nullptr);
    // The signals caught act by their default again.
    ~EndSignalNotifier() override;

    // Catches the signals from now on. False with the reason in error.
    bool Install(QString *error);

signals:
    void Received(int signal);

private:
    void Read();

    QSocketNotifier *m_notifier = nullptr;
    QAbstractNativeEventFilter *m_filter = nullptr;
    std::vector<int> m_caught;
};

// For the command line: blocks the signals in this thread and in every thread
// it starts from now on, which inherit the mask; one that comes stays pending.
void HoldEndSignals();

// The held signal that is pending, or 0.
int PendingEndSignal();

// Ends the process by the signal's default action, so that the parent sees it
// ended by that signal (on Windows with STATUS_CONTROL_C_EXIT, as the
// system's own handler of the console events ends it).
[[noreturn]] void EndBySignal(int signal);

// Ends the process by a held signal that is pending; otherwise lets the
// signals act again.
void ReleaseEndSignals();

// "SIGTERM", "SIGHUP" or "SIGINT".
QString EndSignalName(int signal);

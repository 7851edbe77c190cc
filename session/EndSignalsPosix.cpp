// SPDX-License-Identifier: GPL-3.0-or-later
#include "EndSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

namespace {

// Turns the termination signals listed here into something ordinary code can act on, in one of two
// ways. An installed notifier catches them: the handler passes the signal's number through a pipe
// to the event loop, which emits Received. Without a notifier, HoldEndSignals blocks them,
// PendingEndSignal tells whether one has arrived meanwhile, and ReleaseEndSignals either ends the
// process by that signal or lifts the block.
constexpr int Signals[] = {SIGTERM, SIGHUP, SIGINT};

// Written by the handler, read by the notifier; made once per process.
int g_pipe[2] = {-1, -1};

bool IsIgnored(int signal)
{
    struct sigaction current {};
    return ::sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

// The signals the program is to act on: those not ignored from the start.
sigset_t EndSet()
{
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : Signals) {
        // Under nohup, for instance, SIGHUP starts out ignored; left out of the set, it is neither
        // caught nor blocked.
        if (!IsIgnored(signal))
            sigaddset(&set, signal);
    }
    return set;
}

// Async-signal-safe: one byte into a non-blocking pipe; a full pipe already
// holds a signal to act on.
void Handle(int signal)
{
    // The handler may interrupt code between a failed call and its look at errno, and write can
    // change errno.
    const int saved = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &number, 1);
    errno = saved;
}

} // namespace

EndSignalNotifier::EndSignalNotifier(QObject *parent)
    : QObject(parent)
{
}

EndSignalNotifier::~EndSignalNotifier()
{
    for (const int signal : m_caught) {
        struct sigaction action {};
        action.sa_handler = SIG_DFL;
        sigemptyset(&action.sa_mask);
        ::sigaction(signal, &action, nullptr);
    }
}

bool EndSignalNotifier::Install(QString *error)
{
    // The pipe outlives the notifier, so a later Install reuses it. It exists before a handler is
    // set, so Handle has a valid descriptor to write to.
    if (g_pipe[0] < 0 && ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        *error = QCoreApplication::translate("EndSignals", "Не удалось перехватить сигналы завершения сеанса: %1")
                     .arg(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &EndSignalNotifier::Read);
    const sigset_t set = EndSet();
    for (const int signal : Signals) {
        if (!sigismember(&set, signal))
            continue;
        struct sigaction action {};
        action.sa_handler = Handle;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        if (::sigaction(signal, &action, nullptr) == 0)
            m_caught.push_back(signal);
    }
    return true;
}

void EndSignalNotifier::Read()
{
    // One byte for each activation: while more remain in the pipe, the notifier fires again.
    unsigned char number = 0;
    if (::read(g_pipe[0], &number, 1) == 1)
        emit Received(number);
}

void HoldEndSignals()
{
    // The mask belongs to the calling thread and is inherited by threads it starts later, so this
    // must run before them.
    const sigset_t set = EndSet();
    ::pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

int PendingEndSignal()
{
    sigset_t pending;
    sigemptyset(&pending);
    if (::sigpending(&pending) != 0)
        return 0;
    // With several pending, the order of Signals decides: SIGTERM wins over SIGINT.
    for (const int signal : Signals) {
        if (sigismember(&pending, signal))
            return signal;
    }
    return 0;
}

void EndBySignal(int signal)
{
    // With the default action back, the parent sees a death by signal, not an ordinary exit.
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    // A pending one is delivered as the mask lifts; one caught is raised anew.
    ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    ::raise(signal);
    ::_exit(128 + signal);
}

void ReleaseEndSignals()
{
    // Checked before unblocking, while a held signal can still be seen as pending.
    if (const int signal = PendingEndSignal())
        EndBySignal(signal);
    const sigset_t set = EndSet();
    ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

QString EndSignalName(int signal)
{
    switch (signal) {
    case SIGTERM:
        return QStringLiteral("SIGTERM");
    case SIGHUP:
        return QStringLiteral("SIGHUP");
    case SIGINT:
        return QStringLiteral("SIGINT");
    default:
        return QStringLiteral("signal %1").arg(signal);
    }
}

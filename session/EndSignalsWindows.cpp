// SPDX-License-Identifier: GPL-3.0-or-later
#include "EndSignals.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QPointer>

#include <atomic>

#include <windows.h>

// On Windows the session's end comes as messages to the windows
// (WM_ENDSESSION) and as console events (Ctrl+C, Ctrl+Break, the console
// closed, a logoff, a shutdown), each on a thread of its own. The numbers
// passed around stand for those events; none is 0.
namespace {

constexpr int EventBase = 100;

int SignalOf(DWORD event)
{
    return EventBase + int(event);
}

// The exit status a process ended by a console event has.
constexpr UINT EndedStatus = 0xC000013A; // STATUS_CONTROL_C_EXIT

// Set once the command line has finished and ends the process itself: until
// then a console handler that may not return holds the process open.
HANDLE g_released = nullptr;
std::atomic<int> g_pending{0};

// After the handler returns from these, the system ends the process.
bool EndsOnReturn(DWORD event)
{
    return event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT;
}

BOOL WINAPI HoldHandler(DWORD event)
{
    int expected = 0;
    g_pending.compare_exchange_strong(expected, SignalOf(event));
    // The batch stops at its next file and the main thread ends the process.
    if (EndsOnReturn(event) && g_released)
        ::WaitForSingleObject(g_released, INFINITE);
    return TRUE;
}

QPointer<EndSignalNotifier> g_notifier;

BOOL WINAPI WindowHandler(DWORD event)
{
    const int signal = SignalOf(event);
    QMetaObject::invokeMethod(g_notifier.data(), [signal] {
        if (g_notifier)
            emit g_notifier->Received(signal);
    }, Qt::QueuedConnection);
    // The GUI thread ends the process once the recovery file is written.
    if (EndsOnReturn(event))
        ::Sleep(INFINITE);
    return TRUE;
}

// WM_ENDSESSION: the session ends once every window has returned from it, so
// the window's work is done before the filter returns.
class EndSessionFilter final : public QAbstractNativeEventFilter {
public:
    explicit EndSessionFilter(EndSignalNotifier *notifier) : m_notifier(notifier) {}

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (type != "windows_generic_MSG")
            return false;
        const MSG *msg = static_cast<const MSG *>(message);
        if (msg->message == WM_ENDSESSION && msg->wParam && m_notifier)
            emit m_notifier->Received(SignalOf(CTRL_LOGOFF_EVENT));
        return false;
    }

private:
    QPointer<EndSignalNotifier> m_notifier;
};

} // namespace

EndSignalNotifier::EndSignalNotifier(QObject *parent)
    : QObject(parent)
{
}

EndSignalNotifier::~EndSignalNotifier()
{
    if (m_filter) {
        ::SetConsoleCtrlHandler(WindowHandler, FALSE);
        if (QCoreApplication::instance())
            QCoreApplication::instance()->removeNativeEventFilter(m_filter);
        delete m_filter;
    }
}

bool EndSignalNotifier::Install(QString *error)
{
    if (!QCoreApplication::instance()) {
        *error = QCoreApplication::translate("EndSignals", "Без объекта приложения нельзя следить за завершением сеанса");
        return false;
    }
    g_notifier = this;
    ::SetConsoleCtrlHandler(WindowHandler, TRUE);
    m_filter = new EndSessionFilter(this);
    QCoreApplication::instance()->installNativeEventFilter(m_filter);
    return true;
}

void EndSignalNotifier::Read()
{
}

void HoldEndSignals()
{
    if (!g_released)
        g_released = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ::SetConsoleCtrlHandler(HoldHandler, TRUE);
}

int PendingEndSignal()
{
    return g_pending.load();
}

void EndBySignal(int)
{
    // Everything is written and closed by now. ExitProcess would first detach
    // every library while the console's handler thread may still hold their
    // locks, and then never return under Wine.
    ::TerminateProcess(::GetCurrentProcess(), EndedStatus);
}

void ReleaseEndSignals()
{
    if (PendingEndSignal())
        EndBySignal(PendingEndSignal());
    ::SetConsoleCtrlHandler(HoldHandler, FALSE);
    if (g_released)
        ::SetEvent(g_released);
}

QString EndSignalName(int signal)
{
    switch (signal - EventBase) {
    case CTRL_C_EVENT:
        return QStringLiteral("Ctrl+C");
    case CTRL_BREAK_EVENT:
        return QStringLiteral("Ctrl+Break");
    case CTRL_CLOSE_EVENT:
        return QCoreApplication::translate("EndSignals", "закрытие консоли");
    case CTRL_LOGOFF_EVENT:
        return QCoreApplication::translate("EndSignals", "завершение сеанса");
    case CTRL_SHUTDOWN_EVENT:
        return QCoreApplication::translate("EndSignals", "выключение системы");
    default:
        return QCoreApplication::translate("EndSignals", "событие %1").arg(signal);
    }
}

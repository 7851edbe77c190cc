// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows build's start to the first painted chart, beside a minimal Qt
// main window of the same size with a menu bar, as bench_startup measures the
// Linux build's. Each sample is a fresh process (this program, started again
// as a child), timed from its spawn to the child's report of its first paint
// through a pipe; both children run on Qt's windows platform. The program's
// child runs the program's whole entry, as a start without arguments does.
// The two alternate one pair at a time, so that both see the same load on the
// machine; the result is the spread of the pairs' ratios.
//
//   wine_startup [PAIRS]    default 20, at most 1000

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QStandardPaths>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>

#include <windows.h>

#include "Entry.h"
#include "Presentation.h"
#include "WinChild.h"

namespace {

// Which child a process is: the entry reads the process's own command line,
// which must then hold the program's name alone, so the kind comes by the
// environment.
const wchar_t ChildVariable[] = L"ILVOR_WINE_STARTUP_CHILD";

// Tells the parent, once the watched widget's first paint is done, and leaves
// at once: tearing down is not part of starting up.
class FirstPaint : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            QTimer::singleShot(0, [] {
                const char done = '!';
                DWORD written = 0;
                const bool told = ::WriteFile(::GetStdHandle(STD_OUTPUT_HANDLE), &done, 1, &written, nullptr) &&
                                  written == 1;
                ::TerminateProcess(::GetCurrentProcess(), told ? 0 : 1);
            });
        }
        return false;
    }

private:
    bool m_seen = false;
};

// Set in the child that runs the program's entry: the chart's first paint is
// watched from the moment the entry makes its application object.
bool WatchEntry = false;

void WatchTheChart()
{
    if (!WatchEntry)
        return;
    // Paint events reach the application's filters before the widget: the
    // watcher sees every object's and picks out the chart's.
    class ChartPaint : public FirstPaint {
    public:
        using FirstPaint::FirstPaint;

    protected:
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::Paint && watched->objectName() == u"PaintBox1")
                return FirstPaint::eventFilter(watched, event);
            return false;
        }
    };
    qApp->installEventFilter(new ChartPaint(qApp));
}
Q_COREAPP_STARTUP_FUNCTION(WatchTheChart)

int RunChild(const std::wstring &kind, int argc, char **argv)
{
    if (kind == L"entry") {
        WatchEntry = true;
        // The operator's own recovery folder stays out of it, should the
        // child get as far as its recovery file.
        QStandardPaths::setTestModeEnabled(true);
        return RunEntry(argc, argv);
    }

    QApplication app(argc, argv);
    FirstPaint firstPaint;
    QMainWindow window;
    window.setWindowTitle(MainWindowCaption());
    window.menuBar()->addMenu(QStringLiteral("Файл"))->addAction(QStringLiteral("Новый"));
    auto *client = new QWidget(&window);
    window.setCentralWidget(client);
    client->installEventFilter(&firstPaint);
    window.resize(835, 547 + window.menuBar()->sizeHint().height()); // the main window's size
    window.show();
    return app.exec();
}

std::wstring ChildKind()
{
    wchar_t kind[16];
    const DWORD n = ::GetEnvironmentVariableW(ChildVariable, kind, DWORD(std::size(kind)));
    return n > 0 && n < std::size(kind) ? std::wstring(kind, n) : std::wstring();
}

// From the spawn of a child of the kind to its first paint.
ChildTimes TimeChild(const wchar_t *kind, const std::wstring &self)
{
    ::SetEnvironmentVariableW(ChildVariable, kind);
    const ChildTimes times = TimeToFirstReport(CommandLine({self}));
    ::SetEnvironmentVariableW(ChildVariable, nullptr);
    return times;
}

} // namespace

int main(int argc, char **argv)
{
    const std::wstring kind = ChildKind();
    if (!kind.empty())
        return RunChild(kind, argc, argv);

    const int pairs = argc > 1 ? std::atoi(argv[1]) : 20;
    if (pairs < 1 || pairs > 1000) {
        std::fprintf(stderr, "usage: wine_startup [PAIRS]\n");
        return 2;
    }
    const std::wstring self = OwnPath();
    PairedRuns runs;
    if (!RunInterleaved(
            pairs, [&self] { return TimeChild(L"entry", self); }, [&self] { return TimeChild(L"minimal", self); },
            runs)) {
        std::fprintf(stderr, "wine_startup: a child did not paint\n");
        return 1;
    }
    PrintRatios("start to the first painted chart", "program", "minimal window", runs);
    return 0;
}

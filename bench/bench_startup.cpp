// SPDX-License-Identifier: GPL-3.0-or-later
// Program start to the first painted chart, beside a minimal Qt main window of
// the same size with a menu bar. Each sample is a fresh process (this program,
// started again as a child), timed from the spawn to the moment the child
// reports its first paint; both children run on the offscreen platform. The
// program's child runs the program's whole entry, as a start without arguments
// does.
//
//   bench_startup [benchmark options]

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>

#include "Presentation.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Entry.h"

extern char **environ;

namespace {

std::string SelfPath;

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
                if (write(STDOUT_FILENO, &done, 1) != 1)
                    _exit(1);
                _exit(0);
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

int RunChild(const std::string &kind, int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (kind == "entry") {
        WatchEntry = true;
        return RunEntry(1, argv); // the program's name alone: the plain window start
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

// Starts a child and returns the seconds until it reports its first paint.
double TimeChild(const char *kind)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    char child[] = "--child";
    std::string kindText = kind;
    char *args[] = {SelfPath.data(), child, kindText.data(), nullptr};

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, SelfPath.c_str(), &actions, nullptr, args, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    char done = 0;
    const bool reported = spawned == 0 && read(pipeFds[0], &done, 1) == 1;
    const auto end = std::chrono::steady_clock::now();
    close(pipeFds[0]);
    int status = 0;
    if (spawned == 0)
        waitpid(pid, &status, 0);
    if (!reported)
        return -1;
    return std::chrono::duration<double>(end - start).count();
}

double Median(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    return samples.empty() ? 0 : samples[samples.size() / 2];
}

// The main window's samples alternate with samples of the minimal window, one
// pair at a time and in turns which of the two goes first, so that both see the
// same load on the machine. The ratio is the median of the pairs' ratios: a
// slow spell of the machine lasts longer than a pair, and cancels in it.
void StartToFirstPaint(benchmark::State &state, const char *kind)
{
    const bool form = std::strcmp(kind, "entry") == 0;
    TimeChild("minimal"); // warm the file cache
    TimeChild(kind);
    std::vector<double> samples, minimal, ratios;
    for (auto _ : state) {
        const bool minimalFirst = samples.size() % 2 == 0;
        if (form && minimalFirst) {
            state.PauseTiming();
            minimal.push_back(TimeChild("minimal"));
            state.ResumeTiming();
        }
        const double seconds = TimeChild(kind);
        if (form && !minimalFirst) {
            state.PauseTiming();
            minimal.push_back(TimeChild("minimal"));
            state.ResumeTiming();
        }
        if (seconds < 0 || (form && minimal.back() < 0)) {
            state.SkipWithError("a child did not paint");
            break;
        }
        state.SetIterationTime(seconds);
        samples.push_back(seconds);
        if (form)
            ratios.push_back(seconds / minimal.back());
    }
    state.counters["median_ms"] = Median(samples) * 1000;
    state.counters["best_ms"] = samples.empty() ? 0 : *std::min_element(samples.begin(), samples.end()) * 1000;
    if (form && !minimal.empty()) {
        state.counters["vs_minimal"] = Median(ratios);
        // Other work on the machine only ever adds time; the best samples show
        // the start-up itself.
        state.counters["best_vs_minimal"] = *std::min_element(samples.begin(), samples.end()) /
                                            *std::min_element(minimal.begin(), minimal.end());
    }
}

} // namespace

BENCHMARK_CAPTURE(StartToFirstPaint, minimal_main_window, "minimal")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3);
// About a hundred pairs: the median of their ratios then moves little between runs.
BENCHMARK_CAPTURE(StartToFirstPaint, program_first_chart, "entry")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(6);

int main(int argc, char **argv)
{
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    SelfPath = length > 0 ? std::string(self, std::size_t(length)) : std::string(argv[0]);
    if (argc >= 3 && std::strcmp(argv[1], "--child") == 0)
        return RunChild(argv[2], argc, argv);

    // The children keep their recovery folders here, not in the user's data folder.
    char data[] = "/tmp/bench_startup-XXXXXX";
    if (mkdtemp(data) != nullptr)
        setenv("XDG_DATA_HOME", data, 1);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    std::filesystem::remove_all(data, ignored);
    return 0;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// The readings table's work as the operator waits for it, each with the
// table's redraw: opening the window over a full series (made, shown and
// painted), one cell edited, and a paste of 99 rows. Goal: each under 20 ms.
// Run on the offscreen platform, with settings of its own.

#include <benchmark/benchmark.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QTableView>
#include <QTemporaryDir>
#include <QWindow>

#include <cstdio>
#include <memory>

#include "ReadingsTableModel.h"
#include "ReadingsWindow.h"
#include "SeriesDocument.h"

namespace {

// Every step with a reading in each band and a comment.
TPotentialSeries FullSeries()
{
    TPotentialSeries series;
    for (int step = 1; step <= MaxStep; ++step) {
        series.Values[step] = step % 60 - 20;
        series.Comments[step] = "отметка шага " + std::to_string(step);
    }
    series.LastStep = MaxStep;
    return series;
}

// 99 rows of readings and comments, as a spreadsheet copies them.
QString PastedRows(int offset)
{
    QString text;
    for (int row = 1; row <= MaxStep; ++row)
        text += QStringLiteral("%1\tвставлено %2\n").arg((row + offset) % 90 - 30).arg(row);
    return text;
}

QTableView *ViewOf(TReadingsWindow &window)
{
    return window.findChild<QTableView *>(QStringLiteral("ReadingsTable"));
}

// Counts the table's paints, so that a redraw that did not happen shows.
class PaintCount : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

// Shown and on the screen: the platform has exposed it, so that it paints.
void Shown(TReadingsWindow &window)
{
    window.ShowWindow();
    while (!window.windowHandle() || !window.windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

void OpenTable(benchmark::State &bench)
{
    TSeriesDocument document;
    document.Restore(FullSeries(), false, QString());
    PaintCount count;
    for (auto _ : bench) {
        auto window = std::make_unique<TReadingsWindow>(document, QList<QAction *>{}, nullptr);
        ViewOf(*window)->viewport()->installEventFilter(&count);
        const int before = count.paints;
        Shown(*window);
        // Until the table has been painted for the first time.
        while (count.paints == before)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        bench.PauseTiming();
        window.reset();
        QCoreApplication::processEvents();
        bench.ResumeTiming();
    }
    bench.counters["paints"] = benchmark::Counter(count.paints, benchmark::Counter::kAvgIterations);
}

// The table shown over a full series, its paints counted, for repeated changes.
struct ShownTable {
    TSeriesDocument document;
    std::unique_ptr<TReadingsWindow> window;
    QTableView *view = nullptr;
    TReadingsTableModel *model = nullptr;
    PaintCount count;

    ShownTable()
    {
        document.Restore(FullSeries(), false, QString());
        window = std::make_unique<TReadingsWindow>(document, QList<QAction *>{}, nullptr);
        Shown(*window);
        view = ViewOf(*window);
        view->viewport()->installEventFilter(&count);
        model = static_cast<TReadingsTableModel *>(view->model());
    }

    void Report(benchmark::State &bench) const
    {
        bench.counters["paints"] = benchmark::Counter(count.paints, benchmark::Counter::kAvgIterations);
    }
};

void EditCell(benchmark::State &bench)
{
    ShownTable table;
    const QModelIndex cell = table.model->index(40, TReadingsTableModel::ReadingColumn);
    int value = 0;
    for (auto _ : bench) {
        table.model->setData(cell, QString::number(value++ % 200 - 99));
        table.view->viewport()->repaint();
    }
    table.Report(bench);
}

void Paste99Rows(benchmark::State &bench)
{
    ShownTable table;
    const QString texts[] = {PastedRows(0), PastedRows(7)};
    int round = 0;
    for (auto _ : bench) {
        const QString refusal = table.model->Paste(table.model->index(0, TReadingsTableModel::StepColumn), texts[round++ % 2]);
        table.view->viewport()->repaint();
        if (!refusal.isEmpty())
            bench.SkipWithError(qPrintable(refusal));
    }
    table.Report(bench);
}

} // namespace

BENCHMARK(OpenTable)->Unit(benchmark::kMillisecond);
BENCHMARK(EditCell)->Unit(benchmark::kMillisecond);
BENCHMARK(Paste99Rows)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The window keeps its place in the settings: not the user's.
    QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", settings.path().toLocal8Bit());
    // The offscreen platform's notes on raising a window, on every opening.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
        if (type != QtDebugMsg && type != QtWarningMsg)
            fprintf(stderr, "%s\n", qPrintable(message));
    });
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

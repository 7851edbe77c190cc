// SPDX-License-Identifier: GPL-3.0-or-later
#include "BatchExport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QSet>
#include <QTextStream>
#include <QThread>
#include <QThreadPool>

#include <atomic>
#include <exception>
#include <vector>

#include "ChartWords.h"
#include "EndSignals.h"
#include "ExportFile.h"
#include "FileError.h"
#include "FileIdentity.h"
#include "Presentation.h"
#include "SeriesFile.h"
#include "SystemErrorText.h"

namespace {

QString OutputName(const QString &seriesPath, ExportType type)
{
    QString name = QFileInfo(seriesPath).fileName();
    if (IsSeriesFileName(name))
        name.chop(QLatin1String(SeriesFileExtension).size() + 1);
    return name + u'.' + ExportTypeExtension(type);
}

// The series files an input stands for.
QStringList SeriesFiles(const QString &input)
{
    const QFileInfo info(input);
    if (!info.isDir())
        return {input}; // a missing file fails when it is read, as in the single export
    QStringList files;
    const QDir folder(input);
    for (const QFileInfo &entry : folder.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name)) {
        if (IsSeriesFileName(entry.fileName()))
            files << folder.filePath(entry.fileName());
    }
    return files;
}

struct Outcome {
    bool Done = false; // false: never started, the batch stopped first
    bool Failed = false;
    QString Message;
};

// Keeps the progress count on one line: each update goes back to the line's
// start and clears it.
class ProgressLine {
public:
    ProgressLine(QTextStream &err, bool shown, qsizetype total)
        : m_err(err)
        , m_shown(shown)
        , m_total(total)
    {
    }

    void Show(qsizetype done)
    {
        if (!m_shown || done == m_last)
            return;
        m_last = done;
        m_err << "\r\x1b[K" << done << '/' << m_total;
        m_err.flush();
    }

    void Clear()
    {
        if (m_shown && m_last >= 0)
            m_err << "\r\x1b[K";
        m_last = -1;
    }

private:
    QTextStream &m_err;
    bool m_shown;
    qsizetype m_total;
    qsizetype m_last = -1;
};

} // namespace

QString ExportFailureText(const QString &seriesPath, const std::exception &error, bool always)
{
    const auto *unread = dynamic_cast<const SeriesReadError *>(&error);
    if (!unread && !always)
        return FailureText(error);
    return FailureText(error, FailurePlace(seriesPath, unread ? unread->line() : 0));
}

bool ReadExportOptions(bool fixed, const QString &comparePath, ChartOptions &options, QTextStream &err)
{
    options = LocalChartOptions(fixed);
    if (comparePath.isEmpty())
        return true;
    try {
        options.Comparison = ReadComparison(comparePath);
        return true;
    } catch (const std::exception &error) {
        err << ErrorBoxText(ExportFailureText(comparePath, error, true)) << '\n';
        err.flush();
        return false;
    }
}

QList<BatchExportItem> PlanBatchExport(const BatchExportRequest &request)
{
    const QDir outDir(request.OutDir);
    QList<BatchExportItem> plan;
    QSet<QString> seen;
    QHash<QString, QString> writers; // output file's identity -> the series file writing it
    for (const QString &input : request.Inputs) {
        for (const QString &seriesPath : SeriesFiles(input)) {
            if (seen.contains(FileIdentity(seriesPath)))
                continue;
            seen.insert(FileIdentity(seriesPath));
            const QString outPath = outDir.filePath(OutputName(seriesPath, request.Format));
            // By the same-file rule, so that "a.ilg" and "A.ILG" clash where letter case is one.
            const auto writer = writers.constFind(FileIdentity(outPath));
            if (writer != writers.constEnd()) {
                throw FileError(QCoreApplication::translate("BatchExport", "%1 и %2 оба были бы записаны в %3")
                                    .arg(ShownPath(*writer), ShownPath(seriesPath), ShownPath(outPath)));
            }
            writers.insert(FileIdentity(outPath), seriesPath);
            plan.append({seriesPath, outPath});
        }
    }
    return plan;
}

int RunBatchExport(const BatchExportRequest &request, QTextStream &err, bool progress)
{
    // Read once here, before anything is made: the default locale is the
    // application's, set on this thread; the comparison is only read by
    // every worker.
    ChartOptions options;
    if (!ReadExportOptions(request.Fixed, request.ComparePath, options, err))
        return 1;

    QList<BatchExportItem> plan;
    try {
        plan = PlanBatchExport(request);
        if (plan.isEmpty()) {
            QStringList inputs;
            for (const QString &input : request.Inputs)
                inputs << ShownPath(input);
            throw FileError(QCoreApplication::translate("BatchExport", "В %1 нет файлов серий").arg(inputs.join(QStringLiteral(", "))));
        }
        if (!QDir().mkpath(request.OutDir))
            throw FileError(QCoreApplication::translate("BatchExport", "Не удалось создать папку %1").arg(ShownPath(request.OutDir)));
    } catch (const std::exception &error) {
        err << FailureText(error) << '\n';
        err.flush();
        return 1;
    }

    std::vector<Outcome> outcomes(std::size_t(plan.size()));
    std::atomic<qsizetype> done = 0;
    int stoppedBy = 0;
    {
        // Every task paints into an image and a painter of its own; the writers
        // share nothing but the fonts, which Qt guards.
        const QList<BatchExportItem> &items = plan; // read by every worker: never detached
        QThreadPool pool;
        pool.setMaxThreadCount(QThread::idealThreadCount());
        for (qsizetype i = 0; i < items.size(); ++i) {
            pool.start([&, i] {
                Outcome &outcome = outcomes[std::size_t(i)];
                outcome.Done = true;
                try {
                    ExportSeriesFile(items.at(i).SeriesPath, items.at(i).OutPath, request.Format, request.Step,
                                     options);
                } catch (const std::exception &error) {
                    outcome = {true, true, ExportFailureText(items.at(i).SeriesPath, error, true)};
                }
                done.fetch_add(1, std::memory_order_release);
            });
        }
        ProgressLine line(err, progress, plan.size());
        line.Show(0);
        // A held signal that ends the session stops the batch: the files not
        // begun are dropped, and those begun are finished, each either in
        // place whole or its temporary file removed.
        while (!pool.waitForDone(100)) {
            line.Show(done.load(std::memory_order_acquire));
            stoppedBy = PendingEndSignal();
            if (stoppedBy != 0) {
                pool.clear();
                pool.waitForDone();
                break;
            }
        }
        line.Clear();
    }

    qsizetype failed = 0;
    qsizetype notDone = 0;
    for (qsizetype i = 0; i < plan.size(); ++i) {
        const Outcome &outcome = outcomes[std::size_t(i)];
        notDone += outcome.Done ? 0 : 1;
        if (!outcome.Failed)
            continue;
        ++failed;
        err << outcome.Message << '\n';
    }
    err << QCoreApplication::translate("BatchExport", "%1 записано, %2 с ошибкой")
               .arg(plan.size() - failed - notDone)
               .arg(failed);
    if (stoppedBy != 0) {
        err << QCoreApplication::translate("BatchExport", ", %1 не выполнено: остановлено, причина: %2")
                   .arg(notDone)
                   .arg(EndSignalName(stoppedBy));
    }
    err << '\n';
    err.flush();
    return failed == 0 && stoppedBy == 0 ? 0 : 1;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// The export command as a user runs it: the built program, without a display.

#include <QtTest>

#include "ProgramVersion.h"

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "SeriesFile.h"
#include "UserSettings.h"

#include <pty.h>

#include "ChildProcess.h"
#include "WrittenFiles.h"
#include "FileSystemLimits.h"

#include <csignal>

namespace {

// Runs the built program as a separate process and judges it from outside, by its exit status, its
// two output streams and the files it leaves. Most tests go through Ilvor, which waits for the end
// and returns a Run; the signal tests use ChildProcess, because they have to act while the program
// is still working. Both start it in the environment built here, with the display settings
// removed, so an export that needed a screen would fail. initTestCase writes one sample series
// that later tests read or copy, and results go to temporary folders.
QProcessEnvironment WithoutDisplay(const QProcessEnvironment &extra = {})
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // Added after the removals, so a test can put DISPLAY or QT_QPA_PLATFORM back with a value of
    // its own.
    for (const QString &name : extra.keys())
        environment.insert(name, extra.value(name));
    return environment;
}

struct Run {
    // Stays -1 when the program did not start, ran out of time or was ended by a signal. An exit
    // code lies between 0 and 255, so no expected status can match it.
    int Status = -1;
    QByteArray Out;
    QByteArray Err;
};

// Without a display unless the environment adds one; standard error goes to
// errFile when one is named. limitFileSize: the child runs under a file size
// limit of that many bytes, with SIGXFSZ as a shell leaves it, so that only the
// program can ignore it.
Run Ilvor(const QStringList &arguments, const QProcessEnvironment &extra = {}, const QString &errFile = QString(),
          rlim_t limitFileSize = 0, const QString &program = QStringLiteral(ILVOR_BINARY),
          const QString &workingDirectory = QString())
{
    QProcess process;
    if (!workingDirectory.isEmpty())
        process.setWorkingDirectory(workingDirectory);
    // With a file named, QProcess has no pipe for standard error and Run::Err stays empty. The
    // caller has to read the text from the file.
    if (!errFile.isEmpty())
        process.setStandardErrorFile(errFile);
    if (limitFileSize > 0) {
        // Runs in the child between fork and exec, so the limit falls on the program alone and not
        // on the test. Both the limit and a default signal action survive exec.
        process.setChildProcessModifier([limitFileSize] {
            std::signal(SIGXFSZ, SIG_DFL);
            rlimit limit{};
            // Read first so that the hard limit keeps its value; only the soft limit is lowered.
            getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = limitFileSize;
            setrlimit(RLIMIT_FSIZE, &limit);
        });
    }
    process.setProcessEnvironment(WithoutDisplay(extra));
    process.start(program, arguments);
    Run run;
    // waitForFinished also returns false when the program could not be started, so that case ends
    // here too, as does death by a signal.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit) {
        // Does nothing to a process that has already ended. One that hangs is ended and waited
        // for, so it does not outlive the test.
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.Status = process.exitCode();
    // QProcess collects the output while it waits, so a long text cannot fill the pipe and stall
    // the program.
    run.Out = process.readAllStandardOutput();
    run.Err = process.readAllStandardError();
    return run;
}

QStringList Entries(const QString &folder)
{
    // Hidden entries count, so a temporary file left under a dotted name shows up. The order by
    // name lets the lists be compared directly. A folder that does not exist gives an empty list,
    // which some tests rely on.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// The signals the process blocks, as /proc shows them: bit n-1 for signal n.
quint64 BlockedSignals(qint64 pid)
{
    // If the process is already gone the file cannot be opened and the answer is 0, the same as
    // for a process that blocks nothing. A caller that polls therefore needs a time limit.
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        // The mask follows the seven characters of "SigBlk:" as a hexadecimal number. SIGTERM is
        // signal 15, so it shows as bit 14, 4000 in hexadecimal.
        if (line.startsWith("SigBlk:"))
            return line.mid(7).trimmed().toULongLong(nullptr, 16);
    }
    return 0;
}

QByteArray SignalName(int signal)
{
    // Whatever is not SIGTERM or SIGHUP is called SIGINT, which holds for the three signals of
    // AddEndSignalRows. A fourth one needs its own name here, because the batch summary is checked
    // against it.
    return signal == SIGTERM ? "SIGTERM" : signal == SIGHUP ? "SIGHUP" : "SIGINT";
}

void AddEndSignalRows()
{
    QTest::addColumn<int>("signal");
    for (const int signal : {SIGTERM, SIGHUP, SIGINT})
        QTest::newRow(SignalName(signal).constData()) << signal;
}

// Series of every length with readings in every band and a few comments.
void MakeSeriesFiles(const QString &folder, int count)
{
    QDir().mkpath(folder);
    for (int i = 0; i < count; ++i) {
        TPotentialSeries series;
        // Between 1 and MaxStep: the remainder keeps long runs of files inside the array. File 3,
        // for example, ends at step 1 + 21 = 22.
        const int last = 1 + (i * 7) % MaxStep;
        for (int step = 1; step <= last; ++step)
            series.Values[step] = (step * 37 + i * 13) % 160 - 60;
        // The first comment moves with the file number and the next ones follow every 11 steps. A
        // series shorter than its first comment step simply has none.
        for (int step = 1 + i % 5; step <= last; step += 11)
            series.Comments[step] = "отметка " + std::to_string(step);
        // Four digits with leading zeros, s0000.ilg and on, so the name order is the number order.
        // The batch signal test matches its pictures against this pattern.
        WriteSeriesFile(QStringLiteral("%1/s%2.ilg").arg(folder).arg(i, 4, 10, QLatin1Char('0')), series);
    }
}

} // namespace

// Each slot works in a folder of its own and takes nothing from the slot before it, apart from the
// sample file. A new test should keep to that, so that one slot can be run alone.
class ExportCommandTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void commandLine_speaksTheOperatorsLanguage_data();
    void commandLine_speaksTheOperatorsLanguage();
    void export_writesThePicture_data();
    void export_writesThePicture();
    void export_csv_writesOneRowPerStep();
    void unreadableSeriesFile_namedAsGiven_data();
    void unreadableSeriesFile_namedAsGiven();
    void badCommandLine_withoutDisplay_reportedFirst_data();
    void badCommandLine_withoutDisplay_reportedFirst();
    void version();
    void windowWithoutDisplay_saysSoInOneLine_data();
    void windowWithoutDisplay_saysSoInOneLine();

    void batchExport_writesWhatTheSingleExportWrites_data();
    void batchExport_writesWhatTheSingleExportWrites();
    void batchExport_failedFiles_othersWrittenAndCounted();
    void batchExport_clashingOutputs_writeNothing();
    void batchExport_progressOnlyOnATerminal_data();
    void batchExport_progressOnlyOnATerminal();
    void export_fullDiskOrSizeLimit_failsAndKeepsTheOldFile_data();
    void export_fullDiskOrSizeLimit_failsAndKeepsTheOldFile();
    void export_hostileInput_failsAtOnceWithAShortMessage_data();
    void export_hostileInput_failsAtOnceWithAShortMessage();
    void export_nameNotUtf8_opensTheFile();
    // Both signal tests use the same rows, but Qt Test finds data by the slot's name plus _data,
    // so each needs a slot of its own.
    void export_endSignal_leavesTheTargetAsItWasOrWhole_andEndsByIt_data() { AddEndSignalRows(); }
    void export_endSignal_leavesTheTargetAsItWasOrWhole_andEndsByIt();
    void batchExport_endSignal_stopsWithWholeFilesOnly_countsThem_andEndsByIt_data() { AddEndSignalRows(); }
    void batchExport_endSignal_stopsWithWholeFilesOnly_countsThem_andEndsByIt();

private:
    QTemporaryDir m_dir;
    QString m_seriesPath;
};

void ExportCommandTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    TPotentialSeries series;
    // Readings on steps 1 to 3 and a comment far away on the last step. The picture test looks for
    // that comment at the right edge, and the CSV test counts the rows up to it.
    series.Values[1] = 12;
    series.Values[2] = 30;
    series.Values[3] = -10;
    series.Comments[99] = "конец";
    m_seriesPath = m_dir.filePath(QStringLiteral("sample.ilg"));
    WriteSeriesFile(m_seriesPath, series);
}

void ExportCommandTest::export_writesThePicture_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("png") << "chart.png";
    QTest::newRow("svg") << "chart.svg";
    QTest::newRow("pdf") << "chart.pdf";
}

void ExportCommandTest::export_writesThePicture()
{
    QFETCH(QString, name);

    QTemporaryDir dir;
    const QString out = dir.filePath(name);
    // Step 4 has no reading in the sample. Going there sets the current step whose marker the
    // pixel check below looks for.
    const Run run = Ilvor({QStringLiteral("--export"), out, QStringLiteral("--step"), QStringLiteral("4"), m_seriesPath});
    // Checked before the status, so that a failure reports the program's own message and not just
    // a number.
    QCOMPARE(run.Err, QByteArray());
    QCOMPARE(run.Status, 0);

    QFile file(out);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    if (name.endsWith(u".png")) {
        const QImage image = QImage::fromData(bytes, "PNG");
        // Decoded from the bytes as PNG, so a picture of another format under this name would give
        // a null image and fail on its size.
        QCOMPARE(image.size(), QSize(801, 395));
        QCOMPARE(QColor(image.pixel(1, 25)), QColor(Qt::black));    // the frame
        QCOMPARE(QColor(image.pixel(77, 192)), QColor(0, 155, 20)); // the green level segment
        QCOMPARE(QColor(image.pixel(692, 8)), QColor(128, 128, 0)); // the comment on step 99
        // The marker is dashed, so no single pixel of it can be relied on. Of the 270 rows from y
        // 71 to 340 in this column, more than 100 have to be in its colour.
        int marker = 0;
        for (int y = 71; y <= 340; ++y)
            marker += QColor(image.pixel(336, y)) == QColor(0, 128, 0);
        QVERIFY2(marker > 100, "the dashed current-step marker at x 336");
        QCOMPARE(QColor(image.pixel(400, 100)), QColor(Qt::white));
    } else if (name.endsWith(u".svg")) {
        // Finding the root element proves only that the start is right. Reading on to the end
        // brings out a file that was cut short or is not well formed.
        QXmlStreamReader xml(bytes);
        QVERIFY(xml.readNextStartElement());
        QCOMPARE(xml.name(), u"svg");
        while (!xml.atEnd())
            xml.readNext();
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    } else {
        // A PDF ends with its %%EOF mark, perhaps followed by a line end, which trimmed() takes
        // off. Start and end together show that the file was not cut.
        QVERIFY2(bytes.startsWith("%PDF-") && bytes.trimmed().endsWith("%%EOF"), "a whole PDF");
    }
}

void ExportCommandTest::export_csv_writesOneRowPerStep()
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("series.csv"));
    const Run run = Ilvor({QStringLiteral("--export"), out, m_seriesPath});
    QCOMPARE(run.Err, QByteArray());
    QCOMPARE(run.Status, 0);

    QFile file(out);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray csv = file.readAll();
    // The comment on step 99 holds the rows to the end.
    QVERIFY2(csv.startsWith("step,seconds,value,comment\r\n1,6,12,\"\"\r\n2,12,30,\"\"\r\n3,18,-10,\"\"\r\n4,24,,\"\"\r\n"),
             csv.left(120).constData());
    // 99 steps of six seconds make 594. The value field is empty because only steps 1 to 3 have a
    // reading.
    QVERIFY2(csv.endsWith("\r\n99,594,,\"конец\"\r\n"), csv.right(40).constData());
    // The header and 99 rows, each ended by CR LF, the last one included.
    QCOMPARE(csv.count("\r\n"), 100);
}

void ExportCommandTest::unreadableSeriesFile_namedAsGiven_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("err");

    const QByteArray notInteger = "'' is not a valid integer value.\n";
    QTest::newRow("missing file") << QStringList{"--export", "chart.png", "missing.ilg"}
                                  << QByteArray("missing.ilg: File not found.\n");
    QTest::newRow("CSV file, not a series") << QStringList{"--export", "chart.png", "table.csv"}
                                            << "table.csv, строка 1: " + notInteger;
    // The batch reports the bad file in the same words as a single export and then adds its count.
    // The run still ends with status 1.
    QTest::newRow("batch: missing file") << QStringList{"--export-dir", "out", "missing.ilg"}
                                         << QByteArray("missing.ilg: File not found.\n0 записано, 1 с ошибкой\n");
    // The folder is given and the message names the file inside it, as the given folder's name
    // joined with the file's, not as an absolute path.
    QTest::newRow("batch: a folder's file that is not a series")
        << QStringList{"--export-dir", "out", "сырые"}
        << "сырые/Битый файл.ilg, строка 1: " + notInteger + "0 записано, 1 с ошибкой\n";
}

void ExportCommandTest::unreadableSeriesFile_namedAsGiven()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, err);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray csv = "step,seconds,value,comment\r\n1,6,12,\"start\"\r\n";
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("сырые")));
    // The same CSV text under both names, one to be named directly and one to be found in the
    // folder by its .ilg ending.
    for (const QString &name : {QStringLiteral("table.csv"), QStringLiteral("сырые/Битый файл.ilg")}) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(csv);
    }
    const QStringList before = Entries(dir.path());
    // The program runs inside the temporary folder, because the rows use relative names and the
    // messages have to repeat them unchanged.
    const Run run = Ilvor(arguments, {}, {}, 0, QStringLiteral(ILVOR_BINARY), dir.path());
    QCOMPARE(run.Err, err);
    QCOMPARE(run.Status, 1);
    QCOMPARE(run.Out, QByteArray());
    QStringList after = Entries(dir.path());
    // The batch may create its output folder before it reads the inputs, so that one entry is left
    // out of the comparison. The check below then wants it empty or absent.
    after.removeAll(QStringLiteral("out"));
    QCOMPARE(after, before);
    QCOMPARE(Entries(dir.filePath(QStringLiteral("out"))), QStringList());
}

void ExportCommandTest::version()
{
    const Run run = Ilvor({QStringLiteral("--version")});
    // Compared as a whole, so nothing else may go to standard output.
    QCOMPARE(run.Out, QByteArray("ilvor ") + ProgramVersion + "\n");
    QCOMPARE(run.Status, 0);
}

void ExportCommandTest::batchExport_writesWhatTheSingleExportWrites_data()
{
    QTest::addColumn<QString>("format");
    QTest::newRow("png") << "png";
    QTest::newRow("svg") << "svg";
    QTest::newRow("pdf") << "pdf";
    QTest::newRow("csv") << "csv";
}

void ExportCommandTest::batchExport_writesWhatTheSingleExportWrites()
{
    QFETCH(QString, format);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Several files, so that the workers run side by side.
    QStringList inputs;
    // Six series with 10, 25, 40, 55, 70 and 85 readings. Differing lengths and values make a
    // mix-up between two workers show as a different picture.
    for (int i = 0; i < 6; ++i) {
        TPotentialSeries series;
        for (int step = 1; step <= 10 + 15 * i; ++step)
            series.Values[step] = (step * 37 + i * 11) % 120 - 40;
        series.Comments[3 + i] = "отметка";
        inputs << dir.filePath(QStringLiteral("s%1.ilg").arg(i));
        WriteSeriesFile(inputs.last(), series);
    }
    // Neither "new" nor "out" exists yet, so the batch has to make both levels.
    const QString outDir = dir.filePath(QStringLiteral("new/out"));
    const Run batch = Ilvor(QStringList{"--export-dir", outDir, "--format", format, "--step", "7", "--fixed"} + inputs);
    // Standard error is a pipe here, so only the summary may appear, without the running count.
    QCOMPARE(batch.Err, QByteArray("6 записано, 0 с ошибкой\n"));
    QCOMPARE(batch.Status, 0);

    for (int i = 0; i < inputs.size(); ++i) {
        // The same name in each round, so from the second round on the single export also has to
        // replace a file that is already there.
        const QString single = dir.filePath(QStringLiteral("single.") + format);
        const Run run = Ilvor({"--export", single, "--step", "7", "--fixed", inputs[i]});
        QCOMPARE(run.Status, 0);
        QByteArray expected = Contents(single);
        QByteArray written = Contents(QDir(outDir).filePath(QStringLiteral("s%1.").arg(i) + format));
        // Without this, two empty results would count as equal.
        QVERIFY(!expected.isEmpty());
        // A PDF records when it was made, and the two runs happen at different moments. The rest
        // has to match byte for byte.
        if (format == u"pdf") {
            expected = WithoutCreationDate(expected);
            written = WithoutCreationDate(written);
        }
        QVERIFY2(written == expected, qPrintable(inputs[i]));
    }
}

void ExportCommandTest::batchExport_failedFiles_othersWrittenAndCounted()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString outDir = dir.filePath(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(outDir + QStringLiteral("/blocked.png"))); // a folder where the picture would go
    const QString good1 = dir.filePath(QStringLiteral("good1.ilg"));
    const QString good2 = dir.filePath(QStringLiteral("good2.ilg"));
    const QString blocked = dir.filePath(QStringLiteral("blocked.ilg"));
    const QString malformed = dir.filePath(QStringLiteral("malformed.ilg"));
    const QString missing = dir.filePath(QStringLiteral("missing.ilg"));
    for (const QString &path : {good1, good2, blocked})
        QVERIFY(QFile::copy(m_seriesPath, path));
    QFile bad(malformed);
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write("1\tten\t\r\n");
    bad.close();

    // The failing files stand between the good ones: good2.ilg comes last and must still be
    // written after three failures.
    const Run run = Ilvor({"--export-dir", outDir, good1, missing, malformed, blocked, good2});
    QCOMPARE(run.Status, 1);
    // The messages are expected in the order of the inputs, whichever file is finished first. Two
    // of the five files are written and three fail, and the summary has to say so.
    QCOMPARE(QString::fromUtf8(run.Err),
             missing + QStringLiteral(": File not found.\n") + malformed +
                 QStringLiteral(", строка 1: 'ten' is not a valid integer value.\n") + blocked +
                 QStringLiteral(": Не удалось записать график в blocked.png: File access denied.\n"
                                "2 записано, 3 с ошибкой\n"));
    QCOMPARE(Entries(outDir), (QStringList{"blocked.png", "good1.png", "good2.png"}));
    // The folder that stands in the picture's way must come through untouched, with nothing
    // written into it.
    QCOMPARE(Entries(outDir + QStringLiteral("/blocked.png")), QStringList());
    QCOMPARE(QImage(outDir + QStringLiteral("/good2.png")).size(), QSize(801, 395));
}

void ExportCommandTest::batchExport_clashingOutputs_writeNothing()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("b")));
    const QString first = dir.filePath(QStringLiteral("a.ilg"));
    // The extension differs in case and the file is found through its folder, yet the output name
    // is a.csv as for the first.
    const QString second = dir.filePath(QStringLiteral("b/a.ILG"));
    QVERIFY(QFile::copy(m_seriesPath, first));
    QVERIFY(QFile::copy(m_seriesPath, second));
    const QString outDir = dir.filePath(QStringLiteral("out"));

    const Run run = Ilvor({"--export-dir", outDir, "--format", "csv", first, dir.filePath(QStringLiteral("b"))});
    QCOMPARE(run.Status, 1);
    QCOMPARE(QString::fromUtf8(run.Err), QStringLiteral("%1 и %2 оба были бы записаны в %3.\n")
                                             .arg(first, second, outDir + QStringLiteral("/a.csv")));
    // The clash is found while planning, so even the output folder must not have been made.
    QVERIFY2(!QFileInfo::exists(outDir), "nothing made");
}

void ExportCommandTest::batchExport_progressOnlyOnATerminal_data()
{
    QTest::addColumn<bool>("terminal");
    QTest::newRow("terminal") << true;
    QTest::newRow("pipe") << false;
}

void ExportCommandTest::batchExport_progressOnlyOnATerminal()
{
    QFETCH(bool, terminal);

    int master = -1;
    int slave = -1;
    QString errFile;
    if (terminal) {
        // Opens a pseudo-terminal: what the program writes to the slave side can be read back from
        // the master side.
        QVERIFY(openpty(&master, &slave, nullptr, nullptr, nullptr) == 0);
        // The slave is passed on by its device name, so the program opens a real terminal as its
        // standard error. run.Err is then empty, and the text has to come from the master.
        errFile = QString::fromLocal8Bit(ttyname(slave));
    }
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const Run run = Ilvor({"--export-dir", dir.path(), m_seriesPath}, {}, errFile);
    QCOMPARE(run.Status, 0);

    QByteArray err = run.Err;
    if (terminal) {
        ::close(slave);
        // The slave has to be closed before this loop. While it is open, a read with nothing left
        // to fetch would wait for ever; once no slave is open, Linux reports an error after the
        // last bytes, and that ends the loop.
        char buffer[4096];
        ssize_t n = 0;
        while ((n = ::read(master, buffer, sizeof buffer)) > 0)
            err.append(buffer, n);
        ::close(master);
        // The count, then the line cleared for the summary.
        QVERIFY2(err.contains("0/1") && err.contains("\r\x1b[K1 записано"), err.constData());
    } else {
        // On a pipe the output is the summary alone, with no count and no escape sequences to end
        // up in a log.
        QCOMPARE(err, QByteArray("1 записано, 0 с ошибкой\n"));
    }
}

void ExportCommandTest::windowWithoutDisplay_saysSoInOneLine_data()
{
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QStringList>("qtOptions");

    // Neither a display nor a platform is named, so the message has to come without any attempt to
    // connect.
    QTest::newRow("no display") << QString() << QString() << QStringList();
    // A remote session's display that nothing answers at.
    QTest::newRow("unreachable display") << QStringLiteral("127.0.0.1:97") << QString() << QStringList();
    QTest::newRow("unreachable display, X named") << QStringLiteral("127.0.0.1:97") << QStringLiteral("xcb")
                                                  << QStringList();
    // Qt's own options go to Qt: the window is what they ask for.
    QTest::newRow("no display, Qt's options")
        << QString() << QString() << QStringList{"-platform", "xcb", "-style", "fusion", "-reverse"};
}

void ExportCommandTest::windowWithoutDisplay_saysSoInOneLine()
{
    QFETCH(QString, display);
    QFETCH(QString, platform);
    QFETCH(QStringList, qtOptions);
    QProcessEnvironment extra;
    // Empty cells are not inserted. A variable set to nothing is not the same as one that is
    // absent, which is what these rows mean.
    if (!display.isEmpty())
        extra.insert(QStringLiteral("DISPLAY"), display);
    if (!platform.isEmpty())
        extra.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    const Run run = Ilvor(qtOptions + QStringList{m_seriesPath}, extra);
    // Not Qt's abort with a core dump.
    QCOMPARE(run.Status, 1);
    QCOMPARE(run.Out, QByteArray());
    // One line end in all and, by the next check, at the very end: a single line, with no text
    // from Qt before or after it.
    QCOMPARE(run.Err.count('\n'), 1);
    QVERIFY2(run.Err.endsWith('\n'), run.Err.constData());
    // The message has to name both ways out: a desktop session for the window, or --export, which
    // needs none.
    QVERIFY2(run.Err.contains("сеанс рабочего стола") && run.Err.contains("--export"), run.Err.constData());
}

// No display, no platform named: the command line's own message, not the
// window's need of a display.
void ExportCommandTest::badCommandLine_withoutDisplay_reportedFirst_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("err");

    // The built program answers in Russian here, while the parsing test in the other test program
    // expects Qt's English wording for the same mistake.
    QTest::newRow("unknown option") << QStringList{"--bogus"} << QByteArray("Неизвестный параметр «bogus».\n");
    // Qt's options have to be left out even though no window is started, or -style would be
    // reported as the unknown one.
    QTest::newRow("unknown option after Qt's")
        << QStringList{"-style", "fusion", "-reverse", "--bogus", "s.ilg"} << QByteArray("Неизвестный параметр «bogus».\n");
    QTest::newRow("two series files for the window")
        << QStringList{"a.ilg", "b.ilg"} << QByteArray("Только один файл серии за раз, а не 2.\n");
    QTest::newRow("option without its output") << QStringList{"--step", "3", "s.ilg"}
                                               << QByteArray("Делать нечего: файл для записи называет --export OUT.\n");
}

void ExportCommandTest::badCommandLine_withoutDisplay_reportedFirst()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, err);

    const Run run = Ilvor(arguments);
    // The whole of standard error is compared, so a complaint about the display beside the right
    // message also fails.
    QCOMPARE(run.Err, err);
    QCOMPARE(run.Status, 1);
    QCOMPARE(run.Out, QByteArray());
}

void ExportCommandTest::export_fullDiskOrSizeLimit_failsAndKeepsTheOldFile_data()
{
    AddWriteLimitRows();
}

void ExportCommandTest::export_fullDiskOrSizeLimit_failsAndKeepsTheOldFile()
{
    QFETCH(QString, name);
    QFETCH(bool, fullDisk);

    OldFileAtLimit old;
    const QString notReady = old.Prepare(name, fullDisk);
    // Filling a disk needs a mount, which not every machine allows. Only that is a reason to skip;
    // other trouble in the preparation fails the test in the next check.
    if (fullDisk && !old.Mounted())
        QSKIP(qPrintable(notReady));
    QVERIFY2(notReady.isEmpty(), qPrintable(notReady));

    // On the full disk no size limit is set, since 0 means none. Otherwise ten bytes are allowed,
    // too few for any of the files, so the write breaks off part-way.
    const Run run = Ilvor({QStringLiteral("--export"), old.Path(), m_seriesPath}, {}, {}, fullDisk ? 0 : 10);
    // The message calls a CSV a series and the other types a chart.
    const QString what = name.endsWith(u".csv") ? QStringLiteral("серию") : QStringLiteral("график");
    QCOMPARE(QString::fromUtf8(run.Err), QString("Не удалось записать %1 в %2: I/O error 112.\n").arg(what, name));
    QCOMPARE(run.Status, 1);
    // The failed export must not have touched the file that was there before under the same name.
    QVERIFY(old.Unchanged());
}

// Each input in the test's folder as input.ilg, made by kind.
void ExportCommandTest::export_hostileInput_failsAtOnceWithAShortMessage_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("message");

    // %1: the series file's name.
    const QByteArray rest = "\t1\t\r\n";
    // Opening a pipe for reading normally waits until someone opens it for writing. The message
    // shows that the program finds out what the file is and does not wait.
    QTest::newRow("pipe without a writer") << "pipe" << QByteArray() << QByteArray("%1: Not a regular file.\n");
    // A kind that starts with a slash is itself the input path, so the test makes no file for it.
    QTest::newRow("endless device") << "/dev/zero" << QByteArray() << QByteArray("%1: Not a regular file.\n");
    // The first line never ends, so the reader has to stop at its own limit and not gather 50 GiB
    // in memory.
    QTest::newRow("sparse file of 50 GiB without a line end")
        << "sparse" << QByteArray() << QByteArray("%1: Строка 1 длиннее, чем вмещает файл серии.\n");
    // The x at the end makes the field no number. The message quotes the first 40 characters and
    // an ellipsis, given here as its UTF-8 bytes, and not all 60001.
    QTest::newRow("step field of 60000 characters")
        << "file" << QByteArray(60000, '7') + "x" + rest
        << "%1, строка 1: '" + QByteArray(40, '7') + "\xe2\x80\xa6' is not a valid integer value.\n";
    // The control bytes have to come out as visible text such as \x1B. Printed as they are, they
    // would change the title and clear the screen of the terminal that shows the message.
    QTest::newRow("terminal escape sequence")
        << "file" << QByteArray("\x1b]0;owned\x07\x1b[2J") + rest
        << QByteArray("%1, строка 1: '\\x1B]0;owned\\x07\\x1B[2J' is not a valid integer value.\n");
}

void ExportCommandTest::export_hostileInput_failsAtOnceWithAShortMessage()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, message);

    QTemporaryDir dir;
    QString input = dir.filePath(QStringLiteral("input.ilg"));
    if (kind == u"pipe") {
        QCOMPARE(mkfifo(QFile::encodeName(input).constData(), 0600), 0);
    } else if (kind.startsWith(u'/')) {
        input = kind;
    } else {
        QFile file(input);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
        // The shift is done in 64 bits, since 50 GiB does not fit in an int. The file takes no
        // real space where the file system supports holes.
        if (kind == u"sparse" && !file.resize(qint64(50) << 30))
            QSKIP("the file system holds no sparse file of 50 GiB");
    }
    const QString out = dir.filePath(QStringLiteral("out.csv"));
    const Run run = Ilvor({QStringLiteral("--export"), out, input});
    // If the program hung, Ilvor would return an empty Run after a minute, and this comparison
    // would fail.
    QCOMPARE(run.Err, message.replace("%1", input.toUtf8()));
    QCOMPARE(run.Status, 1);
    QVERIFY(!QFile::exists(out));
}

void ExportCommandTest::export_nameNotUtf8_opensTheFile()
{
    QTemporaryDir dir;
    const QByteArray name = "\xee\xef\xfb\xf2.ilg"; // Windows-1251 bytes, not UTF-8
    const QByteArray folder = QFile::encodeName(dir.path());
    {
        QFile source(m_seriesPath);
        QVERIFY(source.open(QIODevice::ReadOnly));
        const QByteArray bytes = source.readAll();
        // Uses the system call because the name has to reach the disk byte for byte; a QString
        // name would be encoded as UTF-8 on the way. O_EXCL makes sure that the file is a new one.
        const int fd = open((folder + '/' + name).constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        QVERIFY(fd >= 0);
        QCOMPARE(write(fd, bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
        close(fd);
    }
    // QProcess passes its arguments as UTF-8, so the shell makes the name from its bytes.
    const Run run = Ilvor({QStringLiteral("-c"),
                           QStringLiteral("cd \"$1\" && exec \"$0\" --export out.csv \"$(printf '\\356\\357\\373\\362.ilg')\""),
                           QStringLiteral(ILVOR_BINARY), dir.path()},
                          {}, {}, 0, QStringLiteral("/bin/sh"));
    // Removed by its raw name, so that clearing the folder does not depend on how Qt handles these
    // bytes. It is done before the checks, because a failed check leaves the function.
    unlink((folder + '/' + name).constData());
    QCOMPARE(run.Err, QByteArray());
    QCOMPARE(run.Status, 0);
    QFile csv(dir.filePath(QStringLiteral("out.csv")));
    QVERIFY(csv.open(QIODevice::ReadOnly));
    QVERIFY(csv.readAll().startsWith("step,seconds,value,comment\r\n1,6,12,\"\"\r\n"));
}

void ExportCommandTest::export_endSignal_leavesTheTargetAsItWasOrWhole_andEndsByIt()
{
    QFETCH(int, signal);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString out = dir.filePath(QStringLiteral("chart.pdf"));
    QFile old(out);
    QVERIFY(old.open(QIODevice::WriteOnly));
    // Easy to tell from a PDF, so the check at the end can say which of the two files is in place.
    old.write("the old chart");
    old.close();

    // At once, perhaps before the program runs its own code; then once it
    // holds the signals (its mask in /proc), while it writes: the old file or
    // the new one, whole, and nothing beside it.
    for (const bool held : {false, true}) {
        ChildProcess program;
        QVERIFY(program.Start(QStringLiteral(ILVOR_BINARY), {"--export", out, m_seriesPath}, WithoutDisplay(),
                              dir.filePath(QStringLiteral("err.txt"))));
        // Waits until the program blocks the signal, which is bit signal - 1 of the mask. The
        // short sleep matters because the time between taking hold of the signals and the end of
        // the export is brief.
        if (held) {
            QDeadlineTimer deadline(20000);
            while (!(BlockedSignals(program.Pid()) & (1ull << (signal - 1))) && !deadline.hasExpired())
                QThread::usleep(200);
        }
        program.Send(signal);
        QVERIFY(program.WaitForEnd(20000));
        // The program has to die by the signal itself, not exit with a code of its own, so that a
        // shell or script that started it sees the interruption.
        QCOMPARE(program.EndSignal(), signal);
        // Only the chart and the error file may be there; an unfinished temporary file would be a
        // third entry.
        QCOMPARE(Entries(dir.path()), (QStringList{"chart.pdf", "err.txt"}));
        const QByteArray bytes = Contents(out);
        const bool whole = bytes.startsWith("%PDF-") && bytes.trimmed().endsWith("%%EOF");
        // Once the signals are held, a whole PDF is demanded. The old text is accepted only when
        // the signal may have come before that.
        if (held)
            QVERIFY2(whole, bytes.left(40).constData());
        else
            QVERIFY2(whole || bytes == "the old chart", bytes.left(40).constData());
        QCOMPARE(Contents(dir.filePath(QStringLiteral("err.txt"))), QByteArray());
    }
}

void ExportCommandTest::batchExport_endSignal_stopsWithWholeFilesOnly_countsThem_andEndsByIt()
{
    QFETCH(int, signal);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Many more than the 20 entries waited for below, so that the signal finds work still to be
    // done.
    const int count = 400;
    const QString inputs = dir.filePath(QStringLiteral("series"));
    MakeSeriesFiles(inputs, count);
    const QString outDir = dir.filePath(QStringLiteral("out"));
    const QString errFile = dir.filePath(QStringLiteral("err.txt"));

    ChildProcess program;
    QVERIFY(program.Start(QStringLiteral(ILVOR_BINARY), {"--export-dir", outDir, inputs}, WithoutDisplay(), errFile));
    // Part-way: some pictures are in place and more are being written.
    QDeadlineTimer deadline(30000);
    // Also ends when the program stops by itself, so an early failure does not use up the 30
    // seconds.
    while (Entries(outDir).size() < 20 && !deadline.hasExpired() && program.Running())
        QTest::qWait(5);
    program.Send(signal);
    QVERIFY(program.WaitForEnd(30000));
    QCOMPARE(program.EndSignal(), signal);

    // No temporary file: every entry is a picture the batch planned, whole.
    const QStringList entries = Entries(outDir);
    for (const QString &name : entries) {
        QVERIFY2(QRegularExpression(QStringLiteral("^s\\d{4}\\.png$")).match(name).hasMatch(), qPrintable(name));
        // A file that cannot be decoded gives a null image, whose size differs from the chart's.
        QCOMPARE(QImage(QDir(outDir).filePath(name), "PNG").size(), QSize(801, 395));
    }
    const QString err = QString::fromUtf8(Contents(errFile));
    // Standard error is a file, so no running count precedes the summary. Files stopped by the
    // signal are counted as not done, never as failed, and the line names the signal.
    const QRegularExpressionMatch summary =
        QRegularExpression(QStringLiteral("^(\\d+) записано, 0 с ошибкой, (\\d+) не выполнено: остановлено, причина: %1\n$")
                               .arg(QString::fromLatin1(SignalName(signal))))
            .match(err);
    QVERIFY2(summary.hasMatch(), qPrintable(err));
    // The summary's count has to match the folder: a picture that was moved into place but not
    // counted, or the reverse, fails here.
    QCOMPARE(summary.captured(1).toInt(), entries.size());
    // Every planned file is either written or not done: with 37 written, the summary has to say
    // 363 not done.
    QCOMPARE(summary.captured(1).toInt() + summary.captured(2).toInt(), count);
    // If nothing was left over, the signal came too late and the run has proved nothing about
    // stopping.
    QVERIFY2(summary.captured(2).toInt() > 0, "the batch was done before the signal");
}

// --help and a failing export in the language the system's or the settings'
// choice names: Russian, or English abroad.
void ExportCommandTest::commandLine_speaksTheOperatorsLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("expected"); // in the output, or the whole of standard error

    const QStringList help{"--help"};
    const QStringList badType{"--export", "chart.bmp", "s.ilg"};
    QTest::newRow("help, Russian") << "ru" << "" << help << 0 << QByteArray("Записать график в <out>");
    // The first entry of the language list is Ukrainian and the second English, yet Russian is
    // expected: Ukrainian counts as a reason for Russian. A German list further down ends in
    // English.
    QTest::newRow("help, Ukrainian desktop") << "uk:en" << "" << help << 0 << QByteArray("Записать график в <out>");
    QTest::newRow("help, English") << "en_GB:en" << "" << help << 0 << QByteArray("Write the chart to <out>");
    // The user's own choice goes before the language of the system.
    QTest::newRow("help, English chosen on a Russian desktop") << "ru" << "en" << help << 0
                                                               << QByteArray("Write the chart to <out>");
    QTest::newRow("failing export, Russian")
        << "ru" << "" << badType << 1
        << QByteArray("Неизвестный тип файла «chart.bmp»: используйте png, svg, pdf или csv.\n");
    QTest::newRow("failing export, English")
        << "de:en" << "" << badType << 1 << QByteArray("Unknown file type \"chart.bmp\": use png, svg, pdf or csv.\n");
    // The text from the system layer is not translated, so a Russian run prints it as an English
    // one does.
    QTest::newRow("a system message stays English in Russian")
        << "ru" << "" << QStringList{"--export", "chart.png", "missing.ilg"} << 1
        << QByteArray("missing.ilg: File not found.\n");
}

void ExportCommandTest::commandLine_speaksTheOperatorsLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, setting);
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QByteArray, expected);

    // Stored through UserSettings, where the program looks for it as well, because the choice is
    // not made on the command line. An empty string means that no language is chosen.
    UserSettings().SetInterfaceLanguage(setting);
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("LANGUAGE"), language);
    const Run run = Ilvor(arguments, environment);
    // Taken back before the checks, since a failed check leaves the function at once and the
    // choice would stay in force for later runs.
    UserSettings().SetInterfaceLanguage(QString());
    QCOMPARE(run.Status, status);
    // Help is long, so one translated phrase is looked for in it. An error is short and is
    // compared whole.
    if (status == 0)
        QVERIFY2(run.Out.contains(expected), run.Out.constData());
    else
        QCOMPARE(run.Err, expected);
}

// No GUI application here: the drawing happens in the program under test, and QImage decodes files
// without one, so the test itself also runs without a display.
QTEST_GUILESS_MAIN(ExportCommandTest)
#include "test_exportcommand.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// The export command as a user runs it: the built program, without a display.

#include <QtTest>

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "SeriesFile.h"

#include "FileSystemLimits.h"

#include <csignal>

namespace {

struct Run {
    int Status = -1;
    QByteArray Out;
    QByteArray Err;
};

// limitFileSize: the child runs under a file size limit of that many bytes,
// with SIGXFSZ as a shell leaves it, so that only the program can ignore it.
Run Ilvor(const QStringList &arguments, rlim_t limitFileSize = 0, const QString &program = QStringLiteral(ILVOR_BINARY))
{
    QProcess process;
    if (limitFileSize > 0) {
        process.setChildProcessModifier([limitFileSize] {
            std::signal(SIGXFSZ, SIG_DFL);
            rlimit limit{};
            getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = limitFileSize;
            setrlimit(RLIMIT_FSIZE, &limit);
        });
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    Run run;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.Status = process.exitCode();
    run.Out = process.readAllStandardOutput();
    run.Err = process.readAllStandardError();
    return run;
}

} // namespace

class ExportCommandTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void export_writesThePicture_data();
    void export_writesThePicture();
    void export_csv_writesOneRowPerStep();
    void missingSeriesFile_failsWithTheErrorBoxText();
    void version();
    void export_fullDiskOrSizeLimit_failsAndKeepsTheOldFile_data();
    void export_fullDiskOrSizeLimit_failsAndKeepsTheOldFile();
    void export_hostileInput_failsAtOnceWithAShortMessage_data();
    void export_hostileInput_failsAtOnceWithAShortMessage();
    void export_nameNotUtf8_opensTheFile();

private:
    QTemporaryDir m_dir;
    QString m_seriesPath;
};

void ExportCommandTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    TPotentialSeries series;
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
    const Run run = Ilvor({QStringLiteral("--export"), out, QStringLiteral("--step"), QStringLiteral("4"), m_seriesPath});
    QCOMPARE(run.Err, QByteArray());
    QCOMPARE(run.Status, 0);

    QFile file(out);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    if (name.endsWith(u".png")) {
        const QImage image = QImage::fromData(bytes, "PNG");
        QCOMPARE(image.size(), QSize(801, 395));
        QCOMPARE(QColor(image.pixel(1, 25)), QColor(Qt::black));    // the frame
        QCOMPARE(QColor(image.pixel(77, 192)), QColor(0, 155, 20)); // the green level segment
        QCOMPARE(QColor(image.pixel(692, 8)), QColor(128, 128, 0)); // the comment on step 99
        int marker = 0;
        for (int y = 71; y <= 340; ++y)
            marker += QColor(image.pixel(336, y)) == QColor(0, 128, 0);
        QVERIFY2(marker > 100, "the dashed current-step marker at x 336");
        QCOMPARE(QColor(image.pixel(400, 100)), QColor(Qt::white));
    } else if (name.endsWith(u".svg")) {
        QXmlStreamReader xml(bytes);
        QVERIFY(xml.readNextStartElement());
        QCOMPARE(xml.name(), u"svg");
        while (!xml.atEnd())
            xml.readNext();
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    } else {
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
    QVERIFY2(csv.startsWith("step,seconds,value,comment\r\n1,6,12,\r\n2,12,30,\r\n3,18,-10,\r\n4,24,,\r\n"),
             csv.left(120).constData());
    QVERIFY2(csv.endsWith("\r\n99,594,,конец\r\n"), csv.right(40).constData());
    QCOMPARE(csv.count("\r\n"), 100);
}

void ExportCommandTest::missingSeriesFile_failsWithTheErrorBoxText()
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("chart.png"));
    const Run run = Ilvor({QStringLiteral("--export"), out, dir.filePath(QStringLiteral("missing.ilg"))});
    QCOMPARE(run.Err, QByteArray("File not found.\n"));
    QCOMPARE(run.Status, 1);
    QCOMPARE(run.Out, QByteArray());
    QVERIFY2(QDir(dir.path()).isEmpty(), "no picture left behind");
}

void ExportCommandTest::version()
{
    const Run run = Ilvor({QStringLiteral("--version")});
    QCOMPARE(run.Out, QByteArray("ilvor 1.16\n"));
    QCOMPARE(run.Status, 0);
}

void ExportCommandTest::export_fullDiskOrSizeLimit_failsAndKeepsTheOldFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("fullDisk"); // else the file size limit

    for (const bool fullDisk : {true, false}) {
        for (const char *name : {"old.png", "old.svg", "old.pdf", "old.csv"})
            QTest::addRow("%s, %s", name, fullDisk ? "full disk" : "file size limit") << QString(name) << fullDisk;
    }
}

void ExportCommandTest::export_fullDiskOrSizeLimit_failsAndKeepsTheOldFile()
{
    QFETCH(QString, name);
    QFETCH(bool, fullDisk);

    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("disk"));
    QVERIFY(QDir().mkdir(folder));
    std::optional<FullDisk> disk;
    if (fullDisk) {
        disk.emplace(folder);
        if (!disk->ok())
            QSKIP(qPrintable(disk->reason()));
    }
    const QString out = folder + u'/' + name;
    {
        QFile old(out);
        QVERIFY(old.open(QIODevice::WriteOnly));
        QCOMPARE(old.write("old"), 3);
    }
    if (disk)
        QVERIFY(disk->Fill());
    const QStringList before = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

    const Run run = Ilvor({QStringLiteral("--export"), out, m_seriesPath}, fullDisk ? 0 : 10);
    const QString what = name.endsWith(u".csv") ? QStringLiteral("series") : QStringLiteral("chart");
    QCOMPARE(QString::fromUtf8(run.Err), QString("Cannot write the %1 to %2: I/O error 112.\n").arg(what, name));
    QCOMPARE(run.Status, 1);
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
    QFile old(out);
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("old"));
}

// Each input in the test's folder as input.ilg, made by kind.
void ExportCommandTest::export_hostileInput_failsAtOnceWithAShortMessage_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("message");

    const QByteArray rest = "\t1\t\r\n";
    QTest::newRow("pipe without a writer") << "pipe" << QByteArray() << QByteArray("Not a regular file.\n");
    QTest::newRow("endless device") << "/dev/zero" << QByteArray() << QByteArray("Not a regular file.\n");
    QTest::newRow("sparse file of 50 GiB without a line end")
        << "sparse" << QByteArray() << QByteArray("Line 1 is longer than a series file holds.\n");
    QTest::newRow("step field of 60000 characters")
        << "file" << QByteArray(60000, '7') + "x" + rest
        << "'" + QByteArray(40, '7') + "\xe2\x80\xa6' is not a valid integer value.\n";
    QTest::newRow("terminal escape sequence")
        << "file" << QByteArray("\x1b]0;owned\x07\x1b[2J") + rest
        << QByteArray("'\\x1B]0;owned\\x07\\x1B[2J' is not a valid integer value.\n");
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
        if (kind == u"sparse" && !file.resize(qint64(50) << 30))
            QSKIP("the file system holds no sparse file of 50 GiB");
    }
    const QString out = dir.filePath(QStringLiteral("out.csv"));
    const Run run = Ilvor({QStringLiteral("--export"), out, input});
    QCOMPARE(run.Err, message);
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
        const int fd = open((folder + '/' + name).constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        QVERIFY(fd >= 0);
        QCOMPARE(write(fd, bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
        close(fd);
    }
    // QProcess passes its arguments as UTF-8, so the shell makes the name from its bytes.
    const Run run = Ilvor({QStringLiteral("-c"),
                           QStringLiteral("cd \"$1\" && exec \"$0\" --export out.csv \"$(printf '\\356\\357\\373\\362.ilg')\""),
                           QStringLiteral(ILVOR_BINARY), dir.path()},
                          0, QStringLiteral("/bin/sh"));
    unlink((folder + '/' + name).constData());
    QCOMPARE(run.Err, QByteArray());
    QCOMPARE(run.Status, 0);
    QFile csv(dir.filePath(QStringLiteral("out.csv")));
    QVERIFY(csv.open(QIODevice::ReadOnly));
    QVERIFY(csv.readAll().startsWith("step,seconds,value,comment\r\n1,6,12,\r\n"));
}

QTEST_GUILESS_MAIN(ExportCommandTest)
#include "test_exportcommand.moc"

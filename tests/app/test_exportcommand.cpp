// SPDX-License-Identifier: GPL-3.0-or-later
// The export command as a user runs it: the built program, without a display.

#include <QtTest>

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include "SeriesFile.h"

namespace {

struct Run {
    int Status = -1;
    QByteArray Out;
    QByteArray Err;
};

// Without a display unless the environment adds one.
Run Ilvor(const QStringList &arguments, const QProcessEnvironment &extra = {})
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    for (const QString &name : extra.keys())
        environment.insert(name, extra.value(name));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(ILVOR_BINARY), arguments);
    Run run;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return run;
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
    void windowWithoutDisplay_saysSoInOneLine_data();
    void windowWithoutDisplay_saysSoInOneLine();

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

void ExportCommandTest::windowWithoutDisplay_saysSoInOneLine_data()
{
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("platform");

    QTest::newRow("no display") << QString() << QString();
    // A remote session's display that nothing answers at.
    QTest::newRow("unreachable display") << QStringLiteral("127.0.0.1:97") << QString();
    QTest::newRow("unreachable display, X named") << QStringLiteral("127.0.0.1:97") << QStringLiteral("xcb");
}

void ExportCommandTest::windowWithoutDisplay_saysSoInOneLine()
{
    QFETCH(QString, display);
    QFETCH(QString, platform);
    QProcessEnvironment extra;
    if (!display.isEmpty())
        extra.insert(QStringLiteral("DISPLAY"), display);
    if (!platform.isEmpty())
        extra.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    const Run run = Ilvor({m_seriesPath}, extra);
    // Not Qt's abort with a core dump.
    QCOMPARE(run.Status, 1);
    QCOMPARE(run.Out, QByteArray());
    QCOMPARE(run.Err.count('\n'), 1);
    QVERIFY2(run.Err.endsWith('\n'), run.Err.constData());
    QVERIFY2(run.Err.contains("desktop session") && run.Err.contains("--export"), run.Err.constData());
}

QTEST_GUILESS_MAIN(ExportCommandTest)
#include "test_exportcommand.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// The protocol: the pages read back as text and as pictures by poppler's
// tools, and written as every export is written.

#include <QtTest>

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPageLayout>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "ExportFile.h"
#include "ExportFixture.h"
#include "FileError.h"
#include "Protocol.h"

namespace {

QString CommentOf(int step)
{
    // Words of several lengths, a word too long for any line, and the step's own mark first.
    QString text = QStringLiteral("метка%1 оператор отметил событие: пациент открыл глаза, затем закрыл их и "
                                  "попросил воды; показания прибора колебались, электроды проверены")
                       .arg(step);
    if (step % 3 == 0)
        text += QStringLiteral(" ") + QString(120, QChar(u'ж'));
    if (step % 4 == 1)
        text += QStringLiteral(" — повтор: ") + text;
    return text;
}

// 40 readings from -10 to 30, and long Cyrillic comments on every other step
// up to 60, some past the last reading.
TPotentialSeries LongSeries()
{
    TPotentialSeries series;
    series.Clear();
    for (int step = 1; step <= 40; ++step)
        series.Values[step] = -10 + (step - 1) * 40 / 39;
    for (int step = 1; step <= 60; step += 2)
        series.Comments[step] = CommentOf(step).toStdString();
    series.LastStep = 40;
    series.CurrentStep = 40;
    return series;
}

QStringList Words(const QString &text)
{
    return text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

// Whether needle's words come in haystack's from position from on, in order,
// with other words allowed between; where the last one was found, or -1.
qsizetype FindInOrder(const QStringList &haystack, const QStringList &needle, qsizetype from)
{
    qsizetype at = from;
    for (const QString &word : needle) {
        while (at < haystack.size() && haystack[at] != word)
            ++at;
        if (at == haystack.size())
            return -1;
        ++at;
    }
    return at;
}

// The pages of a PDF as pdftoppm renders them at dpi, or none after setting failure.
QList<QImage> RenderedPages(const QByteArray &pdf, int dpi, const QString &folder, QString &failure)
{
    const QString file = QDir(folder).filePath(QStringLiteral("rendered.pdf"));
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(pdf) != pdf.size()) {
        failure = QStringLiteral("cannot write ") + file;
        return {};
    }
    out.close();
    const QString prefix = QDir(folder).filePath(QStringLiteral("rendered"));
    for (const QString &old : QDir(folder).entryList({QStringLiteral("rendered-*.png")}, QDir::Files))
        QFile::remove(QDir(folder).filePath(old));
    RunTool(QStringLiteral("pdftoppm"), {"-r", QString::number(dpi), "-png", file, prefix}, {}, failure);
    QList<QImage> pages;
    for (const QString &name : QDir(folder).entryList({QStringLiteral("rendered-*.png")}, QDir::Files, QDir::Name))
        pages << QImage(QDir(folder).filePath(name)).convertToFormat(QImage::Format_RGB32);
    return pages;
}

QString PdfText(const QByteArray &pdf, QString &failure)
{
    return QString::fromUtf8(RunTool(QStringLiteral("pdftotext"), {"-raw", "-enc", "UTF-8", "-", "-"}, pdf, failure));
}

// The protocol painted straight onto a device with the page and margins
// given, as a printer or the print preview gets it.
QByteArray PaintedOnDevice(const ProtocolSource &source, const ChartInput &input, const QPageLayout &page)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter device(&buffer);
        device.setResolution(600);
        device.setPageLayout(page);
        if (!PaintProtocol(device, source, input))
            return {};
    }
    return bytes;
}

// The rows of the page inked at the left and at the right edge of the area,
// where the chart's frame stands (and the rules across the page, and at the
// left the texts that begin there).
std::pair<int, int> FrameEdgeRows(const QImage &page, const QRect &area)
{
    // A few pixels either way for the rounding of the page's margins; the
    // nearest other upright lines are farther in.
    const auto inked = [&page](int from, int to, int y) {
        for (int x = from; x <= to; ++x) {
            if (qGray(page.pixel(x, y)) < 160)
                return true;
        }
        return false;
    };
    int left = 0;
    int right = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        left += inked(area.left() - 2, area.left() + 2, y);
        right += inked(area.right() - 2, area.right() + 2, y);
    }
    return {left, right};
}

// Pixels of the band colour for readings above 25, more or less, as drawn.
int RedPixels(const QImage &page)
{
    int count = 0;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            const QRgb pixel = page.pixel(x, y);
            if (qRed(pixel) > 200 && qGreen(pixel) < 60 && qBlue(pixel) < 60)
                ++count;
        }
    }
    return count;
}

} // namespace

class ProtocolTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void longComments_everyPageHoldsTheHeaderTheRowsInOrderAndItsNumber();
    void longComments_nothingIsDrawnOutsideThePagesMargins();
    void emptyUnnamedSeries_onePageSayingSo();
    void sameInput_sameBytesButTheCreationDate();
    void earlierStep_chartStillShowsTheWholeExperiment();
    void margins_fifteenMillimetresOrThePrintersUnprintableMargin_data();
    void margins_fifteenMillimetresOrThePrintersUnprintableMargin();
    void narrowDeviceMargins_sameTextAndWholeFrameAsTheExport();
    void comparison_inTheChartTheTableAndTheSummary();
    void write_failing_leavesNothingAndTheOldFileAsItWas();

private:
    QString WriteLong();

    QTemporaryDir m_dir;
    const TPotentialSeries m_long = LongSeries();
    const ProtocolSource m_source{QStringLiteral("Серия 7.ilg"), QDateTime(QDate(2026, 12, 17), QTime(10, 5))};
};

void ProtocolTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

QString ProtocolTest::WriteLong()
{
    const QString path = m_dir.filePath(QStringLiteral("protocol.pdf"));
    if (!QFileInfo::exists(path))
        WriteProtocolFile(path, m_source, ChartInput(m_long, {false, ","}));
    return path;
}

void ProtocolTest::longComments_everyPageHoldsTheHeaderTheRowsInOrderAndItsNumber()
{
    if (ToolMissingOnWindows(QStringLiteral("pdftotext")))
        QSKIP("pdftotext is not installed");
    QString failure;
    // -raw: in the order drawn, each baseline one line.
    const QString text =
        QString::fromUtf8(RunTool(QStringLiteral("pdftotext"), {"-raw", "-enc", "UTF-8", WriteLong(), "-"}, {}, failure));
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QStringList pages = text.split(u'\f');
    if (pages.last().trimmed().isEmpty())
        pages.removeLast();
    QVERIFY2(pages.size() >= 3, qPrintable(QString::number(pages.size())));

    const QString header = QStringLiteral("Серия 7.ilg · изменён 17.12.2026 10:05 · показаний: 40, УПП от -10 до 30");
    QStringList allWords;
    QList<int> steps;
    QStringList summaryLines;
    for (qsizetype i = 0; i < pages.size(); ++i) {
        QStringList lines = pages[i].split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.first(), header);
        QCOMPARE(lines.last(), QStringLiteral("стр. %1 из %2").arg(i + 1).arg(pages.size()));
        // The chart's labels come first on the first page; the table's heading
        // on every page up to the summary, which follows the table.
        const qsizetype heading = lines.indexOf(QStringLiteral("Шаг Время УПП Комментарий"));
        const qsizetype summary = lines.indexOf(QStringLiteral("Сводка по фазам"));
        QVERIFY2(heading > 0 || !summaryLines.isEmpty(), qPrintable(pages[i]));
        if (summary >= 0 || !summaryLines.isEmpty()) {
            summaryLines << lines.mid(summary + 1, lines.size() - summary - 2);
            lines = lines.mid(0, summary >= 0 ? summary : 0) + QStringList{lines.last()};
            if (heading < 0)
                continue;
        }
        for (qsizetype l = heading + 1; l < lines.size() - 1; ++l) {
            const QRegularExpressionMatch row =
                QRegularExpression(QStringLiteral("^(\\d+) (\\d+):(\\d\\d)( -?\\d+)?( |$)")).match(lines[l]);
            if (row.hasMatch()) {
                const int step = row.captured(1).toInt();
                QCOMPARE(row.captured(2).toInt() * 60 + row.captured(3).toInt(), step * 6);
                steps << step;
            }
            allWords << Words(lines[l]);
        }
    }

    // The summary: a phase at every comment, none of them the background;
    // steps 1 and 2 hold -10 and -9.
    QVERIFY2(!summaryLines.isEmpty(), "no summary");
    QVERIFY2(summaryLines.filter(QRegularExpression(QStringLiteral("^Шаги Время Число Среднее"))).size() >= 1,
             qPrintable(summaryLines.join(u'\n')));
    QVERIFY2(summaryLines.filter(QRegularExpression(QStringLiteral("^1–2 0:06 2 -9,5 -10 -9 метка1 "))).size() == 1,
             qPrintable(summaryLines.join(u'\n')));
    QCOMPARE(summaryLines.filter(QRegularExpression(QStringLiteral("^\\d+–\\d+ \\d+:\\d\\d "))).size(), 30);

    // Every step with a reading or a comment, once and in order.
    QList<int> expected;
    for (int step = 1; step <= 60; ++step) {
        if (step <= 40 || step % 2 == 1)
            expected << step;
    }
    QCOMPARE(steps, expected);
    // Each comment whole, the long word broken where it must be, in the steps' order.
    qsizetype at = 0;
    for (int step = 1; step <= 60; step += 2) {
        QStringList words = Words(CommentOf(step));
        for (QString &word : words) {
            if (word.size() > 50)
                word = word.left(20); // the long word's first line
        }
        const qsizetype found = FindInOrder(allWords, words, at);
        QVERIFY2(found >= 0, qPrintable(QStringLiteral("step %1's comment").arg(step)));
        at = found;
    }
}

void ProtocolTest::longComments_nothingIsDrawnOutsideThePagesMargins()
{
    if (ToolMissingOnWindows(QStringLiteral("pdftoppm")))
        QSKIP("pdftoppm is not installed");
    constexpr int Dpi = 50;
    QString failure;
    RunTool(QStringLiteral("pdftoppm"),
            {"-r", QString::number(Dpi), "-png", WriteLong(), m_dir.filePath(QStringLiteral("page"))}, {},
            failure);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    const QStringList files = QDir(m_dir.path()).entryList({QStringLiteral("page-*.png")}, QDir::Files, QDir::Name);
    QVERIFY(files.size() >= 3);

    const QRect inside = ProtocolPdfLayout().paintRectPixels(Dpi);
    for (const QString &file : files) {
        const QImage page = QImage(m_dir.filePath(file)).convertToFormat(QImage::Format_RGB32);
        const QSize a4 = ProtocolPdfLayout().fullRectPixels(Dpi).size();
        QVERIFY2(std::abs(page.width() - a4.width()) <= 1 && std::abs(page.height() - a4.height()) <= 1, qPrintable(file));
        QRect ink;
        for (int y = 0; y < page.height(); ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(page.constScanLine(y));
            for (int x = 0; x < page.width(); ++x) {
                if (qGray(line[x]) < 250)
                    ink |= QRect(x, y, 1, 1);
            }
        }
        // A pixel of rounding either way; the footer at the foot, the header at the top.
        QVERIFY2(inside.adjusted(-1, -1, 1, 1).contains(ink),
                 qPrintable(QStringLiteral("%1: ink %2,%3 %4x%5").arg(file).arg(ink.x()).arg(ink.y())
                                .arg(ink.width()).arg(ink.height())));
        QVERIFY2(ink.top() <= inside.top() + 2 && ink.bottom() >= inside.bottom() - 4, qPrintable(file));
    }
}

void ProtocolTest::emptyUnnamedSeries_onePageSayingSo()
{
    TPotentialSeries series;
    series.Clear();
    const QString path = m_dir.filePath(QStringLiteral("empty.pdf"));
    WriteProtocolFile(path, ProtocolSource{}, ChartInput(series, {false, "."}));
    if (ToolMissingOnWindows(QStringLiteral("pdftotext")))
        QSKIP("pdftotext is not installed");
    QString failure;
    const QString text =
        QString::fromUtf8(RunTool(QStringLiteral("pdftotext"), {"-raw", "-enc", "UTF-8", path, "-"}, {}, failure));
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("[\\n\\f]")), Qt::SkipEmptyParts);
    QCOMPARE(lines.first(), QStringLiteral("без имени · показаний: 0"));
    QVERIFY(lines.contains(QStringLiteral("Нет ни показаний, ни комментариев.")));
    QCOMPARE(lines.last(), QStringLiteral("стр. 1 из 1"));
    QCOMPARE(text.count(u'\f'), 1);
}

void ProtocolTest::sameInput_sameBytesButTheCreationDate()
{
    const QByteArray first = ProtocolPdfBytes(m_source, ChartInput(m_long, {true, ","}));
    QVERIFY(first.startsWith("%PDF-"));
    QCOMPARE(WithoutCreationDate(ProtocolPdfBytes(m_source, ChartInput(m_long, {true, ","}))),
             WithoutCreationDate(first));
}

void ProtocolTest::earlierStep_chartStillShowsTheWholeExperiment()
{
    TPotentialSeries atTwelve = LongSeries();
    atTwelve.LastStep = 41; // as after the 40th entry
    atTwelve.MoveToStep(12, false);
    TPotentialSeries atEnd = atTwelve;
    atEnd.MoveToStep(40, false);
    const QByteArray pdf = ProtocolPdfBytes(m_source, ChartInput(atTwelve, {false, ","}));
    QCOMPARE(WithoutCreationDate(pdf), WithoutCreationDate(ProtocolPdfBytes(m_source, ChartInput(atEnd, {false, ","}))));

    if (ToolMissingOnWindows(QStringLiteral("pdftoppm")))
        QSKIP("pdftoppm is not installed");
    // The readings above 25 come after step 35: their red is on the first page.
    QString failure;
    const QList<QImage> pages = RenderedPages(pdf, 100, m_dir.path(), failure);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QVERIFY(!pages.isEmpty());
    QVERIFY2(RedPixels(pages.first()) > 20, "the curve's last minute is drawn");
}

void ProtocolTest::margins_fifteenMillimetresOrThePrintersUnprintableMargin_data()
{
    QTest::addColumn<QPageLayout>("page");
    QTest::addColumn<QMarginsF>("expected");
    const QPageSize a4(QPageSize::A4);
    QTest::newRow("narrow margins, printable to the edge")
        << QPageLayout(a4, QPageLayout::Portrait, QMarginsF(3.5, 3.5, 3.5, 3.5), QPageLayout::Millimeter)
        << QMarginsF(15, 15, 15, 15);
    QTest::newRow("wide margins") << QPageLayout(a4, QPageLayout::Portrait, QMarginsF(30, 30, 30, 30),
                                                 QPageLayout::Millimeter)
                                  << QMarginsF(15, 15, 15, 15);
    QTest::newRow("unprintable edge wider on two sides")
        << QPageLayout(a4, QPageLayout::Portrait, QMarginsF(20, 5, 5, 25), QPageLayout::Millimeter,
                       QMarginsF(20, 5, 5, 25))
        << QMarginsF(20, 15, 15, 25);
    QTest::newRow("unprintable edge in points") << QPageLayout(a4, QPageLayout::Landscape, QMarginsF(72, 72, 72, 72),
                                                               QPageLayout::Point, QMarginsF(72, 0, 0, 0))
                                                << QMarginsF(25.4, 15, 15, 15);
}

void ProtocolTest::margins_fifteenMillimetresOrThePrintersUnprintableMargin()
{
    QFETCH(QPageLayout, page);
    QFETCH(QMarginsF, expected);
    const QMarginsF margins = ProtocolMargins(page);
    QVERIFY2(std::abs(margins.left() - expected.left()) < 0.01 && std::abs(margins.top() - expected.top()) < 0.01
                 && std::abs(margins.right() - expected.right()) < 0.01
                 && std::abs(margins.bottom() - expected.bottom()) < 0.01,
             qPrintable(QStringLiteral("%1 %2 %3 %4").arg(margins.left()).arg(margins.top()).arg(margins.right())
                            .arg(margins.bottom())));
}

// A printer's page comes with margins of its own, and print to a file with
// others again: the pages are the export's all the same.
void ProtocolTest::narrowDeviceMargins_sameTextAndWholeFrameAsTheExport()
{
    if (ToolMissingOnWindows(QStringLiteral("pdftoppm")) || ToolMissingOnWindows(QStringLiteral("pdftotext")))
        QSKIP("poppler's tools are not installed");
    const ChartInput input(m_long, {false, ","});
    const QPageLayout narrow(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(3.5, 3.5, 3.5, 3.5),
                             QPageLayout::Millimeter);
    const QByteArray exported = ProtocolPdfBytes(m_source, input);
    const QByteArray printedToFile = ProtocolPdfBytes(m_source, input, narrow);
    const QByteArray printed = PaintedOnDevice(m_source, input, narrow);
    QVERIFY(!printed.isEmpty());

    QString failure;
    const QString text = PdfText(exported, failure);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QVERIFY(text.contains(QStringLiteral("стр. 1 из ")));
    QCOMPARE(PdfText(printedToFile, failure), text);
    QCOMPARE(PdfText(printed, failure), text);

    constexpr int Dpi = 150;
    const QRect area = ProtocolPdfLayout().paintRectPixels(Dpi);
    const QList<QImage> expected = RenderedPages(exported, Dpi, m_dir.path(), failure);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    const std::pair<const char *, QByteArray> made[] = {
        {"exported", exported}, {"printed to a file", printedToFile}, {"printed", printed}};
    for (const auto &[how, pdf] : made) {
        const QList<QImage> pages = RenderedPages(pdf, Dpi, m_dir.path(), failure);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(pages.size(), expected.size());
        const auto [left, right] = FrameEdgeRows(pages.first(), area);
        // The frame's sides run from y 25 to 389 of the chart's 801 x 395, across the area's width.
        const int frameRows = 365 * area.width() / 801 - 2;
        QVERIFY2(left >= frameRows && right >= frameRows,
                 qPrintable(QStringLiteral("%1: the frame's edges: %2 rows inked at the left, %3 at the right")
                                .arg(QString::fromUtf8(how))
                                .arg(left)
                                .arg(right)));
        // The same ink on every page, to a pixel of rounding.
        for (qsizetype i = 0; i < pages.size(); ++i) {
            int differing = 0;
            for (int y = 0; y < pages[i].height(); ++y) {
                for (int x = 0; x < pages[i].width(); ++x)
                    differing += std::abs(qGray(pages[i].pixel(x, y)) - qGray(expected[i].pixel(x, y))) > 128;
            }
            QVERIFY2(differing < pages[i].width() * pages[i].height() / 500,
                     qPrintable(QStringLiteral("page %1: %2 pixels differ").arg(i + 1).arg(differing)));
        }
    }
}

void ProtocolTest::comparison_inTheChartTheTableAndTheSummary()
{
    if (ToolMissingOnWindows(QStringLiteral("pdftoppm")) || ToolMissingOnWindows(QStringLiteral("pdftotext")))
        QSKIP("poppler's tools are not installed");
    TPotentialSeries series;
    series.Values[1] = 10;
    series.Values[2] = 30;
    series.Values[3] = 14;
    series.Comments[2] = "глаза открыты";
    series.LastStep = 3;
    auto reference = std::make_shared<ChartComparison>();
    reference->Series.Values[1] = 4;
    reference->Series.Values[2] = 25;
    reference->Series.LastStep = 2;
    reference->Name = "прошлая.ilg";
    const QByteArray pdf = ProtocolPdfBytes(m_source, ChartInput(series, {false, ",", reference, "Серия 7.ilg"}));

    QString failure;
    const QStringList lines = PdfText(pdf, failure).split(u'\n', Qt::SkipEmptyParts);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QCOMPARE(lines.first(), QStringLiteral("Серия 7.ilg · изменён 17.12.2026 10:05 · показаний: 3, УПП от 10 до 30 · "
                                           "сравнение: прошлая.ilg"));
    // The reading, the comparison's and the difference, step by step; the
    // summary's means, the comparison's and the differences, phase by phase.
    for (const char *line : {"Шаг Время УПП Сравнение Разница Комментарий", "1 0:06 10 4 6", "2 0:12 30 25 5 глаза открыты",
                             "3 0:18 14", "Шаги Время Число Среднее Мин. Макс. От фона Сравн. Разница Комментарий",
                             "1–1 0:06 1 10,0 10 10 4,0 6,0 фон", "2–3 0:12 2 22,0 14 30 12,0 25,0 -3,0 глаза открыты"})
        QVERIFY2(lines.contains(QString::fromUtf8(line)), qPrintable(QString::fromUtf8(line) + u'\n' + lines.join(u'\n')));

    // The legend names both files below the chart; the comparison's violet is there.
    const QList<QImage> pages = RenderedPages(pdf, 100, m_dir.path(), failure);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QCOMPARE(pages.size(), 1);
    int violet = 0;
    for (int y = 0; y < pages[0].height(); ++y) {
        for (int x = 0; x < pages[0].width(); ++x) {
            const QRgb pixel = pages[0].pixel(x, y);
            violet += std::abs(qRed(pixel) - 110) < 30 && qGreen(pixel) < 40 && std::abs(qBlue(pixel) - 140) < 30;
        }
    }
    QVERIFY2(violet > 30, qPrintable(QString::number(violet)));
    QVERIFY2(lines.mid(1).filter(QStringLiteral("прошлая.ilg")).size() == 1, qPrintable(lines.join(u'\n')));
}

void ProtocolTest::write_failing_leavesNothingAndTheOldFileAsItWas()
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("nowhere/protocol.pdf"));
    try {
        WriteProtocolFile(missing, m_source, ChartInput(m_long, {false, ","}));
        QFAIL("no error");
    } catch (const FileError &error) {
        QVERIFY2(error.message().startsWith(u"Не удалось записать протокол в protocol.pdf: "), qPrintable(error.message()));
    }
    QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());

    // A folder where the file would go stays a folder, with nothing beside it.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("taken.pdf")));
    QVERIFY_THROWS_EXCEPTION(FileError, WriteProtocolFile(dir.filePath(QStringLiteral("taken.pdf")), m_source,
                                                          ChartInput(m_long, {false, ","})));
    QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList({"taken.pdf"}));
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("taken.pdf"))).isDir());
}

QTEST_MAIN(ProtocolTest)
#include "test_protocol.moc"

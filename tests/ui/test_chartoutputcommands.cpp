// SPDX-License-Identifier: GPL-3.0-or-later
// The chart and the series out of the window: picture files, CSV, the printed
// protocol and the clipboard.

#include <QtTest>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>

#include "ChartExport.h"
#include "ChartWords.h"
#include "InterfaceLanguage.h"
#include "Protocol.h"
#include "FormDriver.h"
#include "WrittenFiles.h"
#include "FileDialogDriver.h"
#include "ProgramText.h"

// Drives the program's window through its export, print and copy commands and compares what comes
// out, as files in a temporary folder, reports gathered by the form driver or clipboard contents,
// with the expected result. A window is started before each test; afterwards it is destroyed and
// the folder emptied, so a folder listing shows just what that test wrote. The same fixture exists
// twice, typed into the window by EnterFixture and built as data by FixtureSeries, and the two
// must change together. An export or print test opens the dialog, checks the pointer, then
// confirms it and looks at the reports before the file.
class ChartOutTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void exportPicture_typeByExtensionOrFilter_data();
    void exportPicture_typeByExtensionOrFilter();
    void exportPicture_unknownType_reportsAndWritesNothing();
    void exportCsv_writesTheSeriesWithCsvAppended_data();
    void exportCsv_writesTheSeriesWithCsvAppended();
    void exportCsv_intoMissingFolder_reportsAndWritesNothing();

#ifndef Q_OS_WIN
    // Windows' print dialog is the system's own, which no test drives; with no
    // printer (as under Wine) Qt opens none at all.
    void print_toPdf_writesTheProtocolOnThePrintersPortraitPages();
    void print_toUnwritableFile_reports();
#endif

    void copy_withChartFocused_putsTheChartPictureOnTheClipboard();
    void copy_inValueField_staysTheFieldsOwn();
    void enter_withChartFocused_stillStores();

private:
    // Joins the name to the temporary folder without checking or creating anything, which is why
    // "nowhere/data" gives a path whose folder does not exist.
    QString Path(const QString &name) const { return m_dir.filePath(name); }
    // Readings in every band, the last step 40 and the slider back at 5 with
    // the time scale fixed: a picture that shows whether the window's state went out.
    void EnterFixture();
    // The series EnterFixture leaves in the window.
    static TPotentialSeries FixtureSeries();
    QFileDialog *RunExport(const char *menuItem);
#ifndef Q_OS_WIN
    QPrintDialog *RunPrint(const QString &pdfPath);
#endif
    // What the window's chart shows, on white where the window shows through it.
    QImage WindowChartOnWhite();

    FormDriver d;
    QTemporaryDir m_dir;
};

void ChartOutTest::initTestCase()
{
    // Standard paths now lead to Qt's test locations, so settings kept there do not mix with the
    // user's own.
    QStandardPaths::setTestModeEnabled(true);
    // Fixes what a default-constructed QLocale gives, so that formatting based on it does not
    // change with the machine's settings.
    QLocale::setDefault(QLocale::c());
    // Each test ends by destroying its window; without this, closing the last one could make the
    // application quit in the middle of the run.
    QApplication::setQuitOnLastWindowClosed(false);
    QVERIFY(m_dir.isValid());
}

void ChartOutTest::init()
{
    d.Start();
}

void ChartOutTest::cleanup()
{
    // The window goes before the folder, so that it is no longer there when the files it worked
    // with are deleted.
    d.form.reset();
    QDir(m_dir.path()).removeRecursively();
    // removeRecursively deletes the folder itself too, so it is made again under the same path for
    // the next test; m_dir still refers to it.
    QDir().mkpath(m_dir.path());
}

void ChartOutTest::EnterFixture()
{
    // Each Enter stores at the current step and moves on, so the four readings land on steps 1 to
    // 4.
    d.Enter(QStringLiteral("12"), QStringLiteral("старт"));
    d.Enter(QStringLiteral("30"));
    d.Enter(QStringLiteral("-10"));
    d.Enter(QStringLiteral("5"));
    // The trip to step 40 and back leaves the last step at 40 while the current one is 5, the two
    // numbers that FixtureSeries sets by hand.
    d.TrackBar1->setValue(40);
    d.TrackBar1->setValue(5);
    QTest::mouseClick(d.CheckBox1, Qt::LeftButton);
    // Confirms that the click on the check box took effect. QCOMPARE returns only from this helper
    // when it fails: the test is then marked as failed, but its body goes on.
    QCOMPARE(MinutesOnTimeAxis(d.Chart()), 5);
}

TPotentialSeries ChartOutTest::FixtureSeries()
{
    // Steps from 5 on stay as the default constructor leaves them. LastStep is 40 and not 4, to
    // match the slider's trip in EnterFixture.
    TPotentialSeries series;
    series.Values[1] = 12;
    series.Comments[1] = "старт";
    series.Values[2] = 30;
    series.Values[3] = -10;
    series.Values[4] = 5;
    series.LastStep = 40;
    series.CurrentStep = 5;
    return series;
}

QFileDialog *ChartOutTest::RunExport(const char *menuItem)
{
    d.Find<QAction>(menuItem)->trigger();
    // Comparing with a QByteArray compares the characters; two plain char pointers would be
    // compared by address. Any name other than ExportChartItem looks for the CSV dialog.
    QFileDialog *dialog =
        d.Dialog(menuItem == QByteArray("ExportChartItem") ? "ExportChartDialog" : "ExportCsvDialog");
    // Only warns, and returns what was found, which may be null, so callers check the pointer with
    // QVERIFY before they use it.
    if (!dialog || !dialog->isVisible())
        qWarning("%s opened no dialog", menuItem);
    return dialog;
}

// Ctrl+P, with the dialog's printer turned to a PDF file.
#ifndef Q_OS_WIN
QPrintDialog *ChartOutTest::RunPrint(const QString &pdfPath)
{
    // The shortcut is sent to the value field, so it must work while the operator is typing there.
    QTest::keyClick(d.Edit2, Qt::Key_P, Qt::ControlModifier);
    QPrintDialog *dialog = d.Dialog<QPrintDialog>("PrintDialog");
    if (!dialog || !dialog->isVisible()) {
        qWarning("Ctrl+P opened no print dialog");
        // Leaves before printer() is called, because the dialog may be null here. The callers'
        // QVERIFY then ends the test.
        return dialog;
    }
    // These settings go to the dialog's own printer object, so accepting the dialog writes a PDF
    // file at the given path instead of using a real printer.
    dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
    dialog->printer()->setOutputFileName(pdfPath);
    return dialog;
}
#endif

// Grabs the chart while the window's background has a marker colour, then turns the marker pixels
// white. The result can be compared pixel for pixel with a picture that was exported or copied.
QImage ChartOutTest::WindowChartOnWhite()
{
    // A background colour that the chart never draws marks what it leaves undrawn.
    const QRgb untouched = qRgb(1, 2, 3);
    const QPalette before = d.PaintBox1->palette();
    QPalette marked = before;
    marked.setColor(QPalette::Window, untouched);
    d.PaintBox1->setPalette(marked);
    QImage chart = d.Chart();
    // The palette goes back as soon as the grab is done, so the rest of the test sees the window
    // with its usual colours.
    d.PaintBox1->setPalette(before);
    for (int y = 0; y < chart.height(); ++y) {
        // Reading the line as QRgb needs an image with 32 bits a pixel. The match includes the
        // alpha byte: qRgb(1, 2, 3) is 0xFF010203, so a marker pixel must come with alpha 255.
        auto *line = reinterpret_cast<QRgb *>(chart.scanLine(y));
        for (int x = 0; x < chart.width(); ++x) {
            if (line[x] == untouched)
                line[x] = qRgb(255, 255, 255);
        }
    }
    return chart;
}

void ChartOutTest::exportPicture_typeByExtensionOrFilter_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    // How many times the window's size a PNG must be. The rows for SVG and PDF carry 0, because
    // their branches never read it.
    QTest::addColumn<int>("scale");

    QTest::newRow("PNG, no extension") << "PNG (*.png)" << "chart" << "chart.png" << 1;
    // Both PNG filters add the same extension, so only the size of the picture shows which of them
    // was in force.
    QTest::newRow("PNG at 2x, no extension") << "PNG, 2× (*.png)" << "chart" << "chart.png" << 2;
    // Here the extension already settles the type, yet the doubled size must still come from the
    // filter.
    QTest::newRow("PNG at 2x, .png") << "PNG, 2× (*.png)" << "big.png" << "big.png" << 2;
    QTest::newRow("SVG, no extension") << "SVG (*.svg)" << "chart" << "chart.svg" << 0;
    QTest::newRow("PDF") << "PDF (*.pdf)" << "chart.pdf" << "chart.pdf" << 0;
    // The extension counts in any case of letters and stays as typed: chart.SVG must hold SVG
    // although a PNG filter is chosen, with no .png added.
    QTest::newRow("the name's extension over the filter") << "PNG (*.png)" << "chart.SVG" << "chart.SVG" << 0;
}

void ChartOutTest::exportPicture_typeByExtensionOrFilter()
{
    QFETCH(QString, filter);
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    QFETCH(int, scale);
    EnterFixture();
    QFileDialog *dialog = RunExport("ExportChartItem");
    QVERIFY(dialog);

    ChooseFilter(dialog, filter);
    // Makes sure the dialog really took the filter; otherwise a row could run with another one and
    // fail later for no visible reason.
    QCOMPARE(dialog->selectedNameFilter(), filter);
    FormDriver::Confirm(dialog, Path(chosen));

    QCOMPARE(d.reports, QStringList());
    // Listing the whole folder checks the name and also that no second file, such as one without
    // the extension, was left beside it.
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), QStringList({written}));
    const QByteArray bytes = Contents(Path(written));
    if (written.endsWith(u".png")) {
        // Images of different pixel formats do not compare equal in Qt, so the decoded picture is
        // brought to a known format first.
        const QImage image = QImage::fromData(bytes, "PNG").convertToFormat(QImage::Format_RGB32);
        // 801 by 395 at scale 1, so 1602 by 790 at scale 2.
        QCOMPARE(image.size(), QSize(801, 395) * scale);
        const TPotentialSeries fixture = FixtureSeries();
        // At scale 1 the window itself is the model. It has no picture at double size, so there
        // the expected image is drawn from FixtureSeries instead.
        if (scale == 1)
            QCOMPARE(image, WindowChartOnWhite());
        else
            QCOMPARE(image, RenderChartImage(ChartInput(fixture, LocalChartOptions(true)), scale));
    } else if (written.endsWith(u".pdf")) {
        // Only the two ends of the file are looked at: the PDF header and the end marker, after
        // which white space may follow.
        QVERIFY2(bytes.startsWith("%PDF-") && bytes.trimmed().endsWith("%%EOF"), "a whole PDF");
    } else {
        QXmlStreamReader xml(bytes);
        // Fails when the bytes do not start as XML with a root element. The drawing inside the
        // root is not compared.
        QVERIFY(xml.readNextStartElement());
        QCOMPARE(xml.name(), u"svg");
    }
}

void ChartOutTest::exportPicture_unknownType_reportsAndWritesNothing()
{
    QFileDialog *dialog = RunExport("ExportChartItem");
    QVERIFY(dialog);

    // The name has an extension, though not a known one, so the command must refuse it rather than
    // add the filter's own and write chart.bmp.png.
    FormDriver::Confirm(dialog, Path("chart.bmp"));

    QCOMPARE(d.reports, QStringList(InRunsLanguage("Неизвестный тип файла «chart.bmp»: используйте png, svg, pdf или csv.",
                                                   "Unknown file type \"chart.bmp\": use png, svg, pdf or csv.")));
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), QStringList());
}

void ChartOutTest::exportCsv_writesTheSeriesWithCsvAppended_data()
{
    QTest::addColumn<QString>("filter"); // empty: the one offered first
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QByteArray>("bytes");

    // The spreadsheet's header and separator as the run's language and system
    // have them: a Russian one's ";" always, as the earlier version wrote it.
    const char separator = InstalledLanguage() == InterfaceLanguage::Russian ? ';' : SystemListSeparator();
    QStringList header;
    for (const char *word : {"Шаг", "Секунды", "УПП", "Комментарий"})
        header << ProgramText("SpreadsheetCsv", word);
    // The byte order mark comes first, then the header already joined with the separator. The
    // replace call binds to the rows alone: with a comma, "1;6;12;" becomes "1,6,12,". Seconds are
    // the step times 6, quotes inside a comment are doubled, and steps 3 and 4 have an empty value
    // field.
    const QByteArray sheet = "\xEF\xBB\xBF" + header.join(QChar::fromLatin1(separator)).toUtf8()
                             + QByteArray("\r\n1;6;12;\"старт, \"\"a\"\"\"\r\n"
                                          "2;12;-5;\"\"\r\n3;18;;\"\"\r\n4;24;;\"\"\r\n")
                                   .replace(';', separator);
    // The variant for programs does not depend on the run: no byte order mark, English column
    // names and commas whatever the language or system.
    const QByteArray plain =
        "step,seconds,value,comment\r\n1,6,12,\"старт, \"\"a\"\"\"\r\n2,12,-5,\"\"\r\n3,18,,\"\"\r\n4,24,,\"\"\r\n";
    QTest::newRow("for spreadsheets, no extension") << "" << "data" << "data.csv" << sheet;
    QTest::newRow("for spreadsheets, .csv") << "" << "data.csv" << "data.csv" << sheet;
    // Unlike the picture export, a foreign extension is accepted here and kept, and the content
    // still follows the filter.
    QTest::newRow("for spreadsheets, an extension of its own") << "" << "data.txt" << "data.txt" << sheet;
    const QString forPrograms = ProgramText("ExportType", "CSV для программ") + QStringLiteral(" (*.csv)");
    QTest::newRow("for programs, no extension") << forPrograms << "data" << "data.csv" << plain;
    QTest::newRow("for programs, an extension of its own") << forPrograms << "data.txt" << "data.txt" << plain;
    // One phase from the comment at step 1, no background; the mean of 12 and -5.
    QTest::newRow("the phase summary")
        << ProgramText("ExportType", "Сводка по фазам, CSV для электронных таблиц") + QStringLiteral(" (*.csv)") << "phases"
        << "phases.csv"
        << "\xEF\xBB\xBF"
               + ProgramText("PhaseSummary",
                             "Шаг;Время;Комментарий;Показаний;Среднее;Наименьшее;Наибольшее;Изменение от фона")
                     .toUtf8()
               + "\r\n1;0:06;\"старт, \"\"a\"\"\";2;3,5;-5;12;\r\n";
}

void ChartOutTest::exportCsv_writesTheSeriesWithCsvAppended()
{
    QFETCH(QString, filter);
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    QFETCH(QByteArray, bytes);
    // The comma and the quotes in the comment test the quoting. Moving the slider to 4 afterwards
    // brings two steps without a reading into the export.
    d.Enter(QStringLiteral("12"), QStringLiteral("старт, \"a\""));
    d.Enter(QStringLiteral("-5"));
    d.TrackBar1->setValue(4);
    QFileDialog *dialog = RunExport("ExportCsvItem");
    QVERIFY(dialog);
    QStringList filters;
    for (const char *type : {"CSV для электронных таблиц", "CSV для программ", "Сводка по фазам, CSV для электронных таблиц"})
        filters << ProgramText("ExportType", type) + QStringLiteral(" (*.csv)");
    // The order matters as well as the names: rows with an empty filter rely on the spreadsheet
    // type being the one offered first.
    QCOMPARE(dialog->nameFilters(), filters);
    if (!filter.isEmpty())
        ChooseFilter(dialog, filter);

    FormDriver::Confirm(dialog, Path(chosen));

    QCOMPARE(d.reports, QStringList());
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), QStringList({written}));
    QCOMPARE(Contents(Path(written)), bytes);
}

void ChartOutTest::exportCsv_intoMissingFolder_reportsAndWritesNothing()
{
    QFileDialog *dialog = RunExport("ExportCsvItem");
    QVERIFY(dialog);

    // The parent folder is never created, so the file cannot be opened for writing.
    FormDriver::Confirm(dialog, Path("nowhere/data"));

    QCOMPARE(d.reports.size(), 1);
    // The second argument is empty, so the expected text stops where the system's own reason
    // begins and the test does not depend on its wording. The name must already have .csv added.
    QVERIFY2(d.reports[0].startsWith(ProgramText("ExportFile", "Не удалось записать серию в %1: %2").arg("data.csv", "")),
             qPrintable(d.reports[0]));
    QVERIFY(!QFileInfo::exists(Path("nowhere")));
}

#ifndef Q_OS_WIN
void ChartOutTest::print_toPdf_writesTheProtocolOnThePrintersPortraitPages()
{
    EnterFixture();
    QPrintDialog *dialog = RunPrint(Path("print.pdf"));
    QVERIFY(dialog);
    // Taken before the dialog is finished, because the expected PDF further down is built for this
    // same page layout.
    const QPageLayout page = dialog->printer()->pageLayout();
    QCOMPARE(page.orientation(), QPageLayout::Portrait);

    // done() rather than accept(): the dialog's accept takes the file name from its own field.
    dialog->done(QDialog::Accepted);
    QCOMPARE(d.reports, QStringList());

    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), QStringList({"print.pdf"}));
    const TPotentialSeries fixture = FixtureSeries();
    // The two PDF files are made at different moments, so their creation dates are cut out before
    // the remaining bytes are compared.
    QCOMPARE(WithoutCreationDate(Contents(Path("print.pdf"))),
             WithoutCreationDate(ProtocolPdfBytes(ProtocolSource{}, ChartInput(fixture, LocalChartOptions(true)), page)));
}

void ChartOutTest::print_toUnwritableFile_reports()
{
    QPrintDialog *dialog = RunPrint(Path("nowhere/print.pdf"));
    QVERIFY(dialog);

    dialog->done(QDialog::Accepted);

    QCOMPARE(d.reports.size(), 1);
    // As with the CSV report, the reason is left empty and only the text before it is compared;
    // the file is named without its folder.
    QVERIFY2(d.reports[0].startsWith(
                 ProgramText("ChartOutputCommands", "Не удалось напечатать протокол в %1: %2").arg("print.pdf", "")),
             qPrintable(d.reports[0]));
    QVERIFY(!QFileInfo::exists(Path("nowhere")));
}
#endif

void ChartOutTest::copy_withChartFocused_putsTheChartPictureOnTheClipboard()
{
    EnterFixture();
    // Without this, a picture left by an earlier copy could make the test pass.
    QGuiApplication::clipboard()->clear();
    QTest::mouseClick(d.PaintBox1, Qt::LeftButton, {}, QPoint(400, 300));
    // keyClick sends the key to the widget it is given, focused or not, so the focus that the
    // mouse click should bring is checked separately.
    QCOMPARE(QApplication::focusWidget(), d.PaintBox1);

    QTest::keyClick(d.PaintBox1, Qt::Key_C, Qt::ControlModifier);

    QCOMPARE(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32), WindowChartOnWhite());
}

void ChartOutTest::copy_inValueField_staysTheFieldsOwn()
{
    QGuiApplication::clipboard()->clear();
    FormDriver::Type(d.Edit2, QStringLiteral("12"));
    // A line edit copies only its selection, so Ctrl+C without this would leave the clipboard
    // empty.
    d.Edit2->selectAll();

    QTest::keyClick(d.Edit2, Qt::Key_C, Qt::ControlModifier);

    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("12"));
    // Text alone is not proof enough: the chart's shortcut must not have put a picture there as
    // well.
    QVERIFY(!QGuiApplication::clipboard()->mimeData()->hasImage());
}

// The chart takes the focus for Ctrl+C only: Enter there stores as before.
void ChartOutTest::enter_withChartFocused_stillStores()
{
    // Type leaves the 7 in the field without storing it, so only the Enter on the chart can put it
    // into step 1.
    FormDriver::Type(d.Edit2, QStringLiteral("7"));
    QTest::mouseClick(d.PaintBox1, Qt::LeftButton, {}, QPoint(400, 300));
    QCOMPARE(QApplication::focusWidget(), d.PaintBox1);

    QTest::keyClick(d.PaintBox1, Qt::Key_Return);

    // The move from step 1 to step 2 is the sign that Enter stored the reading.
    QCOMPARE(d.TrackBar1->value(), 2);
    QCOMPARE(d.FieldsAt(1), QStringList({"7", ""}));
}

QTEST_MAIN(ChartOutTest)
#include "test_chartoutputcommands.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChartOutputCommands.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>

#include "ChartExport.h"
#include "ExportFile.h"
#include "FileDialogs.h"
#include "FileError.h"
#include "SeriesDocument.h"

namespace {

// A choice of an export dialog: its type, and the picture's scale.
struct ExportChoice {
    ExportType Type;
    int Scale;
    const char *Label; // before the pattern of the type's extension
};

constexpr ExportChoice ChartChoices[] = {
    {ExportType::Png, 1, "PNG"},
    {ExportType::Png, 2, "PNG, 2×"},
    {ExportType::Svg, 1, "SVG"},
    {ExportType::Pdf, 1, "PDF"},
};
constexpr ExportChoice CsvChoices[] = {{ExportType::Csv, 1, "CSV"}};

// "PNG, 2× (*.png)"
QString FilterOf(const ExportChoice &choice)
{
    return QStringLiteral("%1 (*.%2)").arg(QString::fromUtf8(choice.Label), ExportTypeWord(choice.Type));
}

template <std::size_t N>
const ExportChoice &ChoiceOf(const ExportChoice (&choices)[N], const QString &filter)
{
    for (const ExportChoice &choice : choices) {
        if (FilterOf(choice) == filter)
            return choice;
    }
    return choices[0];
}

// The name field of Qt's own file dialog; null should Qt ever name it otherwise.
QLineEdit *NameField(QFileDialog *dialog)
{
    return dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
}

// A save dialog for the exports; unlike the series file's, it asks before
// replacing a file. A name without an extension gets its filter's, which goes
// on before the dialog checks for a file to replace; a name that ends in the
// extension of the filter left behind takes the new filter's, so that the
// name filled in follows the type chosen.
template <std::size_t N>
QFileDialog *MakeExportDialog(QWidget *parent, const char *name, const ExportChoice (&choices)[N])
{
    QFileDialog *dialog = MakeDialog(parent, name);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    QStringList filters;
    for (const ExportChoice &choice : choices)
        filters << FilterOf(choice);
    dialog->setNameFilters(filters);
    dialog->setDefaultSuffix(ExportTypeWord(choices[0].Type));
    QObject::connect(dialog, &QFileDialog::filterSelected, dialog, [dialog, &choices](const QString &filter) {
        const QString before = u'.' + dialog->defaultSuffix();
        const QString after = ExportTypeWord(ChoiceOf(choices, filter).Type);
        dialog->setDefaultSuffix(after);
        QLineEdit *field = NameField(dialog);
        if (field && field->text().endsWith(before, Qt::CaseInsensitive))
            field->setText(field->text().chopped(before.size()) + u'.' + after);
    });
    return dialog;
}

// The name chosen in an export dialog, with its filter's extension when it has none.
QString ChosenExportPath(const QFileDialog *dialog, const ExportChoice &choice)
{
    const QString path = dialog->selectedFiles().value(0);
    return QFileInfo(path).suffix().isEmpty() ? path + u'.' + ExportTypeWord(choice.Type) : path;
}

QString DocumentsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

} // namespace

ChartOutputCommands::ChartOutputCommands(QWidget *window, const TSeriesDocument &document,
                                         FolderSource fallbackFolder)
    : QObject(window)
    , m_window(window)
    , m_document(document)
    , m_fallbackFolder(fallbackFolder ? std::move(fallbackFolder) : FolderSource(DocumentsFolder))
{
}

ChartOutputCommands::~ChartOutputCommands()
{
    // The print dialog uses the printer, which goes with this object before
    // the window's children go.
    delete m_printDialog;
}

QString ChartOutputCommands::StartFolder() const
{
    const QString path = m_document.FilePath();
    return path.isEmpty() ? m_fallbackFolder() : QFileInfo(path).absolutePath();
}

QString ChartOutputCommands::SeriesName() const
{
    const QString path = m_document.FilePath();
    return path.isEmpty() ? QString() : QFileInfo(path).completeBaseName();
}

void ChartOutputCommands::PrepareExportDialog(QFileDialog *dialog) const
{
    const QString folder = StartFolder();
    if (!folder.isEmpty())
        dialog->setDirectory(folder);
    const QString name = SeriesName();
    dialog->selectFile(name.isEmpty() ? QString() : name + u'.' + dialog->defaultSuffix());
}

void ChartOutputCommands::OpenChartExportDialog(const std::function<void()> &confirmed)
{
    if (!m_chartDialog) {
        m_chartDialog = MakeExportDialog(m_window, "ExportChartDialog", ChartChoices);
        connect(m_chartDialog, &QDialog::accepted, this, confirmed);
    }
    PrepareExportDialog(m_chartDialog);
    m_chartDialog->open();
}

void ChartOutputCommands::WriteChartExport()
{
    // The type goes by the name's extension; the filter adds one where the name has none.
    const ExportChoice &choice = ChoiceOf(ChartChoices, m_chartDialog->selectedNameFilter());
    WriteExportFile(ChosenExportPath(m_chartDialog, choice), m_document.Series(), m_document.Fixed(),
                    QLocale().decimalPoint(), choice.Scale);
}

void ChartOutputCommands::OpenCsvExportDialog(const std::function<void()> &confirmed)
{
    if (!m_csvDialog) {
        m_csvDialog = MakeExportDialog(m_window, "ExportCsvDialog", CsvChoices);
        connect(m_csvDialog, &QDialog::accepted, this, confirmed);
    }
    PrepareExportDialog(m_csvDialog);
    m_csvDialog->open();
}

void ChartOutputCommands::WriteCsvExport()
{
    // CSV whatever the name's extension: the dialog offers nothing else.
    const ExportChoice &choice = ChoiceOf(CsvChoices, m_csvDialog->selectedNameFilter());
    WriteExportFile(ChosenExportPath(m_csvDialog, choice), choice.Type, m_document.Series(), m_document.Fixed(),
                    QLocale().decimalPoint());
}

void ChartOutputCommands::OpenPrintDialog(const std::function<void()> &confirmed)
{
#ifdef Q_OS_WIN
    // The system's print dialog offers only the printers installed, and with
    // none it does not come up at all.
    if (!m_printDialog && QPrinterInfo::availablePrinters().isEmpty())
        throw FileError(QStringLiteral("Cannot print the chart: no printer is installed"));
#endif
    if (!m_printDialog) {
        // Not with the window: a printer asks the print system for its settings.
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        m_printer->setPageOrientation(QPageLayout::Landscape);
        m_printDialog = new QPrintDialog(m_printer.get(), m_window);
        m_printDialog->setObjectName(QStringLiteral("PrintDialog"));
        connect(m_printDialog, &QDialog::accepted, this, confirmed);
    }
    // The job's name, which a print to a file takes for its own.
    const QString name = SeriesName();
    m_printer->setDocName(name.isEmpty() ? QStringLiteral("ilvor") : name);
    m_printDialog->open();
}

void ChartOutputCommands::Print()
{
    QPrinter &printer = *m_printDialog->printer();
    const auto failed = [&printer] {
        const QString file = printer.outputFileName();
        return FileError(file.isEmpty()
                                    ? QStringLiteral("Cannot print the chart on %1").arg(printer.printerName())
                                    : QStringLiteral("Cannot print the chart to %1").arg(QFileInfo(file).fileName()));
    };
    QPainter painter;
    if (!painter.begin(&printer))
        throw failed();
    // The painter starts at the printable area's corner; the chart fills as
    // much of it as its proportions allow.
    PaintChart(painter, QRectF(0, 0, printer.width(), printer.height()), m_document.Series(), m_document.Fixed(),
               QLocale().decimalPoint());
    if (!painter.end())
        throw failed();
}

void ChartOutputCommands::CopyChart()
{
    QGuiApplication::clipboard()->setImage(
        RenderChartImage(m_document.Series(), m_document.Fixed(), QLocale().decimalPoint()));
}

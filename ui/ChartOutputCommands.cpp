// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChartOutputCommands.h"

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>

#include "ChartExport.h"
#include "Comparison.h"
#include "ErrorBox.h"
#include "ExportFile.h"
#include "FileDialogs.h"
#include "FileError.h"
#include "FilePath.h"
#include "Presentation.h"
#include "Protocol.h"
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
// The spreadsheet's first: an operator opens the file with a double click.
constexpr ExportChoice CsvChoices[] = {
    {ExportType::SpreadsheetCsv, 1, "CSV для электронных таблиц"},
    {ExportType::Csv, 1, "CSV для программ"},
    {ExportType::PhaseSummary, 1, QT_TRANSLATE_NOOP("ChartOutputCommands", "Сводка по фазам, CSV для электронных таблиц")},
};
constexpr ExportChoice ProtocolChoices[] = {{ExportType::Protocol, 1, "PDF"}};

// "PNG, 2× (*.png)"
QString FilterOf(const ExportChoice &choice)
{
    return QStringLiteral("%1 (*.%2)").arg(QString::fromUtf8(choice.Label), ExportTypeExtension(choice.Type));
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
    dialog->setDefaultSuffix(ExportTypeExtension(choices[0].Type));
    QObject::connect(dialog, &QFileDialog::filterSelected, dialog, [dialog, &choices](const QString &filter) {
        const QString before = u'.' + dialog->defaultSuffix();
        const QString after = ExportTypeExtension(ChoiceOf(choices, filter).Type);
        dialog->setDefaultSuffix(after);
        QLineEdit *field = NameField(dialog);
        if (field && field->text().endsWith(before, Qt::CaseInsensitive))
            field->setText(field->text().chopped(before.size()) + u'.' + after);
    });
    return dialog;
}

// The name filled in, selected, so that a name typed replaces it.
void SelectName(QFileDialog *dialog)
{
    if (QLineEdit *field = NameField(dialog))
        field->selectAll();
}

// The name chosen in an export dialog, with its filter's extension when it has none.
QString ChosenExportPath(const QFileDialog *dialog, const ExportChoice &choice)
{
    const QString path = dialog->selectedFiles().value(0);
    return QFileInfo(path).suffix().isEmpty() ? path + u'.' + ExportTypeExtension(choice.Type) : path;
}

// Windows' print dialog offers only the printers installed, and with none it
// does not come up at all.
void RefuseWithoutPrinter()
{
#ifdef Q_OS_WIN
    if (QPrinterInfo::availablePrinters().isEmpty())
        throw FileError(QStringLiteral("Cannot print the protocol: no printer is installed"));
#endif
}

QString DocumentsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

} // namespace

ChartInput WindowChartInput(const TSeriesDocument &document, const TComparison *comparison)
{
    ChartOptions options{document.Fixed(), QLocale().decimalPoint().toStdString()};
    if (comparison && comparison->Series()) {
        options.Comparison = comparison->Series();
        options.SeriesName = document.FilePath().isEmpty()
            ? QCoreApplication::translate("ChartOutputCommands", "без имени").toStdString()
            : QFileInfo(document.FilePath()).fileName().toStdString();
    }
    return ChartInput(document.Series(), std::move(options));
}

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
    // The print dialog and the preview use the printer, which goes with this
    // object before the window's children go.
    delete m_printDialog;
    delete m_preview;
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

void ChartOutputCommands::ShowExportDialog(QFileDialog *&dialog, const std::function<QFileDialog *()> &make,
                                           const std::function<void()> &confirmed)
{
    if (!dialog) {
        dialog = make();
        connect(dialog, &QDialog::accepted, this, confirmed);
    }
    const QString folder = StartFolder();
    if (!folder.isEmpty())
        dialog->setDirectory(folder);
    const QString name = SeriesName();
    dialog->selectFile(name.isEmpty() ? QString() : name + u'.' + dialog->defaultSuffix());
    dialog->open();
    SelectName(dialog);
}

void ChartOutputCommands::OpenChartExportDialog(const std::function<void()> &confirmed)
{
    ShowExportDialog(
        m_chartDialog, [this] { return MakeExportDialog(m_window, "ExportChartDialog", ChartChoices); }, confirmed);
}

void ChartOutputCommands::WriteChartExport()
{
    // The type goes by the name's extension; the filter adds one where the name has none.
    const ExportChoice &choice = ChoiceOf(ChartChoices, m_chartDialog->selectedNameFilter());
    WriteExportFile(ChosenExportPath(m_chartDialog, choice), WindowChartInput(m_document, m_comparison), choice.Scale);
}

void ChartOutputCommands::OpenCsvExportDialog(const std::function<void()> &confirmed)
{
    ShowExportDialog(
        m_csvDialog, [this] { return MakeExportDialog(m_window, "ExportCsvDialog", CsvChoices); }, confirmed);
}

void ChartOutputCommands::WriteCsvExport()
{
    // CSV whatever the name's extension: the dialog offers nothing else.
    const ExportChoice &choice = ChoiceOf(CsvChoices, m_csvDialog->selectedNameFilter());
    WriteExportFile(ChosenExportPath(m_csvDialog, choice), choice.Type, WindowChartInput(m_document, m_comparison));
}

void ChartOutputCommands::OpenProtocolExportDialog(const std::function<void()> &confirmed)
{
    ShowExportDialog(
        m_protocolDialog, [this] { return MakeExportDialog(m_window, "ExportProtocolDialog", ProtocolChoices); }, confirmed);
}

void ChartOutputCommands::WriteProtocolExport()
{
    WriteProtocolFile(ChosenExportPath(m_protocolDialog, ProtocolChoices[0]), Source(), WindowChartInput(m_document, m_comparison));
}

ProtocolSource ChartOutputCommands::Source() const
{
    const QString path = m_document.FilePath();
    if (path.isEmpty())
        return {};
    ProtocolSource source = ProtocolSourceOfFile(path);
    // The file's date tells of what the page shows only while nothing is unsaved.
    if (m_document.IsModified())
        source.Modified = QDateTime();
    return source;
}

QPrinter &ChartOutputCommands::Printer()
{
    if (!m_printer) {
        // Not with the window: a printer asks the print system for its settings.
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        // The table runs down the page; the chart goes across its width.
        m_printer->setPageOrientation(QPageLayout::Portrait);
    }
    // The job's name, which a print to a file takes for its own.
    const QString name = SeriesName();
    m_printer->setDocName(name.isEmpty() ? QStringLiteral("ilvor") : name);
    return *m_printer;
}

void ChartOutputCommands::OpenPrintDialog(const std::function<void()> &confirmed)
{
    if (!m_printDialog)
        RefuseWithoutPrinter();
    QPrinter &printer = Printer();
    if (!m_printDialog) {
        m_printDialog = new QPrintDialog(&printer, m_window);
        m_printDialog->setObjectName(QStringLiteral("PrintDialog"));
        connect(m_printDialog, &QDialog::accepted, this, confirmed);
    }
    SuggestPrintFile(m_printDialog);
    m_printDialog->open();
}

void ChartOutputCommands::SuggestPrintFile(QPrintDialog *dialog) const
{
    // Qt's own print dialog suggests a file in the home folder; the series'
    // own folder and name are the ones the operator files it under.
    const QString name = SeriesName();
    auto *field = dialog->findChild<QLineEdit *>(QStringLiteral("filename"));
    if (field && !name.isEmpty())
        field->setText(QDir(StartFolder()).filePath(name + QStringLiteral(".pdf")));
}

void ChartOutputCommands::Print()
{
    PrintOn(*m_printDialog->printer());
}

void ChartOutputCommands::PrintOn(QPrinter &printer)
{
    const QString file = printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName() : QString();
    if (!file.isEmpty()) {
        // A file like every other export: complete or not there at all.
        const QByteArray pdf = ProtocolPdfBytes(Source(), WindowChartInput(m_document, m_comparison), printer.pageLayout());
        const QString shown = QFileInfo(file).fileName();
        if (pdf.isEmpty())
            throw FileError(QStringLiteral("Cannot print the protocol to %1: the pages could not be made").arg(shown));
        try {
            ReplaceFile(file, pdf);
        } catch (const FileError &error) {
            throw FileError(QStringLiteral("Cannot print the protocol to %1: %2").arg(shown, error.message()));
        }
        return;
    }
    if (!PaintProtocol(printer, Source(), WindowChartInput(m_document, m_comparison)))
        throw FileError(QStringLiteral("Cannot print the protocol on %1").arg(printer.printerName()));
}

void ChartOutputCommands::OpenPrintPreview()
{
    if (m_preview) {
        m_preview->raise();
        m_preview->activateWindow();
        return;
    }
    QPrinter &printer = Printer();
    auto *preview = new QPrintPreviewDialog(&printer, m_window);
    preview->setObjectName(QStringLiteral("PrintPreviewDialog"));
    preview->setAttribute(Qt::WA_DeleteOnClose);
    preview->setWindowTitle(QStringLiteral("Предварительный просмотр"));
    connect(preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter *pages) {
        PaintProtocol(*pages, Source(), WindowChartInput(m_document, m_comparison));
    });
    // Qt's print action, found by its text, which Qt's own translation gives it.
    const QString print = QCoreApplication::translate("QPrintPreviewDialog", "Print");
    for (QAction *action : preview->findChildren<QAction *>()) {
        if (action->text() != print)
            continue;
        action->disconnect(preview);
        connect(action, &QAction::triggered, this, [this, preview] { PrintFromPreview(preview); });
    }
    connect(preview, &QDialog::finished, m_window, [this] { m_window->activateWindow(); });
    m_preview = preview;
    preview->open();
}

void ChartOutputCommands::PrintFromPreview(QDialog *preview)
{
    try {
        RefuseWithoutPrinter();
        QPrintDialog dialog(&Printer(), preview);
        dialog.setObjectName(QStringLiteral("PreviewPrintDialog"));
        SuggestPrintFile(&dialog);
        if (dialog.exec() != QDialog::Accepted)
            return;
        PrintOn(*dialog.printer());
        preview->accept();
    } catch (const std::exception &error) {
        ShowErrorBox(preview, ExceptionText(error));
    }
}

void ChartOutputCommands::CopyChart()
{
    QGuiApplication::clipboard()->setImage(RenderChartImage(WindowChartInput(m_document, m_comparison)));
}

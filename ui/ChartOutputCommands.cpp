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
#include <QShortcut>

#include "ChartExport.h"
#include "Comparison.h"
#include "ChartWords.h"
#include "ErrorBox.h"
#include "ExportFile.h"
#include "FileDialogs.h"
#include "FileError.h"
#include "FileIdentity.h"
#include "FilePath.h"
#include "Presentation.h"
#include "Protocol.h"
#include "SeriesDocument.h"

namespace {

// A choice of an export dialog: its type, and the picture's scale.
struct ExportChoice {
    ExportType Type;
    int Scale;
};

constexpr ExportChoice ChartChoices[] = {
    {ExportType::Png, 1},
    {ExportType::Png, 2},
    {ExportType::Svg, 1},
    {ExportType::Pdf, 1},
};
// The spreadsheet's first: an operator opens the file with a double click.
constexpr ExportChoice CsvChoices[] = {
    {ExportType::SpreadsheetCsv, 1},
    {ExportType::Csv, 1},
    {ExportType::PhaseSummary, 1},
};
constexpr ExportChoice ProtocolChoices[] = {{ExportType::Protocol, 1}};

// "PNG, 2× (*.png)"
QString FilterOf(const ExportChoice &choice)
{
    QString label = ExportTypeLabel(choice.Type);
    if (choice.Scale > 1)
        label += QStringLiteral(", %1×").arg(choice.Scale);
    return QStringLiteral("%1 (*.%2)").arg(label, ExportTypeExtension(choice.Type));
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

// What an offered name ends in after the series' name: the type's extension,
// and for the spreadsheet's CSV a mark of its own, so that it and the CSV for
// programs never offer the same file.
QString NameEnding(ExportType type)
{
    const QString mark = type == ExportType::SpreadsheetCsv
        ? QCoreApplication::translate("ChartOutputCommands", " (таблица)")
        : QString();
    return mark + u'.' + ExportTypeExtension(type);
}

// The dialog's property holding the name ending of the type chosen in it.
constexpr char NameEndingProperty[] = "ilvorNameEnding";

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
    dialog->setProperty(NameEndingProperty, NameEnding(choices[0].Type));
    QObject::connect(dialog, &QFileDialog::filterSelected, dialog, [dialog, &choices](const QString &filter) {
        const ExportType type = ChoiceOf(choices, filter).Type;
        const QString before = dialog->property(NameEndingProperty).toString();
        const QString after = NameEnding(type);
        dialog->setDefaultSuffix(ExportTypeExtension(type));
        dialog->setProperty(NameEndingProperty, after);
        QLineEdit *field = NameField(dialog);
        if (field && field->text().endsWith(before, Qt::CaseInsensitive))
            field->setText(field->text().chopped(before.size()) + after);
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

// A write's failure, about the file written.
template <class Write>
void AboutFile(const QString &path, Write write)
{
    try {
        write();
    } catch (const FileError &error) {
        throw error.About(path);
    }
}

// Windows' print dialog offers only the printers installed, and with none it
// does not come up at all.
void RefuseWithoutPrinter()
{
#ifdef Q_OS_WIN
    if (QPrinterInfo::availablePrinters().isEmpty())
        throw FileError(QCoreApplication::translate("ChartOutputCommands", "Не удалось напечатать протокол: не установлен ни один принтер"));
#endif
}

} // namespace

ChartInput WindowChartInput(const TSeriesDocument &document, const TComparison *comparison)
{
    ChartOptions options = LocalChartOptions(document.Fixed());
    if (comparison && comparison->Series()) {
        options.Comparison = comparison->Series();
        options.SeriesName = document.FilePath().isEmpty()
            ? QCoreApplication::translate("ChartOutputCommands", "без имени").toStdString()
            : QFileInfo(document.FilePath()).fileName().toStdString();
    }
    return ChartInput(document.Series(), std::move(options));
}

ChartOutputCommands::ChartOutputCommands(QWidget *window, const TSeriesDocument &document, const Actions &actions,
                                         FolderSource fallbackFolder)
    : QObject(window)
    , m_window(window)
    , m_document(document)
    , m_fallbackFolder(fallbackFolder ? std::move(fallbackFolder) : FolderSource(DocumentsFolder))
{
    connect(actions.ExportChart, &QAction::triggered, this, Command(&ChartOutputCommands::OpenChartExportDialog));
    connect(actions.ExportCsv, &QAction::triggered, this, Command(&ChartOutputCommands::OpenCsvExportDialog));
    connect(actions.ExportProtocol, &QAction::triggered, this,
            Command(&ChartOutputCommands::OpenProtocolExportDialog));
    connect(actions.Preview, &QAction::triggered, this, Command(&ChartOutputCommands::OpenPrintPreview));
    connect(actions.Print, &QAction::triggered, this, Command(&ChartOutputCommands::OpenPrintDialog));
    connect(actions.CopyChart, &QAction::triggered, this, Command(&ChartOutputCommands::CopyChart));
    auto *copyChart = new QShortcut(QKeySequence::Copy, actions.Chart);
    copyChart->setObjectName(QStringLiteral("CopyChartShortcut"));
    copyChart->setContext(Qt::WidgetShortcut);
    connect(copyChart, &QShortcut::activated, this, Command(&ChartOutputCommands::CopyChart));
}

std::function<void()> ChartOutputCommands::Command(void (ChartOutputCommands::*command)())
{
    return Reporting(m_window, [this, command] { (this->*command)(); });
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
                                           void (ChartOutputCommands::*confirmed)())
{
    if (!dialog) {
        dialog = make();
        connect(dialog, &QDialog::accepted, this, Command(confirmed));
    }
    const QString folder = StartFolder();
    if (!folder.isEmpty())
        dialog->setDirectory(folder);
    const QString name = SeriesName();
    dialog->selectFile(name.isEmpty() ? QString() : name + dialog->property(NameEndingProperty).toString());
    dialog->open();
    SelectName(dialog);
}

void ChartOutputCommands::OpenChartExportDialog()
{
    ShowExportDialog(
        m_chartDialog, [this] { return MakeExportDialog(m_window, "ExportChartDialog", ChartChoices); },
        &ChartOutputCommands::WriteChartExport);
}

void ChartOutputCommands::WriteChartExport()
{
    // The type goes by the name's extension; the filter adds one where the name has none.
    const ExportChoice &choice = ChoiceOf(ChartChoices, m_chartDialog->selectedNameFilter());
    const QString path = ChosenExportPath(m_chartDialog, choice);
    AboutFile(path, [&] { WriteExportFile(path, WindowChartInput(m_document, m_comparison), choice.Scale); });
}

void ChartOutputCommands::OpenCsvExportDialog()
{
    ShowExportDialog(
        m_csvDialog, [this] { return MakeExportDialog(m_window, "ExportCsvDialog", CsvChoices); },
        &ChartOutputCommands::WriteCsvExport);
}

void ChartOutputCommands::WriteCsvExport()
{
    // CSV whatever the name's extension: the dialog offers nothing else.
    const ExportChoice &choice = ChoiceOf(CsvChoices, m_csvDialog->selectedNameFilter());
    const QString path = ChosenExportPath(m_csvDialog, choice);
    AboutFile(path, [&] { WriteExportFile(path, choice.Type, WindowChartInput(m_document, m_comparison)); });
}

void ChartOutputCommands::OpenProtocolExportDialog()
{
    ShowExportDialog(
        m_protocolDialog, [this] { return MakeExportDialog(m_window, "ExportProtocolDialog", ProtocolChoices); },
        &ChartOutputCommands::WriteProtocolExport);
}

void ChartOutputCommands::WriteProtocolExport()
{
    const QString path = ChosenExportPath(m_protocolDialog, ProtocolChoices[0]);
    AboutFile(path, [&] { WriteProtocolFile(path, Source(), WindowChartInput(m_document, m_comparison)); });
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

void ChartOutputCommands::OpenPrintDialog()
{
    if (!m_printDialog)
        RefuseWithoutPrinter();
    QPrinter &printer = Printer();
    if (!m_printDialog) {
        m_printDialog = new QPrintDialog(&printer, m_window);
        m_printDialog->setObjectName(QStringLiteral("PrintDialog"));
        connect(m_printDialog, &QDialog::accepted, this, Command(&ChartOutputCommands::Print));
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
            throw FileError(QCoreApplication::translate("ChartOutputCommands", "Не удалось напечатать протокол в %1: страницы не удалось построить").arg(shown));
        try {
            ReplaceFile(file, pdf);
        } catch (const FileError &error) {
            throw FileError(QCoreApplication::translate("ChartOutputCommands", "Не удалось напечатать протокол в %1: %2").arg(shown, error.message()));
        }
        return;
    }
    if (!PaintProtocol(printer, Source(), WindowChartInput(m_document, m_comparison)))
        throw FileError(QCoreApplication::translate("ChartOutputCommands", "Не удалось напечатать протокол на принтере %1").arg(printer.printerName()));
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
    preview->setWindowTitle(QCoreApplication::translate("ChartOutputCommands", "Предварительный просмотр"));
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
    ReportErrors(preview, [this, preview] {
        RefuseWithoutPrinter();
        QPrintDialog dialog(&Printer(), preview);
        dialog.setObjectName(QStringLiteral("PreviewPrintDialog"));
        SuggestPrintFile(&dialog);
        if (dialog.exec() != QDialog::Accepted)
            return;
        PrintOn(*dialog.printer());
        preview->accept();
    });
}

void ChartOutputCommands::CopyChart()
{
    QGuiApplication::clipboard()->setImage(RenderChartImage(WindowChartInput(m_document, m_comparison)));
}

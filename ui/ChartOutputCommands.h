// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

#include "ChartInput.h"
#include "Protocol.h"

class QAction;
class QDialog;
class QFileDialog;
class QPrintDialog;
class QPrinter;
class QWidget;
class TComparison;
class TSeriesDocument;

// The chart of the window's document as the window draws it: the fix check
// box's state, the user's locale's decimal separator and the comparison, if
// any, the legend naming the document's file (or "без имени").
ChartInput WindowChartInput(const TSeriesDocument &document, const TComparison *comparison = nullptr);

// What the main window sends out of the program besides the series file: the
// chart as a picture file, the readings as CSV, the protocol (as a PDF, in the
// print preview and on paper) and the clipboard's picture. It owns their
// dialogs and the printer; each file dialog is made at its command's first use
// and then kept. It answers the window's actions for them itself, each through
// the window's error barrier.
class ChartOutputCommands : public QObject {
    Q_OBJECT

public:
    // The folder an export dialog starts in when the series belongs to no file.
    using FolderSource = std::function<QString()>;

    // The window's items for these commands; Ctrl+C on the chart copies too.
    struct Actions {
        QAction *ExportChart;
        QAction *ExportCsv;
        QAction *ExportProtocol;
        QAction *Preview;
        QAction *Print;
        QAction *CopyChart;
        QWidget *Chart;
    };

    // The dialogs are the window's children; the document is read, never changed.
    // Without a fallback, the user's documents folder.
    ChartOutputCommands(QWidget *window, const TSeriesDocument &document, const Actions &actions,
                        FolderSource fallbackFolder = {});
    ~ChartOutputCommands() override;

    // The comparison the chart goes out with; none: nothing compared.
    void SetComparison(const TComparison *comparison) { m_comparison = comparison; }

private:
    // Each Open… shows its dialog, starting in the series' folder (else the
    // fallback) with the series' name; its confirmation writes the file.
    void OpenChartExportDialog();
    void WriteChartExport();
    void OpenCsvExportDialog();
    void WriteCsvExport();
    void OpenProtocolExportDialog();
    void WriteProtocolExport();

    // The print dialog, on a printer made at the first print or preview;
    // printing to a file suggests the series' name with ".pdf".
    void OpenPrintDialog();
    // The protocol on the dialog's printer; to a file, through the one file
    // replacement as every export.
    void Print();

    // The protocol's pages as they will print, in a window of their own whose
    // print action asks for the printer as the print dialog does.
    void OpenPrintPreview();

    void CopyChart();

private:
    // The command as a handler to connect: its errors go to the error box.
    std::function<void()> Command(void (ChartOutputCommands::*command)());

    QString StartFolder() const;
    // The series file's name without its extension; empty for none.
    QString SeriesName() const;
    // Opens the export dialog, made by make and tied to confirmed on first use,
    // in the series' folder with its name filled in.
    void ShowExportDialog(QFileDialog *&dialog, const std::function<QFileDialog *()> &make,
                          void (ChartOutputCommands::*confirmed)());
    // The protocol's header for the document as it stands.
    ProtocolSource Source() const;
    QPrinter &Printer();
    void SuggestPrintFile(QPrintDialog *dialog) const;
    void PrintOn(QPrinter &printer);
    // The preview's print action, in place of Qt's own, which would write a
    // PDF itself where there is no printer.
    void PrintFromPreview(QDialog *preview);

    QWidget *m_window;
    const TSeriesDocument &m_document;
    const TComparison *m_comparison = nullptr;
    FolderSource m_fallbackFolder;

    QFileDialog *m_chartDialog = nullptr;
    QFileDialog *m_csvDialog = nullptr;
    QFileDialog *m_protocolDialog = nullptr;
    std::unique_ptr<QPrinter> m_printer;
    QPrintDialog *m_printDialog = nullptr;
    QPointer<QDialog> m_preview;
};

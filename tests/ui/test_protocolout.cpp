// SPDX-License-Identifier: GPL-3.0-or-later
// The window's records for the lab: the export dialogs' start, the protocol
// exported from the menu, the print preview and its print action.

#include <QtTest>

#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "ChartWords.h"
#include "FormDriver.h"
#include "WrittenFiles.h"
#include "FileDialogDriver.h"
#include "ProgramText.h"
#include "Protocol.h"

// Drives a real main window through its menu to check the protocol, chart and CSV outputs. Each
// test first saves a known series, triggers a menu action, then works the dialog that appears and
// compares names, file contents or message texts with what the program's own functions give. The
// window is made anew before every data row, while a single temporary folder serves the whole run
// and is emptied after each row. Locale and window-closing behaviour are set once, before the
// first window exists.
class ProtocolOutTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void exportDialogs_startInTheSeriesFolderWithItsName_data();
    void exportDialogs_startInTheSeriesFolderWithItsName();
    void exportProtocol_writesThePagesOfTheSavedSeries();
    void preview_showsTheProtocolsPagesAndClosesByEscape();
    void preview_printAction_printsThroughTheFileLayerOrSaysWhyNot_data();
    void preview_printAction_printsThroughTheFileLayerOrSaysWhyNot();

private:
    QString Path(const QString &name) const { return m_dir.filePath(name); }
    // Readings and long comments, saved as "Серия 7.ilg" and changed no more.
    QString EnterAndSave();

    FormDriver d;
    QTemporaryDir m_dir;
};

void ProtocolOutTest::initTestCase()
{
    // From here on the standard locations resolve to Qt's test folders, so this has to come before
    // the first window is started.
    QStandardPaths::setTestModeEnabled(true);
    QLocale::setDefault(QLocale::c());
    // Windows are closed between rows, and closing the last one must not ask the application to
    // quit in mid-run.
    QApplication::setQuitOnLastWindowClosed(false);
    QVERIFY(m_dir.isValid());
}

void ProtocolOutTest::init()
{
    d.Start();
}

void ProtocolOutTest::cleanup()
{
    d.form.reset();
    // This removes the folder itself too, so it is made again at the same path, which m_dir goes
    // on handing out.
    QDir(m_dir.path()).removeRecursively();
    QDir().mkpath(m_dir.path());
}

QString ProtocolOutTest::EnterAndSave()
{
    // Readings cycle through -3 to 3: step 1 gives -2, step 6 gives 3, step 7 gives -3. Odd steps
    // carry a comment of over 200 characters, even ones an empty one; the bulk is what makes the
    // protocol run over one page.
    for (int step = 1; step <= 30; ++step)
        d.Enter(QString::number(step % 7 - 3), step % 2 ? QStringLiteral("событие %1: ").arg(step) + QString(200, u'ы') : QString());
    const QString path = Path(QStringLiteral("Серия 7.ilg"));
    d.SavedSeries(path);
    return path;
}

void ProtocolOutTest::exportDialogs_startInTheSeriesFolderWithItsName_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("filter"); // chosen afterwards; empty for none
    QTest::addColumn<QString>("renamed");

    QTest::newRow("chart") << "ExportChartItem" << "ExportChartDialog" << "Серия 7.png" << "SVG (*.svg)"
                           << "Серия 7.svg";
    // The spreadsheet's CSV, offered first, has a name of its own beside the plain one's.
    QTest::newRow("CSV") << "ExportCsvItem" << "ExportCsvDialog"
                         << "Серия 7" + ProgramText("ChartOutputCommands", " (таблица)") + ".csv"
                         << ProgramText("ExportType", "CSV для программ") + " (*.csv)" << "Серия 7.csv";
    QTest::newRow("protocol") << "ExportProtocolItem" << "ExportProtocolDialog" << "Серия 7.pdf" << ""
                              << "Серия 7.pdf";
}

void ProtocolOutTest::exportDialogs_startInTheSeriesFolderWithItsName()
{
    QFETCH(QString, item);
    QFETCH(QString, dialog);
    QFETCH(QString, name);
    QFETCH(QString, filter);
    QFETCH(QString, renamed);
    EnterAndSave();

    d.Find<QAction>(item.toLatin1())->trigger();
    QFileDialog *shown = d.Dialog(dialog.toLatin1());
    QVERIFY(shown && shown->isVisible());
    // Both sides are made canonical, since the temporary folder may be reached through a symbolic
    // link and spelled in two ways.
    QCOMPARE(QDir(shown->directory()).canonicalPath(), QDir(m_dir.path()).canonicalPath());
    QCOMPARE(NameField(shown), name);
    // Choosing another filter must rename the suggestion as well: "Серия 7.png" becomes "Серия
    // 7.svg".
    if (!filter.isEmpty()) {
        ChooseFilter(shown, filter);
        QCOMPARE(NameField(shown), renamed);
    }
}

void ProtocolOutTest::exportProtocol_writesThePagesOfTheSavedSeries()
{
    const QString series = EnterAndSave();
    d.Find<QAction>("ExportProtocolItem")->trigger();
    QFileDialog *dialog = d.Dialog("ExportProtocolDialog");
    QVERIFY(dialog && dialog->isVisible());

    // The name is given without a suffix; the file is looked for below as protocol.pdf.
    FormDriver::Confirm(dialog, Path("protocol"));

    QCOMPARE(d.reports, QStringList());
    TPotentialSeries saved;
    LoadSeries(series, saved);
    saved.CurrentStep = 31; // where the entries left the window
    // The expected bytes are built from the file on disk, not from the window. The two documents
    // are made at different moments, so their creation dates are taken out before comparing.
    QCOMPARE(WithoutCreationDate(Contents(Path("protocol.pdf"))),
             WithoutCreationDate(ProtocolPdfBytes(ProtocolSourceOfFile(series), ChartInput(saved, LocalChartOptions(false)))));
}

void ProtocolOutTest::preview_showsTheProtocolsPagesAndClosesByEscape()
{
    EnterAndSave();
    d.Find<QAction>("PreviewItem")->trigger();
    // The guarded pointer turns null when the dialog is destroyed, which is how the test tells
    // closed and deleted from merely hidden.
    QPointer<QPrintPreviewDialog> preview = d.Dialog<QPrintPreviewDialog>("PrintPreviewDialog");
    QVERIFY(preview && preview->isVisible());
    auto *pages = preview->findChild<QPrintPreviewWidget *>();
    QVERIFY(pages);
    QVERIFY2(pages->pageCount() >= 2, qPrintable(QString::number(pages->pageCount())));

    QTest::keyClick(preview, Qt::Key_Escape);
    QTRY_VERIFY(!preview);
    QCOMPARE(d.reports, QStringList());
}

void ProtocolOutTest::preview_printAction_printsThroughTheFileLayerOrSaysWhyNot_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("a file that can be written") << "printed.pdf";
    // The slash in this name is also what the test later tells the two rows apart by.
    QTest::newRow("into a missing folder") << "nowhere/printed.pdf";
}

void ProtocolOutTest::preview_printAction_printsThroughTheFileLayerOrSaysWhyNot()
{
    QFETCH(QString, file);
    EnterAndSave();
    d.Find<QAction>("PreviewItem")->trigger();
    QPointer<QPrintPreviewDialog> preview = d.Dialog<QPrintPreviewDialog>("PrintPreviewDialog");
    QVERIFY(preview);
    QAction *print = nullptr;
    for (QAction *action : preview->findChildren<QAction *>()) {
        // The action is found by its text, looked up in Qt's own translation context so that it
        // matches in whatever language is loaded.
        if (action->text() == QCoreApplication::translate("QPrintPreviewDialog", "Print"))
            print = action;
    }
    QVERIFY(print);

    QStringList boxes;
    QString suggested;
    // Both watchers must be in place before the trigger, which does not return until the modal
    // dialog has ended. They write to locals declared above them, which therefore outlive them.
    const MessageBoxWatch watch([&boxes](QMessageBox *box) { boxes << box->text(); });
    // The print dialog runs modally from the action: answered from the event loop.
    const ModalWatch answer([&](QWidget *window) {
        auto *dialog = qobject_cast<QPrintDialog *>(window);
        if (!dialog)
            return;
        // The suggestion is read before the output name is replaced below. The field is looked up
        // by its object name and may be absent, leaving the suggestion empty.
        if (auto *field = dialog->findChild<QLineEdit *>(QStringLiteral("filename")))
            suggested = field->text();
        // PDF output to a named file needs no real printer.
        dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
        dialog->printer()->setOutputFileName(Path(file));
        dialog->done(QDialog::Accepted);
    });
    print->trigger();

#ifdef Q_OS_WIN
    // With no printer installed, both rows end here: one message, and the preview still open.
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        QCOMPARE(boxes, QStringList(ProgramText("ChartOutputCommands",
                                                "Не удалось напечатать протокол: не установлен ни один принтер")
                                    + u'.'));
        QVERIFY(preview && preview->isVisible());
        preview->close();
        return;
    }
#endif
#ifndef Q_OS_WIN
    QCOMPARE(suggested, Path("Серия 7.pdf"));
#endif
    if (!file.contains(u'/')) {
        // Printed, the preview is done.
        QCOMPARE(boxes, QStringList());
        QVERIFY(Contents(Path(file)).startsWith("%PDF-"));
        QTRY_VERIFY(!preview);
        return;
    }
    // A file that cannot be written is reported over the preview, which stays.
    QCOMPARE(boxes.size(), 1);
    // The message names the bare file, without its folder. The second argument is empty, so only
    // the text up to the reason is compared, as the reason's wording may vary.
    QVERIFY2(boxes[0].startsWith(
                 ProgramText("ChartOutputCommands", "Не удалось напечатать протокол в %1: %2").arg("printed.pdf", "")),
             qPrintable(boxes[0]));
    QVERIFY(preview && preview->isVisible());
    // A failed print must not create the missing folder either.
    QVERIFY(!QFileInfo::exists(Path("nowhere")));
    preview->close();
    QTRY_VERIFY(!preview);
}

QTEST_MAIN(ProtocolOutTest)
#include "test_protocolout.moc"

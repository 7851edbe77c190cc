// SPDX-License-Identifier: GPL-3.0-or-later
#include <QtTest>

#include <QAbstractItemView>
#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTableView>

#include "FormDriver.h"
#include "ProgramText.h"
#include "ReadingsTableModel.h"
#include "UserSettings.h"

namespace {

using Model = TReadingsTableModel;

// The table's reason for a value that is not a whole number.
QString NotWholeNumber(const QString &typed)
{
    // The sentence is looked up through ProgramText and only then filled in, so the expected text
    // is built the same way as the program's own; for "ab" the %1 becomes ab inside the quotation
    // marks.
    return ProgramText("TReadingsTableModel", "«%1» — не целое число: значение УПП — целое число, например 12, -5 или $1F.")
        .arg(typed);
}

} // namespace

// Each test slot runs between init and cleanup, so it has a form of its own, started without a
// settings file. The table window is a child of that form and is found by object name. OpenTable
// therefore has to run before View, Reading, Comment or ChooseCell, which use the table without
// checking that it is there.
class ReadingsWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void key_opensTableInsideScreen_escapeClosesIt();
    void keys_collideWithNone();
    void rowChosen_isCurrentStep_andTableFollowsDocument();
    void cellEdit_byKeys_oneEntryStepStays();
    void cellEdit_refused_saysWhyChangesNothing();
    void delete_clearsCellsAndRows();
    void copyAndPaste_throughClipboard();
    void mainWindowKey_clearsCurrentStep();
    void placement_keptBetweenRuns();

private:
    QWidget *OpenTable();
    static void Activate(QWidget *window);
    // Looked up anew on each call, because placement_keptBetweenRuns replaces the form, and its
    // table with it, in the middle of a test.
    QTableView *View() const;
    // Makes the step's cell the current one, as the keys or a click do.
    void ChooseCell(int step, int column);
    // Steps count from 1 here and in the helpers below, while the rows of the model count from 0:
    // step 7 is row 6.
    int Reading(int step) const { return Series().Values[step]; }
    const TPotentialSeries &Series() const;
    QString Comment(int step) const { return QString::fromStdString(Series().Comments[step]); }
    QString Message() const;

    FormDriver d;
};

// The settings file goes before the form starts, so a placement stored by one test cannot reach
// the next. A missing file is no error: the result of the removal is not looked at.
void ReadingsWindowTest::init()
{
    QFile::remove(UserSettings::FilePath());
    d.Start();
}

void ReadingsWindowTest::cleanup()
{
    // The driver lives as long as the test object, so the form has to be destroyed here. The
    // clipboard outlives the form and would otherwise hand one test's copied cells to the next.
    d.form.reset();
    QGuiApplication::clipboard()->clear();
}

void ReadingsWindowTest::Activate(QWidget *window)
{
    // Waited for as the application sees it: Qt's own wait counts a window
    // active while a window of its own is.
    window->activateWindow();
    // Gives up after five seconds with a warning only; the test goes on and fails at the first
    // check that needed the focus.
    if (!QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }, 5000))
        qWarning("the window did not become active");
}

// Opens the table as an operator would. The shortcut is sent to a field of the main window, so
// that window is made active first and the table's window afterwards.
QWidget *ReadingsWindowTest::OpenTable()
{
    Activate(d.form.get());
    QTest::keyClick(d.Edit2, Qt::Key_T, Qt::ControlModifier);
    auto *window = d.form->findChild<QWidget *>(QStringLiteral("ReadingsWindow"));
    // QVERIFY leaves a function without a value and cannot be used in one that returns a pointer.
    // qFatal ends the whole run instead, as nothing after this could work without the table.
    if (!window || !window->isVisible())
        qFatal("Ctrl+T did not open the table");
    Activate(window);
    return window;
}

QTableView *ReadingsWindowTest::View() const
{
    return d.form->findChild<QTableView *>(QStringLiteral("ReadingsTable"));
}

// Rebuilds a series from the texts the cells show, so the checks see what the operator sees. The
// result is one static object refilled on each call: a reference kept from an earlier call changes
// with the next one. Reading and Comment take their single value out at once.
const TPotentialSeries &ReadingsWindowTest::Series() const
{
    // The table is the document's: its cells read what the document holds.
    static TPotentialSeries shown;
    shown.Clear();
    const QAbstractItemModel *model = View()->model();
    for (int row = 0; row < MaxStep; ++row) {
        const QString value = model->index(row, Model::ReadingColumn).data().toString();
        // Row 39 fills index 40. An empty cell becomes NoValue, which keeps it apart from a stored
        // 0; a text that toInt cannot convert would read as 0.
        shown.Values[row + 1] = value.isEmpty() ? NoValue : value.toInt();
        shown.Comments[row + 1] = model->index(row, Model::CommentColumn).data().toString().toStdString();
    }
    return shown;
}

// Returns an empty text while the label is hidden, which includes the case of its window being
// closed, so an old message is not mistaken for a current one.
QString ReadingsWindowTest::Message() const
{
    const auto *label = d.form->findChild<QLabel *>(QStringLiteral("ReadingsMessage"));
    return label->isVisible() ? label->text() : QString();
}

// Clicks the middle of the cell. Scrolling has to come first: visualRect is measured in the
// viewport, and the row of step 40 may lie outside it. The final comparison leaves this helper
// alone when it fails; the calling test is marked as failed but runs on.
void ReadingsWindowTest::ChooseCell(int step, int column)
{
    QTableView *view = View();
    view->setFocus();
    const QModelIndex cell = view->model()->index(step - 1, column);
    view->scrollTo(cell);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
    QCOMPARE(view->currentIndex(), cell);
}

void ReadingsWindowTest::key_opensTableInsideScreen_escapeClosesIt()
{
    QWidget *window = OpenTable();
    QCOMPARE(window->windowTitle(), ProgramText("TReadingsWindow", "Таблица показаний"));
    QCOMPARE(View()->accessibleName(), ProgramText("TReadingsWindow", "Таблица показаний"));
    // The series is still empty here, so the table has a row for each possible step, not just for
    // the filled ones.
    QCOMPARE(View()->model()->rowCount(), MaxStep);
    // A table to a screen reader, its columns named by their titles.
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(View());
    QCOMPARE(table->role(), QAccessible::Table);
    QCOMPARE(table->text(QAccessible::Name), ProgramText("TReadingsWindow", "Таблица показаний"));
    QCOMPARE(table->tableInterface()->columnDescription(Model::ReadingColumn), ProgramText("TReadingsTableModel", "УПП"));
    QCOMPARE(table->tableInterface()->columnDescription(Model::CommentColumn), ProgramText("TReadingsTableModel", "Комментарий"));
    // The frame is compared, not the client area, so the title bar and borders must fit on the
    // screen as well.
    QVERIFY(window->screen()->availableGeometry().contains(window->frameGeometry()));
    QCOMPARE(d.form->findChild<QAction *>(QStringLiteral("ReadingsTableItem"))->text(),
             ProgramText("TForm1", "&Таблица показаний"));
    // The main window stays usable beside it.
    QVERIFY(d.form->isVisible());
    QTest::keyClick(View(), Qt::Key_Escape);
    QVERIFY(!window->isVisible());
}

// Gathers the shortcuts of the actions below the form, the table window's among them as it is a
// child of the form, and fails on the first one met twice.
void ReadingsWindowTest::keys_collideWithNone()
{
    OpenTable();
    QList<QKeySequence> keys;
    for (const QAction *action : d.form->findChildren<QAction *>()) {
        for (const QKeySequence &key : action->shortcuts()) {
            QVERIFY2(!keys.contains(key), qPrintable(key.toString() + QStringLiteral(" twice")));
            keys << key;
        }
    }
    // These two checks keep the test from passing on an empty list: the keys compared with the
    // text fields' bindings below must really be in use.
    QVERIFY(keys.contains(QKeySequence(Qt::CTRL | Qt::Key_T)));
    QVERIFY(keys.contains(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Delete)));
    // None of the text fields' own keys.
    for (const QKeySequence::StandardKey key :
         {QKeySequence::DeleteEndOfWord, QKeySequence::DeleteStartOfWord, QKeySequence::DeleteEndOfLine,
          QKeySequence::DeleteCompleteLine, QKeySequence::Cut, QKeySequence::Delete}) {
        // keyBindings answers for the platform the test runs on, so a clash that exists on one
        // system shows up only there.
        QVERIFY(!QKeySequence::keyBindings(key).contains(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Delete)));
        QVERIFY(!QKeySequence::keyBindings(key).contains(QKeySequence(Qt::CTRL | Qt::Key_T)));
    }
}

void ReadingsWindowTest::rowChosen_isCurrentStep_andTableFollowsDocument()
{
    // Two entries fill steps 1 and 2 and leave step 3 current, which is row 2 in the table. Up
    // then goes to row 1, that is step 2 with its reading 6.
    d.Enter(QStringLiteral("5"));
    d.Enter(QStringLiteral("6"));
    OpenTable();
    QCOMPARE(View()->currentIndex().row(), 2);
    // Keys choose the row as a move of the slider does.
    QTest::keyClick(View(), Qt::Key_Up);
    QCOMPARE(d.TrackBar1->value(), 2);
    QCOMPARE(d.Edit2->text(), QStringLiteral("6"));
    // Step 40 lies far past the last entry: an empty row can become the current step too, and its
    // step number turns bold.
    ChooseCell(40, Model::CommentColumn);
    QCOMPARE(d.Label1->text(), QStringLiteral("40"));
    QVERIFY(View()->model()->index(39, Model::StepColumn).data(Qt::FontRole).value<QFont>().bold());

    // Entry in the main window, undo and New show at once.
    Activate(d.form.get());
    // An entry made in the main window moves on by one: 9 is stored at step 40 and the table goes
    // to row 40, step 41. Undo takes the reading back and returns to row 39.
    d.Enter(QStringLiteral("9"), QStringLiteral("пауза"));
    QCOMPARE(Reading(40), 9);
    QCOMPARE(Comment(40), QStringLiteral("пауза"));
    QCOMPARE(View()->currentIndex().row(), 40);
    QTest::keyClick(d.Edit2, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Reading(40), NoValue);
    QCOMPARE(View()->currentIndex().row(), 39);
    QTest::keyClick(d.Edit2, Qt::Key_N, Qt::ControlModifier);
    // New asks about the unsaved entries, and the driver counts that question. The wait is needed
    // because the answer may come only after the key press has returned.
    QTRY_VERIFY_WITH_TIMEOUT(d.questions == 1, 5000);
    QCOMPARE(Reading(1), NoValue);
    QCOMPARE(View()->currentIndex().row(), 0);
}

void ReadingsWindowTest::cellEdit_byKeys_oneEntryStepStays()
{
    d.Enter(QStringLiteral("5"));
    QWidget *window = OpenTable();
    ChooseCell(7, Model::ReadingColumn);
    // F2 opens the cell's editor with its text; Enter stores it.
    QTest::keyClick(View(), Qt::Key_F2);
    // The cell's editor is recognised as the line edit that has the focus. If the key opened none,
    // the cast gives null and the next check stops the test.
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(editor);
    QTest::keyClicks(editor, QStringLiteral("-4"));
    QTest::keyClick(editor, Qt::Key_Return);
    // The view stores what the editor holds once the key is through.
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), View(), 5000);
    // An edit in the table leaves the step where it is, unlike an entry in the main window: after
    // storing at step 7 the slider still says 7 and the row is 6, not 7.
    QCOMPARE(Reading(7), -4);
    QCOMPARE(d.TrackBar1->value(), 7);
    QCOMPARE(View()->currentIndex().row(), 6);
    QVERIFY(d.form->isWindowModified());

    // Typing starts an edit that replaces the cell; the value field's limit holds.
    ChooseCell(2, Model::ReadingColumn);
    // This key both opens the editor and becomes its first character. With "234" typed after it
    // the field takes 2 and 3 and refuses 4, so the text ends as 123.
    QTest::keyClick(View(), Qt::Key_1);
    editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(editor);
    QTest::keyClicks(editor, QStringLiteral("234"));
    QCOMPARE(editor->text(), QStringLiteral("123"));
    // Key_Enter is the key of the number pad, Key_Return the one of the main block; the two are
    // used in turn so that both are covered.
    QTest::keyClick(editor, Qt::Key_Enter);
    QTRY_COMPARE_WITH_TIMEOUT(Reading(2), 123, 5000);

    // A comment cell, Cyrillic; Escape gives an edit up and leaves the window open.
    ChooseCell(3, Model::CommentColumn);
    QTest::keyClick(View(), Qt::Key_Return);
    editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(editor);
    FormDriver::Type(editor, QStringLiteral("Открыл глаза"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(Comment(3), QStringLiteral("Открыл глаза"), 5000);
    QTest::keyClick(View(), Qt::Key_F2);
    editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    FormDriver::Type(editor, QStringLiteral("не то"));
    QTest::keyClick(editor, Qt::Key_Escape);
    QCOMPARE(Comment(3), QStringLiteral("Открыл глаза"));
    QVERIFY(window->isVisible());

    // Each edit one entry: undo from the table takes them back one by one.
    QTest::keyClick(View(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Comment(3), QString());
    QTest::keyClick(View(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Reading(2), NoValue);
    QTest::keyClick(View(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Reading(7), NoValue);
    QCOMPARE(Reading(1), 5);
    QTest::keyClick(View(), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(Reading(7), -4);
}

void ReadingsWindowTest::cellEdit_refused_saysWhyChangesNothing()
{
    d.Enter(QStringLiteral("5"));
    OpenTable();
    ChooseCell(1, Model::ReadingColumn);
    QTest::keyClick(View(), Qt::Key_F2);
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(editor);
    FormDriver::Type(editor, QStringLiteral("ab"));
    QTest::keyClick(editor, Qt::Key_Return);
    // Still editing, the reason shown and given to a screen reader.
    QCOMPARE(QApplication::focusWidget(), editor);
    QVERIFY(View()->isAncestorOf(editor));
    // The message may say more than the reason, so it is only searched for it; the editor's
    // description below must equal the whole message.
    QVERIFY2(Message().contains(NotWholeNumber(QStringLiteral("ab"))), qPrintable(Message()));
    QCOMPARE(editor->accessibleDescription(), Message());
    QCOMPARE(Reading(1), 5);
    // Storing the text and undoing it at once would also leave 5 in the cell, but there would be
    // something to redo. The disabled item rules that out.
    QVERIFY(!d.form->findChild<QAction *>(QStringLiteral("RedoItem"))->isEnabled());
    QTest::keyClick(editor, Qt::Key_Escape);
    QCOMPARE(QApplication::focusWidget(), View());
    QCOMPARE(Reading(1), 5);
}

void ReadingsWindowTest::delete_clearsCellsAndRows()
{
    d.Enter(QStringLiteral("5"), QStringLiteral("a"));
    d.Enter(QStringLiteral("6"), QStringLiteral("b"));
    d.Enter(QStringLiteral("7"), QStringLiteral("c"));
    OpenTable();
    // Delete in a single cell clears that cell alone: the reading of step 3 goes and its comment
    // "c" stays, and the reverse at step 1.
    ChooseCell(3, Model::ReadingColumn);
    QTest::keyClick(View(), Qt::Key_Delete);
    QCOMPARE(Reading(3), NoValue);
    QCOMPARE(Comment(3), QStringLiteral("c"));
    ChooseCell(1, Model::CommentColumn);
    QTest::keyClick(View(), Qt::Key_Delete);
    QCOMPARE(Comment(1), QString());
    QCOMPARE(Reading(1), 5);
    // A whole row, by Shift+Space.
    ChooseCell(2, Model::TimeColumn);
    QTest::keyClick(View(), Qt::Key_Space, Qt::ShiftModifier);
    QTest::keyClick(View(), Qt::Key_Delete);
    QCOMPARE(Reading(2), NoValue);
    QCOMPARE(Comment(2), QString());
    QCOMPARE(d.TrackBar1->value(), 2);
    QTest::keyClick(View(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Reading(2), 6);
    QCOMPARE(Comment(2), QStringLiteral("b"));
}

void ReadingsWindowTest::copyAndPaste_throughClipboard()
{
    // The quotation marks in this comment are what the copied text has to escape.
    d.Enter(QStringLiteral("5"), QStringLiteral("\"цитата\" и текст"));
    d.Enter(QStringLiteral("6"));
    OpenTable();
    ChooseCell(1, Model::ReadingColumn);
    // The two Shift moves widen the selection from one cell to two rows by two columns: reading
    // and comment of steps 1 and 2.
    QTest::keyClick(View(), Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(View(), Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(View(), Qt::Key_C, Qt::ControlModifier);
    QString copied = QGuiApplication::clipboard()->text();
    // Line ends on the clipboard may be in either form, so they are made alike before the
    // comparison.
    copied.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Cells are parted by tabs and rows ended by line feeds. A text with quotation marks is
    // enclosed in them and its own are doubled; the empty comment of step 2 leaves nothing after
    // its tab.
    QCOMPARE(copied, QStringLiteral("5\t\"\"\"цитата\"\" и текст\"\n6\t\n"));

    // Pasted at step 10: the same cells there, one entry.
    ChooseCell(10, Model::ReadingColumn);
    QTest::keyClick(View(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(Reading(10), 5);
    QCOMPARE(Comment(10), QStringLiteral("\"цитата\" и текст"));
    QCOMPARE(Reading(11), 6);
    QCOMPARE(d.TrackBar1->value(), 10);

    // One bad cell refuses the whole block, naming it.
    QGuiApplication::clipboard()->setText(QStringLiteral("1\r\n2\r\nбе\r\n"));
    ChooseCell(20, Model::ReadingColumn);
    QTest::keyClick(View(), Qt::Key_V, Qt::ControlModifier);
    QVERIFY2(Message().contains(ProgramText("TReadingsTableModel", "Вставка не выполнена: строка %1 (шаг %2): %3")
                                    .arg(3)
                                    .arg(22)
                                    .arg(NotWholeNumber(QStringLiteral("бе")))),
             qPrintable(Message()));
    QCOMPARE(Reading(20), NoValue);
    QVERIFY(View()->accessibleDescription().startsWith(
        ProgramText("TReadingsWindow", "Шаги серии: время от начала, значение УПП и комментарий. Enter или F2 — изменить, "
                                       "Delete — очистить, Ctrl+C — копировать, Ctrl+V — вставить, Escape — закрыть окно.")));

    // One undo empties steps 10 and 11 together. It also shows that the refused paste left no
    // entry behind, as this undo would then have met that entry first. The typed 6 at step 2 is
    // untouched.
    QTest::keyClick(View(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Reading(10), NoValue);
    QCOMPARE(Reading(11), NoValue);
    QCOMPARE(Reading(2), 6);
}

void ReadingsWindowTest::mainWindowKey_clearsCurrentStep()
{
    d.Enter(QStringLiteral("5"), QStringLiteral("a"));
    d.Enter(QStringLiteral("6"), QStringLiteral("b"));
    d.FieldsAt(1);
    QTest::keyClick(d.Edit2, Qt::Key_Delete, Qt::ControlModifier | Qt::ShiftModifier);
    // Clearing stays on the step. The value field then shows 0 for a step without a reading, and
    // the comment field is empty.
    QCOMPARE(d.TrackBar1->value(), 1);
    QCOMPARE(d.Edit2->text(), QStringLiteral("0"));
    QCOMPARE(d.Edit1->text(), QString());
    // From the comment field too, whose text it leaves to the step's.
    d.FieldsAt(2);
    QTest::keyClick(d.Edit1, Qt::Key_Delete, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(d.Edit1->text(), QString());
    QCOMPARE(d.FieldsAt(2), QStringList({"0", ""}));
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // With steps 1 and 2 both cleared, the saved series ends at step 1, although step 2 once held
    // a reading.
    QCOMPARE(d.SavedSeries(folder.filePath(QStringLiteral("cleared.ilg"))).LastStep, 1);
}

void ReadingsWindowTest::placement_keptBetweenRuns()
{
    QWidget *window = OpenTable();
    const QRect area = window->screen()->availableGeometry();
    const QRect wanted(area.x() + 30, area.y() + 40, 300, 320);
    window->resize(wanted.size());
    window->move(wanted.topLeft());
    // The frame is read back after the move instead of being worked out from the wanted place,
    // since the window system has the last word on where a window goes.
    const QRect frame = window->frameGeometry();
    // Closed first and then destroyed, as in an ordinary end of the program. init does not run
    // between the two starts, so the settings file written by the first is there for the second.
    d.form->close();
    d.form.reset();

    d.Start();
    window = OpenTable();
    QCOMPARE(window->size(), wanted.size());
    QCOMPARE(window->frameGeometry().topLeft(), frame.topLeft());
}

QTEST_MAIN(ReadingsWindowTest)
#include "test_readingswindow.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
#include <QtTest>

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "ReadingsTableModel.h"
#include "SeriesDocument.h"

namespace {

using Model = TReadingsTableModel;

// "step TAB reading TAB comment" lines, an empty reading for none; the comment
// is the rest of the line, tabs included.
void Apply(TPotentialSeries &series, const QString &lines)
{
    // Skipping empty parts lets the trailing line break, or an entirely empty string, name no
    // step, so an empty text leaves the series as it was.
    for (const QString &line : lines.split(u'\n', Qt::SkipEmptyParts)) {
        const int first = int(line.indexOf(u'\t'));
        // Both tabs must be there even when a field is empty. In "3\t\tc" they stand at 1 and 2,
        // so the value has length 0 and becomes NoValue, and the comment is "c".
        const int second = int(line.indexOf(u'\t', first + 1));
        const int step = line.left(first).toInt();
        const QString value = line.mid(first + 1, second - first - 1);
        series.Values[step] = value.isEmpty() ? NoValue : value.toInt();
        series.Comments[step] = line.mid(second + 1).toStdString();
    }
}

// Apply never touches LastStep, so the caller states it here and may choose one that does not
// follow from the readings.
TPotentialSeries SeriesOf(const QString &lines, int lastStep)
{
    TPotentialSeries series;
    Apply(series, lines);
    series.LastStep = lastStep;
    return series;
}

// Every cell the table shows, with the last step, for comparing whole series.
QStringList Cells(const Model &model, const TSeriesDocument &document)
{
    QStringList cells;
    for (int row = 0; row < model.rowCount(); ++row) {
        QStringList fields;
        for (int column = 0; column < model.columnCount(); ++column)
            fields << model.index(row, column).data().toString();
        cells << fields.join(u'|');
    }
    cells << QStringLiteral("last %1").arg(document.Series().LastStep);
    return cells;
}

// Shows the expected series through a document and model of its own, so both sides of a comparison
// get the same formatting. What the cells actually look like is checked in
// cells_showStepTimeReadingAndComment.
QStringList CellsOf(const TPotentialSeries &series)
{
    TSeriesDocument document;
    document.Restore(series, false, QString());
    const Model model(document);
    return Cells(model, document);
}

// Three readings, the middle one without a comment. The tests pair it with last step 4, the empty
// step after the last reading.
const QString Base = QStringLiteral("1\t10\ta\n2\t20\t\n3\t30\tc\n");

// Selects the model call a data row makes. Edit and Paste use the row's step, column and text;
// Clear uses its list of cells instead.
enum Action { Edit, Clear, Paste };

using Cell = QPoint; // x: the column, y: the step

} // namespace

// Lets Action travel in a QVariant, which addColumn and QFETCH rely on. The macro has to stand at
// global scope, hence after the unnamed namespace.
Q_DECLARE_METATYPE(Action)

class ReadingsTableModelTest : public QObject {
    Q_OBJECT

private slots:
    void model_passesItemModelTester();
    void cells_showStepTimeReadingAndComment();
    void change_announcesOnlyItsRows();
    void currentStep_markedAndAnnounced();
    // Qt Test pairs this slot with the test of the same name without "_data" and runs that test
    // once for each row it adds.
    void cell_changesAsOneEntryAndUndoes_data();
    void cell_changesAsOneEntryAndUndoes();
    void copy_givesSpreadsheetText_data();
    void copy_givesSpreadsheetText();
    void copiedRows_pasteBackToSameTable();
    void clearedSeries_savesAndReopensToSameTable();
};

// The tester listens to the model's signals and checks the model's consistency as it changes, so
// the steps below matter for the signals they cause: an edit, a paste, a clear, a move, undo, redo
// and an emptied document.
void ReadingsTableModelTest::model_passesItemModelTester()
{
    TSeriesDocument document;
    Model model(document);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QVERIFY(model.setData(model.index(4, Model::ReadingColumn), QStringLiteral("12")));
    QVERIFY(model.Paste(model.index(0, Model::ReadingColumn), QStringLiteral("1\tx\n2\ty\n")).isEmpty());
    // A cell of the step column stands for its whole row, so this clears both the reading and the
    // comment just pasted into step 1.
    QVERIFY(model.Clear({model.index(0, Model::StepColumn)}));
    document.MoveToStep(40);
    document.Undo();
    document.Undo();
    document.Redo();
    document.Clear();
    // The table has a row for each possible step, filled or not, so emptying the document must not
    // shrink it.
    QCOMPARE(model.rowCount(), MaxStep);
    QCOMPARE(model.columnCount(), int(Model::ColumnCount));
}

// A step lasts 6 seconds: step 10 is 60 s, shown as 1:00, and step 99 is 594 s, shown as 9:54. A
// stored 0 must show as "0", while a step without a reading shows an empty cell.
void ReadingsTableModelTest::cells_showStepTimeReadingAndComment()
{
    TSeriesDocument document;
    document.Restore(SeriesOf(QStringLiteral("1\t0\t\n10\t-5\tОткрыл глаза\n99\t101009\t\n"), 99), false, {});
    const Model model(document);
    const auto row = [&model](int step) {
        QStringList fields;
        for (int column = 0; column < model.columnCount(); ++column)
            fields << model.IndexOfStep(step, column).data().toString();
        return fields;
    };
    QCOMPARE(row(1), QStringList({"1", "0:06", "0", ""}));
    QCOMPARE(row(2), QStringList({"2", "0:12", "", ""}));
    QCOMPARE(row(10), QStringList({"10", "1:00", "-5", "Открыл глаза"}));
    QCOMPARE(row(99), QStringList({"99", "9:54", "101009", ""}));
    QCOMPARE(model.headerData(Model::ReadingColumn, Qt::Horizontal).toString(), QStringLiteral("УПП"));
    // An empty cell would give a screen reader nothing to say, so the absence of a reading is put
    // into words under this role.
    QCOMPARE(model.IndexOfStep(2, Model::ReadingColumn).data(Qt::AccessibleTextRole).toString(),
             QStringLiteral("нет значения"));
    QVERIFY(!(model.IndexOfStep(2, Model::TimeColumn).flags() & Qt::ItemIsEditable));
    QVERIFY(model.IndexOfStep(2, Model::CommentColumn).flags() & Qt::ItemIsEditable);
}

void ReadingsTableModelTest::change_announcesOnlyItsRows()
{
    TSeriesDocument document;
    Model model(document);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // Returns the first and last row of each dataChanged since the previous call, then empties the
    // spy, so that every comparison sees just the signals of the action before it.
    const auto rows = [&changed] {
        QList<QPair<int, int>> rows;
        for (const QList<QVariant> &arguments : changed)
            rows << qMakePair(arguments.at(0).toModelIndex().row(), arguments.at(1).toModelIndex().row());
        changed.clear();
        return rows;
    };

    QVERIFY(model.setData(model.IndexOfStep(5, Model::ReadingColumn), QStringLiteral("7")));
    // Rows count from 0 and steps from 1, so step 5 is row 4.
    QCOMPARE(rows(), (QList<QPair<int, int>>{{4, 4}}));
    QVERIFY(model.Paste(model.IndexOfStep(10, Model::ReadingColumn), QStringLiteral("1\n2\n3")).isEmpty());
    // A paste into neighbouring steps is announced as one range, here steps 10 to 12.
    QCOMPARE(rows(), (QList<QPair<int, int>>{{9, 11}}));
    QVERIFY(model.Clear({model.IndexOfStep(10, Model::ReadingColumn), model.IndexOfStep(12, Model::ReadingColumn)}));
    // Step 11 lies between the two cleared cells but did not change, so two separate ranges are
    // expected instead of 9 to 11.
    QCOMPARE(rows(), (QList<QPair<int, int>>{{9, 9}, {11, 11}}));
    document.Undo();
    QCOMPARE(rows(), (QList<QPair<int, int>>{{9, 9}, {11, 11}}));
    // An entry in the main window: its step, and the move to the next.
    document.MoveToStep(5);
    // Discards what the move itself announced, leaving only the signals of the entry for the next
    // comparison.
    rows();
    QVERIFY(document.StoreEntry(QStringLiteral("8"), QString()));
    // Row 4 comes twice: once for the stored reading and once for losing the current-step mark,
    // which row 5 then gains.
    QCOMPARE(rows(), (QList<QPair<int, int>>{{4, 4}, {4, 4}, {5, 5}}));
    // A refused cell announces nothing.
    QVERIFY(!model.setData(model.IndexOfStep(5, Model::ReadingColumn), QStringLiteral("x")));
    // The first line alone would be accepted. One bad line must hold back the whole paste, so not
    // even row 4 is announced.
    QVERIFY(!model.Paste(model.IndexOfStep(5, Model::ReadingColumn), QStringLiteral("1\nx")).isEmpty());
    QCOMPARE(rows(), (QList<QPair<int, int>>{}));
}

void ReadingsTableModelTest::currentStep_markedAndAnnounced()
{
    TSeriesDocument document;
    Model model(document);
    QVERIFY(model.IndexOfStep(1, Model::StepColumn).data(Qt::FontRole).value<QFont>().bold());
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    document.MoveToStep(30);
    // The row that loses the bold font is announced first, then the row that gains it: steps 1 and
    // 30 are rows 0 and 29.
    QCOMPARE(changed.size(), 2);
    QCOMPARE(changed.at(0).at(0).toModelIndex().row(), 0);
    QCOMPARE(changed.at(1).at(0).toModelIndex().row(), 29);
    QVERIFY(!model.IndexOfStep(1, Model::StepColumn).data(Qt::FontRole).value<QFont>().bold());
    QVERIFY(model.IndexOfStep(30, Model::CommentColumn).data(Qt::FontRole).value<QFont>().bold());
    // An edit elsewhere leaves the current step where it is.
    QVERIFY(model.setData(model.IndexOfStep(3, Model::ReadingColumn), QStringLiteral("4")));
    QCOMPARE(document.CurrentStep(), 30);
}

// A filled refusal means the change must be rejected with a message containing that text.
// Otherwise after lists just the steps that differ, laid over start, and afterLast is the
// resulting last step. With both empty, the change is accepted but alters nothing and must leave
// no undo entry.
void ReadingsTableModelTest::cell_changesAsOneEntryAndUndoes_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("startLast");
    QTest::addColumn<Action>("action");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<Cell>>("cells");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("afterLast");

    // Plain int copies, because Qt Test checks the type of each streamed value against its column,
    // and an enumerator is not an int there.
    const int R = Model::ReadingColumn;
    const int C = Model::CommentColumn;
    const QList<Cell> none;
    // clang-format off
    QTest::newRow("edit reading") << Base << 4 << Edit << 2 << R << "25" << none << "" << "2\t25\t" << 4;
    QTest::newRow("edit reading, blanks removed") << Base << 4 << Edit << 2 << R << " 7 " << none << "" << "2\t7\t" << 4;
    QTest::newRow("edit reading, hexadecimal") << Base << 4 << Edit << 2 << R << "$1F" << none << "" << "2\t31\t" << 4;
    // A reading past the last step moves the last step to the one after it: 10 + 1 = 11. The next
    // row shows the limit, where step 99 has no successor and stays last.
    QTest::newRow("edit past the last step extends it") << Base << 4 << Edit << 10 << R << "-5" << none << "" << "10\t-5\t" << 11;
    QTest::newRow("edit at step 99") << Base << 4 << Edit << 99 << R << "1" << none << "" << "99\t1\t" << 99;
    // Clearing works differently from extending: the last step falls back to the highest step that
    // still has a reading, here 2, and to 1 when none is left.
    QTest::newRow("edit emptied reading clears it") << Base << 4 << Edit << 3 << R << "" << none << "" << "3\t\tc" << 2;
    QTest::newRow("edit reading not a number") << Base << 4 << Edit << 2 << R << "1a" << none << "«1a» — не целое число" << "" << 4;
    QTest::newRow("edit reading too long") << Base << 4 << Edit << 2 << R << "1234" << none << "«1234» — длиннее 3 знаков" << "" << 4;
    // The length limit applies to new input. Six digits already stored can be confirmed unchanged,
    // which counts as no change at all.
    QTest::newRow("edit keeps a long stored reading") << "3\t123456\t\n" << 4 << Edit << 3 << R << "123456" << none << "" << "" << 4;
    QTest::newRow("edit comment, Cyrillic") << Base << 4 << Edit << 2 << C << "Открыл глаза" << none << "" << "2\t20\tОткрыл глаза" << 4;
    QTest::newRow("edit comment on a step without reading") << Base << 4 << Edit << 20 << C << "пауза" << none << "" << "20\t\tпауза" << 21;
    QTest::newRow("edit comment, line break as blank") << Base << 4 << Edit << 1 << C << "a\r\nb" << none << "" << "1\t10\ta b" << 4;
    QTest::newRow("clear reading keeps comment") << Base << 4 << Clear << 0 << 0 << "" << QList<Cell>{{R, 3}} << "" << "3\t\tc" << 2;
    // Clearing only a comment also recomputes the last step: from 4 to 3, the highest step with a
    // reading.
    QTest::newRow("clear comment") << Base << 4 << Clear << 0 << 0 << "" << QList<Cell>{{C, 1}} << "" << "1\t10\t" << 3;
    // Step 3 is selected by its step cell alone, yet loses reading and comment like step 2, whose
    // four cells are all selected.
    QTest::newRow("clear whole rows") << Base << 4 << Clear << 0 << 0 << "" << QList<Cell>{{0, 2}, {1, 2}, {2, 2}, {3, 2}, {0, 3}} << "" << "2\t\t\n3\t\t" << 1;
    QTest::newRow("clear every reading") << Base << 4 << Clear << 0 << 0 << "" << QList<Cell>{{R, 1}, {R, 2}, {R, 3}} << "" << "1\t\ta\n2\t\t\n3\t\tc" << 1;
    QTest::newRow("clear an empty step") << Base << 4 << Clear << 0 << 0 << "" << QList<Cell>{{R, 50}} << "" << "" << 4;
    QTest::newRow("paste column of readings") << Base << 4 << Paste << 5 << R << "1\n2\n3\n" << none << "" << "5\t1\t\n6\t2\t\n7\t3\t" << 8;
    QTest::newRow("paste spreadsheet's line ends") << Base << 4 << Paste << 1 << R << "-1\r\n-2\r\n" << none << "" << "1\t-1\ta\n2\t-2\t" << 4;
    QTest::newRow("paste readings and comments") << Base << 4 << Paste << 1 << R << "11\tпервый\n12\t\"с\tтабуляцией\"\n" << none << "" << "1\t11\tпервый\n2\t12\tс\tтабуляцией" << 4;
    QTest::newRow("paste quoted comment, line breaks and quotes") << Base << 4 << Paste << 1 << C << "\"строка 1\nстрока 2 \"\"цитата\"\"\"\n" << none << "" << "1\t10\tстрока 1 строка 2 \"цитата\"" << 4;
    QTest::newRow("paste one column of comments") << Base << 4 << Paste << 2 << C << "x\ny" << none << "" << "2\t20\tx\n3\t30\ty" << 4;
    QTest::newRow("paste empty cells clear") << Base << 4 << Paste << 2 << R << "\n\n" << none << "" << "2\t\t\n3\t\tc" << 1;
    // The pasted step numbers do not decide the place: rows 1 to 3 land on steps 10 to 12, counted
    // from the target cell. The header takes up no step.
    QTest::newRow("paste whole rows with header") << Base << 4 << Paste << 10 << 0 << "Шаг\tВремя\tУПП\tКомментарий\n1\t0:06\t5\tx\n2\t0:12\t\t\n3\t0:18\t6\t\n" << none << "" << "10\t5\tx\n12\t6\t" << 13;
    QTest::newRow("paste rows of the spreadsheet CSV") << Base << 4 << Paste << 1 << 0 << "Шаг\tСекунды\tУПП\tКомментарий\n1\t6\t9\t\"=A1\"\n" << none << "" << "1\t9\t=A1" << 4;
    // The header overrides the column of the target cell, so "z" goes to the comment although the
    // paste starts at the reading.
    QTest::newRow("paste header names the columns") << Base << 4 << Paste << 2 << R << "Комментарий\tУПП\nz\t7\n" << none << "" << "2\t7\tz" << 4;
    QTest::newRow("paste whole rows without header") << Base << 4 << Paste << 1 << R << "1\t0:06\t5\tx\n" << none << "" << "1\t5\tx" << 4;
    QTest::newRow("paste one bad cell refuses all") << Base << 4 << Paste << 1 << R << "1\n2\n1y\n4\n" << none << "строка 3 (шаг 3): «1y» — не целое число" << "" << 4;
    QTest::newRow("paste past step 99") << Base << 4 << Paste << 98 << R << "1\n2\n3\n" << none << "строка 3 («3») пришлась бы на шаг 100" << "" << 4;
    QTest::newRow("paste whole rows past step 99") << Base << 4 << Paste << 99 << 0 << "Шаг\tВремя\tУПП\tКомментарий\n1\t0:06\t5\t\n2\t0:12\t6\tэто\n" << none << "строка 3 («2 0:12 6 это») пришлась бы на шаг 100" << "" << 4;
    QTest::newRow("paste too many columns") << Base << 4 << Paste << 1 << C << "a\tb\n" << none << "в строке 1 («a b») полей больше" << "" << 4;
    QTest::newRow("paste reading too long") << Base << 4 << Paste << 1 << R << "12\n1000\n" << none << "строка 2 (шаг 2): «1000» — длиннее 3 знаков" << "" << 4;
    // clang-format on
}

void ReadingsTableModelTest::cell_changesAsOneEntryAndUndoes()
{
    QFETCH(QString, start);
    QFETCH(int, startLast);
    QFETCH(Action, action);
    QFETCH(int, step);
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(QList<Cell>, cells);
    QFETCH(QString, refusal);
    QFETCH(QString, after);
    QFETCH(int, afterLast);

    TSeriesDocument document;
    const TPotentialSeries before = SeriesOf(start, startLast);
    document.Restore(before, false, QString());
    // Puts the current step at a known place, so the checks below can show that a table change,
    // its undo and its redo do not move it.
    document.MoveToStep(startLast);
    Model model(document);
    const QStringList startCells = Cells(model, document);
    QSignalSpy modified(&document, &TSeriesDocument::Changed);

    QString message;
    switch (action) {
    case Edit:
        // setData only tells yes or no, so the reason is asked from Refusal with the same text.
        // The two must agree: an accepted text has to give no reason.
        if (!model.setData(model.IndexOfStep(step, column), text))
            message = model.Refusal(model.IndexOfStep(step, column), text);
        else
            QVERIFY(model.Refusal(model.IndexOfStep(step, column), text).isEmpty());
        break;
    case Clear: {
        QModelIndexList indexes;
        for (const Cell &cell : cells)
            indexes << model.IndexOfStep(cell.y(), cell.x());
        model.Clear(indexes);
        break;
    }
    case Paste:
        message = model.Paste(model.IndexOfStep(step, column), text);
        break;
    }

    // A refusal has to be complete: the cells and last step are as before, and there is nothing to
    // undo.
    if (!refusal.isEmpty()) {
        QVERIFY2(message.contains(refusal), qPrintable(message));
        QCOMPARE(Cells(model, document), startCells);
        QVERIFY(!document.CanUndo());
        return;
    }
    QVERIFY2(message.isEmpty(), qPrintable(message));
    TPotentialSeries expected = before;
    Apply(expected, after);
    expected.LastStep = afterLast;
    QCOMPARE(Cells(model, document), CellsOf(expected));
    QCOMPARE(document.CurrentStep(), startLast);
    if (after.isEmpty()) {
        QVERIFY(!document.CanUndo());
        return;
    }
    // One entry: one undo restores every cell and the last step, one redo
    // brings the change back.
    document.Undo();
    QCOMPARE(Cells(model, document), startCells);
    // If the change had been recorded in several pieces, something would still be left to undo
    // here.
    QVERIFY(!document.CanUndo());
    document.Redo();
    QCOMPARE(Cells(model, document), CellsOf(expected));
    QCOMPARE(document.CurrentStep(), startLast);
}

// Selected cells are given as corners: the copy covers the rectangle around them, so steps 2 and 4
// bring step 3 along. Selecting from the first column to the last adds the header line.
void ReadingsTableModelTest::copy_givesSpreadsheetText_data()
{
    QTest::addColumn<QList<Cell>>("cells");
    QTest::addColumn<QString>("text");
    QTest::newRow("one reading") << QList<Cell>{{Model::ReadingColumn, 1}} << "10\n";
    QTest::newRow("the rectangle spanned, an empty reading among them")
        << QList<Cell>{{Model::ReadingColumn, 2}, {Model::ReadingColumn, 4}} << "20\n30\n\n";
    QTest::newRow("readings and comments, quoted where needed")
        << QList<Cell>{{Model::ReadingColumn, 3}, {Model::CommentColumn, 4}} << "30\t\"с\tтабуляцией\"\n\t\"\"\"в кавычках\"\"\"\n";
    QTest::newRow("whole rows with the header")
        << QList<Cell>{{Model::StepColumn, 2}, {Model::CommentColumn, 2}}
        << "Шаг\tВремя\tУПП\tКомментарий\n2\t0:12\t20\tвторой\n";
}

void ReadingsTableModelTest::copy_givesSpreadsheetText()
{
    QFETCH(QList<Cell>, cells);
    QFETCH(QString, text);
    TSeriesDocument document;
    document.Restore(SeriesOf(QStringLiteral("1\t10\t\n2\t20\tвторой\n3\t30\tс\tтабуляцией\n4\t\t\"в кавычках\"\n"), 4), false,
                     {});
    const Model model(document);
    QModelIndexList indexes;
    for (const Cell &cell : cells)
        indexes << model.IndexOfStep(cell.y(), cell.x());
    QString expected = text;
#ifdef Q_OS_WIN
    // Copied lines end in CR LF on Windows. Replacing throughout works because no expected cell
    // contains a line break of its own.
    expected.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
#endif
    QCOMPARE(model.CopyText(indexes), expected);
}

// The series holds the awkward cases for a round trip: a tab inside a comment, quotes, a negative
// reading and a comment without a reading.
void ReadingsTableModelTest::copiedRows_pasteBackToSameTable()
{
    TSeriesDocument source;
    source.Restore(SeriesOf(QStringLiteral("1\t10\tа\tб\n2\t\tбез значения\n5\t-7\t\"x\"\n"), 6), false, {});
    const Model from(source);
    QModelIndexList all;
    for (int row = 0; row < MaxStep; ++row)
        for (int column = 0; column < Model::ColumnCount; ++column)
            all << from.index(row, column);

    TSeriesDocument target;
    Model to(target);
    QCOMPARE(to.Paste(to.index(0, 0), from.CopyText(all)), QString());
    // Leaves out the closing "last" entry of Cells, since the last step is not part of the copied
    // text.
    QCOMPARE(Cells(to, target).mid(0, MaxStep), Cells(from, source).mid(0, MaxStep));
}

// Clearing the reading of step 4 leaves step 3 as the highest with a reading, so the last step
// drops from 5 to 3. Loading must arrive at the same number, which Cells compares along with the
// table.
void ReadingsTableModelTest::clearedSeries_savesAndReopensToSameTable()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    TSeriesDocument document;
    document.Restore(SeriesOf(QStringLiteral("1\t10\ta\n2\t20\tb\n3\t30\tc\n4\t40\t\n"), 5), false, {});
    Model model(document);
    QVERIFY(model.Clear({model.IndexOfStep(4, Model::ReadingColumn), model.IndexOfStep(2, Model::ReadingColumn),
                         model.IndexOfStep(1, Model::CommentColumn)}));
    const QString path = folder.filePath(QStringLiteral("cleared.ilg"));
    document.Save(path);

    TSeriesDocument reopened;
    reopened.Load(path);
    const Model again(reopened);
    QCOMPARE(Cells(again, reopened), Cells(model, document));
    QCOMPARE(reopened.Series().LastStep, 3);
}

// Runs under a QCoreApplication, as the model and document are used here without any window.
QTEST_GUILESS_MAIN(ReadingsTableModelTest)
#include "test_readingstablemodel.moc"

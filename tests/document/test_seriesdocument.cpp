// SPDX-License-Identifier: GPL-3.0-or-later
#include <QtTest>

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>

#include "PotentialSeries.h"
#include "SeriesDocument.h"
#include "SeriesFile.h"

namespace {

// One line of a series file: step, reading and comment parted by TABs and ended by CR LF. Line(3,
// "30", "c3") gives "3\t30\tc3\r\n". Without a comment the second TAB still stands, so the line
// keeps its three fields.
QByteArray Line(int step, const QByteArray &value, const QByteArray &comment = {})
{
    return QByteArray::number(step) + '\t' + value + '\t' + comment + "\r\n";
}

// Steps from..to with the reading step * 10 and the comment "c<step>".
QByteArray Readings(int from, int to)
{
    QByteArray lines;
    // Both ends are included, and the bytes are only a part of a file: a whole one needs a line
    // for each step up to MaxStep, so callers join Empty() for the rest or leave lines out to get
    // a bad file.
    for (int step = from; step <= to; ++step)
        lines += Line(step, QByteArray::number(step * 10), "c" + QByteArray::number(step));
    return lines;
}

// Steps from..to without reading or comment, as a fresh series is written.
QByteArray Empty(int from, int to)
{
    QByteArray lines;
    // 101010 is the text form of NoValue, the marker that stands in the file where a step has no
    // reading.
    for (int step = from; step <= to; ++step)
        lines += Line(step, "101010");
    return lines;
}

// Steps index the array directly, so step 1 is Comments[1]. The std::string is taken as UTF-8,
// which lets Cyrillic comments compare equal to the QString that was typed.
QString Comment(const TSeriesDocument &document, int step)
{
    return QString::fromStdString(document.Series().Comments[step]);
}

// What the window shows for the current step: value, comment, step number.
QStringList Shown(const TSeriesDocument &document)
{
    // All three texts come from one StepTexts() call. Their order here is the one that the
    // expected lists in the tests follow.
    const TStepTexts texts = document.StepTexts();
    return {QString::fromStdString(texts.Value), QString::fromStdString(texts.Comment),
            QString::fromStdString(texts.Step)};
}

// The arguments of a spy on a signal carrying one bool, in order.
QList<bool> Flags(const QSignalSpy &spy)
{
    // A spy keeps one argument list for each emission, so the result shows how often the signal
    // came as well as what it carried: {true, false} means exactly two emissions.
    QList<bool> flags;
    for (const QList<QVariant> &arguments : spy)
        flags << arguments.at(0).toBool();
    return flags;
}

// Turns the exception of a failed load into its message, so that it can be compared like any
// value. An empty result means that Load() threw nothing; exceptions other than FileError pass
// through to the test.
QString LoadFailure(TSeriesDocument &document, const QString &path)
{
    try {
        document.Load(path);
    } catch (const FileError &error) {
        return error.message();
    }
    return {};
}

} // namespace

// Checks a document through its public calls and its signals. Each test makes its own
// TSeriesDocument, brings it to a starting state, attaches the spies and then takes the step under
// test, so the signal counts depend on where a spy is created: setup moved below that line would
// be counted too.
class SeriesDocumentTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test knows init and cleanup by name and runs them around each test function, and for a
    // function with a data table around each of its rows.
    void init();
    void cleanup();

    // A slot ending in _data fills the table for the slot of the same name without the ending,
    // which then runs once for each row. Column names and types must match the QFETCH lines there.
    void storeEntry_storesAtStepAndAdvances_data();
    void storeEntry_storesAtStepAndAdvances();
    void storeEntry_unconvertible_changesNothing_data();
    void storeEntry_unconvertible_changesNothing();
    void storeEntry_atStep99_staysThereAndShowsEntry();
    void storeEntry_noValueMarker_showsAsZero();

    void moveToStep_data();
    void moveToStep();
    void moveToStep_sameStep_showsStepAnew();

    void freshDocument_emptyUnmodifiedWithoutFile();
    void storeEntry_marksModifiedOnce();
    void browsingAndFixedFlag_keepSavedState();
    void modified_followsContent_data();
    void modified_followsContent();
    void save_clearsModifiedAndKeepsHistory();
    void save_failure_changesNothing();
    void load_goodFile_data();
    void load_goodFile();
    void load_failure_data();
    void load_failure();
    void clear_startsEmptyDocument();
    void restore_unsavedUntilSaved();

    void undoRedo_takesBackAndStoresAgain_data();
    void undoRedo_takesBackAndStoresAgain();
    void newEntryAfterUndo_discardsRedo();
    void entryAlreadyHeld_advancesWithoutHistory_data();
    void entryAlreadyHeld_advancesWithoutHistory();

private:
    // Writes the bytes to a file of that name in the temporary folder; its
    // path, or an empty one when the file could not be written.
    QString fixture(const QString &name, const QByteArray &bytes) const;
    // Opens a file of readings at steps 1..10: not modified, at step 10, last 10.
    void loadTen(TSeriesDocument &document) const;

    // Lives from init() to cleanup(), so it is null outside a running test. Files made by
    // fixture() and by Save() go here.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void SeriesDocumentTest::init()
{
    // A new folder for each row keeps fixed names such as "bad.ilg" apart: the missing file row of
    // load_failure needs that name to be absent.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void SeriesDocumentTest::cleanup()
{
    // Destroying the QTemporaryDir removes the folder with what the test wrote in it.
    m_dir.reset();
}

QString SeriesDocumentTest::fixture(const QString &name, const QByteArray &bytes) const
{
    const QString path = m_dir->filePath(name);
    QFile file(path);
    // QFile buffers what it writes, so a write error may show only at the flush. Without that
    // check a cut-off fixture could pass for a good one.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush())
        return {};
    return path;
}

// QVERIFY would only leave this helper and let the caller run on with an empty document, whereas
// an exception from Load() ends the test function. The file has 10 lines with readings and 89
// without, 99 in all.
void SeriesDocumentTest::loadTen(TSeriesDocument &document) const
{
    // A path that could not be written fails the load, and with it the test.
    document.Load(fixture("ten.ilg", Readings(1, 10) + Empty(11, MaxStep)));
}

void SeriesDocumentTest::storeEntry_storesAtStepAndAdvances_data()
{
    QTest::addColumn<QString>("valueText");
    QTest::addColumn<QString>("comment");
    QTest::addColumn<int>("value");

    // The value column is what the typed text must convert to. Blanks go wherever they stand, so "
    // 1 2" is 12, and "$" starts a hexadecimal number: $1F is 1 * 16 + 15 = 31, with the minus
    // sign before the "$".
    QTest::newRow("reading and comment") << "12" << "start" << 12;
    QTest::newRow("blanks removed") << " 1 2" << "" << 12;
    QTest::newRow("trailing blank removed") << "1 " << "" << 1;
    QTest::newRow("negative") << "-5" << "" << -5;
    QTest::newRow("hexadecimal") << "$1F" << "" << 31;
    QTest::newRow("negative hexadecimal") << "-$1F" << "" << -31;
    QTest::newRow("comment with TABs and Cyrillic") << "0" << "\tшаг\t1" << 0;
}

void SeriesDocumentTest::storeEntry_storesAtStepAndAdvances()
{
    QFETCH(QString, valueText);
    QFETCH(QString, comment);
    QFETCH(int, value);

    TSeriesDocument document;
    QSignalSpy changed(&document, &TSeriesDocument::Changed);
    QVERIFY(document.StoreEntry(valueText, comment));
    QCOMPARE(document.Series().Values[1], value);
    QCOMPARE(Comment(document, 1), comment);
    // A fresh document stands at step 1, so the entry lands there and the document moves on to 2.
    // LastStep follows the move, although step 2 holds nothing yet.
    QCOMPARE(document.CurrentStep(), 2);
    QCOMPARE(document.Series().LastStep, 2);
    // Storing and advancing together give one Changed, not one each.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(Shown(document), (QStringList{"0", "", "2"}));

    // After the advance the entry is out of view, so the test goes back to see it. The reading is
    // shown in decimal however it was typed: "$1F" comes back as "31".
    document.MoveToStep(1);
    QCOMPARE(Shown(document), (QStringList{QString::number(value), comment, "1"}));
}

void SeriesDocumentTest::storeEntry_unconvertible_changesNothing_data()
{
    QTest::addColumn<QString>("valueText");

    QTest::newRow("letters") << "abc";
    QTest::newRow("empty") << "";
    QTest::newRow("blanks only") << "   ";
    QTest::newRow("decimal point") << "1.5";
}

void SeriesDocumentTest::storeEntry_unconvertible_changesNothing()
{
    QFETCH(QString, valueText);

    TSeriesDocument document;
    document.MoveToStep(7);
    // The entry at step 7 advances to 8 and raises LastStep to 8. The move back to 7 does not
    // lower it, hence the 8 expected below.
    QVERIFY(document.StoreEntry("5", "before"));
    document.MoveToStep(7);

    QSignalSpy changed(&document, &TSeriesDocument::Changed);
    QSignalSpy modified(&document, &TSeriesDocument::ModifiedChanged);
    QSignalSpy canUndo(&document, &TSeriesDocument::CanUndoChanged);
    QSignalSpy canRedo(&document, &TSeriesDocument::CanRedoChanged);
    // A text that does not convert refuses the entry as a whole: the comment "after" is not stored
    // either, and none of the four signals comes.
    QVERIFY(!document.StoreEntry(valueText, "after"));
    QCOMPARE(document.Series().Values[7], 5);
    QCOMPARE(Comment(document, 7), QString("before"));
    QCOMPARE(document.CurrentStep(), 7);
    QCOMPARE(document.Series().LastStep, 8);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(modified.count(), 0);
    QCOMPARE(canUndo.count(), 0);
    QCOMPARE(canRedo.count(), 0);

    // The only entry in the history is the one before.
    document.Undo();
    // One Undo() empties the step and leaves nothing more to undo, which proves that the refused
    // entry added no history of its own.
    QCOMPARE(document.Series().Values[7], NoValue);
    QCOMPARE(document.CanUndo(), false);
}

void SeriesDocumentTest::storeEntry_atStep99_staysThereAndShowsEntry()
{
    TSeriesDocument document;
    document.MoveToStep(99);
    QSignalSpy changed(&document, &TSeriesDocument::Changed);

    QVERIFY(document.StoreEntry("7", "end"));
    QCOMPARE(document.Series().Values[99], 7);
    // There is no step 100 to advance to, so the document stays and the view shows the entry just
    // stored instead of an empty next step.
    QCOMPARE(document.CurrentStep(), 99);
    QCOMPARE(document.Series().LastStep, 99);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(Shown(document), (QStringList{"7", "end", "99"}));

    // The next entry overwrites step 99, and the view shows it.
    QVERIFY(document.StoreEntry("8", ""));
    QCOMPARE(document.Series().Values[99], 8);
    QCOMPARE(changed.count(), 2);
    QCOMPARE(Shown(document), (QStringList{"8", "", "99"}));
}

void SeriesDocumentTest::storeEntry_noValueMarker_showsAsZero()
{
    TSeriesDocument document;
    // The marker is accepted as a typed number, but what it stores means no reading. The comment
    // is kept all the same.
    QVERIFY(document.StoreEntry("101010", "x"));
    QCOMPARE(document.Series().Values[1], NoValue);
    document.MoveToStep(1);
    // The view cannot tell a missing reading from a real 0, as both show "0". Only Series().Values
    // tells them apart.
    QCOMPARE(Shown(document), (QStringList{"0", "x", "1"}));
}

void SeriesDocumentTest::moveToStep_data()
{
    QTest::addColumn<bool>("fixed");
    QTest::addColumn<int>("lastBefore");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("last");

    // The step is first clamped to 1..99. The last step then becomes the larger of itself and the
    // new step, unless the fixed flag holds it: from 20, a move to 100 gives 99 and 99, while a
    // fixed move to 1000 gives 99 and 20.
    QTest::newRow("past the last step") << false << 1 << 50 << 50 << 50;
    QTest::newRow("past the last step, fixed") << true << 20 << 50 << 50 << 20;
    QTest::newRow("before the last step") << false << 20 << 10 << 10 << 20;
    QTest::newRow("0 clamped to 1") << false << 20 << 0 << 1 << 20;
    QTest::newRow("negative clamped to 1, fixed") << true << 20 << -5 << 1 << 20;
    QTest::newRow("100 clamped to 99") << false << 20 << 100 << 99 << 99;
    QTest::newRow("1000 clamped to 99, fixed") << true << 20 << 1000 << 99 << 20;
}

void SeriesDocumentTest::moveToStep()
{
    QFETCH(bool, fixed);
    QFETCH(int, lastBefore);
    QFETCH(int, step);
    QFETCH(int, current);
    QFETCH(int, last);

    TSeriesDocument document;
    // This move raises LastStep from 1 to lastBefore and must come before SetFixed(): with the
    // flag already set, LastStep would stay at 1.
    document.MoveToStep(lastBefore);
    document.SetFixed(fixed);

    QSignalSpy changed(&document, &TSeriesDocument::Changed);
    QSignalSpy modified(&document, &TSeriesDocument::ModifiedChanged);
    document.MoveToStep(step);
    QCOMPARE(document.CurrentStep(), current);
    QCOMPARE(document.Series().LastStep, last);
    QCOMPARE(Shown(document), (QStringList{"0", "", QString::number(current)}));
    QCOMPARE(changed.count(), 1);
    // Neither step is in the file.
    QCOMPARE(document.IsModified(), false);
    QCOMPARE(modified.count(), 0);
    // Moving, even past the last step, must not write a reading into the steps it passes or
    // reaches.
    for (int i = 1; i <= MaxStep; ++i)
        QCOMPARE(document.Series().Values[i], NoValue);
}

void SeriesDocumentTest::moveToStep_sameStep_showsStepAnew()
{
    TSeriesDocument document;
    QVERIFY(document.StoreEntry("5", "c"));
    // StoreEntry() has left the document at step 2. Going back first makes the second call, the
    // one the spy sees, a move to the step where the document already stands.
    document.MoveToStep(1);

    QSignalSpy changed(&document, &TSeriesDocument::Changed);
    document.MoveToStep(1);
    // Changed must come even though no number differs; a shortcut in MoveToStep() for an equal
    // step would fail here.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(Shown(document), (QStringList{"5", "c", "1"}));
}

void SeriesDocumentTest::freshDocument_emptyUnmodifiedWithoutFile()
{
    const TSeriesDocument document;
    QCOMPARE(document.IsModified(), false);
    QCOMPARE(document.FilePath(), QString());
    QCOMPARE(document.Fixed(), false);
    QCOMPARE(document.CanUndo(), false);
    QCOMPARE(document.CanRedo(), false);
    QCOMPARE(document.CurrentStep(), 1);
    QCOMPARE(document.Series().LastStep, 1);
    QCOMPARE(Shown(document), (QStringList{"0", "", "1"}));
    // Steps are counted from 1, so the loop runs through MaxStep itself and leaves index 0 out.
    for (int step = 1; step <= MaxStep; ++step) {
        QCOMPARE(document.Series().Values[step], NoValue);
        QCOMPARE(Comment(document, step), QString());
    }
}

void SeriesDocumentTest::storeEntry_marksModifiedOnce()
{
    TSeriesDocument document;
    QSignalSpy modified(&document, &TSeriesDocument::ModifiedChanged);
    QVERIFY(document.StoreEntry("1", ""));
    QVERIFY(document.StoreEntry("2", "b"));
    QCOMPARE(document.IsModified(), true);
    // ModifiedChanged tells of a change of state, not of each entry: the second one finds the
    // document already modified and adds no signal.
    QCOMPARE(Flags(modified), QList<bool>{true});
}

void SeriesDocumentTest::browsingAndFixedFlag_keepSavedState()
{
    TSeriesDocument document;
    loadTen(document);
    QSignalSpy modified(&document, &TSeriesDocument::ModifiedChanged);
    QSignalSpy fixed(&document, &TSeriesDocument::FixedChanged);

    document.MoveToStep(80);
    // LastStep goes from 10 to 80 here, yet the document must still count as saved, because the
    // last step is no part of what the file holds.
    QCOMPARE(document.Series().LastStep, 80);
    document.SetFixed(true);
    // Setting the flag to the value it already has must not emit FixedChanged again.
    document.SetFixed(true);
    QCOMPARE(document.Fixed(), true);
    QCOMPARE(Flags(fixed), QList<bool>{true});
    document.MoveToStep(5);
    document.SetFixed(false);
    QCOMPARE(Flags(fixed), (QList<bool>{true, false}));

    QCOMPARE(document.IsModified(), false);
    QCOMPARE(modified.count(), 0);
}

void SeriesDocumentTest::modified_followsContent_data()
{
    QTest::addColumn<QString>("valueText");
    QTest::addColumn<QString>("comment");
    QTest::addColumn<QString>("oldValueText");

    // Step 3 of the loaded file holds 30 and "c3". In each row the first entry differs from that
    // in one of the two parts, and the second types the old content again; $1E is 1 * 16 + 14 =
    // 30.
    QTest::newRow("reading changed, old one typed again") << "31" << "c3" << "30";
    QTest::newRow("comment changed, old one typed again") << "30" << "x" << "30";
    QTest::newRow("reading changed, old one typed in hexadecimal") << "31" << "c3" << "$1E";
}

void SeriesDocumentTest::modified_followsContent()
{
    QFETCH(QString, valueText);
    QFETCH(QString, comment);
    QFETCH(QString, oldValueText);

    TSeriesDocument document;
    loadTen(document);
    QSignalSpy modified(&document, &TSeriesDocument::ModifiedChanged);

    document.MoveToStep(3);
    QVERIFY(document.StoreEntry(valueText, comment));
    QCOMPARE(document.IsModified(), true);
    // The first entry has advanced to step 4, so the test must return before it types the old
    // content.
    document.MoveToStep(3);
    QVERIFY(document.StoreEntry(oldValueText, "c3"));
    // Modified depends on comparing contents, not on counting entries: two entries have been made,
    // yet the series equals the opened one again.
    QCOMPARE(document.IsModified(), false);

    // Undoing both passes through the same contents back to the opened one.
    document.Undo();
    QCOMPARE(document.IsModified(), true);
    document.Undo();
    QCOMPARE(document.IsModified(), false);
    // One flag for each crossing: changed, typed back, first Undo() to the changed entry, second
    // Undo() to the opened content.
    QCOMPARE(Flags(modified), (QList<bool>{true, false, true, false}));
}

void SeriesDocumentTest::save_clearsModifiedAndKeepsHistory()
{
    TSeriesDocument document;
    // Stored before the spy exists, so the list below holds only the false from Save().
    QVERIFY(document.StoreEntry("12", "start"));
    QSignalSpy modified(&document, &TSeriesDocument::ModifiedChanged);
    QSignalSpy filePath(&document, &TSeriesDocument::FilePathChanged);

    const QString path = m_dir->filePath("run.ilg");
    document.Save(path);
    QCOMPARE(document.IsModified(), false);
    QCOMPARE(Flags(modified), QList<bool>{false});
    QCOMPARE(document.FilePath(), path);
    QCOMPARE(filePath.count(), 1);
    QCOMPARE(filePath.at(0).at(0).toString(), path);

    TPotentialSeries saved;
    // Reads the file with ReadSeriesFile() into a separate series, so the check rests on what
    // reached the disk and not on the document's own state.
    ReadSeriesFile(path, saved);
    QCOMPARE(saved.Values[1], 12);
    QCOMPARE(QString::fromStdString(saved.Comments[1]), QString("start"));

    // What was saved can still be taken back, and redoing it is saved again.
    QVERIFY(document.CanUndo());
    document.Undo();
    QCOMPARE(document.Series().Values[1], NoValue);
    // Save() makes the current content the one to compare with but keeps the history. Undoing past
    // it therefore makes the document modified, and redoing reaches the saved content again.
    QCOMPARE(document.IsModified(), true);
    document.Redo();
    QCOMPARE(document.IsModified(), false);
    QCOMPARE(document.FilePath(), path);
}

void SeriesDocumentTest::save_failure_changesNothing()
{
    TSeriesDocument document;
    QVERIFY(document.StoreEntry("12", ""));
    QSignalSpy modified(&document, &TSeriesDocument::ModifiedChanged);
    QSignalSpy filePath(&document, &TSeriesDocument::FilePathChanged);

    // The folder "missing" does not exist, so the file cannot be created. The document must take
    // over neither the new path nor a saved state when Save() throws.
    QVERIFY_THROWS_EXCEPTION(FileError, document.Save(m_dir->filePath("missing/run.ilg")));
    QCOMPARE(document.IsModified(), true);
    QCOMPARE(document.FilePath(), QString());
    QCOMPARE(modified.count(), 0);
    QCOMPARE(filePath.count(), 0);
    QCOMPARE(document.CanUndo(), true);
}

void SeriesDocumentTest::load_goodFile_data()
{
    QTest::addColumn<int>("startStep");

    QTest::newRow("from another step") << 3;
    // The step stays where it stood: the view is shown anew all the same.
    QTest::newRow("from the file's last step") << 10;
}

void SeriesDocumentTest::load_goodFile()
{
    QFETCH(int, startStep);

    TSeriesDocument document;
    document.MoveToStep(startStep);
    // Gives the document an unsaved reading and a history, so that the load has something to
    // replace. It also raises LastStep to startStep + 1, which is 11 in the second row.
    QVERIFY(document.StoreEntry("7", "old"));
    document.MoveToStep(startStep);
    const QString path = fixture("ten.ilg", Readings(1, 10) + Empty(11, MaxStep));
    QVERIFY(!path.isEmpty());

    QSignalSpy changed(&document, &TSeriesDocument::Changed);
    QSignalSpy modified(&document, &TSeriesDocument::ModifiedChanged);
    QSignalSpy filePath(&document, &TSeriesDocument::FilePathChanged);
    QSignalSpy canUndo(&document, &TSeriesDocument::CanUndoChanged);
    document.Load(path);

    QCOMPARE(document.FilePath(), path);
    QCOMPARE(filePath.count(), 1);
    QCOMPARE(document.IsModified(), false);
    QCOMPARE(Flags(modified), QList<bool>{false});
    // The file has lines for all 99 steps, but the document goes to the last one with a reading.
    // LastStep is set anew and not merely raised: in the second row it falls from 11 to 10.
    QCOMPARE(document.CurrentStep(), 10);
    QCOMPARE(document.Series().LastStep, 10);
    for (int step = 1; step <= MaxStep; ++step) {
        QCOMPARE(document.Series().Values[step], step <= 10 ? step * 10 : NoValue);
        QCOMPARE(Comment(document, step), step <= 10 ? "c" + QString::number(step) : QString());
    }
    QCOMPARE(document.CanUndo(), false);
    QCOMPARE(document.CanRedo(), false);
    // Checks the last flag sent. The fallback is the opposite of the expected value: with no
    // signal the index is -1, value() returns true and the comparison fails. The undo and redo
    // tests use the same pattern.
    QCOMPARE(Flags(canUndo).value(canUndo.count() - 1, true), false);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(Shown(document), (QStringList{"100", "c10", "10"}));
}

void SeriesDocumentTest::load_failure_data()
{
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("stepsRead");
    QTest::addColumn<bool>("modified");
    // The larger of the last step read and step 12, where the document stands: 98 for 98 readings,
    // 12 when nothing was read.
    QTest::addColumn<int>("lastStep"); // what was read, reaching the step the window stands at

    // With 98 lines the text for step 99 is empty, and converting that empty text gives this
    // message.
    const QString notAnInteger = QStringLiteral("'' is not a valid integer value");
    QTest::newRow("missing file") << false << QByteArray() << "File not found" << 0 << false << 12;
    QTest::newRow("98 lines") << true << Readings(1, 98) << notAnInteger << 98 << true << 98;
    // Nothing read differs from the empty series.
    QTest::newRow("98 lines without readings") << true << Empty(1, 98) << notAnInteger << 0 << false << 12;
}

void SeriesDocumentTest::load_failure()
{
    QFETCH(bool, exists);
    QFETCH(QByteArray, file);
    QFETCH(QString, message);
    QFETCH(int, stepsRead);
    QFETCH(bool, modified);
    QFETCH(int, lastStep);

    // Saved to a file, with something to undo and to redo, standing at step 12.
    TSeriesDocument document;
    QVERIFY(document.StoreEntry("1", ""));
    QVERIFY(document.StoreEntry("2", ""));
    // Leaves the entry at step 1 to undo and the one at step 2 to redo, so that the failed load
    // has both to drop.
    document.Undo();
    document.MoveToStep(12);
    // Saving makes the document unmodified and gives it a path, so the signals below can come only
    // from the failed load.
    document.Save(m_dir->filePath("before.ilg"));
    QVERIFY(document.CanUndo() && document.CanRedo());

    const QString path = exists ? fixture("bad.ilg", file) : m_dir->filePath("bad.ilg");
    QVERIFY(!path.isEmpty());
    QSignalSpy changed(&document, &TSeriesDocument::Changed);
    QSignalSpy modifiedChanged(&document, &TSeriesDocument::ModifiedChanged);
    QSignalSpy filePath(&document, &TSeriesDocument::FilePathChanged);
    QCOMPARE(LoadFailure(document, path), message);

    // A failed load does not bring the old document back. The path is dropped, so what was read
    // belongs neither to before.ilg nor to the bad file.
    QCOMPARE(document.FilePath(), QString());
    QCOMPARE(filePath.count(), 1);
    // The comparison is with an empty series: 98 readings count as unsaved work, while nothing
    // read leaves nothing to save.
    QCOMPARE(document.IsModified(), modified);
    QCOMPARE(Flags(modifiedChanged), modified ? QList<bool>{true} : QList<bool>{});
    QCOMPARE(document.CanUndo(), false);
    QCOMPARE(document.CanRedo(), false);
    // Unlike a good load, a failed one leaves the current step where it was.
    QCOMPARE(document.CurrentStep(), 12);
    QCOMPARE(document.Series().LastStep, lastStep);
    // The steps read before the error are kept and the rest are empty. The entry 1 from before the
    // load must be gone in each row: step 1 is then 10 or NoValue.
    for (int step = 1; step <= MaxStep; ++step)
        QCOMPARE(document.Series().Values[step], step <= stepsRead ? step * 10 : NoValue);
    QCOMPARE(changed.count(), 1);
    const QStringList shown = stepsRead >= 12 ? QStringList{"120", "c12", "12"} : QStringList{"0", "", "12"};
    QCOMPARE(Shown(document), shown);
}

void SeriesDocumentTest::clear_startsEmptyDocument()
{
    TSeriesDocument document;
    loadTen(document);
    document.MoveToStep(3);
    QVERIFY(document.StoreEntry("5", "x"));
    QVERIFY(document.StoreEntry("6", "y"));
    // Takes back the 6 at step 4 and keeps the 5 at step 3, which leaves the document modified
    // with one entry to undo and one to redo.
    document.Undo();
    document.MoveToStep(40);
    // Makes sure that there is something to reset; otherwise the checks after Clear() could pass
    // without it doing anything.
    QVERIFY(document.IsModified() && document.CanUndo() && document.CanRedo());

    QSignalSpy changed(&document, &TSeriesDocument::Changed);
    QSignalSpy modified(&document, &TSeriesDocument::ModifiedChanged);
    QSignalSpy filePath(&document, &TSeriesDocument::FilePathChanged);
    document.Clear();

    QCOMPARE(document.IsModified(), false);
    QCOMPARE(Flags(modified), QList<bool>{false});
    QCOMPARE(document.FilePath(), QString());
    QCOMPARE(filePath.count(), 1);
    QCOMPARE(document.CanUndo(), false);
    QCOMPARE(document.CanRedo(), false);
    QCOMPARE(document.CurrentStep(), 1);
    QCOMPARE(document.Series().LastStep, 1);
    for (int step = 1; step <= MaxStep; ++step) {
        QCOMPARE(document.Series().Values[step], NoValue);
        QCOMPARE(Comment(document, step), QString());
    }
    QCOMPARE(changed.count(), 1);
    QCOMPARE(Shown(document), (QStringList{"0", "", "1"}));
}

void SeriesDocumentTest::restore_unsavedUntilSaved()
{
    TSeriesDocument document;
    QVERIFY(document.StoreEntry("1", ""));
    document.Undo();
    QVERIFY(!document.IsModified() && document.CanRedo());

    // Empty, as the document already is: restored, it is unsaved all the same.
    TPotentialSeries restored;
    restored.CurrentStep = 40;
    restored.LastStep = 45;
    const QString path = m_dir->filePath("run.ilg");
    QSignalSpy changed(&document, &TSeriesDocument::Changed);
    QSignalSpy modified(&document, &TSeriesDocument::ModifiedChanged);
    // The path is taken over although no such file exists yet. Holding a path therefore does not
    // mean that the contents are on disk.
    document.Restore(restored, true, path);

    QCOMPARE(document.IsModified(), true);
    QCOMPARE(Flags(modified), QList<bool>{true});
    QCOMPARE(document.Fixed(), true);
    QCOMPARE(document.FilePath(), path);
    QCOMPARE(document.CurrentStep(), 40);
    // The series brings its own steps: LastStep stays at 45 and is not cut to the current step 40.
    QCOMPARE(document.Series().LastStep, 45);
    QCOMPARE(document.CanUndo(), false);
    QCOMPARE(document.CanRedo(), false);
    QCOMPARE(changed.count(), 1);

    QVERIFY(document.StoreEntry("5", ""));
    document.Undo();
    // Undoing back to the restored content does not make it saved, unlike after a load. Only the
    // Save() that follows does.
    QCOMPARE(document.IsModified(), true);
    document.Save(path);
    QCOMPARE(document.IsModified(), false);
}

void SeriesDocumentTest::undoRedo_takesBackAndStoresAgain_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("lastBefore");
    QTest::addColumn<int>("currentAfter");
    QTest::addColumn<int>("lastAfter");

    // The series holds readings at steps 1..10 and stands at 10.
    QTest::newRow("inside the series") << 3 << 10 << 4 << 10;
    // The current step after the entry is step + 1, at most 99, and the last step is the larger of
    // that and lastBefore: 10 gives 11 and 11, while 3 gives 4 and leaves 10.
    QTest::newRow("at the last step") << 10 << 10 << 11 << 11;
    QTest::newRow("past the last step") << 50 << 50 << 51 << 51;
    QTest::newRow("at step 99") << 99 << 99 << 99 << 99;
}

void SeriesDocumentTest::undoRedo_takesBackAndStoresAgain()
{
    QFETCH(int, step);
    QFETCH(int, lastBefore);
    QFETCH(int, currentAfter);
    QFETCH(int, lastAfter);

    TSeriesDocument document;
    loadTen(document);
    document.MoveToStep(step);
    QCOMPARE(document.Series().LastStep, lastBefore);
    // Taken before the entry, since the row decides what is there: 30 and "c3" at step 3, but
    // NoValue and no comment at step 50.
    const std::int32_t oldValue = document.Series().Values[step];
    const QString oldComment = Comment(document, step);
    const QStringList oldShown = Shown(document);

    QSignalSpy canUndo(&document, &TSeriesDocument::CanUndoChanged);
    QSignalSpy canRedo(&document, &TSeriesDocument::CanRedoChanged);
    QVERIFY(document.StoreEntry("-7", "neu"));
    QCOMPARE(document.CurrentStep(), currentAfter);
    QCOMPARE(document.Series().LastStep, lastAfter);
    QCOMPARE(document.CanUndo(), true);
    QCOMPARE(Flags(canUndo).value(canUndo.count() - 1, false), true);
    // Undo brings the window back from wherever it stands.
    document.MoveToStep(1);

    QSignalSpy changed(&document, &TSeriesDocument::Changed);
    // Cleared so that the flags below come from Undo() alone and not from the entry that was
    // stored.
    canUndo.clear();
    canRedo.clear();
    document.Undo();
    QCOMPARE(document.Series().Values[step], oldValue);
    QCOMPARE(Comment(document, step), oldComment);
    // Undo() also lowers the last step that the entry had raised, in the third row from 51 back to
    // 50.
    QCOMPARE(document.Series().LastStep, lastBefore);
    QCOMPARE(document.CurrentStep(), step);
    QCOMPARE(Shown(document), oldShown);
    QCOMPARE(document.IsModified(), false);
    QCOMPARE(document.CanUndo(), false);
    QCOMPARE(document.CanRedo(), true);
    QCOMPARE(Flags(canUndo).value(canUndo.count() - 1, true), false);
    QCOMPARE(Flags(canRedo).value(canRedo.count() - 1, false), true);
    QCOMPARE(changed.count(), 1);

    // Redo too stores at the entry's own step, wherever the window stands,
    // and shows that step, as Undo does.
    document.MoveToStep(1);
    canUndo.clear();
    canRedo.clear();
    document.Redo();
    QCOMPARE(document.Series().Values[step], -7);
    QCOMPARE(Comment(document, step), QString("neu"));
    // Redo() shows the step it stored and does not advance as StoreEntry() does, though LastStep
    // still gets the value from after the advance: at step 10 the document stands at 10 with
    // LastStep 11.
    QCOMPARE(document.CurrentStep(), step);
    QCOMPARE(document.Series().LastStep, lastAfter);
    QCOMPARE(QString::fromStdString(document.StepTexts().Step), QString::number(step));
    QCOMPARE(QString::fromStdString(document.StepTexts().Value), QStringLiteral("-7"));
    QCOMPARE(document.IsModified(), true);
    QCOMPARE(document.CanUndo(), true);
    QCOMPARE(document.CanRedo(), false);
    QCOMPARE(Flags(canUndo).value(canUndo.count() - 1, false), true);
    QCOMPARE(Flags(canRedo).value(canRedo.count() - 1, true), false);
    // This spy was not cleared: one signal from Undo(), one from MoveToStep(1) and one from
    // Redo().
    QCOMPARE(changed.count(), 3);
}

void SeriesDocumentTest::newEntryAfterUndo_discardsRedo()
{
    TSeriesDocument document;
    QVERIFY(document.StoreEntry("1", "a"));
    QVERIFY(document.StoreEntry("2", "b"));
    QVERIFY(document.StoreEntry("3", "c"));

    // Entries are taken back last first.
    document.Undo();
    document.Undo();
    QCOMPARE(document.CurrentStep(), 2);
    // After the first entry the document stood at step 2 with LastStep 2, and two undos restore
    // just that state.
    QCOMPARE(document.Series().LastStep, 2);
    QCOMPARE(document.Series().Values[1], 1);
    QCOMPARE(document.Series().Values[2], NoValue);
    QCOMPARE(document.Series().Values[3], NoValue);
    QCOMPARE(document.CanRedo(), true);

    QSignalSpy canRedo(&document, &TSeriesDocument::CanRedoChanged);
    QVERIFY(document.StoreEntry("9", "z"));
    QCOMPARE(document.CanRedo(), false);
    QCOMPARE(Flags(canRedo).value(canRedo.count() - 1, true), false);
    // With the redo entries discarded this call must do nothing: the 9 stays, step 3 stays empty
    // and the document does not move.
    document.Redo();
    QCOMPARE(document.Series().Values[2], 9);
    QCOMPARE(document.Series().Values[3], NoValue);
    QCOMPARE(document.CurrentStep(), 3);
    QCOMPARE(document.Series().LastStep, 3);

    // Takes back the 9 and then the 1. The discarded entries 2 and 3 must not turn up on the way.
    document.Undo();
    document.Undo();
    QCOMPARE(document.CanUndo(), false);
    QCOMPARE(document.Series().Values[1], NoValue);
    QCOMPARE(document.CurrentStep(), 1);
    QCOMPARE(document.Series().LastStep, 1);
    QCOMPARE(document.IsModified(), false);
}

void SeriesDocumentTest::entryAlreadyHeld_advancesWithoutHistory_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("valueText");
    QTest::addColumn<QString>("comment");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("last");

    // The series holds readings at steps 1..10 and stands at 10.
    QTest::newRow("same reading and comment") << 3 << "30" << "c3" << 4 << 10;
    QTest::newRow("same reading written otherwise") << 3 << " $1E" << "c3" << 4 << 10;
    // An empty step already holds NoValue and no comment, so typing the marker changes nothing
    // there. The document still advances, from 50 to 51.
    QTest::newRow("no reading typed as its marker") << 50 << "101010" << "" << 51 << 51;
    QTest::newRow("no reading at step 99") << 99 << "101010" << "" << 99 << 99;
}

void SeriesDocumentTest::entryAlreadyHeld_advancesWithoutHistory()
{
    QFETCH(int, step);
    QFETCH(QString, valueText);
    QFETCH(QString, comment);
    QFETCH(int, current);
    QFETCH(int, last);

    TSeriesDocument document;
    loadTen(document);
    document.MoveToStep(step);

    QSignalSpy changed(&document, &TSeriesDocument::Changed);
    QSignalSpy modified(&document, &TSeriesDocument::ModifiedChanged);
    QSignalSpy canUndo(&document, &TSeriesDocument::CanUndoChanged);
    // Read from the series and not from the row, as the same check must serve for a reading (30 at
    // step 3) and for NoValue (steps 50 and 99).
    const std::int32_t heldValue = document.Series().Values[step];
    QVERIFY(document.StoreEntry(valueText, comment));
    QCOMPARE(document.Series().Values[step], heldValue);
    QCOMPARE(Comment(document, step), comment);
    QCOMPARE(document.CurrentStep(), current);
    QCOMPARE(document.Series().LastStep, last);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(modified.count(), 0);
    QCOMPARE(canUndo.count(), 0);
    // An entry equal to what the step holds must leave no history; otherwise an Undo() would seem
    // to do nothing.
    QCOMPARE(document.CanUndo(), false);
}

// Makes a main() with a QCoreApplication, so the tests need no display. The moc file is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(SeriesDocumentTest)
#include "test_seriesdocument.moc"

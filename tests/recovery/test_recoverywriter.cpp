// SPDX-License-Identifier: GPL-3.0-or-later
// The writer thread: what reaches the disk, what is never written twice, and
// what happens when the disk refuses.

#include <QtTest>

#include <QTemporaryDir>


#include "RecoveryWriter.h"

namespace {

// Drives a RecoveryWriter through Store, Assume and Remove and checks the file it leaves. Requests
// are carried out on another thread, so the tests call Wait, or Settle where they want the outcome
// as text, before looking at the disk; one test leaves that waiting to the destructor. ReadBack
// decodes the file, so states are compared rather than bytes. Failures are provoked by putting a
// plain file where the folder has to be.
RecoveryState WithReading(int step, int value)
{
    RecoveryState state;
    state.Series.Values[step] = value;
    state.Series.CurrentStep = step + 1;
    state.Series.LastStep = step + 1;
    return state;
}

// A file that cannot be opened and one that does not decode both give nullopt; tests that expect
// no file ask QFile::exists instead.
std::optional<RecoveryState> ReadBack(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return DecodeRecoveryState(file.readAll());
}

} // namespace

class RecoveryWriterTest : public QObject {
    Q_OBJECT

private slots:
    void init();

    void store_writesTheStateStampedWithItsTime();
    void store_manyInARow_leavesTheLast();
    void store_sameContentAgain_writesNothing();
    void store_afterAssume_writesOnlyNewContent();
    void remove_deletesTheFile_andSameContentThenWritesAgain();
    void destructor_finishesTheWaitingRequest();
    void failure_isReportedOncePerRun();
    void settle_tellsTheLastOutcome_andTriesAFailedRequestAgain();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
};

void RecoveryWriterTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // The folder is made on the first write.
    m_path = m_dir->filePath(QStringLiteral("ilvor/recovery/own.ilvor-recovery"));
}

void RecoveryWriterTest::store_writesTheStateStampedWithItsTime()
{
    RecoveryWriter writer(m_path);
    const QDateTime before = QDateTime::currentDateTimeUtc();
    // WithReading does not set Changed, so the time checked below is the writer's own.
    writer.Store(WithReading(3, 17));
    writer.Wait();
    const auto back = ReadBack(m_path);
    QVERIFY(back.has_value());
    QCOMPARE(back->Series.Values[3], 17);
    QCOMPARE(back->Series.CurrentStep, 4);
    // One millisecond of slack is allowed at the lower bound; the upper bound is exact.
    QVERIFY(back->Changed >= before.addMSecs(-1));
    QVERIFY(back->Changed <= QDateTime::currentDateTimeUtc());
    // No temporary file is left beside it.
    QCOMPARE(QDir(QFileInfo(m_path).path()).entryList(QDir::Files), QStringList{"own.ilvor-recovery"});
}

void RecoveryWriterTest::store_manyInARow_leavesTheLast()
{
    RecoveryWriter writer(m_path);
    RecoveryState state;
    // Each state holds all the readings before it. Only the last is compared, so the writer is
    // free to skip any it has not begun when a newer one arrives.
    for (int step = 1; step <= 99; ++step) {
        state.Series.Values[step] = step;
        state.Series.CurrentStep = step;
        writer.Store(state);
    }
    writer.Wait();
    const auto back = ReadBack(m_path);
    QVERIFY(back.has_value());
    QCOMPARE(back->Series.Values, state.Series.Values);
}

void RecoveryWriterTest::store_sameContentAgain_writesNothing()
{
    RecoveryWriter writer(m_path);
    writer.Store(WithReading(1, 5));
    writer.Wait();
    // Deleted without telling the writer. If the second Store wrote anything the file would
    // reappear, so its absence shows that the writer goes by what it last wrote and does not look
    // at the disk.
    QVERIFY(QFile::remove(m_path));
    writer.Store(WithReading(1, 5));
    writer.Wait();
    QVERIFY(!QFile::exists(m_path));
}

void RecoveryWriterTest::store_afterAssume_writesOnlyNewContent()
{
    RecoveryWriter writer(m_path);
    // Makes the writer treat this state as already stored, without writing it: storing the same
    // state next creates no file.
    writer.Assume(WithReading(2, 8));
    writer.Store(WithReading(2, 8));
    writer.Wait();
    QVERIFY(!QFile::exists(m_path));
    writer.Store(WithReading(2, 9));
    writer.Wait();
    QCOMPARE(ReadBack(m_path)->Series.Values[2], 9);
}

void RecoveryWriterTest::remove_deletesTheFile_andSameContentThenWritesAgain()
{
    RecoveryWriter writer(m_path);
    writer.Store(WithReading(1, 5));
    // Called without a Wait, so the store may be finished or still waiting; the file must be gone
    // in either case.
    writer.Remove();
    writer.Wait();
    QVERIFY(!QFile::exists(m_path));
    // The same content would be skipped after a plain Store, so Remove must also clear the memory
    // of what was last written.
    writer.Store(WithReading(1, 5));
    writer.Wait();
    QVERIFY(ReadBack(m_path).has_value());
}

void RecoveryWriterTest::destructor_finishesTheWaitingRequest()
{
    {
        RecoveryWriter writer(m_path);
        // No Wait here: the destructor has to finish the request before it returns, since the file
        // is read right after the block.
        writer.Store(WithReading(9, 99));
    }
    QCOMPARE(ReadBack(m_path)->Series.Values[9], 99);
}

void RecoveryWriterTest::failure_isReportedOncePerRun()
{
    // A file where the folder should be: nothing can be written under it.
    const QString blocked = m_dir->filePath(QStringLiteral("blocked"));
    QFile blocker(blocked);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    RecoveryWriter writer(blocked + QStringLiteral("/own.ilvor-recovery"));
    // A receiver of this thread gets the report queued, on this thread.
    QObject receiver;
    int failures = 0;
    QString message;
    connect(&writer, &RecoveryWriter::Failed, &receiver, [&](const QString &text) {
        QCOMPARE(QThread::currentThread(), receiver.thread());
        message = text;
        ++failures;
    });
    writer.Store(WithReading(1, 1));
    writer.Wait();
    // A different reading, so this is a new request and not a skipped repeat. Both requests fail,
    // but only one report is expected.
    writer.Store(WithReading(1, 2));
    writer.Wait();
    // Emitted before Wait returns, delivered once this thread's events run.
    QCOMPARE(failures, 0);
    QCoreApplication::processEvents();
    QCOMPARE(failures, 1);
    QVERIFY2(message.contains(blocked), qPrintable(message));

    // Once writing works again, the next failure is news again.
    QVERIFY(QFile::remove(blocked));
    // With the plain file gone, the writer can create a folder of that name. This success ends the
    // run of failures.
    writer.Store(WithReading(1, 3));
    writer.Wait();
    QVERIFY(QFile::exists(blocked + QStringLiteral("/own.ilvor-recovery")));
    // rmdir removes only an empty folder, so the recovery file goes first. Then the plain file
    // takes the name again and brings the fault back.
    QVERIFY(QFile::remove(blocked + QStringLiteral("/own.ilvor-recovery")));
    QVERIFY(QDir().rmdir(blocked));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    writer.Store(WithReading(1, 4));
    writer.Wait();
    QCoreApplication::processEvents();
    // One report for readings 1 and 2 together, and one for reading 4.
    QCOMPARE(failures, 2);
}

void RecoveryWriterTest::settle_tellsTheLastOutcome_andTriesAFailedRequestAgain()
{
    RecoveryWriter writer(m_path);
    writer.Store(WithReading(5, 55));
    // Settle waits for the request itself: the file is read on the next line with no Wait between.
    QCOMPARE(writer.Settle(), QString());
    QCOMPARE(ReadBack(m_path)->Series.Values[5], 55);

    // The folder replaced by a file: the write fails, and Settle says so in
    // the writer's words, synchronously.
    const QString folder = QFileInfo(m_path).absolutePath();
    QVERIFY(QFile::remove(m_path));
    QVERIFY(QDir().rmdir(folder));
    QFile blocker(folder);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The reading must differ from 55, or the state would count as already written and no write
    // would be tried.
    writer.Store(WithReading(5, 56));
    const QString message = writer.Settle();
    QVERIFY2(message.startsWith(QStringLiteral("Не удалось ")) && message.contains(m_path), qPrintable(message));

    // The fault gone, the same state is written once more by Settle itself.
    QVERIFY(QFile::remove(folder));
    QCOMPARE(writer.Settle(), QString());
    QCOMPARE(ReadBack(m_path)->Series.Values[5], 56);

    // Removal is settled the same way as a write: an empty string means it succeeded.
    writer.Remove();
    QCOMPARE(writer.Settle(), QString());
    QVERIFY(!QFile::exists(m_path));
}

// This main creates a QCoreApplication, which the queued Failed signal and processEvents rely on.
QTEST_GUILESS_MAIN(RecoveryWriterTest)
#include "test_recoverywriter.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// The recovery folder shared by every running program: whose files are
// orphans, in which order they come, and how they are taken over, discarded or
// set aside. A second program is this test run as a child process.

#include <QtTest>

#include <QProcess>
#include <QTemporaryDir>

#include <iostream>
#include <string>

#include "RecoverySession.h"
#include "UndeletableFile.h"

namespace {

// Tests the folder where programs keep unsaved work, each file guarded by a lock file beside it.
// Helpers build states and write files without locks, as a crash leaves them; claiming then
// returns such orphans together with their locks. From there the tests follow each way an orphan
// can go: released, discarded, set aside or adopted by a session. Two tests start this same
// executable as a child that opens a session, tells its file's name and is killed. Each test works
// in a fresh temporary folder.
RecoveryState Changed(int value, const QDateTime &when)
{
    RecoveryState state;
    state.Series.Values[1] = value;
    state.Changed = when;
    return state;
}

// A recovery file as a crashed program leaves it: no lock beside it.
void WriteOrphan(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Keeps the order of the claim, so comparing the result checks the order as well as the names.
QStringList Names(const std::vector<OrphanRecovery> &orphans)
{
    QStringList names;
    for (const OrphanRecovery &orphan : orphans)
        names << QFileInfo(orphan.Path).fileName();
    return names;
}

// The other program: opens its own recovery file in the folder, stores a
// reading unless told it has nothing unsaved, tells its file's name and waits
// to be killed.
int HoldRecoveryFile(const QString &folder, bool unsaved)
{
    RecoverySession session(folder);
    QString error;
    // On failure nothing is printed, so the parent's wait for output fails instead of reading a
    // wrong name.
    if (!session.Open(&error))
        return 1;
    RecoveryState state;
    state.Series.Values[1] = 42;
    if (unsaved)
        session.Store(state);
    // The store has to be finished before the name is told: the parent looks for the file, and may
    // kill this process, as soon as it reads the line.
    session.Wait();
    // endl flushes, without which the line could stay in the buffer while the parent waits for it.
    std::cout << session.OwnFile().toStdString() << std::endl;
    std::string line;
    // Blocks, as the parent writes nothing. The kill then ends the process with no destructor run,
    // so the lock is not released in the ordinary way.
    std::getline(std::cin, line);
    return 0;
}

} // namespace

class RecoveryFolderTest : public QObject {
    Q_OBJECT

private slots:
    void init();

    void defaultPath_isUnderTheDataHome();
    void claimOrphans_newestFirst_unreadableLast();
    void claimOrphans_claimedOnce_andNeverOurOwn();
    void otherProgram_whileRunning_keepsItsFile_afterKillItIsClaimed();
    void otherProgramWithNothingUnsaved_afterKill_leavesNoLock();
    void discard_removesFileAndLock();
    void discard_fileThatStays_throwsAndReleasesTheLock();
    void setAside_renamesToAFreeName_keepingTheBytes();
    void adopt_makesTheOrphanOurFile_andFreesTheOldName();

private:
    // Owns the folder on disk. Replacing or destroying it removes the folder with whatever a test
    // left there.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_folder;
};

void RecoveryFolderTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_folder = m_dir->path();
}

void RecoveryFolderTest::defaultPath_isUnderTheDataHome()
{
#ifdef Q_OS_WIN
    // The user's local application data, which stays on the machine.
    const QString local = QDir::fromNativeSeparators(qEnvironmentVariable("LOCALAPPDATA"));
    QVERIFY(!local.isEmpty());
    QCOMPARE(RecoveryFolder::DefaultPath(), local + QStringLiteral("/ilvor/recovery"));
#else
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", m_folder.toLocal8Bit());
    const QString path = RecoveryFolder::DefaultPath();
    // Restored before the comparison, because a failing QCOMPARE returns from the function at once
    // and would leave the changed variable to later tests.
    qputenv("XDG_DATA_HOME", saved);
    QCOMPARE(path, m_folder + QStringLiteral("/ilvor/recovery"));
#endif
}

// The files are written in an order that matches neither the expected one nor its reverse, so the
// result has to come from the times stored in the states: now, 60 seconds ago, 3600 seconds ago. A
// file that cannot be decoded has no time and comes last.
void RecoveryFolderTest::claimOrphans_newestFirst_unreadableLast()
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    WriteOrphan(m_folder + "/old.ilvor-recovery", EncodeRecoveryState(Changed(1, now.addSecs(-3600))));
    WriteOrphan(m_folder + "/damaged.ilvor-recovery", "not a recovery file");
    WriteOrphan(m_folder + "/new.ilvor-recovery", EncodeRecoveryState(Changed(2, now)));
    WriteOrphan(m_folder + "/middle.ilvor-recovery", EncodeRecoveryState(Changed(3, now.addSecs(-60))));
    // Its name lacks the recovery ending, so it must not appear among the orphans, not even as a
    // damaged one.
    WriteOrphan(m_folder + "/unrelated.ilg", "1\t2\t\r\n");

    RecoveryFolder folder(m_folder);
    const auto orphans = folder.ClaimOrphans();
    QCOMPARE(Names(orphans), (QStringList{"new.ilvor-recovery", "middle.ilvor-recovery", "old.ilvor-recovery",
                                          "damaged.ilvor-recovery"}));
    QCOMPARE(orphans[0].State->Series.Values[1], 2);
    // A damaged file is still claimed, but with no state. Callers have to test State before they
    // read it.
    QVERIFY(!orphans[3].State.has_value());
}

void RecoveryFolderTest::claimOrphans_claimedOnce_andNeverOurOwn()
{
    WriteOrphan(m_folder + "/left.ilvor-recovery", EncodeRecoveryState(Changed(1, QDateTime::currentDateTimeUtc())));

    RecoverySession first(m_folder);
    QString error;
    QVERIFY2(first.Open(&error), qPrintable(error));
    // Gives the first session a file of its own on disk, so that only its lock keeps that file
    // from being claimed.
    first.Store(Changed(7, {}));
    first.Wait();
    auto claimed = first.ClaimOrphans();
    QCOMPARE(Names(claimed), QStringList{"left.ilvor-recovery"});

    // A second program at the same time sees neither the first one's own file
    // nor the orphan the first one holds.
    RecoverySession second(m_folder);
    QVERIFY2(second.Open(&error), qPrintable(error));
    // Two files lie in the folder here, and both are locked by the first session.
    QVERIFY(second.ClaimOrphans().empty());

    // Released without a decision, the orphan is there for the next program.
    claimed.clear();
    QCOMPARE(Names(second.ClaimOrphans()), QStringList{"left.ilvor-recovery"});
}

void RecoveryFolderTest::otherProgram_whileRunning_keepsItsFile_afterKillItIsClaimed()
{
    QProcess other;
    // With the folder as the only further argument the child sees argc == 3 and stores its reading
    // of 42.
    other.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--hold-recovery-file"), m_folder});
    QVERIFY(other.waitForStarted());
    QVERIFY(other.waitForReadyRead(10000));
    const QString otherFile = QString::fromLocal8Bit(other.readLine()).trimmed();
    QVERIFY(QFile::exists(otherFile));

    RecoveryFolder folder(m_folder);
    // The child still runs, so its lock holds and its file is no orphan.
    QVERIFY(folder.ClaimOrphans().empty());

    // Killed: its lock stays behind, naming a process that is gone.
    other.kill();
    QVERIFY(other.waitForFinished());
    QVERIFY(QFile::exists(otherFile + ".lock"));
    const auto orphans = folder.ClaimOrphans();
    QCOMPARE(orphans.size(), size_t(1));
    QCOMPARE(orphans[0].Path, otherFile);
    QCOMPARE(orphans[0].State->Series.Values[1], 42);
}

void RecoveryFolderTest::otherProgramWithNothingUnsaved_afterKill_leavesNoLock()
{
    QProcess other;
    // The extra argument makes argc 4, which turns storing off. Only the count matters, not the
    // word.
    other.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--hold-recovery-file"), m_folder, "saved"});
    QVERIFY(other.waitForStarted());
    QVERIFY(other.waitForReadyRead(10000));
    const QString lock = QString::fromLocal8Bit(other.readLine()).trimmed() + ".lock";
    RecoveryFolder folder(m_folder);
    QVERIFY(folder.ClaimOrphans().empty());
    // The claim just made must not clear away the lock of a program that is still running.
    QVERIFY(QFile::exists(lock));

    other.kill();
    QVERIFY(other.waitForFinished());
    // There is no recovery file to return, yet this claim also clears the dead program's lock, as
    // the empty folder shows next.
    QVERIFY(folder.ClaimOrphans().empty());
    QCOMPARE(QDir(m_folder).entryList(QDir::Files), QStringList());
}

void RecoveryFolderTest::discard_removesFileAndLock()
{
    const QString path = m_folder + "/left.ilvor-recovery";
    WriteOrphan(path, EncodeRecoveryState(Changed(1, QDateTime::currentDateTimeUtc())));
    RecoveryFolder folder(m_folder);
    auto orphans = folder.ClaimOrphans();
    QVERIFY(QFile::exists(path + ".lock"));
    RecoveryFolder::Discard(orphans[0]);
    QCOMPARE(QDir(m_folder).entryList(QDir::Files), QStringList());
    // Discard empties the caller's orphan too, so it no longer holds a lock on a name that is free
    // again.
    QVERIFY(!orphans[0].Lock);
}

void RecoveryFolderTest::discard_fileThatStays_throwsAndReleasesTheLock()
{
    const QString path = m_folder + "/held.ilvor-recovery";
    WriteOrphan(path, EncodeRecoveryState(Changed(1, QDateTime::currentDateTimeUtc())));
    RecoveryFolder folder(m_folder);
    auto orphans = folder.ClaimOrphans();
    QCOMPARE(orphans.size(), std::size_t(1));
    {
        // Keeps the file from being removed until the end of this block. Where that cannot be
        // arranged, the test is skipped with the reason.
        const UndeletableFile held(path);
        if (!held.ok())
            QSKIP(qPrintable(held.reason()));
        try {
            RecoveryFolder::Discard(orphans[0]);
            QFAIL("the file was removed");
        } catch (const FileError &error) {
            QCOMPARE(error.message(), UndeletableFile::RemovalFailure());
        }
        // The lock is let go even though Discard threw. Otherwise this orphan would keep the file
        // from being claimed again below.
        QVERIFY(!orphans[0].Lock);
        QVERIFY(QFile::exists(path));
    }
    // Offered again at the next claim: the lock went with the failure.
    QCOMPARE(folder.ClaimOrphans().size(), std::size_t(1));
}

// The same name is damaged twice, so the second file meets the first one's new name and takes
// ".2.damaged". Neither may overwrite the other, which is why the bytes are read back each time.
void RecoveryFolderTest::setAside_renamesToAFreeName_keepingTheBytes()
{
    const QString path = m_folder + "/cut.ilvor-recovery";
    RecoveryFolder folder(m_folder);
    QStringList aside;
    for (const QByteArray &bytes : {QByteArray("first"), QByteArray("second")}) {
        WriteOrphan(path, bytes);
        auto orphans = folder.ClaimOrphans();
        // In the second round this also shows that the file set aside in the first is not claimed
        // again.
        QCOMPARE(orphans.size(), size_t(1));
        aside << RecoveryFolder::SetAside(orphans[0]);
        QFile kept(aside.last());
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), bytes);
    }
    QCOMPARE(aside, (QStringList{path + ".damaged", path + ".2.damaged"}));
    QVERIFY(!QFile::exists(path));
    QVERIFY(!QFile::exists(path + ".lock"));
    // Set aside, it is nobody's orphan any more.
    QVERIFY(folder.ClaimOrphans().empty());
}

void RecoveryFolderTest::adopt_makesTheOrphanOurFile_andFreesTheOldName()
{
    const QString path = m_folder + "/left.ilvor-recovery";
    WriteOrphan(path, EncodeRecoveryState(Changed(5, QDateTime::currentDateTimeUtc())));
    RecoverySession session(m_folder);
    QString error;
    QVERIFY(session.Open(&error));
    // The name the session got from Open, kept because Adopt replaces it and has to free its lock.
    const QString fresh = session.OwnFile();
    auto orphans = session.ClaimOrphans();
    // The orphan is moved in, and its lock goes over to the session, which from now on writes to
    // the old file's path.
    session.Adopt(std::move(orphans[0]));
    QCOMPARE(session.OwnFile(), path);
    QVERIFY(!QFile::exists(fresh + ".lock"));

    // The state it holds is not written again; a new one replaces it.
    QVERIFY(QFile::remove(path));
    session.Store(Changed(5, {}));
    session.Wait();
    // The file was deleted by hand, so it would be back if Store had written. The value 5 equals
    // the adopted one, and the differing Changed time does not count as a change.
    QVERIFY(!QFile::exists(path));
    session.Store(Changed(6, {}));
    session.Remove();
    // The same state as before Remove, yet it has to be written: Remove must also forget what was
    // last stored, or the file would stay missing.
    session.Store(Changed(6, {}));
    session.Wait();
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(DecodeRecoveryState(file.readAll())->Series.Values[1], 6);

    // Still locked as ours: nobody else claims it.
    QVERIFY(RecoveryFolder(m_folder).ClaimOrphans().empty());
}

// Doubles as the other program: the child mode is handled before any test runs. Exactly three
// arguments, the program's name included, mean that it has something unsaved.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc >= 3 && QByteArray(argv[1]) == "--hold-recovery-file")
        return HoldRecoveryFile(QString::fromLocal8Bit(argv[2]), argc == 3);
    RecoveryFolderTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_recoveryfolder.moc"

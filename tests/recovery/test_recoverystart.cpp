// SPDX-License-Identifier: GPL-3.0-or-later
// What a start makes of the files crashed runs left: which are offered and in
// which order, which one is taken over, and what becomes of the rest.

#include <QtTest>

#include <QTemporaryDir>

#include "RecoverySession.h"
#include "RecoveryStart.h"
#include "UndeletableFile.h"

namespace {

// Fills a temporary folder with recovery files, opens a session on it and passes the orphans it
// claims to ResolveOrphans, with a callback that answers in the user's place. Orphan writes files
// that decode, with the same value in the name, the series path and the first reading, so a test
// can tell them apart wherever they turn up. The tests then compare the questions asked, the
// outcome and the files that remain. Each test opens its session before claiming orphans.
void WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Sorted by name, so the result can be compared directly with the lists in the table. A name
// ending in .damaged does not match the filter.
QStringList RecoveryFiles(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("*.ilvor-recovery")}, QDir::Files, QDir::Name);
}

} // namespace

class RecoveryStartTest : public QObject {
    Q_OBJECT

private slots:
    void init();

    void resolve_offersNewestFirstUntilOneIsTaken_data();
    void resolve_offersNewestFirstUntilOneIsTaken();
    void resolve_unreadableFilesAreSetAsideNeverOffered();
    void resolve_declinedFileThatStays_isNamedWithTheReason();

private:
    // An orphan of the value, changed minutesAgo, named for the value.
    void Orphan(int value, int minutesAgo);

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_folder;
    // One instant for all ages, so the order of the orphans does not depend on how long writing
    // them takes.
    QDateTime m_now = QDateTime::currentDateTimeUtc();
};

// Qt Test calls this before each test function and each data row, so a row does not see files left
// by another. Assigning the new directory destroys the previous one and its contents.
void RecoveryStartTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_folder = m_dir->filePath(QStringLiteral("recovery"));
    QVERIFY(QDir().mkpath(m_folder));
}

void RecoveryStartTest::Orphan(int value, int minutesAgo)
{
    RecoveryState state;
    state.Series.Values[1] = value;
    state.FilePath = QStringLiteral("v%1.ilg").arg(value);
    // The age is part of the encoded state; the file's own modification time is simply the moment
    // of writing. An age of 30 gives 1800 seconds before m_now.
    state.Changed = m_now.addSecs(-60 * minutesAgo);
    WriteFile(QDir(m_folder).filePath(QStringLiteral("v%1.ilvor-recovery").arg(value)), EncodeRecoveryState(state));
}

void RecoveryStartTest::resolve_offersNewestFirstUntilOneIsTaken_data()
{
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<QList<int>>("offered");
    QTest::addColumn<int>("restored"); // 0: none
    QTest::addColumn<QStringList>("left");

    // v1 is the oldest, v2 the newest.
    QTest::newRow("the newest taken: the others wait")
        << QList<bool>{true} << QList<int>{2} << 2
        << QStringList{"v1.ilvor-recovery", "v2.ilvor-recovery", "v3.ilvor-recovery"};
    // v2 is declined and removed, v3 is taken, and v1 is not asked about and stays.
    QTest::newRow("one declined, the next taken")
        << QList<bool>{false, true} << QList<int>{2, 3} << 3 << QStringList{"v1.ilvor-recovery", "v3.ilvor-recovery"};
    QTest::newRow("all declined: all discarded")
        << QList<bool>{false, false, false} << QList<int>{2, 3, 1} << 0 << QStringList{};
}

void RecoveryStartTest::resolve_offersNewestFirstUntilOneIsTaken()
{
    QFETCH(QList<bool>, answers);
    QFETCH(QList<int>, offered);
    QFETCH(int, restored);
    QFETCH(QStringList, left);
    // Ages of 30, 1 and 10 minutes give the order 2, 3, 1, which is neither the order of writing
    // nor that of the names.
    Orphan(1, 30);
    Orphan(2, 1);
    Orphan(3, 10);
    RecoverySession session(m_folder);
    QString error;
    QVERIFY2(session.Open(&error), qPrintable(error));

    QList<int> asked;
    const RecoveryStartOutcome outcome =
        ResolveOrphans(session.ClaimOrphans(), session, [&](const RecoveryState &state) {
            asked << state.Series.Values[1];
            // The question just noted has index size - 1. QList::value gives false past the end,
            // so an unexpected extra question counts as declined and shows up in asked.
            return answers.value(asked.size() - 1);
        });

    QCOMPARE(asked, offered);
    QCOMPARE(outcome.Restored.has_value(), restored != 0);
    if (restored) {
        QCOMPARE(outcome.Restored->Series.Values[1], restored);
        QCOMPARE(outcome.Restored->FilePath, QStringLiteral("v%1.ilg").arg(restored));
        // Taken over: the session's own file, no longer anyone's orphan.
        QCOMPARE(QFileInfo(session.OwnFile()).fileName(), QStringLiteral("v%1.ilvor-recovery").arg(restored));
    }
    QVERIFY(outcome.KeptAs.isEmpty());
    QVERIFY(outcome.NotRemoved.isEmpty());
    QCOMPARE(RecoveryFiles(m_folder), left);
    // Every orphan's lock released; only the session's own is held.
    RecoverySession later(m_folder);
    QVERIFY(later.Open(&error));
    // The file taken over is still in the folder but locked by the first session, hence one less:
    // three left give two orphans, two left give one.
    QCOMPARE(later.ClaimOrphans().size(), size_t(restored ? left.size() - 1 : 0));
}

void RecoveryStartTest::resolve_unreadableFilesAreSetAsideNeverOffered()
{
    Orphan(1, 5);
    // Has the right extension but nothing after its first line, so it is claimed like an orphan
    // and then fails to decode.
    WriteFile(QDir(m_folder).filePath(QStringLiteral("cut.ilvor-recovery")), QByteArray("ILVOR recovery 1\n"));
    RecoverySession session(m_folder);
    QString error;
    QVERIFY(session.Open(&error));

    int asked = 0;
    const RecoveryStartOutcome outcome = ResolveOrphans(session.ClaimOrphans(), session, [&](const RecoveryState &) {
        ++asked;
        return true;
    });

    // Two files, one question: the cut file does not reach the callback.
    QCOMPARE(asked, 1);
    QVERIFY(outcome.Restored);
    QCOMPARE(outcome.KeptAs, QStringList(QDir(m_folder).filePath(QStringLiteral("cut.ilvor-recovery.damaged"))));
    QVERIFY(QFileInfo::exists(outcome.KeptAs.first()));
}

void RecoveryStartTest::resolve_declinedFileThatStays_isNamedWithTheReason()
{
    Orphan(1, 5);
    const QString path = QDir(m_folder).filePath(QStringLiteral("v1.ilvor-recovery"));
    const UndeletableFile held(path);
    // Where deletion cannot be blocked, declining would simply remove the file, so the test is
    // skipped with the reason.
    if (!held.ok())
        QSKIP(qPrintable(held.reason()));
    RecoverySession session(m_folder);
    QString error;
    QVERIFY(session.Open(&error));

    const RecoveryStartOutcome outcome =
        ResolveOrphans(session.ClaimOrphans(), session, [](const RecoveryState &) { return false; });

    QVERIFY(!outcome.Restored);
    // Both values go into a single arg call, so a percent sign in the path is not taken for a
    // placeholder.
    QCOMPARE(outcome.NotRemoved, QStringList(QStringLiteral("Не удалось удалить файл восстановления %1: %2")
                                                 .arg(QDir::toNativeSeparators(path), UndeletableFile::RemovalFailure())));
}

QTEST_MAIN(RecoveryStartTest)
#include "test_recoverystart.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// A series kept by one run and restored by the next: its first save over its
// own file notices a change made on disk meanwhile, as after an Open.

#include <QtTest>

#include <QTemporaryDir>

#include "RecoverySession.h"
#include "RecoveryState.h"
#include "SeriesDocument.h"

// Carries a series through a crash and back: one document is saved, edited and followed by a
// session, and a second document is restored from the bytes of that session's own file. Between
// the two, the saved series file is left alone, appended to or deleted. The restored document must
// then point at the same path and report the matching state of the file on disk.
class RecoverySessionTest : public QObject {
    Q_OBJECT

private slots:
    void restoredSeries_fileChangedSinceTheCrash_isNoticed_data();
    void restoredSeries_fileChangedSinceTheCrash_isNoticed();
};

void RecoverySessionTest::restoredSeries_fileChangedSinceTheCrash_isNoticed_data()
{
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<int>("expected");
    QTest::newRow("left alone") << "" << int(TSeriesDocument::FileState::AsLastSeen);
    QTest::newRow("rewritten by another program") << "rewritten" << int(TSeriesDocument::FileState::Changed);
    QTest::newRow("removed") << "removed" << int(TSeriesDocument::FileState::Gone);
}

void RecoverySessionTest::restoredSeries_fileChangedSinceTheCrash_isNoticed()
{
    QFETCH(QString, meanwhile);
    QFETCH(int, expected);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("опыт.ilg"));
    QByteArray recoveryBytes;
    {
        TSeriesDocument crashed;
        QVERIFY(crashed.StoreEntry(QStringLiteral("12"), QString()));
        crashed.Save(path);
        // Entered after Save, so this reading is in the followed state but not in the series file.
        QVERIFY(crashed.StoreEntry(QStringLiteral("15"), QStringLiteral("после сохранения")));
        RecoverySession session(dir.filePath(QStringLiteral("recovery")));
        QString error;
        QVERIFY2(session.Open(&error), qPrintable(error));
        session.Follow(crashed);
        QCOMPARE(session.Settle(), QString());
        QFile kept(session.OwnFile());
        QVERIFY(kept.open(QIODevice::ReadOnly));
        // Copied before the block ends, so the rest of the test does not depend on what the
        // session's destructor does with the file.
        recoveryBytes = kept.readAll();
    }
    if (meanwhile == u"rewritten") {
        QFile file(path);
        // Append keeps the saved bytes and adds one line, so the file differs from what Save wrote
        // without being replaced.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Append));
        QVERIFY(file.write("2\t20\t\r\n") > 0);
    } else if (meanwhile == u"removed") {
        QVERIFY(QFile::remove(path));
    }

    const std::optional<RecoveryState> state = DecodeRecoveryState(recoveryBytes);
    QVERIFY(state.has_value());
    TSeriesDocument restored;
    restored.Restore(state->Series, state->Fixed, state->FilePath, state->FileStamp);

    QCOMPARE(restored.FilePath(), path);
    QCOMPARE(int(restored.FileOnDisk()), expected);
}

QTEST_GUILESS_MAIN(RecoverySessionTest)
#include "test_recoverysession.moc"

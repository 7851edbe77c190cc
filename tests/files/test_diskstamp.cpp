// SPDX-License-Identifier: GPL-3.0-or-later
// Whether a file still holds what was last read from it or written to it.

#include <QtTest>

#include <QFile>
#include <QTemporaryDir>

#include "DiskStamp.h"

namespace {

// Checks that a stamp matches a file just as long as the file holds the stamped bytes, whether the
// stamp was read back from the file or made from the bytes handed over for writing. Every row
// writes the same two-line file through Write, takes the stamp, makes one named change on disk and
// then asks Matches for the verdict. Opening with WriteOnly truncates, so a second Write leaves
// nothing of the earlier content. The last test covers paths that give no stamp at all.
void Write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace

class DiskStampTest : public QObject {
    Q_OBJECT

private slots:
    void matches_onlyWhileTheBytesAreTheSame_data();
    void matches_onlyWhileTheBytesAreTheSame();
    void ofFile_nothingForWhatIsNoReadableFile();
};

void DiskStampTest::matches_onlyWhileTheBytesAreTheSame_data()
{
    QTest::addColumn<bool>("written"); // stamped from the bytes written, else read from the file
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("matches");

    // Six changes run for both origins of the stamp, so a failing row tells which origin went
    // wrong.
    for (const bool written : {false, true}) {
        const char *how = written ? "written" : "read";
        QTest::addRow("%s, untouched", how) << written << "none" << true;
        QTest::addRow("%s, the same bytes written again", how) << written << "same bytes, later" << true;
        QTest::addRow("%s, a byte changed, size and time kept", how) << written << "one byte, old time" << false;
        QTest::addRow("%s, longer", how) << written << "longer" << false;
        QTest::addRow("%s, removed", how) << written << "removed" << false;
        QTest::addRow("%s, a folder in its place", how) << written << "folder" << false;
    }
}

void DiskStampTest::matches_onlyWhileTheBytesAreTheSame()
{
    QFETCH(bool, written);
    QFETCH(QString, change);
    QFETCH(bool, matches);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("s.ilg"));
    const QByteArray bytes = "1\t12\tначало\r\n2\t101010\t\r\n";
    Write(path, bytes);
    const std::optional<DiskStamp> read = DiskStamp::OfFile(path);
    QVERIFY(read);
    const DiskStamp stamp = written ? DiskStamp::OfWritten(bytes) : *read;
    // Taken before the change, because every later write moves the time.
    const QDateTime before = QFileInfo(path).lastModified();

    if (change == u"same bytes, later") {
        Write(path, bytes);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // A minute later than at stamping, so comparing times alone would fail this row.
        QVERIFY(file.setFileTime(before.addSecs(60), QFileDevice::FileModificationTime));
    } else if (change == u"one byte, old time") {
        QByteArray other = bytes;
        // Index 3 is the 2 of "12", which becomes "13": other content in the same length.
        other[3] = '3';
        Write(path, other);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // Set after the write, leaving the content as the one difference from the stamped file.
        QVERIFY(file.setFileTime(before, QFileDevice::FileModificationTime));
    } else if (change == u"longer") {
        Write(path, bytes + "3\t5\t\r\n");
    } else if (change == u"removed") {
        QVERIFY(QFile::remove(path));
    } else if (change == u"folder") {
        QVERIFY(QFile::remove(path));
        QVERIFY(QDir().mkdir(path));
    }

    QCOMPARE(stamp.Matches(path), matches);
}

void DiskStampTest::ofFile_nothingForWhatIsNoReadableFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(!DiskStamp::OfFile(dir.filePath(QStringLiteral("missing.ilg"))));
    QVERIFY(!DiskStamp::OfFile(dir.path()));
}

QTEST_APPLESS_MAIN(DiskStampTest)
#include "test_diskstamp.moc"

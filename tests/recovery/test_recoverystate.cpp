// SPDX-License-Identifier: GPL-3.0-or-later
// The recovery file's bytes: every field back as it was, and any damage
// refused rather than read as something else.

#include <QtTest>

#include <QCryptographicHash>

#include <limits>

#include "RecoveryState.h"

namespace {

// Encodes a sample state, damages the bytes and decodes them, to pin down what DecodeRecoveryState
// gives back and what it refuses. Sample is the common starting point, and the damage rows search
// for its literal values, such as 12, 40 and последний, so a change here has to be carried into
// them. Replaced and WithoutLine do the damage; Resealed then recomputes the closing hash, so that
// a refusal comes from the damaged part and not from the checksum. SameContent is tested apart,
// one changed field at a time.
RecoveryState Sample()
{
    RecoveryState state;
    state.Series.Values[1] = 12;
    state.Series.Values[2] = -10;
    // The two ends of the 32-bit range. The upper one is also the text that a damage row raises by
    // one.
    state.Series.Values[3] = std::numeric_limits<std::int32_t>::min();
    state.Series.Values[98] = std::numeric_limits<std::int32_t>::max();
    state.Series.Comments[2] = "начало пробы";
    // Step 99 has a comment but no reading, so the two must be kept independently of each other.
    state.Series.Comments[99] = "последний";
    state.Series.CurrentStep = 4;
    state.Series.LastStep = 40;
    state.Fixed = true;
    state.FilePath = QStringLiteral("/home/оператор/опыт 1.ilg");
    // The 321 milliseconds make a loss of precision below the second visible.
    state.Changed = QDateTime(QDate(2026, 3, 5), QTime(14, 7, 9, 321), Qt::UTC);
    state.FileStamp = DiskStamp::OfWritten("1\t12\t\r\n");
    return state;
}

// The bytes with their last line made to match again, so that only the change
// under test is wrong.
QByteArray Resealed(QByteArray bytes)
{
    bytes.truncate(bytes.lastIndexOf("end\t"));
    // The hash covers everything before the end line, including the newline in front of it, but
    // not the word end itself.
    return bytes + "end\t" + QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex() + '\n';
}

// Changes the first match only. With assertions enabled, a pattern that is not found stops the
// test instead of passing on undamaged bytes.
QByteArray Replaced(const QByteArray &bytes, const QByteArray &from, const QByteArray &to)
{
    QByteArray out = bytes;
    const qsizetype at = out.indexOf(from);
    Q_ASSERT(at >= 0);
    return out.replace(at, from.size(), to);
}

// The bytes without the line that begins with key.
QByteArray WithoutLine(QByteArray bytes, const QByteArray &key)
{
    // Searching for the newline together with key matches only at the start of a line, so the
    // file's first line is never found. No match gives -1 + 1 = 0, which the assertion refuses.
    const qsizetype at = bytes.indexOf('\n' + key) + 1;
    Q_ASSERT(at > 0);
    // The count includes the line's own newline: a line starting at 20 with its newline at 30
    // loses 30 + 1 - 20 = 11 bytes.
    return bytes.remove(at, bytes.indexOf('\n', at) + 1 - at);
}

QByteArray SampleHash()
{
    return Sample().FileStamp->Hash.toHex();
}

} // namespace

class RecoveryStateTest : public QObject {
    Q_OBJECT

private slots:
    void roundTrip_keepsEveryField_data();
    void roundTrip_keepsEveryField();
    void decode_damagedBytes_givesNothing_data();
    void decode_damagedBytes_givesNothing();
    void decode_fileOfTheFirstVersion_restoresWithoutStamp();
    void sameContent_ignoresOnlyTheTime();
};

void RecoveryStateTest::roundTrip_keepsEveryField_data()
{
    QTest::addColumn<QString>("comment");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("stamped");
    QTest::newRow("plain") << QStringLiteral("стимул") << QStringLiteral("/data/a.ilg") << true;
    // A path without a stamp is a valid state, so decoding must not demand the one because of the
    // other.
    QTest::newRow("file never read or written") << QStringLiteral("стимул") << QStringLiteral("/data/a.ilg") << false;
    QTest::newRow("no file") << QString() << QString() << false;
    // Tabs and newlines divide the file into fields and lines; unescaped, this text would shift
    // everything after it.
    QTest::newRow("separators in both") << QStringLiteral("a\tb\nc\rd") << QStringLiteral("/tmp/x\ty\nz.ilg") << true;
    // A backslash followed by a letter is ordinary text here and must not come back as a tab or
    // newline, as in the path C:\data\n.ilg.
    QTest::newRow("escapes as text") << QStringLiteral("\\t \\n \\\\ \\") << QStringLiteral("C:\\data\\n.ilg") << true;
    // The emoji takes two UTF-16 units in a QString and four bytes in UTF-8, so it also tests the
    // conversion between them.
    QTest::newRow("outside Windows-1251") << QStringLiteral("α → ✓ 😀") << QStringLiteral("/tmp/日本.ilg") << true;
}

void RecoveryStateTest::roundTrip_keepsEveryField()
{
    QFETCH(QString, comment);
    QFETCH(QString, path);
    QFETCH(bool, stamped);
    RecoveryState state = Sample();
    state.Series.Comments[50] = comment.toStdString();
    state.FilePath = path;
    if (!stamped)
        state.FileStamp.reset();

    const auto back = DecodeRecoveryState(EncodeRecoveryState(state));
    QVERIFY(back.has_value());
    QCOMPARE(back->FilePath, path);
    QCOMPARE(QString::fromStdString(back->Series.Comments[50]), comment);
    QCOMPARE(back->Series.Values, state.Series.Values);
    QCOMPARE(back->Series.Comments, state.Series.Comments);
    QCOMPARE(back->Series.CurrentStep, 4);
    QCOMPARE(back->Series.LastStep, 40);
    QCOMPARE(back->Fixed, true);
    QCOMPARE(back->Changed, state.Changed);
    QCOMPARE(back->FileStamp, state.FileStamp);
    // Step 5 has no reading in Sample and must still have none after the round trip.
    QCOMPARE(back->Series.HasValue(5), false);
}

void RecoveryStateTest::decode_damagedBytes_givesNothing_data()
{
    const QByteArray good = EncodeRecoveryState(Sample());
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QByteArray();
    // The literal is split because a hex escape swallows every hex digit after it, and E is one.
    // The explicit length of 10 keeps the zero bytes at the end.
    QTest::newRow("garbage") << QByteArray("\x7f" "ELF\x02\x01\x01\0\0\0", 10);
    QTest::newRow("a series file") << QByteArray("1\t12\t\r\n2\t101010\t\r\n");
    QTest::newRow("cut in half") << good.left(good.size() / 2);
    QTest::newRow("cut before the end line") << good.left(good.lastIndexOf("end\t"));
    QTest::newRow("last byte missing") << good.chopped(1);
    // Not resealed, so here the hash is what refuses the bytes. The rows below have a matching
    // hash and must be refused for their content.
    QTest::newRow("one byte altered") << Replaced(good, "\t12\t", "\t13\t");
    QTest::newRow("another version") << Resealed(Replaced(good, "ILVOR recovery 2", "ILVOR recovery 3"));
    // Version and stamp line have to agree: version 1 may not have the line, and version 2, in the
    // next row, may not lack it.
    QTest::newRow("first version with a stamp line") << Resealed(Replaced(good, "ILVOR recovery 2", "ILVOR recovery 1"));
    QTest::newRow("stamp line missing") << Resealed(WithoutLine(good, "stamp\t"));
    QTest::newRow("stamp without its hash") << Resealed(Replaced(good, '\t' + SampleHash(), ""));
    QTest::newRow("stamp hash cut") << Resealed(Replaced(good, SampleHash(), SampleHash().chopped(2)));
    QTest::newRow("stamp hash not hex") << Resealed(Replaced(good, SampleHash().left(2), "zz"));
    QTest::newRow("stamp size negative") << Resealed(Replaced(good, "stamp\t", "stamp\t-"));
    // Step 7 has neither reading nor comment in Sample, yet its line is required.
    QTest::newRow("step missing") << Resealed(Replaced(good, "step\t7\t101010\t\n", ""));
    QTest::newRow("steps swapped") << Resealed(Replaced(good, "step\t7\t", "step\t8\t"));
    // Steps run from 1 to 99, so 0 here and 100 in the next row are the nearest values outside.
    QTest::newRow("current step 0") << Resealed(Replaced(good, "current\t4", "current\t0"));
    QTest::newRow("last step 100") << Resealed(Replaced(good, "last\t40", "last\t100"));
    QTest::newRow("fixed neither 0 nor 1") << Resealed(Replaced(good, "fixed\t1", "fixed\t2"));
    // Meant for the reading of step 1, which relies on that being the first match: the line of
    // step 12 also has 12 between tabs.
    QTest::newRow("reading not a number") << Resealed(Replaced(good, "\t12\t", "\t1x\t"));
    QTest::newRow("reading past 32 bits") << Resealed(Replaced(good, "\t2147483647\t", "\t2147483648\t"));
    QTest::newRow("unknown escape") << Resealed(Replaced(good, "последний", "\\q"));
    // 0xCF opens a two-byte UTF-8 sequence, but 0xEE is not a continuation byte.
    QTest::newRow("comment not UTF-8") << Resealed(Replaced(good, "последний", "\xcf\xee"));
    QTest::newRow("CR LF line ends") << Resealed(QByteArray(good).replace('\n', "\r\n"));
    QTest::newRow("time not a time") << Resealed(Replaced(good, "2026-03-05", "2026-13-05"));
}

void RecoveryStateTest::decode_damagedBytes_givesNothing()
{
    QFETCH(QByteArray, bytes);
    QVERIFY(!DecodeRecoveryState(bytes).has_value());
}

// What a program before the stamp left behind still comes back, with no stamp.
void RecoveryStateTest::decode_fileOfTheFirstVersion_restoresWithoutStamp()
{
    const RecoveryState state = Sample();
    // The hash comes last because it covers both the removed stamp line and the changed header.
    const QByteArray bytes =
        Resealed(Replaced(WithoutLine(EncodeRecoveryState(state), "stamp\t"), "ILVOR recovery 2", "ILVOR recovery 1"));

    const auto back = DecodeRecoveryState(bytes);
    QVERIFY(back.has_value());
    QCOMPARE(back->FileStamp, std::optional<DiskStamp>());
    RecoveryState unstamped = state;
    // SameContent compares stamps too, so the expected state has to lose its own first. It leaves
    // out the time, which is therefore compared separately below.
    unstamped.FileStamp.reset();
    QVERIFY(SameContent(*back, unstamped));
    QCOMPARE(back->Changed, state.Changed);
}

void RecoveryStateTest::sameContent_ignoresOnlyTheTime()
{
    const RecoveryState state = Sample();
    RecoveryState other = state;
    other.Changed = other.Changed.addSecs(60);
    QVERIFY(SameContent(state, other));

    // Each entry alters one field of a fresh copy, so a field that SameContent overlooked would
    // fail on its own entry.
    const std::vector<std::function<void(RecoveryState &)>> changes{
        [](RecoveryState &s) { s.Series.Values[60] = 0; },
        [](RecoveryState &s) { s.Series.Comments[60].push_back('x'); },
        [](RecoveryState &s) { s.Series.CurrentStep = 5; },
        [](RecoveryState &s) { s.Series.LastStep = 41; },
        [](RecoveryState &s) { s.Fixed = false; },
        [](RecoveryState &s) { s.FilePath.clear(); },
        [](RecoveryState &s) { s.FileStamp.reset(); },
        [](RecoveryState &s) { s.FileStamp->Size += 1; },
    };
    for (const auto &change : changes) {
        RecoveryState changed = state;
        change(changed);
        QVERIFY(!SameContent(state, changed));
    }
}

QTEST_GUILESS_MAIN(RecoveryStateTest)
#include "test_recoverystate.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
#include <QtTest>

#include "SeriesFile.h"
#include "Windows1251.h"
#include "WrittenFiles.h"

#include <QBuffer>
#include <QDirIterator>
#include <QTemporaryDir>

#ifdef Q_OS_WIN
#include <windows.h>
#include <psapi.h>
#else
#include <sys/resource.h>
#endif

namespace {

// The message for a field that fails to convert; %1 takes the field's text, or nothing when the
// line has no such field.
const QString NotAnInteger = QStringLiteral("'%1' is not a valid integer value");

// Builds one line in the layout the writer produces: step, TAB, value, TAB, comment, CR LF. Values
// are passed as text so that a test can also build lines no writer would make.
QByteArray Line(int step, const QByteArray &value, const QByteArray &comment = {})
{
    return QByteArray::number(step) + '\t' + value + '\t' + comment + "\r\n";
}

// Lines from..to with the reading step*10 and the comment c<step>.
QByteArray Readings(int from, int to)
{
    // Distinct readings and comments let a test tell exactly which steps were taken over: step 4
    // gives 40 and "c4".
    QByteArray lines;
    for (int step = from; step <= to; ++step)
        lines += Line(step, QByteArray::number(step * 10), "c" + QByteArray::number(step));
    return lines;
}

// The file of a fresh series with some lines replaced (each with its own ending).
QByteArray FreshFile(const QMap<int, QByteArray> &replaced = {})
{
    QByteArray file;
    // A replacement goes in as it stands, so it may lack an ending, use another one or carry a
    // different step number. The other lines hold 101010, the stored form of NoValue.
    for (int step = 1; step <= MaxStep; ++step)
        file += replaced.value(step, Line(step, "101010"));
    return file;
}

// Uses the device overload, so format tests need no disk. A FileError is not caught here and
// reaches the caller.
QByteArray Write(const TPotentialSeries &series)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    WriteSeriesFile(buffer, series);
    return buffer.data();
}

// The message of the failure, or an empty text when the read succeeded; line
// gets the line the failure names apart from its message.
QString Read(const QByteArray &file, TPotentialSeries &series, int *line = nullptr)
{
    QBuffer buffer;
    buffer.setData(file);
    buffer.open(QIODevice::ReadOnly);
    // Other exceptions pass through and fail the test. Steps read before a failure stay in
    // `series`, which callers check. `line` is written on failure alone, so callers preset it to
    // -1 to recognise a read that did not throw.
    try {
        ReadSeriesFile(buffer, series);
    } catch (const FileError &error) {
        if (line)
            *line = error.line();
        return error.message();
    }
    return {};
}

QString Comment(const TPotentialSeries &series, int step)
{
    // Decodes the stored UTF-8, so sizes and positions in the result count characters, not bytes.
    return QString::fromStdString(series.Comments[step]);
}

// Every Windows-1251 character that a comment may hold.
QByteArray CommentBytes()
{
    QByteArray bytes;
    // The counter is an int because a byte could not reach 256 and the loop would not end. LF, CR
    // and 26 are left out since the format gives them a meaning of their own, which leaves 253
    // bytes.
    for (int b = 0; b < 256; ++b) {
        if (b != '\n' && b != '\r' && b != 26)
            bytes += char(b);
    }
    return bytes;
}

QString FromWindows1251(const QByteArray &bytes)
{
    return DecodeWindows1251(bytes);
}

#ifdef Q_OS_WIN
// The peak of the process's memory so far, in KiB.
qint64 PeakMemoryKiB()
{
    PROCESS_MEMORY_COUNTERS counters{};
    // The structure's size must be set before the call; Windows uses it to tell which layout the
    // caller has.
    counters.cb = sizeof counters;
    // The -1 makes the caller's check for a positive value fail, so a failed query is not taken
    // for zero memory.
    if (!::K32GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof counters))
        return -1;
    // Windows counts in bytes, hence the division.
    return qint64(counters.PeakWorkingSetSize / 1024);
}
#else
qint64 PeakMemoryKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux already reports this figure in KiB, so no conversion is needed.
    return usage.ru_maxrss;
}
#endif

} // namespace

// Tests the series file format through in-memory buffers and the opening and saving by path in a
// temporary folder. The helpers above build files as bytes and turn failures into texts, so most
// format cases are plain rows of a table. Readers and writers report failure by throwing
// FileError; what was stored before the throw is part of the tested behaviour.
class SeriesFileTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void writeFreshSeries_gives99LinesWithoutReadings();
    void writeLine_data();
    void writeLine();
    void write_unstorableStep_refusedBeforeWriting_data();
    void write_unstorableStep_refusedBeforeWriting();

    void roundTrip_restoresReadingsAndComments();
    void roundTrip_lastStepIsHighestReading();
    void everyCommentByte_readsAndWritesBackUnchanged();
    void read_lineRules_data();
    void read_lineRules();
    void read_malformed_failsAndKeepsStepsBefore_data();
    void read_malformed_failsAndKeepsStepsBefore();
    void read_longLine_data();
    void read_longLine();
    void read_textEncoding_data();
    void read_textEncoding();
    void read_utf8OutsideWindows1251_refusedNamingLine_data();
    void read_utf8OutsideWindows1251_refusedNamingLine();

    void seriesFileName_data();
    void seriesFileName();
    void storableComment_data();
    void storableComment();

    void saveAndOpen_onDisk_replacesWholeFile();
    void pathFailure_givesFileLayersTextAndChangesNothing_data();
    void pathFailure_givesFileLayersTextAndChangesNothing();
    void open_hugeSparseFile_stopsAtFirstLineInBoundedMemory();

private:
    // Held by pointer because a QTemporaryDir deletes its folder on destruction: replacing the
    // object gives the next run an empty one.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString path(const QString &relative) const { return m_dir->filePath(relative); }
};

// QtTest calls this before each test method and before each data row, so rows can create the same
// names without meeting leftovers.
void SeriesFileTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void SeriesFileTest::cleanup()
{
    // Destroying the object removes the folder and its contents.
    m_dir.reset();
}

void SeriesFileTest::writeFreshSeries_gives99LinesWithoutReadings()
{
    QByteArray expected;
    // Slot 0 of the series is not written: the file starts with step 1, and steps without a
    // reading still take a line.
    for (int step = 1; step <= MaxStep; ++step)
        expected += QByteArray::number(step) + "\t101010\t\r\n";
    QCOMPARE(Write(TPotentialSeries()), expected);
}

// The value field holds at most nine characters, sign included, so the widest readings are
// 999999999 and -99999999.
void SeriesFileTest::writeLine_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("comment");
    QTest::addColumn<QByteArray>("line");

    QTest::newRow("no reading") << NoValue << "" << QByteArray("7\t101010\t\r\n");
    QTest::newRow("zero") << 0 << "" << QByteArray("7\t0\t\r\n");
    QTest::newRow("negative") << -5 << "x" << QByteArray("7\t-5\tx\r\n");
    QTest::newRow("widest positive") << 999999999 << "" << QByteArray("7\t999999999\t\r\n");
    QTest::newRow("widest negative") << -99999999 << "" << QByteArray("7\t-99999999\t\r\n");
    QTest::newRow("tabs kept, nothing quoted") << 12 << "\ta\t\"b\"\t" << QByteArray("7\t12\t\ta\t\"b\"\t\r\n");
    // The literal is split after \xb9 because a hexadecimal escape takes all hex digits that
    // follow and would swallow the "1".
    QTest::newRow("Cyrillic in Windows-1251") << 1 << "Старт №1 €" << QByteArray("7\t1\t\xd1\xf2\xe0\xf0\xf2 \xb9" "1 \x88\r\n");
}

void SeriesFileTest::writeLine()
{
    QFETCH(int, value);
    QFETCH(QString, comment);
    QFETCH(QByteArray, line);

    TPotentialSeries series;
    series.Values[7] = value;
    series.Comments[7] = comment.toStdString();
    const QByteArray file = Write(series);
    // Splitting removes the LF, so it is put back; index 6 is the line of step 7.
    QCOMPARE(file.split('\n').at(6) + '\n', line);
    // Shows that the rest of the file kept its length. For -5 with "x" the line shrinks from 11
    // bytes to 8, so the whole file must be 3 bytes shorter than a fresh one.
    QCOMPARE(file.size(), FreshFile().size() - Line(7, "101010").size() + line.size());
}

// Comments are given as bytes, not as QString, because the invalid UTF-8 row could not be
// expressed otherwise. The message names step 42 in all rows.
void SeriesFileTest::write_unstorableStep_refusedBeforeWriting_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QByteArray>("comment");
    QTest::addColumn<QString>("message");

    const QString comment = "Комментарий шага 42 содержит перевод строки или знак, который файл серии не может сохранить";
    const QString reading = "Показание шага 42 слишком длинное для файла серии";
    QTest::newRow("CR") << 5 << QByteArray("a\rb") << comment;
    QTest::newRow("LF") << 5 << QByteArray("a\nb") << comment;
    // Split so that "b", itself a hex digit, does not become part of the escape.
    QTest::newRow("byte 26 would end the line's text") << 5 << QByteArray("a\x1a" "b") << comment;
    QTest::newRow("Latin letter outside Windows-1251") << 5 << QByteArray("caf\xc3\xa9") << comment;
    QTest::newRow("CJK") << 5 << QByteArray("\xe4\xb8\xad") << comment;
    QTest::newRow("outside the basic plane") << 5 << QByteArray("\xf0\x9f\x98\x80") << comment;
    QTest::newRow("invalid UTF-8") << 5 << QByteArray("a\xff") << comment;
    // The reader looks for the second TAB within 10 characters.
    QTest::newRow("reading of 10 digits") << 1000000000 << QByteArray() << reading;
    // The sign counts towards the width: nine digits and a minus make ten characters, one too
    // many.
    QTest::newRow("negative reading of 10 characters") << -100000000 << QByteArray() << reading;
    QTest::newRow("comment one character too long")
        << 5 << QByteArray(MaxCommentLength + 1, 'a')
        << QString("Комментарий шага 42 длиннее %1 знаков, которые вмещает файл серии").arg(MaxCommentLength);
}

void SeriesFileTest::write_unstorableStep_refusedBeforeWriting()
{
    QFETCH(int, value);
    QFETCH(QByteArray, comment);
    QFETCH(QString, message);

    TPotentialSeries series;
    // Step 1 is storable and comes first in the file. A writer that checked steps while writing
    // would already have put it in the buffer.
    series.Values[1] = 5;
    series.Values[42] = value;
    series.Comments[42] = comment.toStdString();
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    try {
        WriteSeriesFile(buffer, series);
        QFAIL("the series was written");
    } catch (const FileError &error) {
        QCOMPARE(error.message(), message);
    }
    // The empty buffer proves that the checks on the whole series come before the first byte, so a
    // refused save leaves no partial file.
    QCOMPARE(buffer.data(), QByteArray());
}

void SeriesFileTest::roundTrip_restoresReadingsAndComments()
{
    TPotentialSeries saved;
    saved.Values[1] = -5;
    saved.Values[2] = 0;
    saved.Values[3] = 999999999; // the widest readings the value field holds
    saved.Values[4] = -99999999;
    saved.Comments[4] = "минимум";
    // A comment without a reading must survive as well, and must not make the step count as
    // filled.
    saved.Comments[5] = "только комментарий";
    saved.Values[6] = 31;
    saved.Comments[6] = "\tтаб\tвнутри\t";
    // Puts all 253 permitted characters through both conversions, between UTF-8 in memory and
    // Windows-1251 in the file.
    saved.Comments[7] = FromWindows1251(CommentBytes()).toStdString();
    saved.Values[98] = 7;

    TPotentialSeries loaded;
    QCOMPARE(Read(Write(saved), loaded), QString());
    QCOMPARE(loaded.Values, saved.Values);
    QCOMPARE(loaded.Comments, saved.Comments);
    // The file does not store LastStep. The reader derives it from the readings, and step 98 is
    // the highest here.
    QCOMPARE(loaded.LastStep, 98);
}

void SeriesFileTest::roundTrip_lastStepIsHighestReading()
{
    TPotentialSeries fresh;
    TPotentialSeries loaded;
    QCOMPARE(Read(Write(fresh), loaded), QString());
    // Without any reading LastStep falls back to 1, its lowest value.
    QCOMPARE(loaded.LastStep, 1);

    TPotentialSeries entered;
    for (int step = 1; step <= 10; ++step)
        QVERIFY(entered.StoreEntry("1", ""));
    // The tenth entry advanced to the empty step 11. After saving and loading LastStep is 10, so
    // it may shrink by one in a round trip.
    QCOMPARE(entered.LastStep, 11);
    loaded.Clear();
    QCOMPARE(Read(Write(entered), loaded), QString());
    QCOMPARE(loaded.LastStep, 10);
}

void SeriesFileTest::everyCommentByte_readsAndWritesBackUnchanged()
{
    // Bytes such as a lone 0xFF make this invalid UTF-8, so the reader takes the file as
    // Windows-1251. Step 2 checks that a comment made of TABs alone is kept.
    const QByteArray file = FreshFile({{1, Line(1, "3", CommentBytes())}, {2, Line(2, "4", "\t\t")}});
    TPotentialSeries series;
    QCOMPARE(Read(file, series), QString());
    QCOMPARE(Comment(series, 1).size(), 253);
    // Three bytes below 0xC0 were left out (10, 13 and 26), so byte 192 sits at index 189. In
    // Windows-1251 it is the Cyrillic capital A.
    QCOMPARE(Comment(series, 1).at(0xc0 - 3), QChar(u'А'));
    QCOMPARE(Write(series), file);
}

// Rows give a whole file and one step to inspect. Most replace a single line of a fresh file, so
// `lastStep` is that step, or 1 if the line holds no reading.
void SeriesFileTest::read_lineRules_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("comment");
    QTest::addColumn<int>("lastStep");

    QTest::newRow("LF alone ends a line")
        << FreshFile({{3, Line(3, "7", "x")}}).replace("\r\n", "\n") << 3 << 7 << "x" << 3;
    // A CR alone does not end a line; it vanishes and the text on both sides joins.
    QTest::newRow("lone CR dropped") << FreshFile({{3, "3\t7\ta\rb\r\n"}}) << 3 << 7 << "ab" << 3;
    QTest::newRow("CR before CR LF dropped") << FreshFile({{3, "3\t7\tab\r\r\n"}}) << 3 << 7 << "ab" << 3;
    QTest::newRow("lone CRs around the fields") << FreshFile({{3, "\r3\r\t\r7\t\rab\r\n"}}) << 3 << 7 << "ab" << 3;
    // What follows byte 26 is passed over up to the LF, including text that looks like another
    // line. Step 4 is still read, so the byte ends a line's text and not the file.
    QTest::newRow("byte 26 ends the text, rest of line skipped")
        << FreshFile({{3, "3\t7\tab\x1a" "cd\t\x1a\r" "5\t5\t\r\n"}, {4, Line(4, "8", "next")}})
        << 3 << 7 << "ab" << 4;
    QTest::newRow("blank before the step") << FreshFile({{7, " 7\t3\t\r\n"}}) << 7 << 3 << "" << 7;
    QTest::newRow("blank before the value") << FreshFile({{7, "7\t  3\t\r\n"}}) << 7 << 3 << "" << 7;
    // Nine characters is the widest field the reader accepts, leading zeros included.
    QTest::newRow("nine-character value") << FreshFile({{3, "3\t-00000007\tc\r\n"}}) << 3 << -7 << "c" << 3;
    QTest::newRow("hexadecimal value") << FreshFile({{3, "3\t-$1F\t\r\n"}}) << 3 << -31 << "" << 3;
    QTest::newRow("hexadecimal step") << FreshFile({{3, "$3\t5\t\r\n"}}) << 3 << 5 << "" << 3;
    QTest::newRow("TABs in the comment") << FreshFile({{3, "3\t7\t\ta\t\r\n"}}) << 3 << 7 << "\ta\t" << 3;
    // The comment is taken over, but LastStep stays 1: a comment alone does not raise it.
    QTest::newRow("reading of 101010 is no reading") << FreshFile({{3, "3\t101010\tc\r\n"}}) << 3 << NoValue << "c" << 1;
    QTest::newRow("last line without its end")
        << FreshFile({{99, "99\t5\tend"}}) << 99 << 5 << "end" << 99;
    // Reading stops once 99 lines are in, so what follows need not even be well formed.
    QTest::newRow("lines after the 99th not read")
        << FreshFile({{50, Line(50, "1")}}) + "garbage\r\n100\t1\t\r\n" << 50 << 1 << "" << 50;
    // LastStep follows the line counter's slot, which only a foreign file can set apart from the step.
    QTest::newRow("step other than the line")
        << FreshFile({{2, Line(5, "8")}, {5, Line(6, "101010")}}) << 5 << 8 << "" << 6;
}

void SeriesFileTest::read_lineRules()
{
    QFETCH(QByteArray, file);
    QFETCH(int, step);
    QFETCH(int, value);
    QFETCH(QString, comment);
    QFETCH(int, lastStep);

    TPotentialSeries series;
    QCOMPARE(Read(file, series), QString());
    QCOMPARE(series.Values[step], value);
    QCOMPARE(Comment(series, step), comment);
    QCOMPARE(series.LastStep, lastStep);
}

void SeriesFileTest::read_malformed_failsAndKeepsStepsBefore_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("stepsKept");

    // Good lines follow the bad one on purpose: their steps must stay empty, which shows that
    // reading stops at the failure.
    const auto at5 = [](const QByteArray &line) { return Readings(1, 4) + line + Readings(6, 99); };

    // The missing 99th line reads as an empty one, so a file that is too short fails like a line
    // without fields, after 98 good steps.
    QTest::newRow("98 lines") << Readings(1, 98) << NotAnInteger.arg("") << 98;
    QTest::newRow("empty file") << QByteArray() << NotAnInteger.arg("") << 0;
    QTest::newRow("no TAB") << at5("5 12\r\n") << NotAnInteger.arg("") << 4;
    QTest::newRow("one TAB") << at5("5\t12\r\n") << NotAnInteger.arg("") << 4;
    QTest::newRow("value field of 10 characters") << at5("5\t1234567890\tx\r\n") << NotAnInteger.arg("") << 4;
    QTest::newRow("byte 26 before the second TAB") << at5("5\t12\x1a\tx\r\n") << NotAnInteger.arg("") << 4;
    QTest::newRow("non-numeric step") << at5("x\t12\t\r\n") << NotAnInteger.arg("x") << 4;
    QTest::newRow("non-numeric value") << at5("5\t1a\t\r\n") << NotAnInteger.arg("1a") << 4;
    // Blanks are tolerated before a number but not after it, unlike when an operator types a
    // value.
    QTest::newRow("blank after the step") << at5("5 \t12\t\r\n") << NotAnInteger.arg("5 ") << 4;
    QTest::newRow("blank inside the value") << at5("5\t1 2\t\r\n") << NotAnInteger.arg("1 2") << 4;
    QTest::newRow("Windows-1251 text in the message")
        << at5("\xf8\xe0\xe3\t12\t\r\n") << NotAnInteger.arg("шаг") << 4;
    QTest::newRow("step beyond 32 bits") << at5("99999999999\t1\t\r\n") << NotAnInteger.arg("99999999999") << 4;
    // Converts well but lies outside 1 to 99, and gets the same message as text that is no number.
    // Accepting it would write to slot 0.
    QTest::newRow("step 0") << at5("0\t12\t\r\n") << NotAnInteger.arg("0") << 4;
    QTest::newRow("step 100") << at5("100\t12\t\r\n") << NotAnInteger.arg("100") << 4;
    QTest::newRow("negative step") << at5("-1\t12\t\r\n") << NotAnInteger.arg("-1") << 4;
    // $64 is 6 * 16 + 4 = 100, beyond the last step. The message quotes the field as the file has
    // it, not the number.
    QTest::newRow("hexadecimal step 100") << at5("$64\t12\t\r\n") << NotAnInteger.arg("$64") << 4;
    // The CR is dropped before the fields are converted, so "5", CR, "12" turns into 512.
    QTest::newRow("lone CR joins the step to 512") << at5("5\r12\t1\t\r\n") << NotAnInteger.arg("512") << 4;
    const QByteArray forty(40, '7');
    QTest::newRow("field of 40 characters quoted whole")
        << at5(forty + "\t1\t\r\n") << NotAnInteger.arg(QString(forty)) << 4;
    // Quoted fields are limited to 40 characters; an ellipsis marks the cut, so a field of exactly
    // 40 has none.
    QTest::newRow("longer field cut after 40")
        << at5(forty + "x\t1\t\r\n") << NotAnInteger.arg(QString(forty) + "…") << 4;
    QTest::newRow("field of 60000 characters")
        << at5("5\t1\t\r\n").replace("5\t1", QByteArray(60000, 'x') + "\t1") << NotAnInteger.arg(QString(40, 'x') + "…") << 4;
    // Raw control characters could disturb whatever displays the message, so they appear as \x and
    // two hex digits; the printable "[31m" between them stays.
    QTest::newRow("control characters shown as codes")
        << at5("\x1b[31m\x01\x7f\t1\t\r\n") << NotAnInteger.arg("\\x1B[31m\\x01\\x7F") << 4;
    QTest::newRow("markup left as it is")
        << at5("<a href=\"x\">x</a>\t1\t\r\n") << NotAnInteger.arg("<a href=\"x\">x</a>") << 4;
}

void SeriesFileTest::read_malformed_failsAndKeepsStepsBefore()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, message);
    QFETCH(int, stepsKept);

    TPotentialSeries series;
    int line = -1;
    QCOMPARE(Read(file, series, &line), message);
    // The line after the last one kept: the field's own.
    QCOMPARE(line, stepsKept + 1);
    for (int step = 1; step <= MaxStep; ++step) {
        // A kept step must hold its own reading, step * 10, and a later one must look as in a
        // fresh series.
        const bool kept = step <= stepsKept;
        QCOMPARE(series.Values[step], kept ? step * 10 : NoValue);
        QCOMPARE(Comment(series, step), kept ? "c" + QString::number(step) : QString());
    }
    // Guards slot 0, which the row with step 0 would otherwise fill unnoticed.
    QCOMPARE(series.Values[0], NoValue);
    QCOMPARE(Comment(series, 0), QString());
    // An empty file keeps no step, yet LastStep does not go below 1.
    QCOMPARE(series.LastStep, std::max(1, stepsKept));
}

// Step 5 holds the line; steps 1..4 hold readings; lines that are read to
// their end have every byte counted up to the LF.
void SeriesFileTest::read_longLine_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("read");

    // Its 12 bytes are a one-digit step, a nine-character value and two TABs.
    const QByteArray prefix = "5\t-12345678\t"; // the widest a written line starts
    const qsizetype longest = MaxCommentLength;
    QTest::newRow("longest comment after the widest reading")
        << prefix + QByteArray(longest, 'a') + "\r\n" << true;
    QTest::newRow("longest comment after a short reading") << "5\t1\t" + QByteArray(longest, 'a') + "\r\n" << true;
    // A comment has its own limit: beside a short reading the line would still fit, but a save
    // with a wider reading might not, so the comment is refused.
    QTest::newRow("comment one character longer, line within its limit")
        << "5\t1\t" + QByteArray(longest + 1, 'a') + "\r\n" << false;
    // Subtracting the prefix and adding 1 gives exactly MaxLineLength + 1 bytes before the LF.
    QTest::newRow("line one byte over its limit")
        << prefix + QByteArray(MaxLineLength - prefix.size() + 1, 'a') + "\n" << false;
    // The CRs do not reach the comment, yet they use up the line's limit; otherwise a line of CRs
    // could run on without end.
    QTest::newRow("lone CRs count") << prefix + QByteArray(longest, 'a') + QByteArray(20, '\r') + "\n" << false;
    // The skipped text counts for the same reason: the stored comment would be the single "a", but
    // the line is too long to read.
    QTest::newRow("bytes after byte 26 count")
        << prefix + "a\x1a" + QByteArray(MaxLineLength, 'z') + "\r\n" << false;
    // The limit must also apply when the data ends before an LF is found.
    QTest::newRow("last line without an end") << QByteArray(MaxLineLength + 1, 'a') << false;
}

void SeriesFileTest::read_longLine()
{
    QFETCH(QByteArray, line);
    QFETCH(bool, read);

    const QByteArray file = Readings(1, 4) + line + Readings(6, 99);
    TPotentialSeries series;
    int failedLine = -1;
    const QString failure = Read(file, series, &failedLine);
    QCOMPARE(failure, read ? QString() : QString("Строка 5 длиннее, чем вмещает файл серии"));
    // The message names the line already.
    QCOMPARE(failedLine, read ? -1 : 0);
    QCOMPARE(series.Values[4], 40);
    QCOMPARE(Comment(series, 4), QString("c4"));
    // Step 6 shows whether reading went on past the long line or stopped there.
    QCOMPARE(series.Values[6], read ? 60 : NoValue);
    if (read) {
        QCOMPARE(Comment(series, 5).size(), MaxCommentLength);
        // A comment of the greatest length must also be accepted by the writer, so a series that
        // was read can be saved and read again.
        TPotentialSeries again;
        QCOMPARE(Read(Write(series), again), QString());
        QCOMPARE(again.Comments, series.Comments);
    } else {
        QCOMPARE(series.Values[5], NoValue);
        QCOMPARE(Comment(series, 5), QString());
        QCOMPARE(series.LastStep, 4);
    }
}

// Step 3's comment, read from a file in either encoding; a save writes it in
// Windows-1251 whatever the file was.
void SeriesFileTest::read_textEncoding_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("comment");

    // The UTF-8 byte order mark. It settles the encoding; without it the reader has to judge by
    // the bytes.
    const QByteArray mark = "\xEF\xBB\xBF";
    const QString start = QStringLiteral("Начало опыта");
    const auto at3 = [](const QByteArray &comment) { return FreshFile({{3, Line(3, "5", comment)}}); };
    const QByteArray utf8 = at3(start.toUtf8());
    // Dereferenced without a test because Windows-1251 holds all the characters of this text.
    const QByteArray windows1251 = at3(*EncodeWindows1251(start));

    QTest::newRow("UTF-8 with its mark") << mark + utf8 << start;
    QTest::newRow("UTF-8 without a mark") << utf8 << start;
    QTest::newRow("UTF-8 with LF alone") << QByteArray(utf8).replace("\r\n", "\n") << start;
    QTest::newRow("UTF-8 of signs Windows-1251 holds") << at3("№ 5 — «€»") << QStringLiteral("№ 5 — «€»");
    QTest::newRow("mark before ASCII") << mark + at3("start") << QStringLiteral("start");
    // The mark is dropped inside the file as well, at the start of a comment, so it does not
    // become an invisible first character.
    QTest::newRow("mark that begins a comment dropped") << at3(mark + start.toUtf8()) << start;
    QTest::newRow("Windows-1251 Cyrillic") << windows1251 << start;
    // A capital letter before a quote is valid UTF-8; the lowercase letters are not.
    QTest::newRow("Windows-1251 partly valid UTF-8")
        << at3(*EncodeWindows1251(QStringLiteral("«ВДОХ» Ы» вдох"))) << QStringLiteral("«ВДОХ» Ы» вдох");
    // Step 4's bytes are not valid UTF-8, so the whole file is taken as Windows-1251, including
    // step 3. Its two-byte letters then become two characters each: the first, D0 9D, reads as
    // "Рќ". The encoding is chosen per file, not per line.
    QTest::newRow("Windows-1251 line among UTF-8 ones decides the file")
        << FreshFile({{3, Line(3, "5", start.toUtf8())}, {4, Line(4, "101010", "\xea\xee\xed\xe5\xf6")}})
        << QStringLiteral("РќР°С‡Р°Р»Рѕ РѕРїС‹С‚Р°");
}

void SeriesFileTest::read_textEncoding()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, comment);

    TPotentialSeries series;
    QCOMPARE(Read(file, series), QString());
    QCOMPARE(series.Values[3], 5);
    QCOMPARE(Comment(series, 3), comment);
    QCOMPARE(series.LastStep, 3);
    const QByteArray written = Write(series);
    // The file begins directly with step 1, so a mark that was read is not written back.
    QVERIFY(written.startsWith(Line(1, "101010")));
    QVERIFY(written.contains(Line(3, "5", *EncodeWindows1251(comment))));
}

// A comment can be valid UTF-8 and still not fit the series file's encoding. Reading refuses it at
// once, since a later save could not store it.
void SeriesFileTest::read_utf8OutsideWindows1251_refusedNamingLine_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("message");

    const auto at5 = [](const QByteArray &comment) { return Readings(1, 4) + Line(5, "50", comment) + Readings(6, 99); };
    const QString lacking = QStringLiteral("В комментарии символ %1, которого нет в кодировке Windows-1251 файла серии");

    QTest::newRow("Latin letter") << at5("Grüße") << lacking.arg("«ü» (U+00FC)");
    // Two UTF-16 units form this one character, and the message must give its full code, 1F600,
    // not half of it.
    QTest::newRow("beyond the 16-bit codes") << at5("ok \xF0\x9F\x98\x80") << lacking.arg("«😀» (U+1F600)");
    // A control character has no visible form, so the message gives the code without quoting the
    // character.
    QTest::newRow("control character shown by its code") << at5("a\xC2\x85" "b") << lacking.arg("U+0085");
    // The mark commits the file to UTF-8, so there is no falling back to Windows-1251, where these
    // bytes would be ordinary letters.
    QTest::newRow("after a mark, with a byte not UTF-8")
        << "\xEF\xBB\xBF" + at5("\xf8\xe0\xe3")
        << QStringLiteral("Файл начинается с метки UTF-8, но комментарий не в кодировке UTF-8");
}

void SeriesFileTest::read_utf8OutsideWindows1251_refusedNamingLine()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, message);

    TPotentialSeries series;
    int line = -1;
    QCOMPARE(Read(file, series, &line), message);
    // The text does not name the line, so the error carries it separately.
    QCOMPARE(line, 5);
    QCOMPARE(series.Values[4], 40);
    QCOMPARE(Comment(series, 4), QString("c4"));
    // The reading 50 was valid, but it is not stored either: a step is taken over with its comment
    // or not at all.
    QCOMPARE(series.Values[5], NoValue);
    QCOMPARE(Comment(series, 5), QString());
    QCOMPARE(series.LastStep, 4);
}

// The extension is added unless the name already ends in it, whatever its case, and an existing
// one keeps its spelling. Another extension is kept and extended, so "run.txt" becomes
// "run.txt.ilg".
void SeriesFileTest::seriesFileName_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("path");

    QTest::newRow("plain name") << "run" << "run.ilg";
    QTest::newRow("with folder") << "/home/op/run" << "/home/op/run.ilg";
    QTest::newRow("already .ilg") << "/home/op/run.ilg" << "/home/op/run.ilg";
    QTest::newRow("upper case") << "RUN.ILG" << "RUN.ILG";
    QTest::newRow("mixed case") << "run.Ilg" << "run.Ilg";
    QTest::newRow("other extension") << "run.txt" << "run.txt.ilg";
    QTest::newRow(".ilg inside") << "run.ilg.bak" << "run.ilg.bak.ilg";
    QTest::newRow("ilg without the dot") << "runilg" << "runilg.ilg";
    QTest::newRow(".ilg folder") << "old.ilg/run" << "old.ilg/run.ilg";
}

void SeriesFileTest::seriesFileName()
{
    QFETCH(QString, chosen);
    QFETCH(QString, path);
    QCOMPARE(SeriesFileName(chosen), path);
}

// `kept` is what StorableComment leaves: unstorable characters are removed, not replaced, and the
// rest is cut to MaxCommentLength. For storable comments it equals the input.
void SeriesFileTest::storableComment_data()
{
    QTest::addColumn<QString>("comment");
    QTest::addColumn<bool>("storable");
    QTest::addColumn<QString>("kept");

    QTest::newRow("empty") << "" << true << "";
    QTest::newRow("TABs and quotes") << "\t\"a\"\t" << true << "\t\"a\"\t";
    QTest::newRow("Cyrillic and signs") << "Ёж № € ‰ «»" << true << "Ёж № € ‰ «»";
    // Byte 0 comes first: a NUL is read and written back, never entered.
    QTest::newRow("every Windows-1251 character but NUL")
        << FromWindows1251(CommentBytes().mid(1)) << true << FromWindows1251(CommentBytes().mid(1));
    // Joined from parts because a plain string literal would end at the NUL.
    QTest::newRow("NUL") << QString(QStringLiteral("a") + QChar(0) + QStringLiteral("b")) << false << "ab";
    QTest::newRow("CR") << "a\rb" << false << "ab";
    QTest::newRow("LF") << "a\nb" << false << "ab";
    QTest::newRow("U+001A") << "a\x1a" "b" << false << "ab";
    QTest::newRow("Latin outside Windows-1251") << "café" << false << "caf";
    // Both UTF-16 units of the character must go; leaving one would put a lone surrogate between
    // the letters.
    QTest::newRow("outside the basic plane") << "a😀b" << false << "ab";
    QTest::newRow("lone surrogate") << QString("a") + QChar(0xd800) + QString("b") << false << "ab";
    // The limit counts characters: this letter takes two bytes in UTF-8 but one in Windows-1251.
    QTest::newRow("longest") << QString(MaxCommentLength, u'ж') << true << QString(MaxCommentLength, u'ж');
    QTest::newRow("longer cut") << QString(MaxCommentLength + 5, u'ж') << false << QString(MaxCommentLength, u'ж');
}

void SeriesFileTest::storableComment()
{
    QFETCH(QString, comment);
    QFETCH(bool, storable);
    QFETCH(QString, kept);

    QCOMPARE(IsStorableComment(comment), storable);
    QCOMPARE(StorableComment(comment), kept);
    // Filtering must give an acceptable result for any of the inputs, so a caller need not check
    // again.
    QVERIFY(IsStorableComment(StorableComment(comment)));
}

void SeriesFileTest::saveAndOpen_onDisk_replacesWholeFile()
{
    const QString file = path("run.ilg");
    {
        // The old content is far longer than a series file of about 1200 bytes, so overwriting
        // without replacing would leave a tail of "x". The inner block closes the file before the
        // save.
        QFile old(file);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(10000, 'x'));
    }

    TPotentialSeries saved;
    saved.Values[30] = -12;
    saved.Comments[30] = "конец";
    WriteSeriesFile(file, saved);
    QCOMPARE(Contents(file), Write(saved));
    // No temporary or backup file may remain beside the result.
    QCOMPARE(Tree(m_dir->path()), QStringList{"run.ilg"});

    TPotentialSeries loaded;
    ReadSeriesFile(file, loaded);
    QCOMPARE(loaded.Values, saved.Values);
    QCOMPARE(loaded.Comments, saved.Comments);
    QCOMPARE(loaded.LastStep, 30);
}

// Opening and saving by path go through the file layer (tests/files): its
// words come through unchanged, a failed open leaves the series as it was and
// a failed save leaves the folder as it was.
void SeriesFileTest::pathFailure_givesFileLayersTextAndChangesNothing_data()
{
    QTest::addColumn<bool>("save");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("comment");
    QTest::addColumn<QString>("message");

    QTest::newRow("open a missing file") << false << "none.ilg" << "" << "File not found";
    QTest::newRow("open in a missing folder") << false << "none/run.ilg" << "" << "Invalid filename";
    QTest::newRow("open a folder") << false << "folder" << "" << "File access denied";
#ifdef Q_OS_WIN
    QTest::newRow("open a device") << false << "NUL" << "" << "Not a regular file";
    QTest::newRow("save over a device") << true << "con.ilg" << "" << "Not a regular file";
#else
    // An absolute path outside the temporary folder, which is why the test does not join all names
    // to that folder.
    QTest::newRow("open a device") << false << "/dev/null" << "" << "Not a regular file";
#endif
    QTest::newRow("save into a missing folder") << true << "none/run.ilg" << "" << "Invalid filename";
    QTest::newRow("save over a folder") << true << "folder" << "" << "File access denied";
    // The target exists already, so this row also shows that a comment refused by the checks does
    // not cost the user the old file.
    QTest::newRow("unstorable comment") << true << "plain.ilg" << "a\nb"
                                        << "Комментарий шага 1 содержит перевод строки или знак, который файл серии не может "
                                           "сохранить";
}

void SeriesFileTest::pathFailure_givesFileLayersTextAndChangesNothing()
{
    QFETCH(bool, save);
    QFETCH(QString, name);
    QFETCH(QString, comment);
    QFETCH(QString, message);

    QVERIFY(QDir(m_dir->path()).mkdir("folder"));
    {
        QFile plain(path("plain.ilg"));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.write("old");
    }
    // Taken after the setup, so any difference later comes from the call under test.
    const QStringList tree = Tree(m_dir->path());
    TPotentialSeries series;
    // The series must not be empty, or a failed open that cleared it would go unnoticed.
    series.Values[1] = 5;
    series.Comments[1] = comment.toStdString();
    const TPotentialSeries before = series;
    try {
        const QString file = QDir::isAbsolutePath(name) ? name : path(name);
        if (save)
            WriteSeriesFile(file, series);
        else
            ReadSeriesFile(file, series);
        QFAIL("the file was read or written");
    } catch (const FileError &error) {
        QCOMPARE(error.message(), message);
    }
    QCOMPARE(series.Values, before.Values);
    QCOMPARE(series.Comments, before.Comments);
    QCOMPARE(Tree(m_dir->path()), tree);
    // A list of names would not show that a file was emptied, so the content is compared as well.
    QCOMPARE(Contents(path("plain.ilg")), QByteArray("old"));
}

void SeriesFileTest::open_hugeSparseFile_stopsAtFirstLineInBoundedMemory()
{
    const QString file = path("huge.ilg");
    {
        QFile huge(file);
        QVERIFY(huge.open(QIODevice::WriteOnly));
        // 50 * 2^30 bytes would overflow an int, hence the cast before the shift. Where sparse
        // files are supported the file takes almost no disk space, and it reads as zero bytes:
        // without any LF, its first line does not end before the file does.
        if (!huge.resize(qint64(50) << 30))
            QSKIP("the file system holds no sparse file of 50 GiB");
    }
    // The peak does not fall during a run, so the difference of two samples is what the read added
    // to it.
    const qint64 before = PeakMemoryKiB();
    QVERIFY(before > 0);
    TPotentialSeries series;
    try {
        ReadSeriesFile(file, series);
        QFAIL("the file was read");
    } catch (const FileError &error) {
        QCOMPARE(error.message(), QString("Строка 1 длиннее, чем вмещает файл серии"));
    }
    const qint64 after = PeakMemoryKiB();
    // The peak may rise by a few line buffers, never by anything near the file.
    QVERIFY2(after - before < 16 * 1024, qPrintable(QString("peak grew by %1 KiB").arg(after - before)));
    QCOMPARE(series.Values, TPotentialSeries().Values);
}

QTEST_APPLESS_MAIN(SeriesFileTest)
#include "test_seriesfile.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
#include <QtTest>

#include "SeriesCsv.h"

// Pins the CSV export of a series byte by byte: the header, how far the rows run, and how comments
// are quoted so that a spreadsheet shows them as text. The tests set the fields of a
// TPotentialSeries directly instead of going through StoreEntry, which lets them build states such
// as a reading beyond LastStep. SeriesCsv returns the whole output, and the tests compare it
// entire or split it into lines.
class SeriesCsvTest : public QObject {
    Q_OBJECT

private slots:
    void freshSeries_headerAndOneEmptyRow();
    void rows_runToHighestStepWithData_data();
    void rows_runToHighestStepWithData();
    void comment_isQuotedTextNeverFormula_data();
    void comment_isQuotedTextNeverFormula();
};

void SeriesCsvTest::freshSeries_headerAndOneEmptyRow()
{
    const TPotentialSeries series;
    // LastStep is 1, so one row appears even without data. A missing reading leaves its field
    // empty, not 0 or 101010, while an empty comment still gets its quotes. The seconds are step
    // times StepSeconds, 1 * 6.
    QCOMPARE(SeriesCsv(series), QByteArray("step,seconds,value,comment\r\n1,6,,\"\"\r\n"));
}

// `rows` is the highest of the three steps: LastStep 4, a reading at 20 and a comment at 35 give
// 35 rows. A commentStep of 0 means no comment.
void SeriesCsvTest::rows_runToHighestStepWithData_data()
{
    QTest::addColumn<int>("lastStep");
    QTest::addColumn<int>("valueStep");
    QTest::addColumn<int>("commentStep");
    QTest::addColumn<int>("rows");

    QTest::newRow("LastStep beyond the data") << 11 << 10 << 0 << 11;
    QTest::newRow("reading beyond LastStep") << 4 << 20 << 0 << 20;
    QTest::newRow("comment beyond the reading") << 4 << 20 << 35 << 35;
    QTest::newRow("step 99") << 1 << 99 << 0 << 99;
}

void SeriesCsvTest::rows_runToHighestStepWithData()
{
    QFETCH(int, lastStep);
    QFETCH(int, valueStep);
    QFETCH(int, commentStep);
    QFETCH(int, rows);

    TPotentialSeries series;
    series.LastStep = lastStep;
    series.Values[valueStep] = -7;
    if (commentStep > 0)
        series.Comments[commentStep] = "note";

    // Splitting at LF leaves the CR on the lines, so the expected texts end in "\r". The header
    // takes index 0, which makes a row's index equal to its step.
    const QList<QByteArray> lines = SeriesCsv(series).split('\n');
    QCOMPARE(lines.size(), rows + 2); // header, rows, and the empty tail after the last CR LF
    QVERIFY(lines.last().isEmpty());
    QCOMPARE(lines.at(valueStep), QByteArray::number(valueStep) + "," + QByteArray::number(valueStep * 6) + ",-7,"
                                      + (commentStep == valueStep ? "\"note\"" : "\"\"") + "\r");
    // The last row may hold just a comment or nothing: with the reading at 20 and the comment at
    // 35 it is `35,210,,"note"`.
    QCOMPARE(lines.at(rows), QByteArray::number(rows) + "," + QByteArray::number(rows * 6) + ","
                                 + (rows == valueStep ? "-7" : "") + "," + (rows == commentStep ? "\"note\"" : "\"\"")
                                 + "\r");
}

void SeriesCsvTest::comment_isQuotedTextNeverFormula_data()
{
    QTest::addColumn<QString>("comment");
    QTest::addColumn<QByteArray>("field");

    // What spreadsheets evaluate: each gets an apostrophe inside the quotes.
    QTest::newRow("=") << QString("=HYPERLINK(\"http://x.test/\",\"open\")")
                       << QByteArray("\"'=HYPERLINK(\"\"http://x.test/\"\",\"\"open\"\")\"");
    QTest::newRow("+") << QString("+1+2") << QByteArray("\"'+1+2\"");
    // The rule is for comments alone: a negative reading goes out as a bare -7 in the rows test,
    // without quotes or apostrophe.
    QTest::newRow("-") << QString("-5 mV") << QByteArray("\"'-5 mV\"");
    QTest::newRow("@") << QString("@SUM(A1:A9)") << QByteArray("\"'@SUM(A1:A9)\"");
    QTest::newRow("tab") << QString("\t=1") << QByteArray("\"'\t=1\"");
    QTest::newRow("CR") << QString("\r=1") << QByteArray("\"'\r=1\"");
    // Only the first character counts.
    QTest::newRow("formula characters later") << QString("a=b-c+@d") << QByteArray("\"a=b-c+@d\"");
    QTest::newRow("blank before =") << QString(" =1") << QByteArray("\" =1\"");
    QTest::newRow("plain Cyrillic in UTF-8") << QString("начало опыта") << "\"" + QString("начало опыта").toUtf8() + "\"";
    QTest::newRow("empty") << QString() << QByteArray("\"\"");
    // Neither separator a spreadsheet may choose splits the cell.
    QTest::newRow("comma") << QString("a,b") << QByteArray("\"a,b\"");
    QTest::newRow("semicolon") << QString("a;b") << QByteArray("\"a;b\"");
    QTest::newRow("quotes doubled") << QString("say \"hi\"") << QByteArray("\"say \"\"hi\"\"\"");
    // The first character is judged before quoting. Here it is a quote, so no apostrophe is added
    // although "=" follows; the quote is merely doubled.
    QTest::newRow("quote first") << QString("\"=1\"") << QByteArray("\"\"\"=1\"\"\"");
    QTest::newRow("= and separators") << QString("=1;2,\"3\"") << QByteArray("\"'=1;2,\"\"3\"\"\"");
    // The break stays raw inside the quotes, so a row can span lines. Splitting at LF in the rows
    // test works because its comment has none.
    QTest::newRow("line break") << QString("a\nb") << QByteArray("\"a\nb\"");
}

void SeriesCsvTest::comment_isQuotedTextNeverFormula()
{
    QFETCH(QString, comment);
    QFETCH(QByteArray, field);

    TPotentialSeries series;
    series.Values[1] = 12;
    // Comments are held as UTF-8, which is what toStdString yields.
    series.Comments[1] = comment.toStdString();
    QCOMPARE(SeriesCsv(series), "step,seconds,value,comment\r\n1,6,12," + field + "\r\n");
}

QTEST_APPLESS_MAIN(SeriesCsvTest)
#include "test_seriescsv.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// The CSV for spreadsheets, byte for byte and read back by a strict reader.
#include <QtTest>

#include <optional>

#include "InterfaceLanguage.h"
#include "SeriesCsv.h"

namespace {

// A field as read, and whether it was quoted.
struct Cell {
    // The content after unquoting: the outer quotes are gone and each doubled quote inside has
    // become one.
    QString Text;
    bool Quoted = false;
};

// Reads CSV as RFC 4180 has it, with ';' between fields and after a UTF-8
// byte-order mark, refusing anything else: no mark, a bare CR or LF, a quote
// inside an unquoted field, text after a closing quote, a row of a width
// unlike the header's, bytes that are not UTF-8. Nothing on refusal, with why.
std::optional<QList<QList<Cell>>> ReadStrictly(const QByteArray &bytes, QString &why)
{
    const QByteArray bom = "\xEF\xBB\xBF";
    if (!bytes.startsWith(bom)) {
        why = QStringLiteral("no byte-order mark");
        return std::nullopt;
    }
    // Stateless makes a multi-byte character cut off at the end count as an error, instead of
    // being kept for a next call. decode() converts only when its result becomes a QString, so
    // hasError() must be asked after the line below.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes.mid(bom.size()));
    if (utf8.hasError()) {
        why = QStringLiteral("not UTF-8");
        return std::nullopt;
    }
    QList<QList<Cell>> rows;
    QList<Cell> row;
    qsizetype i = 0;
    // Takes i by reference, so the message gives the place where reading stopped, counted in
    // UTF-16 units after the mark.
    const auto fail = [&why, &i](const char *reason) {
        why = QStringLiteral("%1 at %2").arg(QLatin1String(reason)).arg(i);
        return std::nullopt;
    };
    // Each turn reads one field and then what follows it: ';' carries the row on, CR LF closes it.
    while (i < text.size()) {
        Cell cell;
        if (text[i] == u'"') {
            cell.Quoted = true;
            // Starts past the opening quote. Two quotes together stand for one and reading goes
            // on; a single one ends the field. So "a""b" between its quotes reads as a"b. The end
            // of the text is checked before each character is looked at.
            for (++i;; ++i) {
                if (i == text.size())
                    return fail("an unclosed quote");
                if (text[i] == u'"') {
                    if (i + 1 < text.size() && text[i + 1] == u'"') {
                        cell.Text += u'"';
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                cell.Text += text[i];
            }
        } else {
            while (i < text.size() && text[i] != u';' && text[i] != u'\r' && text[i] != u'\n') {
                if (text[i] == u'"')
                    return fail("a quote in an unquoted field");
                cell.Text += text[i++];
            }
        }
        row << cell;
        // A ';' promises another field, so it may not be the last character. An empty last field
        // is read when CR LF follows: a; and CR LF make two fields, the second empty.
        if (i < text.size() && text[i] == u';') {
            ++i;
            if (i == text.size())
                return fail("a separator at the end");
            continue;
        }
        // Also what refuses text after a closing quote and a bare CR or LF. At the end of the text
        // mid() gives fewer than two characters, so the comparison fails without reading past it.
        if (text.mid(i, 2) != u"\r\n")
            return fail("no CR LF after a field");
        i += 2;
        if (!rows.isEmpty() && row.size() != rows.first().size())
            return fail("a row of another width");
        rows << row;
        row.clear();
    }
    if (!row.isEmpty())
        return fail("no CR LF at the end");
    return rows;
}

// Six steps, each with its own difficulty: the separator in a comment, quotes in a comment,
// comments beginning with '=', '-' and '@', steps without a value, and a step with nothing at all.
TPotentialSeries Fixture()
{
    TPotentialSeries series;
    series.Clear();
    series.Values[1] = 12;
    series.Comments[1] = "Начало; пациент спокоен";
    series.Values[2] = -5;
    series.Comments[2] = "сказал \"да\"";
    series.Comments[3] = "=ГИПЕРССЫЛКА(\"x\")";
    // Zero is a value: the expected row has 0 here, while steps 3, 5 and 6 have an empty field.
    series.Values[4] = 0;
    series.Comments[4] = "-2 от нормы";
    series.Comments[5] = "@всё";
    // One past the last step filled in, so the table must run to LastStep and not to the last
    // value or comment.
    series.LastStep = 6;
    return series;
}

} // namespace

class SpreadsheetCsvTest : public QObject {
    Q_OBJECT

private slots:
    void fixture_exactBytes();
    void fixture_readsBackCellByCell();
    void freshSeries_headerAndOneEmptyRow();
    void listSeparator_followsTheDecimalSeparator_data();
    void listSeparator_followsTheDecimalSeparator();
    // Last: it leaves the English translation installed.
    void english_headerInEnglish_withTheSystemsSeparator();
};

void SpreadsheetCsvTest::fixture_exactBytes()
{
    // Seconds are six times the step: step 4 gives 24. The header is Russian, so this must run
    // before the test that installs the English translation.
    QCOMPARE(SpreadsheetCsv(Fixture()),
             QByteArray("\xEF\xBB\xBF"
                        "Шаг;Секунды;УПП;Комментарий\r\n"
                        "1;6;12;\"Начало; пациент спокоен\"\r\n"
                        "2;12;-5;\"сказал \"\"да\"\"\"\r\n"
                        "3;18;;\"'=ГИПЕРССЫЛКА(\"\"x\"\")\"\r\n"
                        "4;24;0;\"'-2 от нормы\"\r\n"
                        "5;30;;\"'@всё\"\r\n"
                        "6;36;;\"\"\r\n"));
}

void SpreadsheetCsvTest::fixture_readsBackCellByCell()
{
    QString why;
    const auto rows = ReadStrictly(SpreadsheetCsv(Fixture()), why);
    QVERIFY2(rows, qPrintable(why));
    const QList<QStringList> expected{
        {"Шаг", "Секунды", "УПП", "Комментарий"},
        {"1", "6", "12", "Начало; пациент спокоен"},
        {"2", "12", "-5", "сказал \"да\""},
        {"3", "18", "", "'=ГИПЕРССЫЛКА(\"x\")"},
        {"4", "24", "0", "'-2 от нормы"},
        {"5", "30", "", "'@всё"},
        {"6", "36", "", ""},
    };
    // Sizes are compared first, here and for each row, so that the at() calls below stay in range.
    QCOMPARE(rows->size(), expected.size());
    for (qsizetype r = 0; r < expected.size(); ++r) {
        QCOMPARE(rows->at(r).size(), 4);
        for (qsizetype c = 0; c < 4; ++c) {
            QCOMPARE(rows->at(r).at(c).Text, expected[r][c]);
            // Comments always quoted, so that no separator splits them; numbers never.
            QCOMPARE(rows->at(r).at(c).Quoted, r > 0 && c == 3);
        }
    }
}

void SpreadsheetCsvTest::freshSeries_headerAndOneEmptyRow()
{
    TPotentialSeries series;
    series.Clear();
    // A cleared series still has step 1. Its missing value is an unquoted empty field, its missing
    // comment an empty pair of quotes.
    QCOMPARE(SpreadsheetCsv(series), QByteArray("\xEF\xBB\xBF" "Шаг;Секунды;УПП;Комментарий\r\n1;6;;\"\"\r\n"));
}

void SpreadsheetCsvTest::listSeparator_followsTheDecimalSeparator_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<char>("separator");
    // Where the comma is the decimal sign, it can't separate fields too. The locales are given in
    // full, so the result doesn't depend on the machine's own.
    QTest::newRow("German: decimal comma") << QLocale(QLocale::German, QLocale::Germany) << ';';
    QTest::newRow("French: decimal comma") << QLocale(QLocale::French, QLocale::France) << ';';
    QTest::newRow("English: decimal point") << QLocale(QLocale::English, QLocale::UnitedStates) << ',';
    QTest::newRow("C") << QLocale::c() << ',';
}

void SpreadsheetCsvTest::listSeparator_followsTheDecimalSeparator()
{
    QFETCH(QLocale, locale);
    QFETCH(char, separator);
    QCOMPARE(ListSeparatorFor(locale), separator);
}

void SpreadsheetCsvTest::english_headerInEnglish_withTheSystemsSeparator()
{
    InstallProgramTranslation(InterfaceLanguage::English);
    const char s = SystemListSeparator();
    QByteArray expected = QByteArray("\xEF\xBB\xBF") + "Step,Seconds,Potential,Comment\r\n"
        + "1,6,12,\"Начало; пациент спокоен\"\r\n";
    // The lines above are written with commas and no comma is part of their text, so replacing
    // them all changes separators alone. The comment stays Russian: it is data, not interface.
    expected.replace(',', s);
    QVERIFY2(SpreadsheetCsv(Fixture()).startsWith(expected), SpreadsheetCsv(Fixture()).constData());
}

QTEST_MAIN(SpreadsheetCsvTest)
#include "test_spreadsheetcsv.moc"

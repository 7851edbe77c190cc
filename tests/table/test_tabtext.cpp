// SPDX-License-Identifier: GPL-3.0-or-later
#include <QtTest>

#include "TabText.h"

using Rows = QList<QStringList>;

class TabTextTest : public QObject {
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void written_readsBack();
};

void TabTextTest::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Rows>("rows");
    // Empty text gives no rows, whereas a lone line break gives one row with one empty field.
    QTest::newRow("nothing") << "" << Rows{};
    QTest::newRow("one cell, no line end") << "12" << Rows{{"12"}};
    QTest::newRow("one empty cell") << "\n" << Rows{{""}};
    QTest::newRow("LF and CR LF") << "1\t2\n3\t4\r\n" << Rows{{"1", "2"}, {"3", "4"}};
    QTest::newRow("empty fields kept") << "\t\n1\t\n" << Rows{{"", ""}, {"1", ""}};
    QTest::newRow("quoted tab and line breaks") << "\"a\tb\r\nc\"\t5\n" << Rows{{"a\tb\r\nc", "5"}};
    QTest::newRow("doubled quotes") << "\"say \"\"hi\"\"\"\n" << Rows{{"say \"hi\""}};
    // A quote opens a quoted field only at the field's start; later ones are kept as they are.
    QTest::newRow("quote inside a field is text") << "5 \"x\"\n" << Rows{{"5 \"x\""}};
    QTest::newRow("unclosed quote runs to the end") << "\"a\nb" << Rows{{"a\nb"}};
}

void TabTextTest::parse()
{
    QFETCH(QString, text);
    QFETCH(Rows, rows);
    QCOMPARE(ParseTabText(text), rows);
}

void TabTextTest::written_readsBack()
{
    // Covers the characters that need quoting (tab, line break, quote) and an empty field at the
    // end of a row.
    const Rows rows{{"1", "a\tb", ""}, {"\"q\"", "x\ny", "z\"w"}};
    QCOMPARE(ParseTabText(TabText(rows)), rows);
    // Fields without such characters stay unquoted. Comparing just the beginning leaves the kind
    // of line end open.
    QVERIFY(TabText({{"plain", "text"}}).startsWith(QStringLiteral("plain\ttext")));
}

QTEST_GUILESS_MAIN(TabTextTest)
#include "test_tabtext.moc"

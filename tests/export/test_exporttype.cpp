// SPDX-License-Identifier: GPL-3.0-or-later
// Which export type a format word or a file name picks, and each type's word
// and extension, on which the window's filters and the command line rely.

#include <QtTest>

#include "ExportType.h"

// Three table-driven tests check how a format word and a file name are mapped to an export type,
// and how a type is mapped back. Each slot ending in _data fills a table, and Qt Test runs the
// slot of the same name once per row, where QFETCH takes the values out by column name. An empty
// optional stands for "no type" throughout. The last test joins the directions: it goes from type
// to word and extension, then back through both lookups.
Q_DECLARE_METATYPE(std::optional<ExportType>)

class ExportTypeTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test finds the table by this name, the test's own plus _data, so the two must be renamed
    // together.
    void word_picksTheType_inAnyLetterCase_data();
    void word_picksTheType_inAnyLetterCase();
    void name_picksByItsExtension_pictureOrProgramsCsv_data();
    void name_picksByItsExtension_pictureOrProgramsCsv();
    void eachType_wordAndExtension_readBackToIt_data();
    void eachType_wordAndExtension_readBackToIt();
};

void ExportTypeTest::word_picksTheType_inAnyLetterCase_data()
{
    QTest::addColumn<QString>("word");
    // QFETCH needs exactly this type, so rows wrap their value in std::optional; a bare ExportType
    // would not match the column.
    QTest::addColumn<std::optional<ExportType>>("type");
    QTest::newRow("png") << "png" << std::optional(ExportType::Png);
    QTest::newRow("SVG") << "SVG" << std::optional(ExportType::Svg);
    QTest::newRow("Pdf") << "Pdf" << std::optional(ExportType::Pdf);
    QTest::newRow("csv") << "csv" << std::optional(ExportType::Csv);
    QTest::newRow("Spreadsheet") << "Spreadsheet" << std::optional(ExportType::SpreadsheetCsv);
    QTest::newRow("protocol") << "protocol" << std::optional(ExportType::Protocol);
    // From here on the word must match whole: a dot, a trailing blank or a mere beginning gives no
    // type.
    QTest::newRow("with a dot") << ".png" << std::optional<ExportType>();
    QTest::newRow("with a blank") << "png " << std::optional<ExportType>();
    QTest::newRow("a prefix of one") << "spread" << std::optional<ExportType>();
    QTest::newRow("empty") << "" << std::optional<ExportType>();
    QTest::newRow("jpg") << "jpg" << std::optional<ExportType>();
}

void ExportTypeTest::word_picksTheType_inAnyLetterCase()
{
    QFETCH(QString, word);
    QFETCH(std::optional<ExportType>, type);
    QCOMPARE(ExportTypeOfWord(word), type);
}

void ExportTypeTest::name_picksByItsExtension_pictureOrProgramsCsv_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<std::optional<ExportType>>("type");
    QTest::newRow("png") << "chart.png" << std::optional(ExportType::Png);
    QTest::newRow("capitals") << "CHART.SVG" << std::optional(ExportType::Svg);
    // Pdf and Protocol share this extension, as Csv and SpreadsheetCsv share csv; a name alone
    // picks the first of each pair.
    QTest::newRow("pdf: the chart's") << "out/chart.pdf" << std::optional(ExportType::Pdf);
    QTest::newRow("csv: for programs") << "a.b.csv" << std::optional(ExportType::Csv);
    QTest::newRow("the last extension counts") << "chart.png.csv" << std::optional(ExportType::Csv);
    // The only dot is in the folder's part of the path, so it must not be taken for the start of
    // an extension.
    QTest::newRow("a dotted folder, no extension") << "out.png/chart" << std::optional<ExportType>();
    QTest::newRow("no extension") << "chart" << std::optional<ExportType>();
    QTest::newRow("ends in a dot") << "chart." << std::optional<ExportType>();
    QTest::newRow("a word that is no extension") << "chart.spreadsheet" << std::optional<ExportType>();
    QTest::newRow("protocol") << "chart.protocol" << std::optional<ExportType>();
    QTest::newRow("series file") << "run.ilg" << std::optional<ExportType>();
}

void ExportTypeTest::name_picksByItsExtension_pictureOrProgramsCsv()
{
    QFETCH(QString, name);
    QFETCH(std::optional<ExportType>, type);
    QCOMPARE(ExportTypeOfName(name), type);
}

void ExportTypeTest::eachType_wordAndExtension_readBackToIt_data()
{
    QTest::addColumn<ExportType>("type");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("extension");
    QTest::newRow("png") << ExportType::Png << "png" << "png";
    QTest::newRow("svg") << ExportType::Svg << "svg" << "svg";
    QTest::newRow("pdf") << ExportType::Pdf << "pdf" << "pdf";
    QTest::newRow("csv") << ExportType::Csv << "csv" << "csv";
    QTest::newRow("spreadsheet") << ExportType::SpreadsheetCsv << "spreadsheet" << "csv";
    QTest::newRow("protocol") << ExportType::Protocol << "protocol" << "pdf";
}

void ExportTypeTest::eachType_wordAndExtension_readBackToIt()
{
    QFETCH(ExportType, type);
    QFETCH(QString, word);
    QFETCH(QString, extension);
    QCOMPARE(ExportTypeWord(type), word);
    QCOMPARE(ExportTypeExtension(type), extension);
    QCOMPARE(ExportTypeOfWord(word), std::optional(type));
    // A file named with its extension is of the type only where the
    // extension is the type's own word.
    const std::optional<ExportType> byName = ExportTypeOfName(QStringLiteral("out.") + extension);
    // A failed QVERIFY leaves the function, so the optional is not dereferenced below when it is
    // empty.
    QVERIFY(byName);
    QCOMPARE(ExportTypeExtension(*byName), extension);
    // Both sides are true for png. For Protocol, out.pdf gives Pdf, which is not the type, and
    // "protocol" differs from "pdf", so both are false and the row passes.
    QCOMPARE(byName == type, word == extension);
}

QTEST_GUILESS_MAIN(ExportTypeTest)
#include "test_exporttype.moc"

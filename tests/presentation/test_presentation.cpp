// SPDX-License-Identifier: GPL-3.0-or-later
#include <QtTest>

#include "Presentation.h"

#include <new>
#include <stdexcept>

// Checks the texts shown to the user for errors. One table covers the full stop added to a
// message, another the place put before a failure's text, and a plain test covers the text taken
// from an exception. The functions tested work on their arguments alone, so the tests share no
// state and need no application object.
class PresentationTest : public QObject {
    Q_OBJECT

private slots:
    void errorBoxText_data();
    void errorBoxText();
    void exceptionText();
    void failureText_namesThePlaceFirst_data();
    void failureText_namesThePlaceFirst();
};

// The rows fit one rule: a full stop is added when the last character's code is above that of the
// full stop itself, 0x2E. So "/" (0x2F) gets one, while "-" (0x2D), ")" (0x29) and a blank (0x20)
// do not. An empty message stays empty.
void PresentationTest::errorBoxText_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");

    QTest::newRow("letter") << "File not found" << "File not found.";
    QTest::newRow("digit") << "I/O error 112" << "I/O error 112.";
    QTest::newRow("slash, the first after the full stop") << "a/" << "a/.";
    QTest::newRow("colon") << "a:" << "a:.";
    QTest::newRow("closing square bracket is above the full stop") << "a]" << "a].";
    QTest::newRow("Cyrillic") << "Ошибка" << "Ошибка.";
    QTest::newRow("guillemet") << "«a»" << "«a».";
    QTest::newRow("full stop") << "Done." << "Done.";
    QTest::newRow("comma") << "a," << "a,";
    QTest::newRow("exclamation mark") << "a!" << "a!";
    QTest::newRow("closing bracket") << "a (b)" << "a (b)";
    QTest::newRow("single quote") << "'x'" << "'x'";
    QTest::newRow("double quote") << "\"x\"" << "\"x\"";
    QTest::newRow("blank") << "a " << "a ";
    QTest::newRow("hyphen") << "a-" << "a-";
    QTest::newRow("empty") << "" << "";
}

void PresentationTest::errorBoxText()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(ErrorBoxText(message), shown);
}

void PresentationTest::exceptionText()
{
    // Running out of memory has a text of its own; other exceptions, as the next check shows, give
    // their what() text, Cyrillic included.
    QCOMPARE(ExceptionText(std::bad_alloc()), QString("Недостаточно памяти"));
    QCOMPARE(ExceptionText(std::length_error("вектор")), QString("вектор"));
}

void PresentationTest::failureText_namesThePlaceFirst_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("text");

    QTest::newRow("no place") << "" << 0 << "File not found.";
    QTest::newRow("a file") << "missing.ilg" << 0 << "missing.ilg: File not found.";
    QTest::newRow("a file and its line") << "run.ilg" << 3 << "run.ilg, строка 3: File not found.";
    // The line break is spelled out as the four characters \x0A, which keeps the message on one
    // line.
    QTest::newRow("a control character in the name") << "a\nb.ilg" << 0 << "a\\x0Ab.ilg: File not found.";
}

void PresentationTest::failureText_namesThePlaceFirst()
{
    QFETCH(QString, path);
    QFETCH(int, line);
    QFETCH(QString, text);
    const std::runtime_error error("File not found");
    // An empty path in the table means that no place is passed at all. The full stop expected at
    // the end is not in the exception's text, so it has to be added on the way.
    QCOMPARE(FailureText(error, path.isEmpty() ? QString() : FailurePlace(path, line)), text);
}

QTEST_APPLESS_MAIN(PresentationTest)
#include "test_presentation.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// The comment field's validator: what is typed or pasted keeps only what a
// series file stores faithfully, and the cursor stays after the same kept text.

#include <QtTest>

#include "CommentValidator.h"
#include "SeriesFile.h"

// Calls the validator directly with a text and a cursor position and compares both after the call,
// since it changes them in place. Rows in the data table cover what is dropped, what is kept and
// how far the cursor moves; a separate test covers the length limit.
class CommentValidatorTest : public QObject {
    Q_OBJECT

private slots:
    void validate_dropsWhatTheFileCannotHold_cursorAfterTheSameText_data();
    void validate_dropsWhatTheFileCannotHold_cursorAfterTheSameText();
    void validate_cutsAtTheLongestComment_cursorWithin();
};

void CommentValidatorTest::validate_dropsWhatTheFileCannotHold_cursorAfterTheSameText_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("pos");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<int>("keptPos");
    QTest::newRow("Cyrillic, № and €: kept") << QStringLiteral("Проба №2 — 5 €") << 3 << QStringLiteral("Проба №2 — 5 €")
                                            << 3;
    QTest::newRow("empty") << QString() << 0 << QString() << 0;
    // All six characters lie before the cursor and three of them are line breaks, so it moves from
    // 6 to 3.
    QTest::newRow("line breaks pasted") << QStringLiteral("a\r\nb\nc") << 6 << QStringLiteral("abc") << 3;
    QTest::newRow("a line break after the cursor") << QStringLiteral("ab\ncd") << 1 << QStringLiteral("abcd") << 1;
    QTest::newRow("Chinese") << QStringLiteral("x中y") << 2 << QStringLiteral("xy") << 1;
    // The emoji takes two UTF-16 units, and both go: 3 - 2 = 1.
    QTest::newRow("emoji: a surrogate pair") << QStringLiteral("a😀b") << 3 << QStringLiteral("ab") << 1;
    QTest::newRow("lone surrogate") << (QStringLiteral("a") + QChar(0xD800) + u'b') << 3 << QStringLiteral("ab") << 2;
    // Only the first NUL stands before the cursor, so 3 becomes 2; the one after it is dropped
    // without moving the cursor.
    QTest::newRow("NUL typed or pasted") << (QStringLiteral("a") + QChar(0) + QStringLiteral("b") + QChar(0)) << 3
                                         << QStringLiteral("ab") << 2;
    QTest::newRow("other control characters: kept") << QStringLiteral("a\tb\x01") << 4 << QStringLiteral("a\tb\x01") << 4;
    QTest::newRow("Greek, not in the file's code page") << QStringLiteral("αβ ok") << 5 << QStringLiteral(" ok") << 3;
}

void CommentValidatorTest::validate_dropsWhatTheFileCannotHold_cursorAfterTheSameText()
{
    QFETCH(QString, input);
    QFETCH(int, pos);
    QFETCH(QString, kept);
    QFETCH(int, keptPos);
    const TCommentValidator validator;
    // Acceptable is expected even when characters are dropped: the text is repaired, not refused.
    QCOMPARE(validator.validate(input, pos), QValidator::Acceptable);
    QCOMPARE(input, kept);
    QCOMPARE(pos, keptPos);
    QVERIFY(IsStorableComment(input));
}

void CommentValidatorTest::validate_cutsAtTheLongestComment_cursorWithin()
{
    QString input(MaxCommentLength + 10, u'ж');
    // The cursor starts at the end, ten places past the limit, and must be pulled back with the
    // text.
    int pos = int(input.size());
    const TCommentValidator validator;
    QCOMPARE(validator.validate(input, pos), QValidator::Acceptable);
    QCOMPARE(input.size(), MaxCommentLength);
    QCOMPARE(pos, int(MaxCommentLength));
}

// No widget is created here, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(CommentValidatorTest)
#include "test_commentvalidator.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// The value field's limit: what the operator types or pastes stays within
// three characters, while a stored reading of any length shows whole and may
// be shortened.

#include <QtTest>

#include <QLineEdit>

#include "ValueLimit.h"

// Puts one edit per row through a QLineEdit with a TValueLimit attached, then compares the text
// and the cursor. The data function fills the columns and the test fetches them by name, so a
// renamed column has to change in both. Each row builds its own field, so no row depends on
// another.
class ValueLimitTest : public QObject {
    Q_OBJECT

private slots:
    void edit_overTheLimitIsTakenBack_deletingNeverIs_data();
    void edit_overTheLimitIsTakenBack_deletingNeverIs();
};

void ValueLimitTest::edit_overTheLimitIsTakenBack_deletingNeverIs_data()
{
    QTest::addColumn<QString>("shown");     // set from code, as a stored reading is
    QTest::addColumn<int>("from");          // the cursor, or the selection's start
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("keys");      // typed; \b is Backspace, \x7f Delete
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("cursor");
    QTest::newRow("typed: three characters") << "" << 0 << 0 << "-12" << "" << "-12" << 3;
    QTest::newRow("typed: the fourth taken back") << "" << 0 << 0 << "1234" << "" << "123" << 3;
    QTest::newRow("stored long, typed into: taken back, cursor kept") << "123456" << 2 << 0 << "9" << "" << "123456" << 2;
    QTest::newRow("stored long, Backspace") << "123456" << 6 << 0 << "\b" << "" << "12345" << 5;
    QTest::newRow("stored long, a run deleted") << "123456" << 2 << 2 << "\x7f" << "" << "1256" << 2;
    // Putting 9 in place of 34 would leave 12956, five characters, so the whole edit is undone: 34
    // comes back and the cursor stands at 2.
    QTest::newRow("stored long, a run replaced: still long") << "123456" << 2 << 2 << "9" << "" << "123456" << 2;
    QTest::newRow("stored long, all replaced") << "123456" << 0 << 6 << "7" << "" << "7" << 1;
    QTest::newRow("pasted within the limit") << "12" << 1 << 0 << "" << "9" << "192" << 2;
    // The result would be 1992; the paste is refused whole, not trimmed to 199.
    QTest::newRow("pasted over it") << "12" << 1 << 0 << "" << "99" << "12" << 1;
    QTest::newRow("pasted over a selection, within") << "123" << 0 << 3 << "" << "-45" << "-45" << 3;
}

void ValueLimitTest::edit_overTheLimitIsTakenBack_deletingNeverIs()
{
    QFETCH(QString, shown);
    QFETCH(int, from);
    QFETCH(int, selected);
    QFETCH(QString, keys);
    QFETCH(QString, pasted);
    QFETCH(QString, result);
    QFETCH(int, cursor);
    QLineEdit field;
    // Attached before setText(), so the comparison below also shows that text set from code is not
    // cut.
    new TValueLimit(&field);
    field.setText(shown);
    QCOMPARE(field.text(), shown);
    if (selected > 0)
        field.setSelection(from, selected);
    else
        field.setCursorPosition(from);

    for (const QChar key : keys) {
        if (key == u'\b')
            QTest::keyClick(&field, Qt::Key_Backspace);
        else if (key == u'\x7f')
            QTest::keyClick(&field, Qt::Key_Delete);
        else
            QTest::keyClick(&field, key.toLatin1());
    }
    // insert() replaces the selection and adds the text as a single edit, as a paste does, without
    // touching the clipboard.
    if (!pasted.isEmpty())
        field.insert(pasted);

    QCOMPARE(field.text(), result);
    QCOMPARE(field.cursorPosition(), cursor);
}

QTEST_MAIN(ValueLimitTest)
#include "test_valuelimit.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// The cue of an entry that was not stored: the field marked in colours that
// stay legible, the reason for a screen reader, both gone at the next keystroke.

#include <QtTest>

#include <QApplication>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

#include "ProgramText.h"
#include "RefusedEntryCue.h"

namespace {

// The field's own colour, beside its frame and clear of the text.
QColor Background(QLineEdit *field)
{
    const QImage image = field->grab().toImage();
    return image.pixelColor(image.width() - 6, image.height() / 2);
}

enum class End { KeyInTheField, KeyElsewhere, TextFromElsewhere };

} // namespace

Q_DECLARE_METATYPE(End)

class RefusedEntryCueTest : public QObject {
    Q_OBJECT

private slots:
    void show_marksTheFieldUntilTheNextKeystroke_data();
    void show_marksTheFieldUntilTheNextKeystroke();
    void ownPalette_comesBackAsItWas();
};

void RefusedEntryCueTest::show_marksTheFieldUntilTheNextKeystroke_data()
{
    QTest::addColumn<End>("end");
    QTest::addColumn<int>("shows");
    QTest::newRow("a key in the field") << End::KeyInTheField << 1;
    QTest::newRow("a key in another control") << End::KeyElsewhere << 1;
    QTest::newRow("another text put in") << End::TextFromElsewhere << 1;
    QTest::newRow("refused twice, one key") << End::KeyInTheField << 2;
}

void RefusedEntryCueTest::show_marksTheFieldUntilTheNextKeystroke()
{
    QFETCH(End, end);
    QFETCH(int, shows);

    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *field = new QLineEdit(QStringLiteral("abc"));
    auto *other = new QLineEdit;
    layout->addWidget(field);
    layout->addWidget(other);
    field->setAccessibleDescription(QStringLiteral("own"));
    auto *cue = new TRefusedEntryCue(field);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QPalette palette = window.palette();
    QCOMPARE(Background(field), palette.color(QPalette::Base));

    for (int i = 0; i < shows; ++i)
        cue->Show();
    QVERIFY(cue->IsShown());
    QCOMPARE(Background(field), palette.color(QPalette::Highlight));
    QCOMPARE(field->palette().color(QPalette::Text), palette.color(QPalette::HighlightedText));
    // The selected text, shown the other way round, keeps its contrast on the mark.
    QCOMPARE(field->palette().color(QPalette::Highlight), palette.color(QPalette::Text));
    QCOMPARE(field->accessibleDescription(), ProgramText("TRefusedEntryCue", "Значение «%1» не сохранено: нужно целое число").arg("abc"));
    // Neither the release of the key that was refused nor a move of the mouse ends it.
    QTest::sendKeyEvent(QTest::Release, field, Qt::Key_Return, QString(), Qt::NoModifier);
    QTest::mouseMove(field);
    QVERIFY(cue->IsShown());

    switch (end) {
    case End::KeyInTheField:
        QTest::keyClick(field, Qt::Key_Right);
        break;
    case End::KeyElsewhere:
        QTest::keyClick(other, Qt::Key_A);
        break;
    case End::TextFromElsewhere:
        field->setText(QStringLiteral("5"));
        break;
    }
    QVERIFY(!cue->IsShown());
    QCOMPARE(Background(field), palette.color(QPalette::Base));
    QCOMPARE(field->accessibleDescription(), QStringLiteral("own"));
    // Inherited again: the field follows the window's palette as before.
    QVERIFY(!field->testAttribute(Qt::WA_SetPalette));
    QTest::keyClick(field, Qt::Key_Left);
    QVERIFY(!cue->IsShown());
}

void RefusedEntryCueTest::ownPalette_comesBackAsItWas()
{
    QLineEdit field(QStringLiteral("x"));
    QPalette own = field.palette();
    own.setColor(QPalette::Base, Qt::yellow);
    field.setPalette(own);
    TRefusedEntryCue cue(&field);
    cue.Show();
    QCOMPARE(field.palette().color(QPalette::Base), own.color(QPalette::Highlight));
    QTest::keyClick(&field, Qt::Key_End);
    QCOMPARE(field.palette().color(QPalette::Base), QColor(Qt::yellow));
    QVERIFY(field.testAttribute(Qt::WA_SetPalette));
}

QTEST_MAIN(RefusedEntryCueTest)
#include "test_refusedentrycue.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// The keys that browse the steps from the value and comment fields, and the
// step each takes the slider to.

#include <QtTest>

#include <QKeyEvent>
#include <QSlider>

#include "FieldBrowsing.h"

// Builds key events and a slider by hand and checks which step BrowseTarget answers with, so no
// window is needed. Each data row gives a key, its modifiers, the slider's position and whether
// its controls are inverted, and the expected target. An empty target means that the key is left
// to the text field. The declaration below lets a test data column carry that optional number.
Q_DECLARE_METATYPE(std::optional<int>)

class FieldBrowsingTest : public QObject {
    Q_OBJECT

private slots:
    void key_takesTheSliderToItsStep_withinTheRange_data();
    void key_takesTheSliderToItsStep_withinTheRange();
};

void FieldBrowsingTest::key_takesTheSliderToItsStep_withinTheRange_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("inverted");
    QTest::addColumn<std::optional<int>>("target");
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    // Holds no number: the key is not a browsing key and belongs to the field.
    const std::optional<int> field;
    // The window's slider: steps 1..99, a page of 3; the last step with a reading is 40.
    QTest::newRow("Up: forward") << int(Qt::Key_Up) << none << 10 << false << std::optional(11);
    QTest::newRow("Down: back") << int(Qt::Key_Down) << none << 10 << false << std::optional(9);
    // One page is three steps: 10 + 3 = 13.
    QTest::newRow("Page Up: a page forward") << int(Qt::Key_PageUp) << none << 10 << false << std::optional(13);
    QTest::newRow("Page Down: a page back") << int(Qt::Key_PageDown) << none << 10 << false << std::optional(7);
    QTest::newRow("inverted controls: Up goes back") << int(Qt::Key_Up) << none << 10 << true << std::optional(9);
    QTest::newRow("inverted controls: Page Down goes forward") << int(Qt::Key_PageDown) << none << 10 << true
                                                               << std::optional(13);
    // 1 - 1 = 0 lies below the range, so the target is held at 1. It is still a number and not
    // empty, so the key counts as a browsing key even when nothing moves.
    QTest::newRow("Down at the first step stays") << int(Qt::Key_Down) << none << 1 << false << std::optional(1);
    // 2 - 3 = -1, held at 1.
    QTest::newRow("Page Down near the first: the first") << int(Qt::Key_PageDown) << none << 2 << false
                                                         << std::optional(1);
    // 98 + 3 = 101, held at 99.
    QTest::newRow("Page Up near the last: the last") << int(Qt::Key_PageUp) << none << 98 << false << std::optional(99);
    // The target is 40 even from step 90, so this key can also lead back; it does not mean the
    // slider's maximum.
    QTest::newRow("Ctrl+End: the last step with a reading") << int(Qt::Key_End) << Qt::KeyboardModifiers(Qt::ControlModifier)
                                                            << 90 << false << std::optional(40);
    QTest::newRow("Ctrl+Home: the first") << int(Qt::Key_Home) << Qt::KeyboardModifiers(Qt::ControlModifier) << 50
                                          << false << std::optional(1);
    // Keypad keys carry a modifier of their own, which must not be mistaken for Shift or Ctrl.
    QTest::newRow("keypad Up, Num Lock off") << int(Qt::Key_Up) << Qt::KeyboardModifiers(Qt::KeypadModifier) << 10
                                             << false << std::optional(11);
    QTest::newRow("keypad Ctrl+End") << int(Qt::Key_End) << (Qt::ControlModifier | Qt::KeypadModifier) << 10 << false
                                     << std::optional(40);
    QTest::newRow("End alone: the field's") << int(Qt::Key_End) << none << 10 << false << field;
    QTest::newRow("Home alone: the field's") << int(Qt::Key_Home) << none << 10 << false << field;
    QTest::newRow("Shift+Up: the field's") << int(Qt::Key_Up) << Qt::KeyboardModifiers(Qt::ShiftModifier) << 10
                                           << false << field;
    QTest::newRow("Ctrl+Up: the field's") << int(Qt::Key_Up) << Qt::KeyboardModifiers(Qt::ControlModifier) << 10
                                          << false << field;
    // Adding Shift turns even a browsing combination back into the field's own key.
    QTest::newRow("Ctrl+Shift+End: the field's") << int(Qt::Key_End) << (Qt::ControlModifier | Qt::ShiftModifier) << 10
                                                 << false << field;
    QTest::newRow("Left: the field's") << int(Qt::Key_Left) << none << 10 << false << field;
    QTest::newRow("a digit: the field's") << int(Qt::Key_5) << none << 10 << false << field;
}

void FieldBrowsingTest::key_takesTheSliderToItsStep_withinTheRange()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, value);
    QFETCH(bool, inverted);
    QFETCH(std::optional<int>, target);
    QSlider slider(Qt::Horizontal);
    slider.setRange(1, 99);
    slider.setPageStep(3);
    // Swaps the direction of the arrow and page keys, which BrowseTarget has to take into account.
    slider.setInvertedControls(inverted);
    slider.setValue(value);
    const QKeyEvent event(QEvent::KeyPress, key, modifiers);
    // The event is never sent, and the slider only supplies its state. The 40 is the last step
    // with a reading, which Ctrl+End rows expect.
    QCOMPARE(BrowseTarget(event, slider, 40), target);
}

QTEST_MAIN(FieldBrowsingTest)
#include "test_fieldbrowsing.moc"

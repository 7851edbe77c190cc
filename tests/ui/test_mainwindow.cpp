// SPDX-License-Identifier: GPL-3.0-or-later
#include <QtTest>

#include <QSignalSpy>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QWindow>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include "ErrorBox.h"
#include "FormDriver.h"
#include "ProgramText.h"
#include "ProgramVersion.h"
#include "Unit2.h"
#include "Unit3.h"

// Works the main window as an operator would, with keys, mouse and menu, and checks the fields,
// the slider, the focus and the pixels of the drawn chart. Each case gets a new window from init,
// while the folder for saved files is shared and emptied by cleanup. What the window has stored is
// mostly checked by saving the series and reading the file back, or by returning to the step, not
// by looking inside the window. Data functions supply the rows for the cases of the same name.
// Text typed but not stored is a recurring probe: moving to a step must replace it, and a refused
// entry must leave the stored series alone.
class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void start_showsStepOneWithValueSelectedAndEmptyChart();
    void chartShown_comesOnceAtTheFirstPaint();
    void okButton_looksAsWithTheStyleWholeOkIcon();
    void layout_controlsKeepDesignedPlaceWhenResized_data();
    void layout_controlsKeepDesignedPlaceWhenResized();
    void layout_checkBoxAndLabelLieOnTheChart();
    void menu_itemsInOrderWithShortcuts();
    void tab_cyclesThroughFocusableControlsInOrder();
    void edit2_holdsAtMostThreeCharacters();

    void enter12_storesAndMovesToStep2WithGreenLevelSegment();
    void enterUnconvertible_keepsReadingAndSelectsText_data();
    void enterUnconvertible_keepsReadingAndSelectsText();
    void enter_fromEachControlPressesOk_data();
    void enter_fromEachControlPressesOk();
    void enterAtStep99_storesAndShowsTheStoredEntry();

    void sliderKey_refreshesStepEvenWithoutMove_data();
    void sliderKey_refreshesStepEvenWithoutMove();
    void fieldKey_browsesAsTheSliderDoes_data();
    void fieldKey_browsesAsTheSliderDoes();
    void sliderClick_refreshesStepEvenWithoutMove_data();
    void sliderClick_refreshesStepEvenWithoutMove();
    void sliderDragTo25_extendsTimeAxisToThreeMinutes();
    void fixCheckBox_switchesTimeAxisToLastStep();

    void new_clearsSeriesAndReturnsToStep1_data();
    void new_clearsSeriesAndReturnsToStep1();
    void exit_closesWindow();
    void helpMenu_showsOneHelpWindowAndTheAboutWindow();

    void comment_keepsOnlyStorableText_data();
    void comment_keepsOnlyStorableText();

    void errorBox_appendsFullStopByRule_data();
    void errorBox_appendsFullStopByRule();

private:
    // The fields show step (only step 1 holds "3" and "one", as entered), the
    // value field focused with its text selected; the caller's last check.
    void ShowsStoredStep(int step);

    FormDriver d;
    // One folder for the whole run. Cases reuse fixed names such as kept.ilg in it, which works
    // because cleanup removes the files each time.
    QTemporaryDir m_dir;
};

// A failing check returns from this function only and not from the case that called it, which
// would then carry on. That is why it has to come last there.
void MainWindowTest::ShowsStoredStep(int step)
{
    // A step without a reading shows "0" and an empty comment, so the expected text is known for
    // any step but the first.
    const QString value = step == 1 ? QStringLiteral("3") : QStringLiteral("0");
    const QString comment = step == 1 ? QStringLiteral("one") : QString();
    QCOMPARE(d.TrackBar1->value(), step);
    QCOMPARE(d.Label1->text(), QString::number(step));
    QCOMPARE(d.Edit2->text(), value);
    QCOMPARE(d.Edit1->text(), comment);
    QCOMPARE(QApplication::focusWidget(), d.Edit2);
    QCOMPARE(d.Edit2->selectedText(), value);
}

void MainWindowTest::initTestCase()
{
    // The save dialog keeps its history in the user's settings; not ours to touch.
    QStandardPaths::setTestModeEnabled(true);
    // The chart's labels must not depend on the machine running the tests.
    QLocale::setDefault(QLocale::c());
    // One case closes the window through the menu. Without this the application would be told to
    // quit while other cases still have to run.
    QApplication::setQuitOnLastWindowClosed(false);
    QVERIFY(m_dir.isValid());
}

void MainWindowTest::init()
{
    d.Start();
}

void MainWindowTest::cleanup()
{
    d.form.reset();
    // A file left behind would belong to somebody else as far as the next window knows, and saving
    // under the same name would raise the question about replacing it.
    for (const QString &name : QDir(m_dir.path()).entryList(QDir::Files))
        QFile::remove(m_dir.filePath(name));
}

void MainWindowTest::start_showsStepOneWithValueSelectedAndEmptyChart()
{
    // Taken from the native window and not from windowTitle(), because Qt resolves a "[*]" marker
    // for the modified state only in the title it passes on.
    QCOMPARE(d.form->windowHandle()->title(), QStringLiteral("Ormivo ILVOR Vidaz Software v.") + QString::fromUtf8(ProgramVersion));
    QCOMPARE(d.TrackBar1->value(), 1);
    QCOMPARE(d.Label1->text(), QStringLiteral("1"));
    QCOMPARE(d.Edit2->text(), QStringLiteral("0"));
    // The text is selected from the start, so the first digit typed replaces the 0 and does not
    // join it.
    QCOMPARE(d.Edit2->selectedText(), QStringLiteral("0"));
    QCOMPARE(QApplication::focusWidget(), d.Edit2);
    QCOMPARE(d.Edit1->text(), QString());
    QVERIFY(!d.CheckBox1->isChecked());

    const QImage chart = d.Chart();
    QCOMPARE(MinutesOnTimeAxis(chart), 1);
    // The range -5..5 puts the zero line at y 205.
    QCOMPARE(chart.pixel(400, 205) & 0xFFFFFF, 0u);
    // The four band colours belong to drawn readings. A single pixel of one of them would mean
    // that an empty series draws a curve.
    for (const Rgb band : {Band::Red, Band::Yellow, Band::Green, Band::Blue})
        QCOMPARE(CountPixels(chart, band), 0);
}

// The program's start waits for it before the recovery folder's work.
void MainWindowTest::chartShown_comesOnceAtTheFirstPaint()
{
    // Counts the chart's paint events as they arrive.
    class PaintCount : public QObject {
    public:
        int Paints = 0;

    protected:
        // An event filter runs before the widget handles the event, so the paint in progress is
        // already counted when something is emitted from within it.
        bool eventFilter(QObject *, QEvent *event) override
        {
            // The comparison adds 1 for a paint event and 0 for any other.
            Paints += event->type() == QEvent::Paint;
            // Returning true would swallow the event, and the chart would never be painted.
            return false;
        }
    };

    // Has a window of its own, because the one from init has already been shown and the signal
    // could have come before anyone listened.
    TForm1 form;
    QSignalSpy shown(&form, &TForm1::ChartShown);
    auto *chart = form.findChild<QWidget *>(QStringLiteral("PaintBox1"));
    PaintCount count;
    chart->installEventFilter(&count);
    // Starts at -1, so a signal that never came differs from one that came before any paint, which
    // would give 0.
    int paintsWhenShown = -1;
    QObject::connect(&form, &TForm1::ChartShown, [&] { paintsWhenShown = count.Paints; });
    QCoreApplication::processEvents();
    // Constructing the window and running its pending events must not be enough. The signal is
    // tied to the chart being painted.
    QCOMPARE(shown.count(), 0);

    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTRY_COMPARE(shown.count(), 1);
    // Exactly 1 means the signal came with the first paint: neither ahead of it, which would give
    // 0, nor after a second one.
    QCOMPARE(paintsWhenShown, 1);

    // Later paints, whole or in part, say nothing more.
    chart->repaint();
    form.findChild<QPushButton *>(QStringLiteral("Redraw"))->click();
    // Unlike repaint, an update is only posted, so the pending events have to run before the count
    // is final.
    QCoreApplication::processEvents();
    QCOMPARE(shown.count(), 1);
}

// The window sets a lighter icon where no screen scales; it must draw the same.
void MainWindowTest::okButton_looksAsWithTheStyleWholeOkIcon()
{
    // The button is captured as the window set it up, before the icon is exchanged below.
    const QImage shown = d.BitBtn1->grab().toImage();
    d.BitBtn1->setIcon(d.BitBtn1->style()->standardIcon(QStyle::SP_DialogOkButton));
    QCOMPARE(d.BitBtn1->grab().toImage(), shown);
    d.BitBtn1->setIcon(QIcon());
    // The control check: without an icon the picture must differ. Otherwise the equality above
    // would also hold for a button that draws no icon at all.
    QVERIFY(d.BitBtn1->grab().toImage() != shown);
}

void MainWindowTest::layout_controlsKeepDesignedPlaceWhenResized_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("designed");
    QTest::addColumn<bool>("caption"); // may widen to fit its caption

    // Places are relative to the window's client area. The last column is true just for the
    // controls that consist of a caption, whose width depends on the font.
    QTest::newRow("StaticText1") << "StaticText1" << QRect(15, 10, 89, 17) << true;
    QTest::newRow("Edit2") << "Edit2" << QRect(24, 33, 73, 31) << false;
    QTest::newRow("BitBtn1") << "BitBtn1" << QRect(108, 33, 93, 31) << false;
    QTest::newRow("Bevel2") << "Bevel2" << QRect(216, 0, 2, 83) << false;
    QTest::newRow("Label2") << "Label2" << QRect(234, 9, 65, 13) << true;
    QTest::newRow("Edit1") << "Edit1" << QRect(236, 35, 568, 21) << false;
    QTest::newRow("Redraw") << "Redraw" << QRect(752, 9, 75, 17) << false;
    QTest::newRow("Bevel1") << "Bevel1" << QRect(8, 82, 819, 457) << false;
    QTest::newRow("TrackBar1") << "TrackBar1" << QRect(8, 90, 720, 47) << false;
    QTest::newRow("Label1") << "Label1" << QRect(734, 94, 13, 25) << true;
    QTest::newRow("Label4") << "Label4" << QRect(766, 94, 36, 25) << true;
    QTest::newRow("PaintBox1") << "PaintBox1" << QRect(18, 138, 801, 395) << false;
    QTest::newRow("Label3") << "Label3" << QRect(729, 139, 61, 13) << true;
    QTest::newRow("CheckBox1") << "CheckBox1" << QRect(672, 174, 141, 17) << true;
}

// Captions may widen their controls to fit a face wider than the designed one; nothing
// else may differ from the design, at any window size.
void MainWindowTest::layout_controlsKeepDesignedPlaceWhenResized()
{
    QFETCH(QString, name);
    QFETCH(QRect, designed);
    QFETCH(bool, caption);
    // The QByteArray made by toLatin1 lives until the end of this statement, so its pointer may be
    // passed to Find but not kept.
    QWidget *control = d.Find<QWidget>(name.toLatin1().constData());
    const QWidget *client = d.form->centralWidget();
    // The limits are the right and bottom edges of Bevel1, the frame around the chart: 8 + 819 =
    // 827 and 82 + 457 = 539.
    QVERIFY2(client->width() >= 827 && client->height() >= 539, "the client area must hold the chart's frame");

    // The size at the start, one far too small and one far larger. A layout that shrinks,
    // stretches or moves its controls would show in at least one of them.
    for (const QSize size : {d.form->size(), QSize(400, 300), QSize(1200, 900)}) {
        d.form->resize(size);
        QCoreApplication::processEvents();
        // Mapped to the client area, since a control may have another parent, and its own pos()
        // would then count from there.
        const QRect shown(control->mapTo(client, QPoint(0, 0)), control->size());
        QCOMPARE(shown.topLeft(), designed.topLeft());
        QCOMPARE(shown.height(), designed.height());
        if (caption) {
            QVERIFY2(shown.width() >= designed.width(), qPrintable(QString::number(shown.width())));
            // QRect::right() is left + width - 1, so 826 is the last column inside the frame.
            // CheckBox1 as designed ends at 672 + 141 - 1 = 812 and may grow by 14 pixels.
            QVERIFY2(shown.right() < 827, "a widened caption must stay inside the window's frame");
        } else {
            QCOMPARE(shown.width(), designed.width());
        }
    }
    // Redraw keeps its designed place but stays hidden. All the other controls in the table have
    // to be visible.
    QCOMPARE(control->isVisible(), name != u"Redraw");
}

void MainWindowTest::layout_checkBoxAndLabelLieOnTheChart()
{
    QWidget *client = d.form->centralWidget();
    for (const char *name : {"CheckBox1", "Label3"}) {
        QWidget *control = d.Find<QWidget>(name);
        const QPoint centre = control->mapTo(client, control->rect().center());
        // childAt returns the topmost visible child at that point. If the chart covered the label
        // or the check box, this would be the chart and not the control.
        QWidget *top = client->childAt(centre);
        QVERIFY2(top == control || control->isAncestorOf(top), name);
    }
}

void MainWindowTest::menu_itemsInOrderWithShortcuts()
{
    const QList<QAction *> menus = d.form->menuBar()->actions();
    QCOMPARE(menus.size(), 4);
    // The captions as they read; their mnemonics are the accessibility tests'.
    const auto caption = [](const QAction *action) { return QString(action->text()).remove(u'&'); };
    const auto text = [](const char *source) { return ProgramText("TForm1", source).remove(u'&'); };
    QCOMPARE(caption(menus[0]), text("&Файл"));
    QCOMPARE(caption(menus[1]), text("&Правка"));
    QCOMPARE(menus[1]->menu()->objectName(), QStringLiteral("EditMenu"));
    QCOMPARE(caption(menus[2]), text("&Анализ"));
    QCOMPARE(caption(menus[3]), QStringLiteral("?"));

    // Each item as its name, its caption and all its shortcuts.
    const auto items = [&caption](const QAction *menu) {
        QStringList shown;
        for (const QAction *item : menu->menu()->actions()) {
            QStringList keys;
            for (const QKeySequence &key : item->shortcuts())
                keys << key.toString();
            // An item without shortcuts ends in a blank after its caption, and one without an
            // object name begins with a blank. The expected strings are built the same way, so
            // these blanks must stay.
            shown << (item->isSeparator() ? QStringLiteral("-")
                                          : item->objectName() + u' ' + caption(item) + u' ' + keys.join(QStringLiteral(", ")));
        }
        return shown;
    };
    const auto item = [&text](const char *name, const char *source, const char *keys) {
        return QString::fromUtf8(name) + u' ' + text(source) + u' ' + QString::fromUtf8(keys);
    };
    // The whole list is compared, separators included, so an item added, moved or given another
    // shortcut fails here. The submenu of recent files has no name on its action, hence the empty
    // first argument.
    QCOMPARE(items(menus[0]), QStringList({item("N8", "&Новый", "Ctrl+N"), item("N2", "&Открыть...", "F2, Ctrl+O"),
                                           item("N3", "&Сохранить...", "Ctrl+S"), "-",
                                           item("ExportChartItem", "Экспорт &графика...", ""),
                                           item("ExportCsvItem", "&Экспорт в CSV...", ""),
                                           item("ExportProtocolItem", "Экспорт п&ротокола (PDF)...", ""),
                                           item("PreviewItem", "Предвари&тельный просмотр...", ""),
                                           item("PrintItem", "&Печать...", "Ctrl+P"), "-",
                                           item("", "Последние &файлы", ""), "-", item("N4", "&Выход", "Ctrl+Q")}));
    QCOMPARE(items(menus[1]), QStringList({item("UndoItem", "&Отменить", "Ctrl+Z"),
                                           item("RedoItem", "&Повторить", "Ctrl+Y, Ctrl+Shift+Z"), "-",
                                           item("CopyChartItem", "&Копировать график", "Ctrl+Shift+C"), "-",
                                           item("ClearStepItem", "О&чистить шаг", "Ctrl+Shift+Del"),
                                           item("ReadingsTableItem", "&Таблица показаний", "Ctrl+T")}));
    QCOMPARE(items(menus[2]), QStringList({item("CompareItem", "&Сравнить с...", ""),
                                           item("RemoveComparisonItem", "&Убрать сравнение", ""), "-",
                                           item("PhaseSummaryItem", "Сво&дка по фазам...", "Ctrl+Shift+F")}));
    // The language entry takes its text from another translation context than TForm1, so it is put
    // together by hand, with the blanks that stand for its empty name and shortcuts.
    QCOMPARE(items(menus[3]), QStringList({item("N6", "&Помощь", "F1"), item("N7", "&О программе", ""), "-",
                                           u' ' + ProgramText("LanguageMenu", "&Язык интерфейса").remove(u'&') + u' '}));
}

void MainWindowTest::tab_cyclesThroughFocusableControlsInOrder()
{
    d.TrackBar1->setFocus();
    QStringList visited;
    for (int i = 0; i < 5; ++i) {
        // The key goes to whichever control has the focus at the moment, so each press continues
        // from where the last one led.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    // Five presses from the slider end on the slider again, so the cycle holds these five controls
    // and no others.
    QCOMPARE(visited, QStringList({"Edit2", "Edit1", "BitBtn1", "CheckBox1", "TrackBar1"}));
}

void MainWindowTest::edit2_holdsAtMostThreeCharacters()
{
    // Typed key by key, so the limit has to stop the fourth digit as it comes: "1234" leaves
    // "123".
    FormDriver::Type(d.Edit2, QStringLiteral("1234"));
    QCOMPARE(d.Edit2->text(), QStringLiteral("123"));
}

void MainWindowTest::enter12_storesAndMovesToStep2WithGreenLevelSegment()
{
    d.Enter(QStringLiteral("12"), QStringLiteral("начало"));

    QCOMPARE(d.TrackBar1->value(), 2);
    QCOMPARE(d.Label1->text(), QStringLiteral("2"));
    QCOMPARE(d.Edit2->text(), QStringLiteral("0"));
    QCOMPARE(d.Edit2->selectedText(), QStringLiteral("0"));
    QCOMPARE(QApplication::focusWidget(), d.Edit2);
    QCOMPARE(d.Edit1->text(), QString());

    // Range 1..12: the reading lies on the top of the plot, level from x 40 to step 1 at x 114.
    const QImage chart = d.Chart();
    const QRgb green = ToQRgb(Band::Green);
    // The two points lie just inside the ends of the level segment, which runs from x 40 to x 114.
    // The third, at x 120, lies just past its end.
    QCOMPARE(chart.pixel(41, 80), green);
    QCOMPARE(chart.pixel(112, 80), green);
    QVERIFY2(chart.pixel(120, 80) != green, "the curve must end at step 1");

    // Going back to step 1 shows what was stored there. The empty fields seen so far belong to
    // step 2.
    QCOMPARE(d.FieldsAt(1), QStringList({"12", "начало"}));
}

void MainWindowTest::enterUnconvertible_keepsReadingAndSelectsText_data()
{
    QTest::addColumn<bool>("hadReading");
    QTest::addColumn<QString>("typed");
    QTest::newRow("ab at a fresh step 3") << false << QStringLiteral("ab");
    QTest::newRow("ab at step 3 holding 3") << true << QStringLiteral("ab");
    QTest::newRow("blank at step 3 holding 3") << true << QStringLiteral(" ");
    QTest::newRow("sign only") << true << QStringLiteral("-");
    // A number followed by something else must be refused as a whole and not cut down to 12.
    QTest::newRow("decimal comma") << false << QStringLiteral("12,");
}

void MainWindowTest::enterUnconvertible_keepsReadingAndSelectsText()
{
    QFETCH(bool, hadReading);
    QFETCH(QString, typed);
    // Two entries lead from step 1 to step 3, and a third, if made, to step 4. The Left key then
    // goes back, so both kinds of row reach step 3, with or without a reading there.
    d.Enter(QStringLiteral("1"));
    d.Enter(QStringLiteral("2"));
    if (hadReading) {
        d.Enter(QStringLiteral("3"), QStringLiteral("kept"));
        QTest::keyClick(d.TrackBar1, Qt::Key_Left);
    }
    QCOMPARE(d.TrackBar1->value(), 3);
    // The expected series is built by hand from the entries made so far. Anything the refused
    // entry stored would make the saved file differ from it.
    TPotentialSeries before;
    before.Values[1] = 1;
    before.Values[2] = 2;
    if (hadReading) {
        before.Values[3] = 3;
        before.Comments[3] = "kept";
    }

    // A comment is typed along with the bad value. It must not be stored either: an entry is taken
    // whole or not at all.
    FormDriver::Type(d.Edit1, QStringLiteral("lost"));
    FormDriver::Type(d.Edit2, typed);
    QTest::keyClick(d.Edit2, Qt::Key_Return);

    QCOMPARE(d.TrackBar1->value(), 3);
    QCOMPARE(d.Label1->text(), QStringLiteral("3"));
    QCOMPARE(QApplication::focusWidget(), d.Edit2);
    QCOMPARE(d.Edit2->selectedText(), typed);
    // Marked, in the colours of selected text, until the next keystroke.
    const QPalette palette = d.form->palette();
    // The sample lies 6 pixels from the right edge at half height, beyond the short text, so it
    // hits the field's background and not a letter.
    const auto background = [this] {
        const QImage field = d.Edit2->grab().toImage();
        return field.pixelColor(field.width() - 6, field.height() / 2);
    };
    QCOMPARE(background(), palette.color(QPalette::Highlight));
    // End moves the cursor without changing the text, so the mark goes away while what was typed
    // can still be corrected.
    QTest::keyClick(d.Edit2, Qt::Key_End);
    QCOMPARE(background(), palette.color(QPalette::Base));
    QCOMPARE(d.Edit2->text(), typed);
    const TPotentialSeries saved = d.SavedSeries(m_dir.filePath("kept.ilg"));
    // All steps are compared, not just step 3, so a reading stored under a wrong step would be
    // found too.
    QCOMPARE(saved.Values, before.Values);
    QCOMPARE(saved.Comments, before.Comments);
}

void MainWindowTest::enter_fromEachControlPressesOk_data()
{
    QTest::addColumn<QString>("control");
    // Keys and modifiers travel as int. A value streamed into a row must have exactly the type of
    // its column, which is why the rows convert the enum values.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");

    const int keypad = Qt::KeypadModifier;
    QTest::newRow("value field, Enter") << "Edit2" << int(Qt::Key_Return) << 0;
    QTest::newRow("value field, keypad Enter") << "Edit2" << int(Qt::Key_Enter) << keypad;
    QTest::newRow("comment field, Enter") << "Edit1" << int(Qt::Key_Return) << 0;
    QTest::newRow("comment field, keypad Enter") << "Edit1" << int(Qt::Key_Enter) << keypad;
    QTest::newRow("slider, Enter") << "TrackBar1" << int(Qt::Key_Return) << 0;
    QTest::newRow("slider, keypad Enter") << "TrackBar1" << int(Qt::Key_Enter) << keypad;
    QTest::newRow("check box, Enter") << "CheckBox1" << int(Qt::Key_Return) << 0;
    QTest::newRow("check box, keypad Enter") << "CheckBox1" << int(Qt::Key_Enter) << keypad;
    QTest::newRow("OK button, Enter") << "BitBtn1" << int(Qt::Key_Return) << 0;
}

void MainWindowTest::enter_fromEachControlPressesOk()
{
    QFETCH(QString, control);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    // Both fields are filled before the focus moves to the control under test, so Enter from there
    // has to store text that was typed elsewhere.
    FormDriver::Type(d.Edit1, QStringLiteral("note"));
    FormDriver::Type(d.Edit2, QStringLiteral("-7"));
    QWidget *target = d.Find<QWidget>(control.toLatin1().constData());
    target->setFocus();

    QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));

    QCOMPARE(d.TrackBar1->value(), 2);
    QVERIFY2(!d.CheckBox1->isChecked(), "Enter must not toggle the check box");
    // The minus sign has to survive the way into the series and back: negative readings are valid.
    QCOMPARE(d.FieldsAt(1), QStringList({"-7", "note"}));
}

// The window stays at step 99 and shows at once what it stored there: the
// reading as stored, not as typed, and the chart with it.
void MainWindowTest::enterAtStep99_storesAndShowsTheStoredEntry()
{
    d.Enter(QStringLiteral("5"));
    // End takes the slider to its last position. Reaching step 99 by entries would take 98 of
    // them.
    QTest::keyClick(d.TrackBar1, Qt::Key_End);
    QCOMPARE(d.TrackBar1->value(), 99);
    // The 5 stored at step 1 is not drawn in red, so the red found further down can only come from
    // the 30.
    QCOMPARE(CountPixels(d.Chart(), Band::Red), 0);

    // The leading blank is accepted but not kept. The field then shows "30", which tells the
    // stored reading from the typed text.
    d.Enter(QStringLiteral(" 30"), QStringLiteral("last"));
    QCOMPARE(d.TrackBar1->value(), 99);
    QCOMPARE(d.Label1->text(), QStringLiteral("99"));
    QCOMPARE(d.Edit2->text(), QStringLiteral("30"));
    QCOMPARE(d.Edit2->selectedText(), QStringLiteral("30"));
    QCOMPARE(QApplication::focusWidget(), d.Edit2);
    QCOMPARE(d.Edit1->text(), QStringLiteral("last"));
    QVERIFY2(CountPixels(d.Chart(), Band::Red) > 0, "the chart must show the reading 30 at step 99");

    // Entered without a comment over an entry that had one. The new entry replaces both parts, so
    // "last" must be gone and not left beside the 9.
    d.Enter(QStringLiteral("9"));
    QCOMPARE(d.TrackBar1->value(), 99);
    QCOMPARE(d.Edit2->text(), QStringLiteral("9"));
    QCOMPARE(d.Edit1->text(), QString());
    const TPotentialSeries saved = d.SavedSeries(m_dir.filePath("last.ilg"));
    QCOMPARE(saved.Values[1], 5);
    QCOMPARE(saved.Values[99], 9);
    QCOMPARE(saved.Comments[99], std::string());
    QCOMPARE(saved.LastStep, 99);
}

void MainWindowTest::sliderKey_refreshesStepEvenWithoutMove_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("to");

    QTest::newRow("right arrow at 4") << 4 << int(Qt::Key_Right) << 5;
    QTest::newRow("left arrow at 4") << 4 << int(Qt::Key_Left) << 3;
    // Page keys move by three steps, and Page Up goes towards later ones: 4 + 3 = 7, while Page
    // Down gives 4 - 3 = 1.
    QTest::newRow("page up at 4") << 4 << int(Qt::Key_PageUp) << 7;
    QTest::newRow("page down at 4") << 4 << int(Qt::Key_PageDown) << 1;
    // 2 - 3 would be -1, and the slider stops at its lower end, 1.
    QTest::newRow("page down at 2, clamped") << 2 << int(Qt::Key_PageDown) << 1;
    QTest::newRow("end at 4") << 4 << int(Qt::Key_End) << 99;
    // In these last rows the slider's value does not change, so a refresh tied to a change of
    // value would never happen. The fields must be refreshed all the same.
    QTest::newRow("home at 1, no move") << 1 << int(Qt::Key_Home) << 1;
    QTest::newRow("left arrow at 1, no move") << 1 << int(Qt::Key_Left) << 1;
    QTest::newRow("right arrow at 99, no move") << 99 << int(Qt::Key_Right) << 99;
}

// Every user action on the slider refreshes the fields from the stored step,
// dropping what was typed and not stored, even when the position stays.
void MainWindowTest::sliderKey_refreshesStepEvenWithoutMove()
{
    QFETCH(int, from);
    QFETCH(int, key);
    QFETCH(int, to);
    d.Enter(QStringLiteral("3"), QStringLiteral("one"));
    // Set from code and not by a key, so the step under test is reached before the unstored text
    // is typed.
    d.TrackBar1->setValue(from);
    d.TypeUnstored();
    d.TrackBar1->setFocus();

    QTest::keyClick(d.TrackBar1, Qt::Key(key));

    ShowsStoredStep(to);
}

void MainWindowTest::fieldKey_browsesAsTheSliderDoes_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("to"); // 0: the key is the field's own

    const int none = Qt::NoModifier;
    const int ctrl = Qt::ControlModifier;
    for (const char *field : {"Edit2", "Edit1"}) {
        // Streams the field into the row and returns it for the other four columns. The return
        // type must be a reference, as a QTestData cannot be copied.
        const auto row = [field](const char *name) -> QTestData & { return QTest::addRow("%s, %s", field, name) << QString::fromLatin1(field); };
        row("up at 4") << 4 << int(Qt::Key_Up) << none << 5;
        row("down at 4") << 4 << int(Qt::Key_Down) << none << 3;
        row("page up at 4") << 4 << int(Qt::Key_PageUp) << none << 7;
        row("page down at 4") << 4 << int(Qt::Key_PageDown) << none << 1;
        // 98 + 3 = 101 is past the end, so the step becomes 99.
        row("page up at 98, clamped") << 98 << int(Qt::Key_PageUp) << none << 99;
        row("down at 1, no move") << 1 << int(Qt::Key_Down) << none << 1;
        // The goal is 30 because the test visits step 30 first. The slider's own End would go to
        // 99.
        row("ctrl+end to the last step") << 4 << int(Qt::Key_End) << ctrl << 30;
        row("ctrl+home to step 1") << 20 << int(Qt::Key_Home) << ctrl << 1;
        row("keypad up") << 4 << int(Qt::Key_Up) << int(Qt::KeypadModifier) << 5;
        row("end stays the field's") << 4 << int(Qt::Key_End) << none << 0;
        row("shift+up stays the field's") << 4 << int(Qt::Key_Up) << int(Qt::ShiftModifier) << 0;
    }
}

// The slider's keys from either field: the fields show the stored step, typed
// text not stored is replaced, the value field has the focus with its text
// selected, and Ctrl+End goes to the last step, not to step 99.
void MainWindowTest::fieldKey_browsesAsTheSliderDoes()
{
    QFETCH(QString, field);
    QFETCH(int, from);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, to);
    d.Enter(QStringLiteral("3"), QStringLiteral("one"));
    // Going to 30 and back makes 30 the last step. From 4, Ctrl+End then has to land on 30, which
    // differs from both the start and the slider's end.
    d.TrackBar1->setValue(30);
    d.TrackBar1->setValue(from);
    d.TypeUnstored();
    auto *edit = d.Find<QLineEdit>(field.toLatin1().constData());
    edit->setFocus();

    QTest::keyClick(edit, Qt::Key(key), Qt::KeyboardModifiers(modifiers));

    // The key belongs to the field here: the step stays, and the unstored 77 and "draft" must
    // still be there, with the focus where it was.
    if (to == 0) {
        QCOMPARE(d.TrackBar1->value(), from);
        QCOMPARE(d.Edit2->text(), QStringLiteral("77"));
        QCOMPARE(d.Edit1->text(), QStringLiteral("draft"));
        QCOMPARE(QApplication::focusWidget(), edit);
        return;
    }
    ShowsStoredStep(to);
}

void MainWindowTest::sliderClick_refreshesStepEvenWithoutMove_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<QString>("where");
    QTest::addColumn<int>("to");

    QTest::newRow("on the thumb") << 40 << "thumb" << 40;
    // A click beside the thumb moves by one page of three steps and not to the point clicked: 40
    // becomes 43.
    QTest::newRow("right of the thumb") << 40 << "right" << 43;
    QTest::newRow("right of the thumb at 99") << 99 << "right" << 99;
    QTest::newRow("left of the thumb at 1") << 1 << "left" << 1;
}

void MainWindowTest::sliderClick_refreshesStepEvenWithoutMove()
{
    QFETCH(int, from);
    QFETCH(QString, where);
    QFETCH(int, to);
    d.TrackBar1->setValue(from);
    d.TypeUnstored();

    const QRect thumb = d.SliderThumb();
    QPoint point = thumb.center();
    // The point is 20 pixels past the thumb but kept within the widget, as there may be less room
    // than that when the thumb stands at an end.
    if (where == u"right")
        point.rx() = std::min(thumb.right() + 20, d.TrackBar1->width() - 1);
    else if (where == u"left")
        point.rx() = std::max(thumb.left() - 20, 0);
    QTest::mouseClick(d.TrackBar1, Qt::LeftButton, {}, point);

    QCOMPARE(d.TrackBar1->value(), to);
    QCOMPARE(d.Label1->text(), QString::number(to));
    // Nothing was stored in this case, so every step shows 0. Finding it in place of the typed
    // text means the fields were refreshed, also where the step stayed the same.
    QCOMPARE(d.Edit2->text(), QStringLiteral("0"));
    QCOMPARE(d.Edit1->text(), QString());
    QCOMPARE(QApplication::focusWidget(), d.Edit2);
}

void MainWindowTest::sliderDragTo25_extendsTimeAxisToThreeMinutes()
{
    d.DragSlider(25);

    QCOMPARE(d.TrackBar1->value(), 25);
    QCOMPARE(d.Label1->text(), QStringLiteral("25"));
    QCOMPARE(MinutesOnTimeAxis(d.Chart()), 3);
    QCOMPARE(QApplication::focusWidget(), d.Edit2);

    // Step 25 has become the last: the fixed time axis still spans it from step 1.
    d.DragSlider(1);
    // The slider is back at step 1 here. With the box ticked the axis must depend on the last
    // step, 25, and not on the position, so it shows three minutes as before.
    QTest::mouseClick(d.CheckBox1, Qt::LeftButton);
    QCOMPARE(MinutesOnTimeAxis(d.Chart()), 3);
}

void MainWindowTest::fixCheckBox_switchesTimeAxisToLastStep()
{
    // The drag to 40 makes that the last step. The one back to 5 parts the position from it, so
    // the two modes of the axis give different lengths: one minute for 5 and five for 40.
    d.DragSlider(40);
    d.DragSlider(5);
    QCOMPARE(MinutesOnTimeAxis(d.Chart()), 1);

    QTest::mouseClick(d.CheckBox1, Qt::LeftButton);
    QVERIFY(d.CheckBox1->isChecked());
    QCOMPARE(MinutesOnTimeAxis(d.Chart()), 5);

    // While fixed, moving beyond LastStep does not extend it.
    d.DragSlider(60);
    QCOMPARE(MinutesOnTimeAxis(d.Chart()), 5);

    QTest::mouseClick(d.CheckBox1, Qt::LeftButton);
    // With the box cleared the axis follows the slider again, which still stands at 60: seven
    // minutes in place of the five for step 40.
    QCOMPARE(MinutesOnTimeAxis(d.Chart()), 7);
}

void MainWindowTest::new_clearsSeriesAndReturnsToStep1_data()
{
    QTest::addColumn<int>("step");
    QTest::newRow("at step 12") << 12;
    // With the slider already at 1, New does not move it, so the fields have to be refreshed
    // without a change of position.
    QTest::newRow("at step 1") << 1;
}

void MainWindowTest::new_clearsSeriesAndReturnsToStep1()
{
    QFETCH(int, step);
    // Eleven entries, from 3 at step 1 to 33 at step 11, leave the window at step 12. The first
    // row therefore starts where the entries end.
    for (int i = 1; i <= 11; ++i)
        d.Enter(QString::number(i * 3), QStringLiteral("c%1").arg(i));
    d.TrackBar1->setValue(step);
    // Red must be there before New, or its absence afterwards would mean nothing.
    QVERIFY(CountPixels(d.Chart(), Band::Red) > 0);
    // Typed but not stored. New has to replace this text as well as the stored readings.
    FormDriver::Type(d.Edit2, QStringLiteral("55"));

    // Sent to the value field, since that is where the operator's focus is. The shortcut has to
    // work from there and not end up as text.
    QTest::keyClick(d.Edit2, Qt::Key_N, Qt::ControlModifier);

    QCOMPARE(d.TrackBar1->value(), 1);
    QCOMPARE(d.Label1->text(), QStringLiteral("1"));
    // The fields show the fresh step 1, also when the slider was already there.
    QCOMPARE(d.Edit2->text(), QStringLiteral("0"));
    QCOMPARE(d.Edit2->selectedText(), QStringLiteral("0"));
    QCOMPARE(d.Edit1->text(), QString());

    const QImage chart = d.Chart();
    QCOMPARE(MinutesOnTimeAxis(chart), 1);
    for (const Rgb band : {Band::Red, Band::Yellow, Band::Green, Band::Blue})
        QCOMPARE(CountPixels(chart, band), 0);
    // The last step is 1 again: the fixed time axis no longer reaches step 12.
    QTest::mouseClick(d.CheckBox1, Qt::LeftButton);
    QCOMPARE(MinutesOnTimeAxis(d.Chart()), 1);

    // A series as constructed is what an empty one looks like. Comparing all values and comments
    // with it finds any step that New left behind.
    const TPotentialSeries fresh;
    const TPotentialSeries saved = d.SavedSeries(m_dir.filePath("fresh.ilg"));
    QCOMPARE(saved.Values, fresh.Values);
    QCOMPARE(saved.Comments, fresh.Comments);
}

void MainWindowTest::exit_closesWindow()
{
    d.Find<QAction>("N4")->trigger();
    QVERIFY(!d.form->isVisible());
}

void MainWindowTest::helpMenu_showsOneHelpWindowAndTheAboutWindow()
{
    QTest::keyClick(d.Edit2, Qt::Key_F1);
    // The help and about windows are found as children of the main window, so both are counted
    // without keeping a pointer to either.
    const QList<TForm2 *> help = d.form->findChildren<TForm2 *>();
    QCOMPARE(help.size(), 1);
    QVERIFY(QTest::qWaitForWindowActive(help[0]));

    // A window counts as active while one it owns is, so ask the application.
    d.form->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), d.form.get());
    QTest::keyClick(d.Edit2, Qt::Key_F1);
    // The second F1 must bring the existing help window forward and not make another.
    QCOMPARE(d.form->findChildren<TForm2 *>().size(), 1);
    QTRY_COMPARE(QApplication::activeWindow(), help[0]);

    d.Find<QAction>("N7")->trigger();
    const QList<TForm3 *> about = d.form->findChildren<TForm3 *>();
    QCOMPARE(about.size(), 1);
    QVERIFY(QTest::qWaitForWindowActive(about[0]));
    QVERIFY2(help[0]->isVisible(), "the windows are not modal: the help window stays open");

    // Back in the main window the value field is ready for typing again.
    d.form->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), d.form.get());
    // Returning to the main window puts the focus into the value field with its text selected, so
    // the next digit typed replaces the old value.
    QCOMPARE(QApplication::focusWidget(), d.Edit2);
    QCOMPARE(d.Edit2->selectedText(), d.Edit2->text());
}

void MainWindowTest::comment_keepsOnlyStorableText_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<bool>("paste");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("cursorAfter");

    // The cursor ends after the characters that were kept, not after those that were pasted: of
    // seven, the line feed is dropped and the position is 6.
    QTest::newRow("pasted LF") << "" << 0 << true << "one\ntwo" << "onetwo" << 6;
    QTest::newRow("pasted CR LF") << "" << 0 << true << "one\r\ntwo\r\n" << "onetwo" << 6;
    QTest::newRow("pasted tab kept") << "" << 0 << true << "a\tb" << "a\tb" << 3;
    // The literal is split because a hexadecimal escape takes in all the hexadecimal digits that
    // follow, and the "b" would become part of it.
    QTest::newRow("pasted Ctrl+Z") << "" << 0 << true << "a\x1a" "b" << "ab" << 2;
    QTest::newRow("pasted Windows-1251 kept") << "" << 0 << true << "Шаг №5 € ё" << "Шаг №5 € ё" << 10;
    QTest::newRow("pasted CJK and emoji dropped") << "" << 0 << true << "x日本😀y" << "xy" << 2;
    // Two of the three pasted characters remain, so the cursor goes from 1 to 3, in front of the
    // B.
    QTest::newRow("pasted into the middle") << "AB" << 1 << true << "1\n2" << "A12B" << 3;
    QTest::newRow("typed CJK dropped") << "AB" << 1 << false << "日" << "AB" << 1;
    QTest::newRow("typed Cyrillic kept") << "AB" << 1 << false << "ж" << "AжB" << 2;
}

void MainWindowTest::comment_keepsOnlyStorableText()
{
    QFETCH(QString, before);
    QFETCH(int, cursor);
    QFETCH(bool, paste);
    QFETCH(QString, input);
    QFETCH(QString, after);
    QFETCH(int, cursorAfter);
    // The starting text is typed and the cursor placed afterwards, since typing leaves it at the
    // end.
    FormDriver::Type(d.Edit1, before);
    d.Edit1->setCursorPosition(cursor);

    if (paste) {
        // Pasting goes through the real clipboard and the usual shortcut, so the text takes the
        // operator's way into the field.
        QGuiApplication::clipboard()->setText(input);
        QTest::keyClick(d.Edit1, Qt::Key_V, Qt::ControlModifier);
    } else {
        // These characters have no key code in general. The event carries them as its text, with
        // an unknown key.
        QTest::sendKeyEvent(QTest::Click, d.Edit1, Qt::Key_unknown, input, Qt::NoModifier);
    }

    QCOMPARE(d.Edit1->text(), after);
    QCOMPARE(d.Edit1->cursorPosition(), cursorAfter);
    QTest::keyClick(d.Edit1, Qt::Key_Return);
    QCOMPARE(d.reports, QStringList());
    // The comment is stored, written to a file and read back. What the field agreed to keep must
    // come through that unchanged.
    QCOMPARE(QString::fromStdString(d.SavedSeries(m_dir.filePath("comment.ilg")).Comments[1]), after);
}

void MainWindowTest::errorBox_appendsFullStopByRule_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");

    // What decides is the last character: one whose code is above that of the full stop, 46, gets
    // a full stop added. Thus "/" (47), digits and letters do, while "-" (45), "," (44), the
    // quote, the bracket and the blank do not.
    QTest::newRow("letter") << "File not found" << "File not found.";
    QTest::newRow("digit") << "I/O error 32" << "I/O error 32.";
    QTest::newRow("quote inside") << "'x' is not a valid integer value" << "'x' is not a valid integer value.";
    QTest::newRow("slash, just above the full stop") << "a/" << "a/.";
    QTest::newRow("Cyrillic") << "Ошибка" << "Ошибка.";
    QTest::newRow("full stop") << "Done." << "Done.";
    QTest::newRow("comma") << "a," << "a,";
    QTest::newRow("exclamation mark") << "Stop!" << "Stop!";
    QTest::newRow("bracket") << "(a)" << "(a)";
    QTest::newRow("quote") << "'a'" << "'a'";
    QTest::newRow("minus, just below the full stop") << "a-" << "a-";
    QTest::newRow("blank") << "a " << "a ";
    // Ends in a quote, so nothing is added. The row is there for the tags, which must reach the
    // box as plain characters.
    QTest::newRow("markup stays text") << "'<a href=\"x\">x</a>'" << "'<a href=\"x\">x</a>'";
}

void MainWindowTest::errorBox_appendsFullStopByRule()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QString text, caption;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    // This and the icon above start with values the test does not expect, so a box that never
    // appeared fails the checks.
    Qt::TextFormat format = Qt::AutoText;
    // The watch has to exist before ShowErrorBox is called. It copies the box's properties out
    // while the box is up, as they are compared only after the call has returned.
    const MessageBoxWatch watch([&](QMessageBox *box) {
        text = box->text();
        format = box->textFormat();
        caption = box->windowTitle();
        icon = box->icon();
        buttons = box->standardButtons();
    });

    ShowErrorBox(nullptr, message);

    QCOMPARE(text, shown);
    QCOMPARE(caption, QStringLiteral("Ormivo ILVOR(G)"));
    QCOMPARE(icon, QMessageBox::Critical);
    QCOMPARE(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    // With automatic detection Qt could take a message containing tags for rich text and show a
    // link in place of what was written.
    QCOMPARE(format, Qt::PlainText);
}

QTEST_MAIN(MainWindowTest)
#include "test_mainwindow.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// The windows as assistive technology reads them in process, through Qt's
// accessibility interfaces: the names of the controls, the chart's text
// alternative and its change events, the menus' mnemonics and the keys that
// stand in for the mouse.

#include <QtTest>

#include <QAccessible>
#include <QClipboard>
#include <QDesktopServices>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include "ClickLabel.h"
#include "FormDriver.h"
#include "ProgramText.h"
#include "HelpSite.h"
#include "SeriesFile.h"
#include "Unit2.h"
#include "Unit3.h"
#include "UrlCatcher.h"

namespace {

// Holds copies of two fields and not the event, which belongs to whoever sent it and need not
// outlive the handler's call. Object serves as an identity to compare with and is not
// dereferenced, so an entry does no harm once its object is gone.
struct RecordedEvent {
    QAccessible::Event Type;
    QObject *Object;
};

// What the update handler saw while the test ran; the handler is a plain function.
QList<RecordedEvent> &Recorded()
{
    // Built on the first call and shared by the handler and the tests for the whole run, so counts
    // add up across tests unless init() empties it.
    static QList<RecordedEvent> events;
    return events;
}

// Matches the signature of Qt's update handler, which is a bare function pointer with no room for
// a context; that is why the events go to a shared list. While a handler is installed, Qt calls it
// instead of passing the event on to the platform.
void RecordEvent(QAccessibleEvent *event)
{
    Recorded().append({event->type(), event->object()});
}

int DescriptionEventsOf(const QObject *object)
{
    int count = 0;
    // The condition adds 1 when both parts hold and 0 otherwise. Other events from the same
    // object, or description changes of another control, leave the count as it is.
    for (const RecordedEvent &event : Recorded())
        count += event.Type == QAccessible::DescriptionChanged && event.Object == object;
    return count;
}

// Callers may use the result without a null check: qFatal() ends the whole run and names the
// object. The interface stays in Qt's own cache, so nobody here deletes it.
QAccessibleInterface *Accessible(QObject *object)
{
    QAccessibleInterface *interface = QAccessible::queryAccessibleInterface(object);
    if (!interface)
        qFatal("no accessible interface for %s", qPrintable(object->objectName()));
    return interface;
}

QString NameOf(QObject *object)
{
    return Accessible(object)->text(QAccessible::Name);
}

QString DescriptionOf(QObject *object)
{
    return Accessible(object)->text(QAccessible::Description);
}

// Every interface under the root that is not invisible, depth first.
void CollectShown(QAccessibleInterface *root, QList<QAccessibleInterface *> *shown)
{
    // The root itself is not added. An invisible child is skipped with its whole subtree, since
    // the recursion is reached after the test, and a null child counts as nothing shown.
    for (int i = 0; i < root->childCount(); ++i) {
        QAccessibleInterface *child = root->child(i);
        if (!child || child->state().invisible)
            continue;
        shown->append(child);
        CollectShown(child, shown);
    }
}

// Names the steps a data row wants carried out before the description is read. A new value needs a
// branch in the switch of chartDescription_followsTheShownStep() and a row in its data.
enum class Scene { Start, Entry, SliderMove, New, Open, Fixed };

} // namespace

// Data rows travel through QVariant, so a type used in addColumn() and QFETCH() has to be known to
// the meta-type system.
Q_DECLARE_METATYPE(Scene)
Q_DECLARE_METATYPE(QAccessible::Role)

class AccessibilityTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void controls_haveNamesAndRoles_data();
    void controls_haveNamesAndRoles();
    void slider_givesTheStepAsItsValue();
    void hiddenRedraw_isNotShownToAssistiveTechnology();

    void chartDescription_followsTheShownStep_data();
    void chartDescription_followsTheShownStep();
    void chartDescription_announcesEachChangeOnce();
    void refusedEntry_alertsWithTheReasonUntilTheNextKey();

    void menus_haveUniqueMnemonicsAndKeepTheirCaptionsAndShortcuts_data();
    void menus_haveUniqueMnemonicsAndKeepTheirCaptionsAndShortcuts();
    void copyChartItem_copiesTheChartFromTheValueField_ctrlCStaysTheField();

    void secondaryWindows_closeWithEscape_data();
    void secondaryWindows_closeWithEscape();
    void helpLink_reachedByTab_opensWithEnterAndSpace();

private:
    // T must be the class of the window that the menu item opens: the item is found by its object
    // name, the window by its type alone. The result is null when the form has no such child.
    template <class T>
    T *Secondary(const char *menuItem);

    // The driver is one object for the run, but init() and cleanup() give it a new form around
    // each data row. The folder below lasts until the test object goes, so files written there
    // outlive a single row.
    FormDriver d;
    QTemporaryDir m_dir;
};

// Runs once, before the first init(), so the locale, the data folder and the event handler are in
// place before the first form is built.
void AccessibilityTest::initTestCase()
{
    // The chart must not depend on the machine running the tests.
    QLocale::setDefault(QLocale::c());
    // Forms are closed and destroyed while the same application object goes on to the next test;
    // with Qt's default, closing the last window could ask the application to quit.
    QApplication::setQuitOnLastWindowClosed(false);
    QVERIFY(m_dir.isValid());
#ifdef Q_OS_WIN
    // Windows names the data folder by no variable: Qt's test folder under it.
    QStandardPaths::setTestModeEnabled(true);
#else
    // Qt looks this variable up when the data location is asked for, so setting it here, ahead of
    // the first form, keeps the run out of the user's own folder.
    qputenv("XDG_DATA_HOME", m_dir.filePath(QStringLiteral("data")).toLocal8Bit());
#endif
    // As while a screen reader listens: Qt sends its events only while the
    // platform's accessibility is active, which no public call can make it on
    // the offscreen platform; Qt's own tests switch it on the same way.
    QAccessible::installUpdateHandler(RecordEvent);
    // Reached through Qt's private headers, which carry no compatibility promise, so a change of
    // Qt version may need a change here.
    QPlatformAccessibility *platform = QGuiApplicationPrivate::platformIntegration()->accessibility();
    QVERIFY(platform);
    platform->setActive(true);
    // Qt drops accessibility updates while this is false. Without the check, a count of 0 could
    // mean either that nothing was announced or that nothing was listening.
    QVERIFY(QAccessible::isActive());
}

void AccessibilityTest::cleanupTestCase()
{
    // A null handler restores Qt's own delivery, so events sent while the application winds down
    // no longer reach the list.
    QAccessible::installUpdateHandler(nullptr);
}

// Runs before each data row as well as each plain test, so no row sees the entries or the slider
// position of the one before.
void AccessibilityTest::init()
{
    d.Start();
    // Cleared after the start, not before it: events sent while the form comes up would otherwise
    // be part of the counts that the tests compare with 1 and 2.
    Recorded().clear();
}

void AccessibilityTest::cleanup()
{
    // Destroys the form and with it the windows that Secondary() found as its children.
    d.form.reset();
}

// The help or about window, shown by its menu item.
template <class T>
T *AccessibilityTest::Secondary(const char *menuItem)
{
    d.Find<QAction>(menuItem)->trigger();
    T *window = d.form->findChild<T *>();
    // A window that is not exposed in time gives a warning, and its pointer is still returned.
    // Only the null result tells a caller that there is no window, which is why the tests check
    // for it.
    if (window && !QTest::qWaitForWindowExposed(window))
        qWarning("%s: the window did not come up", menuItem);
    return window;
}

void AccessibilityTest::controls_haveNamesAndRoles_data()
{
    // Two columns are needed to find a control because object names repeat between windows: Label1
    // is the step number in the main window and the heading in the about window.
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QAccessible::Role>("role");

    // The expected names come through ProgramText(), so the rows follow the language of the run.
    // The field's name has no colon, unlike the visible caption beside it, which has its own row
    // below.
    QTest::newRow("value field") << "main" << "Edit2" << ProgramText("TForm1", "Значение УПП") << QAccessible::EditableText;
    QTest::newRow("comment field") << "main" << "Edit1" << ProgramText("TForm1", "Коментарий") << QAccessible::EditableText;
    QTest::newRow("slider") << "main" << "TrackBar1" << ProgramText("TForm1", "шаг") << QAccessible::Slider;
    QTest::newRow("OK") << "main" << "BitBtn1" << "OK" << QAccessible::Button;
    QTest::newRow("fix check box") << "main" << "CheckBox1" << ProgramText("TForm1", "Зафиксировать График")
                                   << QAccessible::CheckBox;
    QTest::newRow("chart") << "main" << "PaintBox1" << ProgramText("TForm1", "График УПП") << QAccessible::Chart;
    QTest::newRow("step number") << "main" << "Label1" << "1" << QAccessible::StaticText;
    QTest::newRow("step caption") << "main" << "Label4" << ProgramText("TForm1", "шаг") << QAccessible::StaticText;
    QTest::newRow("value caption") << "main" << "StaticText1" << ProgramText("TForm1", "Значение УПП:")
                                   << QAccessible::StaticText;
    // The name includes the path of the guide, written with the platform's separators, so the
    // expected text is put together the same way at run time.
    QTest::newRow("help link") << "help" << "Label2"
                               << ProgramText("TForm2", "Сайт с описанием программы: %1")
                                      .arg(QDir::toNativeSeparators(InstalledGuidePath()))
                               << QAccessible::Link;
    QTest::newRow("help text") << "help" << "RichEdit1" << ProgramText("TForm2", "Текст помощи") << QAccessible::EditableText;
    QTest::newRow("about heading") << "about" << "Label1"
                                   << ProgramText("TForm3", "Программа построения графика динамики медленной "
                                                            "электрической активности мозга")
                                   << QAccessible::StaticText;
}

void AccessibilityTest::controls_haveNamesAndRoles()
{
    QFETCH(QString, window);
    QFETCH(QString, control);
    QFETCH(QString, name);
    QFETCH(QAccessible::Role, role);

    // The main form is the default: a window column other than "help" or "about" ends up here, so
    // a misspelt one shows as a control that is not found.
    QWidget *form = d.form.get();
    if (window == u"help")
        form = Secondary<TForm2>("N6");
    else if (window == u"about")
        form = Secondary<TForm3>("N7");
    QVERIFY(form);
    auto *widget = form->findChild<QWidget *>(control);
    QVERIFY(widget);
    QCOMPARE(NameOf(widget), name);
    QCOMPARE(Accessible(widget)->role(), role);
}

void AccessibilityTest::slider_givesTheStepAsItsValue()
{
    // The interface reads the slider when asked, so the same pointer serves before and after the
    // entry. Entering 12 at step 1 moves the slider on to 2, and the step label must say the same.
    QAccessibleValueInterface *value = Accessible(d.TrackBar1)->valueInterface();
    QVERIFY(value);
    QCOMPARE(value->currentValue().toInt(), 1);
    QCOMPARE(value->minimumValue().toInt(), 1);
    QCOMPARE(value->maximumValue().toInt(), 99);
    d.Enter(QStringLiteral("12"));
    QCOMPARE(value->currentValue().toInt(), 2);
    QCOMPARE(NameOf(d.Label1), QStringLiteral("2"));
}

void AccessibilityTest::hiddenRedraw_isNotShownToAssistiveTechnology()
{
    QList<QAccessibleInterface *> shown;
    CollectShown(Accessible(d.form.get()), &shown);
    QStringList names;
    for (QAccessibleInterface *interface : shown)
        names << interface->text(QAccessible::Name);
    // Finding OK proves that the walk reached the real controls; without it an empty list would
    // pass the check for Redraw as well.
    QVERIFY2(names.contains(QStringLiteral("OK")), qPrintable(names.join(u'|')));
    QVERIFY2(!names.contains(QStringLiteral("Redraw")), qPrintable(names.join(u'|')));
    // The button still has an interface, and its state is what hides it: CollectShown() relies on
    // this flag.
    QVERIFY(Accessible(d.Find<QWidget>("Redraw"))->state().invisible);
}

void AccessibilityTest::chartDescription_followsTheShownStep_data()
{
    QTest::addColumn<Scene>("scene");
    QTest::addColumn<QString>("expected");

    // Each in both languages, the counted words in their plural forms.
    const QString empty =
        InRunsLanguage("Шаг 1, 6 секунд от начала. Значения нет. Шкала УПП от -5 до 5, шкала времени 1 минута. "
                       "График не зафиксирован.",
                       "Step 1, 6 seconds from the start. No value. Potential scale from -5 to 5, time scale 1 minute. "
                       "The chart is not fixed.");
    // The numbers of the rows hang together: a step is 6 seconds, and the scale reaches 5 either
    // side of the mean, stretched by the readings. With no reading the mean is 0, giving -5 to 5.
    // With 12 at step 1 the mean at step 2 is 6, so the low end is 6 - 5 = 1, while the high end
    // is 12 because it exceeds 6 + 5 = 11.
    QTest::newRow("start") << Scene::Start << empty;
    // 12 at step 1 and its mean of 6 over two steps bound the range.
    QTest::newRow("entry") << Scene::Entry
                           << InRunsLanguage("Шаг 2, 12 секунд от начала. Значения нет. Шкала УПП от 1 до 12, шкала "
                                             "времени 1 минута. График не зафиксирован.",
                                             "Step 2, 12 seconds from the start. No value. Potential scale from 1 to 12, "
                                             "time scale 1 minute. The chart is not fixed.");
    // Going back shows the stored value and comment of step 1, while the range stays at 1 to 12:
    // moving the slider changes the step described, not the scale.
    QTest::newRow("slider back to the entry")
        << Scene::SliderMove
        << InRunsLanguage("Шаг 1, 6 секунд от начала. Значение УПП: 12. Коментарий: проба. Шкала УПП от 1 до 12, шкала "
                          "времени 1 минута. График не зафиксирован.",
                          "Step 1, 6 seconds from the start. Potential: 12. Comment: проба. Potential scale from 1 to 12, "
                          "time scale 1 minute. The chart is not fixed.");
    // Expects the very text of the untouched form, so the step, the reading, the comment and the
    // range must all be back at their start.
    QTest::newRow("new") << Scene::New << empty;
    // One reading of 40 at step 30: its mean over 30 steps rounds to 1.
    QTest::newRow("open")
        << Scene::Open
        << InRunsLanguage("Шаг 30, 180 секунд от начала. Значение УПП: 40. Коментарий: конец. Шкала УПП от -4 до 40, "
                          "шкала времени 4 минуты. График не зафиксирован.",
                          "Step 30, 180 seconds from the start. Potential: 40. Comment: конец. Potential scale from -4 "
                          "to 40, time scale 4 minutes. The chart is not fixed.");
    // Step 40 is 240 seconds, or 4 whole minutes, and the expected scale is 5; likewise step 30 in
    // the row above is 180 seconds and gives 4. Going back to step 5 must not shrink the scale to
    // the 1 minute that step alone would need.
    QTest::newRow("fixed at step 5 of 40")
        << Scene::Fixed
        << InRunsLanguage("Шаг 5, 30 секунд от начала. Значения нет. Шкала УПП от -5 до 5, шкала времени 5 минут. "
                          "График зафиксирован.",
                          "Step 5, 30 seconds from the start. No value. Potential scale from -5 to 5, time scale "
                          "5 minutes. The chart is fixed.");
}

void AccessibilityTest::chartDescription_followsTheShownStep()
{
    QFETCH(Scene, scene);
    QFETCH(QString, expected);

    switch (scene) {
    case Scene::Start:
        break;
    case Scene::Entry:
        d.Enter(QStringLiteral("12"), QStringLiteral("проба"));
        break;
    case Scene::SliderMove:
        d.Enter(QStringLiteral("12"), QStringLiteral("проба"));
        // The entry left the slider at step 2, so one press of Left brings it to step 1, where the
        // reading is.
        d.TrackBar1->setFocus();
        QTest::keyClick(d.TrackBar1, Qt::Key_Left);
        break;
    case Scene::New:
        d.Enter(QStringLiteral("12"), QStringLiteral("проба"));
        QTest::keySequence(d.Edit2, QKeySequence(Qt::CTRL | Qt::Key_N));
        break;
    case Scene::Open: {
        TPotentialSeries series;
        // The index is the step number: the expected text speaks of step 30, which is also where
        // opening the file leaves the slider.
        series.Values[30] = 40;
        series.Comments[30] = "конец";
        const QString path = m_dir.filePath(QStringLiteral("thirty.ilg"));
        WriteSeriesFile(path, series);
        d.form->OpenFile(path);
        break;
    }
    case Scene::Fixed:
        // The order matters: 40 widens the time scale first, 5 then becomes the step shown, and
        // the box is ticked last so that both are in place when the chart is fixed.
        d.TrackBar1->setValue(40);
        d.TrackBar1->setValue(5);
        d.CheckBox1->click();
        break;
    }
    QCOMPARE(DescriptionOf(d.PaintBox1), expected);
    // The name must stay the same in each scene; what changes belongs to the description.
    QCOMPARE(NameOf(d.PaintBox1), ProgramText("TForm1", "График УПП"));
}

void AccessibilityTest::chartDescription_announcesEachChangeOnce()
{
    // One entry stores a value, moves the slider and redraws the chart, yet a listener should hear
    // a single announcement. The count starts from 0 because init() cleared the list.
    d.Enter(QStringLiteral("12"));
    QCOMPARE(DescriptionEventsOf(d.PaintBox1), 1);
    // The 12 passed here is the number of seconds, which selects the plural form, and 2 is the
    // step: 2 x 6 = 12. The rest of the sentence is covered by the data rows.
    QVERIFY(DescriptionOf(d.PaintBox1).startsWith(ProgramText("ChartWords", "Шаг %1, %n секунд от начала.", 12).arg(2)));

    // A redraw that changes nothing says nothing new.
    d.Find<QPushButton>("Redraw")->click();
    QCOMPARE(DescriptionEventsOf(d.PaintBox1), 1);

    d.CheckBox1->click();
    // The count runs on from the entry, so 2 means exactly one more event for the check box.
    QCOMPARE(DescriptionEventsOf(d.PaintBox1), 2);
    QVERIFY(DescriptionOf(d.PaintBox1).endsWith(ProgramText("ChartWords", "График зафиксирован.")));
}

void AccessibilityTest::refusedEntry_alertsWithTheReasonUntilTheNextKey()
{
    // Taken before the refusal, because the field's usual description is what has to come back
    // once the reason is withdrawn.
    const QString own = DescriptionOf(d.Edit2);
    d.Enter(QStringLiteral("abc"));
    // Counts afresh at each call, so the same lambda serves before and after the later keys. It
    // looks at alerts from the value field alone.
    const auto alerts = [this] {
        return std::count_if(Recorded().cbegin(), Recorded().cend(), [this](const RecordedEvent &event) {
            return event.Type == QAccessible::Alert && event.Object == d.Edit2;
        });
    };
    QCOMPARE(alerts(), 1);
    QCOMPARE(DescriptionOf(d.Edit2), ProgramText("TRefusedEntryCue", "Значение «%1» не сохранено: нужно целое число").arg("abc"));
    QTest::keyClick(d.Edit2, Qt::Key_Backspace);
    // A single edit is enough to withdraw the reason; the text need not be a valid number yet.
    QCOMPARE(DescriptionOf(d.Edit2), own);
    d.Enter(QStringLiteral("12"));
    // Still 1: neither withdrawing the reason nor the accepted entry may raise another alert.
    QCOMPARE(alerts(), 1);
}

void AccessibilityTest::menus_haveUniqueMnemonicsAndKeepTheirCaptionsAndShortcuts_data()
{
    QTest::addColumn<int>("menu"); // -1: the menu bar itself
    // Caption, its mnemonic letter and its shortcut, per item; "-" for a separator.
    QTest::addColumn<QStringList>("items");

    // Each item from its source text: its caption, the letter after "&" as
    // Qt keys it (upper case), and its first shortcut.
    const auto item = [](const char *source, const char *shortcut, const char *context = "TForm1") {
        // For "&Экспорт в CSV..." in a Russian run, the letter after "&" is "Э" and the result is
        // "Экспорт в CSV... Э ". An empty shortcut leaves the trailing space, which the test's own
        // string has too. The letter is taken from the translated text, so another language brings
        // its own.
        const QString text = ProgramText(context, source);
        const QString letter = text.mid(text.indexOf(u'&') + 1, 1).toUpper();
        return QString(text).remove(u'&') + u' ' + letter + u' ' + QString::fromUtf8(shortcut);
    };
    QTest::newRow("menu bar") << -1 << QStringList{item("&Файл", ""), item("&Правка", ""), item("&Анализ", ""), item("&?", "")};
    QTest::newRow("Файл") << 0
                          << QStringList{item("&Новый", "Ctrl+N"), item("&Открыть...", "F2"),
                                         item("&Сохранить...", "Ctrl+S"), "-",
                                         item("Экспорт &графика...", ""), item("&Экспорт в CSV...", ""),
                                         item("Экспорт п&ротокола (PDF)...", ""), item("Предвари&тельный просмотр...", ""),
                                         item("&Печать...", "Ctrl+P"), "-",
                                         item("Последние &файлы", ""), "-", item("&Выход", "Ctrl+Q")};
    QTest::newRow("Правка") << 1
                            << QStringList{item("&Отменить", "Ctrl+Z"), item("&Повторить", "Ctrl+Y"), "-",
                                           item("&Копировать график", "Ctrl+Shift+C"), "-",
                                           item("О&чистить шаг", "Ctrl+Shift+Del"), item("&Таблица показаний", "Ctrl+T")};
    QTest::newRow("Анализ") << 2
                            << QStringList{item("&Сравнить с...", ""), item("&Убрать сравнение", ""), "-",
                                           item("Сво&дка по фазам...", "Ctrl+Shift+F")};
    // The language item takes its text from another translation context than its neighbours, hence
    // the third argument.
    QTest::newRow("?") << 3
                       << QStringList{item("&Помощь", "F1"), item("&О программе", ""), "-",
                                      item("&Язык интерфейса", "", "LanguageMenu")};
}

void AccessibilityTest::menus_haveUniqueMnemonicsAndKeepTheirCaptionsAndShortcuts()
{
    QFETCH(int, menu);
    QFETCH(QStringList, items);

    const QList<QAction *> bar = d.form->menuBar()->actions();
    const QList<QAction *> actions = menu < 0 ? bar : bar.value(menu)->menu()->actions();
    QStringList shown;
    QList<QKeySequence> mnemonics;
    for (QAction *action : actions) {
        if (action->isSeparator()) {
            // Separators keep their place in the list, so a misplaced one fails the comparison
            // just as a misplaced item does.
            shown << QStringLiteral("-");
            continue;
        }
        // Gives Alt with the letter after "&", and an empty sequence when the text marks none.
        // Letters must differ within one menu; the same letter may serve in another, since each
        // row starts a new list.
        const QKeySequence mnemonic = QKeySequence::mnemonic(action->text());
        QVERIFY2(!mnemonic.isEmpty(), qPrintable(action->text()));
        QVERIFY2(!mnemonics.contains(mnemonic), qPrintable(action->text()));
        mnemonics << mnemonic;
        // Alt and the letter, the letter as Qt keys it: upper case.
        const QString letter = QKeySequence(mnemonic[0].key()).toString();
        // toString() gives the portable form by default, such as "Ctrl+Shift+Del", so shortcuts
        // compare alike on each platform and in each language.
        shown << QString(action->text()).remove(u'&') + u' ' + letter + u' ' + action->shortcut().toString();
    }
    QCOMPARE(shown, items);
}

void AccessibilityTest::copyChartItem_copiesTheChartFromTheValueField_ctrlCStaysTheField()
{
    d.Enter(QStringLiteral("12"));
    QClipboard *clipboard = QGuiApplication::clipboard();

    // What Ctrl+C on the chart copies.
    d.PaintBox1->setFocus();
    QTest::keySequence(d.PaintBox1, QKeySequence::Copy);
    const QImage chart = clipboard->image();
    QVERIFY(!chart.isNull());

    // Emptied so that the image compared below can only come from the second copy, not be left
    // over from the first.
    clipboard->clear();
    d.Edit2->setFocus();
    // Text is put in but not entered, so the chart stays as it was for the reference image. The
    // selection gives the field something to copy, which makes it a real rival for both key
    // sequences.
    d.Edit2->setText(QStringLiteral("34"));
    d.Edit2->selectAll();
    QTest::keySequence(d.Edit2, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    QCOMPARE(clipboard->image(), chart);
    QCOMPARE(d.Edit2->text(), QStringLiteral("34"));

    // Ctrl+C in a field copies its text, as ever.
    QTest::keySequence(d.Edit2, QKeySequence::Copy);
    QCOMPARE(clipboard->text(), QStringLiteral("34"));
}

void AccessibilityTest::secondaryWindows_closeWithEscape_data()
{
    QTest::addColumn<QByteArray>("item");
    QTest::newRow("help") << QByteArray("N6");
    QTest::newRow("about") << QByteArray("N7");
}

void AccessibilityTest::secondaryWindows_closeWithEscape()
{
    QFETCH(QByteArray, item);

    // The casts give both branches one type; pointers to two unrelated window classes have no
    // common type for the conditional operator.
    QWidget *window = item == "N6" ? static_cast<QWidget *>(Secondary<TForm2>("N6"))
                                   : static_cast<QWidget *>(Secondary<TForm3>("N7"));
    QVERIFY(window);
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    // The key goes to the control that has the focus, as it would from a keyboard, and has to find
    // its way from there to the window. The window itself serves when nothing in it has the focus.
    QWidget *focus = QApplication::focusWidget() ? QApplication::focusWidget() : window;
    QTest::keyClick(focus, Qt::Key_Escape);
    QTRY_VERIFY(!window->isVisible());
    // Hidden, not gone: the next showing finds it as it was.
    QCOMPARE(d.form->findChild<QWidget *>(window->objectName()), window);
}

void AccessibilityTest::helpLink_reachedByTab_opensWithEnterAndSpace()
{
    auto *help = Secondary<TForm2>("N6");
    QVERIFY(help);
    help->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(help));
    auto *link = help->findChild<TClickLabel *>(QStringLiteral("Label2"));
    QVERIFY(link);

    // Tab goes round the window's focusable controls and comes to the link.
    QWidget *start = QApplication::focusWidget() ? QApplication::focusWidget() : help;
    QTest::keyClick(start, Qt::Key_Tab);
    // The link may be first or second after the starting control, so up to two presses are
    // allowed; a third control in between would fail the check below.
    if (QApplication::focusWidget() != link)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), link);

    const QUrl address = HelpSiteAddress();
    UrlCatcher catcher;
    // Qt calls the handler's slot by its name, so the string must match UrlCatcher's open(). The
    // handler covers the whole scheme, which keeps a real browser from starting.
    QDesktopServices::setUrlHandler(address.scheme(), &catcher, "open");
    QTest::keyClick(link, Qt::Key_Return);
    // Keypad Enter is a separate key and arrives with the keypad modifier, so this modifier must
    // not make the link refuse the key the way Ctrl does below.
    QTest::keyClick(link, Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClick(link, Qt::Key_Space);
    QCOMPARE(catcher.opened, QList<QUrl>(3, address));
    // A modified key is not a press.
    QTest::keyClick(link, Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(catcher.opened.size(), 3);

    // The link's press action, as a screen reader offers it, is the same click.
    QAccessibleActionInterface *actions = Accessible(link)->actionInterface();
    QVERIFY(actions);
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    actions->doAction(QAccessibleActionInterface::pressAction());
    // Waits, because the press may be delivered through the event loop and not within doAction().
    // The total is the three keys before plus this one.
    QTRY_COMPARE(catcher.opened.size(), 4);
    // The catcher is a local object, so the scheme is given back to the desktop before it goes out
    // of scope.
    QDesktopServices::unsetUrlHandler(address.scheme());
}

// Supplies main() with a QApplication, which the widgets need. The generated file is included
// below it because the class with Q_OBJECT is declared in a source file, not in a header.
QTEST_MAIN(AccessibilityTest)
#include "test_accessibility.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// The windows in the run's interface language (the suite runs this in Russian
// and in English, each at 1x, 1.5x and 2x): every caption whole inside its
// control, every text in that language, and the menu that chooses it.

#include <QtTest>

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QStyle>

#include <functional>
#include <memory>

#include "FormDriver.h"
#include "InterfaceLanguage.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "UserSettings.h"

namespace {

// Builds the program's windows one at a time and checks that captions fit and that texts are in
// the run's language, which is Russian on Windows and follows the system's language list
// elsewhere. One helper measures the controls and another gathers the texts; both return lists,
// which the tests join into the failure message. The last test picks the other language from the
// menu, checks what was stored and announced, and then overwrites the stored choice.
InterfaceLanguage RunsLanguage()
{
#ifdef Q_OS_WIN
    return InterfaceLanguage::Russian;
#else
    return LanguageForSystem(QLocale::system().uiLanguages());
#endif
}

// The caller owns the window. Any name other than "main" and "help" gives a TForm3, so a new
// window needs a branch here as well as a row in both data functions.
std::unique_ptr<QWidget> MakeWindow(const QString &name)
{
    if (name == u"main")
        return std::make_unique<TForm1>();
    if (name == u"help")
        return std::make_unique<TForm2>();
    return std::make_unique<TForm3>();
}

// The captions that do not fit their control or stand out of their window.
QStringList CutCaptions(QWidget *window)
{
    QStringList cut;
    // A control may sit inside another, so its place is mapped to the window before the bounds
    // check. A caption that needs exactly the size it has passes; one needing 101 pixels in a
    // control 100 wide is listed.
    const auto check = [&cut, window](QWidget *control, const QString &text, QSize needed) {
        const QRect inWindow(control->mapTo(window, QPoint(0, 0)), control->size());
        if (needed.width() > control->width() || needed.height() > control->height()
            || !window->rect().contains(inWindow)) {
            cut << QStringLiteral("%1 \"%2\": needs %3x%4, has %5x%6 at %7,%8")
                       .arg(control->objectName(), text)
                       .arg(needed.width()).arg(needed.height())
                       .arg(control->width()).arg(control->height())
                       .arg(inWindow.x()).arg(inWindow.y());
        }
    };
    for (QLabel *label : window->findChildren<QLabel *>()) {
        if (!label->isVisibleTo(window) || label->text().isEmpty())
            continue;
        // A wrapped label is given its own width as the need, so only its height can fail: if the
        // text wraps to 48 pixels at that width and the label is 40 high, it is listed. An
        // unwrapped label is held to its size hint in both directions.
        if (label->wordWrap())
            check(label, label->text(), QSize(label->width(), label->heightForWidth(label->width())));
        else
            check(label, label->text(), label->sizeHint());
    }
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        if (!button->isVisibleTo(window) || button->text().isEmpty())
            continue;
        // The ampersand marks the mnemonic and is not drawn as a character, so "&Open" is measured
        // as "Open".
        const QString text = QString(button->text()).remove(u'&');
        int width = button->fontMetrics().horizontalAdvance(text);
        // A check box draws its indicator and a gap beside the caption, so both count: with 13 and
        // 6 pixels, a caption of 100 needs 119.
        if (qobject_cast<QCheckBox *>(button)) {
            width += button->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, button)
                + button->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, button);
        }
        check(button, text, QSize(width, button->fontMetrics().height()));
    }
    return cut;
}

// Every text the window shows or tells assistive technology, menus included.
QStringList ShownTexts(QWidget *window)
{
    QStringList texts{window->windowTitle()};
    // findChildren() returns descendants only, so the window itself is added for its own tooltip
    // and accessible texts.
    QList<QWidget *> widgets = window->findChildren<QWidget *>();
    widgets << window;
    for (QWidget *widget : widgets) {
        texts << widget->toolTip() << widget->accessibleName() << widget->accessibleDescription();
        if (auto *label = qobject_cast<QLabel *>(widget))
            texts << label->text();
        if (auto *button = qobject_cast<QAbstractButton *>(widget))
            texts << button->text();
    }
    // Menu entries and menu titles are actions, not widgets with a text of their own. Their
    // mnemonics stay in, which is why the expected lists say "&File" and not "File".
    for (QAction *action : window->findChildren<QAction *>())
        texts << action->text() << action->toolTip();
    texts.removeAll(QString());
    return texts;
}

} // namespace

class WindowLanguageTest : public QObject {
    Q_OBJECT

private slots:
    void captions_fitTheirControls_data();
    void captions_fitTheirControls();
    void texts_areInTheRunsLanguage_data();
    void texts_areInTheRunsLanguage();
    void languageMenu_keepsTheChoiceForTheNextStart_andSaysSo();
};

void WindowLanguageTest::captions_fitTheirControls_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("main window") << "main";
    QTest::newRow("help window") << "help";
    QTest::newRow("about window") << "about";
}

void WindowLanguageTest::captions_fitTheirControls()
{
    QFETCH(QString, window);
    const std::unique_ptr<QWidget> shown = MakeWindow(window);
    shown->show();
    // Sizes are measured only after the window is on screen, when its layout has been applied.
    QVERIFY(QTest::qWaitForWindowExposed(shown.get()));
    const QStringList cut = CutCaptions(shown.get());
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
}

void WindowLanguageTest::texts_areInTheRunsLanguage_data()
{
    QTest::addColumn<QString>("window");
    // A few texts of each, as the run's language writes them.
    QTest::addColumn<QStringList>("russian");
    QTest::addColumn<QStringList>("english");
    QTest::newRow("main window") << "main" << QStringList{"&Файл", "&Правка", "Значение УПП:", "Зафиксировать График"}
                                 << QStringList{"&File", "&Edit", "Potential:", "Fix the Chart"};
    QTest::newRow("help window") << "help" << QStringList{"Помощь"} << QStringList{"Help"};
    QTest::newRow("about window") << "about" << QStringList{"О программе"} << QStringList{"About"};
}

void WindowLanguageTest::texts_areInTheRunsLanguage()
{
    QFETCH(QString, window);
    QFETCH(QStringList, russian);
    QFETCH(QStringList, english);

    const std::unique_ptr<QWidget> shown = MakeWindow(window);
    const QStringList texts = ShownTexts(shown.get());
    const bool inEnglish = RunsLanguage() == InterfaceLanguage::English;
    // contains() on a list matches whole entries, so an expected text must equal a shown one
    // exactly, ampersand and colon included.
    for (const QString &expected : inEnglish ? english : russian)
        QVERIFY2(texts.contains(expected), qPrintable(expected + QStringLiteral(" among ") + texts.join(QStringLiteral(" | "))));
    if (!inEnglish)
        return;
    // The one Russian word of an English window: the language menu's own name
    // for Russian.
    static const QRegularExpression cyrillic(QStringLiteral("\\p{Cyrillic}"));
    QStringList russianLeft;
    for (const QString &text : texts) {
        // Only an entry that is exactly this word is let through; a longer text containing it is
        // still reported.
        if (text.contains(cyrillic) && text != u"Русский")
            russianLeft << text;
    }
    QVERIFY2(russianLeft.isEmpty(), qPrintable(russianLeft.join(u'\n')));
}

void WindowLanguageTest::languageMenu_keepsTheChoiceForTheNextStart_andSaysSo()
{
    TForm1 form;
    auto *menu = form.findChild<QMenu *>(QStringLiteral("LanguageMenu"));
    QVERIFY(menu);
    // Taking the language that is not the run's makes the choice a real change, whichever language
    // the suite runs in.
    const InterfaceLanguage other =
        RunsLanguage() == InterfaceLanguage::English ? InterfaceLanguage::Russian : InterfaceLanguage::English;
    auto *item = form.findChild<QAction *>(QStringLiteral("LanguageItem_") + LanguageCode(other));
    QVERIFY(item);
    // The menu is never opened here, so its signal is emitted by hand before each look at the
    // check mark.
    emit menu->aboutToShow();
    QVERIFY(!item->isChecked());

    QStringList said;
    {
        // The watch has to exist before trigger() brings up the box, and the block ends it before
        // the results are compared.
        MessageBoxWatch watch([&said](QMessageBox *box) { said << box->text(); });
        item->trigger();
    }
    // The source text is Russian and translate() gives the run's wording, so one comparison serves
    // both languages. Comparing whole lists also requires that exactly one box came up.
    QCOMPARE(said, QStringList{QCoreApplication::translate(
                       "LanguageMenu", "Язык интерфейса сменится при следующем запуске программы.")});
    QCOMPARE(UserSettings().InterfaceLanguage(), LanguageCode(other));
    QCOMPARE(ChosenInterfaceLanguage(), other);
    emit menu->aboutToShow();
    QVERIFY(item->isChecked());
    // The setting is stored outside the form and would outlast it, so the choice made above is
    // overwritten.
    UserSettings().SetInterfaceLanguage(QString());
}

QTEST_MAIN(WindowLanguageTest)
#include "test_windowlanguage.moc"

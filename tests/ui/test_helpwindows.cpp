// SPDX-License-Identifier: GPL-3.0-or-later
#include <QtTest>

#include "ProgramVersion.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFontMetrics>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <QWindow>

#include <memory>

#include "HelpSite.h"
#include "InterfaceLanguage.h"
#include "ProgramText.h"
#include "Unit2.h"
#include "Unit3.h"
#include "UrlCatcher.h"
#include "UserSettings.h"

#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>

#ifdef Q_OS_WIN
#include <windows.h>

namespace {

// Wine, whose activation of windows follows the X window manager's.
bool UnderWine()
{
    // GetModuleHandleW only finds a module already mapped into the process, and ntdll always is.
    // Wine's ntdll exports wine_get_version while the one in Windows does not, so the presence of
    // that export tells the two apart.
    const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    return ntdll && ::GetProcAddress(ntdll, "wine_get_version");
}

} // namespace
#endif

// QtTest runs each private slot as a test, once for every row its _data partner adds, with init
// before and cleanup after each row. Every row therefore gets a fresh main window with both forms
// under it, while this object and its catcher live on through the whole run. The forms are reached
// by object name through findChild, so renaming a label or an edit in them breaks these tests.
class HelpWindowsTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void windows_startHiddenAsOwnWindowsOfMain_data();
    void windows_startHiddenAsOwnWindowsOfMain();
    void showWindow_opensNonModalWithItsCaptionAndSize_data();
    void showWindow_opensNonModalWithItsCaptionAndSize();
    void showWindow_fromHidden_centredOverMainInsideTheScreen_data();
    void showWindow_fromHidden_centredOverMainInsideTheScreen();
    void showWindow_whenOpen_keepsWhereTheOperatorMovedIt_data();
    void showWindow_whenOpen_keepsWhereTheOperatorMovedIt();
    void showWindow_whenAlreadyOpen_bringsSameWindowToFront_data();
    void showWindow_whenAlreadyOpen_bringsSameWindowToFront();
    void close_hidesAndKeepsWindow_data();
    void close_hidesAndKeepsWindow();
    void captions_exactAndWhollyShown_data();
    void captions_exactAndWhollyShown();

    void helpText_readOnlyPlainTextInFiveBlocks();
    void label2_showsTheInstalledGuideAsLink();
    void label2Click_opensHelpSiteAddress_data();
    void label2Click_opensHelpSiteAddress();
    void label2Click_thatCannotOpen_saysSoInTheErrorBox_data();
    void label2Click_thatCannotOpen_saysSoInTheErrorBox();

    void staticText1Click_appendsBothCreditsEveryTime_data();
    void staticText1Click_appendsBothCreditsEveryTime();
    void staticText1_onlyLeftClickInsideCounts_data();
    void staticText1_onlyLeftClickInsideCounts();
    void aboutClosedAndShownAgain_keepsCredits();
    void memo1_visibleButGreyedAndNotEditable();
    void staticText3Click_showsMemo1_data();
    void staticText3Click_showsMemo1();

private:
    QWidget *window(const QString &kind) const;
    void showWindow(const QString &kind) const;
    QPlainTextEdit *memo() const { return m_about->findChild<QPlainTextEdit *>("Memo1"); }
    // Splitting an empty text gives one empty string, not an empty list, so an untouched memo
    // counts as one line. The expected lists and line counts below start from that.
    QStringList memoLines() const { return memo()->toPlainText().split(u'\n'); }
    void clickLabel(QWidget *form, const char *name) const;

    // Owns both forms through QObject parentage, which is why the two pointers below are plain.
    // They dangle once this is reset and become valid again in the next init.
    std::unique_ptr<QWidget> m_main;
    TForm2 *m_help = nullptr;
    TForm3 *m_about = nullptr;
    // Stands in for the desktop's opener and records the addresses handed to it. It outlives the
    // single row, so init has to empty its list.
    UrlCatcher m_catcher;
};

// As at start-up: the main window owns both secondary windows.
void HelpWindowsTest::init()
{
    m_main = std::make_unique<QWidget>();
    m_main->setWindowTitle(QStringLiteral("main"));
    m_help = new TForm2(m_main.get());
    m_about = new TForm3(m_main.get());
    m_catcher.opened.clear();
}

void HelpWindowsTest::cleanup()
{
    // URL handlers are registered for the whole process. One left behind would swallow the next
    // test's address, so both schemes used by the rows are released here, also after a row that
    // failed. Releasing a scheme that was never registered does nothing.
    for (const char *scheme : {"file", "https"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    // Without this a siteAddress written by one row would still be in force for the next, which
    // may expect the installed guide. When no file was written the removal simply fails, and the
    // result is ignored.
    QFile::remove(UserSettings::FilePath());
    m_main.reset();
}

QWidget *HelpWindowsTest::window(const QString &kind) const
{
    // The cast gives both arms of the conditional a common type, since the two form classes do not
    // convert to each other. Any kind other than "help" yields the about form.
    return kind == u"help" ? static_cast<QWidget *>(m_help) : m_about;
}

void HelpWindowsTest::showWindow(const QString &kind) const
{
    if (kind == u"help")
        m_help->ShowWindow();
    else
        m_about->ShowWindow();
}

void HelpWindowsTest::clickLabel(QWidget *form, const char *name) const
{
    auto *label = form->findChild<QLabel *>(name);
    QVERIFY2(label, name);
    // With no position given, the press and release land on the centre of the label.
    QTest::mouseClick(label, Qt::LeftButton);
}

static void addKindRows()
{
    // The column name and type must match the QFETCH(QString, kind) of each test that uses these
    // rows.
    QTest::addColumn<QString>("kind");
    QTest::newRow("help") << QStringLiteral("help");
    QTest::newRow("about") << QStringLiteral("about");
}

void HelpWindowsTest::windows_startHiddenAsOwnWindowsOfMain_data()
{
    addKindRows();
}

void HelpWindowsTest::windows_startHiddenAsOwnWindowsOfMain()
{
    QFETCH(QString, kind);
    // Showing a parent also shows its ordinary children. Only a child that is a window of its own
    // stays hidden, so the main window has to be up before the check means anything.
    m_main->show();
    QWidget *w = window(kind);

    QVERIFY2(w->isWindow(), "a child of the main window must still be a window of its own");
    QVERIFY(w->isHidden());
    QCOMPARE(w->parentWidget(), m_main.get());
}

void HelpWindowsTest::showWindow_opensNonModalWithItsCaptionAndSize_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QSize>("clientSize");

    QTest::newRow("help") << QStringLiteral("help") << ProgramText("TForm2", "Помощь") << QSize(501, 510);
    QTest::newRow("about") << QStringLiteral("about") << ProgramText("TForm3", "О программе") << QSize(309, 290);
}

void HelpWindowsTest::showWindow_opensNonModalWithItsCaptionAndSize()
{
    QFETCH(QString, kind);
    QFETCH(QString, caption);
    QFETCH(QSize, clientSize);
    m_main->show();
    QWidget *w = window(kind);

    showWindow(kind);
    QVERIFY(QTest::qWaitForWindowExposed(w));

    QCOMPARE(w->windowTitle(), caption);
    // For a window, size() leaves out the frame, so this compares the client area whatever the
    // window manager draws around it.
    QCOMPARE(w->size(), clientSize);
    // pixelSize() is -1 for a font set in points, so this also checks that the form's font is
    // sized in pixels.
    QCOMPARE(w->font().pixelSize(), 11);
    QCOMPARE(w->windowModality(), Qt::NonModal);
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
}

void HelpWindowsTest::showWindow_fromHidden_centredOverMainInsideTheScreen_data()
{
    QTest::addColumn<QString>("kind");
    // Where the main window's centre stands, as a fraction of the available area.
    QTest::addColumn<QPointF>("mainCentre");
    // True where the form fits on the screen when centred over the main window; false where it has
    // to be pushed back inside, so that its centre must differ from the main window's.
    QTest::addColumn<bool>("centred");

    for (const char *kind : {"help", "about"}) {
        QTest::addRow("%s, main in the middle", kind) << QString::fromLatin1(kind) << QPointF(0.5, 0.5) << true;
        // For example, on an area 1920 wide the main window's centre stands at 1862. The about
        // form, 309 wide, would reach to about 2016 if centred there, so it has to be shifted
        // left.
        QTest::addRow("%s, main at the bottom right", kind) << QString::fromLatin1(kind) << QPointF(0.97, 0.97) << false;
        QTest::addRow("%s, main at the top left", kind) << QString::fromLatin1(kind) << QPointF(0.03, 0.03) << false;
    }
}

// Each time it is shown from hidden, wherever the main window stands; the
// frame is the window manager's, so the checks are on the outer rectangle.
void HelpWindowsTest::showWindow_fromHidden_centredOverMainInsideTheScreen()
{
    QFETCH(QString, kind);
    QFETCH(QPointF, mainCentre);
    QFETCH(bool, centred);
    m_main->resize(200, 150);
    m_main->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));
    const QRect area = m_main->screen()->availableGeometry();
    QRect mainFrame = m_main->frameGeometry();
    // The frame is placed by its centre, and its top left corner is then passed to move(), which
    // for a window positions the outer frame and not the client area.
    mainFrame.moveCenter(area.topLeft() + QPoint(int(area.width() * mainCentre.x()), int(area.height() * mainCentre.y())));
    m_main->move(mainFrame.topLeft());
    // A window manager may carry out a move later, so the test waits until the main window really
    // stands there. The form's offset is measured from it below.
    QTRY_COMPARE(m_main->frameGeometry().center(), mainFrame.center());
    QWidget *w = window(kind);
    // Taken while the form is still hidden, so that a showing which shrinks or stretches the form
    // to fit the screen is noticed.
    const QSize designed = w->size();

    // The second round starts from hidden again through the close() at the end of the first, so
    // the placing must work on every showing and not just the first.
    for (int showing = 0; showing < 2; ++showing) {
        showWindow(kind);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // The window manager may settle the frame a moment after the showing.
        QTRY_VERIFY2(area.contains(w->frameGeometry()),
                     qPrintable(QStringLiteral("%1 outside %2").arg(QVariant(w->frameGeometry()).toString(), QVariant(area).toString())));
        const QPoint offset = w->frameGeometry().center() - m_main->frameGeometry().center();
        // manhattanLength is |x| + |y|, which leaves a few pixels for rounding and frames: an
        // offset of (2, -1) gives 3 and passes, (3, 2) gives 5 and does not. In the corner rows
        // the same limit is turned round, to prove that the form was really moved off centre.
        if (centred)
            QVERIFY2(offset.manhattanLength() <= 4, qPrintable(QVariant(offset).toString()));
        else
            QVERIFY(offset.manhattanLength() > 4);
        QCOMPARE(w->size(), designed);
        w->close();
    }
}

void HelpWindowsTest::showWindow_whenOpen_keepsWhereTheOperatorMovedIt_data()
{
    addKindRows();
}

void HelpWindowsTest::showWindow_whenOpen_keepsWhereTheOperatorMovedIt()
{
    QFETCH(QString, kind);
    m_main->show();
    QWidget *w = window(kind);
    showWindow(kind);
    QVERIFY(QTest::qWaitForWindowExposed(w));
    const QRect area = m_main->screen()->availableGeometry();
    const QPoint moved = area.topLeft() + QPoint(5, 5);
    w->move(moved);
    // The position must have settled before ShowWindow is called again, or a late move could not
    // be told from a recentring.
    QTRY_COMPARE(w->frameGeometry().topLeft(), moved);

    // Focus is asked back for the main window first, so that the wait below shows the second
    // ShowWindow call bringing the form forward.
    m_main->activateWindow();
    showWindow(kind);
    QVERIFY2(QTest::qWaitForWindowActive(w), "the open window did not come to the front");
    // Delivers whatever the call has queued, so that a move put off to a posted event would show
    // up in the comparison below.
    QCoreApplication::sendPostedEvents();

    QCOMPARE(w->frameGeometry().topLeft(), moved);
}

void HelpWindowsTest::showWindow_whenAlreadyOpen_bringsSameWindowToFront_data()
{
    QTest::addColumn<bool>("minimised");
    QTest::newRow("behind another window") << false;
    QTest::newRow("minimised") << true;
}

void HelpWindowsTest::showWindow_whenAlreadyOpen_bringsSameWindowToFront()
{
    QFETCH(bool, minimised);
#ifdef Q_OS_WIN
    if (minimised && UnderWine())
        QSKIP("under Wine a window shown after a minimise is made active only now and then");
#endif
    m_main->show();
    m_help->ShowWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_help));
    if (minimised)
        m_help->showMinimized();
    m_about->ShowWindow();
    // The help window must have lost activation before it is shown again; otherwise the check
    // after the second ShowWindow could pass on the old state.
    QTRY_COMPARE(QApplication::activeWindow(), m_about);

    m_help->ShowWindow();

    QTRY_COMPARE(QApplication::activeWindow(), m_help);
    QVERIFY(m_help->isVisible());
    QVERIFY(!m_help->isMinimized());
    int helpWindows = 0;
    // Each comparison adds 0 or 1. A ShowWindow that built a second form instead of raising the
    // first would make the count 2.
    for (QWidget *w : QApplication::topLevelWidgets())
        helpWindows += qobject_cast<TForm2 *>(w) != nullptr;
    QCOMPARE(helpWindows, 1);
}

void HelpWindowsTest::close_hidesAndKeepsWindow_data()
{
    addKindRows();
}

void HelpWindowsTest::close_hidesAndKeepsWindow()
{
    QFETCH(QString, kind);
    m_main->show();
    // A QPointer turns null when its object is destroyed, so the check after closing can see a
    // deletion that a plain pointer would hide.
    QPointer<QWidget> w = window(kind);
    showWindow(kind);
    QVERIFY(QTest::qWaitForWindowExposed(w));

    // The way the title bar's close box does it.
    w->windowHandle()->close();
    // Deferred deletions normally wait for the event loop. Sending them here makes a form with
    // delete-on-close disappear now, before the check, and not somewhere later in the test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QVERIFY2(w, "closing must not destroy the window");
    QVERIFY(w->isHidden());
    QVERIFY(m_main->isVisible());

    // Being kept is not enough: the same form must also come up again after it was closed.
    showWindow(kind);
    QVERIFY(QTest::qWaitForWindowExposed(w));
}

void HelpWindowsTest::captions_exactAndWhollyShown_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<bool>("underline");

    const QString help = QStringLiteral("help");
    const QString about = QStringLiteral("about");
    // The same object names occur in both forms with different looks, so the kind picks the form
    // first: StaticText1 is 27 pixels high in help and 53 in about.
    QTest::newRow("help Ormivo") << help << "StaticText2" << "Ormivo" << 19 << false;
    QTest::newRow("help ILVOR") << help << "StaticText1" << "ILVOR" << 27 << false;
    QTest::newRow("help heading") << help << "StaticText4" << ProgramText("TForm2", "Помощь") << 11 << true;
    QTest::newRow("help site note") << help << "Label1"
                                    << ProgramText("TForm2", "Подробное описание программы Вы можете найти на сайте:")
                                    << 11 << false;
    QTest::newRow("about Ormivo") << about << "StaticText2" << "Ormivo" << 19 << false;
    QTest::newRow("about ILVOR") << about << "StaticText1" << "ILVOR" << 53 << false;
    QTest::newRow("about purpose") << about << "Label1"
                                   << ProgramText("TForm3", "Программа построения графика динамики медленной "
                                                            "электрической активности мозга")
                                   << 11 << false;
    QTest::newRow("about product") << about << "StaticText3" << "Vidaz Visualisation Software" << 11 << false;
    // Built from ProgramVersion, so the row follows a new version number without an edit here.
    QTest::newRow("about version") << about << "StaticText4" << QStringLiteral("ver. %1").arg(ProgramVersion) << 11 << false;
}

void HelpWindowsTest::captions_exactAndWhollyShown()
{
    QFETCH(QString, kind);
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(int, pixels);
    QFETCH(bool, underline);
    auto *label = window(kind)->findChild<QLabel *>(name);
    QVERIFY(label);

    QCOMPARE(label->text(), caption);
    QCOMPARE(label->font().pixelSize(), pixels);
    QCOMPARE(label->font().underline(), underline);
    if (label->wordWrap())
        QVERIFY2(label->heightForWidth(label->width()) <= label->height(), "wrapped caption is cut off at the bottom");
    else {
        // A label without word wrap has to fit on its width alone; a wrapped one is measured above
        // by the height it needs at its present width.
        QVERIFY2(label->sizeHint().width() <= label->width(), "caption is cut off at the right");
        // The ink too: a large caption's last letter can reach past its advance.
        const QRect ink = QFontMetrics(label->font()).boundingRect(caption);
        // QRect::right() is left + width - 1, so one is added to get the pixels needed from the
        // text's origin. Ink starting at 2 and 50 wide has right() 51 and needs 52 pixels.
        QCOMPARE_LE(ink.right() + 1, label->contentsRect().width());
        QCOMPARE_LE(ink.height(), label->contentsRect().height());
    }
}

void HelpWindowsTest::helpText_readOnlyPlainTextInFiveBlocks()
{
    auto *text = m_help->findChild<QPlainTextEdit *>("RichEdit1");
    QVERIFY(text);
    m_help->ShowWindow();
    QVERIFY(QTest::qWaitForWindowExposed(m_help));
    // Kept to prove that the typing and the Delete key below change nothing, beyond what the
    // read-only flag alone says.
    const QString before = text->toPlainText();

    text->setFocus();
    QTest::keyClicks(text, "abc");
    QTest::keyClick(text, Qt::Key_Delete);

    QCOMPARE(text->toPlainText(), before);
    QVERIFY(text->isReadOnly());
    QCOMPARE(text->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    // Each block ends in an empty line, the last one included.
    QVERIFY2(before.endsWith(u'\n') && !before.endsWith(u"\n\n"), qPrintable(before.right(40)));
    // The last newline is cut off first, so that it does not stay on the final block: "A\n\nB\n"
    // becomes "A\n\nB" and splits into A and B.
    const QStringList blocks = before.chopped(1).split(QStringLiteral("\n\n"));
    // Also guards the indexing below: a failed comparison leaves the test, so blocks 0 to 4 exist
    // from here on.
    QCOMPARE(blocks.size(), 5);
    QVERIFY(blocks[0].contains(u"Ormivo ILVOR Vidaz"));
    // What each block tells, as the run's language says it.
    const std::pair<int, QString> terms[] = {
        {1, InRunsLanguage("«Значение УПП»", "\"Potential\"")},
        {1, InRunsLanguage("«Комментарий»", "\"Comment\"")},
        {1, QStringLiteral("99")},
        {1, InRunsLanguage("ползун", "slider")},
        {1, InRunsLanguage("Таблица показаний (Ctrl+T)", "Readings Table (Ctrl+T)")},
        {1, InRunsLanguage("Очистить шаг (Ctrl+Shift+Delete)", "Clear Step (Ctrl+Shift+Delete)")},
        {2, InRunsLanguage("«зафиксировать»", "\"fixed\"")},
        {3, InRunsLanguage("Файл – Сохранить", "File – Save")},
        {3, InRunsLanguage("Файл – Открыть", "File – Open")},
        {3, InRunsLanguage("предложит их восстановить", "offers to restore them")},
        // The comparison and the summary, with the rounding of its means.
        {4, InRunsLanguage("Анализ – Сравнить с...", "Analysis – Compare with...")},
        {4, QStringLiteral("Ctrl+Shift+F")},
        {4, InRunsLanguage("до 0,1, половины — от нуля", "to 0.1, halves away from zero")},
    };
    // The block numbers count from zero, so 1 means the second block of the text.
    for (const auto &[block, term] : terms)
        QVERIFY2(blocks[block].contains(term), qPrintable(term));
}

namespace {

// The settings file with HelpSiteAddress, or with none for an empty address.
void SetHelpSiteAddress(const QString &address)
{
    // Opening for writing empties an existing file, so an empty address leaves a file without the
    // setting. The folder is made first, because opening a file does not create its directories.
    QFile file(UserSettings::FilePath());
    QVERIFY(QDir().mkpath(QFileInfo(file).path()));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The quotes keep an address with a comma whole, such as the one ending in "a=1,2"; QSettings
    // reads an unquoted comma in an INI file as a list separator.
    if (!address.isEmpty())
        file.write("[help]\nsiteAddress=\"" + address.toUtf8() + "\"\n");
}

} // namespace

void HelpWindowsTest::label2_showsTheInstalledGuideAsLink()
{
    auto *link = m_help->findChild<QLabel *>("Label2");
    QVERIFY(link);
    m_help->ShowWindow();

    // The guide made by the build in the program's language, found from the
    // program's folder as installed; the other language's beside it.
    const QString guide = InstalledGuidePath();
    // Called without a language, the function must choose the installed one.
    QCOMPARE(guide, InstalledGuidePath(InstalledLanguage()));
    QCOMPARE(HelpSiteAddress(), QUrl::fromLocalFile(guide));
    for (const InterfaceLanguage language : {InterfaceLanguage::Russian, InterfaceLanguage::English}) {
        QFile page(InstalledGuidePath(language));
        QVERIFY2(page.open(QIODevice::ReadOnly), qPrintable(page.fileName()));
        const QString html = QString::fromUtf8(page.readAll());
        QVERIFY(html.startsWith(u"<!DOCTYPE html>"));
        // A phrase that occurs in only one language's page, so that two guides swapped by the
        // build are noticed. It is escaped before the search, as its quotes stand in the page as
        // &quot;.
        const QString said = language == InterfaceLanguage::English ? QStringLiteral("the \"Potential\" field")
                                                                    : QStringLiteral("поле «Значение УПП»");
        const QString terms[] = {QStringLiteral("<html lang=\"%1\">").arg(LanguageCode(language)), QStringLiteral("<h1>"),
                                 said.toHtmlEscaped(), QStringLiteral("siteAddress"), QStringLiteral("--protocol")};
        for (const QString &term : terms)
            QVERIFY2(html.contains(term), qPrintable(page.fileName() + QStringLiteral(": ") + term));
    }
    QVERIFY(InstalledGuidePath(InterfaceLanguage::Russian) != InstalledGuidePath(InterfaceLanguage::English));

    QCOMPARE(link->text(), ProgramText("TForm2", "Руководство пользователя"));
    QCOMPARE(link->toolTip(), QDir::toNativeSeparators(guide));
    QCOMPARE(link->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    QVERIFY(link->font().underline());
    QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
    QVERIFY2(link->sizeHint().width() <= link->width(), "the link must show whole");
}

void HelpWindowsTest::label2Click_opensHelpSiteAddress_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("shown");
    QTest::newRow("the installed guide by default") << QString() << ProgramText("TForm2", "Руководство пользователя");
    QTest::newRow("a web address from the settings")
        << QStringLiteral("https://lab.example/ilvor/guide?a=1,2") << QStringLiteral("https://lab.example/ilvor/guide?a=1,2");
    // FILE is a placeholder: the temporary folder exists only once the test runs, so the test puts
    // the real path in both columns.
    QTest::newRow("a file from the settings") << QStringLiteral("FILE") << QStringLiteral("FILE");
}

void HelpWindowsTest::label2Click_opensHelpSiteAddress()
{
    QFETCH(QString, setting);
    QFETCH(QString, shown);
    QTemporaryDir folder;
    const QString own = folder.filePath(QStringLiteral("справка.html"));
    // Creates an empty file, closed again as the temporary object goes. The file has to exist,
    // because a missing one leads to the error box and not to an opened address.
    QFile(own).open(QIODevice::WriteOnly);
    setting.replace(QStringLiteral("FILE"), own);
    shown.replace(QStringLiteral("FILE"), QDir::toNativeSeparators(own));
    SetHelpSiteAddress(setting);
    // fromUserInput turns an absolute path into a file URL and leaves a full web address as it is,
    // so one expression serves both kinds of setting.
    const QUrl address = setting.isEmpty() ? QUrl::fromLocalFile(InstalledGuidePath()) : QUrl::fromUserInput(setting);
    // From here on openUrl for this scheme calls the catcher's open slot and starts no browser. It
    // has to be registered before the click.
    QDesktopServices::setUrlHandler(address.scheme(), &m_catcher, "open");
    m_help->ShowWindow();
    QVERIFY(QTest::qWaitForWindowExposed(m_help));
    QCOMPARE(m_help->findChild<QLabel *>("Label2")->text(), shown);

    clickLabel(m_help, "Label2");

    // Comparing the whole list also fails when one click opens the address twice.
    QCOMPARE(m_catcher.opened, QList<QUrl>{address});
}

void HelpWindowsTest::label2Click_thatCannotOpen_saysSoInTheErrorBox_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("message");
    QTest::newRow("a guide that is not there")
        << QStringLiteral("/nonexistent/справка.html")
        << (ProgramText("TForm2", "Файл помощи не найден: %1") + u'.')
               .arg(QDir::toNativeSeparators("/nonexistent/справка.html"));
    // Only the offscreen platform is sure to have nothing that opens addresses.
    if (QGuiApplication::platformName() == u"offscreen") {
        QTest::newRow("nothing opens the address")
            << QStringLiteral("https://lab.example/guide")
            << (ProgramText("TForm2", "Не удалось открыть адрес помощи %1: в системе нет программы, которая его откроет")
                + u'.')
                   .arg(QStringLiteral("https://lab.example/guide"));
    }
}

void HelpWindowsTest::label2Click_thatCannotOpen_saysSoInTheErrorBox()
{
    QFETCH(QString, setting);
    QFETCH(QString, message);
    SetHelpSiteAddress(setting);
    // A file that is not there is not handed to the browser at all.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &m_catcher, "open");
    m_main->show();
    m_help->ShowWindow();
    QVERIFY(QTest::qWaitForWindowExposed(m_help));
    QStringList boxes;
    QTimer poll;
    // A message box run with exec() holds up clickLabel until it is closed, so the box must be
    // answered from inside its own event loop. The timer is therefore started before the click;
    // each tick notes the text of a modal box, if there is one, and closes it.
    connect(&poll, &QTimer::timeout, this, [&boxes] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            boxes << box->text();
            box->done(QMessageBox::Ok);
        }
    });
    poll.start(10);
    // Qt warns when it finds nothing to open the address with. The warning is announced
    // beforehand, and the test fails if it does not come.
    if (setting.startsWith(u"https"))
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("openUrl"));

    clickLabel(m_help, "Label2");

    // Compares the full list, so a second box or another text fails too. The wait allows for a box
    // that appears only after the click has returned.
    QTRY_COMPARE_WITH_TIMEOUT(boxes, QStringList{message}, 5000);
    QCOMPARE(m_catcher.opened, QList<QUrl>());
    QVERIFY(m_help->isVisible());
}

void HelpWindowsTest::staticText1Click_appendsBothCreditsEveryTime_data()
{
    QTest::addColumn<int>("clicks");
    QTest::addColumn<QStringList>("lines");

    const QString designed = QStringLiteral("Designed by Quillan");
    const QString exclusive = QStringLiteral("For Ormivo exclusively!");
    // The memo starts as one empty line and each click adds two, so the expected sizes are 1, 3
    // and 5.
    QTest::newRow("none") << 0 << QStringList{QString()};
    QTest::newRow("one") << 1 << QStringList{QString(), designed, exclusive};
    QTest::newRow("two") << 2 << QStringList{QString(), designed, exclusive, designed, exclusive};
}

void HelpWindowsTest::staticText1Click_appendsBothCreditsEveryTime()
{
    QFETCH(int, clicks);
    QFETCH(QStringList, lines);
    m_about->ShowWindow();
    QVERIFY(QTest::qWaitForWindowExposed(m_about));

    for (int i = 0; i < clicks; ++i)
        clickLabel(m_about, "StaticText1");

    QCOMPARE(memoLines(), lines);
}

void HelpWindowsTest::staticText1_onlyLeftClickInsideCounts_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<bool>("press");
    QTest::addColumn<QPoint>("releaseAt");
    QTest::addColumn<int>("lines");

    const QPoint inside(10, 10);
    QTest::newRow("left click") << Qt::LeftButton << true << inside << 3;
    QTest::newRow("right click") << Qt::RightButton << true << inside << 1;
    // The release lies 5 pixels left of the label. It is still sent to the label, as happens when
    // a pressed mouse is dragged away, and must not count as a click.
    QTest::newRow("dragged off before release") << Qt::LeftButton << true << QPoint(-5, 10) << 1;
    QTest::newRow("release without press") << Qt::LeftButton << false << inside << 1;
}

void HelpWindowsTest::staticText1_onlyLeftClickInsideCounts()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(bool, press);
    QFETCH(QPoint, releaseAt);
    QFETCH(int, lines);
    m_about->ShowWindow();
    QVERIFY(QTest::qWaitForWindowExposed(m_about));
    auto *label = m_about->findChild<QLabel *>("StaticText1");

    if (press)
        QTest::mousePress(label, button, {}, QPoint(10, 10));
    // Three lines mean that the credits were added once to the empty memo; one line means that
    // nothing happened.
    QTest::mouseRelease(label, button, {}, releaseAt);

    QCOMPARE(memoLines().size(), lines);
}

void HelpWindowsTest::aboutClosedAndShownAgain_keepsCredits()
{
    m_about->ShowWindow();
    QVERIFY(QTest::qWaitForWindowExposed(m_about));
    clickLabel(m_about, "StaticText1");
    clickLabel(m_about, "StaticText1");
    const QStringList credited = memoLines();

    m_about->windowHandle()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_about->ShowWindow();

    QCOMPARE(memoLines(), credited);
    // One empty line and two credits for each of two clicks. Without this the comparison above
    // would also pass if the clicks had added nothing.
    QCOMPARE(credited.size(), 5);
}

void HelpWindowsTest::memo1_visibleButGreyedAndNotEditable()
{
    m_about->ShowWindow();
    QVERIFY(QTest::qWaitForWindowExposed(m_about));
    QPlainTextEdit *m = memo();

    // The click goes to the viewport, the inner widget that takes a text edit's mouse events,
    // while the keys go to the edit itself.
    QTest::mouseClick(m->viewport(), Qt::LeftButton);
    QTest::keyClicks(m, "abc");

    QVERIFY(m->isVisible());
    QVERIFY(!m->isEnabled());
    QCOMPARE(memoLines(), QStringList{QString()});
    QCOMPARE(m->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

void HelpWindowsTest::staticText3Click_showsMemo1_data()
{
    QTest::addColumn<bool>("hiddenBefore");
    QTest::newRow("hidden") << true;
    QTest::newRow("already visible") << false;
}

void HelpWindowsTest::staticText3Click_showsMemo1()
{
    QFETCH(bool, hiddenBefore);
    m_about->ShowWindow();
    QVERIFY(QTest::qWaitForWindowExposed(m_about));
    if (hiddenBefore)
        memo()->hide();

    clickLabel(m_about, "StaticText3");

    QVERIFY(memo()->isVisible());
    // Still the one empty line: unlike StaticText1, this label only shows the memo and adds no
    // credits.
    QCOMPARE(memoLines(), QStringList{QString()});
}

// Supplies main() with the QApplication that widgets need. The moc file is included after it
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(HelpWindowsTest)
#include "test_helpwindows.moc"

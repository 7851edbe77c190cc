// SPDX-License-Identifier: GPL-3.0-or-later
// What the main window shows after each command, seen through its controls,
// its paint events and its pixels: the chart painted anew, every reading
// shown whole, the keys reaching the fields after a dialog.

#include <QtTest>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCompleter>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPaintEvent>
#include <QSlider>
#include <QStyleOptionSlider>
#include <QTemporaryDir>
#include <QDeadlineTimer>
#include <QWindow>

#include <functional>
#include <memory>

#include "ModalWatch.h"
#include "ProgramText.h"
#include "SavedReadings.h"
#include "Unit1.h"
#include "UserSettings.h"

namespace {

// Whether a paint event repainted the whole of the watched widget since the
// last reset; a partial repaint, such as a control on top repainting itself
// over it, does not count.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget *widget)
        : m_widget(widget)
        , m_whole(widget->rect())
    {
        // Controls that paint all of themselves, lying on the surface, are
        // left out of its repaints by Qt.
        const QWidget *parent = widget->parentWidget();
        for (const QWidget *above : parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (above != widget && above->isVisible() && above->autoFillBackground())
                m_whole -= QRect(widget->mapFrom(parent, above->pos()), above->size());
        }
        widget->installEventFilter(this);
    }

    void Reset() { m_painted = false; }
    bool Whole() const { return m_painted; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_widget && event->type() == QEvent::Paint) {
            const QRegion painted = static_cast<QPaintEvent *>(event)->region();
            m_painted = m_painted || (m_whole - painted).isEmpty();
        }
        return false;
    }

private:
    QWidget *m_widget;
    QRegion m_whole;
    bool m_painted = false;
};

// A series file of 99 lines with the given readings from step 1 on.
void WriteSeries(const QString &path, const QList<QByteArray> &readings)
{
    QByteArray lines;
    for (int step = 1; step <= 99; ++step)
        lines += QByteArray::number(step) + '\t' + (step <= readings.size() ? readings[step - 1] : "101010") + "\t\r\n";
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(lines), lines.size());
}

// Waits for the modal dialog a command opens; null when none comes.
template <class T>
T *WaitForModal()
{
    QDeadlineTimer deadline(5000);
    while (!deadline.hasExpired()) {
        if (auto *found = qobject_cast<T *>(QApplication::activeModalWidget()))
            return found;
        QTest::qWait(10);
    }
    return nullptr;
}

} // namespace

class WindowStateTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void command_repaintsTheWholeChart_data();
    void command_repaintsTheWholeChart();
    void failedOpen_showsTheClearedSeriesAndStoresIntoIt();
    void valueField_showsTheWholeReading_data();
    void valueField_showsTheWholeReading();
    void valueField_refusesEditsLeavingMoreThanThreeCharacters_data();
    void valueField_refusesEditsLeavingMoreThanThreeCharacters();
    void fileDialogs_areQtsOwn_data();
    void fileDialogs_areQtsOwn();
    void nameCompletedInDialog_keysAfterwardsReachTheValueField_data();
    void nameCompletedInDialog_keysAfterwardsReachTheValueField();
    void folderListedAfterTheDialogClosed_bringsNoNameListBack();
    void checkBox_isWhiteOnTheChart();
    void sliderThumb_standsAcrossTheGroove();

private:
    // The window's menu item whose caption is this source text, mnemonic included.
    QAction *Action(const QString &text) const;
    // Runs the file command, types the name into its dialog and presses Enter.
    QFileDialog *AnswerDialog(const QString &command, const std::function<void(QFileDialog *)> &answer);
    void ConfirmName(const QString &command, const QString &name);
    void OpenReadings(const QList<QByteArray> &readings);
    // Saves the series and returns the readings of the file written.
    QStringList SavedReadings();
    void Press(Qt::Key key, QWidget *to = nullptr);
    static void PressEnter(QLineEdit *field);
    // Whether the dialog's model has listed the file in the folder yet.
    static bool Lists(const QFileSystemModel *model, const QString &folder, const QString &name);

    template <class T>
    T *Find(const char *name) const
    {
        T *child = m_form->findChild<T *>(QString::fromLatin1(name));
        if (!child)
            qFatal("no control %s", name);
        return child;
    }

    QTemporaryDir m_dir;
    std::unique_ptr<TForm1> m_form;
    QStringList m_boxes;
    std::unique_ptr<ModalWatch> m_boxWatch;
    QLineEdit *m_value = nullptr;
    QLineEdit *m_comment = nullptr;
    QLabel *m_step = nullptr;
    QSlider *m_slider = nullptr;
    QCheckBox *m_fix = nullptr;
    QWidget *m_chart = nullptr;
};

void WindowStateTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The dialogs start in the last series folder: names are typed as they are.
    UserSettings().SetLastFolder(m_dir.path());
    QCOMPARE(UserSettings().LastFolder(), m_dir.path());
    QLocale::setDefault(QLocale::c());
    QApplication::setQuitOnLastWindowClosed(false);
    // Every message box is read and answered "Не сохранять" or OK, as the operator would.
    m_boxWatch = std::make_unique<ModalWatch>([this](QWidget *window) {
        auto *box = qobject_cast<QMessageBox *>(window);
        if (!box)
            return;
        m_boxes << box->text();
        const QList<QAbstractButton *> buttons = box->buttons();
        QAbstractButton *answer = box->button(QMessageBox::Discard);
        if (!answer)
            answer = box->button(QMessageBox::Ok);
        (answer ? answer : buttons.first())->click();
    });
}

void WindowStateTest::init()
{
    m_boxes.clear();
    m_form = std::make_unique<TForm1>();
    m_value = Find<QLineEdit>("Edit2");
    m_comment = Find<QLineEdit>("Edit1");
    m_step = Find<QLabel>("Label1");
    m_slider = Find<QSlider>("TrackBar1");
    m_fix = Find<QCheckBox>("CheckBox1");
    m_chart = Find<QWidget>("PaintBox1");
    m_form->show();
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
}

void WindowStateTest::cleanup()
{
    m_form.reset();
}

QAction *WindowStateTest::Action(const QString &text) const
{
    const QString caption = ProgramText("TForm1", text.toUtf8().constData());
    for (QAction *action : m_form->findChildren<QAction *>()) {
        if (action->text() == caption)
            return action;
    }
    qFatal("no menu item %s", qPrintable(text));
}

void WindowStateTest::Press(Qt::Key key, QWidget *to)
{
    QWidget *target = to ? to : QApplication::focusWidget();
    QVERIFY(target);
    QTest::keyClick(target, key);
}

// Runs the command and, once its file dialog is up, answers it, whether the
// command waits in the dialog (Save) or leaves it open (Open): the dialog
// answered, or null when none came up.
QFileDialog *WindowStateTest::AnswerDialog(const QString &command, const std::function<void(QFileDialog *)> &answer)
{
    QFileDialog *answered = nullptr;
    QTimer poll;
    poll.callOnTimeout([&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (answered || !dialog || !dialog->isVisible())
            return;
        answered = dialog;
        answer(dialog);
    });
    poll.start(5);
    Action(command)->trigger();
    if (!QTest::qWaitFor([&answered] { return answered != nullptr; }, 5000))
        qWarning("%s brought up no file dialog", qPrintable(command));
    return answered;
}

// Types the name into the command's dialog and presses Enter.
void WindowStateTest::ConfirmName(const QString &command, const QString &name)
{
    QFileDialog *dialog = AnswerDialog(command, [&name](QFileDialog *up) {
        auto *field = up->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        if (!field)
            return;
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, name);
        PressEnter(field);
    });
    QVERIFY2(dialog, "the command's file dialog did not come up");
    QTRY_VERIFY(!dialog->isVisible());
}

void WindowStateTest::PressEnter(QLineEdit *field)
{
    // The name completion list, while it shows, takes the keys first.
    QAbstractItemView *list = field->completer() ? field->completer()->popup() : nullptr;
    QTest::keyClick(list && list->isVisible() ? list : static_cast<QWidget *>(field), Qt::Key_Return);
}

bool WindowStateTest::Lists(const QFileSystemModel *model, const QString &folder, const QString &name)
{
    const QModelIndex listed = model->index(folder);
    for (int row = 0; row < model->rowCount(listed); ++row) {
        if (model->fileName(model->index(row, 0, listed)) == name)
            return true;
    }
    return false;
}

void WindowStateTest::OpenReadings(const QList<QByteArray> &readings)
{
    WriteSeries(m_dir.filePath(QStringLiteral("readings.ilg")), readings);
    ConfirmName(QStringLiteral("&Открыть..."), QStringLiteral("readings.ilg"));
}

QStringList WindowStateTest::SavedReadings()
{
    const QString path = m_dir.filePath(QStringLiteral("saved"));
    QFile::remove(path + QStringLiteral(".ilg"));
    ConfirmName(QStringLiteral("&Сохранить..."), QStringLiteral("saved"));
    return ReadingsIn(path + QStringLiteral(".ilg"));
}

void WindowStateTest::command_repaintsTheWholeChart_data()
{
    QTest::addColumn<QString>("command");

    QTest::newRow("slider key") << "slider key";
    QTest::newRow("slider key that does not move it") << "slider key at the end";
    QTest::newRow("check box") << "check box";
    QTest::newRow("New at step 1") << "new";
    QTest::newRow("Open") << "open";
    QTest::newRow("Open at the slider's step") << "open at step";
    QTest::newRow("failed Open") << "failed open";
}

// Not a fresh grab(), which paints anew whatever the window did.
void WindowStateTest::command_repaintsTheWholeChart()
{
    QFETCH(QString, command);
    PaintWatch watch(m_chart);
    if (command == u"open at step") {
        m_slider->setFocus();
        for (int i = 0; i < 2; ++i)
            Press(Qt::Key_Right, m_slider);
        QCOMPARE(m_step->text(), QStringLiteral("3"));
    }
    // The repaints asked for so far are done before the command's are counted.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    watch.Reset();

    if (command == u"slider key") {
        Press(Qt::Key_Right, m_slider);
    } else if (command == u"slider key at the end") {
        Press(Qt::Key_Home, m_slider);
    } else if (command == u"check box") {
        m_fix->setFocus();
        Press(Qt::Key_Space, m_fix);
        QVERIFY(m_fix->isChecked());
    } else if (command == u"new") {
        Action(QStringLiteral("&Новый"))->trigger();
    } else if (command == u"open" || command == u"open at step") {
        OpenReadings({"12", "30", "-10"});
        QCOMPARE(m_step->text(), QStringLiteral("3"));
    } else {
        ConfirmName(QStringLiteral("&Открыть..."), QStringLiteral("missing.ilg"));
        QTRY_COMPARE(m_boxes.size(), 1);
    }
    QVERIFY2(watch.Whole(), "the chart was not painted anew");
}

void WindowStateTest::failedOpen_showsTheClearedSeriesAndStoresIntoIt()
{
    // As the command line or a drop opens it, so that the dialog below is new.
    WriteSeries(m_dir.filePath(QStringLiteral("before.ilg")), {"12", "30", "-10"});
    m_form->OpenFile(m_dir.filePath(QStringLiteral("before.ilg")));
    QCOMPARE(m_step->text(), QStringLiteral("3"));
    QCOMPARE(m_value->text(), QStringLiteral("-10"));
    m_comment->setText(QStringLiteral("draft"));
    ConfirmName(QStringLiteral("&Открыть..."), QStringLiteral("missing.ilg"));
    QTRY_COMPARE(m_boxes, QStringList{QStringLiteral("File not found.")});

    // Step 3 of the cleared series, not the readings of the file before.
    QCOMPARE(m_step->text(), QStringLiteral("3"));
    QCOMPARE(m_value->text(), QStringLiteral("0"));
    QCOMPARE(m_comment->text(), QString());
    QCOMPARE(m_form->focusWidget(), m_value);
    QCOMPARE(m_value->selectedText(), QStringLiteral("0"));

    QTest::keyClicks(m_value, QStringLiteral("7"));
    Press(Qt::Key_Return, m_value);
    QCOMPARE(m_step->text(), QStringLiteral("4"));
    const QStringList saved = SavedReadings();
    QCOMPARE(saved.mid(0, 4), (QStringList{"101010", "101010", "7", "101010"}));
}

void WindowStateTest::valueField_showsTheWholeReading_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("shown");

    QTest::newRow("four digits") << 1 << "1000";
    QTest::newRow("minus and three digits") << 2 << "-999";
    QTest::newRow("six digits") << 3 << "123456";
    QTest::newRow("three characters") << 4 << "-12";
}

void WindowStateTest::valueField_showsTheWholeReading()
{
    QFETCH(int, step);
    QFETCH(QString, shown);
    OpenReadings({"1000", "-999", "123456", "-12"});
    Press(Qt::Key_Home, m_slider);
    for (int i = 1; i < step; ++i)
        Press(Qt::Key_Right, m_slider);
    QCOMPARE(m_step->text(), QString::number(step));
    QCOMPARE(m_value->text(), shown);
    QCOMPARE(m_value->selectedText(), shown);

    // Enter on the untouched field stores the reading as it was.
    Press(Qt::Key_Return, m_value);
    QCOMPARE(m_step->text(), QString::number(step + 1));
    QCOMPARE(SavedReadings().mid(0, 4), (QStringList{"1000", "-999", "123456", "-12"}));
}

void WindowStateTest::valueField_refusesEditsLeavingMoreThanThreeCharacters_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");

    // The field starts with "123456" selected.
    QTest::newRow("typing over the selection") << QList<int>{} << "7" << "7";
    QTest::newRow("backspace at the end") << QList<int>{Qt::Key_End, Qt::Key_Backspace} << "" << "12345";
    QTest::newRow("delete at the start") << QList<int>{Qt::Key_Home, Qt::Key_Delete} << "" << "23456";
    QTest::newRow("a digit added") << QList<int>{Qt::Key_End} << "9" << "123456";
    QTest::newRow("a digit replaced") << QList<int>{Qt::Key_End, Qt::Key_Backspace, Qt::Key_Backspace} << "95"
                                      << "1234";
    QTest::newRow("four typed into an emptied field") << QList<int>{Qt::Key_Delete} << "1234" << "123";
}

void WindowStateTest::valueField_refusesEditsLeavingMoreThanThreeCharacters()
{
    QFETCH(QList<int>, keys);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    OpenReadings({"1", "2", "123456"});
    QCOMPARE(m_value->selectedText(), QStringLiteral("123456"));
    for (const int key : keys)
        Press(Qt::Key(key), m_value);
    QTest::keyClicks(m_value, typed);
    QCOMPARE(m_value->text(), shown);
}

void WindowStateTest::fileDialogs_areQtsOwn_data()
{
    QTest::addColumn<QString>("command");

    QTest::newRow("open") << "&Открыть...";
    QTest::newRow("save") << "&Сохранить...";
    QTest::newRow("picture") << "Экспорт &графика...";
    QTest::newRow("CSV") << "&Экспорт в CSV...";
}

void WindowStateTest::fileDialogs_areQtsOwn()
{
    QFETCH(QString, command);
    bool qtsOwn = false;
    QFileDialog *dialog = AnswerDialog(command, [&qtsOwn](QFileDialog *up) {
        qtsOwn = up->testOption(QFileDialog::DontUseNativeDialog);
        QTest::keyClick(up, Qt::Key_Escape);
    });
    QVERIFY(dialog);
    QVERIFY(qtsOwn);
    QTRY_VERIFY(!dialog->isVisible());
    QCOMPARE(QApplication::focusWidget(), m_value);
}

void WindowStateTest::nameCompletedInDialog_keysAfterwardsReachTheValueField_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("down");

    QTest::newRow("whole name typed") << "s3.ilg" << false;
    QTest::newRow("name chosen with Down") << "s3" << true;
}

// The list of matching names shows while the name is typed; Enter takes the
// name, and the list must go with the dialog.
void WindowStateTest::nameCompletedInDialog_keysAfterwardsReachTheValueField()
{
    QFETCH(QString, typed);
    QFETCH(bool, down);
    WriteSeries(m_dir.filePath(QStringLiteral("s3.ilg")), {"12", "30", "-10"});
    Action(QStringLiteral("&Открыть..."))->trigger();
    auto *dialog = WaitForModal<QFileDialog>();
    QVERIFY(dialog);
    auto *field = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    QVERIFY(field);
    // Where an earlier export dialog was, the dialog starts there: the series' folder is wanted.
    dialog->setDirectory(m_dir.path());
    // The folder is read in the background; the list matches only what it holds.
    auto *model = dialog->findChild<QFileSystemModel *>();
    QVERIFY(model);
    QTRY_VERIFY2_WITH_TIMEOUT(Lists(model, m_dir.path(), QStringLiteral("s3.ilg")),
                              "the dialog did not list the folder's s3.ilg", 10000);
    field->setFocus();
    QTest::keyClicks(field, typed);
    QAbstractItemView *list = field->completer() ? field->completer()->popup() : nullptr;
    QVERIFY(list);
    QTRY_VERIFY(list->isVisible());
    if (down)
        QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    QTRY_VERIFY(!dialog->isVisible());

    QVERIFY2(!list->isVisible(), "the name completion list stays over the window");
    QCOMPARE(m_step->text(), QStringLiteral("3"));
    QTRY_COMPARE(QApplication::focusWidget(), m_value);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("5"));
    Press(Qt::Key_Return);
    QCOMPARE(m_step->text(), QStringLiteral("4"));
    QCOMPARE(field->text(), QStringLiteral("s3.ilg"));
    QCOMPARE(SavedReadings().mid(0, 4), (QStringList{"12", "30", "5", "101010"}));
}

// A name typed in full that nothing in the folder matches yet shows no list.
// Qt completes the name again once the folder's listing comes, which may be
// after the dialog is gone (a slow disk, or the file the save has just made):
// the list must not come back then, over the window, taking the next
// reading's keys.
void WindowStateTest::folderListedAfterTheDialogClosed_bringsNoNameListBack()
{
    const QString path = m_dir.filePath(QStringLiteral("late"));
    QFile::remove(path + QStringLiteral(".ilg"));
    QPointer<QFileSystemModel> model;
    QPointer<QAbstractItemView> list;
    QFileDialog *dialog = AnswerDialog(QStringLiteral("&Сохранить..."), [&](QFileDialog *up) {
        up->setDirectory(m_dir.path());
        model = up->findChild<QFileSystemModel *>();
        auto *field = up->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        if (!field || !model || !field->completer())
            return;
        list = field->completer()->popup();
        field->setFocus();
        field->selectAll();
        // A key at a time, as typed: the dialog follows the folders named.
        QTest::keyClicks(field, path, Qt::NoModifier, 5);
        PressEnter(field);
    });
    QVERIFY2(dialog, "the save dialog did not come up");
    QTRY_VERIFY(!dialog->isVisible());
    QVERIFY(model && list);
    QTRY_COMPARE(ReadingsIn(path + QStringLiteral(".ilg")).value(0), QStringLiteral("101010"));
    QTRY_VERIFY2_WITH_TIMEOUT(Lists(model, m_dir.path(), QStringLiteral("late.ilg")),
                              "the dialog's folder never listed the saved file", 10000);

    // The completion Qt starts again once the folder is listed, with the name
    // the field still holds, which now matches the saved file.
    QCompleter *completer = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->completer();
    QCOMPARE(completer->completionCount(), 1);
    completer->complete();
    QTRY_VERIFY2(!list->isVisible(), "the name list came back over the window");

    QTRY_COMPARE(QApplication::focusWidget(), m_value);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("7"));
    Press(Qt::Key_Return);
    QCOMPARE(m_step->text(), QStringLiteral("2"));
}

void WindowStateTest::checkBox_isWhiteOnTheChart()
{
    const QRect area(m_fix->mapTo(m_form.get(), QPoint(0, 0)), m_fix->size());
    const QImage shown = m_form->grab(area).toImage().convertToFormat(QImage::Format_RGB32);
    // Above and below the box and the caption: the check box's background.
    for (const int y : {0, shown.height() - 1}) {
        for (int x = 0; x < shown.width(); ++x)
            QCOMPARE(QColor(shown.pixel(x, y)), QColor(Qt::white));
    }
}

void WindowStateTest::sliderThumb_standsAcrossTheGroove()
{
    QStyleOptionSlider option;
    option.initFrom(m_slider);
    option.orientation = m_slider->orientation();
    option.minimum = m_slider->minimum();
    option.maximum = m_slider->maximum();
    option.sliderPosition = m_slider->sliderPosition();
    option.sliderValue = m_slider->value();
    option.tickPosition = m_slider->tickPosition();
    option.tickInterval = m_slider->tickInterval();
    const QRect thumb = m_slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, m_slider);
    QCOMPARE(thumb.height(), 34);
    QCOMPARE_GE(thumb.width(), 15);
    QCOMPARE_LE(thumb.width(), 19);
    QVERIFY(m_slider->rect().contains(thumb));
}

QTEST_MAIN(WindowStateTest)
#include "test_windowstate.moc"


// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Drives a main window through its real controls, as the operator would, and
// reads back what the window shows.

#include <QtTest>

#include <QCheckBox>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QApplication>
#include <QAction>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QWindow>

#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "ChartScale.h"
#include "ModalWatch.h"
#include "SeriesFile.h"
#include "Unit1.h"

inline QRgb ToQRgb(Rgb c)
{
    return qRgb(c.R, c.G, c.B);
}

namespace Band {
inline const Rgb Red{238, 0, 0};
inline const Rgb Yellow{235, 235, 0};
inline const Rgb Green{0, 155, 20};
inline const Rgb Blue{0, 90, 255};
} // namespace Band

inline int CountPixels(const QImage &image, Rgb colour)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    const QRgb wanted = ToQRgb(colour);
    int count = 0;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            count += (line[x] & 0xFFFFFF) == (wanted & 0xFFFFFF);
    }
    return count;
}

// The minutes the chart's time axis shows: its ticks hang below the axis, and
// nothing else black crosses the row just under it.
inline int MinutesOnTimeAxis(const QImage &chart)
{
    const int row = ChartLayout::BaselineY + 5;
    int ticks = 0;
    bool inTick = false;
    for (int x = ChartLayout::OriginX - 5; x <= ChartLayout::RightX + 5; ++x) {
        const bool black = (chart.pixel(x, row) & 0xFFFFFF) == 0;
        ticks += black && !inTick;
        inTick = black;
    }
    return ticks - 1;
}

// While it lives, every message box that comes up is passed to look and then
// closed, so that its exec() returns instead of waiting for a person.
class MessageBoxWatch {
public:
    explicit MessageBoxWatch(std::function<void(QMessageBox *)> look)
        : m_watch([look](QWidget *window) {
            if (auto *box = qobject_cast<QMessageBox *>(window)) {
                look(box);
                box->done(QMessageBox::Ok);
            }
        })
    {
    }

private:
    ModalWatch m_watch;
};

// A series file cut short: steps 1..98 with the reading 7, the 99th line
// missing, which the reader reports after keeping the steps read.
inline bool WriteShortSeriesFile(const QString &path)
{
    QByteArray lines;
    for (int step = 1; step <= 98; ++step)
        lines += QByteArray::number(step) + "\t7\t\r\n";
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(lines) == lines.size();
}

class FormDriver {
public:
    std::unique_ptr<TForm1> form;
    // The texts of the error boxes the window showed, as they read, and the
    // line under each naming the file it is about (empty for none).
    QStringList reports;
    QStringList reportPlaces;
    // How often the unsaved-changes question was asked, and its answer: by
    // default "Не сохранять", with which every command goes on as it always did.
    int questions = 0;
    QMessageBox::StandardButton answer = QMessageBox::Discard;
    // The questions before a save replaces a file, and their answer: by
    // default "Да", with which a save replaces the file as it always did.
    QStringList replaceQuestions;
    QMessageBox::StandardButton replaceAnswer = QMessageBox::Yes;
    // Once set, the next save dialog to come up (Save runs it to the end, as
    // does the answer "Сохранить") is passed to it at once; it answers the
    // dialog. It is cleared before the call, so the call may set the next
    // one's answer, for the dialog coming back.
    std::function<void(QFileDialog *)> onModalSave;

    QLineEdit *Edit1 = nullptr;
    QLineEdit *Edit2 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QSlider *TrackBar1 = nullptr;
    QLabel *Label1 = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    QWidget *PaintBox1 = nullptr;

    // A fresh window, shown and active, whose error boxes are read and closed
    // and whose questions are counted and answered as soon as they come up.
    void Start()
    {
        reports.clear();
        reportPlaces.clear();
        questions = 0;
        answer = QMessageBox::Discard;
        replaceQuestions.clear();
        replaceAnswer = QMessageBox::Yes;
        onModalSave = nullptr;
        form = std::make_unique<TForm1>();
        m_watch = std::make_unique<ModalWatch>([this](QWidget *window) { AnswerOnTop(window); });
        Edit1 = Find<QLineEdit>("Edit1");
        Edit2 = Find<QLineEdit>("Edit2");
        BitBtn1 = Find<QPushButton>("BitBtn1");
        TrackBar1 = Find<QSlider>("TrackBar1");
        Label1 = Find<QLabel>("Label1");
        CheckBox1 = Find<QCheckBox>("CheckBox1");
        PaintBox1 = Find<QWidget>("PaintBox1");
        form->show();
        form->activateWindow();
        if (!QTest::qWaitForWindowActive(form.get()))
            qWarning("the main window did not become active");
    }

    // Makes the window active again after a message box, as a window manager
    // would: the offscreen platform leaves no window active, and the menu's
    // shortcuts work only in the active window.
    void Reactivate()
    {
        form->activateWindow();
        if (!QTest::qWaitForWindowActive(form.get()))
            qWarning("the main window did not become active again");
    }

    // A dialog of the window by its name; null until its command made it.
    template <class T = QFileDialog>
    T *Dialog(const char *name) const
    {
        return form->findChild<T *>(QString::fromLatin1(name));
    }

    // Whether the dialog of that name is open.
    bool Shows(const char *name) const
    {
        const QDialog *dialog = Dialog<QDialog>(name);
        return dialog && dialog->isVisible();
    }

    template <class T>
    T *Find(const char *name) const
    {
        T *child = form->findChild<T *>(QString::fromLatin1(name));
        if (!child)
            qFatal("no control %s", name);
        return child;
    }

    // Moves the slider to the step, as browsing does, and reads what the
    // fields then show: the step's reading ("0" for none) and its comment.
    // While the chart is not fixed, a step past the last one becomes the last.
    QStringList FieldsAt(int step)
    {
        TrackBar1->setValue(step);
        return {Edit2->text(), Edit1->text()};
    }

    // Saves through the Save dialog, as the operator would, to exactly this
    // path, and reads the file back: the readings and comments of steps 1..99
    // the window holds. Reading makes LastStep the highest step with a
    // reading (1 for none); CurrentStep is not in the file and stays 1. From
    // then on the window belongs to that file and holds nothing unsaved.
    TPotentialSeries SavedSeries(const QString &path)
    {
        const qsizetype reported = reports.size();
        if (!Save([path](QFileDialog *dialog) { Confirm(dialog, path); }))
            qFatal("the save dialog did not come up");
        if (reports.size() != reported)
            qWarning("the save reported: %s", qPrintable(reports.last()));
        TPotentialSeries saved;
        saved.Clear();
        try {
            ReadSeriesFile(path, saved);
        } catch (const std::exception &error) {
            qWarning("the saved file does not read back: %s", error.what());
        }
        return saved;
    }

    // Runs the command, which brings up the save dialog and waits until it is
    // answered; answer gets the dialog once it is up. Whether it came up.
    bool ThroughSaveDialog(const std::function<void()> &command, std::function<void(QFileDialog *)> answer)
    {
        bool shown = false;
        onModalSave = [&shown, answer = std::move(answer)](QFileDialog *dialog) {
            shown = true;
            answer(dialog);
        };
        command();
        onModalSave = nullptr;
        return shown;
    }

    // Save by its menu item, the dialog answered by answer.
    bool Save(std::function<void(QFileDialog *)> answer)
    {
        return ThroughSaveDialog([this] { form->findChild<QAction *>(QStringLiteral("N3"))->trigger(); },
                                 std::move(answer));
    }

    // The title as the window shows it, Qt's modified marker resolved.
    QString ShownTitle() const { return form->windowHandle()->title(); }

    // Chooses the name in a file dialog and presses its confirming button.
    static void Confirm(QFileDialog *dialog, const QString &name)
    {
        // An active dialog keeps what is typed in its focused name field.
        if (QWidget *focus = dialog->focusWidget())
            focus->clearFocus();
        dialog->selectFile(name);
        static_cast<QDialog *>(dialog)->accept();
    }

    // What the paint box shows now.
    QImage Chart() const { return PaintBox1->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // Replaces a field's text by typing, a character at a time (any script:
    // QTest::keyClicks passes Latin-1 only).
    static void Type(QLineEdit *field, const QString &text)
    {
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        for (qsizetype i = 0; i < text.size(); ++i) {
            const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, text.mid(i, length), Qt::NoModifier);
            i += length - 1;
        }
    }

    // Types a reading and a comment into their fields and presses Enter in the value field.
    void Enter(const QString &value, const QString &comment = {})
    {
        Type(Edit1, comment);
        Type(Edit2, value);
        QTest::keyClick(Edit2, Qt::Key_Return);
    }

    // Text typed into both fields and not stored: a refresh of the fields replaces it.
    void TypeUnstored()
    {
        Edit2->setText(QStringLiteral("77"));
        Edit1->setText(QStringLiteral("draft"));
    }

    QStyleOptionSlider SliderOption() const
    {
        QStyleOptionSlider option;
        option.initFrom(TrackBar1);
        option.subControls = QStyle::SC_All;
        option.orientation = TrackBar1->orientation();
        option.minimum = TrackBar1->minimum();
        option.maximum = TrackBar1->maximum();
        option.sliderPosition = TrackBar1->sliderPosition();
        option.sliderValue = TrackBar1->value();
        option.singleStep = TrackBar1->singleStep();
        option.pageStep = TrackBar1->pageStep();
        option.tickPosition = TrackBar1->tickPosition();
        option.tickInterval = TrackBar1->tickInterval();
        return option;
    }

    QRect SliderThumb() const
    {
        const QStyleOptionSlider option = SliderOption();
        return TrackBar1->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, TrackBar1);
    }

    // Where the thumb's centre stands at a position.
    QPoint SliderPoint(int position) const
    {
        const QStyleOptionSlider option = SliderOption();
        const QStyle *style = TrackBar1->style();
        const QRect groove = style->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, TrackBar1);
        const QRect thumb = SliderThumb();
        const int span = groove.width() - thumb.width();
        const int left = groove.x() + QStyle::sliderPositionFromValue(option.minimum, option.maximum, position, span);
        return QPoint(left + thumb.width() / 2, thumb.center().y());
    }

    // Presses the thumb, moves it to the position and lets go.
    void DragSlider(int position)
    {
        const QPoint from = SliderThumb().center();
        const QPoint to = SliderPoint(position);
        QTest::mousePress(TrackBar1, Qt::LeftButton, {}, from);
        QTest::mouseMove(TrackBar1, (from + to) / 2);
        QTest::mouseMove(TrackBar1, to);
        QTest::mouseRelease(TrackBar1, Qt::LeftButton, {}, to);
    }

private:
    // Each window that comes up over the main window, as it comes: the
    // window's message box is answered (a question with answer, the replace
    // question with replaceAnswer, an error box read into reports and
    // closed), and the save dialog passed to onModalSave when that is set.
    void AnswerOnTop(QWidget *window)
    {
        if (!form)
            return;
        if (auto *box = qobject_cast<QMessageBox *>(window)) {
            if (box->parentWidget() != form.get())
                return;
            if (box->button(QMessageBox::Yes) && box->button(QMessageBox::No)) {
                replaceQuestions << box->text();
                box->button(replaceAnswer)->click();
            } else if (box->icon() == QMessageBox::Question) {
                ++questions;
                box->button(answer)->click();
            } else {
                reports << box->text();
                reportPlaces << box->informativeText();
                box->done(QMessageBox::Ok);
            }
            return;
        }
        auto *dialog = qobject_cast<QFileDialog *>(window);
        if (!onModalSave || !dialog || dialog->objectName() != QLatin1String("SaveDialog1"))
            return;
        const std::function<void(QFileDialog *)> answerDialog = std::exchange(onModalSave, nullptr);
        answerDialog(dialog);
    }

    std::unique_ptr<ModalWatch> m_watch;
};

// SPDX-License-Identifier: GPL-3.0-or-later
// The main window on a Russian desktop: decimal commas on the chart, and Qt's
// own dialogs in Russian like the rest of the interface.

#include <QtTest>

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

#include <memory>

#include "ChartDraw.h"
#include "QtCanvas.h"
#include "InterfaceLanguage.h"
#include "Unit1.h"

// Runs the main window under a Russian locale and checks two results a user would see. The setup
// sets the locale and translation before a window exists, and both tests depend on it. One test
// types readings into the window and compares its chart with the same series drawn directly; the
// other opens the file dialog and reads its buttons.
class RussianDesktopTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void chartLabels_showTheDecimalComma();
    void fileDialog_speaksRussian();
};

void RussianDesktopTest::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    QVERIFY(InstallToolkitTranslation(InterfaceLanguage::Russian));
}

void RussianDesktopTest::chartLabels_showTheDecimalComma()
{
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto *value = form.findChild<QLineEdit *>(QStringLiteral("Edit2"));
    QVERIFY(value);
    // 133 and 0: the potential labels go in steps of 13.3.
    for (const char *reading : {"133", "0"}) {
        // Selecting first makes the typed reading replace the field's text; Return then stores it.
        value->selectAll();
        QTest::keyClicks(value, QString::fromLatin1(reading));
        QTest::keyClick(value, Qt::Key_Return);
    }

    // The same state as the window's: 133 at step 1, 0 at step 2, standing at step 3.
    TPotentialSeries series;
    QVERIFY(series.StoreEntry("133", ""));
    series.MoveToStep(2, false);
    QVERIFY(series.StoreEntry("0", ""));
    series.MoveToStep(3, false);
    const auto drawn = [&series](const char *separator) {
        QImage image(ChartLayout::SurfaceWidth, ChartLayout::SurfaceHeight, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        QtCanvas canvas(painter);
        DrawChart(ChartInput(series, {false, separator}), canvas);
        return image;
    };
    // Inside the frame, left of the potential axis: the labels.
    const QRect labels(2, 26, 37, 363);
    // QImage comparison also takes the pixel format into account, so the grab is brought to that
    // of the reference image.
    const QImage shown = form.findChild<QWidget *>(QStringLiteral("PaintBox1"))->grab().toImage().convertToFormat(
        QImage::Format_RGB32);
    QCOMPARE(shown.copy(labels), drawn(",").copy(labels));
    // The point must give a different picture, or the match above would prove nothing about the
    // separator.
    QVERIFY(shown.copy(labels) != drawn(".").copy(labels));
}

void RussianDesktopTest::fileDialog_speaksRussian()
{
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QAction *open = nullptr;
    for (QAction *action : form.findChildren<QAction *>()) {
        if (QString(action->text()).remove(u'&') == u"Открыть...")
            open = action;
    }
    QVERIFY(open);
    open->trigger();
    QFileDialog *dialog = nullptr;
    QTRY_VERIFY((dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) != nullptr);
    auto *buttons = dialog->findChild<QDialogButtonBox *>();
    QVERIFY(buttons);
    QStringList texts;
    for (QAbstractButton *button : buttons->buttons())
        texts << button->text().remove(u'&');
    // Button order differs between platforms, so both lists are compared sorted.
    texts.sort();
    QCOMPARE(texts, (QStringList{QStringLiteral("Открыть"), QStringLiteral("Отмена")}));
    dialog->reject();
}

QTEST_MAIN(RussianDesktopTest)
#include "test_russiandesktop.moc"

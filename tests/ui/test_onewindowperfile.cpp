// SPDX-License-Identifier: GPL-3.0-or-later
// One window per series file: a file that another window of the user's shows
// is left to that window, however this one is asked to open it, and nothing
// is asked or opened here. The other window is this test run as a child
// process, answering on the windows' own channel.

#include <QtTest>

#include <QApplication>
#include <QDropEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>

#include "FileIdentity.h"
#include "FormDriver.h"
#include "SeriesFile.h"
#include "UserSettings.h"
#include "WindowChannel.h"

namespace {

// The other window: shows the file, answers every question on the channel and
// tells the test each path it was asked about, and each time it was asked to
// come forward, until it is ended.
int OtherWindow(const QString &shown)
{
    QWidget window;
    TWindowChannel channel;
    QString error;
    const auto question = [&shown](const QString &path) {
        std::printf("asked %s\n", qPrintable(path));
        std::fflush(stdout);
        return SameFile(path, shown);
    };
    const auto forward = [] {
        std::printf("forward\n");
        std::fflush(stdout);
    };
    if (!channel.Listen(window.winId(), question, forward, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    std::printf("listening\n");
    std::fflush(stdout);
    return QApplication::exec();
}

TPotentialSeries SeriesOf(int value)
{
    TPotentialSeries series;
    series.Values[1] = value;
    series.Values[2] = value + 1;
    return series;
}

} // namespace

class OneWindowPerFileTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void fileShownElsewhere_leftToThatWindow_nothingOpenedHere_data();
    void fileShownElsewhere_leftToThatWindow_nothingOpenedHere();

private:
    QString Path(const QString &name) const { return m_dir->filePath(name); }
    // Asks the window to open the file as the command does.
    void Command(const QString &command, const QString &path);
    // The paths the other window has been asked about so far.
    QStringList Asked();
    // Whether the other window has been asked to come forward, waiting the
    // time given for it.
    bool AskedForward(int timeoutMs);

    FormDriver d;
    std::unique_ptr<QTemporaryDir> m_dir;
    QProcess m_other;
    QStringList m_asked;
    bool m_forward = false;
};

void OneWindowPerFileTest::initTestCase()
{
    QLocale::setDefault(QLocale::c());
    QApplication::setQuitOnLastWindowClosed(false);
}

void OneWindowPerFileTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // The channel's folder, the test's own, for both windows.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_dir->path()));
    WriteSeriesFile(Path(QStringLiteral("shown.ilg")), SeriesOf(30));
    WriteSeriesFile(Path(QStringLiteral("free.ilg")), SeriesOf(40));
    m_asked.clear();
    m_forward = false;
    m_other.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_other.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--other-window"), Path(QStringLiteral("shown.ilg"))});
    QVERIFY(m_other.waitForStarted());
    QVERIFY2(m_other.waitForReadyRead(10000), "the other window did not come up");
    QCOMPARE(m_other.readLine().trimmed(), QByteArray("listening"));
    d.Start();
}

void OneWindowPerFileTest::cleanup()
{
    d.form.reset();
    m_other.kill();
    m_other.waitForFinished();
}

QStringList OneWindowPerFileTest::Asked()
{
    // The answer is sent after the line: it is there by the time the question returns.
    while (m_other.canReadLine() || m_other.waitForReadyRead(100)) {
        while (m_other.canReadLine()) {
            const QByteArray line = m_other.readLine().trimmed();
            if (line.startsWith("asked "))
                m_asked << QString::fromLocal8Bit(line.mid(6));
            m_forward = m_forward || line == "forward";
        }
    }
    return m_asked;
}

bool OneWindowPerFileTest::AskedForward(int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!Asked().isEmpty() && !m_forward && !deadline.hasExpired())
        QTest::qWait(20);
    return m_forward;
}

void OneWindowPerFileTest::Command(const QString &command, const QString &path)
{
    if (command == u"open") {
        d.Reactivate();
        QTest::keyClick(d.Edit2, Qt::Key_F2);
        QFileDialog *dialog = d.Dialog("OpenDialog1");
        QVERIFY2(dialog && dialog->isVisible(), "Open ran no dialog");
        FormDriver::Confirm(dialog, path);
    } else if (command == u"recent") {
        UserSettings().NoteSeriesFile(path);
        QMenu *file = d.form->menuBar()->actions().value(0)->menu();
        emit file->aboutToShow();
        d.Find<QMenu>("RecentMenu")->actions().value(0)->trigger();
    } else if (command == u"drop") {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        QDragEnterEvent enter(QPoint(20, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(d.form.get(), &enter);
        QDropEvent drop(QPointF(20, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(d.form.get(), &drop);
        QVERIFY(drop.isAccepted());
        // The file opens once the drop is over.
        QCoreApplication::processEvents();
    } else {
        d.form->OpenFile(path);
    }
}

void OneWindowPerFileTest::fileShownElsewhere_leftToThatWindow_nothingOpenedHere_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("elsewhere");

    for (const char *command : {"open", "recent", "drop", "command line"}) {
        QTest::addRow("%s, shown by the other window", command) << command << "shown.ilg" << true;
        QTest::addRow("%s, shown by none", command) << command << "free.ilg" << false;
    }
    // Another spelling of the other window's file is still its file.
    QTest::newRow("drop, shown, by another spelling") << "drop" << "sub/../shown.ilg" << true;
}

void OneWindowPerFileTest::fileShownElsewhere_leftToThatWindow_nothingOpenedHere()
{
    QFETCH(QString, command);
    QFETCH(QString, file);
    QFETCH(bool, elsewhere);
    QVERIFY(QDir().mkpath(Path(QStringLiteral("sub"))));
    const QString path = Path(file);
    d.Enter(QStringLiteral("12"), QStringLiteral("здесь"));
    const QString title = d.ShownTitle();

    Command(command, path);

    QCOMPARE(Asked(), QStringList(QFileInfo(path).canonicalFilePath()));
    QCOMPARE(d.reports, QStringList());
    if (elsewhere) {
        // Open asks before its dialog, as ever; the others ask nothing.
        QCOMPARE(d.questions, command == u"open" ? 1 : 0);
        QCOMPARE(d.ShownTitle(), title);
        QVERIFY(d.form->isWindowModified());
        QCOMPARE(d.FieldsAt(1), QStringList({"12", "здесь"}));
        QCOMPARE(UserSettings().RecentFiles().contains(path), command == u"recent");
        QVERIFY2(AskedForward(5000), "the other window was not asked to come forward");
    } else {
        QCOMPARE(d.questions, 1);
        QCOMPARE(d.form->windowFilePath(), path);
        QCOMPARE(d.FieldsAt(1), QStringList({"40", ""}));
        QVERIFY(!AskedForward(0));
    }
}

int main(int argc, char *argv[])
{
    QStandardPaths::setTestModeEnabled(true);
    if (argc == 3 && QByteArray(argv[1]) == "--other-window") {
        QApplication app(argc, argv);
        return OtherWindow(QString::fromLocal8Bit(argv[2]));
    }
    QApplication app(argc, argv);
    OneWindowPerFileTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_onewindowperfile.moc"

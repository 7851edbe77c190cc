// SPDX-License-Identifier: GPL-3.0-or-later
#include <QtTest>

#include "ErrorText.h"

#include <cerrno>

// Pins the wording of error messages: one table covers whether a full stop is added to a message,
// the other how a system error number becomes text. QtTest passes the rows of a `_data` method to
// the method it is named after, and both checks are single calls that keep no state between rows.
class ErrorTextTest : public QObject {
    Q_OBJECT

private slots:
    void errorBoxText_data();
    void errorBoxText();
    void systemErrorText_data();
    void systemErrorText();
};

// The last character decides: a code above that of the full stop (0x2E) gets one appended, others
// leave the message alone. So "a]" (0x5D) becomes "a].", while "a (b)" ends in 0x29 and stays. An
// empty message has no last character and stays empty.
void ErrorTextTest::errorBoxText_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");

    QTest::newRow("letter") << "File not found" << "File not found.";
    QTest::newRow("digit") << "I/O error 112" << "I/O error 112.";
    QTest::newRow("slash, the first after the full stop") << "a/" << "a/.";
    QTest::newRow("colon") << "a:" << "a:.";
    QTest::newRow("closing square bracket is above the full stop") << "a]" << "a].";
    QTest::newRow("Cyrillic") << "Ошибка" << "Ошибка.";
    QTest::newRow("guillemet") << "«a»" << "«a».";
    QTest::newRow("full stop") << "Done." << "Done.";
    QTest::newRow("comma") << "a," << "a,";
    QTest::newRow("exclamation mark") << "a!" << "a!";
    QTest::newRow("closing bracket") << "a (b)" << "a (b)";
    QTest::newRow("single quote") << "'x'" << "'x'";
    QTest::newRow("double quote") << "\"x\"" << "\"x\"";
    QTest::newRow("blank") << "a " << "a ";
    QTest::newRow("hyphen") << "a-" << "a-";
    QTest::newRow("empty") << "" << "";
}

void ErrorTextTest::errorBoxText()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(ErrorBoxText(message), shown);
}

// `folderExists` splits ENOENT into two texts: a missing file in an existing folder, or a path
// whose folder is missing. ENOTDIR gives the folder text even with the flag true.
void ErrorTextTest::systemErrorText_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<bool>("folderExists");
    QTest::addColumn<QString>("text");

    QTest::newRow("missing file") << ENOENT << true << "File not found";
    QTest::newRow("missing folder") << ENOENT << false << "Invalid filename";
    QTest::newRow("file in the folder's place") << ENOTDIR << true << "Invalid filename";
    QTest::newRow("process out of descriptors") << EMFILE << true << "Too many open files";
    QTest::newRow("system out of descriptors") << ENFILE << true << "Too many open files";
    QTest::newRow("permission") << EACCES << true << "File access denied";
    QTest::newRow("operation not permitted") << EPERM << true << "File access denied";
    QTest::newRow("folder given as the file") << EISDIR << true << "File access denied";
    // ENOSPC and EFBIG share one fixed number, whereas the last two rows show the errno itself, 30
    // and 5 on Linux.
    QTest::newRow("disk full") << ENOSPC << true << "I/O error 112";
    QTest::newRow("file size limit") << EFBIG << true << "I/O error 112";
    QTest::newRow("read-only file system") << EROFS << true << "I/O error 30";
    QTest::newRow("device error") << EIO << true << "I/O error 5";
}

void ErrorTextTest::systemErrorText()
{
    QFETCH(int, error);
    QFETCH(bool, folderExists);
    QFETCH(QString, text);
    QCOMPARE(SystemErrorText(error, folderExists), text);
}

QTEST_APPLESS_MAIN(ErrorTextTest)
#include "test_errortext.moc"

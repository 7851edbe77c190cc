// SPDX-License-Identifier: GPL-3.0-or-later
#include <QtTest>

#include "SystemErrorText.h"

#include <cerrno>

class SystemErrorTextTest : public QObject {
    Q_OBJECT

private slots:
    void systemErrorText_data();
    void systemErrorText();
};

void SystemErrorTextTest::systemErrorText_data()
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
    QTest::newRow("disk full") << ENOSPC << true << "I/O error 112";
    QTest::newRow("file size limit") << EFBIG << true << "I/O error 112";
    QTest::newRow("read-only file system") << EROFS << true << "I/O error 30";
    QTest::newRow("device error") << EIO << true << "I/O error 5";
}

void SystemErrorTextTest::systemErrorText()
{
    QFETCH(int, error);
    QFETCH(bool, folderExists);
    QFETCH(QString, text);
    QCOMPARE(SystemErrorText(error, folderExists), text);
}

QTEST_APPLESS_MAIN(SystemErrorTextTest)
#include "test_systemerrortext.moc"

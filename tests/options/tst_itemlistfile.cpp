// The ".udd"/".ucan" item-list files: the bytes a list becomes, what reads back, and the
// files that must be refused without touching the caller's list.

#include "options/itemlistfile.h"
#include "tests/common/oddfiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TstItemListFile : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void lengthBound_data();
    void lengthBound();
    void refused_data();
    void refused();
    void missingFileRefused();
    void namedFiles_data();
    void namedFiles();
    void unwritableFolder();
    void defaultName();

private:
    QTemporaryDir m_dir;
};

static QString writeRaw(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return QString();
    return path;
}

void TstItemListFile::roundTrip_data()
{
    QTest::addColumn<QList<quint8>>("ids");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QList<quint8>{} << QByteArray::fromHex("00000000");
    QTest::newRow("3, 7, 16") << QList<quint8>{3, 7, 16} << QByteArray::fromHex("00000003030710");
    QTest::newRow("id 200 as one byte") << QList<quint8>{200} << QByteArray::fromHex("00000001C8");
    QTest::newRow("duplicates and order kept") << QList<quint8>{9, 1, 9, 255}
                                               << QByteArray::fromHex("00000004090109FF");
}

void TstItemListFile::roundTrip()
{
    QFETCH(QList<quint8>, ids);
    QFETCH(QByteArray, bytes);
    const QString path = m_dir.filePath(QStringLiteral("list.udd"));
    QVERIFY(writeItemListFile(ids, path));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll().toHex(), bytes.toHex());
    QList<quint8> back{42};
    QVERIFY(readItemListFile(path, &back));
    QCOMPARE(back, ids);
}

void TstItemListFile::lengthBound_data()
{
    QTest::addColumn<qint64>("length");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("taken");
    QTest::newRow("the longest list") << qint64(4 + 65535) << 65535 << true;
    QTest::newRow("an empty list and one byte past the longest") << qint64(4 + 65536) << 0 << false;
    QTest::newRow("the longest list and one byte more") << qint64(4 + 65536) << 65535 << false;
    // Gigabytes of zero bytes start with the count 0; they are no empty list.
    QTest::newRow("4 GiB of zero bytes") << (qint64(4) << 30) << 0 << false;
}

// Nothing longer than the longest list is an item list, whatever its count says; the refusal
// comes before any id is read.
void TstItemListFile::lengthBound()
{
    QFETCH(qint64, length);
    QFETCH(int, count);
    QFETCH(bool, taken);
    const QString path = m_dir.filePath(QStringLiteral("bound.udd"));
    QByteArray head(4, '\0');
    qToBigEndian<qint32>(count, head.data());
    QVERIFY(!writeRaw(path, head).isEmpty());
    // Sparse: the file takes no room on the disk.
    QVERIFY(QFile::resize(path, length));
    QElapsedTimer clock;
    clock.start();
    QList<quint8> ids{4, 5, 6};
    QString error;
    QCOMPARE(readItemListFile(path, &ids, &error), taken);
    if (taken) {
        QCOMPARE(ids, QList<quint8>(count, 0));
        return;
    }
    QVERIFY(clock.elapsed() < 1000);
    QCOMPARE(ids, (QList<quint8>{4, 5, 6}));
    QCOMPARE(error, QStringLiteral("%1: it is %2 bytes long, longer than any list (at most 65539 bytes).")
                        .arg(path)
                        .arg(length));
}

void TstItemListFile::refused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("why");
    QTest::newRow("empty file") << QByteArray() << "ends inside its count.";
    QTest::newRow("inside the count") << QByteArray::fromHex("000000") << "ends inside its count.";
    QTest::newRow("no id of one announced") << QByteArray::fromHex("00000001")
                                            << "its count (1) is larger than the ids that follow (0).";
    // Files this program writes always hold their count; a shorter one was cut or forged.
    QTest::newRow("count 5, two ids") << QByteArray::fromHex("000000050102")
                                      << "its count (5) is larger than the ids that follow (2).";
    QTest::newRow("count far above the file") << QByteArray::fromHex("7FFFFFFF0102")
                                              << "its count (2147483647) is larger than the ids that follow (2).";
    // Files this program writes end with their last id; bytes after it belong to no list.
    QTest::newRow("count 2, four ids") << QByteArray::fromHex("0000000201020304")
                                       << "its count (2) is smaller than the ids that follow (4).";
    QTest::newRow("an empty list and one byte") << QByteArray::fromHex("0000000001")
                                                << "its count (0) is smaller than the ids that follow (1).";
    // The count is a signed 32-bit word.
    QTest::newRow("negative count") << QByteArray::fromHex("FFFFFFFF0102") << "its count (-1) is negative.";
    // No list the device takes comes near it, however long the file.
    QTest::newRow("count above any list") << QByteArray::fromHex("00010000") + QByteArray(0x10000, '\x01')
                                          << "its count (65536) is larger than any list (at most 65535 ids).";
}

void TstItemListFile::refused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, why);
    const QString path = writeRaw(m_dir.filePath(QStringLiteral("bad.udd")), bytes);
    QVERIFY(!path.isEmpty());
    QList<quint8> ids{4, 5, 6};
    QString error;
    QVERIFY(!readItemListFile(path, &ids, &error));
    QCOMPARE(ids, (QList<quint8>{4, 5, 6}));
    QVERIFY2(error.startsWith(path) && error.endsWith(why), qPrintable(error));
}

void TstItemListFile::missingFileRefused()
{
    QList<quint8> ids{1};
    QString error;
    const QString missing = m_dir.filePath(QStringLiteral("none.udd"));
    QVERIFY(!readItemListFile(missing, &ids, &error));
    QCOMPARE(error, missing + QStringLiteral(" does not exist."));
    QCOMPARE(ids, QList<quint8>{1});
}

void TstItemListFile::namedFiles_data()
{
    // Worked from the valid bytes below: half of them is the count 4 alone.
    oddfiles::addRowsWithReasons({QString(),
                                  "ends inside its count.",
                                  "its count (4) is larger than the ids that follow (0).",
                                  "its count (2147483647) is larger than any list (at most 65535 ids).",
                                  "is a folder, not a file.",
                                  "is not a plain file (a pipe, a socket or a device).",
                                  QString()});
}

// Whatever the operator names: a refusal comes at once, says why and leaves the list as it was.
void TstItemListFile::namedFiles()
{
    QFETCH(int, kind);
    QFETCH(bool, taken);
    QFETCH(QString, why);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("named.udd"));
    // The sparse file's count is within its 4 GiB: only the bound on a list refuses it.
    const QByteArray valid = oddfiles::Kind(kind) == oddfiles::Kind::Sparse ? QByteArray::fromHex("7FFFFFFF0307")
                                                                             : QByteArray::fromHex("00000004030710C8");
    QVERIFY(oddfiles::make(oddfiles::Kind(kind), path, valid));
    QElapsedTimer clock;
    clock.start();
    QList<quint8> ids{4, 5, 6};
    QString error;
    QCOMPARE(readItemListFile(path, &ids, &error), taken);
    // A refusal comes before anything is read: at once, on any machine.
    if (!taken) {
        QVERIFY(clock.elapsed() < 1000);
        QVERIFY2(error.startsWith(path) && error.endsWith(why), qPrintable(error));
    }
    const QList<quint8> expected = taken ? QList<quint8>{3, 7, 16, 200} : QList<quint8>{4, 5, 6};
    QCOMPARE(ids, expected);
}

void TstItemListFile::unwritableFolder()
{
    QVERIFY(!writeItemListFile({1, 2}, m_dir.filePath(QStringLiteral("no/such/folder/x.udd"))));
    // A failed save leaves no partial file behind and an earlier file as it was.
    const QString path = m_dir.filePath(QStringLiteral("kept.udd"));
    QVERIFY(writeItemListFile({7}, path));
    QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::ExeOwner);
    const bool written = writeItemListFile({1, 2, 3}, path);
    QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (written)
        QSKIP("the folder stays writable (running with privileges)");
    QList<quint8> ids;
    QVERIFY(readItemListFile(path, &ids));
    QCOMPARE(ids, QList<quint8>{7});
}

void TstItemListFile::defaultName()
{
    const QDateTime when(QDate(2021, 3, 3), QTime(14, 5, 9));
    QCOMPARE(itemListDefaultName(QStringLiteral("/app/data/"), QStringLiteral("CAN2_Message_Config"), when),
             QStringLiteral("/app/data/CAN2_Message_Config-2021-03-03-14-05-09"));
    QCOMPARE(itemListDefaultName(QStringLiteral("/d/"), QStringLiteral("Udd_Config"), when),
             QStringLiteral("/d/Udd_Config-2021-03-03-14-05-09"));
}

QTEST_GUILESS_MAIN(TstItemListFile)
#include "tst_itemlistfile.moc"

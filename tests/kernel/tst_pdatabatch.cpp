#include "decoding/p_data.h"
#include "kernel/pdatabatch.h"

#include <QtCore/QRandomGenerator>
#include <QtTest/QTest>

#include <cstring>

// The batch a replay hands to the kernel's thread keeps only the blocks of a record that are
// not 0: every record must come back byte for byte, in order, whatever its bytes are.
class TstPDataBatch : public QObject
{
    Q_OBJECT

private slots:
    void recordsComeBackWhole_data();
    void recordsComeBackWhole();
    void batchAppendedToAnother();
};

namespace {

// kind 0: all 0; 1: every byte set; 2: a few scattered bytes, the last one among them;
// 3: random bytes with long runs of 0 (the wave spectrum left empty).
P_Data makeRecord(int kind, QRandomGenerator &random)
{
    P_Data d = zeroPData();
    unsigned char *bytes = reinterpret_cast<unsigned char *>(&d);
    switch (kind) {
    case 1:
        std::memset(bytes, 0xA5, sizeof d);
        break;
    case 2:
        for (int i = 0; i < 5; ++i)
            bytes[random.bounded(int(sizeof d))] = uchar(1 + random.bounded(255));
        bytes[sizeof d - 1] = 7;
        bytes[0] = 1;
        break;
    case 3:
        for (size_t i = 0; i < sizeof d; ++i)
            bytes[i] = uchar(random.bounded(256));
        std::memset(static_cast<void *>(&d.waveSpectrum), 0, sizeof d.waveSpectrum);
        break;
    default:
        break;
    }
    return d;
}

QList<P_Data> readAll(const PDataBatch &batch)
{
    QList<P_Data> records;
    P_Data d;
    for (int i = 0, pos = 0; i < batch.size(); ++i) {
        // Left-over bytes of the record read before must not show through.
        std::memset(static_cast<void *>(&d), 0xEE, sizeof d);
        pos = batch.read(pos, d);
        records.append(d);
    }
    return records;
}

bool sameRecords(const QList<P_Data> &a, const QList<P_Data> &b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i)
        if (std::memcmp(&a.at(i), &b.at(i), sizeof(P_Data)) != 0)
            return false;
    return true;
}

} // namespace

void TstPDataBatch::recordsComeBackWhole_data()
{
    QTest::addColumn<QList<int>>("kinds");
    QTest::newRow("one record of 0 bytes") << QList<int>{0};
    QTest::newRow("one record without a 0 byte") << QList<int>{1};
    QTest::newRow("scattered bytes") << QList<int>{2, 2, 2};
    QTest::newRow("mixed, in order") << QList<int>{3, 0, 1, 2, 3, 0, 0, 1};
    QTest::newRow("a hundred random records") << QList<int>(100, 3);
}

void TstPDataBatch::recordsComeBackWhole()
{
    QFETCH(QList<int>, kinds);
    QRandomGenerator random(52);
    PDataBatch batch;
    QList<P_Data> records;
    // Twice into the same batch: the memory kept over clear() serves the second round.
    for (int round = 0; round < 2; ++round) {
        batch.clear();
        records.clear();
        QVERIFY(batch.isEmpty());
        for (int kind : kinds) {
            records.append(makeRecord(kind, random));
            batch.append(records.last());
        }
        QCOMPARE(batch.size(), int(kinds.size()));
        QVERIFY(sameRecords(readAll(batch), records));
    }
}

void TstPDataBatch::batchAppendedToAnother()
{
    QRandomGenerator random(7);
    PDataBatch first;
    PDataBatch second;
    QList<P_Data> records;
    for (int i = 0; i < 40; ++i) {
        records.append(makeRecord(i % 4, random));
        (i < 25 ? first : second).append(records.last());
    }
    first.append(second);
    QCOMPARE(first.size(), 40);
    QVERIFY(sameRecords(readAll(first), records));
    // A swap hands over the records and the memory.
    PDataBatch taken;
    taken.swap(first);
    QVERIFY(first.isEmpty());
    QVERIFY(sameRecords(readAll(taken), records));
}

QTEST_GUILESS_MAIN(TstPDataBatch)
#include "tst_pdatabatch.moc"

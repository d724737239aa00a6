/*
 * Checks two building blocks of binary frame parsing against fixed tables: the step that matches
 * one sync byte, and the CRC-32. Qt Test runs each test slot once for every row its _data twin
 * adds. Values pass between the two by column name and type, so a column and its QFETCH must
 * change together.
 */
#include "fixwatch/framing.h"

#include <QtTest>

using namespace fixwatch;

class TstFraming : public QObject
{
    Q_OBJECT
private slots:
    void acceptSyncByte_data();
    void acceptSyncByte();
    void novatelCrc32_data();
    void novatelCrc32();
};

void TstFraming::acceptSyncByte_data()
{
    QTest::addColumn<quint8>("expected");
    QTest::addColumn<quint8>("received");
    QTest::addColumn<quint8>("stateIn");
    QTest::addColumn<QByteArray>("bufferIn");
    QTest::addColumn<bool>("restart");
    QTest::addColumn<quint8>("stateOut");
    QTest::addColumn<QByteArray>("bufferOut");

    // State 0 with AA received gives state 1, and "old" is gone: restart drops earlier bytes
    // before the match is stored.
    QTest::newRow("match, restart empties first") << quint8(0xAA) << quint8(0xAA) << quint8(0)
                                                  << QByteArray("old") << true << quint8(1)
                                                  << QByteArray("\xAA");
    QTest::newRow("match appends") << quint8(0x44) << quint8(0x44) << quint8(1) << QByteArray("\xAA")
                                   << false << quint8(2) << QByteArray("\xAA\x44");
    QTest::newRow("mismatch keeps buffer") << quint8(0x44) << quint8(0x45) << quint8(1)
                                           << QByteArray("\xAA") << false << quint8(0)
                                           << QByteArray("\xAA");
    // Restart acts only on a match, so a stray 00 leaves "old" in place.
    QTest::newRow("mismatch with restart keeps buffer") << quint8(0xAA) << quint8(0x00) << quint8(0)
                                                        << QByteArray("old") << true << quint8(0)
                                                        << QByteArray("old");
}

void TstFraming::acceptSyncByte()
{
    QFETCH(quint8, expected);
    QFETCH(quint8, received);
    QFETCH(quint8, stateIn);
    QFETCH(QByteArray, bufferIn);
    QFETCH(bool, restart);
    QFETCH(quint8, stateOut);
    QFETCH(QByteArray, bufferOut);
    quint8 state = stateIn;
    QByteArray buffer = bufferIn;
    // The namespace is spelled out because the slot of the same name hides the free function.
    // State and buffer are changed in place.
    fixwatch::acceptSyncByte(expected, received, state, buffer, restart);
    QCOMPARE(state, stateOut);
    QCOMPARE(buffer, bufferOut);
}

void TstFraming::novatelCrc32_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<quint32>("crc");
    // Reference values: the first entry of the reflected CRC-32 table, the well-known residue
    // of four all-ones bytes, and zlib's CRC-32 of "123456789" with the register preset to 0
    // and no final inversion.
    QTest::newRow("empty") << QByteArray() << quint32(0);
    // With the register at 0, byte 01 selects table entry 1 and nothing is left to XOR in, so the
    // result is that entry.
    QTest::newRow("one byte 01") << QByteArray("\x01", 1) << quint32(0x77073096u);
    QTest::newRow("ff ff ff ff") << QByteArray("\xFF\xFF\xFF\xFF", 4) << quint32(0xDEBB20E3u);
    QTest::newRow("123456789") << QByteArray("123456789") << quint32(0x2DFD2D88u);
}

void TstFraming::novatelCrc32()
{
    QFETCH(QByteArray, data);
    QFETCH(quint32, crc);
    // The length is passed separately, so a zero byte would not end the data.
    QCOMPARE(fixwatch::novatelCrc32(data.size(), reinterpret_cast<const uchar *>(data.constData())), crc);
}

QTEST_GUILESS_MAIN(TstFraming)
#include "tst_framing.moc"

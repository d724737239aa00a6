#include "support/crc.h"

#include <QtTest>

// The CRC folds eight bytes a step and finishes byte by byte, so every length and every
// alignment of the input must agree with the plain bitwise definition.
class TstCrc : public QObject
{
    Q_OBJECT
private slots:
    void knownValues_data();
    void knownValues();
    void everyLengthAndAlignment();
};

namespace {

quint32 bitwiseCrc32(const char *data, int length)
{
    quint32 crc = 0;
    for (int i = 0; i < length; ++i) {
        crc ^= quint8(data[i]);
        for (int k = 0; k < 8; ++k)
            crc = (crc & 1u) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return crc;
}

} // namespace

void TstCrc::knownValues_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<quint32>("crc");
    // The first entry of the reflected table; zlib's CRC-32 of "123456789" with the register
    // preset to 0 and no final inversion; the residue of four all-ones bytes.
    QTest::newRow("empty") << QByteArray() << quint32(0);
    QTest::newRow("01") << QByteArray("\x01", 1) << quint32(0x77073096u);
    QTest::newRow("123456789") << QByteArray("123456789") << quint32(0x2DFD2D88u);
    QTest::newRow("ff ff ff ff") << QByteArray("\xFF\xFF\xFF\xFF", 4) << quint32(0xDEBB20E3u);
}

void TstCrc::knownValues()
{
    QFETCH(QByteArray, data);
    QFETCH(quint32, crc);
    QCOMPARE(novatelCrc32(int(data.size()), data.constData()), crc);
    QCOMPARE(bitwiseCrc32(data.constData(), int(data.size())), crc);
}

void TstCrc::everyLengthAndAlignment()
{
    QByteArray data(300, '\0');
    quint32 x = 0x12345678u;
    for (char &c : data) {
        x = x * 1103515245u + 12345u;
        c = char(x >> 24);
    }
    for (int offset = 0; offset < 8; ++offset)
        for (int length = 0; length + offset <= data.size(); ++length)
            if (novatelCrc32(length, data.constData() + offset) != bitwiseCrc32(data.constData() + offset, length))
                QFAIL(qPrintable(QStringLiteral("offset %1, length %2").arg(offset).arg(length)));
    QCOMPARE(novatelCrc32(-1, data.constData()), quint32(0));
}

QTEST_GUILESS_MAIN(TstCrc)
#include "tst_crc.moc"

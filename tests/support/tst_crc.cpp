#include "support/crc.h"

#include <QtTest>

#include <vector>

// The CRC folds eight bytes a step and finishes byte by byte, so every length and every
// alignment of the input must agree with the plain bitwise definition.
class TstCrc : public QObject
{
    Q_OBJECT
private slots:
    void knownValues_data();
    void knownValues();
    void everyLengthAndAlignment();
    void spanFromRunningRegisters();
};

namespace {

quint32 bitwiseCrc32Step(quint32 crc, quint8 byte)
{
    crc ^= byte;
    for (int k = 0; k < 8; ++k)
        crc = (crc & 1u) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    return crc;
}

quint32 bitwiseCrc32(const char *data, int length)
{
    quint32 crc = 0;
    for (int i = 0; i < length; ++i)
        crc = bitwiseCrc32Step(crc, quint8(data[i]));
    return crc;
}

// Bytes of a plain linear congruential sequence.
QByteArray noise(int size, quint32 seed)
{
    QByteArray data(size, '\0');
    for (char &c : data) {
        seed = seed * 1103515245u + 12345u;
        c = char(seed >> 24);
    }
    return data;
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
    const QByteArray data = noise(300, 0x12345678u);
    for (int offset = 0; offset < 8; ++offset)
        for (int length = 0; length + offset <= data.size(); ++length)
            if (novatelCrc32(length, data.constData() + offset) != bitwiseCrc32(data.constData() + offset, length))
                QFAIL(qPrintable(QStringLiteral("offset %1, length %2").arg(offset).arg(length)));
    QCOMPARE(novatelCrc32(-1, data.constData()), quint32(0));
}

// Any span's CRC from the registers kept running over the whole stream, as a parser judges a
// frame wherever it starts: spans of every length up to the data's, and zero runs longer than
// the longest frame.
void TstCrc::spanFromRunningRegisters()
{
    const QByteArray data = noise(700, 0x9E3779B9u);
    std::vector<quint32> run(size_t(data.size()) + 1, 0);
    novatelCrc32Running(0, data.constData(), data.size(), run.data() + 1);
    for (int a = 0; a < data.size(); a += 37)
        for (int b = a; b <= data.size(); ++b)
            if ((run[size_t(b)] ^ novatelCrc32Zeros(run[size_t(a)], b - a))
                != bitwiseCrc32(data.constData() + a, b - a))
                QFAIL(qPrintable(QStringLiteral("span %1 .. %2").arg(a).arg(b)));
    for (const qint64 zeros : {qint64(65536), qint64(65537), qint64(1) << 20, (qint64(1) << 31) + 5}) {
        quint32 slow = 0x12345678u;
        if (zeros <= 65537)
            for (qint64 i = 0; i < zeros; ++i)
                slow = bitwiseCrc32Step(slow, 0);
        else
            slow = novatelCrc32Zeros(novatelCrc32Zeros(0x12345678u, zeros / 2), zeros - zeros / 2);
        QCOMPARE(novatelCrc32Zeros(0x12345678u, zeros), slow);
    }
    QCOMPARE(novatelCrc32Zeros(0xCAFEBABEu, 0), 0xCAFEBABEu);
}

QTEST_GUILESS_MAIN(TstCrc)
#include "tst_crc.moc"

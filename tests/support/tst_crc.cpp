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
    void spanFromRunningRegisters_data();
    void spanFromRunningRegisters();
};

using Spans = QList<QPair<qint64, qint64>>; // first byte, length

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

// The running register over the first `count` bytes of data, kept running a piece at a time
// as a parser's window takes the bytes in.
quint32 runningRegisterAt(const QByteArray &data, qint64 count)
{
    constexpr qint64 kPiece = 4096;
    std::vector<quint32> registers(static_cast<size_t>(kPiece));
    quint32 crc = 0;
    for (qint64 at = 0; at < count; at += kPiece) {
        const qint64 n = qMin(kPiece, count - at);
        novatelCrc32Running(crc, data.constData() + at, n, registers.data());
        crc = registers[size_t(n - 1)];
    }
    return crc;
}

// Any span's CRC from the registers kept running over the whole stream, as a parser judges a
// message wherever it starts: spans of every length, the longest a NovAtel message can be
// (header 255 + body 65,535 + CRC 4 bytes), and zero runs reaching every base-256 digit of a
// count.
void TstCrc::spanFromRunningRegisters_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<Spans>("spans");
    Spans everySpan;
    for (qint64 a = 0; a < 700; a += 37)
        for (qint64 b = a; b <= 700; ++b)
            everySpan.append({a, b - a});
    QTest::newRow("every length, short stream") << noise(700, 0x9E3779B9u) << everySpan;
    QTest::newRow("the longest messages") << noise(66000, 0x2468ACE1u)
                                          << Spans{{0, 65535}, {1, 65536}, {7, 65537}, {3, 65790}, {0, 65794},
                                                   {200, 65794}};
    const QByteArray head = noise(8, 0x13579BDFu);
    QTest::newRow("zero runs past a message")
        << head + QByteArray((1 << 20) + 300, '\0')
        << Spans{{4, 256 + 4}, {4, 65536 + 4}, {4, 65537 + 4}, {8, 1 << 20}, {4, (1 << 20) + 300}};
    QTest::newRow("a zero run reaching the highest digit") << head + QByteArray((1 << 24) + 5, '\0')
                                                           << Spans{{5, (1 << 24) + 3}};
}

void TstCrc::spanFromRunningRegisters()
{
    QFETCH(QByteArray, data);
    QFETCH(Spans, spans);
    for (const auto &[a, length] : spans) {
        const quint32 want = bitwiseCrc32(data.constData() + a, int(length));
        if ((runningRegisterAt(data, a + length) ^ novatelCrc32Zeros(runningRegisterAt(data, a), length)) != want)
            QFAIL(qPrintable(QStringLiteral("span of %1 bytes from %2").arg(length).arg(a)));
    }
}

QTEST_GUILESS_MAIN(TstCrc)
#include "tst_crc.moc"

// Rate of the default parser set (device frames and sentences, MRU Normal, NovAtel, NAV440)
// over 100 MB of a mixed stream cut into random chunks, as a link delivers it.
#include "link/mru_normal_packageparser.h"
#include "link/nav440_packageparser.h"
#include "link/novatelbinarymessageparser.h"
#include "link/pcommandsdatareader.h"
#include "support/numeric.h"

#include <QElapsedTimer>
#include <QRandomGenerator>

#include <cstdio>

namespace {

QByteArray randomBytes(QRandomGenerator &rng, int n)
{
    QByteArray b(n, '\0');
    for (char &c : b)
        c = char(rng.bounded(256u));
    return b;
}

QByteArray deviceFrame(QRandomGenerator &rng, int payloadSize)
{
    QByteArray f = QByteArray::fromHex("AA550180");
    const int len = payloadSize + 6;
    f.append(char(len & 0xFF)).append(char(len >> 8));
    f.append(randomBytes(rng, payloadSize));
    const int sum = sumBytes(f.constData(), 2, f.size() - 2) & 0xFFFF;
    f.append(char(sum & 0xFF)).append(char(sum >> 8));
    return f;
}

QByteArray mruNormal(QRandomGenerator &rng)
{
    QByteArray p = QByteArray::fromHex("512585") + randomBytes(rng, 36);
    quint8 sum = 0;
    for (int i = 2; i < p.size(); ++i)
        sum = quint8(sum + quint8(p.at(i)));
    return p.append(char(sum));
}

QByteArray nav440(QRandomGenerator &rng)
{
    QByteArray p = QByteArray::fromHex("55554E3020") + randomBytes(rng, 32);
    const quint16 crc = nav440Crc16(p.constData() + 2, 35);
    return p.append(char(crc >> 8)).append(char(crc & 0xFF));
}

QByteArray novatel(QRandomGenerator &rng)
{
    const int body = 40;
    QByteArray m = QByteArray::fromHex("AA44121C") + randomBytes(rng, 4);
    m.append(char(body)).append(char(0)).append(randomBytes(rng, 18)).append(randomBytes(rng, body));
    const quint32 crc = novatelCrc32(m.size(), m.constData());
    for (int i = 0; i < 4; ++i)
        m.append(char((crc >> (8 * i)) & 0xFF));
    return m;
}

} // namespace

int main()
{
    QRandomGenerator rng(20261214);
    QByteArray pattern;
    while (pattern.size() < 4 * 1024 * 1024) {
        switch (rng.bounded(10u)) {
        case 0: pattern += "$PAPR,123.45,-1.23,0.56,12.0,A*3F\r\n"; break;
        case 1: pattern += mruNormal(rng); break;
        case 2: pattern += nav440(rng); break;
        case 3: pattern += novatel(rng); break;
        case 4: pattern += randomBytes(rng, 1 + int(rng.bounded(16u))); break;
        default: pattern += deviceFrame(rng, 40 + int(rng.bounded(120u))); break;
        }
    }

    PCommandsDataReader reader;
    qint64 packages = 0;
    QObject::connect(&reader, &PCommandsDataReader::selectedNextPackage, &reader,
                     [&packages](const QByteArray &) { ++packages; });

    const qint64 total = 100LL * 1024 * 1024;
    qint64 fed = 0;
    QElapsedTimer t;
    t.start();
    while (fed < total) {
        for (int i = 0; i < pattern.size() && fed < total;) {
            const int n = 1 + int(rng.bounded(4096u));
            const QByteArray chunk = pattern.mid(i, n);
            reader.receiveData(chunk);
            i += chunk.size();
            fed += chunk.size();
        }
    }
    const double seconds = t.nsecsElapsed() / 1e9;
    std::printf("default parser set, mixed stream, random chunks: %.1f MB/s (%.1f MB in %.2f s, %lld packages, %d bytes skipped)\n",
                fed / 1048576.0 / seconds, fed / 1048576.0, seconds, static_cast<long long>(packages),
                reader.skipCount());
    return 0;
}

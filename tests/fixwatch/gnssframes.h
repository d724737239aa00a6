#pragma once

// Frame builders and plain scanners for the fixwatch tests. They are written apart from the
// reader's code (a table-driven CRC, a search that simply tries every position) so that the
// tests do not check the parsers against themselves.

#include <QByteArray>
#include <QList>
#include <QtGlobal>

namespace gnsstest {

inline quint32 crc32Table(int i)
{
    quint32 c = quint32(i);
    for (int k = 0; k < 8; ++k)
        c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    return c;
}

// Reflected CRC-32, register starting at 0, no final inversion: what NovAtel receivers send.
inline quint32 crc32(const QByteArray &data, int length)
{
    static quint32 table[256];
    static bool ready = false;
    if (!ready) {
        for (int i = 0; i < 256; ++i)
            table[i] = crc32Table(i);
        ready = true;
    }
    quint32 crc = 0;
    for (int i = 0; i < length; ++i)
        crc = table[(crc ^ quint8(data.at(i))) & 0xFF] ^ (crc >> 8);
    return crc;
}

inline void putU16(QByteArray &b, int at, quint16 v)
{
    b[at] = char(v & 0xFF);
    b[at + 1] = char(v >> 8);
}

inline quint16 getU16(const QByteArray &b, int at)
{
    return quint16(quint8(b.at(at)) | (quint8(b.at(at + 1)) << 8));
}

inline quint32 getU32(const QByteArray &b, int at)
{
    return quint32(getU16(b, at)) | (quint32(getU16(b, at + 2)) << 16);
}

inline void appendU32(QByteArray &b, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b.append(char((v >> (8 * i)) & 0xFF));
}

// A NovAtel frame with the long header: header length H (sync included), the message length
// field written as declaredLength (the body's size unless said), the body, then the CRC.
inline QByteArray novatel(const QByteArray &body, int headerLength = 28, int declaredLength = -1,
                          quint8 fill = 0x11)
{
    QByteArray f(headerLength, char(fill));
    f[0] = char(0xAA);
    f[1] = char(0x44);
    f[2] = char(0x12);
    f[3] = char(headerLength);
    if (headerLength >= 10)
        putU16(f, 8, quint16(declaredLength < 0 ? body.size() : declaredLength));
    f += body;
    appendU32(f, crc32(f, f.size()));
    return f;
}

// A Hemisphere $BIN frame; sumDelta spoils the checksum, ending replaces CR LF.
inline QByteArray hemisphere(quint16 blockId, const QByteArray &data, int sumDelta = 0,
                             const QByteArray &ending = QByteArray("\r\n", 2))
{
    QByteArray f("$BIN");
    f.append(char(blockId & 0xFF)).append(char(blockId >> 8));
    f.append(char(data.size() & 0xFF)).append(char((data.size() >> 8) & 0xFF));
    f += data;
    quint32 sum = 0;
    for (char c : data)
        sum += quint8(c);
    sum = (sum + quint32(sumDelta)) & 0xFFFF;
    f.append(char(sum & 0xFF)).append(char(sum >> 8));
    f += ending;
    return f;
}

// A UBX frame; spoilA / spoilB are added to CK_A / CK_B.
inline QByteArray ubx(quint8 cls, quint8 id, const QByteArray &payload, int spoilA = 0, int spoilB = 0)
{
    QByteArray f;
    f.append(char(0xB5)).append(char(0x62)).append(char(cls)).append(char(id));
    f.append(char(payload.size() & 0xFF)).append(char((payload.size() >> 8) & 0xFF));
    f += payload;
    quint8 a = 0, b = 0;
    for (int i = 2; i < f.size(); ++i) {
        a = quint8(a + quint8(f.at(i)));
        b = quint8(b + a);
    }
    f.append(char(quint8(a + spoilA))).append(char(quint8(b + spoilB)));
    return f;
}

// Plain scanners over a whole recording: at every position where the sync bytes stand and the
// length fields fit inside the data, the frame is checked; a checked frame (good or bad) is
// stepped over, anything else moves on by one byte.
struct ScanResult
{
    QList<QByteArray> frames;
    int bad = 0;
    qint64 bytes() const
    {
        qint64 n = 0;
        for (const QByteArray &f : frames)
            n += f.size();
        return n;
    }
};

inline ScanResult scanNovatel(const QByteArray &d)
{
    ScanResult r;
    int i = 0;
    while (i + 10 <= d.size()) {
        if (quint8(d[i]) == 0xAA && quint8(d[i + 1]) == 0x44 && quint8(d[i + 2]) == 0x12) {
            const int h = quint8(d[i + 3]);
            const int len = h + getU16(d, i + 8) + 4;
            if (h >= 10 && i + len <= d.size()) {
                const QByteArray f = d.mid(i, len);
                if (crc32(f, len - 4) == getU32(f, len - 4))
                    r.frames.append(f);
                else
                    ++r.bad;
                i += len;
                continue;
            }
        }
        ++i;
    }
    return r;
}

inline ScanResult scanHemisphere(const QByteArray &d)
{
    ScanResult r;
    int i = 0;
    while (i + 8 <= d.size()) {
        if (d.mid(i, 4) == "$BIN") {
            const int n = getU16(d, i + 6);
            if (i + n + 12 <= d.size()) {
                const QByteArray f = d.mid(i, n + 12);
                quint32 sum = 0;
                for (int k = 8; k < 8 + n; ++k)
                    sum += quint8(f[k]);
                if ((sum & 0xFFFF) == getU16(f, 8 + n) && f.endsWith("\r\n"))
                    r.frames.append(f);
                else
                    ++r.bad;
                i += n + 12;
                continue;
            }
        }
        ++i;
    }
    return r;
}

// Only RXM-RAWX (02 15) and RXM-SFRBX (02 13) frames are kept; every bad frame is counted.
inline ScanResult scanUbx(const QByteArray &d)
{
    ScanResult r;
    int i = 0;
    while (i + 6 <= d.size()) {
        if (quint8(d[i]) == 0xB5 && quint8(d[i + 1]) == 0x62) {
            const int n = getU16(d, i + 4);
            if (i + n + 8 <= d.size()) {
                const QByteArray f = d.mid(i, n + 8);
                quint8 a = 0, b = 0;
                for (int k = 2; k < n + 6; ++k) {
                    a = quint8(a + quint8(f[k]));
                    b = quint8(b + a);
                }
                if (a == quint8(f[n + 6]) && b == quint8(f[n + 7])) {
                    if (f[2] == 0x02 && (f[3] == 0x15 || f[3] == 0x13))
                        r.frames.append(f);
                } else {
                    ++r.bad;
                }
                i += n + 8;
                continue;
            }
        }
        ++i;
    }
    return r;
}

inline QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text));
}

} // namespace gnsstest

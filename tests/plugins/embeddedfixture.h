#ifndef EMBEDDEDFIXTURE_H
#define EMBEDDEDFIXTURE_H

// Records of the device-run calibration built field by field, for the Embedded tests.

#include "plugins/embedded/embclbtypes.h"

#include <QByteArray>
#include <QtEndian>

#include <cstring>

namespace embeddedfixture {

// The test device's initial alignment and accumulation times: a few hundred milliseconds apart,
// since a read takes what has come and two frames must not arrive as one, even when a busy
// machine wakes the worker late.
constexpr int kAlignMs = 300;
constexpr int kAccumulateMs = 400;

inline void putFloat(QByteArray &b, int at, float v)
{
    std::memcpy(b.data() + at, &v, sizeof v);
}

// ClbType, UsedPos, UsedPts, Success, Tm_c row by row, Hm0.
inline QByteArray stateRecord(quint8 type, quint8 usedPos, quint8 usedPts, quint8 success, const float (&tm)[9],
                              const float (&hm0)[3])
{
    QByteArray b(52, '\0');
    b[0] = char(type);
    b[1] = char(usedPos);
    b[2] = char(usedPts);
    b[3] = char(success);
    for (int i = 0; i < 9; ++i)
        putFloat(b, 4 + 4 * i, tm[i]);
    for (int i = 0; i < 3; ++i)
        putFloat(b, 40 + 4 * i, hm0[i]);
    return b;
}

// ClbType, CurrPos, RemPos, Success, heading, pitch, roll, mags, USW.
inline QByteArray positionRecord(quint8 type, quint8 currPos, quint8 remPos, quint8 success, const float (&angles)[3],
                                 const float (&mags)[3], quint16 usw)
{
    QByteArray b(30, '\0');
    b[0] = char(type);
    b[1] = char(currPos);
    b[2] = char(remPos);
    b[3] = char(success);
    for (int i = 0; i < 3; ++i) {
        putFloat(b, 4 + 4 * i, angles[i]);
        putFloat(b, 16 + 4 * i, mags[i]);
    }
    qToLittleEndian(usw, b.data() + 28);
    return b;
}

// 352000 bytes: every 16-byte record i holds i, -i and i / 4, -i / 8, 0.5 (all exact in binary).
inline QByteArray rawPoints()
{
    QByteArray b(kClbRawDataSize, '\0');
    for (int i = 0; i < kClbRawPointCount; ++i) {
        const int at = i * 16;
        qToLittleEndian(qint16(i), b.data() + at);
        qToLittleEndian(qint16(-i), b.data() + at + 2);
        putFloat(b, at + 4, float(i) / 4);
        putFloat(b, at + 8, -float(i) / 8);
        putFloat(b, at + 12, 0.5f);
    }
    return b;
}

template<typename T>
T recordOf(const QByteArray &b)
{
    T r;
    std::memcpy(&r, b.constData(), sizeof r);
    return r;
}

} // namespace embeddedfixture

#endif

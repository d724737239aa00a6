/*
 * Tests, limits and builds packet codes by their bits.
 */
#include "udd/vapkcodes.h"

quint8 clampVapkCode(quint8 code)
{
    if (code < kVapkFirstCode)
        return kVapkFirstCode;
    if (code > kVapkLastCode)
        return kVapkLastCode;
    return code;
}

bool isVapkCode(quint8 code)
{
    return code >= kVapkFirstCode && code <= kVapkLastCode;
}

bool vapkHasGyroHR(quint8 code)
{
    // Looks at this one bit only; the range is isVapkCode()'s concern.
    return (code & 0x08) != 0;
}

bool vapkHasAccelHR(quint8 code)
{
    return (code & 0x04) != 0;
}

bool vapkHasUswVinp(quint8 code)
{
    return (code & 0x02) != 0;
}

bool vapkHasTemperature(quint8 code)
{
    return (code & 0x01) != 0;
}

// Gyro and temperature give 0xA8 | 0x01 = 0xA9. Temperature alone returns 0xA0 early, which
// isVapkCode() rejects. Order and duplicates in the list do not matter.
quint8 vapkCodeFromItems(const QVector<int> &kinds)
{
    quint8 code;
    if (kinds.contains(vapkGyroHR))
        code = kinds.contains(vapkAccelHR) ? 0xAC : 0xA8;
    else if (kinds.contains(vapkAccelHR))
        code = 0xA4;
    else
        return 0xA0;
    if (kinds.contains(vapkUswVinp))
        code |= 0x02;
    if (kinds.contains(vapkTemperature))
        code |= 0x01;
    return code;
}

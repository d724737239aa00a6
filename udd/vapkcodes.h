#ifndef VAPKCODES_H
#define VAPKCODES_H

#include <QtCore/QVector>
#include <QtCore/QtGlobal>

// The code of a VAPK packet: high nibble 0xA, bit 3 high-rate gyro, bit 2 high-rate
// accelerometer, bit 1 status word and input voltage, bit 0 temperature. The codes 0xA4 to
// 0xAF carry the gyro, the accelerometer or both. An item's kind is the number of its bit.
enum VapkItemKind { vapkTemperature = 0, vapkUswVinp = 1, vapkAccelHR = 2, vapkGyroHR = 3 };

constexpr quint8 kVapkFirstCode = 0xA4;
constexpr quint8 kVapkLastCode = 0xAF;

// 0xA4 below the codes, 0xAF above them, else the code.
quint8 clampVapkCode(quint8 code);
bool isVapkCode(quint8 code);
bool vapkHasGyroHR(quint8 code);
bool vapkHasAccelHR(quint8 code);
bool vapkHasUswVinp(quint8 code);
bool vapkHasTemperature(quint8 code);
// The code of a set of item kinds; 0xA0 (no code) when neither gyro nor accelerometer is in it.
quint8 vapkCodeFromItems(const QVector<int> &kinds);

#endif // VAPKCODES_H

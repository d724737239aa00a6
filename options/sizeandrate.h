#ifndef SIZEANDRATE_H
#define SIZEANDRATE_H

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

// The information lines of the user-defined-data composer and the CAN message-set groups:
// how large the chosen packet or message set is and how often the link can carry it.

// The user-defined-data packet's highest rate on a serial line of `baud`: the frame is 8
// bytes of header and sum, the count byte, one byte an id and the items, and the rate is
// capped at the device's 200 Hz.
int uddMaxDataRate(int itemBytes, int idCount, int baud);
// "Chosen %1 bytes. Max data rate is %2Hz at %3bps".
QString uddSizeAndRateText(int itemBytes, int idCount, int baud);

// A CAN message is counted as 128 bits on the bus.
constexpr int kCanBitsPerMessage = 128;
// The bus bit rate of a bit-rate text of the CAN pages ("10K" .. "1M"); 0 for any other.
int canBitRate(const QString &text);
// "Chosen %1 bytes. Max data rate is %2Hz at %3", %3 being the bit-rate text as shown.
QString canSizeAndRateText(int typeCount, const QString &bitRateText);

// The message set a device family sends when its standard set is switched on.
QList<quint8> standardCanMessageSet(quint8 programType);

#endif // SIZEANDRATE_H

#pragma once

#include <QtGlobal>

namespace fixwatch {

// Line settings of one run of the port; the last four hold QSerialPort's enumeration values.
struct P_SerialSettings
{
    qint32 baudRate = 0;
    qint32 dataBits = 0;
    qint32 parity = 0;
    qint32 stopBits = 0;
    qint32 flowControl = 0;
};

} // namespace fixwatch

/*
 * Pure functions that turn the picked modes, types and codes into a result struct or a single
 * value. They read no widget and keep no state, so call order does not matter; applying the result
 * is the caller's part. Struct results start from the header's defaults, which stand wherever a
 * branch sets nothing.
 */
#include "options/optioninterlocks.h"

#include "options/optionlists.h"

namespace OptionInterlocks {

Com4Mode com4Mode(int mode)
{
    Com4Mode r;
    if (mode == 1) {
        r.uncheckEncoder = true;
        r.resetCanSignal1 = true;
        r.resetCanTransmit = true;
        r.gnssTabCom4 = Check::Off;
    } else if (mode != 0) {
        r.resetCanTransmit = true;
        r.resetCanSignal1 = true;
        r.gnssTabCom4 = mode == 2 ? Check::On : Check::Off;
    } else {
        r.gnssTabCom4 = Check::Off;
    }
    // Modes 6 and 8 have a baud rate but no data rate, matching OptionLists::com4RateList, which
    // returns an empty list for them.
    r.rateEnabled = mode != 0 && mode != 6 && mode != 8;
    r.baudEnabled = mode != 0;
    r.com5Enabled = OptionLists::isCom4OutputMode(mode);
    return r;
}

CanTransmit canTransmit(int mode, bool regularMessageChecked)
{
    CanTransmit r;
    // Set ahead of the range check, so mode 3 still yields 0x7F while changes stays false.
    r.identifierMaximum = mode == 2 ? 0xFF : 0x7F;
    if (mode < 0 || mode > 2)
        return r;
    r.changes = true;
    r.priorityEnabled = mode == 2;
    r.identifierEnabled = mode != 0;
    r.messageSetEnabled = mode != 0 && !regularMessageChecked;
    r.com4Disabled = mode != 0;
    return r;
}

CanSignal canSignal(int messageType)
{
    CanSignal r;
    r.enabled = messageType != 0;
    r.identifierMaximum = messageType == 2 ? 0x1FFFFFFF : 0x7FF;
    r.com4Disabled = messageType != 0;
    return r;
}

bool laterSignalAllowed(int signal1MessageType, int signal1DataType)
{
    return signal1MessageType != 0 && signal1DataType != 0;
}

bool laterSignalDataTypeEnabled(int messageType, int signal1DataType)
{
    return messageType != 0 && signal1DataType != 0;
}

EncoderChecked encoderChecked(int com4ModeCode, bool signal1CarriesSpeed)
{
    EncoderChecked r;
    r.com4Disabled = com4ModeCode == 1;
    r.signal1DataTypeNone = signal1CarriesSpeed;
    return r;
}

int odometerType(bool encoder, int com4ModeCode, bool signal1CarriesSpeed)
{
    // Test order is the priority: encoder and COM4 mode 1 together give 2.
    if (encoder)
        return 2;
    if (com4ModeCode == 1)
        return 1;
    if (signal1CarriesSpeed)
        return 3;
    return 0;
}

bool ppsControlsEnabled(int ppsSwitchCode)
{
    return ppsSwitchCode != 1;
}

quint32 ppsPulseWidthShown(quint32 longWidth, quint16 shortWidth)
{
    return longWidth != 0 ? longWidth : shortWidth;
}

quint16 ppsPulseWidthShort(quint32 width)
{
    // A bare cast would wrap 65536 to 0.
    return width >= 65536 ? 65535 : quint16(width);
}

} // namespace OptionInterlocks

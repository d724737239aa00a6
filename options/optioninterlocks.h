#ifndef OPTIONINTERLOCKS_H
#define OPTIONINTERLOCKS_H

#include <QtGlobal>

// What the devices options dialog changes when the operator picks a COM4 mode, a CAN transmit
// mode, a CAN signal message or data type, the encoder odometer or the PPS switch: which other
// widgets are reset and which are enabled. The dialog applies these to its widgets; the rules
// live here so that they are tested without one.
namespace OptionInterlocks {

// A tri-state for a check box the rule may leave alone.
enum class Check : qint8 { Keep = -1, Off = 0, On = 1 };

// COM4 mode change (the odometer, CAN transmit and CAN signal 1 give way to it).
struct Com4Mode
{
    bool uncheckEncoder = false;        // mode 1: the encoder no longer counts
    bool resetCanSignal1 = false;       // CAN signal 1 message type to "Disabled"
    bool resetCanTransmit = false;      // CAN1 transmit to "Disabled"
    Check gnssTabCom4 = Check::Keep;    // the GNSS page's COM4 copy ("COM Port 4 (GPRMC)")
    bool rateEnabled = false;           // data-rate box and its caption
    bool baudEnabled = false;           // baud box and its caption
    bool com5Enabled = false;           // COM5 follows COM4's output modes
};
Com4Mode com4Mode(int mode);

// CAN1 or CAN2 transmit mode 0 "Disabled", 1 "CAN 2.0A", 2 "CAN 2.0B"; any other value
// changes nothing but the identifier's maximum.
struct CanTransmit
{
    bool changes = false;            // false: the enabled states stay as they are
    bool priorityEnabled = false;    // priority and PDU format
    bool identifierEnabled = false;  // device identifier and the regular-message box
    bool messageSetEnabled = false;  // the message-set group
    bool com4Disabled = false;       // CAN1 only: COM4 goes to "Disabled"
    int identifierMaximum = 0x7F;
};
CanTransmit canTransmit(int mode, bool regularMessageChecked);

// CAN signal message type 0 "Disabled", 1 "CAN 2.0A" (11-bit identifiers), 2 "CAN 2.0B" (29-bit).
struct CanSignal
{
    bool enabled = false;            // identifier and the signal's other widgets
    int identifierMaximum = 0x7FF;
    bool com4Disabled = false;       // signal 1 only: COM4 goes to "Disabled"
};
CanSignal canSignal(int messageType);
// Signals 2 and 3 may be configured only once signal 1 has a message type and a data type.
bool laterSignalAllowed(int signal1MessageType, int signal1DataType);
// Signal 2 or 3's data type box: enabled with its message type and signal 1's data type.
bool laterSignalDataTypeEnabled(int messageType, int signal1DataType);

// The encoder odometer checked (unchecking changes nothing).
struct EncoderChecked
{
    bool com4Disabled = false;       // COM4 was the "OBDII odometer"
    bool signal1DataTypeNone = false; // CAN signal 1 carried the speed
};
EncoderChecked encoderChecked(int com4Mode, bool signal1CarriesSpeed);

// The odometer type stored: 2 encoder, 1 COM4 odometer, 3 CAN speed, 0 none, in that priority.
int odometerType(bool encoderChecked, int com4Mode, bool signal1CarriesSpeed);

// PPS switch code 0 output, 1 disabled, 2 input: its polarity, period and width follow.
bool ppsControlsEnabled(int ppsSwitchCode);

// The pulse width of the PPS: the 32-bit field wins unless it is 0; stored into both, the
// 16-bit one held at 65535.
quint32 ppsPulseWidthShown(quint32 longWidth, quint16 shortWidth);
quint16 ppsPulseWidthShort(quint32 width);

} // namespace OptionInterlocks

#endif

#ifndef DEVICESOPTIONSRULES_H
#define DEVICESOPTIONSRULES_H

#include <QString>
#include <QtGlobal>

class OptionForm;

// The reactions of the devices options dialog's GNSS correction, port and CAN widgets, as tables
// of the widgets each rule enables, resets or hands on, applied to the form by name. The dialog's
// slots call these and add what needs its lists (baud lists by receiver, the u-blox GPRMC rate).
// Texts compare in the dialog's translation context.
namespace DevicesOptionsRules {

// GNSS correction modes 0 none, 1 auto, 2 SBAS, 3 DGPS, 4 TerraStar: the inputs the mode uses
// are enabled, the others disabled, and a disabled SBAS or TerraStar input goes back to its
// first item. Any other mode changes nothing.
void correctionMode(OptionForm &form, int mode);

// Port 2's data set (0 none, 1 raw, 2 NMEA set): its rate and speed follow (the speed stays on
// a Brevant), the NMEA group only for the set, whose sentences carry their own rates; no set
// means rate "No", a set needs a rate.
void port2DataSet(OptionForm &form, int index, quint8 rawProgramType);
// A port 2 rate of "No" takes the data set with it.
void port2Rate(OptionForm &form, int index);
// Port 3's data set by text ("No" none): its rate and speed follow, as on port 2.
void port3DataSet(OptionForm &form, const QString &text);
// A port 3 that sends data takes no correction input (the auto and DGPS modes, the input speed).
void port3Rate(OptionForm &form, int index);

// CAN transmit modes (channel 1 or 2) and the three CAN signals, by OptionInterlocks' rules:
// the widgets each enables, the identifier's maximum, COM4 given up, signals 2 and 3 following
// signal 1.
void canTransmit(OptionForm &form, int channel, int mode);
void canSignalMessageType(OptionForm &form, int signal, int type);
// Signal 2 or 3 allowed only once signal 1 has a message type and a data type; a signal not
// allowed goes back to "Disabled".
void canLaterSignal(OptionForm &form, int signal);
// Signal 1's data type: the speed leaves the encoder (encoderBox, the family's), none clears
// the later signals' data types.
void canSignal1DataType(OptionForm &form, int index, const char *encoderBox);

// COM4 to mode code (0 "Disabled"), by its text.
void selectCom4Mode(OptionForm &form, int code);

} // namespace DevicesOptionsRules

#endif

#ifndef DEVICESOPTIONSBINDINGS_H
#define DEVICESOPTIONSBINDINGS_H

#include "options/optionbinding.h"

// The binding of the devices options dialog: every widget of its seven tabs and of each
// family's external-sensors page, in the order the dialog loads them. Rows whose load or store
// is a rule of its own (port radio buttons, the NMEA word, the correction inputs, COM4, the
// odometer type, the PPS width) carry the field they touch and are completed by the dialog's
// hooks of the same name; Hook rows mark where in the order a rule without a widget runs.
//
// The context's state holds what the code tables read of the dialog:
//   "receiverType"  the code of the receiver type shown (u-blox lists are shorter)
//   "packetCode"    the remembered configurable-packet code of auto start
//   "com4Mode"      the COM4 mode code shown
const OptionBindingTable &devicesOptionsBindings();

// The family bits of the external-sensors page that binds for a family suffix ("" the main
// page: TELV, IMU, WS, Pelmar and every unknown type).
quint16 devicesPageFamilies(const char *suffix);

// Code tables of the dialog's coded combo boxes, for its own rules.
namespace DevicesOptionCodes {
extern const OptionCodeTable com1Baud;
extern const OptionCodeTable autoStart;
extern const OptionCodeTable portRate;
extern const OptionCodeTable nmeaRate;
extern const OptionCodeTable port3DataSet;
} // namespace DevicesOptionCodes

#endif

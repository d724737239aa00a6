#ifndef DEVICESOPTIONSHOOKS_H
#define DEVICESOPTIONSHOOKS_H

#include "options/optionhook.h"

// The hooks of the devices options dialog: every row of its binding table whose load or store is
// a rule of its own, by widget in table order. The reactions the steps run by name, beside the
// widgets' own slots (a hook whose reaction is its widget runs that widget's slot):
//   "GNSSInfo_LB"           the receiver's information text
//   "CAN_1_Bps_CB", "CAN_2_Bps_CB"  the message-set line's size and rate at the loaded bit rate
//   "receiverPorts_2_COM_RB", "receiverPorts_2_Ethernet_RB"  the family page's copy follows
//   "adjustCanSignals"      signals 2 and 3 follow signal 1
//   "loadCom4DataRate", "loadCom4Baud"  COM4's lists by mode, receiver and COM1, selecting the record's
//   "receiverTypeFinal"     the receiver type's lists once every port is loaded
const OptionHookTable &devicesOptionsHooks();

#endif

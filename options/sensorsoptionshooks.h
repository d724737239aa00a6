#ifndef SENSORSOPTIONSHOOKS_H
#define SENSORSOPTIONSHOOKS_H

#include "options/optionhook.h"

// The hooks of the sensors options dialog: the two range boxes that share one byte, the gyro
// bandwidth by its list's texts, and the block's calibration values derived from the matrices.
const OptionHookTable &sensorsOptionsHooks();

#endif

#ifndef VRSENSOROPTIONSHOOKS_H
#define VRSENSOROPTIONSHOOKS_H

#include "options/optionhook.h"

// The hooks of the VR sensor options dialog: its two mode buttons share the byte W_type.
const OptionHookTable &vrSensorOptionsHooks();

#endif

#ifndef CORRECTIONOPTIONSHOOKS_H
#define CORRECTIONOPTIONSHOOKS_H

#include "options/optionhook.h"

// The hooks of the correction options dialog, by the binding table they complete.
// Before the settings page: the four button groups (correction types, the cut-off reference, the
// estimator), each carried by its first button. The settings page: the INS time limit in its new
// and old fields, and the heading source, whose list loads without its reaction and then runs
// the reaction "headingSource" (not in the Tessary edition).
const OptionHookTable &correctionBeforeOptionsHooks();
const OptionHookTable &correctionPageOptionsHooks();

#endif

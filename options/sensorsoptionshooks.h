#ifndef SENSORSOPTIONSHOOKS_H
#define SENSORSOPTIONSHOOKS_H

#include "options/optionhook.h"
#include "options/sensorsrules.h"

#include <QString>

class OptionForm;

// The hooks of the sensors options dialog: the two range boxes that share one byte, the gyro
// bandwidth by its list's texts, and the block's calibration values derived from the matrices.
const OptionHookTable &sensorsOptionsHooks();

namespace SensorsDerivation {

// Whether the operator changed one of the nine cells of a matrix ("N_c" for N_c_00 .. N_c_22).
bool matrixChanged(const OptionForm &form, const char *stem);
// Whether OK derives the block's values of a scale matrix anew: one of its cells was changed,
// or one of the other matrix they also come from. The dialog judges exactly these before
// anything is stored.
bool rederived(const OptionForm &form, const SensorsRules::ScaleMatrixWidgets &w);
// The context's state key under which the store leaves the PParam::ScaleMatrixFault of a
// matrix whose setter refused it ("N_c refused"); the block's values of that matrix then stay
// as they were.
QString refusedKey(const SensorsRules::ScaleMatrixWidgets &w);

} // namespace SensorsDerivation

#endif

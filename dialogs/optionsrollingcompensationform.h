#ifndef OPTIONSROLLINGCOMPENSATIONFORM_H
#define OPTIONSROLLINGCOMPENSATIONFORM_H

// The form record Ui_OptionsRollingCompensation that uic makes of optionsrollingcompensation.ui. Code outside this library
// includes it through here, with the library's autogen include folder on its path, so that
// only the library runs uic on the form.
#include "ui_optionsrollingcompensation.h"

#endif

#ifndef OPTIONSVRSENSORFORM_H
#define OPTIONSVRSENSORFORM_H

// The form record Ui_OptionsVrSensor that uic makes of optionsvrsensor.ui. Code outside this library
// includes it through here, with the library's autogen include folder on its path, so that
// only the library runs uic on the form.
#include "ui_optionsvrsensor.h"

#endif

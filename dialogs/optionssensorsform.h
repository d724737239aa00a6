#ifndef OPTIONSSENSORSFORM_H
#define OPTIONSSENSORSFORM_H

// The form record Ui_OptionsSensors that uic makes of optionssensors.ui. Code outside this library
// includes it through here, with the library's autogen include folder on its path, so that
// only the library runs uic on the form.
#include "ui_optionssensors.h"

#endif

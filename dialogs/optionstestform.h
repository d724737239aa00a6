#ifndef OPTIONSTESTFORM_H
#define OPTIONSTESTFORM_H

// The form record Ui_OptionsTest that uic makes of optionstest.ui. Code outside this library
// includes it through here, with the library's autogen include folder on its path, so that
// only the library runs uic on the form.
#include "ui_optionstest.h"

#endif

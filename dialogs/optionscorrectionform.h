#ifndef OPTIONSCORRECTIONFORM_H
#define OPTIONSCORRECTIONFORM_H

// The form record Ui_OptionsCorrection that uic makes of optionscorrection.ui. Code outside this library
// includes it through here, with the library's autogen include folder on its path, so that
// only the library runs uic on the form.
#include "ui_optionscorrection.h"

#endif

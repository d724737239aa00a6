#ifndef OPTIONSSHOTSHOCKDETECTIONFORM_H
#define OPTIONSSHOTSHOCKDETECTIONFORM_H

// The form record Ui_OptionsShotShockDetection that uic makes of optionsshotshockdetection.ui. Code outside this library
// includes it through here, with the library's autogen include folder on its path, so that
// only the library runs uic on the form.
#include "ui_optionsshotshockdetection.h"

#endif

#ifndef OPTIONSMAGCLBFORM_H
#define OPTIONSMAGCLBFORM_H

// The form record Ui_OptionsMagClb that uic makes of optionsmagclb.ui. Code outside this library
// includes it through here, with the library's autogen include folder on its path, so that
// only the library runs uic on the form.
#include "ui_optionsmagclb.h"

#endif

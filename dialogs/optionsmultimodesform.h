#ifndef OPTIONSMULTIMODESFORM_H
#define OPTIONSMULTIMODESFORM_H

// The form record Ui_OptionsMultimodes that uic makes of optionsmultimodes.ui. Code outside this library
// includes it through here, with the library's autogen include folder on its path, so that
// only the library runs uic on the form.
#include "ui_optionsmultimodes.h"

#endif

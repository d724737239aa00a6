#ifndef OPTIONSMAGNETICDISTURBANCEFORM_H
#define OPTIONSMAGNETICDISTURBANCEFORM_H

// The form record Ui_OptionsMagneticDisturbance that uic makes of optionsmagneticdisturbance.ui. Code outside this library
// includes it through here, with the library's autogen include folder on its path, so that
// only the library runs uic on the form.
#include "ui_optionsmagneticdisturbance.h"

#endif

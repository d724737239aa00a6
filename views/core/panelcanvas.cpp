/*
 * Gives the canvas base class its one out-of-line destructor definition.
 */
#include "views/core/panelcanvas.h"

PanelCanvas::~PanelCanvas() = default;

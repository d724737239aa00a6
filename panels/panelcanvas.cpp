/*
 * Gives the abstract canvas its one out-of-line member, the virtual destructor.
 */
#include "panels/panelcanvas.h"

PanelCanvas::~PanelCanvas() = default;

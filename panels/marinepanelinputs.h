#ifndef MARINEPANELINPUTS_H
#define MARINEPANELINPUTS_H

#include "panels/panelcanvas.h"

#include <QtCore/QtGlobal>

class PData;
class PParam;

// The parameter values one repaint of the marine and barometric panel needs: the format and
// background of the settings record, the program type, and the data parameters' switches with
// the decimals the decoder derives from them.
struct MarinePanelInputs
{
    quint8 format = 0;
    PanelRgb background;
    quint8 programType = 0;
    quint8 hBarMode = 0;
    bool extInfo = false;
    // The format carries a wave height in the barometric pressure with this device's settings.
    bool waveFormat = false;
    int hssResDecimals = 2;
    int hssResDecimals3 = 2;
    int hBarModeDecimals = 2;
    int heightDecimals = 3;

    // The data parameters are those the decoder decodes with.
    static MarinePanelInputs fromParams(const PParam &settings, const PData &decoder);
};

#endif // MARINEPANELINPUTS_H

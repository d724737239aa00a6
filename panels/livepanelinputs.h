#ifndef LIVEPANELINPUTS_H
#define LIVEPANELINPUTS_H

#include "panels/panelcanvas.h"

#include <QtCore/QtGlobal>

class PParam;

// The few parameter values a repaint of the live panel needs, read once per repaint from the
// settings record (which format, which background) and the data parameters (the device the
// data came from and the run's switches).
struct LivePanelInputs
{
    quint8 format = 0;
    PanelRgb background;
    quint8 estimator = 0;
    quint16 corA = 0;
    quint16 corH = 0;
    quint16 fOut = 0;
    float tEst = 0.0f;
    float mdec = 0.0f;
    // Neither a VG nor a QUELLM device: the magnetometer rows are drawn.
    bool magDevice = true;
    // The format carries a wave height with this device's settings.
    bool waveFormat = false;
    // Both recording switches are on.
    bool recording = false;
    bool softIronActive = false;

    static LivePanelInputs fromParams(const PParam &settings, const PParam &data);
};

#endif // LIVEPANELINPUTS_H

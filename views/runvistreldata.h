#ifndef RUNVISTRELDATA_H
#define RUNVISTRELDATA_H

#include "views/kernelpanel.h"

// The run tab's panel of current values: ten times a second it draws the kernel's last output
// record in the layout of the settings record's output data format. It keeps no data: each
// repaint takes one consistent copy of the kernel's records and the parameter values it needs.
class RunVistrelData : public KernelPanel
{
    Q_OBJECT
public:
    explicit RunVistrelData(PKernel *kernel, QWidget *parent = nullptr);

    void paintTo(PanelCanvas &canvas) const override;
};

#endif // RUNVISTRELDATA_H

#include "views/runvistreldata.h"

#include "decoding/pdata.h"
#include "kernel/pkernel.h"
#include "panels/livepanellayout.h"

RunVistrelData::RunVistrelData(PKernel *kernel, QWidget *parent) : KernelPanel(kernel, parent)
{
}

void RunVistrelData::paintTo(PanelCanvas &canvas) const
{
    if (!kernel())
        return;
    // The replay thread writes the records while we paint: one locked copy a repaint.
    const PDataView view = kernel()->data()->viewCopy();
    LivePanelLayout::draw(canvas, LivePanelInputs::fromParams(*kernel()->settings(), *kernel()->dataParams()), view);
}

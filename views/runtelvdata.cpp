#include "views/runtelvdata.h"

#include "decoding/pdata.h"
#include "kernel/pkernel.h"
#include "panels/marinepanellayout.h"

RunTelvData::RunTelvData(PKernel *kernel, QWidget *parent) : KernelPanel(kernel, parent)
{
}

RunTelvData::~RunTelvData() = default;

QSize RunTelvData::sizeHint() const
{
    return QSize(MarinePanelLayout::kHintWidth, MarinePanelLayout::kHintHeight);
}

void RunTelvData::paintTo(PanelCanvas &canvas) const
{
    if (!kernel()) {
        // Without a kernel there is no settings record either: the panel stays black.
        canvas.begin(MarinePanelLayout::kWidth, MarinePanelLayout::kHeight, PanelRgb{});
        return;
    }
    // A replay writes the records in its own thread: one locked copy a repaint, so every
    // painted value is one the record held.
    const PData *decoder = kernel()->data();
    const PDataView view = decoder->viewCopy();
    MarinePanelLayout::draw(canvas, MarinePanelInputs::fromParams(*kernel()->settings(), *decoder), view);
}

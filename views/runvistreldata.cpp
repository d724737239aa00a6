#include "views/runvistreldata.h"

#include "app/fontscaler.h"
#include "decoding/pdata.h"
#include "kernel/pkernel.h"
#include "views/core/livepanellayout.h"
#include "views/panelpaintercanvas.h"

#include <QPainter>
#include <QTimer>

RunVistrelData::RunVistrelData(PKernel *kernel, QWidget *parent)
    : QWidget(parent), m_kernel(kernel), m_fontScaler(FontScaler::instance(this))
{
    auto *timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, qOverload<>(&QWidget::repaint));
    timer->start(100);
}

void RunVistrelData::paintTo(PanelCanvas &canvas) const
{
    if (!m_kernel)
        return;
    // The replay thread writes the records while we paint: one locked copy a repaint.
    const PDataView view = m_kernel->data()->viewCopy();
    LivePanelLayout::draw(canvas, LivePanelInputs::fromParams(*m_kernel->settings(), *m_kernel->dataParams()), view);
}

void RunVistrelData::paintEvent(QPaintEvent *)
{
    // A collapsed panel has no canvas to stretch over.
    if (width() <= 0 || height() <= 0)
        return;
    if (!m_fontScaler)
        m_fontScaler = FontScaler::instance(this);
    QPainter painter(this);
    PanelPainterCanvas canvas(painter, size(), m_fontScaler);
    paintTo(canvas);
}

#include "views/kernelpanel.h"

#include "plot/fontscaler.h"
#include "views/panelpaintercanvas.h"

#include <QPainter>
#include <QTimer>

KernelPanel::KernelPanel(PKernel *kernel, QWidget *parent)
    : QWidget(parent), m_kernel(kernel), m_fontScaler(FontScaler::instance(this))
{
    // Every paint begins by filling the whole widget; without a kernel there may be no paint.
    setAttribute(Qt::WA_OpaquePaintEvent, kernel != nullptr);
    auto *timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, qOverload<>(&QWidget::repaint));
    timer->start(100);
}

void KernelPanel::paintEvent(QPaintEvent *)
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

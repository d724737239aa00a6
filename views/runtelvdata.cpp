#include "views/runtelvdata.h"

#include "app/fontscaler.h"
#include "decoding/pdata.h"
#include "kernel/pkernel.h"
#include "params/paramfields.h"
#include "params/pparam.h"
#include "views/core/marinepanellayout.h"
#include "views/panelpaintercanvas.h"

#include <QPainter>
#include <QTimer>

RunTelvData::RunTelvData(PKernel *kernel, QWidget *parent)
    : QWidget(parent), m_kernel(kernel), m_fontScaler(FontScaler::instance(this))
{
    auto *timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, qOverload<>(&QWidget::repaint));
    timer->start(100);
}

RunTelvData::~RunTelvData() = default;

QSize RunTelvData::sizeHint() const
{
    return QSize(MarinePanelLayout::kHintWidth, MarinePanelLayout::kHintHeight);
}

void RunTelvData::paintTo(PanelCanvas &canvas) const
{
    if (!m_kernel) {
        // Without a kernel there is no settings record either: the panel stays black.
        canvas.begin(MarinePanelLayout::kWidth, MarinePanelLayout::kHeight, PanelRgb{});
        return;
    }
    // A replay writes the records in its own thread: one locked copy a repaint, so every
    // painted value is one the record held.
    const PData *decoder = m_kernel->data();
    const PDataView view = decoder->viewCopy();
    MarinePanelLayout::draw(canvas, MarinePanelInputs::fromParams(*m_kernel->settings(), *decoder), view);
}

void RunTelvData::paintEvent(QPaintEvent *)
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

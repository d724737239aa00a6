#include "app/runvistrelballoon.h"

#include "plot/fontscaler.h"
#include "widgets/runviewstyle.h"
#include "kernel/pkernel.h"
#include "support/pcommandtimeouts.h"

#include <QPainter>
#include <QPainterPath>
#include <QTimer>

RunVistrelBalloon::RunVistrelBalloon(PKernel *kernel, QWidget *parent, const QSize &size, int x,
                                     const QColor &textColour)
    : QLabel(parent), m_kernel(kernel), m_timer(new QTimer(this)), m_x(x), m_textColour(textColour),
      m_fontScaler(FontScaler::instance(this))
{
    setVisible(false);
    setFixedSize(size);
    updatePosition();
}

void RunVistrelBalloon::setPollBound(int ms)
{
    m_timer->setInterval(PCommandTimeouts::cut(kPollMs, ms));
}

void RunVistrelBalloon::updatePosition()
{
    const int parentHeight = parentWidget() ? parentWidget()->height() : height();
    move(m_x, parentHeight - height());
}

void RunVistrelBalloon::followSet(bool changed, bool any)
{
    if (changed)
        setVisible(any);
}

void RunVistrelBalloon::paintBalloon(QPainter &p, const QSize &size, const QColor &background,
                                     const QColor &textColour, const QFont &font, const QList<BalloonLine> &lines)
{
    const int w = size.width(), h = size.height();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(QRect(QPoint(0, 0), size), background);
    p.setBrush(QColor("#e1e1ff"));
    p.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    QPainterPath body(QPointF(0, h - 10));
    body.lineTo(0, 0);
    body.lineTo(w, 0);
    body.lineTo(w, h - 10);
    p.drawPath(body);
    p.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    QPainterPath bottom(QPointF(0, h - 10));
    bottom.lineTo(36, h - 10);
    bottom.lineTo(36, h);
    bottom.lineTo(46, h - 10);
    bottom.lineTo(w, h - 10);
    p.drawPath(bottom);
    p.setPen(textColour);
    p.setFont(font);
    for (const BalloonLine &line : lines)
        p.drawText(QPointF(15, line.y), line.text);
}

void RunVistrelBalloon::paintEvent(QPaintEvent *)
{
    if (!m_fontScaler)
        m_fontScaler = FontScaler::instance(this);
    QPainter painter(this);
    paintBalloon(painter, size(), interfaceColour(*m_kernel->settings()), m_textColour,
                 scaledArial(m_fontScaler, 14, true, true), lines());
}

void RunVistrelBalloon::mousePressEvent(QMouseEvent *)
{
    setVisible(false);
}

void RunVistrelBalloon::showEvent(QShowEvent *event)
{
    QLabel::showEvent(event);
    storeSet();
}

void RunVistrelBalloon::hideEvent(QHideEvent *event)
{
    QLabel::hideEvent(event);
    storeSet();
}

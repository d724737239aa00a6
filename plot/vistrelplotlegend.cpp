// The plot's legend: a table of statistics or a list of names of the visible lines.
#include "plot/vistrelplotlegend.h"

#include "plot/fontscaler.h"
#include "plot/vistrelplot.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

VistrelPlotLegend::VistrelPlotLegend(VistrelPlot *plot)
    : QWidget(plot), m_plot(plot)
{
    FontScaler::instance(this);
    hide();
}

QFont VistrelPlotLegend::legendFont(bool bold) const
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(FontScaler::instance()->size(20));
    f.setWeight(bold ? QFont::Bold : QFont::Normal);
    return f;
}

void VistrelPlotLegend::setReferenceWidth(int width)
{
    m_referenceWidth = width;
    updateLayout();
}

void VistrelPlotLegend::updateLayout()
{
    const QFontMetricsF fm(legendFont(false));
    double sumH = 0, maxW = 0;
    for (const VistrelPlotLine &l : m_plot->lines()) {
        if (!l.visible)
            continue;
        const QRectF r = fm.boundingRect(l.name);
        sumH += r.height();
        maxW = qMax(maxW, r.width());
    }
    double w = 0, h = 0;
    if (sumH + maxW > 0) {
        const double extra = m_statisticsHidden ? 100 : (m_namesVisible ? 340 : 250);
        const double fullW = maxW + extra, fullH = sumH + 40;
        m_scale = m_naturalSize ? 1.0 : m_referenceWidth / qMax(fullW, fullH);
        w = fullW * m_scale;
        h = fullH * m_scale;
    }
    const double s = m_plot->scale();
    setGeometry(int(30 * s), int(140 * s), int(w * s), int(h * s));
    repaint();
}

void VistrelPlotLegend::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::black);
    p.setBrush(QColor(QStringLiteral("#e0e0e0")));
    p.drawRect(rect());
    const double s = m_scale * m_plot->scale();
    p.scale(s, s);

    const QFont bold = legendFont(true), normal = legendFont(false);
    auto sample = [&p](const QColor &c, double y) {
        p.setPen(QPen(QBrush(c), 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        p.drawLine(QPointF(7, y + 22), QPointF(33, y + 22));
        p.setPen(Qt::black);
    };
    double y = 30;
    if (m_statisticsHidden) {
        p.setFont(bold);
        p.drawText(QRectF(70, 4, 130, 32), tr("Name"), QTextOption());
        p.setFont(normal);
        for (const VistrelPlotLine &l : m_plot->lines()) {
            if (!l.visible)
                continue;
            sample(l.color, y);
            p.drawText(QRectF(70, y + 6, 130, 32), l.name, QTextOption());
            y += 32;
        }
        return;
    }
    p.setFont(bold);
    p.drawText(QRectF(40, 4, 130, 32), Qt::AlignCenter, tr("Mean"));
    p.drawText(QRectF(170, 4, 160, 32), Qt::AlignCenter, tr("STD"));
    double c = 330;
    if (m_rmsVisible) {
        p.drawText(QRectF(300, 4, 160, 32), Qt::AlignCenter, tr("RMS"));
        c = 460;
    }
    if (m_namesVisible)
        p.drawText(QPointF(c, 30), tr("Name"));
    p.setFont(normal);
    auto number = [](double v) { return QStringLiteral("%1").arg(v, 0, 'f', 4); };
    for (const VistrelPlotLine &l : m_plot->lines()) {
        if (!l.visible)
            continue;
        sample(l.color, y);
        p.drawText(QRectF(40, y + 6, 130, 32), Qt::AlignCenter, number(l.mean));
        p.drawText(QRectF(170, y + 6, 160, 32), Qt::AlignCenter, number(l.std));
        if (m_rmsVisible)
            p.drawText(QRectF(300, y + 6, 160, 32), Qt::AlignCenter, number(l.rms));
        if (m_namesVisible)
            p.drawText(QPointF(c, y + 32), l.name);
        y += 32;
    }
}

void VistrelPlotLegend::mousePressEvent(QMouseEvent *event)
{
    m_press = event->position();
}

void VistrelPlotLegend::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPointF d = event->position() - m_press;
    if (qAbs(d.x()) < 5 && qAbs(d.y()) < 5) {
        m_naturalSize = !m_naturalSize;
        updateLayout();
    }
}

/*
 * Draws a panel's logical coordinates onto a painter of any size. A drawing starts with begin(),
 * which paints the background and sets the scale; the frames and texts that follow then use
 * logical units and the painter's current pen, brush and font.
 */
#include "views/panelpaintercanvas.h"

#include "plot/fontscaler.h"

#include <QPainter>

namespace {
QColor toColor(PanelRgb c)
{
    return QColor(c.r, c.g, c.b);
}
} // namespace

PanelPainterCanvas::PanelPainterCanvas(QPainter &painter, const QSize &surface, const FontScaler *fontScaler)
    : m_painter(painter), m_surface(surface), m_fontScaler(fontScaler)
{
}

void PanelPainterCanvas::begin(int logicalWidth, int logicalHeight, PanelRgb background)
{
    const QColor colour = toColor(background);
    QPen pen(colour);
    pen.setWidth(0);
    m_painter.setPen(pen);
    // The brush stays: every frame drawn later is filled with the background.
    m_painter.setBrush(QBrush(colour, Qt::SolidPattern));
    // Filled before scaling, as this rectangle is in surface pixels. The scale then multiplies
    // into the painter, so a second begin() on it would compound: 800 pixels over 400 units give
    // 2.0, then 4.0.
    m_painter.drawRect(QRect(0, 0, m_surface.width(), m_surface.height()));
    m_painter.scale(m_surface.width() / double(logicalWidth), m_surface.height() / double(logicalHeight));
    m_painter.setRenderHint(QPainter::TextAntialiasing, true);
}

void PanelPainterCanvas::applyColour(PanelRgb colour)
{
    QPen pen(toColor(colour));
    // Width 0 is a cosmetic pen: one pixel at any scale.
    pen.setWidth(0);
    m_painter.setPen(pen);
}

void PanelPainterCanvas::applyFont(int nominalSize, bool bold)
{
    const int size = m_fontScaler ? m_fontScaler->size(nominalSize) : nominalSize;
    QFont font(QStringLiteral("Arial"), size);
    if (bold)
        font.setWeight(QFont::Bold);
    m_painter.setFont(font);
}

void PanelPainterCanvas::frame(int x1, int y1, int x2, int y2)
{
    m_painter.drawRect(QRect(QPoint(x1, y1), QPoint(x2, y2)));
}

void PanelPainterCanvas::valueFrame(int x1, int y1, int x2, int y2)
{
    m_painter.setPen(QPen(QBrush(Qt::cyan), 2.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    m_painter.drawRect(QRect(QPoint(x1, y1), QPoint(x2, y2)));
    // Whatever comes next is drawn in the colour set before, as the recording shows it.
    applyColour(colour());
}

void PanelPainterCanvas::text(double x, double y, const QString &text)
{
    m_painter.drawText(QPointF(x, y), text);
}

void PanelPainterCanvas::fittedText(double x, double y, const QString &text, double right)
{
    const QFont kept = m_painter.font();
    m_painter.setFont(FontScaler::fitToWidth(kept, text, right - x, m_painter.device()));
    m_painter.drawText(QPointF(x, y), text);
    // Restored so that a narrowed font does not carry over to later text.
    m_painter.setFont(kept);
}

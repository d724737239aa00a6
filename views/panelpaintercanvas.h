#ifndef PANELPAINTERCANVAS_H
#define PANELPAINTERCANVAS_H

#include "panels/panelcanvas.h"

#include <QSize>

class FontScaler;
class QPainter;

// A panel canvas on a painter: the logical canvas is stretched over the painter's surface,
// each axis on its own, and fonts take the screen-fitted sizes of the font scaler.
class PanelPainterCanvas : public PanelCanvas
{
public:
    PanelPainterCanvas(QPainter &painter, const QSize &surface, const FontScaler *fontScaler);

    void begin(int logicalWidth, int logicalHeight, PanelRgb background) override;
    void frame(int x1, int y1, int x2, int y2) override;
    void valueFrame(int x1, int y1, int x2, int y2) override;
    void text(double x, double y, const QString &text) override;
    void fittedText(double x, double y, const QString &text, double right) override;

protected:
    void applyColour(PanelRgb colour) override;
    void applyFont(int nominalSize, bool bold) override;

private:
    QPainter &m_painter;
    QSize m_surface;
    const FontScaler *m_fontScaler;
};

#endif // PANELPAINTERCANVAS_H

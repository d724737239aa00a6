#ifndef PANELRECORDINGCANVAS_H
#define PANELRECORDINGCANVAS_H

#include "panels/panelcanvas.h"

#include <QtCore/QList>
#include <QtCore/QStringList>

// Keeps every drawing step instead of drawing it, so a layout can be checked by what it
// draws where, in which colour and font, without a screen.
class PanelRecordingCanvas : public PanelCanvas
{
public:
    enum class Kind { Background, Frame, ValueFrame, Text };

    struct Step
    {
        Kind kind = Kind::Text;
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0; // a text's baseline start is (x1, y1); x2 its right limit, or 0
        QString text;
        PanelRgb colour;
        int fontSize = 0;
        bool bold = false;
    };

    void begin(int logicalWidth, int logicalHeight, PanelRgb background) override;
    void frame(int x1, int y1, int x2, int y2) override;
    void valueFrame(int x1, int y1, int x2, int y2) override;
    void text(double x, double y, const QString &text) override;
    void fittedText(double x, double y, const QString &text, double right) override;

    const QList<Step> &steps() const { return m_steps; }
    void clear() { m_steps.clear(); }

    // Each text as "text@x,y#style" and each frame as "frame@x1,y1,x2,y2#style"; the style is
    // the colour's initial (y yellow, w white, r red, c cyan, ? other), the nominal font size
    // and "b" for bold (frames: the colour alone).
    QStringList placed() const;
    static QString describe(const Step &step);
    static QChar colourInitial(PanelRgb colour);

protected:
    // The state is kept by the canvas itself and stamped on each step.
    void applyColour(PanelRgb) override {}
    void applyFont(int, bool) override {}

private:
    void addRect(Kind kind, int x1, int y1, int x2, int y2, PanelRgb colour);

    QList<Step> m_steps;
};

#endif // PANELRECORDINGCANVAS_H

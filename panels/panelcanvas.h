#ifndef PANELCANVAS_H
#define PANELCANVAS_H

#include <QtCore/QString>
#include <QtCore/QtGlobal>

// A colour by its red, green and blue parts. The hand-painted panels use Qt's predefined
// colours, named here so code without the GUI library can speak of them.
struct PanelRgb
{
    quint8 r = 0;
    quint8 g = 0;
    quint8 b = 0;

    constexpr bool operator==(const PanelRgb &o) const { return r == o.r && g == o.g && b == o.b; }
    constexpr bool operator!=(const PanelRgb &o) const { return !(*this == o); }
};

namespace PanelColour {
constexpr PanelRgb Yellow{255, 255, 0};
constexpr PanelRgb White{255, 255, 255};
constexpr PanelRgb Red{255, 0, 0};
constexpr PanelRgb Cyan{0, 255, 255};
} // namespace PanelColour

// What a hand-painted panel draws with, on a logical canvas whose size the panel fixes and
// the canvas stretches to its surface. A rectangle is given by two corners, both inclusive;
// a text by the start of its baseline. Fonts are named by their nominal size, which the canvas
// maps to the size that fits the screen.
class PanelCanvas
{
public:
    virtual ~PanelCanvas();

    // Fills the whole surface with the colour, which also fills every frame drawn later, and
    // sets up the logical canvas of the given size.
    virtual void begin(int logicalWidth, int logicalHeight, PanelRgb background) = 0;
    // The colour of the frames and texts that follow.
    void setColour(PanelRgb colour)
    {
        m_colour = colour;
        applyColour(colour);
    }
    void setFont(int nominalSize, bool bold = false)
    {
        m_fontSize = nominalSize;
        m_fontBold = bold;
        applyFont(nominalSize, bold);
    }
    // A thin frame in the current colour.
    virtual void frame(int x1, int y1, int x2, int y2) = 0;
    // The cyan frame, two canvas units wide, around the device's own values.
    virtual void valueFrame(int x1, int y1, int x2, int y2) = 0;
    virtual void text(double x, double y, const QString &text) = 0;
    // A text that must end by x = right (a caption before the values, a value inside its
    // frame): where the font would carry it further, it is drawn in a smaller font.
    virtual void fittedText(double x, double y, const QString &text, double right) = 0;

    // The current state, which a step that changes it for one text sets back.
    PanelRgb colour() const { return m_colour; }
    int fontSize() const { return m_fontSize; }
    bool fontBold() const { return m_fontBold; }

protected:
    virtual void applyColour(PanelRgb colour) = 0;
    virtual void applyFont(int nominalSize, bool bold) = 0;

private:
    PanelRgb m_colour;
    int m_fontSize = 14;
    bool m_fontBold = false;
};

#endif // PANELCANVAS_H

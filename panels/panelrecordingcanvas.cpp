/*
 * Turns each drawing call into a Step at the end of one list, stamped with the colour and font
 * current at that moment, so later state changes leave earlier steps alone. placed() walks the
 * list in drawing order and lets describe() write each step in the form its kind calls for.
 */
#include "panels/panelrecordingcanvas.h"

void PanelRecordingCanvas::begin(int logicalWidth, int logicalHeight, PanelRgb background)
{
    Step s;
    s.kind = Kind::Background;
    // The size travels in x2 and y2, so a 640 by 480 canvas reads "background@640,480". Steps
    // already kept stay; clear() is what drops them.
    s.x2 = logicalWidth;
    s.y2 = logicalHeight;
    s.colour = background;
    m_steps << s;
}

void PanelRecordingCanvas::frame(int x1, int y1, int x2, int y2)
{
    addRect(Kind::Frame, x1, y1, x2, y2, colour());
}

void PanelRecordingCanvas::valueFrame(int x1, int y1, int x2, int y2)
{
    // Cyan whatever setColour() last chose, and the current colour stays as it was.
    addRect(Kind::ValueFrame, x1, y1, x2, y2, PanelColour::Cyan);
}

void PanelRecordingCanvas::addRect(Kind kind, int x1, int y1, int x2, int y2, PanelRgb colour)
{
    Step s;
    s.kind = kind;
    s.x1 = x1;
    s.y1 = y1;
    s.x2 = x2;
    s.y2 = y2;
    s.colour = colour;
    m_steps << s;
}

void PanelRecordingCanvas::text(double x, double y, const QString &text)
{
    Step s;
    s.kind = Kind::Text;
    s.x1 = x;
    s.y1 = y;
    s.text = text;
    s.colour = colour();
    s.fontSize = fontSize();
    s.bold = fontBold();
    m_steps << s;
}

void PanelRecordingCanvas::fittedText(double x, double y, const QString &text, double right)
{
    // The qualified call bypasses any override of text(), so the last step is surely the one just
    // added.
    PanelRecordingCanvas::text(x, y, text);
    m_steps.last().x2 = right;
}

QChar PanelRecordingCanvas::colourInitial(PanelRgb colour)
{
    if (colour == PanelColour::Yellow)
        return QLatin1Char('y');
    if (colour == PanelColour::White)
        return QLatin1Char('w');
    if (colour == PanelColour::Red)
        return QLatin1Char('r');
    if (colour == PanelColour::Cyan)
        return QLatin1Char('c');
    return QLatin1Char('?');
}

QString PanelRecordingCanvas::describe(const Step &s)
{
    const QChar c = colourInitial(s.colour);
    switch (s.kind) {
    case Kind::Background:
        return QStringLiteral("background@%1,%2").arg(s.x2).arg(s.y2);
    case Kind::Frame:
        return QStringLiteral("frame@%1,%2,%3,%4#%5").arg(s.x1).arg(s.y1).arg(s.x2).arg(s.y2).arg(c);
    case Kind::ValueFrame:
        return QStringLiteral("value@%1,%2,%3,%4#%5").arg(s.x1).arg(s.y1).arg(s.x2).arg(s.y2).arg(c);
    case Kind::Text:
        break;
    }
    // A bold yellow "Roll" of size 14 at 10,20 reads "Roll@10,20#y14b".
    return QStringLiteral("%1@%2,%3#%4%5%6")
        .arg(s.text)
        .arg(s.x1)
        .arg(s.y1)
        .arg(c)
        .arg(s.fontSize)
        .arg(s.bold ? QStringLiteral("b") : QString());
}

QStringList PanelRecordingCanvas::placed() const
{
    QStringList out;
    for (const Step &s : m_steps)
        out << describe(s);
    return out;
}

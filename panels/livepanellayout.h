#ifndef LIVEPANELLAYOUT_H
#define LIVEPANELLAYOUT_H

#include "panels/livepanelinputs.h"

#include <QtCore/QString>
#include <QtCore/QtGlobal>

class PanelCanvas;
struct P_Data;
struct PDataView;

namespace livepanel {
struct FormatLayout;
struct OrientationForm;
struct ColumnBox;
struct RowBox;
enum class Cond : quint8;
} // namespace livepanel

// The live data panel's picture of one output record: the layout of the output data format
// on a logical canvas of 380 x 491 units, with the format's title, the device's OFC state and
// the red status lines. It draws through a canvas and keeps nothing between repaints.
//
// Sources: livepanellayout.cpp (dispatch, the box walkers, the format box and status lines),
// livepanelforms.cpp (the forms and the format table, as data), livepanelpackets.cpp (the
// user-defined-data and selectable-packet layouts, whose rows follow the packet's items).
class LivePanelLayout
{
public:
    static constexpr int kWidth = 380;
    static constexpr int kHeight = 491;

    // The whole panel: background, the format's layout (none for a format without one).
    static void draw(PanelCanvas &canvas, const LivePanelInputs &inputs, const PDataView &view);

    static bool hasLayout(int format);
    // The title of a format's layout, translated; empty for a format without one.
    static QString title(int format);

    // How many packets the parameter adjustment lasts: T_est x f_out truncated toward zero.
    // A product that is not a number or negative gives 0, one beyond the 32-bit range its top.
    static quint32 alignmentPacketLimit(float tEst, quint16 fOut);
    // A GNSS position type's name: codes above 100 count as 100 less; unknown codes "none".
    static QString positionTypeText(quint8 code);
    // The device reports its OFC done and no calibration has ended since.
    static bool checkOfcState(const P_Data &current);

private:
    LivePanelLayout(PanelCanvas &canvas, const LivePanelInputs &inputs, const PDataView &view);

    void drawFormat(const livepanel::FormatLayout &layout);
    void drawUserDefinedData();
    void drawSelectablePacket();
    void orientationBox(const livepanel::OrientationForm &form);
    void columnBox(const livepanel::ColumnBox &box);
    void rowBox(const livepanel::RowBox &box);
    void formatBox(const QString &title, bool softIronFromParams);
    void ofcStatus();

    bool holds(livepanel::Cond cond) const;
    // A right end other than 0 is where the text must end (Canvas::fittedText).
    void label(const char *text, double x, double y, double right = 0);
    void value(double v, int decimals, double x, double y, double right = 0);
    // Where a caption in front of the cyan value frame, and a value inside it, must end.
    static double captionEnd(int frameX1);
    static double valueEnd(int frameX1, int frameX2, double valueX);

    PanelCanvas &m_canvas;
    const LivePanelInputs &m_in;
    const PDataView &m_view;
};

#endif // LIVEPANELLAYOUT_H

#ifndef MARINEPANELLAYOUT_H
#define MARINEPANELLAYOUT_H

#include "panels/marinepanelinputs.h"

#include <QtCore/QString>
#include <QtCore/QVector>

class PanelCanvas;
struct P_Data;
struct PDataView;

// The run tab's marine and barometric panel for one output record: a row of framed value
// boxes on a logical canvas of 980 x 91 units, chosen by the output data format (and for
// user-defined data by the packet's content flags). It draws through a canvas and keeps
// nothing between repaints.
class MarinePanelLayout
{
public:
    static constexpr int kWidth = 980;
    static constexpr int kHeight = 91;
    // The widget's size hint; the boxes are as high as it.
    static constexpr int kHintWidth = 980;
    static constexpr int kHintHeight = 88;

    // The layout values every box shares: baselines of the title and the first row, the step
    // between rows, and the cursors a box sets for whoever draws after it.
    struct Cursor
    {
        qint16 titleY = 20;
        qint16 firstLineY = 43;
        qint16 lineStep = 20;
        qint16 labelX = 0;
        qint16 lineY = 0;
        qint16 valueX = 0;
    };

    // The whole panel: background, then the format's boxes (none for a format without any).
    static void draw(PanelCanvas &canvas, const MarinePanelInputs &inputs, const PDataView &view);
    static bool hasLayout(int format);

    // "Heave" for a kind of 2 or more, else "Alt." (short) or "Altitude"; translated.
    static QString verticalPositionLabel(quint8 kind, bool shortForm);
    static QString verticalPositionTitle(quint8 kind, bool shortForm);

    // The value boxes, each at its top-left corner; the baro box has its own place.
    void drawLinearMotionBox(int x, Cursor &c);
    void drawVelocityBox(int x, Cursor &c);
    void drawMonitoringPointBox(int x, Cursor &c);
    void drawExceptionCodeBox(int x, Cursor &c);
    void drawVerticalMotionBox(int x, Cursor &c);
    void drawWaveParametersBox(int x, Cursor &c);
    void drawPosMonBox(int x, Cursor &c);
    void drawVelMonBox(int x, Cursor &c);
    void drawSurgeSwayBox(int x, Cursor &c);
    void drawSurgeSwayVelocityBox(int x, Cursor &c);
    void drawBaroBox(Cursor &c);

    // One row of a box: a label and its value text; a null label leaves the row empty.
    struct Row
    {
        QString label;
        QString value;
    };

private:
    MarinePanelLayout(PanelCanvas &canvas, const MarinePanelInputs &inputs, const P_Data &record);

    void drawFormat(const PDataView &view);
    void valueBox(int x, int width, int titleOffset, int valueOffset, const QString &title,
                  const QVector<Row> &rows, Cursor &c);
    void frame(int x1, int x2);
    void title(const QString &text, double x, double y);
    void rows(double labelX, double valueX, const QVector<Row> &rows, bool withMarks = false);
    void marks(double x, double y);

    void navigationRow(bool fifthBox);
    void gnssBox(int x1, int x2, double titleX, double labelX, double countX, double extSolX, bool withMarks,
                 bool withExtSol);
    void singleValueBox(const QString &title, double titleX, const QString &value, double valueX);
    void shortNavigationRow();
    void nav440Row();
    void positionPair();
    void pelmarRow();
    void userDefinedDataRow(const PDataView &view);
    void tss1Boxes();
    void mruNormalBox();

    PanelCanvas &m_canvas;
    const MarinePanelInputs &m_in;
    const P_Data &m_d;
};

#endif // MARINEPANELLAYOUT_H

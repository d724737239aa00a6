#pragma once

#include <QColor>
#include <QString>
#include <QVarLengthArray>
#include <QVector>

struct P_Data;
class PParam;

// The fixed line sets of the output data formats: one catalogue gives every line once, with its
// text, colour, condition and record field, and each format's set lists the lines it shows with
// the state each starts in. Building the lines and feeding a sample both walk the set, so a
// line's index is the same on both sides.

// The device and program answers a line set depends on, read once per walk.
struct PlotLineContext
{
    bool magDevice = false;  // neither VG nor QUELLM: magnetometer lines exist
    bool quellM = false;     // decides the attitude lines' initial states
    bool heaveMode = false;  // heave texts in place of altitude texts
    bool wave = false;       // "Wave Height (m)" in place of the barometric pressure
    bool surgeSway = false;  // surge and sway lines of the linear motion exist

    static PlotLineContext from(const PParam &dataParams, quint8 programType, quint8 format);
};

struct PlotLineSpec
{
    QString text;
    QColor colour;
    bool visible = false;
};

// The lines of a format, texts translated in the context of the plot. No line for a format
// without a fixed set.
QVector<PlotLineSpec> plotLineSpecs(const PlotLineContext &context, quint8 format);

// The value of each line of the format's set for one record, in line order.
using PlotLineValues = QVarLengthArray<double, 48>;
PlotLineValues plotLineValues(const P_Data &data, const PlotLineContext &context, quint8 format);

// The position plot's lines, and the twenty raw-code lines of the ADC views with their values.
QVector<PlotLineSpec> plotPositionLineSpecs(quint8 format);
QVector<PlotLineSpec> plotAdcLineSpecs();
PlotLineValues plotAdcLineValues(const P_Data &data);

#pragma once

#include "views/plotlinesets.h"

#include <QColor>
#include <QVector>

class UddContentFlags;
class VapkContentFlags;

// The curves of the configurable packets: the user-defined-data packet and the VAPK packet
// carry what the device was told to send, so their curves follow the packet's content flags.
// One table a packet gives each group's condition and curves; building the curves and feeding
// a sample both walk it, so a curve's index is the same on both sides.

// The 89 curve colours; curve k of a set takes entry k.
const QVector<QColor> &plotCurvePalette();

// The curves for the flags, texts translated in the plot's context, colours by position.
// magDevice: neither a VG nor a QUELLM device, so the magnetometer curves exist.
QVector<PlotLineSpec> uddCurveSpecs(const UddContentFlags &flags, bool magDevice);
QVector<PlotLineSpec> vapkCurveSpecs(const VapkContentFlags &flags);

// The value of each curve of the set the same flags build, in curve order.
using PlotCurveValues = QVarLengthArray<double, 96>;
void uddCurveValues(const P_Data &data, const UddContentFlags &flags, bool magDevice, PlotCurveValues &out);
void vapkCurveValues(const P_Data &data, const VapkContentFlags &flags, PlotCurveValues &out);

// The plot's fixed line sets of the device's output formats and the curves of its configurable
// packets. They need the decoder and the parameter record, so they build into the program's
// window library while the rest of the plot stays free of the device.
#include "plot/vistrelplot.h"

#include "decoding/pdata.h"
#include "kernel/pkernel.h"
#include "params/pparam.h"
#include "udd/uddcontentflags.h"
#include "udd/vapkcontentflags.h"
#include "views/plotcurvesets.h"
#include "views/plotlinesets.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// A plot keeps only the flags it built its curves for, as bytes: an empty key stands for the
// cleared flags, which is what a plot without curves was built for.
QByteArray curvesKey(const UddContentFlags &flags)
{
    QByteArray key(UddContentFlags::kFlagCount, 0);
    for (int i = 0; i < UddContentFlags::kFlagCount; ++i)
        key[i] = flags.flag(i) ? 1 : 0;
    return key;
}

QByteArray curvesKey(const VapkContentFlags &flags)
{
    QByteArray key(4, 0);
    key[0] = flags.hasTemperature();
    key[1] = flags.hasUswVinp();
    key[2] = flags.hasAccelHR();
    key[3] = flags.hasGyroHR();
    return key;
}

// Whether the flags are those the kept key was made of, asked at every record: told without
// making a key, which would cost an allocation a record.
bool sameCurves(const QByteArray &kept, const UddContentFlags &flags)
{
    const std::array<bool, UddContentFlags::kFlagCount> &all = flags.all();
    // The key holds each flag as a byte of 0 or 1, as a bool is held.
    static_assert(sizeof(bool) == 1, "a flag is compared as one byte");
    if (kept.size() == UddContentFlags::kFlagCount)
        return std::memcmp(kept.constData(), all.data(), all.size()) == 0;
    if (!kept.isEmpty())
        return false;
    return std::none_of(all.begin(), all.end(), [](bool f) { return f; });
}

// The same for the VAPK flags, whose key is four bytes; an empty key stands for the flags of
// no item.
bool sameCurves(const QByteArray &kept, const VapkContentFlags &flags)
{
    if (kept.isEmpty()) {
        const VapkContentFlags none;
        return flags.hasTemperature() == none.hasTemperature() && flags.hasUswVinp() == none.hasUswVinp()
               && flags.hasAccelHR() == none.hasAccelHR() && flags.hasGyroHR() == none.hasGyroHR();
    }
    return kept.size() == 4 && flags.hasTemperature() == (kept.at(0) != 0) && flags.hasUswVinp() == (kept.at(1) != 0)
           && flags.hasAccelHR() == (kept.at(2) != 0) && flags.hasGyroHR() == (kept.at(3) != 0);
}

} // namespace

void VistrelPlot::createLines(PData *, const PParam &dataParams, quint8 programType, quint8 format)
{
    const auto context = PlotLineContext::from(dataParams, programType, format);
    for (const PlotLineSpec &line : plotLineSpecs(context, format))
        addLine(line.text, line.colour, line.visible, 4.0);
}

void VistrelPlot::createPositionLines(quint8, quint8 format)
{
    for (const PlotLineSpec &line : plotPositionLineSpecs(format))
        addLine(line.text, line.colour, line.visible, 4.0);
}

void VistrelPlot::createAdcLines(quint8)
{
    for (const PlotLineSpec &line : plotAdcLineSpecs())
        addLine(line.text, line.colour, line.visible, 4.0);
}

void VistrelPlot::addData(double x, const P_Data &data, const PParam &dataParams,
                          quint8 programType, quint8 format, PKernel *kernel)
{
    if (format == odfUDD || format == odfVAPK) {
        addConfigurableData(x, data, dataParams, format, kernel);
        return;
    }
    const auto context = PlotLineContext::from(dataParams, programType, format);
    const PlotLineValues values = plotLineValues(data, context, format);
    for (int i = 0; i < values.size(); ++i)
        addPoint(i, x, values[i]);
}

void VistrelPlot::addAdcData(double x, const P_Data &data, int)
{
    const PlotLineValues values = plotAdcLineValues(data);
    for (int i = 0; i < values.size(); ++i)
        addPoint(i, x, values[i]);
}

void VistrelPlot::rebuildCurves(const QVector<PlotLineSpec> &curves)
{
    ++m_curvesVersion;
    if (!m_curvesKeepPoints || m_model.isEmpty()) {
        removeLines();
        clearPlot();
        for (const PlotLineSpec &curve : curves)
            addLine(curve.text, curve.colour, curve.visible, 4.0);
        return;
    }
    // A curve goes on in the line of its name; of two lines of one name, each curve of that
    // name takes the next one in order.
    m_curveLines.clear();
    QVector<bool> taken(lineCount(), false);
    for (const PlotLineSpec &curve : curves) {
        int line = -1;
        for (int i = 0; i < taken.size() && line < 0; ++i)
            if (!taken.at(i) && m_model.lines.at(i).name == curve.text)
                line = i;
        if (line < 0) {
            addLine(curve.text, curve.colour, curve.visible, 4.0);
            line = lineCount() - 1;
            taken.append(false);
        }
        taken[line] = true;
        m_curveLines.append(line);
    }
}

void VistrelPlot::addConfigurableData(double x, const P_Data &data, const PParam &dataParams, quint8 format,
                                      PKernel *kernel)
{
    if (!kernel || !kernel->data())
        return;
    // A replay writes the flags in its own thread: they are read from one locked copy.
    const PDataContentFlags view = kernel->data()->contentFlagsCopy();
    PlotCurveValues values;
    if (format == odfUDD) {
        const bool magDevice = dataParams.isNotVgNorQuellMDevice();
        if (!sameCurves(m_uddCurvesKey, view.uddContentFlags)) {
            rebuildCurves(uddCurveSpecs(view.uddContentFlags, magDevice));
            m_uddCurvesKey = curvesKey(view.uddContentFlags);
        }
        uddCurveValues(data, view.uddContentFlags, magDevice, values);
    } else {
        if (!sameCurves(m_vapkCurvesKey, view.vapkContentFlags)) {
            rebuildCurves(vapkCurveSpecs(view.vapkContentFlags));
            m_vapkCurvesKey = curvesKey(view.vapkContentFlags);
        }
        vapkCurveValues(data, view.vapkContentFlags, values);
    }
    if (m_updateMode == UpdateByCaller) {
        // The caller settles the extremes and repaints: the sample goes to the model whole.
        if (m_curveLines.isEmpty())
            m_model.addPoints(x, values.constData(), int(values.size()));
        else
            m_model.addPoints(x, values.constData(), int(qMin(values.size(), qsizetype(m_curveLines.size()))),
                              m_curveLines.constData());
    } else if (m_curveLines.isEmpty()) {
        for (int i = 0; i < values.size(); ++i)
            addPoint(i, x, values[i]);
    } else {
        for (int i = 0; i < values.size() && i < m_curveLines.size(); ++i)
            addPoint(m_curveLines.at(i), x, values[i]);
    }
}

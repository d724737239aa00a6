// The plot's model: extremes and statistics of each line, and the mapping onto the canvas.
#include "plot/vistrelplotmodel.h"

#include <cmath>

VistrelPlotModel::VistrelPlotModel()
    : memory(std::make_shared<PlotMemory>()), axis(std::make_shared<PlotAxis>(memory, 0))
{
}

int VistrelPlotModel::addLine(const QString &name, const QColor &color, bool visible, double pointRadius)
{
    VistrelPlotLine l;
    l.name = name;
    l.color = color;
    l.visible = visible;
    l.pointRadius = pointRadius;
    if (summaryReaders)
        l.building = std::make_shared<PlotSummary>(summaryReaders(lines.size()));
    lines.append(l);
    return lines.size() - 1;
}

void VistrelPlotModel::beginSummaries(SummaryReaders readers)
{
    summaryReaders = std::move(readers);
    for (int i = 0; i < lines.size(); ++i)
        lines[i].building = summaryReaders ? std::make_shared<PlotSummary>(summaryReaders(i)) : nullptr;
}

void VistrelPlotModel::finishSummaries()
{
    std::vector<PlotSummary *> finished;
    for (VistrelPlotLine &l : lines) {
        if (!l.building)
            continue;
        finished.push_back(l.building.get());
        l.points.clear();
        l.summary = std::move(l.building);
        l.building.reset();
        l.extremesStale = true;
    }
    PlotSummary::shareSpans(finished);
    summaryReaders = nullptr;
}

bool VistrelPlotModel::addPoint(int line, const QPointF &point)
{
    // A caller building its lines from one record and feeding them from another may name a
    // line that is not there; a NaN would blank every line through the shared mapping.
    if (line < 0 || line >= lines.size() || !std::isfinite(point.x()) || !std::isfinite(point.y()))
        return false;
    if (PlotSummary *s = lines[line].building.get()) {
        s->append(point.x(), point.y(), sampleOrigin);
        return true;
    }
    PlotPoints &pts = lines[line].points;
    if (maxPointCount > 0 && pts.size() >= maxPointCount && pts.dropFirst()) {
        // The x values no line reads any more are let go.
        if (pts.axis() != axis) {
            pts.axis()->releaseBefore(pts.firstIndex());
        } else {
            qint64 oldest = -1;
            for (const VistrelPlotLine &l : qAsConst(lines))
                if (!l.points.isEmpty() && l.points.axis() == axis && (oldest < 0 || l.points.firstIndex() < oldest))
                    oldest = l.points.firstIndex();
            if (oldest >= 0)
                axis->releaseBefore(oldest);
        }
    }
    return pts.append(axis, memory, point.x(), point.y());
}

int VistrelPlotModel::addPoints(double x, const double *values, int count, const int *lineOf)
{
    // A sample feeds every line of a long recording: the checks that hold for the whole
    // sample are made once, and a summarized line is fed without a call per point.
    int stored = 0;
    if (!std::isfinite(x))
        return stored;
    const int lineCount = lines.size();
    for (int k = 0; k < count; ++k) {
        const int line = lineOf ? lineOf[k] : k;
        const double y = values[k];
        if (line < 0 || line >= lineCount || !std::isfinite(y))
            continue;
        if (PlotSummary *s = lines.at(line).building.get()) {
            s->append(x, y, sampleOrigin);
            ++stored;
        } else if (addPoint(line, QPointF(x, y))) {
            ++stored;
        }
    }
    return stored;
}

void VistrelPlotModel::calculateLineExtremums(int line)
{
    if (line < 0 || line >= lines.size())
        return;
    VistrelPlotLine &l = lines[line];
    l.extremesStale = false;
    // Over every kept point, in double: the storage keeps the sums of its blocks.
    const PlotStats s = l.summary ? l.summary->stats() : l.points.stats();
    if (s.count == 0) {
        // The figures are those of the points held now: a line emptied by a new run or file
        // has none, not those of the run before.
        l.minX = l.maxX = l.minY = l.maxY = 0;
        l.mean = l.std = l.rms = 0;
        return;
    }
    const double n = double(s.count);
    l.minX = s.minX;
    l.maxX = s.maxX;
    l.minY = s.minY;
    l.maxY = s.maxY;
    l.mean = s.mean;
    // The population deviation (divisor n) from the deviations themselves: the sum of squares
    // less the squared sum cancels away a small spread of large values over a long recording.
    l.std = std::sqrt(std::fabs(s.m2) / n);
    // A constant line has no spread at all, whatever the rounding of the sums says.
    if (l.minY == l.maxY)
        l.std = 0;
    l.rms = std::sqrt(s.sum2 / n);
}

void VistrelPlotModel::calculateExtremums()
{
    for (int i = 0; i < lines.size(); ++i)
        calculateLineExtremums(i);
}

void VistrelPlotModel::settleExtremums()
{
    for (int i = 0; i < lines.size(); ++i)
        if (lines.at(i).extremesStale)
            calculateLineExtremums(i);
}

void VistrelPlotModel::updateMapping()
{
    settleExtremums();
    bool any = false;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (const VistrelPlotLine &l : qAsConst(lines)) {
        if (!l.visible || !l.hasSamples())
            continue;
        if (!any) {
            x0 = l.minX;
            y0 = l.minY;
            x1 = l.maxX;
            y1 = l.maxY;
            any = true;
        } else {
            x0 = qMin(x0, l.minX);
            y0 = qMin(y0, l.minY);
            x1 = qMax(x1, l.maxX);
            y1 = qMax(y1, l.maxY);
        }
    }
    if (fixedYRange) {
        xMin = any ? x0 : 0;
        xMax = any ? x1 : 0;
        yMin = fixedYMin;
        yMax = fixedYMax;
    } else if (any) {
        xMin = x0;
        yMin = y0;
        xMax = x1;
        yMax = y1;
    }

    const double L = pan.x() + xZoom * 0.0, R = pan.x() + xZoom * W;
    if (xMin != xMax) {
        xScale = (L - R) / (xMin - xMax);
        xOffset = L - xMin * xScale;
    } else {
        xScale = 1;
        xOffset = (L + R) * 0.5 - xMin;
    }
    // A line at either end of the range would lie on the plot area's frame and vanish into it
    // (two constant lines, one on the top edge, one on the bottom): the lines keep a tenth of
    // their span clear above and below them. A fixed range is shown as the caller gave it.
    double yLow = yMin, yHigh = yMax;
    if (!fixedYRange && yMin != yMax && std::isfinite(yMax - yMin)) {
        const double margin = (yMax - yMin) * kRangeMargin;
        yLow -= margin;
        yHigh += margin;
    }
    const double T = pan.y() + yZoom * 0.0, B = pan.y() + yZoom * H;
    if (yLow != yHigh) {
        yScale = (T - B) / (yHigh - yLow);
        yOffset = T - yHigh * yScale;
    } else {
        yScale = 1;
        yOffset = (T + B) * 0.5 - yMax;
    }

    if (xMin != xMax && xScale != 0) {
        xLeft = (0 - xOffset) / xScale;
        xRight = (W - xOffset) / xScale;
    } else {
        xLeft = xMin;
        xRight = xMax;
    }
    if (yMin != yMax && yScale != 0) {
        yBottom = (H - yOffset) / yScale;
        yTop = (0 - yOffset) / yScale;
    } else {
        yBottom = yMin;
        yTop = yMax;
    }
}

void VistrelPlotModel::resize(double width, double height)
{
    W = width;
    H = height;
    xZoom = yZoom = 1.0;
    pan = panStart = QPointF();
    updateMapping();
}

void VistrelPlotModel::clearPoints()
{
    for (int i = 0; i < lines.size(); ++i) {
        VistrelPlotLine &l = lines[i];
        l.points.clear();
        l.summary.reset();
        if (l.building)
            l.building = std::make_shared<PlotSummary>(summaryReaders(i));
    }
    axis = std::make_shared<PlotAxis>(memory, 0);
    memory->clearRefused();
    xZoom = yZoom = 1.0;
    pan = panStart = QPointF();
    xMin = yMin = xMax = yMax = 0;
    calculateExtremums();
    updateMapping();
}

bool VistrelPlotModel::isEmpty() const
{
    for (const VistrelPlotLine &l : lines)
        if (l.hasSamples())
            return false;
    return true;
}

bool VistrelPlotModel::roomForSample() const
{
    return memory->hasRoom(kPlotPointMostBytes * (lines.size() + 1));
}

qint64 VistrelPlotModel::visiblePointCount() const
{
    qint64 n = 0;
    for (const VistrelPlotLine &l : lines)
        if (l.visible)
            n += l.points.size() + (l.summary ? l.summary->size() : 0);
    return n;
}

#pragma once
// Widget-free: the model is tested without a window; QColor is its only GUI type.

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QColor>
#include <QVector>

#include "plot/plotpoints.h"
#include "plot/plotsummary.h"

#include <functional>
#include <memory>

// One line of a plot: its index in the plot's list is its identity.
struct VistrelPlotLine {
    QString name;
    QColor color;
    bool visible = true;
    PlotPoints points;
    // A line too long to keep whole: its summary, which reads its samples again, in place of
    // its points.
    std::shared_ptr<const PlotSummary> summary;
    // While the plot summarizes its lines: the summary being built, shown once it is finished.
    std::shared_ptr<PlotSummary> building;
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    double mean = 0, std = 0, rms = 0;
    double pointRadius = 4;
    // Points came since the extremes were last worked out; they are worked out when next read.
    bool extremesStale = false;

    // The samples shown, kept or summarized alike: a summarized line's are read again.
    qint64 sampleCount() const { return summary ? summary->size() : qint64(points.size()); }
    QPointF sample(qint64 i) const
    {
        return summary ? QPointF(summary->x(i), summary->y(i)) : points.at(qsizetype(i));
    }
    QVector<QPointF> samples() const
    {
        QVector<QPointF> out;
        out.reserve(qsizetype(sampleCount()));
        for (qint64 i = 0; i < sampleCount(); ++i)
            out.append(sample(i));
        return out;
    }
    bool hasSamples() const
    {
        return !points.isEmpty() || (summary && summary->size() > 0) || (building && building->size() > 0);
    }
};

// What a plot shows, without the widget: the lines, their extremes and statistics, and the
// mapping of data onto the logical canvas (plot area W x H at the origin), with zoom and pan.
class VistrelPlotModel
{
public:
    // Makes the readers of a line's summary, by the line's index.
    using SummaryReaders = std::function<PlotSummary::Readers(int line)>;

    VistrelPlotModel();

    QList<VistrelPlotLine> lines;
    // What the points hold, under a limit the owner may set.
    std::shared_ptr<PlotMemory> memory;
    // The x values of the samples the lines were fed alike.
    std::shared_ptr<PlotAxis> axis;
    double W = 0, H = 0;                 // plot area, logical units
    double xZoom = 0, yZoom = 0;         // 1.0 after the first resize
    QPointF pan, panStart;
    double xScale = 0, xOffset = 0, yScale = 0, yOffset = 0;
    double xLeft = 0, yBottom = 0, xRight = 0, yTop = 0; // the visible range
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;       // the data range the mapping spans
    int maxPointCount = 0;
    bool fixedYRange = false;
    float fixedYMin = 0, fixedYMax = 0;
    SummaryReaders summaryReaders;
    qint64 sampleOrigin = -1;

    // The part of the y range's span left clear above and below the lines.
    static constexpr double kRangeMargin = 0.1;

    int addLine(const QString &name, const QColor &color, bool visible, double pointRadius);
    // From here on every line, and every line added, puts its points into a summary of its
    // own, whose reader the factory makes for the line; each point keeps the origin last set.
    // The summaries are shown when finished.
    void beginSummaries(SummaryReaders readers);
    void setSampleOrigin(qint64 origin) { sampleOrigin = origin; }
    void finishSummaries();
    bool summarizing() const { return bool(summaryReaders); }
    // False, storing nothing, for an index that names no line or a point that is not finite.
    bool addPoint(int line, const QPointF &point);
    // The points of one sample, at one x, as addPoint would take them one by one: value k goes
    // to line lineOf[k] (to line k when lineOf is null). Returns how many were stored.
    int addPoints(double x, const double *values, int count, const int *lineOf = nullptr);
    void calculateLineExtremums(int line);
    void calculateExtremums();
    // Works out the extremes of the lines marked stale, and only theirs: a line fed at a high
    // rate is walked once a replot instead of once a point, with the same result.
    void settleExtremums();
    // The data range, the mapping and the visible range from the stored extremes.
    void updateMapping();
    void resize(double width, double height);
    void clearPoints();
    bool isEmpty() const;
    qint64 visiblePointCount() const;
    // Whether one more point on every line still fits under the memory limit.
    bool roomForSample() const;

    double mapX(double x) const { return xOffset + x * xScale; }
    double mapY(double y) const { return yOffset + y * yScale; }
};

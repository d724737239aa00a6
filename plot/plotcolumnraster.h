#pragma once
// A line painted column by column straight into an image. Where a line has more points than
// the plot has pixel columns, what its path covers in one column is a single vertical run,
// from the lowest to the highest place the path takes there: that run is painted once instead
// of the many segments that overlap in it. Each run reaches half a pixel beyond the path, as a
// one-pixel stroke does, and its end pixels are shaded by how much of them it covers, as an
// antialiased stroke shades them.

#include "plot/plotpoints.h"

#include <QColor>
#include <QImage>
#include <QPair>
#include <QRect>
#include <QVector>
#include <QtGlobal>

#include <cmath>
#include <utility>
#include <vector>

// The path of one line over the columns of a picture width pixels wide, in pixels of the picture
// (x right, y down): the run each column holds. A segment covers every column it crosses; a span
// is the path's run within the column of x. Paths of several lines are worked out apart (each
// on a thread of its own, say) and painted in their order.
class PlotColumnPath
{
public:
    void reset(int width);
    int width() const { return m_width; }
    void addSegment(double x0, double y0, double x1, double y1);
    void addSpan(double x, double y0, double y1);
    // Drops the path, keeping the width.
    void discard();
    // Widens the run of a column to reach from low to high.
    void addRun(int column, double low, double high)
    {
        if (column >= 0 && column < m_width && low <= high)
            extend(column, low, high);
    }
    // The columns the path reaches (first > last when none) and the run of a column.
    int first() const { return m_from; }
    int last() const { return m_to; }
    double low(int column) const { return m_low[column]; }
    double high(int column) const { return m_high[column]; }

private:
    void extend(int column, double y0, double y1);

    int m_width = 0;
    QVector<double> m_low, m_high;
    int m_from = 0, m_to = -1; // the columns the path reaches
};

class PlotColumnRaster
{
public:
    // Makes the picture size pixels large and clear; its pixels are device pixels of ratio.
    void reset(const QSize &size, qreal devicePixelRatio);
    const QImage &image() const { return m_image; }
    // The pixels painted since the picture was last cleared (empty when none).
    QRect painted() const { return m_painted; }
    void clear();

    // The path of the line being added (see PlotColumnPath).
    void addSegment(double x0, double y0, double x1, double y1) { m_path.addSegment(x0, y0, x1, y1); }
    void addSpan(double x, double y0, double y1) { m_path.addSpan(x, y0, y1); }
    // Paints the path added since the last stroke in the colour, over what is painted, and
    // starts the next path.
    void stroke(const QColor &color);
    // Drops the path added since the last stroke, painting nothing.
    void discard() { m_path.discard(); }
    // Paints a path worked out apart, as stroke does; the path is left as it was.
    void stroke(const PlotColumnPath &path, const QColor &color);
    // Paints paths worked out apart in their order, as one stroke after another would; the
    // columns are shared out among up to threads threads, a column's pixels being its paths'.
    void stroke(const std::vector<std::pair<const PlotColumnPath *, QColor>> &paths, int threads);

private:
    // Paints the columns from to to (both included) of the path into bits, widening painted by
    // the rows painted.
    void strokeColumns(quint32 *bits, const PlotColumnPath &path, quint32 src, int from, int to, int &top,
                       int &bottom) const;

    QImage m_image;
    PlotColumnPath m_path;
    QRect m_painted;
};

// Of the samples from to to of a line whose x never decreases, the first and the end of those
// that can reach a picture columns wide: whole columns from the last one before its left edge to
// the first one past its right edge, with a column to spare for the antialiasing. A segment
// between two samples beyond that never touches the picture. firstFrom(lo, hi, c) is the first
// index in [lo, hi) whose column is at least c; columnAt(i) the column of sample i.
template <class FirstFrom, class ColumnAt>
QPair<qint64, qint64> columnRange(qint64 from, qint64 to, int columns, FirstFrom firstFrom, ColumnAt columnAt)
{
    qint64 a = firstFrom(from, to, -1);
    if (a > from)
        a = firstFrom(from, a, columnAt(a - 1));
    qint64 b = firstFrom(a, to, columns + 2);
    if (b < to)
        b = firstFrom(b, to, columnAt(b) + 1);
    return qMakePair(a, b);
}

// Adds the samples a to b (b excluded) of a line whose x never decreases to the raster (or a path), column by
// column: what the line covers in a column is the run from its lowest to its highest sample
// there, joined to the columns beside by the segments from the last sample before and to the
// first sample after, the same pixels as every segment drawn. Line gives x(i), y(i) and
// extent(g, h, PlotExtent&) (the lowest and highest of the samples g to h); firstFrom(lo, hi, c)
// is the first index in [lo, hi) whose column is at least c; deviceX and deviceY map a value to
// the picture's pixels.
template <class Raster, class Line, class FirstFrom, class DeviceX, class DeviceY>
void addColumnRuns(Raster &raster, const Line &line, qint64 a, qint64 b, FirstFrom firstFrom,
                   DeviceX deviceX, DeviceY deviceY)
{
    double lastX = 0, lastY = 0;
    for (qint64 g = a; g < b;) {
        const double firstX = deviceX(line.x(g)), firstY = deviceY(line.y(g));
        const qint64 h = firstFrom(g + 1, b, std::floor(firstX) + 1);
        if (g > a)
            raster.addSegment(lastX, lastY, firstX, firstY);
        lastX = deviceX(line.x(h - 1));
        lastY = deviceY(line.y(h - 1));
        if (h - g > 2) {
            PlotExtent e;
            line.extent(g, h, e);
            raster.addSpan(firstX, deviceY(e.low), deviceY(e.high));
        } else {
            raster.addSpan(firstX, firstY, lastY);
        }
        g = h;
    }
}

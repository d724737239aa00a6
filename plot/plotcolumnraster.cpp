// Column runs of a line painted into an image of premultiplied pixels.
#include "plot/plotcolumnraster.h"

#include "plot/pixelblend.h"
#include "plot/plotthreads.h"

#include <cmath>
#include <limits>

namespace {

// A column the path has not reached holds low = kNone and high = -kNone, so the first run put in
// it wins both comparisons in extend, and low <= high fails for it when it is painted.
constexpr double kNone = std::numeric_limits<double>::infinity();

} // namespace

void PlotColumnPath::reset(int width)
{
    if (m_width != width || m_low.size() != width) {
        m_width = width;
        m_low.fill(kNone, width);
        m_high.fill(-kNone, width);
        m_from = 0;
        m_to = -1;
    } else {
        discard();
    }
}

// Only the columns from m_from to m_to are emptied, so the cost follows the path's reach, not the
// width. This relies on extend being the one place that fills a column.
void PlotColumnPath::discard()
{
    for (int c = m_from; c <= m_to; ++c) {
        m_low[c] = kNone;
        m_high[c] = -kNone;
    }
    m_from = 0;
    m_to = -1;
}

// The column must lie within the width: nothing is checked here, the callers clip first.
void PlotColumnPath::extend(int column, double y0, double y1)
{
    if (y0 > y1)
        std::swap(y0, y1);
    if (m_from > m_to) {
        m_from = m_to = column;
    } else {
        m_from = qMin(m_from, column);
        m_to = qMax(m_to, column);
    }
    m_low[column] = qMin(m_low[column], y0);
    m_high[column] = qMax(m_high[column], y1);
}

void PlotColumnPath::addSpan(double x, double y0, double y1)
{
    // Written as a negation so that a NaN x is turned away too, before the conversion to int.
    if (!(x >= 0 && x < m_width))
        return;
    extend(int(x), y0, y1);
}

void PlotColumnPath::addSegment(double x0, double y0, double x1, double y1)
{
    const int width = m_width;
    if (!(x1 >= 0 && x0 < width))
        return;
    // Without a step to the right there is no slope to divide by; the whole run goes into the
    // column of x0.
    if (x1 <= x0) {
        addSpan(x0, y0, y1);
        return;
    }
    const double slope = (y1 - y0) / (x1 - x0);
    // Clipped while still doubles, so that an end far outside the picture does not overflow the
    // int.
    const int first = int(qMax(0.0, std::floor(x0)));
    const int last = int(qMin(double(width - 1), std::floor(x1)));
    for (int c = first; c <= last; ++c) {
        // Where the segment enters and leaves the column: the edges it crosses, or its ends.
        const double xa = qMax(x0, double(c)), xb = qMin(x1, double(c + 1));
        // From (1.5, 10) to (3.5, 30) the slope is 10: column 1 gets 10 to 15, column 2 gets 15 to
        // 25, column 3 gets 25 to 30. The last column takes y1 itself, free of the slope's
        // rounding.
        extend(c, y0 + (xa - x0) * slope, xb >= x1 ? y1 : y0 + (xb - x0) * slope);
    }
}

void PlotColumnRaster::reset(const QSize &size, qreal devicePixelRatio)
{
    if (m_image.size() != size) {
        m_image = QImage(size, QImage::Format_ARGB32_Premultiplied);
        m_image.fill(Qt::transparent);
        m_painted = QRect();
    } else {
        clear();
    }
    m_image.setDevicePixelRatio(devicePixelRatio);
    m_path.reset(size.width());
}

void PlotColumnRaster::clear()
{
    if (m_painted.isEmpty())
        return;
    // Wiping m_painted alone is enough only while every stroke adds the pixels it writes to it.
    for (int y = m_painted.top(); y <= m_painted.bottom(); ++y) {
        auto *row = reinterpret_cast<quint32 *>(m_image.scanLine(y));
        std::fill(row + m_painted.left(), row + m_painted.right() + 1, 0u);
    }
    m_painted = QRect();
}

void PlotColumnRaster::stroke(const QColor &color)
{
    stroke(m_path, color);
    m_path.discard();
}

void PlotColumnRaster::stroke(const PlotColumnPath &path, const QColor &color)
{
    stroke({{&path, color}}, 1);
}

void PlotColumnRaster::stroke(const std::vector<std::pair<const PlotColumnPath *, QColor>> &paths, int threads)
{
    int from = m_image.width(), to = -1;
    for (const auto &p : paths) {
        from = qMin(from, qMax(0, p.first->first()));
        to = qMax(to, qMin(p.first->last(), m_image.width() - 1));
    }
    if (to < from)
        return;
    // Taken before the threads: it makes the picture the layer's own where it is shared.
    auto *bits = reinterpret_cast<quint32 *>(m_image.bits());
    // Bands of whole columns, a few a thread so that an uneven band does not hold the rest up.
    const int bands = threads > 1 ? qMin(to - from + 1, threads * 4) : 1;
    // Each band widens a row range of its own, starting empty, so the threads share no counter;
    // the ranges are joined afterwards.
    std::vector<std::pair<int, int>> rows(size_t(bands), {m_image.height(), -1});
    plotSpread(bands, threads, [&](int band) {
        // Ten columns in four bands split as 0-1, 2-4, 5-6 and 7-9: each band ends just before the
        // next begins, so no column is painted by two threads.
        const int a = from + int(qint64(to - from + 1) * band / bands);
        const int b = from + int(qint64(to - from + 1) * (band + 1) / bands) - 1;
        for (const auto &p : paths)
            strokeColumns(bits, *p.first, qPremultiply(p.second.rgba()), qMax(a, p.first->first()),
                          qMin(b, p.first->last()), rows[size_t(band)].first, rows[size_t(band)].second);
    });
    for (int band = 0; band < bands; ++band) {
        const auto [top, bottom] = rows[size_t(band)];
        if (bottom < top)
            continue;
        const int a = from + int(qint64(to - from + 1) * band / bands);
        const int b = from + int(qint64(to - from + 1) * (band + 1) / bands) - 1;
        // Takes the band's full width even where the paths reach fewer columns; clear then wipes a
        // little more than was painted.
        m_painted |= QRect(QPoint(a, top), QPoint(b, bottom));
    }
}

void PlotColumnRaster::strokeColumns(quint32 *bits, const PlotColumnPath &path, quint32 src, int from, int to,
                                     int &top, int &bottom) const
{
    const bool opaque = qAlpha(src) == 255;
    const int height = m_image.height();
    const qsizetype stride = m_image.bytesPerLine() / qsizetype(sizeof(quint32));
    from = qMax(0, from);
    to = qMin(to, m_image.width() - 1);
    for (int c = from; c <= to; ++c) {
        const double low = path.low(c), high = path.high(c);
        // Skips columns the path never reached.
        if (!(low <= high))
            continue;
        // The one-pixel stroke reaches half a pixel beyond the path on either side.
        const double a = qMax(0.0, low - 0.5), b = qMin(double(height), high + 0.5);
        if (!(a < b))
            continue;
        // A run from 2.25 to 4.5 gives a = 1.75 and b = 5: rows 1 to 4, with row 1 shaded by 0.25
        // and row 4 by 1. Taking one from the ceiling keeps a b on a row's edge out of the next
        // row.
        const int r0 = int(a), r1 = qMin(height - 1, int(std::ceil(b)) - 1);
        top = qMin(top, r0);
        bottom = qMax(bottom, r1);
        quint32 *p = bits + qsizetype(r0) * stride + c;
        // Scaling the premultiplied source scales its alpha as well, so the cover acts as extra
        // transparency.
        auto shade = [&](quint32 *pixel, double cover) {
            *pixel = pixelOver(pixelByteMul(src, quint32(qBound(0.0, cover, 1.0) * 255 + 0.5)), *pixel);
        };
        if (r0 == r1) {
            shade(p, b - a);
            continue;
        }
        // The end rows are shaded by their share; the rows between are covered whole.
        shade(p, r0 + 1 - a);
        quint32 *const end = p + qsizetype(r1 - r0) * stride;
        p += stride;
        // Over an opaque source nothing of the old pixel remains, so a plain store gives the same
        // result as blending.
        if (opaque) {
            for (; p < end; p += stride)
                *p = src;
        } else {
            for (; p < end; p += stride)
                *p = pixelOver(src, *p);
        }
        shade(end, b - r1);
    }
}

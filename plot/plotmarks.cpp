#include "plot/plotmarks.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Antialiasing tints a pixel the outline only grazes, and a disc is drawn up to a sixteenth of a
// pixel from its centre: a pixel counts as touched where it comes this much nearer than the
// edge, and as covered only where the disc lies over it whole with this much to spare.
constexpr double kEdge = 0.25;

// The bits from a to b (0 to 63, a <= b) of a word.
inline quint64 bits(int a, int b)
{
    return (~quint64(0) >> (63 - (b - a))) << a;
}

} // namespace

void PlotMarkSieve::reset(const QSize &area, double radius)
{
    const QSize size(qMax(0, area.width()), qMax(0, area.height()));
    if (radius != m_radius) {
        m_radius = radius;
        m_reach = int(std::ceil(qMax(0.0, radius) + kEdge + 1.0));
        const int rows = 2 * m_reach + 1;
        m_spans.assign(size_t(kPhases * kPhases * rows), Span());
        for (int py = 0; py < kPhases; ++py)
            for (int px = 0; px < kPhases; ++px) {
                // The centre lies anywhere in [cx0, cx1] x [cy0, cy1] of its pixel.
                const double cx0 = double(px) / kPhases, cx1 = double(px + 1) / kPhases;
                const double cy0 = double(py) / kPhases, cy1 = double(py + 1) / kPhases;
                Span *row = m_spans.data() + size_t((py * kPhases + px) * rows);
                for (int dy = -m_reach; dy <= m_reach; ++dy) {
                    Span &s = row[dy + m_reach];
                    s = {1, 0, 1, 0};
                    const double gapY = std::max({0.0, dy - cy1, cy0 - (dy + 1)});
                    const double farY = std::max(dy + 1 - cy0, cy1 - dy);
                    for (int dx = -m_reach; dx <= m_reach; ++dx) {
                        const double gapX = std::max({0.0, dx - cx1, cx0 - (dx + 1)});
                        const double farX = std::max(dx + 1 - cx0, cx1 - dx);
                        if (std::hypot(gapX, gapY) < radius + kEdge) {
                            if (s.touchLo > s.touchHi)
                                s.touchLo = dx;
                            s.touchHi = dx;
                        }
                        if (std::hypot(farX, farY) <= radius - kEdge) {
                            if (s.solidLo > s.solidHi)
                                s.solidLo = dx;
                            s.solidHi = dx;
                        }
                    }
                }
            }
        m_windowed = rows <= 64;
        m_touchMasks.assign(m_windowed ? m_spans.size() : 0, 0);
        m_solidMasks.assign(m_windowed ? m_spans.size() : 0, 0);
        for (size_t i = 0; m_windowed && i < m_spans.size(); ++i) {
            const Span &s = m_spans[i];
            if (s.touchLo <= s.touchHi)
                m_touchMasks[i] = bits(s.touchLo + m_reach, s.touchHi + m_reach);
            if (s.solidLo <= s.solidHi)
                m_solidMasks[i] = bits(s.solidLo + m_reach, s.solidHi + m_reach);
        }
    }
    m_area = size;
    // A border of two reaches: a centre up to a reach outside the area may still tint it.
    m_border = 2 * m_reach;
    m_stride = size.width() + 2 * m_border;
    const int height = size.height() + 2 * m_border;
    m_centres.assign(size_t(m_stride) * size_t(height), 0);
    m_words = (m_stride + 63) / 64;
    // And a word past the last row, which a row's last bits may be read with.
    m_covered.assign(size_t(m_words) * size_t(height) + 1, ~quint64(0));
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            const int bit = x + m_border;
            m_covered[size_t(y + m_border) * size_t(m_words) + size_t(bit >> 6)] &= ~(quint64(1) << (bit & 63));
        }
}

bool PlotMarkSieve::covered(int x0, int x1, int y) const
{
    const quint64 *row = m_covered.data() + size_t(y + m_border) * size_t(m_words);
    const int a = x0 + m_border, b = x1 + m_border;
    for (int w = a >> 6; w <= b >> 6; ++w) {
        const quint64 mask = bits(w == a >> 6 ? a & 63 : 0, w == b >> 6 ? b & 63 : 63);
        if ((row[w] & mask) != mask)
            return false;
    }
    return true;
}

void PlotMarkSieve::cover(int x0, int x1, int y)
{
    quint64 *row = m_covered.data() + size_t(y + m_border) * size_t(m_words);
    const int a = x0 + m_border, b = x1 + m_border;
    for (int w = a >> 6; w <= b >> 6; ++w)
        row[w] |= bits(w == a >> 6 ? a & 63 : 0, w == b >> 6 ? b & 63 : 63);
}

bool PlotMarkSieve::take(double x, double y, bool opaque)
{
    if (!(std::isfinite(x) && std::isfinite(y)) || m_radius < 0)
        return false;
    const double fx = std::floor(x), fy = std::floor(y);
    // Beyond a reach from the area the disc touches none of its pixels.
    if (fx < -m_reach || fy < -m_reach || fx >= m_area.width() + m_reach || fy >= m_area.height() + m_reach)
        return false;
    const int ix = int(fx), iy = int(fy);
    const size_t centre = index(ix, iy);
    if (m_centres[centre])
        return false;
    if (!opaque)
        return true;
    m_centres[centre] = 1;
    const int phaseX = qMin(kPhases - 1, int((x - fx) * kPhases));
    const int phaseY = qMin(kPhases - 1, int((y - fy) * kPhases));
    if (m_windowed) {
        // The disc's rows, each read as the 64 bits from a reach left of the centre's column.
        const size_t phase = size_t(phaseY * kPhases + phaseX) * size_t(2 * m_reach + 1);
        const quint64 *touch = m_touchMasks.data() + phase, *solid = m_solidMasks.data() + phase;
        const int column = ix - m_reach + m_border, shift = column & 63;
        quint64 *row = m_covered.data() + size_t(iy - m_reach + m_border) * size_t(m_words) + size_t(column >> 6);
        bool shows = false;
        for (int dy = 0; dy <= 2 * m_reach && !shows; ++dy) {
            const quint64 *r = row + size_t(dy) * size_t(m_words);
            const quint64 window = shift ? (r[0] >> shift) | (r[1] << (64 - shift)) : r[0];
            shows = (window & touch[dy]) != touch[dy];
        }
        if (!shows)
            return false;
        for (int dy = 0; dy <= 2 * m_reach; ++dy) {
            quint64 *r = row + size_t(dy) * size_t(m_words);
            r[0] |= solid[dy] << shift;
            if (shift)
                r[1] |= solid[dy] >> (64 - shift);
        }
        return true;
    }
    const Span *rows = spans(phaseX, phaseY);
    bool shows = false;
    for (int dy = -m_reach; dy <= m_reach && !shows; ++dy) {
        const Span &s = rows[dy + m_reach];
        shows = s.touchLo <= s.touchHi && !covered(ix + s.touchLo, ix + s.touchHi, iy + dy);
    }
    if (!shows)
        return false;
    for (int dy = -m_reach; dy <= m_reach; ++dy) {
        const Span &s = rows[dy + m_reach];
        if (s.solidLo <= s.solidHi)
            cover(ix + s.solidLo, ix + s.solidHi, iy + dy);
    }
    return true;
}

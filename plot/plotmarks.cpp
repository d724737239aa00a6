#include "plot/plotmarks.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Antialiasing tints a pixel the outline only grazes, and a disc is drawn up to a sixteenth of a
// pixel from its centre: a pixel counts as touched where it comes this much nearer than the
// edge, and as covered only where the disc lies over it whole with this much to spare.
constexpr double kEdge = 0.25;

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
    }
    m_area = size;
    // A border of two reaches: a centre up to a reach outside the area may still tint it.
    m_border = 2 * m_reach;
    m_stride = size.width() + 2 * m_border;
    const int height = size.height() + 2 * m_border;
    m_centres.assign(size_t(m_stride) * size_t(height), 0);
    m_covered.assign(size_t(m_stride) * size_t(height), 1);
    for (int y = 0; y < size.height(); ++y)
        std::memset(m_covered.data() + index(0, y), 0, size_t(size.width()));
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
    const Span *rows = spans(phaseX, phaseY);
    bool shows = false;
    for (int dy = -m_reach; dy <= m_reach && !shows; ++dy) {
        const Span &s = rows[dy + m_reach];
        if (s.touchLo <= s.touchHi)
            shows = std::memchr(m_covered.data() + index(ix + s.touchLo, iy + dy), 0, size_t(s.touchHi - s.touchLo + 1))
                != nullptr;
    }
    if (!shows)
        return false;
    for (int dy = -m_reach; dy <= m_reach; ++dy) {
        const Span &s = rows[dy + m_reach];
        if (s.solidLo <= s.solidHi)
            std::memset(m_covered.data() + index(ix + s.solidLo, iy + dy), 1, size_t(s.solidHi - s.solidLo + 1));
    }
    return true;
}

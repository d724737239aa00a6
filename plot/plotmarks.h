#pragma once
// Which round point marks of a plot show. A live position plot takes a point a second and keeps
// every one: after a day, two lines of 86,400 discs each, drawn one by one, took half a second
// a repaint. Most of them lie under later ones, since a disc is drawn over the discs before it.
// The sieve walks the discs from the last drawn back to the first and keeps a disc only where
// it can show: no later disc has its centre in the same device pixel, and some pixel the disc
// touches is not yet under the solid middle of a later disc. So at most one disc a device pixel
// is drawn, and a disc left out is one the discs drawn after it cover.

#include <QSize>
#include <QtGlobal>

#include <vector>

class PlotMarkSieve
{
public:
    // A plot area of a size in device pixels, discs whose outer edge (the outline's outside) lies
    // radius device pixels from their centre, all clipped to the area. Forgets every disc taken.
    void reset(const QSize &area, double radius);
    // The next disc back from the last drawn, centred x, y device pixels from the area's
    // top-left corner: whether it shows. A disc that is not opaque (a colour seen through)
    // covers nothing, and two such discs in one pixel both show.
    bool take(double x, double y, bool opaque = true);

private:
    // The pixels of a row a disc touches and those it covers whole, as offsets from the column
    // of its centre, for a centre anywhere in an eighth of a pixel each way (lo > hi: none).
    struct Span
    {
        int touchLo, touchHi, solidLo, solidHi;
    };
    static constexpr int kPhases = 8;
    const Span *spans(int phaseX, int phaseY) const
    {
        return m_spans.data() + size_t((phaseY * kPhases + phaseX) * (2 * m_reach + 1));
    }
    size_t index(int x, int y) const { return size_t(y + m_border) * size_t(m_stride) + size_t(x + m_border); }

    QSize m_area;
    double m_radius = -1;
    // Rows (and columns) from a centre's pixel a disc can touch.
    int m_reach = 0;
    int m_border = 0;
    int m_stride = 0;
    std::vector<Span> m_spans;
    // Where a disc's rows fit a word (2 reaches and a pixel at most 64, radius up to about 30):
    // the spans as masks of a word whose bit 0 is the column a reach left of the centre's, so
    // that all of a disc's rows are read and covered through one window at one place in them.
    bool m_windowed = false;
    std::vector<quint64> m_touchMasks, m_solidMasks;
    // Whether the pixels x0 to x1 of row y are all covered; covering them. For discs whose rows
    // do not fit the window.
    bool covered(int x0, int x1, int y) const;
    void cover(int x0, int x1, int y);

    // Over the area and a border of two reaches, which lies outside the clip and counts as
    // covered: a centre pixel taken (a byte a pixel), and a pixel under the solid middle of a
    // disc taken (a bit a pixel, rows of m_words words: most discs of a long run are looked at
    // only to find every pixel they touch covered).
    std::vector<quint8> m_centres;
    std::vector<quint64> m_covered;
    int m_words = 0;
};

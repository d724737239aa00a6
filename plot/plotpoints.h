#pragma once
// The points of the plot's lines, kept compactly enough for a day-long recording: the lines of
// one plot share one copy of the x values they were fed alike, a value is kept as a float where
// a float holds it exactly, and a run of one value keeps no values at all. Every value comes
// back as it was given. Each block of points keeps its lowest and highest value, so that the
// lowest and highest of any run of points is found without walking it.

#include <QPointF>
#include <QVector>
#include <QtGlobal>

#include <cmath>
#include <deque>
#include <iterator>
#include <memory>

// The bytes a plot's points hold, against a limit its owner may set (0: none).
class PlotMemory
{
public:
    void setLimit(qint64 bytes) { m_limit = bytes; }
    qint64 limit() const { return m_limit; }
    qint64 held() const { return m_held; }
    // A point was refused because the limit (or the system) had no room for it.
    bool refused() const { return m_refused; }
    void clearRefused() { m_refused = false; }
    // Whether bytes more still fit under the limit.
    bool hasRoom(qint64 bytes) const { return m_limit <= 0 || m_held + bytes <= m_limit; }
    bool take(qint64 bytes);
    void refuse() { m_refused = true; }
    void give(qint64 bytes) { m_held -= bytes; }

    // What this process may still allocate: the least of the memory the system has available,
    // the address space left under this process's limit and its control group's room. -1 when
    // nothing can be told.
    static qint64 available();

private:
    qint64 m_limit = 0;
    qint64 m_held = 0;
    bool m_refused = false;
};

constexpr int kPlotChunkBits = 10;
constexpr qint64 kPlotChunk = qint64(1) << kPlotChunkBits;
constexpr int kPlotBlock = 64;
// The most one point can take: a chunk of x values, a chunk of values, its blocks and more.
constexpr qint64 kPlotPointMostBytes = 2 * kPlotChunk * qint64(sizeof(double)) + 2048;

// x values by sample index, in chunks of the same grid as the values they go with.
class PlotAxis
{
public:
    PlotAxis(std::shared_ptr<PlotMemory> memory, qint64 start);
    ~PlotAxis();
    PlotAxis(const PlotAxis &) = delete;
    PlotAxis &operator=(const PlotAxis &) = delete;

    qint64 end() const { return m_end; }
    double at(qint64 i) const { return *values(i); }
    // The x of index i, the x after it following up to the end of its chunk of kPlotChunk.
    const double *values(qint64 i) const
    {
        return m_chunks[size_t((i >> kPlotChunkBits) - m_baseChunk)].get() + (i & (kPlotChunk - 1));
    }
    bool append(double x);
    // Frees the chunks that lie wholly before index i.
    void releaseBefore(qint64 i);
    // From this index on, no x is less than the one before it.
    qint64 orderedFrom() const { return m_orderedFrom; }

private:
    std::shared_ptr<PlotMemory> m_memory;
    std::deque<std::unique_ptr<double[]>> m_chunks;
    qint64 m_baseChunk;
    qint64 m_end;
    qint64 m_orderedFrom;
};

// The lowest and highest value of a short run of points and their offsets in it, of equal values
// the first: what a block of kept points, or a bucket of a summary, keeps of its values.
struct PlotRunExtremes
{
    double low, high;
    quint16 lowAt, highAt;
    static PlotRunExtremes of(double v, int off) { return {v, v, quint16(off), quint16(off)}; }
    void take(double v, int off)
    {
        if (v < low) {
            low = v;
            lowAt = quint16(off);
        }
        if (v > high) {
            high = v;
            highAt = quint16(off);
        }
    }
};

// The lowest and highest value of a run of points and where each first occurs.
struct PlotExtent
{
    double low = 0, high = 0;
    qint64 lowAt = -1, highAt = -1;
    void take(double v, qint64 at)
    {
        if (lowAt < 0) {
            low = high = v;
            lowAt = highAt = at;
            return;
        }
        if (v < low) {
            low = v;
            lowAt = at;
        }
        if (v > high) {
            high = v;
            highAt = at;
        }
    }
    // The values y[0] to y[n - 1], at places at to at + n - 1, as taking them one by one would:
    // their lowest and highest found first in plain passes (no branch a value), then where
    // each is first met.
    void takeValues(const double *y, int n, qint64 at)
    {
        if (n <= 0)
            return;
        if (std::isnan(y[0])) {
            for (int k = 0; k < n; ++k)
                take(y[k], at + k);
            return;
        }
        double lo[4] = {y[0], y[0], y[0], y[0]}, hi[4] = {y[0], y[0], y[0], y[0]};
        int k = 0;
        for (; k + 4 <= n; k += 4)
            for (int j = 0; j < 4; ++j) {
                lo[j] = y[k + j] < lo[j] ? y[k + j] : lo[j];
                hi[j] = y[k + j] > hi[j] ? y[k + j] : hi[j];
            }
        for (; k < n; ++k) {
            lo[0] = y[k] < lo[0] ? y[k] : lo[0];
            hi[0] = y[k] > hi[0] ? y[k] : hi[0];
        }
        const double low = qMin(qMin(lo[0], lo[1]), qMin(lo[2], lo[3]));
        const double high = qMax(qMax(hi[0], hi[1]), qMax(hi[2], hi[3]));
        int lowAt = 0, highAt = 0;
        while (lowAt < n - 1 && !(y[lowAt] == low))
            ++lowAt;
        while (highAt < n - 1 && !(y[highAt] == high))
            ++highAt;
        // Of values equal to the lowest (0 and -0), the first met is the one taken.
        takeRun(y[lowAt], at + lowAt, y[highAt], at + highAt);
    }
    // A run's lowest and highest, taken in order of place so that of equal values the first stays.
    void takeRun(double runLow, qint64 runLowAt, double runHigh, qint64 runHighAt)
    {
        if (runLowAt <= runHighAt) {
            take(runLow, runLowAt);
            take(runHigh, runHighAt);
        } else {
            take(runHigh, runHighAt);
            take(runLow, runLowAt);
        }
    }
};

// Extremes and moments over every kept point, in double: the mean, the sum of squared
// deviations from it and the sum of squares.
struct PlotStats
{
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    double mean = 0, m2 = 0, sum2 = 0;
    qint64 count = 0;
};

// Count, mean and sum of squared deviations of a run of values, joined run by run (Chan et al.).
struct PlotSpread
{
    double n = 0, mean = 0, m2 = 0;
    void join(double nb, double meanb, double m2b)
    {
        if (nb <= 0)
            return;
        const double total = n + nb;
        const double delta = meanb - mean;
        mean += delta * nb / total;
        m2 += m2b + delta * delta * n * nb / total;
        n = total;
    }
};

// The kept points of one line, in order of arrival. A copy shares the points it was copied
// from. Indexes of at() count from the oldest kept point; the index-based members (x, y,
// extent) take sample indexes from firstIndex() to endIndex().
class PlotPoints
{
public:
    PlotPoints() = default;

    qsizetype size() const;
    bool isEmpty() const { return size() == 0; }
    QPointF at(qsizetype i) const;
    QPointF operator[](qsizetype i) const { return at(i); }
    QPointF first() const { return at(0); }
    QPointF last() const { return at(size() - 1); }
    QVector<QPointF> toVector() const;

    class const_iterator
    {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = QPointF;
        using difference_type = qsizetype;
        using pointer = void;
        using reference = QPointF;
        const_iterator(const PlotPoints *p, qsizetype i) : m_p(p), m_i(i) {}
        QPointF operator*() const { return m_p->at(m_i); }
        const_iterator &operator++()
        {
            ++m_i;
            return *this;
        }
        bool operator==(const const_iterator &o) const { return m_i == o.m_i; }
        bool operator!=(const const_iterator &o) const { return m_i != o.m_i; }

    private:
        const PlotPoints *m_p;
        qsizetype m_i;
    };
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, size()); }

    qint64 firstIndex() const;
    qint64 endIndex() const { return firstIndex() + size(); }
    // Which store holds the points: the same while points are only added or dropped (a copy
    // shares it), another once the line is cleared and fed again; 0 while empty.
    quint64 storageId() const;
    double x(qint64 index) const;
    double y(qint64 index) const;
    // The points of the indexes [from, to), each kept one, into xs and ys: what walking a long
    // line point by point through x() and y() costs most of.
    void read(qint64 from, qint64 to, double *xs, double *ys) const;
    // x never decreases over the kept points.
    bool ordered() const;
    // The first index in [from, to) whose x is at least value (to when none); ordered only.
    qint64 lowerBound(qint64 from, qint64 to, double value) const;
    // Adds the values of the indexes [from, to) to the extent, in order.
    void extent(qint64 from, qint64 to, PlotExtent &out) const;
    PlotStats stats() const;

    // Appends a point. An empty line takes the sample the line before it in the plot just
    // added when the x is the same, else a new one; a line whose x parts from the shared ones
    // goes on with its own. False, changing nothing, when the memory has no room.
    bool append(const std::shared_ptr<PlotAxis> &shared, const std::shared_ptr<PlotMemory> &memory,
                double x, double y);
    // Drops the oldest point; true when that freed storage the axis may release.
    bool dropFirst();
    void clear() { d.reset(); }
    const std::shared_ptr<PlotAxis> &axis() const;

private:
    struct Data;
    std::shared_ptr<Data> d;
};

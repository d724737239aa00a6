#pragma once
// A line too long to keep whole, kept as a summary of buckets of consecutive samples: each
// bucket's first and last x and the lowest and highest value with where they occur. That is
// all a view needs where a pixel column holds many samples, save the samples at the edges of
// the columns, which fall anywhere in a bucket: those buckets are read again whole from where
// the samples are kept, through the reader the line was given, so that the picture is the one
// every sample gives.

#include "plot/plotpoints.h"

#include <QVector>
#include <QtGlobal>

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

// Where a view's pixel columns fall: the device pixel of x and the column it lies in, in one
// place, so that whoever cuts samples for the view cuts them where the view's columns change.
struct PlotColumnMap
{
    double xOffset = 0, xScale = 1, margin = 0, k = 1, left = 0, from = 0;
    double device(double x) const;
    double column(double x) const { return std::floor(device(x)); }
    bool operator==(const PlotColumnMap &o) const
    {
        return xOffset == o.xOffset && xScale == o.xScale && margin == o.margin && k == o.k && left == o.left
            && from == o.from;
    }
};

// The samples of one bucket as a view of many samples a column needs them: cut where their
// column changes, each part's first and last value and its lowest and highest with where they
// are first met, for each line of the bucket. A bucket of a hundred lines read whole for each
// line at each column edge of a wide view is most of what the view reads; the parts are a few.
struct PlotBucketCuts
{
    static constexpr int kSamples = 256;
    struct Part
    {
        double first, last, low, high;
        quint16 lowAt, highAt; // offsets in the bucket
    };
    // More parts than this: the bucket is better read whole.
    static constexpr int kMostParts = 16;
    PlotColumnMap map;
    int count = 0;
    int partCount = 0;
    // Each part's first sample, then the count; each part's first x: a search for a column
    // reads them, not the samples.
    std::array<quint16, kMostParts + 1> starts;
    std::array<double, kMostParts> firstX;
    std::array<double, kSamples> x;
    // Each line's first part in parts; -1 for a line not cut.
    std::vector<int> lineAt;
    std::vector<Part> parts;

    // Cuts the n samples x (n at most kSamples) where the map's column changes, for lines lines;
    // false, and nothing cut, where that makes more than kMostParts parts.
    bool cut(const PlotColumnMap &map, const double *x, int n, int lines);
    // Whether the map cuts the samples where they are cut (a view moved by whole columns does).
    bool cutAlike(const PlotColumnMap &other) const;
    // The parts of a line's n values, all finite.
    void addLine(int line, const double *y);
    const Part *partsOf(int line) const
    {
        return line >= 0 && line < int(lineAt.size()) && lineAt[size_t(line)] >= 0 ? parts.data() + lineAt[size_t(line)]
                                                                                   : nullptr;
    }
    qint64 bytes() const;
};

class PlotSummary
{
public:
    static constexpr int kBucket = PlotBucketCuts::kSamples;
    // Fills x and y with the samples from to to (to excluded), which begin a bucket whose first
    // sample was appended with the origin given, and answers kGiven; kUnreadable (false) when
    // they cannot be read; kComing when they are not at hand yet but are being fetched (its
    // owner says when to look again). Called without x and y, it only asks for the samples to
    // be at hand soon.
    // kChecked: given, and already found to be the samples summed up (see holds()).
    // kWhole: a cuts reader has no cuts to give; the samples are read whole.
    enum : int { kUnreadable = 0, kGiven = 1, kComing = 2, kChecked = 3, kWhole = 4 };
    using Reader = std::function<int(qint64 from, qint64 to, qint64 origin, double *x, double *y)>;
    // The cuts of the bucket from to to for the view's columns (see PlotBucketCuts), already
    // found to be the samples summed up: kChecked with the cuts and the line's parts in them,
    // kComing, kWhole or kUnreadable as the reader answers. Called without cuts, it only asks.
    // The cuts given stay as they are while the column map is set (see setColumnMap); the
    // reader keeps them, the summary only reads them meanwhile.
    struct Cuts
    {
        const PlotBucketCuts *cuts = nullptr;
        const PlotBucketCuts::Part *parts = nullptr;
    };
    using CutsReader = std::function<int(qint64 from, qint64 to, qint64 origin, const PlotColumnMap &map, Cuts *out)>;

    // Both readers of a summary: the cuts reader may be none.
    struct Readers
    {
        Readers(Reader w = Reader(), CutsReader c = CutsReader()) : whole(std::move(w)), cuts(std::move(c)) {}
        Reader whole;
        CutsReader cuts;
    };

    explicit PlotSummary(Reader reader = Reader()) : m_reader(std::move(reader)) {}
    explicit PlotSummary(Readers readers) : m_reader(std::move(readers.whole)), m_cutsReader(std::move(readers.cuts)) {}
    void setReader(Reader reader);
    // While a view of many samples a column is worked out: the samples at its column edges are
    // read as cut for its columns by the cuts reader, where it can. Nothing: read whole, and
    // what was read as cut is let go.
    void setColumnMap(const PlotColumnMap *map) const;

    // The origin is the caller's: where the sample came from (a record's number, say), kept
    // for the first sample of each bucket and handed to the reader with it.
    void append(double x, double y, qint64 origin = -1);
    qint64 size() const { return m_count; }
    // x never decreases over the samples.
    bool ordered() const { return m_ordered; }
    // The bytes held; the x and origins shared with other summaries count for their share.
    qint64 bytes() const;
    // Summaries of samples of the same x and origins (the lines fed from one record each)
    // keep them once: a day of records at a hundred lines would hold them a hundred times.
    // For summaries whose samples are all in.
    static void shareSpans(const std::vector<PlotSummary *> &summaries);
    // Extremes and moments over every sample, as the kept points of the same samples give them.
    PlotStats stats() const;

    // A sample as the reader gives it again; NaN, and failed() set, when it cannot. A view's
    // searches ask for samples of the bucket read last, mostly.
    double x(qint64 i) const
    {
        const Read *r = readAgain(i / kBucket);
        return r ? r->xs[size_t(i % kBucket)] : std::numeric_limits<double>::quiet_NaN();
    }
    double y(qint64 i) const
    {
        const Read *r = readAgain(i / kBucket);
        if (!r)
            return std::numeric_limits<double>::quiet_NaN();
        return r->parts ? cutY(*r, i) : r->y[size_t(i % kBucket)];
    }
    // Adds the values of the samples [from, to) to the extent: whole buckets from the summary,
    // the parts of buckets at either end as read again.
    void extent(qint64 from, qint64 to, PlotExtent &out) const;
    // The first index in [lo, hi) whose column(x) is at least c, where column never decreases
    // with x; ordered only. Only the bucket it falls in is read.
    template <class Column>
    qint64 firstFrom(qint64 lo, qint64 hi, double c, Column column) const
    {
        if (lo >= hi)
            return lo;
        const qint64 a = bucketFrom(lo, hi, c, column);
        qint64 from = qMax(lo, a * kBucket), to = qMin(hi, (a + 1) * kBucket);
        if (from >= to)
            return hi;
        if (const Read *r = m_map ? readAgain(a) : nullptr; r && r->parts) {
            // Read as cut: every sample of a part lies in the column of its first.
            const PlotBucketCuts &k = *r->cuts;
            const qint64 start = a * kBucket;
            int p = 0;
            while (p + 1 < k.partCount && start + k.starts[size_t(p + 1)] <= from)
                ++p;
            for (; p < k.partCount; ++p) {
                const qint64 i = qMax(from, start + k.starts[size_t(p)]);
                if (i >= to)
                    break;
                if (column(k.firstX[size_t(p)]) >= c)
                    return i;
            }
            return to;
        }
        while (from < to) {
            const qint64 mid = from + (to - from) / 2;
            if (column(x(mid)) < c)
                from = mid + 1;
            else
                to = mid;
        }
        return from;
    }
    // The bucket that firstFrom reads: found from the summary alone, searched from lo outwards
    // first, since a view walks its columns from the left and the next edge lies a few buckets on.
    template <class Column>
    qint64 bucketFrom(qint64 lo, qint64 hi, double c, Column column) const
    {
        qint64 a = lo / kBucket, b = (hi - 1) / kBucket + 1;
        for (qint64 step = 1; a < b; step *= 2) {
            const qint64 probe = qMin(b - 1, a + step - 1);
            if (column(spanOf(probe).lastX) >= c) {
                b = probe + 1;
                break;
            }
            a = probe + 1;
        }
        while (a < b) {
            const qint64 mid = a + (b - a) / 2;
            if (column(spanOf(mid).lastX) < c)
                a = mid + 1;
            else
                b = mid;
        }
        return a;
    }
    // The x of a bucket's first sample, from the summary.
    double bucketFirstX(qint64 bucket) const { return spanOf(bucket).firstX; }
    qint64 buckets() const { return qint64(m_split ? m_extremes.size() : m_buckets.size()); }
    // Whether the n samples x, y are those of the bucket as summed up: its first and last x, its
    // lowest and highest value where they were first met. Reads the summary alone: a reader may
    // check what it reads on a thread of its own, once the summary is whole.
    bool holds(qint64 bucket, const double *x, const double *y, int n) const
    {
        return bucket >= 0 && bucket < buckets() && matches(extremesOf(bucket), spanOf(bucket), x, y, n);
    }
    // Where the bucket's first sample came from (the origin given with it).
    qint64 bucketOrigin(qint64 bucket) const { return spanOf(bucket).origin; }
    // Asks the reader to have the samples of the bucket at hand soon.
    void request(qint64 bucket) const;
    // A read since the last clearComing() found its samples not at hand yet (x and y gave NaN):
    // what was drawn from it is not the line, which is drawn again when they come.
    bool coming() const { return m_coming; }
    void clearComing() const { m_coming = false; }
    // A read since the last clearFailed() did not give the samples, or gave others than were
    // summed up (the first and last x, the lowest and highest value of each bucket read are
    // checked): what was drawn from it is not the line.
    bool failed() const { return m_failed; }
    void clearFailed() { m_failed = false; }
    // Forgets the samples read again, so that the next use reads them afresh.
    void forgetRead() const;

private:
    // A bucket is its lowest and highest value (their offsets in the bucket) and its span.
    struct Span
    {
        double firstX, lastX;
        qint64 origin;
        bool operator==(const Span &o) const { return firstX == o.firstX && lastX == o.lastX && origin == o.origin; }
    };
    struct Read
    {
        qint64 bucket = -1;
        std::array<double, kBucket> x, y;
        // Read as cut: x from the cuts, y only where the parts have it. The parts are values
        // of the samples whatever view cut them: only which are at hand depends on it.
        const PlotBucketCuts *cuts = nullptr;
        const PlotBucketCuts::Part *parts = nullptr;
        const double *xs = nullptr;
    };
    // The bucket read, as cut where a column map is set and the cuts reader can; whole
    // otherwise, or when whole is asked.
    const Read *read(qint64 bucket, bool whole = false) const;
    Read &nextRead() const;
    // A value of a bucket read as cut: a part's first or last, or else read whole.
    double cutY(const Read &r, qint64 i) const;
    // The values from to to of a bucket read as cut, where they are whole parts; false when not.
    bool cutExtent(const Read &r, qint64 from, qint64 to, PlotExtent &out) const;
    const Read *readAgain(qint64 bucket) const
    {
        return m_last && m_last->bucket == bucket ? m_last : read(bucket);
    }
    static bool matches(const PlotRunExtremes &e, const Span &span, const double *x, const double *y, int n);
    // The spans, this summary's own to change.
    // Each bucket whole while the summary is fed; its extremes and spans apart once shared.
    struct Bucket
    {
        PlotRunExtremes extremes;
        Span span;
    };
    const PlotRunExtremes &extremesOf(qint64 b) const { return m_split ? m_extremes[size_t(b)] : m_buckets[size_t(b)].extremes; }
    const Span &spanOf(qint64 b) const { return m_split ? (*m_spans)[size_t(b)] : m_buckets[size_t(b)].span; }
    // Whole buckets again, to be fed on.
    void join();

    Reader m_reader;
    CutsReader m_cutsReader;
    mutable const PlotColumnMap *m_map = nullptr;
    std::vector<Bucket> m_buckets;
    bool m_split = false;
    std::vector<PlotRunExtremes> m_extremes;
    std::shared_ptr<const std::vector<Span>> m_spans;
    qint64 m_count = 0;
    bool m_ordered = true;
    // The moments of the closed buckets, and the sums of the open one less its first value.
    PlotSpread m_spread;
    double m_sum2 = 0, m_shift = 0, m_s1 = 0, m_s2 = 0;
    double m_minX = 0, m_maxX = 0;
    mutable bool m_failed = false;
    mutable bool m_coming = false;
    // The last few buckets read again: a column edge and the search that found it read the same.
    mutable std::array<Read, 4> m_read;
    mutable int m_nextRead = 0;
    mutable const Read *m_last = nullptr;
};

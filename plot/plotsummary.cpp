// The summary of a long line and the buckets of it read again.
#include "plot/plotsummary.h"

#include <algorithm>
#include <cmath>
#include <limits>

double PlotColumnMap::device(double x) const
{
    // Out of line: the view and whoever cuts for it compute the same bits.
    return ((xOffset + x * xScale) + margin) * k - left - from;
}

namespace {

// Calls start(k) at each sample k of x[0..n) whose column under the map differs from the one
// before (k = 0 first), until it answers false; false then.
template <class Start>
bool columnStarts(const PlotColumnMap &map, const double *x, int n, Start start)
{
    // The 0 here is not compared with anything: k == 0 starts a column before c != last is looked
    // at.
    double last = 0;
    for (int k = 0; k < n; ++k) {
        const double c = map.column(x[k]);
        if ((k == 0 || c != last) && !start(k))
            return false;
        last = c;
    }
    return true;
}

} // namespace

// The counts stay zero until the cut has succeeded, so after a false return (no samples, more than
// kSamples, or more than kMostParts columns) addLine adds nothing.
bool PlotBucketCuts::cut(const PlotColumnMap &m, const double *xs, int n, int lines)
{
    map = m;
    count = 0;
    partCount = 0;
    parts.clear();
    // -1 marks a line whose parts are not added yet; addLine replaces it with the place of the
    // line's first part.
    lineAt.assign(size_t(qMax(0, lines)), -1);
    if (n <= 0 || n > kSamples)
        return false;
    int made = 0;
    const bool few = columnStarts(m, xs, n, [&](int k) {
        if (made >= kMostParts)
            return false;
        starts[size_t(made)] = quint16(k);
        firstX[size_t(made)] = xs[k];
        ++made;
        return true;
    });
    if (!few)
        return false;
    // One entry more than there are parts closes the last one, so part p runs from starts[p] to
    // starts[p + 1]. Ten samples whose column changes at sample 4 give 0, 4, 10.
    starts[size_t(made)] = quint16(n);
    std::copy(xs, xs + n, x.begin());
    partCount = made;
    count = n;
    // Room for each line added once, so that addLine does not move the parts already made.
    parts.reserve(lineAt.size() * size_t(made));
    return true;
}

// A different map may still cut the samples at the same places, as after a small shift. With
// starts 0, 4, 10, a map that changes column at 0 and 4 is alike; one that changes only at 0
// agrees as far as it goes, but leaves p at 1 of 2 parts and is told apart by the last test.
bool PlotBucketCuts::cutAlike(const PlotColumnMap &other) const
{
    if (other == map)
        return true;
    int p = 0;
    const bool same = columnStarts(other, x.data(), count, [&](int k) {
        if (p >= partCount || starts[size_t(p)] != k)
            return false;
        ++p;
        return true;
    });
    return same && count > 0 && p == partCount;
}

// y must hold a value for each sample of the cut. A line's parts lie one after another in parts,
// in the order of starts, from the place noted in lineAt.
void PlotBucketCuts::addLine(int line, const double *y)
{
    if (line < 0 || line >= int(lineAt.size()) || partCount <= 0)
        return;
    lineAt[size_t(line)] = int(parts.size());
    for (size_t p = 0; p < size_t(partCount); ++p) {
        const int a = starts[p], b = starts[p + 1];
        PlotExtent e;
        // Places are given from the start of the bucket, not of the part, which is what cutExtent
        // adds the bucket's start to.
        e.takeValues(y + a, b - a, a);
        parts.push_back(Part{y[a], y[b - 1], e.low, e.high, quint16(e.lowAt), quint16(e.highAt)});
    }
}

qint64 PlotBucketCuts::bytes() const
{
    return qint64(sizeof(PlotBucketCuts)) + qint64(lineAt.capacity() * sizeof(int))
        + qint64(parts.capacity() * sizeof(Part));
}

void PlotSummary::setReader(Reader reader)
{
    m_reader = std::move(reader);
    forgetRead();
}

// Undoes shareSpans for this summary only: the spans are copied and the reference dropped, so
// other summaries holding them are not touched. Needs m_split, as m_spans is read unchecked.
void PlotSummary::join()
{
    std::vector<Bucket> buckets(m_extremes.size());
    for (size_t i = 0; i < buckets.size(); ++i)
        buckets[i] = Bucket{m_extremes[i], (*m_spans)[i]};
    m_buckets = std::move(buckets);
    // Swapping with an empty vector gives the memory back, where clear() would keep the capacity
    // that bytes() counts.
    std::vector<PlotRunExtremes>().swap(m_extremes);
    m_spans.reset();
    m_split = false;
}

qint64 PlotSummary::bytes() const
{
    if (!m_split)
        return qint64(m_buckets.capacity()) * qint64(sizeof(Bucket));
    const qint64 spans = qint64(m_spans->capacity()) * qint64(sizeof(Span));
    // Shared spans are divided among their holders, so that adding up the summaries counts them
    // about once: 3000 bytes held by three come to 1000 each.
    return qint64(m_extremes.capacity()) * qint64(sizeof(PlotRunExtremes)) + spans / qMax<long>(1, m_spans.use_count());
}

// Splits each summary into its own extremes and a list of spans, which summaries with equal spans
// then hold together. Null, empty and already split ones are passed over, so sharing is only found
// among those split in the same call.
void PlotSummary::shareSpans(const std::vector<PlotSummary *> &summaries)
{
    std::vector<std::shared_ptr<const std::vector<Span>>> kept;
    for (PlotSummary *s : summaries) {
        if (!s || s->m_split || s->m_buckets.empty())
            continue;
        const std::vector<Bucket> &buckets = s->m_buckets;
        auto same = std::find_if(kept.cbegin(), kept.cend(), [&buckets](const auto &k) {
            if (k->size() != buckets.size())
                return false;
            for (size_t i = 0; i < buckets.size(); ++i)
                if (!((*k)[i] == buckets[i].span))
                    return false;
            return true;
        });
        if (same != kept.cend()) {
            s->m_spans = *same;
        } else {
            auto spans = std::make_shared<std::vector<Span>>(buckets.size());
            for (size_t i = 0; i < buckets.size(); ++i)
                (*spans)[i] = buckets[i].span;
            kept.push_back(spans);
            s->m_spans = std::move(spans);
        }
        s->m_extremes.resize(buckets.size());
        for (size_t i = 0; i < buckets.size(); ++i)
            s->m_extremes[i] = buckets[i].extremes;
        std::vector<Bucket>().swap(s->m_buckets);
        s->m_split = true;
    }
}

// origin is kept only for a point that opens a bucket; the readers are later given it to find the
// bucket again.
void PlotSummary::append(double x, double y, qint64 origin)
{
    // Split spans are const and may belong to other lines too, so they are taken back before
    // anything is added.
    if (m_split)
        join();
    const int off = int(m_count % kBucket);
    if (off == 0) {
        if (!m_buckets.empty() && x < m_buckets.back().span.lastX)
            m_ordered = false;
        // The bucket before is closed: its sums join the moments.
        m_spread.join(m_count > 0 ? kBucket : 0, m_shift + m_s1 / kBucket, qMax(0.0, m_s2 - m_s1 * m_s1 / kBucket));
        // The sums run over differences from the bucket's first value, which keeps precision when
        // values are large and close together. For 1000, 1001, 1002 the sums are 3 and 5: the mean
        // is 1000 + 3 / 3 = 1001, the squared deviations 5 - 9 / 3 = 2.
        m_shift = y;
        m_s1 = m_s2 = 0;
        m_buckets.push_back(Bucket{PlotRunExtremes::of(y, 0), Span{x, x, origin}});
    } else {
        Bucket &b = m_buckets.back();
        if (x < b.span.lastX)
            m_ordered = false;
        b.span.lastX = x;
        b.extremes.take(y, off);
    }
    const double dy = y - m_shift;
    m_s1 += dy;
    m_s2 += dy * dy;
    m_sum2 += y * y;
    m_minX = m_count == 0 ? x : qMin(m_minX, x);
    m_maxX = m_count == 0 ? x : qMax(m_maxX, x);
    ++m_count;
}

PlotStats PlotSummary::stats() const
{
    PlotStats s;
    if (m_count == 0)
        return s;
    s.count = m_count;
    s.minX = m_minX;
    s.maxX = m_maxX;
    s.minY = extremesOf(0).low;
    s.maxY = extremesOf(0).high;
    for (qint64 i = 0; i < buckets(); ++i) {
        const PlotRunExtremes &b = extremesOf(i);
        s.minY = qMin(s.minY, b.low);
        s.maxY = qMax(s.maxY, b.high);
    }
    // The newest bucket is not in m_spread yet. It is joined to a copy, so that asking for the
    // stats changes nothing and append can go on filling it.
    PlotSpread spread = m_spread;
    // From 1 to kBucket: a bucket just filled counts in full, where m_count % kBucket would give 0
    // and lose it.
    const double open = double((m_count - 1) % kBucket + 1);
    // Rounding can bring the difference slightly below zero, which a sum of squares cannot be.
    spread.join(open, m_shift + m_s1 / open, qMax(0.0, m_s2 - m_s1 * m_s1 / open));
    s.mean = spread.mean;
    s.m2 = spread.m2;
    s.sum2 = m_sum2;
    return s;
}

void PlotSummary::forgetRead() const
{
    for (Read &r : m_read) {
        r.bucket = -1;
        r.cuts = nullptr;
        r.parts = nullptr;
    }
}

// The map is kept by pointer, so it must live until another or null is set. Null also drops the
// buckets held as cuts, which were made for a map; those read whole stay.
void PlotSummary::setColumnMap(const PlotColumnMap *map) const
{
    m_map = map;
    if (map)
        return;
    for (Read &r : m_read) {
        if (r.parts) {
            r.bucket = -1;
            r.cuts = nullptr;
            r.parts = nullptr;
        }
    }
}

// Slots are reused in turn, so what read() returned holds only until its slot comes round again.
// The slot stays marked -1 until the caller has filled it, so a failed read is not found later as
// a bucket.
PlotSummary::Read &PlotSummary::nextRead() const
{
    Read &r = m_read[size_t(m_nextRead)];
    m_nextRead = (m_nextRead + 1) % int(m_read.size());
    r.bucket = -1;
    r.cuts = nullptr;
    r.parts = nullptr;
    r.xs = r.x.data();
    return r;
}

// Null means the samples are still coming or could not be read, noted in m_coming or m_failed.
// Unless whole is asked for, the result may be cuts: look at parts before using y.
const PlotSummary::Read *PlotSummary::read(qint64 bucket, bool whole) const
{
    for (const Read &r : m_read)
        if (r.bucket == bucket && (!whole || !r.parts))
            return m_last = &r;
    const qint64 from = bucket * kBucket, to = qMin(m_count, from + kBucket);
    const Span &span = spanOf(bucket);
    if (!whole && m_map && m_cutsReader) {
        Cuts cuts;
        const int given = m_cutsReader(from, to, span.origin, *m_map, &cuts);
        if (given == kComing) {
            m_coming = true;
            return nullptr;
        }
        if (given == kUnreadable) {
            m_failed = true;
            return nullptr;
        }
        // The cuts must have the bucket's number of samples and its first and last x. Cuts made
        // when the last bucket held 10 samples do not fit once it has 11.
        if (given == kChecked && cuts.cuts && cuts.parts && cuts.cuts->count == int(to - from)
            && cuts.cuts->x[0] == span.firstX && cuts.cuts->x[size_t(to - from - 1)] == span.lastX) {
            Read &r = nextRead();
            r.cuts = cuts.cuts;
            r.parts = cuts.parts;
            r.xs = r.cuts->x.data();
            r.bucket = bucket;
            return m_last = &r;
        }
        // No cuts for the bucket: read whole.
    }
    Read &r = nextRead();
    const int given = m_reader ? m_reader(from, to, span.origin, r.x.data(), r.y.data()) : kUnreadable;
    if (given == kComing) {
        m_coming = true;
        return nullptr;
    }
    // Samples answered with kGiven are compared with the summary here; kChecked is taken as the
    // reader's word that this was done. Having no reader counts as unreadable.
    if ((given != kGiven && given != kChecked)
        || (given == kGiven && !matches(extremesOf(bucket), span, r.x.data(), r.y.data(), int(to - from)))) {
        m_failed = true;
        return nullptr;
    }
    r.bucket = bucket;
    return m_last = &r;
}

double PlotSummary::cutY(const Read &r, qint64 i) const
{
    const int k = int(i % kBucket);
    const PlotBucketCuts &cuts = *r.cuts;
    // The part the sample lies in: it is that part's first or last, or it is read whole.
    const auto begin = cuts.starts.cbegin(), end = begin + cuts.partCount + 1;
    // With starts 0, 4, 10: sample 4 is the first of the second part, sample 3 the last of the
    // first, and sample 5 lies inside a part and needs the whole bucket.
    const auto after = std::upper_bound(begin, end, k);
    if (after != begin && after != end) {
        const size_t p = size_t(after - begin) - 1;
        if (k == cuts.starts[p])
            return r.parts[p].first;
        if (k == *after - 1)
            return r.parts[p].last;
    }
    // This read may reuse the slot r lies in, so r is not used after it.
    const Read *w = read(i / kBucket, true);
    return w ? w->y[size_t(k)] : std::numeric_limits<double>::quiet_NaN();
}

bool PlotSummary::cutExtent(const Read &r, qint64 from, qint64 to, PlotExtent &out) const
{
    const qint64 start = r.bucket * kBucket;
    const PlotBucketCuts &cuts = *r.cuts;
    const auto begin = cuts.starts.cbegin(), end = begin + cuts.partCount + 1;
    const auto first = std::lower_bound(begin, end, from - start);
    const auto last = std::lower_bound(first, end, to - start);
    // Parts can only be taken entire: with starts 0, 4, 10 the samples 4 to 9 are answered, 5 to 9
    // are not. out is unchanged on false.
    if (first == end || last == end || *first != from - start || *last != to - start)
        return false;
    for (auto p = first; p != last; ++p) {
        const PlotBucketCuts::Part &part = r.parts[p - begin];
        out.takeRun(part.low, start + part.lowAt, part.high, start + part.highAt);
    }
    return true;
}

// Null in place of the destinations asks a reader to fetch the bucket without handing it over.
void PlotSummary::request(qint64 bucket) const
{
    if (bucket < 0 || bucket >= buckets())
        return;
    for (const Read &r : m_read)
        if (r.bucket == bucket)
            return;
    const qint64 from = bucket * kBucket, to = qMin(m_count, from + kBucket);
    // A bucket the cuts reader has no cuts for is read whole: asked of the reader, in the same
    // paint, not in the one after.
    if (m_map && m_cutsReader && m_cutsReader(from, to, spanOf(bucket).origin, *m_map, nullptr) != kWhole)
        return;
    if (m_reader)
        m_reader(from, to, spanOf(bucket).origin, nullptr, nullptr);
}

bool PlotSummary::matches(const PlotRunExtremes &b, const Span &span, const double *x, const double *y, int n)
{
    // Samples read again from a file that changed since, or decoded otherwise than the first
    // time, would be drawn as the line: they must be the ones summed up.
    if (n <= 0 || x[0] != span.firstX || x[n - 1] != span.lastX)
        return false;
    // The lowest and highest where they were first met: every value between them, they where
    // the summary has them, and neither before. Plain loops over the bucket, without a branch a
    // value: a view reads thousands of buckets a line.
    const int lowAt = b.lowAt, highAt = b.highAt;
    const double low = b.low, high = b.high;
    // The offsets are tested before they index y, as fewer samples may have come than were summed
    // up.
    if (lowAt >= n || highAt >= n || y[lowAt] != low || y[highAt] != high)
        return false;
    bool within = true;
    for (int i = 0; i < n; ++i)
        within &= (y[i] >= low) & (y[i] <= high);
    // For 5, 2, 7, 2 the low is 2 at offset 1; 2, 2, 7, 5 has the same extremes at those offsets
    // but meets the 2 earlier, and is turned down here.
    for (int i = 0; i < lowAt; ++i)
        within &= y[i] != low;
    for (int i = 0; i < highAt; ++i)
        within &= y[i] != high;
    return within;
}

// Buckets lying wholly in the range are answered from the summary, so at most its first and last
// are read. to must not be beyond m_count.
void PlotSummary::extent(qint64 from, qint64 to, PlotExtent &out) const
{
    qint64 i = from;
    while (i < to) {
        const qint64 bucket = i / kBucket, start = bucket * kBucket;
        const qint64 end = qMin(m_count, start + kBucket);
        // end stops at m_count, so a last bucket only partly filled also counts as whole when the
        // range reaches its end.
        if (i == start && end <= to) {
            const PlotRunExtremes &b = extremesOf(bucket);
            out.takeRun(b.low, start + b.lowAt, b.high, start + b.highAt);
            i = end;
            continue;
        }
        const Read *r = read(bucket);
        const qint64 stop = qMin(to, end);
        if (r && r->parts && cutExtent(*r, i, stop, out)) {
            i = stop;
            continue;
        }
        // The range begins or ends inside a part, whose inner values the cuts do not hold.
        if (r && r->parts)
            r = read(bucket, true);
        // out keeps what was added up to here, and read() has noted why the rest is lacking.
        if (!r)
            return;
        out.takeValues(r->y.data() + (i - start), int(stop - i), i);
        i = stop;
    }
}

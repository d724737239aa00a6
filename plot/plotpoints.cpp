// Compact storage of the plot's points: the shared x axis, the values by chunk with their
// block extremes, and the memory they hold.
#include "plot/plotpoints.h"

#include <QFile>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <new>

#ifdef Q_OS_LINUX
#include <sys/resource.h>
#endif

namespace {

constexpr qint64 kMask = kPlotChunk - 1;
constexpr int kBlocks = int(kPlotChunk / kPlotBlock);

bool holdsAsFloat(double v)
{
    return double(float(v)) == v;
}

#ifdef Q_OS_LINUX
// A "name: value kB" or bare number field of a small system file, in bytes; -1 when absent.
qint64 readField(const QString &path, const QByteArray &name)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> lines = f.read(64 * 1024).split('\n');
    for (const QByteArray &line : lines) {
        if (name.isEmpty()) {
            bool ok = false;
            const qint64 v = line.trimmed().toLongLong(&ok);
            return ok ? v : -1; // "max" and the like: no limit
        }
        if (line.startsWith(name)) {
            const QList<QByteArray> parts = line.mid(name.size()).simplified().split(' ');
            bool ok = false;
            const qint64 v = parts.value(0).toLongLong(&ok);
            if (!ok)
                return -1;
            return parts.value(1) == "kB" ? v * 1024 : v;
        }
    }
    return -1;
}
#endif

} // namespace

bool PlotMemory::take(qint64 bytes)
{
    if (!hasRoom(bytes)) {
        m_refused = true;
        return false;
    }
    m_held += bytes;
    return true;
}

qint64 PlotMemory::available()
{
    qint64 least = -1;
    auto consider = [&least](qint64 v) {
        if (v >= 0 && (least < 0 || v < least))
            least = v;
    };
#ifdef Q_OS_LINUX
    consider(readField(QStringLiteral("/proc/meminfo"), "MemAvailable:"));
    const qint64 cgroupMax = readField(QStringLiteral("/sys/fs/cgroup/memory.max"), QByteArray());
    const qint64 cgroupNow = readField(QStringLiteral("/sys/fs/cgroup/memory.current"), QByteArray());
    if (cgroupMax >= 0 && cgroupNow >= 0)
        consider(qMax<qint64>(0, cgroupMax - cgroupNow));
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        const qint64 size = readField(QStringLiteral("/proc/self/status"), "VmSize:");
        if (size >= 0)
            consider(qMax<qint64>(0, qint64(limit.rlim_cur) - size));
    }
#endif
    return least;
}

// ---- the axis ----

PlotAxis::PlotAxis(std::shared_ptr<PlotMemory> memory, qint64 start)
    : m_memory(std::move(memory)), m_baseChunk(start >> kPlotChunkBits), m_end(start), m_orderedFrom(start)
{
}

PlotAxis::~PlotAxis()
{
    m_memory->give(qint64(m_chunks.size()) * kPlotChunk * qint64(sizeof(double)));
}

bool PlotAxis::append(double x)
{
    const size_t chunk = size_t((m_end >> kPlotChunkBits) - m_baseChunk);
    if (chunk == m_chunks.size()) {
        constexpr qint64 bytes = kPlotChunk * qint64(sizeof(double));
        if (!m_memory->take(bytes))
            return false;
        std::unique_ptr<double[]> values(new (std::nothrow) double[kPlotChunk]);
        if (!values) {
            m_memory->give(bytes);
            return false;
        }
        m_chunks.push_back(std::move(values));
    }
    if (m_end > m_orderedFrom && x < at(m_end - 1))
        m_orderedFrom = m_end;
    m_chunks[chunk][m_end & kMask] = x;
    ++m_end;
    return true;
}

void PlotAxis::releaseBefore(qint64 i)
{
    while (!m_chunks.empty() && ((m_baseChunk + 1) << kPlotChunkBits) <= i
           && ((m_baseChunk + 1) << kPlotChunkBits) <= m_end) {
        m_chunks.pop_front();
        ++m_baseChunk;
        m_memory->give(kPlotChunk * qint64(sizeof(double)));
    }
}

// ---- the values ----

namespace {

// Offsets in the chunk.
using Block = PlotRunExtremes;

// The values of one line at the sample indexes of one chunk of the grid, offsets lo to hi.
struct Chunk
{
    enum Kind : quint8 { Constant, Single, Double };
    Kind kind = Constant;
    int lo = 0, hi = 0;
    double constant = 0;
    std::unique_ptr<float[]> f;
    std::unique_ptr<double[]> d;
    std::unique_ptr<Block[]> blocks;
    // Over the offsets lo to hi as they came, kept once the chunk holds two values (a run of
    // one value is its own extremes and sums). The sums of the values less the chunk's first
    // keep the spread of a long line of large values from drowning in rounding.
    double low = 0, high = 0;
    int lowAt = 0, highAt = 0;
    double shift = 0, s1 = 0, s2 = 0, sum2 = 0;

    double at(int off) const { return kind == Constant ? constant : kind == Single ? double(f[off]) : d[off]; }
    qint64 bytes() const
    {
        return qint64(sizeof(Chunk)) + (f ? kPlotChunk * qint64(sizeof(float)) : 0)
            + (d ? kPlotChunk * qint64(sizeof(double)) : 0) + (blocks ? kBlocks * qint64(sizeof(Block)) : 0);
    }
};

} // namespace

struct PlotPoints::Data
{
    // Never the same for two stores, even where one takes the other's place in memory.
    const quint64 id = []() {
        static std::atomic<quint64> next{0};
        return ++next;
    }();
    std::shared_ptr<PlotMemory> memory;
    std::shared_ptr<PlotAxis> axis;
    std::deque<Chunk> chunks;
    qint64 baseChunk = 0;
    qint64 first = 0;
    qint64 count = 0;

    ~Data()
    {
        qint64 bytes = 0;
        for (const Chunk &c : chunks)
            bytes += c.bytes();
        memory->give(bytes);
    }
    const Chunk &chunkOf(qint64 i) const { return chunks[size_t((i >> kPlotChunkBits) - baseChunk)]; }
    Chunk &chunkOf(qint64 i) { return chunks[size_t((i >> kPlotChunkBits) - baseChunk)]; }
    double y(qint64 i) const { return chunkOf(i).at(int(i & kMask)); }

    // Gives the chunk the arrays of the kind, its values so far copied. False when no room.
    bool materialize(Chunk &c, Chunk::Kind kind)
    {
        const qint64 before = c.bytes();
        const bool needBlocks = !c.blocks;
        const qint64 extra = (kind == Chunk::Single ? kPlotChunk * qint64(sizeof(float)) : kPlotChunk * qint64(sizeof(double)))
            + (needBlocks ? kBlocks * qint64(sizeof(Block)) : 0);
        if (!memory->take(extra))
            return false;
        std::unique_ptr<float[]> f;
        std::unique_ptr<double[]> d;
        std::unique_ptr<Block[]> blocks;
        if (kind == Chunk::Single)
            f.reset(new (std::nothrow) float[kPlotChunk]);
        else
            d.reset(new (std::nothrow) double[kPlotChunk]);
        if (needBlocks)
            blocks.reset(new (std::nothrow) Block[kBlocks]);
        if ((kind == Chunk::Single && !f) || (kind == Chunk::Double && !d) || (needBlocks && !blocks)) {
            memory->give(extra);
            return false;
        }
        for (int off = c.lo; off < c.hi; ++off) {
            if (f)
                f[off] = float(c.at(off));
            else
                d[off] = c.at(off);
        }
        if (c.kind == Chunk::Constant) {
            // A run of one value keeps no sums while it lasts: they are its own.
            c.low = c.high = c.shift = c.constant;
            c.lowAt = c.highAt = c.lo;
            c.s1 = c.s2 = 0;
            c.sum2 = double(c.hi - c.lo) * c.constant * c.constant;
        }
        if (needBlocks) {
            // Every value so far is the constant: each block's first is its lowest and highest.
            for (int off = c.lo; off < c.hi; ++off)
                if (off == c.lo || off % kPlotBlock == 0)
                    blocks[off / kPlotBlock] = Block::of(c.constant, off);
            c.blocks = std::move(blocks);
        }
        c.f = std::move(f);
        c.d = std::move(d);
        c.kind = kind;
        memory->give(before + extra - c.bytes()); // the float array a double one replaced
        return true;
    }

    bool store(qint64 i, double v)
    {
        const qint64 chunkIndex = i >> kPlotChunkBits;
        const int off = int(i & kMask);
        if (chunks.empty() || chunkIndex - baseChunk == qint64(chunks.size())) {
            if (!memory->take(qint64(sizeof(Chunk))))
                return false;
            if (chunks.empty())
                baseChunk = chunkIndex;
            chunks.emplace_back();
            Chunk &c = chunks.back();
            c.lo = c.hi = off;
            c.constant = v;
        }
        Chunk &c = chunks.back();
        if (c.kind == Chunk::Constant && (c.hi == c.lo || v == c.constant)) {
            // The run goes on: nothing to keep but its length.
            c.hi = off + 1;
            return true;
        }
        if (c.kind == Chunk::Constant
            && !materialize(c, holdsAsFloat(v) && holdsAsFloat(c.constant) ? Chunk::Single : Chunk::Double))
            return false;
        if (c.kind == Chunk::Single && !holdsAsFloat(v) && !materialize(c, Chunk::Double))
            return false;
        if (c.kind == Chunk::Single)
            c.f[off] = float(v);
        else if (c.kind == Chunk::Double)
            c.d[off] = v;
        if (c.blocks) {
            Block &b = c.blocks[off / kPlotBlock];
            if (off == c.lo || off % kPlotBlock == 0)
                b = Block::of(v, off);
            else
                b.take(v, off);
        }
        if (v < c.low) {
            c.low = v;
            c.lowAt = off;
        }
        if (v > c.high) {
            c.high = v;
            c.highAt = off;
        }
        const double dv = v - c.shift;
        c.s1 += dv;
        c.s2 += dv * dv;
        c.sum2 += v * v;
        c.hi = off + 1;
        return true;
    }
};

qsizetype PlotPoints::size() const
{
    return d ? qsizetype(d->count) : 0;
}

quint64 PlotPoints::storageId() const
{
    return d ? d->id : 0;
}

qint64 PlotPoints::firstIndex() const
{
    return d ? d->first : 0;
}

double PlotPoints::x(qint64 index) const
{
    return d->axis->at(index);
}

double PlotPoints::y(qint64 index) const
{
    return d->y(index);
}

void PlotPoints::read(qint64 from, qint64 to, double *xs, double *ys) const
{
    for (qint64 i = from; i < to;) {
        // A chunk of the values and of the axis at a time: they share the grid.
        const qint64 end = qMin(to, ((i >> kPlotChunkBits) + 1) << kPlotChunkBits);
        const int n = int(end - i);
        std::copy_n(d->axis->values(i), n, xs);
        const Chunk &c = d->chunkOf(i);
        const int off = int(i & kMask);
        if (c.kind == Chunk::Constant)
            std::fill_n(ys, n, c.constant);
        else if (c.kind == Chunk::Single)
            std::copy_n(c.f.get() + off, n, ys);
        else
            std::copy_n(c.d.get() + off, n, ys);
        xs += n;
        ys += n;
        i = end;
    }
}

QPointF PlotPoints::at(qsizetype i) const
{
    const qint64 index = d->first + i;
    return QPointF(d->axis->at(index), d->y(index));
}

QVector<QPointF> PlotPoints::toVector() const
{
    QVector<QPointF> out;
    out.reserve(size());
    for (const QPointF &p : *this)
        out.append(p);
    return out;
}

const std::shared_ptr<PlotAxis> &PlotPoints::axis() const
{
    static const std::shared_ptr<PlotAxis> none;
    return d ? d->axis : none;
}

bool PlotPoints::ordered() const
{
    return !d || d->axis->orderedFrom() <= d->first;
}

qint64 PlotPoints::lowerBound(qint64 from, qint64 to, double value) const
{
    while (from < to) {
        const qint64 mid = from + (to - from) / 2;
        if (d->axis->at(mid) < value)
            from = mid + 1;
        else
            to = mid;
    }
    return from;
}

void PlotPoints::extent(qint64 from, qint64 to, PlotExtent &out) const
{
    qint64 i = from;
    while (i < to) {
        const Chunk &c = d->chunkOf(i);
        const int off = int(i & kMask);
        const qint64 chunkEnd = i - off + kPlotChunk;
        if (c.kind == Chunk::Constant) {
            // One value throughout: its first place is the only one that counts.
            out.take(c.constant, i);
            i = qMin(to, chunkEnd);
        } else if (off == 0 && c.lo == 0 && chunkEnd <= to) {
            out.takeRun(c.low, i + c.lowAt, c.high, i + c.highAt);
            i = chunkEnd;
        } else if (off % kPlotBlock == 0 && off >= c.lo && i + kPlotBlock <= to) {
            const Block &b = c.blocks[off / kPlotBlock];
            const qint64 base = i - off;
            out.takeRun(b.low, base + b.lowAt, b.high, base + b.highAt);
            i += kPlotBlock;
        } else {
            out.take(c.at(off), i);
            ++i;
        }
    }
}

PlotStats PlotPoints::stats() const
{
    PlotStats s;
    if (!d || d->count == 0)
        return s;
    const Data &data = *d;
    s.count = data.count;
    PlotSpread spread;
    bool any = false;
    auto takeRun = [&](double low, double high, double n, double shift, double s1, double s2, double sum2) {
        if (!any) {
            s.minY = low;
            s.maxY = high;
            any = true;
        } else {
            s.minY = qMin(s.minY, low);
            s.maxY = qMax(s.maxY, high);
        }
        spread.join(n, shift + s1 / n, qMax(0.0, s2 - s1 * s1 / n));
        s.sum2 += sum2;
    };
    for (size_t k = 0; k < data.chunks.size(); ++k) {
        const Chunk &c = data.chunks[k];
        const qint64 start = (data.baseChunk + qint64(k)) << kPlotChunkBits;
        if (c.kind == Chunk::Constant) {
            const double n = double(start + c.hi - qMax(start + c.lo, data.first));
            takeRun(c.constant, c.constant, n, c.constant, 0, 0, n * c.constant * c.constant);
            continue;
        }
        if (start + c.lo >= data.first) {
            takeRun(c.low, c.high, c.hi - c.lo, c.shift, c.s1, c.s2, c.sum2);
            continue;
        }
        // Points dropped from the front of this chunk: the rest is summed again.
        const double shift = c.at(int(data.first & kMask));
        double low = shift, high = shift, s1 = 0, s2 = 0, sum2 = 0;
        for (qint64 i = data.first; i < start + c.hi; ++i) {
            const double v = c.at(int(i & kMask));
            low = qMin(low, v);
            high = qMax(high, v);
            s1 += v - shift;
            s2 += (v - shift) * (v - shift);
            sum2 += v * v;
        }
        takeRun(low, high, double(start + c.hi - data.first), shift, s1, s2, sum2);
    }
    s.mean = spread.mean;
    s.m2 = spread.m2;
    const qint64 end = data.first + data.count;
    if (ordered()) {
        s.minX = data.axis->at(data.first);
        s.maxX = data.axis->at(end - 1);
    } else {
        s.minX = s.maxX = data.axis->at(data.first);
        for (qint64 i = data.first + 1; i < end; ++i) {
            const double x = data.axis->at(i);
            s.minX = qMin(s.minX, x);
            s.maxX = qMax(s.maxX, x);
        }
    }
    return s;
}

bool PlotPoints::append(const std::shared_ptr<PlotAxis> &shared, const std::shared_ptr<PlotMemory> &memory,
                        double x, double y)
{
    if (!d) {
        d = std::make_shared<Data>();
        d->memory = memory;
    }
    Data &data = *d;
    // Plain pointers on the way of every point: a day of points would spend seconds on the
    // shared pointers' counts alone.
    PlotAxis *axis;
    std::shared_ptr<PlotAxis> own;
    qint64 at;
    if (data.count == 0) {
        axis = shared.get();
        const qint64 e = axis->end();
        at = e > 0 && axis->at(e - 1) == x ? e - 1 : e;
    } else {
        axis = data.axis.get();
        at = data.first + data.count;
        if (at < axis->end() && axis->at(at) != x) {
            // This line's x part from the others: it keeps its own copy from here on.
            own = std::make_shared<PlotAxis>(memory, data.first);
            for (qint64 i = data.first; i < at; ++i)
                if (!own->append(axis->at(i)))
                    return false;
            axis = own.get();
        }
    }
    if (!memory->hasRoom(kPlotPointMostBytes)) {
        memory->refuse();
        return false;
    }
    // The x first: when the value then finds no room, the x is one that lines may still share.
    if (at == axis->end() && !axis->append(x))
        return false;
    if (!data.store(at, y))
        return false;
    if (data.count == 0) {
        data.first = at;
        data.axis = shared;
    }
    if (own)
        data.axis = std::move(own);
    ++data.count;
    return true;
}

bool PlotPoints::dropFirst()
{
    if (!d || d->count == 0)
        return false;
    Data &data = *d;
    ++data.first;
    --data.count;
    if ((data.first & kMask) == 0 || data.count == 0) {
        data.memory->give(data.chunks.front().bytes());
        data.chunks.pop_front();
        ++data.baseChunk;
        return true;
    }
    return false;
}

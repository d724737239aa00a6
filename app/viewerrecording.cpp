// The viewer's recording read again: marks left by the load, buckets of plotted records
// decoded again from the nearest mark, a cache of the buckets decoded last.
#include "app/viewerrecording.h"

#include "decoding/outputdataformats.h"
#include "decoding/p_data.h"
#include "decoding/payloadrecords.h"
#include "decoding/pdata.h"
#include "export/precordingreader.h"
#include "params/paramfields.h"
#include "params/pparam.h"
#include "views/plotcurvesets.h"
#include "views/plotlinesets.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

#include <sys/mman.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>

namespace {

// Every sixteenth mark keeps its state whole; the others keep the bytes they differ in.
constexpr qint64 kBaseEvery = 16;
// Runs of differing bytes closer than this are kept as one: a run costs four bytes of head.
constexpr int kJoinGap = 8;
// The decoded buckets kept: those of two views (the one drawn and the one before, which a pan
// or a zoom back mostly shares), a view needing one for every pixel-column edge, however many
// lines a bucket holds, so that drawing one line after another decodes each bucket once; and no
// more than half a gigabyte. Until a view is told, as many as a view two thousand pixels wide
// needs.
constexpr qint64 kCacheSpare = 64;
constexpr qint64 kCacheUntold = 2048;
// A view decodes on the GUI thread while it has taken less than this many milliseconds, and
// the workers decode the rest; a recording of no more buckets than this is decoded on the GUI
// thread whole, which takes a moment.
constexpr qint64 kInlineMs = 25;
constexpr qint64 kInlineBuckets = 128;
constexpr qint64 kCacheBytes = qint64(512) << 20;
// The workers' reads of lines' buckets are kept up to this many bytes, those of the view drawn
// and the one before past it: some 16,000 buckets, a line's bucket at every column edge of a
// view 2,600 columns wide for six lines that cannot be cut.
constexpr qint64 kLineReadBytes = qint64(64) << 20;
// The cuts of the views drawn last are kept up to this many bytes (a whole view 2,600 columns
// wide of a hundred lines cuts into some 25 MB); a bucket cut into many parts is
// kept whole instead (PlotBucketCuts::kMostParts), which is then smaller.
constexpr qint64 kCutsBytes = qint64(128) << 20;
// The pieces of the loaded bytes compared when the file grows: this many, of this size, spread
// evenly from the first byte to the last loaded. A writer that appends leaves them; one that
// writes the file anew changes the last loaded bytes at least, where its records end.
constexpr int kPieces = 17;
constexpr qint64 kPieceBytes = 4096;

quint64 inodeOf(const QString &fileName)
{
    struct stat st;
    if (::stat(QFile::encodeName(fileName).constData(), &st) != 0)
        return 0;
    return quint64(st.st_ino);
}

std::atomic<qint64> s_decodingMemoryLimit{-1};

} // namespace

void ViewerRecording::setDecodingMemoryLimit(qint64 bytes)
{
    s_decodingMemoryLimit = bytes;
}

// The slots of the decoded buckets, all of one size, cut from blocks of memory of the recording's
// own. A view decodes thousands of buckets at once, and memory fresh from the system costs a fault
// a page: a block asks for huge pages, a fault a huge page.
// The blocks are kept until the recording goes; the cache's bound keeps the slots in use bounded.
class ViewerRecording::Slots
{
public:
    explicit Slots(size_t bytes) : m_slotBytes((qMax<size_t>(1, bytes) + 63) / 64 * 64) {}
    ~Slots()
    {
        for (const auto &block : m_blocks)
            ::munmap(block.first, block.second);
    }
    Slots(const Slots &) = delete;
    Slots &operator=(const Slots &) = delete;
    size_t slotBytes() const { return m_slotBytes; }

    // A free slot; none when the system gives no memory for more.
    char *take()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (!m_free.empty()) {
                char *slot = m_free.back();
                m_free.pop_back();
                return slot;
            }
        }
        // Made outside the lock: the workers of a view make their blocks side by side, the
        // making being most of what new memory costs.
        std::vector<char *> made = grow();
        if (made.empty())
            return nullptr;
        char *slot = made.back();
        made.pop_back();
        std::lock_guard<std::mutex> lock(m_mutex);
        m_free.insert(m_free.end(), made.begin(), made.end());
        return slot;
    }
    void give(char *slot)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_free.push_back(slot);
    }

private:
    static constexpr size_t kHuge = size_t(2) << 20;
    static constexpr size_t kMostBlockBytes = size_t(8) << 20;

    // A block of slots, none when the system gives no memory.
    std::vector<char *> grow()
    {
        // Each block twice the last, up to a most: a short recording takes a few slots.
        size_t blockBytes = m_blockBytes.load();
        while (!m_blockBytes.compare_exchange_weak(blockBytes, qMin(kMostBlockBytes, blockBytes * 2))) {
        }
        const size_t perBlock = qMax<size_t>(1, blockBytes / m_slotBytes);
        // Aligned to a huge page, so that the block is made of them where the system allows.
        const size_t want = perBlock * m_slotBytes, bytes = want + kHuge;
        const qint64 limit = s_decodingMemoryLimit.load();
        if (limit >= 0 && m_mapped.fetch_add(bytes) + qint64(bytes) > limit) {
            m_mapped -= bytes;
            return {};
        }
        void *mapped = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED)
            return {};
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_blocks.emplace_back(mapped, bytes);
        }
        char *start = reinterpret_cast<char *>((reinterpret_cast<quintptr>(mapped) + kHuge - 1) / kHuge * kHuge);
#ifdef MADV_HUGEPAGE
        // A fault then makes a huge page at once, not each of its small ones.
        ::madvise(start, want, MADV_HUGEPAGE);
#endif
        std::vector<char *> made;
        made.reserve(perBlock);
        for (size_t i = perBlock; i-- > 0;)
            made.push_back(start + i * m_slotBytes);
        return made;
    }

    const size_t m_slotBytes;
    std::atomic<size_t> m_blockBytes{kHuge};
    std::atomic<qint64> m_mapped{0};
    std::mutex m_mutex;
    std::vector<std::pair<void *, size_t>> m_blocks;
    std::vector<char *> m_free;
};

ViewerRecording::Decoded::Decoded(Slots &pool, char *slot, int lineCount)
    : pool(pool), slot(slot), x(reinterpret_cast<double *>(slot)), values(x + kMarkEvery),
      whole(reinterpret_cast<char *>(values + size_t(kMarkEvery) * size_t(lineCount))), checked(whole + lineCount)
{
}

ViewerRecording::Decoded::~Decoded()
{
    pool.give(slot);
}

// A decoder set up as the load's, reading the file on its own: the parameters beside the
// recording, the program type of the settings, and the format the reader finds.
struct ViewerRecording::Decoder
{
    QFile file;
    std::unique_ptr<PParam> param;
    std::unique_ptr<PData> data;
    std::unique_ptr<PRecordingReader> reader;
    // What the fixed formats' lines depend on, as the load's.
    PlotLineContext context;

    ~Decoder()
    {
        // The reader refers to the decoder, which refers to the parameters.
        reader.reset();
        data.reset();
        param.reset();
    }
};

ViewerRecording::ViewerRecording() = default;

ViewerRecording::~ViewerRecording()
{
    stop();
}

bool ViewerRecording::openDecoder(Decoder &d)
{
    d.file.setFileName(m_fileName);
    if (!d.file.open(QIODevice::ReadOnly))
        return fail(tr("%1 cannot be read again: %2").arg(m_fileName, d.file.errorString()));
    d.param = std::make_unique<PParam>();
    if (!PRecordingReader::loadParameters(m_fileName, *d.param))
        return fail(tr("the parameter file of %1 cannot be read again.").arg(m_fileName));
    d.param->setU8(ParamOffset::programType, m_programType);
    d.data = std::make_unique<PData>(d.param.get(), nullptr);
    d.data->curParamChanged();
    d.data->resetData();
    if (m_kind == Kind::Records) {
        d.reader = std::make_unique<PRecordingReader>(*d.data);
        if (!d.reader->open(d.file))
            return fail(tr("%1: %2").arg(m_fileName, d.reader->errorString()));
        d.context = PlotLineContext::from(*d.param, m_programType, quint8(d.reader->format()));
    }
    return true;
}

bool ViewerRecording::open(const QString &fileName, quint8 programType, Kind kind, int fOut)
{
    m_fileName = fileName;
    m_kind = kind;
    m_fOut = fOut;
    m_programType = programType;
    {
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly))
            return fail(tr("%1 cannot be read again: %2").arg(fileName, file.errorString()));
        const QFileInfo info(fileName);
        m_size = info.size();
        m_modified = info.lastModified();
        m_inode = inodeOf(fileName);
        m_pieces = loadedPieces(file);
    }
    m_decoder = std::make_unique<Decoder>();
    if (!openDecoder(*m_decoder))
        return false;
    m_magDevice = m_decoder->param->isNotVgNorQuellMDevice();
    if (m_decoder->reader)
        m_format = m_decoder->reader->format();
    return true;
}

void ViewerRecording::mark(qint64 point, qint64 position, qint64 recordsRead, const QByteArray &state,
                           const std::vector<qint64> &lineSamples)
{
    if (point != qint64(m_marks.size()) * kMarkEvery)
        return;
    const size_t marks = m_marks.size();
    if (lineSamples.size() > m_lineCounts.size()) {
        // A line told first now had no samples at the marks before.
        const size_t told = m_lineCounts.size();
        m_lineCounts.resize(lineSamples.size());
        m_countsUnknown.resize(lineSamples.size(), char(0));
        for (size_t line = told; line < lineSamples.size() && marks > 0; ++line)
            m_lineCounts[line].assign(marks, 0);
    }
    for (size_t line = 0; line < m_lineCounts.size(); ++line) {
        const qint64 n = line < lineSamples.size() ? lineSamples[line] : -1;
        std::vector<quint32> &counts = m_lineCounts[line];
        if (n < 0 || n > std::numeric_limits<quint32>::max() || m_countsUnknown[line]) {
            m_countsUnknown[line] = 1;
            std::vector<quint32>().swap(counts);
            continue;
        }
        if (counts.empty() && n == point)
            continue;
        if (counts.empty())
            for (size_t k = 0; k < marks; ++k)
                counts.push_back(quint32(k * kMarkEvery));
        counts.push_back(quint32(n));
    }
    Mark m;
    m.position = position;
    m.recordsRead = recordsRead;
    const qint64 index = qint64(m_marks.size());
    if (index % kBaseEvery == 0) {
        m_bases.push_back(state);
    } else {
        // The runs of bytes in which the state differs from its base.
        const QByteArray &base = m_bases.back();
        m.deltaAt = qint64(m_deltas.size());
        const int n = qMin(state.size(), base.size());
        const char *s = state.constData(), *b = base.constData();
        int i = 0;
        while (i < n) {
            if (s[i] == b[i]) {
                ++i;
                continue;
            }
            int end = i + 1, same = 0;
            for (int k = end; k < n && same < kJoinGap; ++k) {
                if (s[k] == b[k]) {
                    ++same;
                } else {
                    same = 0;
                    end = k + 1;
                }
            }
            const quint16 head[2] = {quint16(i), quint16(end - i)};
            const char *h = reinterpret_cast<const char *>(head);
            m_deltas.insert(m_deltas.end(), h, h + sizeof head);
            m_deltas.insert(m_deltas.end(), s + i, s + end);
            i = end;
        }
        m.deltaBytes = qint32(qint64(m_deltas.size()) - m.deltaAt);
    }
    m_marks.push_back(m);
}

void ViewerRecording::checkAgainst(std::vector<std::weak_ptr<const PlotSummary>> summaries)
{
    m_summaries = std::move(summaries);
}

void ViewerRecording::routeCurves(qint64 point, const QVector<int> &curveLines)
{
    if (!m_routes.empty() && m_routes.back().first == point)
        m_routes.back().second = curveLines;
    else
        m_routes.emplace_back(point, curveLines);
}

void ViewerRecording::finishLoad(qint64 points, int lineCount)
{
    m_points = points;
    m_lineCount = lineCount;
    m_askedWords = (qint64(m_marks.size()) + 63) / 64;
    m_askedCuts.reset(new std::atomic<quint64>[size_t(m_askedWords)]);
    for (qint64 i = 0; i < m_askedWords; ++i)
        m_askedCuts[size_t(i)].store(0, std::memory_order_relaxed);
    // Lines told at none of the marks, or not at every one, are read without their counts.
    m_countsUnknown.resize(size_t(qMax(0, lineCount)), char(1));
    m_lineCounts.resize(m_countsUnknown.size());
    const size_t buckets = m_marks.size();
    m_cutsAt.reset(new std::atomic<const PlotBucketCuts *>[buckets]);
    m_cutsRead.reset(new std::atomic<quint64>[buckets]);
    for (size_t i = 0; i < buckets; ++i) {
        m_cutsAt[i].store(nullptr, std::memory_order_relaxed);
        m_cutsRead[i].store(0, std::memory_order_relaxed);
    }
}

QByteArray ViewerRecording::stateAt(qint64 bucket) const
{
    QByteArray state = m_bases[size_t(bucket / kBaseEvery)];
    const Mark &m = m_marks[size_t(bucket)];
    const char *d = m_deltas.data() + m.deltaAt, *end = d + m.deltaBytes;
    char *s = state.data();
    while (d < end) {
        quint16 head[2];
        std::memcpy(head, d, sizeof head);
        d += sizeof head;
        std::memcpy(s + head[0], d, head[1]);
        d += head[1];
    }
    return state;
}

void ViewerRecording::lineValues(const Decoder &decoder, qint64 point, double *out) const
{
    const P_Data &data = decoder.data->currentData;
    std::fill(out, out + m_lineCount, std::numeric_limits<double>::quiet_NaN());
    auto put = [&](const double *values, int n, const QVector<int> *route) {
        for (int i = 0; i < n; ++i) {
            const int line = route && !route->isEmpty() ? (i < route->size() ? route->at(i) : -1) : i;
            if (line >= 0 && line < m_lineCount)
                out[line] = values[i];
        }
    };
    if (m_kind == Kind::Adc) {
        const PlotLineValues values = plotAdcLineValues(data);
        put(values.constData(), int(values.size()), nullptr);
    } else if (m_format != odfUDD && m_format != odfVAPK) {
        const PlotLineValues values = plotLineValues(data, decoder.context, quint8(m_format));
        put(values.constData(), int(values.size()), nullptr);
    } else {
        PlotCurveValues values;
        if (m_format == odfUDD)
            uddCurveValues(data, decoder.data->uddContentFlags, m_magDevice, values);
        else
            vapkCurveValues(data, decoder.data->vapkContentFlags, values);
        // The lines the curves went to when the load plotted this record.
        auto after = std::upper_bound(m_routes.cbegin(), m_routes.cend(), point,
                                      [](qint64 p, const auto &route) { return p < route.first; });
        put(values.constData(), int(values.size()), after == m_routes.cbegin() ? nullptr : &std::prev(after)->second);
    }
}

PlotSummary::Reader ViewerRecording::reader(const std::shared_ptr<ViewerRecording> &recording, int line)
{
    // Called through the summary, on a paint's threads: what a read cannot get, memory included,
    // is its answer.
    return [recording, line](qint64 from, qint64 to, qint64 origin, double *x, double *y) {
        try {
            return recording->readLine(line, from, to, origin, x, y);
        } catch (const std::bad_alloc &) {
            recording->noMemory();
            return int(PlotSummary::kUnreadable);
        }
    };
}

int ViewerRecording::readLine(int line, qint64 from, qint64 to, qint64 origin, double *x, double *y)
{
    if (origin < 0 || line < 0 || line >= m_lineCount || to <= from || to - from > kMarkEvery)
        return PlotSummary::kUnreadable;
    const int read = lineRead(line, from, to, origin, x, y);
    if (read >= 0)
        return read;
    if (!x || !y) {
        // Asked ahead: the buckets of records that hold the samples, unless all are at hand.
        bool atHand = true;
        {
            std::shared_lock<std::shared_mutex> lock(m_mutex);
            for (qint64 b = origin / kMarkEvery; atHand && b < qint64(m_marks.size()); ++b) {
                const qint64 before = samplesBefore(line, b);
                if (before >= to)
                    break;
                if (holdsSamples(line, b, to))
                    atHand = m_cache.count(b) > 0;
                // Without the line's counts, its first bucket tells.
                if (before < 0)
                    break;
            }
        }
        if (!atHand)
            askLine(line, from, to, origin);
        return PlotSummary::kComing;
    }
    char checked = 0;
    const int given = gather({LineAsk{line, from, to}}, origin, &x, &y, &checked,
                             [this](qint64 bucket, std::shared_ptr<const Decoded> &out) { return decoded(bucket, out); });
    if (given == PlotSummary::kComing)
        askLine(line, from, to, origin);
    return given == PlotSummary::kGiven && checked ? PlotSummary::kChecked : given;
}

qint64 ViewerRecording::samplesBefore(int line, qint64 bucket) const
{
    if (line < 0 || size_t(line) >= m_countsUnknown.size() || m_countsUnknown[size_t(line)])
        return -1;
    const std::vector<quint32> &counts = m_lineCounts[size_t(line)];
    if (counts.empty())
        return bucket * kMarkEvery;
    return bucket < qint64(counts.size()) ? qint64(counts[size_t(bucket)]) : -1;
}

bool ViewerRecording::holdsSamples(int line, qint64 bucket, qint64 to) const
{
    const qint64 before = samplesBefore(line, bucket);
    if (before < 0)
        return true;
    if (before >= to)
        return false;
    // The last bucket holds the samples after the last mark.
    const qint64 after = bucket + 1 < qint64(m_marks.size()) ? samplesBefore(line, bucket + 1) : -1;
    return after < 0 || after > before;
}

int ViewerRecording::gather(const std::vector<LineAsk> &asks, qint64 origin, double *const *xs, double *const *ys,
                            char *checked, const std::function<int(qint64, std::shared_ptr<const Decoded> &)> &source)
{
    // The line's samples are the plotted records from the origin on where it got a value; the
    // buckets of records where it got none, as the load counted, are passed by.
    const size_t n = asks.size();
    std::vector<qint64> got(n, 0);
    size_t done = 0;
    const qint64 first = origin / kMarkEvery;
    for (qint64 b = first; done < n && b < qint64(m_marks.size()); ++b) {
        bool needed = false;
        for (size_t i = 0; i < n && !needed; ++i)
            needed = got[i] < asks[i].to - asks[i].from && holdsSamples(asks[i].line, b, asks[i].to);
        if (!needed)
            continue;
        std::shared_ptr<const Decoded> d;
        const int given = source(b, d);
        if (given != PlotSummary::kGiven)
            return given;
        for (size_t i = 0; i < n; ++i) {
            const qint64 need = asks[i].to - asks[i].from;
            if (got[i] >= need)
                continue;
            const int line = asks[i].line;
            const double *values = d->values + size_t(line) * kMarkEvery;
            double *x = xs[i], *y = ys[i];
            qint64 k = b == first ? origin % kMarkEvery : 0;
            // Checked where it was decoded: the line's bucket whole, as its summary summed it up.
            checked[i] = char(b == first && k == 0 && d->checked[line]);
            if (d->whole[line]) {
                // A value in every record: the samples are the records, copied as they are.
                const qint64 m = qMin<qint64>(d->count - k, need - got[i]);
                std::memcpy(x + got[i], d->x + k, size_t(qMax<qint64>(0, m)) * sizeof(double));
                std::memcpy(y + got[i], values + k, size_t(qMax<qint64>(0, m)) * sizeof(double));
                got[i] += qMax<qint64>(0, m);
                k += qMax<qint64>(0, m);
            }
            for (; k < d->count && got[i] < need; ++k) {
                if (std::isfinite(values[k])) {
                    x[got[i]] = d->x[k];
                    y[got[i]] = values[k];
                    ++got[i];
                }
            }
            if (got[i] >= need)
                ++done;
            else
                checked[i] = 0;
        }
        if (d->count < kMarkEvery)
            break;
    }
    return done == n ? PlotSummary::kGiven : PlotSummary::kUnreadable;
}

int ViewerRecording::lineRead(int line, qint64 from, qint64 to, qint64 origin, double *x, double *y)
{
    std::shared_lock<std::shared_mutex> lock(m_mutex);
    auto it = m_lineReads.find(lineReadKey(line, origin));
    if (it == m_lineReads.end() || it->second->count != to - from)
        return -1;
    LineRead &r = *it->second;
    const quint64 view = m_view.load(std::memory_order_relaxed);
    if (r.view.load(std::memory_order_relaxed) != view)
        r.view.store(view, std::memory_order_relaxed);
    if (x && y) {
        std::copy(r.x.cbegin(), r.x.cbegin() + r.count, x);
        std::copy(r.y.cbegin(), r.y.cbegin() + r.count, y);
    }
    return r.answer;
}

void ViewerRecording::askLine(int line, qint64 from, qint64 to, qint64 origin)
{
    std::lock_guard<std::shared_mutex> lock(m_mutex);
    if (m_stop || failed())
        return;
    std::vector<LineAsk> &asks = m_lineJobs[origin];
    for (const LineAsk &a : asks)
        if (a.line == line)
            return;
    asks.push_back(LineAsk{line, from, to});
    startWorkers();
}

void ViewerRecording::keepLineRead(int line, qint64 origin, std::shared_ptr<LineRead> read)
{
    const quint64 view = m_view.load(std::memory_order_relaxed);
    if (m_lineReadBytes + qint64(sizeof(LineRead)) > kLineReadBytes && m_lineReadsSwept != view) {
        // Those of the views before the last go; the view drawn may need those its last paint
        // asked for. Once only theirs are left, none is looked for again until the next view.
        m_lineReadsSwept = view;
        for (auto it = m_lineReads.begin(); it != m_lineReads.end();) {
            if (it->second->view.load(std::memory_order_relaxed) + 1 >= view) {
                ++it;
                continue;
            }
            m_lineReadBytes -= qint64(sizeof(LineRead));
            it = m_lineReads.erase(it);
        }
    }
    read->view.store(view, std::memory_order_relaxed);
    auto [it, added] = m_lineReads.emplace(lineReadKey(line, origin), std::move(read));
    if (added)
        m_lineReadBytes += qint64(sizeof(LineRead));
}

void ViewerRecording::beginView(int columns, std::function<void()> more)
{
    std::lock_guard<std::shared_mutex> lock(m_mutex);
    ++m_view;
    m_cacheBuckets = 2 * qint64(qMax(1, columns)) + kCacheSpare;
    m_viewing = true;
    m_viewClock.start();
    m_more = std::move(more);
    // What an earlier view asked for and this one still needs, it asks for again.
    m_queue.clear();
    m_lineJobs.clear();
    m_viewMaps.clear();
    m_firstMapSet.store(false, std::memory_order_relaxed);
    // No paint reads them now.
    m_deadCuts.clear();
    for (qint64 i = 0; i < m_askedWords; ++i)
        m_askedCuts[size_t(i)].store(0, std::memory_order_relaxed);
}

void ViewerRecording::endView()
{
    m_viewing = false;
}

bool ViewerRecording::busy() const
{
    std::lock_guard<std::shared_mutex> lock(m_mutex);
    return !m_queue.empty() || !m_lineJobs.empty() || m_working > 0;
}

void ViewerRecording::startWorkers()
{
    if (m_workers.empty()) {
        // The cores but the GUI thread's, up to seven.
        const int count = qBound(1, QThread::idealThreadCount() - 1, 7);
        for (int i = 0; i < count; ++i)
            m_workers.emplace_back([this] { work(); });
    }
    m_wake.notify_one();
}

PlotSummary::CutsReader ViewerRecording::cutsReader(const std::shared_ptr<ViewerRecording> &recording, int line)
{
    return [recording, line](qint64 from, qint64 to, qint64 origin, const PlotColumnMap &map, PlotSummary::Cuts *out) {
        try {
            return recording->readCuts(line, from, to, origin, map, out);
        } catch (const std::bad_alloc &) {
            recording->noMemory();
            return int(PlotSummary::kUnreadable);
        }
    };
}

int ViewerRecording::readCuts(int line, qint64 from, qint64 to, qint64 origin, const PlotColumnMap &map,
                              PlotSummary::Cuts *out)
{
    if (origin < 0 || line < 0 || line >= m_lineCount)
        return PlotSummary::kUnreadable;
    // Cut are the lines whose samples in the bucket are its records whole.
    const qint64 bucket = origin / kMarkEvery;
    if (origin % kMarkEvery != 0 || to - from != qMin<qint64>(kMarkEvery, m_points - origin)
        || bucket >= qint64(m_marks.size()) || !m_cutsAt)
        return PlotSummary::kWhole;
    if (!out) {
        // Cut already, but not for this line (it has no value in some of the records): asked
        // whole now, not a paint later when its read finds no parts.
        const PlotBucketCuts *last = m_cutsAt[size_t(bucket)].load(std::memory_order_acquire);
        if (last && (last->map == map || last->cutAlike(map)) && !last->partsOf(line))
            return PlotSummary::kWhole;
        requestCuts(bucket, map);
        return PlotSummary::kComing;
    }
    auto give = [&](const PlotBucketCuts *cuts) {
        const PlotBucketCuts::Part *parts = cuts->partsOf(line);
        if (!parts)
            return int(PlotSummary::kWhole);
        // Every line of the view reads the bucket: stamped by the first.
        const quint64 view = m_view.load(std::memory_order_relaxed);
        std::atomic<quint64> &read = m_cutsRead[size_t(bucket)];
        if (read.load(std::memory_order_relaxed) != view)
            read.store(view, std::memory_order_relaxed);
        out->cuts = cuts;
        out->parts = parts;
        return int(PlotSummary::kChecked);
    };
    // Without the lock, the cuts the view's workers made last.
    const PlotBucketCuts *last = m_cutsAt[size_t(bucket)].load(std::memory_order_acquire);
    if (last && (last->map == map || last->cutAlike(map)))
        return give(last);
    {
        std::shared_lock<std::shared_mutex> lock(m_mutex);
        // Decoded whole for another read already: read whole.
        if (m_cache.count(bucket))
            return PlotSummary::kWhole;
        if (const PlotBucketCuts *cuts = cutsFor(bucket, map, true))
            return give(cuts);
    }
    if (failed() || !fileHolds())
        return PlotSummary::kUnreadable;
    // A short recording, or one read without workers, is decoded whole by the paint and kept so.
    const bool beside = m_viewing && !m_stop && qint64(m_marks.size()) > kInlineBuckets;
    if (!beside)
        return PlotSummary::kWhole;
    // The first moment of a paint decodes on its own threads, one at a time, and cuts as the
    // workers do; the rest is left to them.
    if (m_viewClock.elapsed() < kInlineMs) {
        std::lock_guard<std::mutex> decoding(m_decoderMutex);
        {
            std::shared_lock<std::shared_mutex> lock(m_mutex);
            if (m_cache.count(bucket))
                return PlotSummary::kWhole;
            if (const PlotBucketCuts *cuts = cutsFor(bucket, map, true))
                return give(cuts);
        }
        if (m_viewClock.elapsed() < kInlineMs) {
            if (!m_inlineScratch)
                m_inlineScratch = fresh();
            if (!m_inlineScratch || !decode(*m_decoder, bucket, *m_inlineScratch))
                return PlotSummary::kUnreadable;
            std::shared_ptr<const PlotBucketCuts> cuts = cutDecoded(*m_inlineScratch, map);
            std::lock_guard<std::shared_mutex> lock(m_mutex);
            if (!cuts) {
                // Over too many columns to be cut: kept whole, and read so.
                keep(bucket, std::move(m_inlineScratch), false);
                return PlotSummary::kWhole;
            }
            const PlotBucketCuts *made = cuts.get();
            keepCuts(bucket, std::move(cuts));
            return give(made);
        }
    }
    requestCuts(bucket, map);
    // At hand by now (another thread of the paint decoded it meanwhile, and then nothing was
    // asked, or another asked first): read now, since no worker may tell the paint to come back.
    std::shared_lock<std::shared_mutex> lock(m_mutex);
    if (m_cache.count(bucket))
        return PlotSummary::kWhole;
    if (const PlotBucketCuts *cuts = cutsFor(bucket, map, true))
        return give(cuts);
    return PlotSummary::kComing;
}

std::shared_ptr<const PlotBucketCuts> ViewerRecording::cutDecoded(const Decoded &d, const PlotColumnMap &map) const
{
    auto cuts = std::make_shared<PlotBucketCuts>();
    if (!cuts->cut(map, d.x, d.count, m_lineCount))
        return nullptr;
    // Only what was found to be the samples summed up is cut: the others are read whole, and
    // checked there.
    for (int line = 0; line < m_lineCount; ++line)
        if (d.whole[line] && d.checked[line])
            cuts->addLine(line, d.values + size_t(line) * kMarkEvery);
    return cuts;
}

const PlotBucketCuts *ViewerRecording::cutsFor(qint64 bucket, const PlotColumnMap &map, bool alike) const
{
    auto it = m_cuts.find(bucket);
    if (it == m_cuts.end())
        return nullptr;
    for (const auto &cuts : it->second)
        if (cuts->map == map)
            return cuts.get();
    // A view moved by whole columns mostly cuts the bucket where an earlier one did.
    for (const auto &cuts : it->second)
        if (alike && cuts->cutAlike(map))
            return cuts.get();
    return nullptr;
}

void ViewerRecording::requestCuts(qint64 bucket, const PlotColumnMap &map)
{
    if (bucket < 0 || bucket >= qint64(m_marks.size()))
        return;
    int index = -1;
    if (m_firstMapSet.load(std::memory_order_acquire) && m_firstMap == map) {
        index = 0;
    } else {
        std::shared_lock<std::shared_mutex> lock(m_mutex);
        for (size_t i = 0; i < m_viewMaps.size() && index < 0; ++i)
            if (m_viewMaps[i] == map)
                index = int(i);
    }
    // The lines of a view ask for the same buckets, cut for the same map.
    if (index == 0 && m_viewing && bucket / 64 < m_askedWords) {
        const quint64 bit = quint64(1) << (bucket % 64);
        std::atomic<quint64> &word = m_askedCuts[size_t(bucket / 64)];
        if ((word.load(std::memory_order_relaxed) & bit) || (word.fetch_or(bit, std::memory_order_relaxed) & bit))
            return;
    }
    std::lock_guard<std::shared_mutex> lock(m_mutex);
    if (m_stop || m_cache.count(bucket) || failed() || cutsFor(bucket, map, false))
        return;
    if (index < 0) {
        auto known = std::find(m_viewMaps.cbegin(), m_viewMaps.cend(), map);
        index = int(known - m_viewMaps.cbegin());
        if (known == m_viewMaps.cend())
            m_viewMaps.push_back(map);
        if (index == 0 && !m_firstMapSet.load(std::memory_order_relaxed)) {
            m_firstMap = map;
            m_firstMapSet.store(true, std::memory_order_release);
        }
    }
    m_queue.emplace(bucket, index);
    startWorkers();
}

void ViewerRecording::keepCuts(qint64 bucket, std::shared_ptr<const PlotBucketCuts> cuts)
{
    const qint64 bytes = cuts->bytes();
    const quint64 view = m_view.load(std::memory_order_relaxed);
    if (m_cutsBytes + bytes > kCutsBytes && m_cutsOwnedBy != view) {
        // Those no read of this view has asked for go; this view's own stay, whatever they take:
        // a view asks for a few buckets a column. Once only this view's are left, none is looked
        // for again until the next view.
        m_cutsOwnedBy = view;
        for (auto it = m_cuts.begin(); it != m_cuts.end();) {
            if (m_cutsRead[size_t(it->first)].load(std::memory_order_relaxed) == view) {
                ++it;
                continue;
            }
            m_cutsAt[size_t(it->first)].store(nullptr, std::memory_order_relaxed);
            dropCuts(it->second);
            it = m_cuts.erase(it);
        }
    }
    std::vector<std::shared_ptr<const PlotBucketCuts>> &kept = m_cuts[bucket];
    // A bucket is cut for a few views' columns at most: the oldest cuts go.
    if (kept.size() >= 4) {
        std::vector<std::shared_ptr<const PlotBucketCuts>> oldest{std::move(kept.front())};
        kept.erase(kept.begin());
        dropCuts(oldest);
    }
    kept.push_back(std::move(cuts));
    m_cutsAt[size_t(bucket)].store(kept.back().get(), std::memory_order_release);
    m_cutsRead[size_t(bucket)].store(view, std::memory_order_relaxed);
    m_cutsBytes += bytes;
}

void ViewerRecording::dropCuts(std::vector<std::shared_ptr<const PlotBucketCuts>> &cuts)
{
    for (auto &c : cuts) {
        m_cutsBytes -= c->bytes();
        m_deadCuts.push_back(std::move(c));
    }
    cuts.clear();
}

int ViewerRecording::decoded(qint64 bucket, std::shared_ptr<const Decoded> &out)
{
    {
        // The lines of a view read the same buckets side by side: a bucket the view has read
        // already is found under the shared hold, the others are marked read under the whole.
        std::shared_lock<std::shared_mutex> lock(m_mutex);
        auto it = m_cache.find(bucket);
        if (it != m_cache.end() && it->second->view == m_view) {
            out = it->second;
            return PlotSummary::kGiven;
        }
    }
    {
        std::lock_guard<std::shared_mutex> lock(m_mutex);
        auto it = m_cache.find(bucket);
        if (it != m_cache.end()) {
            Decoded &d = *it->second;
            if (d.view != m_view) {
                m_lru.splice(m_lru.begin(), m_lru, d.used);
                d.view = m_view;
            }
            out = it->second;
            return PlotSummary::kGiven;
        }
    }
    if (failed() || !fileHolds())
        return PlotSummary::kUnreadable;
    // A view decodes on the GUI thread what takes it a moment (a zoom of a few buckets, a short
    // recording whole); the rest is decoded by the workers, asked by the reader, while the view
    // draws what it has. However many buckets the view needs, and whatever the cache keeps.
    const bool beside = m_viewing && !m_stop && qint64(m_marks.size()) > kInlineBuckets;
    if (beside && m_viewClock.elapsed() >= kInlineMs)
        return PlotSummary::kComing;
    DecodedPtr d;
    {
        std::lock_guard<std::shared_mutex> lock(m_mutex);
        d = spare();
    }
    // New memory is made before the decoder is taken: the lines of a view make theirs side by side.
    if (!d)
        d = fresh();
    if (!d)
        return PlotSummary::kUnreadable;
    // The lines of a view may be read on several threads: one decodes with the decoder at a
    // time, and what another decoded meanwhile is not decoded again; what the wait took past
    // the moment a paint decodes is left to the workers.
    std::lock_guard<std::mutex> decoding(m_decoderMutex);
    {
        std::lock_guard<std::shared_mutex> lock(m_mutex);
        auto it = m_cache.find(bucket);
        const bool late = it == m_cache.end() && beside && m_viewClock.elapsed() >= kInlineMs;
        if (it != m_cache.end() || late) {
            letGo(std::move(d));
            d.reset();
            if (!late) {
                out = it->second;
                return PlotSummary::kGiven;
            }
        }
    }
    if (!d)
        return PlotSummary::kComing;
    if (!decode(*m_decoder, bucket, *d))
        return PlotSummary::kUnreadable;
    std::lock_guard<std::shared_mutex> lock(m_mutex);
    out = keep(bucket, std::move(d), true);
    return PlotSummary::kGiven;
}


qint64 ViewerRecording::slotBytes() const
{
    return qint64(m_slots->slotBytes());
}

ViewerRecording::DecodedPtr ViewerRecording::keep(qint64 bucket, DecodedPtr d, bool scratch)
{
    auto known = m_cache.find(bucket);
    if (known != m_cache.end())
        return known->second;
    d->view = m_view;
    const qint64 size = slotBytes();
    const qint64 most = m_view > 0 ? m_cacheBuckets : kCacheUntold;
    while (m_cacheBytes + m_spareBytes + size > kCacheBytes || qint64(m_cache.size()) >= most) {
        if (!m_spare.empty() && m_cacheBytes + m_spareBytes + size > kCacheBytes) {
            // Arrays kept for later buckets go first.
            m_spareBytes -= slotBytes();
            m_spare.pop_back();
            continue;
        }
        if (m_lru.empty())
            break;
        auto old = m_cache.find(m_lru.back());
        if (m_view > 0 && old->second->view == m_view) {
            // Every bucket kept serves the view being drawn: its lines walk the same buckets one
            // after another, and evicting the oldest would evict what the next line needs
            // first. What does not fit is decoded for the moment only.
            return scratch ? d : DecodedPtr();
        }
        m_cacheBytes -= slotBytes();
        letGo(std::move(old->second));
        m_cache.erase(old);
        m_lru.pop_back();
    }
    m_lru.push_front(bucket);
    d->used = m_lru.begin();
    m_cacheBytes += size;
    m_cache.emplace(bucket, d);
    return d;
}

void ViewerRecording::letGo(DecodedPtr &&d)
{
    // Its arrays serve the next bucket decoded, unless a read still holds them: fresh memory
    // costs a page fault a page, and a view of thousands of buckets would spend more on them
    // than on its decoding.
    if (d.use_count() != 1)
        return;
    m_spareBytes += slotBytes();
    m_spare.push_back(std::move(d));
}

ViewerRecording::DecodedPtr ViewerRecording::fresh()
{
    std::call_once(m_slotsMade, [this] {
        m_slots = std::make_unique<Slots>(size_t(kMarkEvery) * (size_t(m_lineCount) + 1) * sizeof(double)
                                          + 2 * size_t(m_lineCount));
    });
    char *slot = m_slots->take();
    if (!slot) {
        noMemory();
        return DecodedPtr();
    }
    try {
        return std::make_shared<Decoded>(*m_slots, slot, m_lineCount);
    } catch (const std::bad_alloc &) {
        m_slots->give(slot);
        noMemory();
        return DecodedPtr();
    }
}

bool ViewerRecording::noMemory()
{
    m_outOfMemory = true;
    return fail(tr("The recording does not fit in the memory left: the records of %1 cannot be read again for the "
                   "view.")
                    .arg(m_fileName));
}

ViewerRecording::DecodedPtr ViewerRecording::spare()
{
    if (m_spare.empty())
        return DecodedPtr();
    DecodedPtr d = std::move(m_spare.back());
    m_spare.pop_back();
    m_spareBytes -= slotBytes();
    return d;
}

void ViewerRecording::work()
{
    Decoder decoder;
    bool opened = false;
    try {
        opened = openDecoder(decoder);
    } catch (const std::bad_alloc &) {
        noMemory();
    }
    // The bucket decoded to be cut, or for lines' samples: only what was taken of it is kept,
    // and it serves the next one.
    DecodedPtr scratch;
    std::unique_lock<std::shared_mutex> lock(m_mutex);
    while (!m_stop) {
        if ((m_queue.empty() && m_lineJobs.empty()) || !opened || failed()) {
            m_wake.wait(lock);
            continue;
        }
        ++m_working;
        bool ok = false;
        // A job that cannot have its memory fails the recording; the thread goes on waiting.
        try {
            // In the order of the records: the view fills from the left.
            const bool line = !m_lineJobs.empty()
                && (m_queue.empty() || m_lineJobs.begin()->first / kMarkEvery <= m_queue.begin()->first);
            ok = line ? workLine(decoder, scratch, lock) : workCuts(decoder, scratch, lock);
        } catch (const std::bad_alloc &) {
            if (!lock.owns_lock())
                lock.lock();
            scratch.reset();
            noMemory();
        }
        --m_working;
        // Told whenever the workers are done, however the last job ended (a bucket found at hand,
        // decoded, or not readable): a paint that found samples coming is followed by another.
        if (m_working == 0 && ((m_queue.empty() && m_lineJobs.empty()) || !ok)) {
            const std::function<void()> more = m_more;
            lock.unlock();
            if (more)
                more();
            lock.lock();
        }
    }
}

bool ViewerRecording::workCuts(Decoder &decoder, DecodedPtr &scratch, std::unique_lock<std::shared_mutex> &lock)
{
    const qint64 bucket = m_queue.begin()->first;
    const int mapAt = m_queue.begin()->second;
    m_queue.erase(m_queue.begin());
    if (m_cache.count(bucket) || mapAt < 0 || mapAt >= int(m_viewMaps.size()))
        return true;
    const PlotColumnMap map = m_viewMaps[size_t(mapAt)];
    if (cutsFor(bucket, map, false))
        return true;
    DecodedPtr d = scratch ? std::move(scratch) : spare();
    lock.unlock();
    if (!d)
        d = fresh();
    const bool ok = d && decode(decoder, bucket, *d);
    std::shared_ptr<const PlotBucketCuts> cuts = ok ? cutDecoded(*d, map) : nullptr;
    lock.lock();
    if (!ok)
        return false;
    if (cuts) {
        keepCuts(bucket, std::move(cuts));
        scratch = std::move(d);
    } else if (!keep(bucket, d, false)) {
        // Over too many columns to be cut, and no room to keep it whole: cut for none of the
        // lines, so that each reads its samples as a line without cuts does.
        auto none = std::make_shared<PlotBucketCuts>();
        none->cut(map, d->x, 0, m_lineCount);
        keepCuts(bucket, std::move(none));
        scratch = std::move(d);
    }
    return true;
}

bool ViewerRecording::workLine(Decoder &decoder, DecodedPtr &scratch, std::unique_lock<std::shared_mutex> &lock)
{
    const qint64 origin = m_lineJobs.begin()->first;
    std::vector<LineAsk> asks;
    for (const LineAsk &a : m_lineJobs.begin()->second)
        if (!m_lineReads.count(lineReadKey(a.line, origin)))
            asks.push_back(a);
    m_lineJobs.erase(m_lineJobs.begin());
    if (asks.empty())
        return true;
    DecodedPtr d = scratch ? std::move(scratch) : spare();
    lock.unlock();
    std::vector<std::shared_ptr<LineRead>> reads;
    std::vector<double *> xs, ys;
    for (size_t i = 0; i < asks.size(); ++i) {
        reads.push_back(std::make_shared<LineRead>());
        xs.push_back(reads.back()->x.data());
        ys.push_back(reads.back()->y.data());
    }
    std::vector<char> checked(asks.size(), 0);
    // The buckets of records the lines' samples lie in, one after another: those at hand in the
    // cache as they are, the others decoded here and let go.
    const int given = gather(asks, origin, xs.data(), ys.data(), checked.data(),
                             [&](qint64 bucket, std::shared_ptr<const Decoded> &out) {
                                 {
                                     std::shared_lock<std::shared_mutex> shared(m_mutex);
                                     auto it = m_cache.find(bucket);
                                     if (it != m_cache.end()) {
                                         out = it->second;
                                         return int(PlotSummary::kGiven);
                                     }
                                 }
                                 if (!d)
                                     d = fresh();
                                 if (!d || !decode(decoder, bucket, *d))
                                     return int(PlotSummary::kUnreadable);
                                 out = d;
                                 return int(PlotSummary::kGiven);
                             });
    for (size_t i = 0; i < asks.size(); ++i) {
        LineRead &r = *reads[i];
        r.count = int(asks[i].to - asks[i].from);
        if (given != PlotSummary::kGiven) {
            r.answer = PlotSummary::kUnreadable;
            continue;
        }
        // Checked here, while the samples are at hand: the paint then only copies them.
        const qint64 bucket = asks[i].from / kMarkEvery;
        const std::shared_ptr<const PlotSummary> s = size_t(asks[i].line) < m_summaries.size()
            ? m_summaries[size_t(asks[i].line)].lock()
            : nullptr;
        const bool holds = checked[i]
            || (s && bucket < s->buckets() && s->bucketOrigin(bucket) == origin && s->holds(bucket, r.x.data(), r.y.data(), r.count));
        r.answer = holds ? PlotSummary::kChecked : PlotSummary::kGiven;
    }
    lock.lock();
    scratch = std::move(d);
    // Samples not read are kept so: the paint reading them tells it, as one reading them itself.
    for (size_t i = 0; i < asks.size(); ++i)
        keepLineRead(asks[i].line, origin, std::move(reads[i]));
    return given == PlotSummary::kGiven;
}

void ViewerRecording::stop()
{
    {
        std::lock_guard<std::shared_mutex> lock(m_mutex);
        m_stop = true;
        m_more = nullptr;
        m_queue.clear();
    }
    m_wake.notify_all();
    for (std::thread &worker : m_workers)
        worker.join();
    m_workers.clear();
}

bool ViewerRecording::decode(Decoder &decoder, qint64 bucket, Decoded &out)
{
    if (bucket < 0 || bucket >= qint64(m_marks.size()))
        return fail(tr("plotted record %1 of %2 was not loaded.").arg(bucket * kMarkEvery).arg(m_fileName));
    ++m_decodes;
    const Mark &m = m_marks[size_t(bucket)];
    if (!decoder.data->restoreDecodingState(stateAt(bucket)))
        return fail(tr("the decoder's state at plotted record %1 of %2 cannot be restored.")
                        .arg(bucket * kMarkEvery)
                        .arg(m_fileName));
    const bool records = m_kind == Kind::Records;
    if (records ? !decoder.reader->resume(m.position, m.recordsRead) : !decoder.file.seek(m.position))
        return fail(tr("%1 cannot be read again at byte %2: %3").arg(m_fileName).arg(m.position).arg(decoder.file.errorString()));
    const qint64 first = bucket * kMarkEvery, count = qMin<qint64>(kMarkEvery, m_points - first);
    out.count = 0;
    // Every value of the records decoded is written below; only a short last bucket has room
    // left, which holds no value.
    if (count < kMarkEvery)
        for (int line = 0; line < m_lineCount; ++line)
            std::fill(out.values + line * kMarkEvery + count, out.values + (line + 1) * kMarkEvery,
                      std::numeric_limits<double>::quiet_NaN());
    std::fill(out.whole, out.whole + m_lineCount, char(1));
    std::vector<double> row(static_cast<size_t>(m_lineCount));
    qint64 recordsRead = m.recordsRead;
    while (out.count < count) {
        bool read = false;
        if (records) {
            read = decoder.reader->next();
        } else {
            P_RunAdcDataPl record;
            read = decoder.file.read(reinterpret_cast<char *>(&record), sizeof record) == qint64(sizeof record);
            if (read)
                decoder.data->setAdcData(record);
        }
        if (!read) {
            const QString why = records && decoder.reader->failed() ? decoder.reader->errorString() : tr("the file ends before it.");
            return fail(tr("record %1 of %2 cannot be read again: %3").arg(recordsRead + 1).arg(m_fileName, why));
        }
        ++recordsRead;
        const P_Data &d = decoder.data->currentData;
        if (!d.isComplete())
            continue;
        lineValues(decoder, first + out.count, row.data());
        for (int line = 0; line < m_lineCount; ++line) {
            const double v = row[size_t(line)];
            out.values[size_t(line) * kMarkEvery + size_t(out.count)] = v;
            if (!std::isfinite(v))
                out.whole[line] = 0;
        }
        out.x[out.count] = sampleTime(d.packetCount, m_fOut);
        ++out.count;
    }
    // Each line whose samples here are the bucket's records whole (it has had a value in every
    // record up to them) is checked against its summary now, while the values are at hand.
    std::fill(out.checked, out.checked + m_lineCount, char(0));
    for (int line = 0; line < m_lineCount && line < int(m_summaries.size()); ++line) {
        const std::shared_ptr<const PlotSummary> s = m_summaries[size_t(line)].lock();
        // The line's bucket of samples that begins with this bucket's first record, where one
        // does: after a stretch without values, not the bucket of the same number.
        const qint64 before = samplesBefore(line, bucket);
        const qint64 own = before < 0 ? bucket : before % kMarkEvery == 0 ? before / kMarkEvery : -1;
        if (out.whole[line] && s && own >= 0 && own < s->buckets() && s->bucketOrigin(own) == first
            && qMin<qint64>(PlotSummary::kBucket, s->size() - own * PlotSummary::kBucket) == out.count)
            out.checked[line] = s->holds(own, out.x, out.values + size_t(line) * kMarkEvery, out.count) ? 1 : 0;
    }
    return true;
}

void ViewerRecording::forgetDecoded()
{
    std::lock_guard<std::shared_mutex> lock(m_mutex);
    for (auto &entry : m_cache)
        letGo(std::move(entry.second));
    m_cache.clear();
    m_lru.clear();
    m_cacheBytes = 0;
    for (auto &entry : m_cuts) {
        m_cutsAt[size_t(entry.first)].store(nullptr, std::memory_order_relaxed);
        dropCuts(entry.second);
    }
    m_cuts.clear();
    m_lineReads.clear();
    m_lineReadBytes = 0;
}

qint64 ViewerRecording::bytes() const
{
    std::lock_guard<std::shared_mutex> lock(m_mutex);
    qint64 n = qint64(m_marks.capacity() * sizeof(Mark)) + qint64(m_deltas.capacity()) + m_cacheBytes + m_spareBytes
        + m_cutsBytes + m_lineReadBytes;
    for (const QByteArray &b : m_bases)
        n += b.capacity() + qint64(sizeof b);
    for (const std::vector<quint32> &counts : m_lineCounts)
        n += qint64(counts.capacity() * sizeof(quint32));
    return n;
}

QByteArray ViewerRecording::loadedPieces(QFile &file) const
{
    QByteArray pieces;
    if (m_size <= qint64(kPieces) * kPieceBytes) {
        if (!file.seek(0))
            return QByteArray();
        pieces = file.read(m_size);
    } else {
        for (int k = 0; k < kPieces; ++k) {
            if (!file.seek((m_size - kPieceBytes) * k / (kPieces - 1)))
                return QByteArray();
            pieces += file.read(kPieceBytes);
        }
    }
    // A short read is no sample of the bytes: it never matches.
    return pieces.size() == qMin(m_size, qint64(kPieces) * kPieceBytes) ? pieces : QByteArray();
}

bool ViewerRecording::sameFile()
{
    const QFileInfo now(m_fileName);
    if (!now.exists() || inodeOf(m_fileName) != m_inode)
        return false;
    const qint64 size = now.size();
    const QDateTime modified = now.lastModified();
    if (size == m_size && modified == m_modified)
        return true;
    if (size <= m_size)
        return false;
    if (size == m_grownSize && modified == m_grownModified)
        return true;
    // Longer: the loaded bytes are compared where they were sampled, once for every size and
    // time the file is found with.
    QFile file(m_fileName);
    if (m_pieces.isNull() || !file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray pieces = loadedPieces(file);
    if (pieces.isNull() || pieces != m_pieces)
        return false;
    m_grownSize = size;
    m_grownModified = modified;
    return true;
}

bool ViewerRecording::fileHolds()
{
    // The lines of a view miss buckets side by side, and each would look at the file again.
    const quint64 view = m_view.load(std::memory_order_relaxed);
    if (m_viewing && m_fileView.load(std::memory_order_acquire) == view)
        return !failed();
    if (!fileUnchanged())
        return false;
    if (m_viewing)
        m_fileView.store(view, std::memory_order_release);
    return true;
}

bool ViewerRecording::fileUnchanged()
{
    std::lock_guard<std::mutex> lock(m_fileMutex);
    if (failed())
        return false;
    if (sameFile())
        return true;
    m_grownSize = 0;
    return fail(tr("%1 has changed or is gone since it was loaded: open it again to see it as it is now.").arg(m_fileName));
}

bool ViewerRecording::failed() const
{
    std::lock_guard<std::mutex> lock(m_errorMutex);
    return !m_error.isEmpty();
}

QString ViewerRecording::errorString() const
{
    std::lock_guard<std::mutex> lock(m_errorMutex);
    return m_error;
}

bool ViewerRecording::fail(const QString &why)
{
    std::lock_guard<std::mutex> lock(m_errorMutex);
    if (m_error.isEmpty())
        m_error = why;
    return false;
}

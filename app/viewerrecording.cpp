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

#include <QFileInfo>

#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Every sixteenth mark keeps its state whole; the others keep the bytes they differ in.
constexpr qint64 kBaseEvery = 16;
// Runs of differing bytes closer than this are kept as one: a run costs four bytes of head.
constexpr int kJoinGap = 8;
// The decoded buckets kept: one for every pixel-column edge of a wide view two thousand pixels
// wide, however many lines a bucket holds, so that drawing one line after another decodes each
// bucket once (a view that needed more would decode its buckets again for every line); and no
// more than half a gigabyte.
constexpr size_t kCacheBuckets = 2048;
constexpr qint64 kCacheBytes = qint64(512) << 20;

quint64 inodeOf(const QString &fileName)
{
    struct stat st;
    if (::stat(QFile::encodeName(fileName).constData(), &st) != 0)
        return 0;
    return quint64(st.st_ino);
}

} // namespace

ViewerRecording::ViewerRecording() = default;

ViewerRecording::~ViewerRecording()
{
    // The reader refers to the decoder, which refers to the parameters.
    m_reader.reset();
    m_data.reset();
    m_param.reset();
}

bool ViewerRecording::open(const QString &fileName, quint8 programType, Kind kind, int fOut)
{
    m_fileName = fileName;
    m_kind = kind;
    m_fOut = fOut;
    m_programType = programType;
    m_file.setFileName(fileName);
    if (!m_file.open(QIODevice::ReadOnly))
        return fail(tr("%1 cannot be read again: %2").arg(fileName, m_file.errorString()));
    const QFileInfo info(fileName);
    m_size = info.size();
    m_modified = info.lastModified();
    m_inode = inodeOf(fileName);
    // A decoder of its own, set up as the load's: the parameters beside the recording, the
    // program type of the settings, and the format the reader finds.
    m_param = std::make_unique<PParam>();
    if (!PRecordingReader::loadParameters(fileName, *m_param))
        return fail(tr("the parameter file of %1 cannot be read again.").arg(fileName));
    m_param->setU8(ParamOffset::programType, programType);
    m_data = std::make_unique<PData>(m_param.get(), nullptr);
    m_data->curParamChanged();
    m_data->resetData();
    m_magDevice = m_param->isNotVgNorQuellMDevice();
    if (kind == Kind::Records) {
        m_reader = std::make_unique<PRecordingReader>(*m_data);
        if (!m_reader->open(m_file))
            return fail(tr("%1: %2").arg(fileName, m_reader->errorString()));
        m_format = m_reader->format();
    }
    return true;
}

void ViewerRecording::mark(qint64 point, qint64 position, qint64 recordsRead, const QByteArray &state)
{
    if (point != qint64(m_marks.size()) * kMarkEvery)
        return;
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

void ViewerRecording::lineValues(qint64 point, double *out) const
{
    const P_Data &data = m_data->currentData;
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
        const auto context = PlotLineContext::from(*m_param, m_programType, quint8(m_format));
        const PlotLineValues values = plotLineValues(data, context, quint8(m_format));
        put(values.constData(), int(values.size()), nullptr);
    } else {
        PlotCurveValues values;
        if (m_format == odfUDD)
            uddCurveValues(data, m_data->uddContentFlags, m_magDevice, values);
        else
            vapkCurveValues(data, m_data->vapkContentFlags, values);
        // The lines the curves went to when the load plotted this record.
        auto after = std::upper_bound(m_routes.cbegin(), m_routes.cend(), point,
                                      [](qint64 p, const auto &route) { return p < route.first; });
        put(values.constData(), int(values.size()), after == m_routes.cbegin() ? nullptr : &std::prev(after)->second);
    }
}

PlotSummary::Reader ViewerRecording::reader(const std::shared_ptr<ViewerRecording> &recording, int line)
{
    return [recording, line](qint64 from, qint64 to, qint64 origin, double *x, double *y) {
        return recording->readLine(line, from, to, origin, x, y);
    };
}

bool ViewerRecording::readLine(int line, qint64 from, qint64 to, qint64 origin, double *x, double *y)
{
    if (origin < 0 || line < 0 || line >= m_lineCount)
        return false;
    // The line's samples are the plotted records from the origin on where it got a value.
    const qint64 need = to - from;
    qint64 got = 0;
    for (qint64 p = origin; got < need && p < m_points;) {
        const Decoded *d = decoded(p / kMarkEvery);
        if (!d)
            return false;
        const double *values = d->values.data() + size_t(line) * kMarkEvery;
        qint64 k = p % kMarkEvery;
        for (; k < d->count && got < need; ++k) {
            if (std::isfinite(values[k])) {
                x[got] = d->x[size_t(k)];
                y[got] = values[k];
                ++got;
            }
        }
        p = (p / kMarkEvery) * kMarkEvery + k;
        if (k < kMarkEvery)
            break;
    }
    return got == need;
}

const ViewerRecording::Decoded *ViewerRecording::decoded(qint64 bucket)
{
    auto it = m_cache.find(bucket);
    if (it != m_cache.end()) {
        m_lru.splice(m_lru.begin(), m_lru, it->second.used);
        return &it->second;
    }
    if (failed() || !fileUnchanged())
        return nullptr;
    Decoded d;
    if (!decode(bucket, d))
        return nullptr;
    const qint64 size = qint64(d.x.capacity() + d.values.capacity()) * qint64(sizeof(double));
    while ((m_cacheBytes + size > kCacheBytes || m_cache.size() >= kCacheBuckets) && !m_lru.empty()) {
        auto old = m_cache.find(m_lru.back());
        m_cacheBytes -= qint64(old->second.x.capacity() + old->second.values.capacity()) * qint64(sizeof(double));
        m_cache.erase(old);
        m_lru.pop_back();
    }
    m_lru.push_front(bucket);
    d.used = m_lru.begin();
    m_cacheBytes += size;
    return &m_cache.emplace(bucket, std::move(d)).first->second;
}

bool ViewerRecording::decode(qint64 bucket, Decoded &out)
{
    if (bucket < 0 || bucket >= qint64(m_marks.size()))
        return fail(tr("plotted record %1 of %2 was not loaded.").arg(bucket * kMarkEvery).arg(m_fileName));
    const Mark &m = m_marks[size_t(bucket)];
    if (!m_data->restoreDecodingState(stateAt(bucket)))
        return fail(tr("the decoder's state at plotted record %1 of %2 cannot be restored.")
                        .arg(bucket * kMarkEvery)
                        .arg(m_fileName));
    const bool records = m_kind == Kind::Records;
    if (records ? !m_reader->resume(m.position, m.recordsRead) : !m_file.seek(m.position))
        return fail(tr("%1 cannot be read again at byte %2: %3").arg(m_fileName).arg(m.position).arg(m_file.errorString()));
    const qint64 first = bucket * kMarkEvery, count = qMin<qint64>(kMarkEvery, m_points - first);
    out.count = 0;
    out.x.assign(size_t(count), 0.0);
    out.values.assign(size_t(m_lineCount) * kMarkEvery, std::numeric_limits<double>::quiet_NaN());
    std::vector<double> row(static_cast<size_t>(m_lineCount));
    qint64 recordsRead = m.recordsRead;
    while (out.count < count) {
        bool read = false;
        if (records) {
            read = m_reader->next();
        } else {
            P_RunAdcDataPl record;
            read = m_file.read(reinterpret_cast<char *>(&record), sizeof record) == qint64(sizeof record);
            if (read)
                m_data->setAdcData(record);
        }
        if (!read) {
            const QString why = records && m_reader->failed() ? m_reader->errorString() : tr("the file ends before it.");
            return fail(tr("record %1 of %2 cannot be read again: %3").arg(recordsRead + 1).arg(m_fileName, why));
        }
        ++recordsRead;
        const P_Data &d = m_data->currentData;
        if (!d.isComplete())
            continue;
        lineValues(first + out.count, row.data());
        for (int line = 0; line < m_lineCount; ++line)
            out.values[size_t(line) * kMarkEvery + size_t(out.count)] = row[size_t(line)];
        out.x[size_t(out.count)] = sampleTime(d.packetCount, m_fOut);
        ++out.count;
    }
    return true;
}

void ViewerRecording::forgetDecoded()
{
    m_cache.clear();
    m_lru.clear();
    m_cacheBytes = 0;
}

qint64 ViewerRecording::bytes() const
{
    qint64 n = qint64(m_marks.capacity() * sizeof(Mark)) + qint64(m_deltas.capacity()) + m_cacheBytes;
    for (const QByteArray &b : m_bases)
        n += b.capacity() + qint64(sizeof b);
    return n;
}

bool ViewerRecording::sameFile() const
{
    const QFileInfo now(m_fileName);
    return now.exists() && now.size() == m_size && now.lastModified() == m_modified && inodeOf(m_fileName) == m_inode;
}

bool ViewerRecording::fileUnchanged()
{
    if (failed())
        return false;
    if (sameFile())
        return true;
    return fail(tr("%1 has changed or is gone since it was loaded: open it again to see it as it is now.").arg(m_fileName));
}

bool ViewerRecording::fail(const QString &why)
{
    if (m_error.isEmpty())
        m_error = why;
    return false;
}

#include "decoding/pdatamath.h"

#include "decoding/pdatafields.h"
#include "support/numeric.h"

#include <cmath>
#include <cstddef>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

template <typename T>
T readAt(const unsigned char *base, int offset)
{
    T v;
    std::memcpy(&v, base + offset, sizeof v);
    return v;
}

template <typename T>
void writeAt(unsigned char *base, int offset, T v)
{
    std::memcpy(base + offset, &v, sizeof v);
}

void writeBits(unsigned char *base, int offset, PDataFieldType type, quint64 v)
{
    switch (type) {
    case PDataFieldType::U8: writeAt<quint8>(base, offset, quint8(v)); break;
    case PDataFieldType::U16: writeAt<quint16>(base, offset, quint16(v)); break;
    default: writeAt<quint32>(base, offset, quint32(v)); break;
    }
}

void writeInteger(unsigned char *base, int offset, PDataFieldType type, qint64 v)
{
    switch (type) {
    case PDataFieldType::U8: writeAt<quint8>(base, offset, quint8(v)); break;
    case PDataFieldType::U16: writeAt<quint16>(base, offset, quint16(v)); break;
    case PDataFieldType::U32: writeAt<quint32>(base, offset, quint32(v)); break;
    default: writeAt<qint32>(base, offset, qint32(v)); break;
    }
}

// Where each field's bytes lie in a run of records: whole P_Data records, or the short form
// the averaging window keeps (see compactPDataRecord).
struct RecordLayout
{
    int stride;
    bool compact;
};

// The short form: the record up to the wave spectrum, the one spectrum slot the record names,
// and the record from the air data on. What lies between is carried into no mean.
constexpr int kCompactHeadEnd = int(offsetof(P_Data, waveSpectrum));
constexpr int kSlotBytes = int(sizeof(P_Data::waveSpectrum[0]));
constexpr int kCompactTailStart = int(offsetof(P_Data, staticPressure));
constexpr int kCompactSize = kCompactHeadEnd + kSlotBytes + int(sizeof(P_Data)) - kCompactTailStart;
static_assert(offsetof(P_Data, spectrumSync) < offsetof(P_Data, waveSpectrum)
                  && offsetof(P_Data, dirSpectrum) < offsetof(P_Data, staticPressure),
              "the short record form keeps every field a mean carries");

int compactPlace(int offset)
{
    return offset < kCompactHeadEnd ? offset : offset - kCompactTailStart + kCompactHeadEnd + kSlotBytes;
}

// One element of a field as the mean of one format treats it, or a run of neighbouring fields
// that all take the last record's value or that are all doubles of a plain mean (size is then
// the run's bytes).
struct MeanStep
{
    int offset;
    int place;  // the offset in the short form
    PDataFieldType type;
    PDataMeanRule rule;
    int size;
};

// The steps of a format's mean: the field table is walked once per format, not once per mean.
// Formats past 127 share the last entry: no format-restricted row applies to them.
constexpr int kPlanFormats = 129;
constexpr int kMaxSumRun = 32;

const std::vector<MeanStep> &meanPlan(int format)
{
    static std::vector<MeanStep> plans[kPlanFormats];
    static std::once_flag built[kPlanFormats];
    const int index = format >= 0 && format < kPlanFormats - 1 ? format : kPlanFormats - 1;
    std::call_once(built[index], [index] {
        const int id = index < kPlanFormats - 1 ? index : -1;
        std::vector<MeanStep> &plan = plans[index];
        const PDataField *fields = pDataFields();
        for (int i = 0; i < pDataFieldCount(); ++i) {
            const PDataField &f = fields[i];
            if (f.rule == PDataMeanRule::Zero || (f.formats && !f.formats->contains(id)))
                continue;
            if (f.rule == PDataMeanRule::SpectrumSlot) {
                plan.push_back({f.offset, compactPlace(f.offset), f.type, f.rule, 0});
                continue;
            }
            const int size = pDataFieldTypeSize(f.type);
            if (f.rule == PDataMeanRule::Last) {
                const int bytes = size * f.count;
                MeanStep *previous = plan.empty() ? nullptr : &plan.back();
                if (previous && previous->rule == PDataMeanRule::Last
                    && previous->offset + previous->size == f.offset
                    && previous->place + previous->size == compactPlace(f.offset))
                    previous->size += bytes;
                else
                    plan.push_back({f.offset, compactPlace(f.offset), f.type, f.rule, bytes});
                continue;
            }
            for (int e = 0; e < f.count; ++e) {
                const int offset = f.offset + e * size;
                // Neighbouring doubles averaged alike are summed as one run, record by record.
                MeanStep *previous = plan.empty() ? nullptr : &plan.back();
                if (f.rule == PDataMeanRule::Sum && f.type == PDataFieldType::F64 && previous
                    && previous->rule == PDataMeanRule::Sum && previous->type == PDataFieldType::F64
                    && previous->offset + previous->size == offset
                    && previous->place + previous->size == compactPlace(offset)
                    && previous->size < kMaxSumRun * 8)
                    previous->size += size;
                else
                    plan.push_back({offset, compactPlace(offset), f.type, f.rule, size});
            }
        }
    });
    return plans[index];
}

// One element of every record folded into one value, record by record in order.
template <typename T, typename Acc, typename Op>
Acc fold(const unsigned char *at, int n, int stride, Op op)
{
    Acc acc = 0;
    for (int r = 0; r < n; ++r)
        acc = op(acc, readAt<T>(at + r * stride, 0));
    return acc;
}

template <typename T>
quint64 orOf(const unsigned char *at, int n, int stride)
{
    return fold<T, quint64>(at, n, stride, [](quint64 acc, T v) { return acc | v; });
}

template <typename T>
qint64 integerSum(const unsigned char *at, int n, int stride)
{
    return fold<T, qint64>(at, n, stride, [](qint64 acc, T v) { return acc + v; });
}

double angleMean(const unsigned char *at, int n, int stride, PDataMeanRule rule)
{
    const bool degrees = rule == PDataMeanRule::AngleDeg360 || rule == PDataMeanRule::AngleDeg180;
    const double ref = readAt<double>(at, 0);
    double sum = 0.0;
    for (int r = 0; r < n; ++r) {
        const double a = readAt<double>(at + r * stride, 0);
        sum += degrees ? unwrapDeg(a, ref) : unwrapRad(a, ref);
    }
    const double mean = sum / n;
    switch (rule) {
    case PDataMeanRule::AngleDeg360: return normalizeDeg360(mean);
    case PDataMeanRule::AngleDeg180: return normalizeDeg180(mean);
    case PDataMeanRule::AngleRad2Pi: return normalizeRad2Pi(mean);
    default: return normalizeRadPi(mean);
    }
}

void copySpectrumSlots(const unsigned char *base, int n, const RecordLayout &layout, P_Data &result)
{
    const int syncPlace = layout.compact ? compactPlace(int(offsetof(P_Data, spectrumSync)))
                                         : int(offsetof(P_Data, spectrumSync));
    for (int r = 0; r < n; ++r) {
        const unsigned char *record = base + r * layout.stride;
        const int slot = record[syncPlace];
        // A record from anywhere but the wave decoders may name a slot that does not exist.
        if (slot >= kWaveSpectrumSlots)
            continue;
        const int offset = int(offsetof(P_Data, waveSpectrum)) + slot * kSlotBytes;
        const unsigned char *from = layout.compact ? record + kCompactHeadEnd : record + offset;
        std::memcpy(reinterpret_cast<unsigned char *>(&result) + offset, from, size_t(kSlotBytes));
    }
}

// The mean of n records that follow each other at base, into a record of 0 bytes.
void averageRecords(const unsigned char *base, int n, const RecordLayout &layout, int format, P_Data &result)
{
    unsigned char *out = reinterpret_cast<unsigned char *>(&result);
    const int stride = layout.stride;
    const unsigned char *last = base + (n - 1) * stride;
    for (const MeanStep &step : meanPlan(format)) {
        const int offset = step.offset;
        const int place = layout.compact ? step.place : step.offset;
        const unsigned char *at = base + place;
        switch (step.rule) {
        case PDataMeanRule::SpectrumSlot:
            copySpectrumSlots(base, n, layout, result);
            break;
        case PDataMeanRule::Or: {
            quint64 bits = 0;
            switch (step.type) {
            case PDataFieldType::U8: bits = orOf<quint8>(at, n, stride); break;
            case PDataFieldType::U16: bits = orOf<quint16>(at, n, stride); break;
            default: bits = orOf<quint32>(at, n, stride); break;
            }
            writeBits(out, offset, step.type, bits);
            break;
        }
        case PDataMeanRule::Last:
            std::memcpy(out + offset, last + place, size_t(step.size));
            break;
        case PDataMeanRule::Sum:
            if (step.type == PDataFieldType::F32) {
                // A float field stays in single precision, its sum too.
                const float sum = fold<float, float>(at, n, stride, [](float acc, float v) { return acc + v; });
                writeAt<float>(out, offset, sum / float(n));
            } else {
                // Each double summed in record order, as alone.
                const int count = step.size / 8;
                double sums[kMaxSumRun] = {};
                for (int r = 0; r < n; ++r) {
                    const unsigned char *record = at + r * stride;
                    for (int k = 0; k < count; ++k)
                        sums[k] += readAt<double>(record, k * 8);
                }
                for (int k = 0; k < count; ++k)
                    writeAt<double>(out, offset + k * 8, sums[k] / n);
            }
            break;
        case PDataMeanRule::IntSum: {
            // 64-bit: a thousand 32-bit values cannot wrap; the quotient fits the field again.
            qint64 sum = 0;
            switch (step.type) {
            case PDataFieldType::U8: sum = integerSum<quint8>(at, n, stride); break;
            case PDataFieldType::U16: sum = integerSum<quint16>(at, n, stride); break;
            case PDataFieldType::U32: sum = integerSum<quint32>(at, n, stride); break;
            default: sum = integerSum<qint32>(at, n, stride); break;
            }
            writeInteger(out, offset, step.type, sum / n);
            break;
        }
        case PDataMeanRule::AngleDeg360:
        case PDataMeanRule::AngleDeg180:
        case PDataMeanRule::AngleRad2Pi:
        case PDataMeanRule::AngleRadPi:
            writeAt<double>(out, offset, angleMean(at, n, stride, step.rule));
            break;
        default:
            break;
        }
    }
}

} // namespace

P_Data averagePDataList(const QList<P_Data> &list, int format)
{
    P_Data result = zeroPData();
    if (!list.isEmpty())
        averageRecords(reinterpret_cast<const unsigned char *>(list.constData()), int(list.size()),
                       RecordLayout{int(sizeof(P_Data)), false}, format, result);
    return result;
}

int compactPDataRecordSize()
{
    return kCompactSize;
}

void compactPDataRecord(const P_Data &record, unsigned char *to)
{
    const unsigned char *from = reinterpret_cast<const unsigned char *>(&record);
    std::memcpy(to, from, size_t(kCompactHeadEnd));
    const int slot = record.spectrumSync;
    if (slot < kWaveSpectrumSlots)
        std::memcpy(to + kCompactHeadEnd, from + offsetof(P_Data, waveSpectrum) + size_t(slot) * kSlotBytes,
                    size_t(kSlotBytes));
    std::memcpy(to + kCompactHeadEnd + kSlotBytes, from + kCompactTailStart,
                sizeof(P_Data) - size_t(kCompactTailStart));
}

void averageCompactPDataRecords(const unsigned char *records, int count, int format, P_Data &result)
{
    std::memset(static_cast<void *>(&result), 0, sizeof result);
    if (count > 0)
        averageRecords(records, count, RecordLayout{kCompactSize, true}, format, result);
}

void expireFireValues(P_Data &d, quint16 fOut)
{
    const quint32 counter = quint32(d.fireCounter);
    if (counter == 0)
        return;
    if (counter <= fOut) {
        d.fireCounter = qint32(counter + 1);
        return;
    }
    for (int i = 0; i < 3; ++i)
        d.fireValue[i] = kNoFireValue;
    d.fireCounter = 0;
}

void takeReferencePosition(P_Data &d)
{
    d.refGnssLat = d.gnssLat;
    d.refGnssLon = d.gnssLon;
    d.refGnssHeight = d.gnssHeight;
    d.refLat = d.latitude;
    d.refLon = d.longitude;
    d.refHeight = d.height;
}

void updateLocalOffsets(P_Data &d)
{
    const double r = kLocalOffsetEarthRadius;
    d.gnssNorthOffset = degToRad(d.gnssLat - d.refGnssLat) * r;
    d.gnssEastOffset = std::cos(degToRad(d.gnssLat)) * degToRad(d.gnssLon - d.refGnssLon) * r;
    d.gnssUpOffset = d.gnssHeight - d.refGnssHeight;
    d.northOffset = degToRad(d.latitude - d.refLat) * r;
    d.eastOffset = std::cos(degToRad(d.latitude)) * degToRad(d.longitude - d.refLon) * r;
    d.upOffset = d.height - d.refHeight;
}

void updateGnssVelocity(P_Data &d)
{
    const double speed = d.gnssHorSpeed;
    const double track = degToRad(d.gnssTrack);
    d.gnssVelNorth = speed * std::cos(track);
    d.gnssVelEast = speed * std::sin(track);
    d.gnssVelUp = d.gnssVertSpeed;
}

double referencePressureAt(bool sensorEnabled, double measuredPressure, double height)
{
    if (!sensorEnabled)
        return kStandardPressure;
    // A pressure of 0 (nothing computed yet) or a height at or above 44330 m would make the
    // reference 0, infinite or NaN, and every altitude against it infinite.
    const double base = 1.0 - height / 44330.0;
    if (!(measuredPressure > 0.0) || !std::isfinite(measuredPressure) || !(base > 0.0))
        return kStandardPressure;
    const double p0 = measuredPressure / std::pow(base, 5.255);
    return std::isfinite(p0) && p0 > 0.0 ? p0 : kStandardPressure;
}

double usableReferencePressure(double refPressure)
{
    return refPressure > 0.0 && std::isfinite(refPressure) ? refPressure : kStandardPressure;
}

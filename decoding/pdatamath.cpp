#include "decoding/pdatamath.h"

#include "decoding/pdatafields.h"
#include "support/numeric.h"

#include <cmath>
#include <cstring>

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

quint64 readBits(const unsigned char *base, int offset, PDataFieldType type)
{
    switch (type) {
    case PDataFieldType::U8: return readAt<quint8>(base, offset);
    case PDataFieldType::U16: return readAt<quint16>(base, offset);
    default: return readAt<quint32>(base, offset);
    }
}

void writeBits(unsigned char *base, int offset, PDataFieldType type, quint64 v)
{
    switch (type) {
    case PDataFieldType::U8: writeAt<quint8>(base, offset, quint8(v)); break;
    case PDataFieldType::U16: writeAt<quint16>(base, offset, quint16(v)); break;
    default: writeAt<quint32>(base, offset, quint32(v)); break;
    }
}

qint64 readInteger(const unsigned char *base, int offset, PDataFieldType type)
{
    switch (type) {
    case PDataFieldType::U8: return readAt<quint8>(base, offset);
    case PDataFieldType::U16: return readAt<quint16>(base, offset);
    case PDataFieldType::U32: return readAt<quint32>(base, offset);
    default: return readAt<qint32>(base, offset);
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

double angleMean(const QList<P_Data> &list, int offset, PDataMeanRule rule)
{
    const bool degrees = rule == PDataMeanRule::AngleDeg360 || rule == PDataMeanRule::AngleDeg180;
    const double ref = readAt<double>(reinterpret_cast<const unsigned char *>(&list.first()), offset);
    double sum = 0.0;
    for (const P_Data &r : list) {
        const double a = readAt<double>(reinterpret_cast<const unsigned char *>(&r), offset);
        sum += degrees ? unwrapDeg(a, ref) : unwrapRad(a, ref);
    }
    const double mean = sum / list.size();
    switch (rule) {
    case PDataMeanRule::AngleDeg360: return normalizeDeg360(mean);
    case PDataMeanRule::AngleDeg180: return normalizeDeg180(mean);
    case PDataMeanRule::AngleRad2Pi: return normalizeRad2Pi(mean);
    default: return normalizeRadPi(mean);
    }
}

void copySpectrumSlots(const QList<P_Data> &list, P_Data &result)
{
    const int slotBytes = int(sizeof result.waveSpectrum[0]);
    for (const P_Data &r : list) {
        const int slot = r.spectrumSync;
        // A record from anywhere but the wave decoders may name a slot that does not exist.
        if (slot < 0 || slot >= kWaveSpectrumSlots)
            continue;
        const int offset = int(offsetof(P_Data, waveSpectrum)) + slot * slotBytes;
        std::memcpy(reinterpret_cast<unsigned char *>(&result) + offset,
                    reinterpret_cast<const unsigned char *>(&r) + offset, size_t(slotBytes));
    }
}

} // namespace

P_Data averagePDataList(const QList<P_Data> &list, int format)
{
    P_Data result = zeroPData();
    const int n = list.size();
    if (n == 0)
        return result;

    unsigned char *out = reinterpret_cast<unsigned char *>(&result);
    const unsigned char *last = reinterpret_cast<const unsigned char *>(&list.last());
    const PDataField *fields = pDataFields();
    for (int i = 0; i < pDataFieldCount(); ++i) {
        const PDataField &f = fields[i];
        if (f.rule == PDataMeanRule::Zero || (f.formats && !f.formats->contains(format)))
            continue;
        if (f.rule == PDataMeanRule::SpectrumSlot) {
            copySpectrumSlots(list, result);
            continue;
        }
        const int size = pDataFieldTypeSize(f.type);
        for (int e = 0; e < f.count; ++e) {
            const int offset = f.offset + e * size;
            switch (f.rule) {
            case PDataMeanRule::Or: {
                quint64 bits = 0;
                for (const P_Data &r : list)
                    bits |= readBits(reinterpret_cast<const unsigned char *>(&r), offset, f.type);
                writeBits(out, offset, f.type, bits);
                break;
            }
            case PDataMeanRule::Last:
                std::memcpy(out + offset, last + offset, size_t(size));
                break;
            case PDataMeanRule::Sum:
                if (f.type == PDataFieldType::F32) {
                    float sum = 0.0f;
                    for (const P_Data &r : list)
                        sum += readAt<float>(reinterpret_cast<const unsigned char *>(&r), offset);
                    writeAt<float>(out, offset, sum / float(n));
                } else {
                    double sum = 0.0;
                    for (const P_Data &r : list)
                        sum += readAt<double>(reinterpret_cast<const unsigned char *>(&r), offset);
                    writeAt<double>(out, offset, sum / n);
                }
                break;
            case PDataMeanRule::IntSum: {
                // 64-bit: a thousand 32-bit values cannot wrap; the quotient fits the field again.
                qint64 sum = 0;
                for (const P_Data &r : list)
                    sum += readInteger(reinterpret_cast<const unsigned char *>(&r), offset, f.type);
                writeInteger(out, offset, f.type, sum / n);
                break;
            }
            case PDataMeanRule::AngleDeg360:
            case PDataMeanRule::AngleDeg180:
            case PDataMeanRule::AngleRad2Pi:
            case PDataMeanRule::AngleRadPi:
                writeAt<double>(out, offset, angleMean(list, offset, f.rule));
                break;
            default:
                break;
            }
        }
    }
    return result;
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

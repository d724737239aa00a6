/*
 * Packs the time status, the milliseconds and the body of a raw-IMU message into the record, one
 * behind the other.
 */
#include "decoding/spanrawimu.h"

#include <cstring>

namespace {

constexpr int kTimeStatusOffset = 13;
constexpr int kMillisecondsOffset = 16;
constexpr int kBodyOffset = 28;
constexpr int kBodySize = 40;

} // namespace

bool toSPANRawIMUExtendedPL(SPAN_RawIMU_Extended_PL &record, const QByteArray &message)
{
    // The copies write at fixed offsets 1 and 5, so the record must have no padding.
    static_assert(sizeof(SPAN_RawIMU_Extended_PL) == 5 + kBodySize, "time status, time, body");
    if (message.size() < kBodyOffset + kBodySize)
        return false;
    const char *m = message.constData();
    char *out = reinterpret_cast<char *>(&record);
    out[0] = m[kTimeStatusOffset];
    std::memcpy(out + 1, m + kMillisecondsOffset, 4);
    std::memcpy(out + 5, m + kBodyOffset, kBodySize);
    return true;
}

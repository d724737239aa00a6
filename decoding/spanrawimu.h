#ifndef SPANRAWIMU_H
#define SPANRAWIMU_H

#include "decoding/payloadrecords.h"

#include <QtCore/QByteArray>

// Bytes of a NovAtel raw-IMU message with its long header: 28-byte header, 40-byte body,
// 4-byte CRC.
constexpr int kSpanRawImuMessageSize = 72;

// Builds the 45-byte record of format 45 from a raw-IMU message: the header's time status
// (byte 13) and milliseconds of the week (offset 16), then the 40-byte body unchanged.
// A message too short to hold the body is refused and leaves the record as it was.
bool toSPANRawIMUExtendedPL(SPAN_RawIMU_Extended_PL &record, const QByteArray &message);

#endif // SPANRAWIMU_H

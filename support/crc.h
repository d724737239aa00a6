#ifndef CRC_H
#define CRC_H

#include <QtGlobal>

// NovAtel 32-bit CRC (reflected polynomial 0xEDB88320, initial 0, no final XOR) of the first
// `length` bytes; 0 for a length of 0 or less. The device link and the GNSS reader both check it.
quint32 novatelCrc32(int length, const char *bytes);
// The register `crc` carried on over `length` more bytes: novatelCrc32 of two pieces back to
// back is the second piece carried on from the first's.
quint32 novatelCrc32Continue(quint32 crc, int length, const char *bytes);
// The same register kept running over a stream, so that any span's CRC is had in a few steps
// without summing the span again: with run[i] the register over the stream's first i bytes,
// the register over bytes a .. b-1 (from 0) is run[b] ^ novatelCrc32Zeros(run[a], b - a),
// since the CRC starts at 0 and has no final XOR.
// Fills registers[i] with the register after bytes[0 .. i], starting from crc.
void novatelCrc32Running(quint32 crc, const char *bytes, qsizetype length, quint32 *registers);
// The register after `count` more zero bytes (count below 2^32), in at most four products
// whatever the count: three at most for any span of a NovAtel message.
quint32 novatelCrc32Zeros(quint32 crc, qint64 count);

#endif

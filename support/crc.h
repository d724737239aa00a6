#ifndef CRC_H
#define CRC_H

#include <QtGlobal>

// NovAtel 32-bit CRC (reflected polynomial 0xEDB88320, initial 0, no final XOR) of the first
// `length` bytes; 0 for a length of 0 or less. The device link and the GNSS reader both check it.
quint32 novatelCrc32(int length, const char *bytes);

#endif

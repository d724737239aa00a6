#pragma once

#include <QByteArray>
#include <QtGlobal>

// The device's binary frame: AA 55, type, identifier, 16-bit length (= size - 2), payload,
// 16-bit byte sum over everything from the type byte to the end of the payload.
// All multi-byte fields are little-endian.

constexpr quint8 kTelvSync1 = 0xAA;
constexpr quint8 kTelvSync2 = 0x55;
constexpr quint8 kTelvTypeHost = 0x00;   // frames the host builds, and the command frame
constexpr quint8 kTelvTypeDevice = 0x01; // every frame a device sends

constexpr int kTelvFrameHeaderSize = 6;   // sync, type, identifier, length
constexpr int kTelvFrameOverhead = 8;     // header and checksum
constexpr int kTelvCommandFrameSize = 9;  // TelvCommandFrame
constexpr int kTelvAckFrameSize = 10;     // acknowledgement of a command or a data frame
constexpr int kTelvListAckFrameSize = 16; // acknowledgement of a list frame
// Largest payload whose length word (payload + 6) still fits 16 bits.
constexpr int kTelvMaxPayload = 65529;

// The frame's sum rule over any bytes: bytes[first..last] inclusive, modulo 65536; 0 when
// last is below first or there are no bytes.
quint16 telvSum(const void *bytes, int first, int last);

// Frame of the given type (the host's 0x00 unless a device is imitated) and identifier around
// the payload. When checksum is given it receives the frame's checksum, the value the device's
// acknowledgement has to carry. A payload longer than kTelvMaxPayload cannot be framed: the
// result is empty and *checksum is left alone.
QByteArray buildTelvFrame(const QByteArray &payload, quint16 *checksum = nullptr, quint8 type = kTelvTypeHost,
                          quint8 identifier = 0x00);

// The 9-byte TelvCommandFrame of one command code: AA 55 00 00 07 00 code sum(2).
// Its checksum is 7 + code.
QByteArray buildTelvCommandFrame(quint8 command, quint16 *checksum = nullptr);
constexpr quint16 telvCommandChecksum(quint8 command) { return quint16(7 + command); }

// Frame checksum over offsets 2 .. size-3 of a frame of `size` bytes (low 16 bits of the sum).
quint16 telvFrameChecksum(const char *frame, int size);

// True for a device frame (type 0x01) of consistent length and good checksum.
bool isValidTelvFrame(const QByteArray &frame);
// Checksum test alone; anything shorter than 6 bytes fails it.
bool checkTelvFrameSum(const QByteArray &frame);
bool checkTelvFrameSum(const void *frame, int size);
// Bytes 6 .. size-3; empty for 8 bytes or fewer. The frame itself is not checked.
QByteArray telvFramePayload(const QByteArray &frame);

// A reply acknowledges the frame sent last when it is a valid 10-byte frame whose word at
// offset 6 is the checksum kept for that frame. The identifier is not examined.
bool isTelvAcknowledgement(const QByteArray &reply, quint16 checksum);
// The answer to a list write: a valid 16-byte frame carrying the list frame's checksum at
// offset 6, with the low three bits of byte 8 clear when the device took the list.
bool isTelvListAcknowledgement(const QByteArray &reply, quint16 checksum);

// Little-endian 16-bit word at pos; the caller guarantees pos + 1 < size.
inline quint16 telvWordAt(const QByteArray &bytes, int pos)
{
    return quint16(quint8(bytes.at(pos)) | (quint8(bytes.at(pos + 1)) << 8));
}

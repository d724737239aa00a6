#ifndef TESTDEVICEPROTOCOL_H
#define TESTDEVICEPROTOCOL_H

// The test device's own small protocol code. It deliberately shares nothing with the
// product's frame code, so a fault in one is caught by the other.

#include <QByteArray>
#include <QtGlobal>

namespace testdevice {

enum class FormatKind {
    None,       // no output the device can make
    Frame,      // device frame of fixed size
    UddFrame,   // device frame, payload from the user-defined-data list
    VapkFrame,  // device frame, payload sized by the packet code
    Sentence,   // text sentence(s)
    Foreign     // another maker's binary packet
};

struct FormatInfo {
    int id;             // output data format code
    quint8 startCode;   // command that starts it (0 for the packet-code format)
    FormatKind kind;
    int frameSize;      // whole frame size for fixed-size frames, else 0
};

// Little-endian and big-endian writers into a byte array at a given offset.
void putU16(QByteArray &b, int offset, quint16 v);
void putU32(QByteArray &b, int offset, quint32 v);
void putF32(QByteArray &b, int offset, float v);
void putF64(QByteArray &b, int offset, double v);
void putU16BE(QByteArray &b, int offset, quint16 v);
void putU32BE(QByteArray &b, int offset, quint32 v);
quint16 getU16(const QByteArray &b, int offset);
quint32 getU32(const QByteArray &b, int offset);

// Low 16 bits of the byte sum from offset 'from' up to and including 'to'.
quint16 byteSum16(const QByteArray &b, int from, int to);

// AA 55, type, identifier, length (payload + 6), payload, 16-bit sum over offsets 2..end of payload.
QByteArray makeFrame(quint8 type, quint8 identifier, const QByteArray &payload);
// The device's ten-byte acknowledgement carrying 'word'.
QByteArray makeAck(quint16 word, quint8 identifier = 0);
// The host's nine-byte command frame.
QByteArray makeCommand(quint8 code);
// Rewrites the length word and the sum of a frame after its bytes were changed.
void refreshFrame(QByteArray &frame);
// True when the frame's last two bytes hold the sum of offsets 2..size-3.
bool frameSumOk(const QByteArray &frame);

// "$" + body + "*hh" + CR LF, hh the XOR of the body's bytes in upper-case hex.
QByteArray makeSentence(const QByteArray &body);
// CRC-16/CCITT-FALSE (poly 0x1021, init 0xFFFF, no reflection, no final XOR).
quint16 crc16CcittFalse(const QByteArray &b, int from, int to);
// The NovAtel 32-bit CRC (reflected 0xEDB88320, init 0, no final XOR).
quint32 novatelCrc32(const QByteArray &b, int from, int to);

// Baud rate of a serial baud-rate code; any unknown code stands for 115200.
int baudOfCode(int code);

// Output data formats the device knows, looked up by id or by start code. A start code
// in 0xA4..0xAF is a packet code of the selectable packet (format 74).
const FormatInfo *formatById(int id);
const FormatInfo *formatByStartCode(quint8 code);
bool isVapkCode(quint8 code);
// Payload bytes that a selectable-packet code asks for (bits 3, 2, 1, 0: 12, 12, 4, 2 bytes).
int vapkPayloadSize(quint8 code);

// Hex dump "AA 55 01 ..." for logs and failure messages.
QByteArray hexBytes(const QByteArray &b, int maxBytes = 64);

} // namespace testdevice

#endif

#pragma once

#include <QByteArray>
#include <QString>
#include <QVarLengthArray>
#include <QtGlobal>

#include <initializer_list>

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

// What the operator reads of an acknowledgement that carries another word than the one the
// frame sent last asked for: "Acknowledgement from <endpoint> carries the word 0xWWWW, 0xEEEE
// expected".
QString telvWrongWordText(const QString &endpoint, quint16 word, quint16 expected);

// Whether an identifier byte is one a device's data packages carry: the start code of a data
// output format, the selectable packet's codes among them. The device's replies to the
// calibration commands carry none of them.
bool isTelvDataIdentifier(quint8 identifier);

// The first offset from `from` on where a frame may begin in n bytes: AA 55 and a type byte of
// the host's or a device's, as far as they are held (a last AA, or AA 55, may yet be one); n when
// there is none.
int telvFrameStart(const void *bytes, int from, int n);

// One frame a reader awaits: its size, and whether a device frame of that size is no answer
// when its identifier is a data package's (a calibration frame is awaited, which a streaming
// device's package of the same size must not stand for). The initial-alignment report carries
// the output rate there, and an acknowledgement any value.
struct TelvAwaitedFrame
{
    quint32 size;
    bool notDataPackage;
};

// Takes the frame a reader awaits out of the bytes it collects, as they come, by the rule the
// main program's reader follows: only a device frame (type 0x01) whose header gives an awaited
// size is an answer. Everything else in front of it is passed over, whole: the host's own frames
// a line sends back (type 0x00), a device frame of another size (a data package, an answer to
// an earlier command), a data package of the awaited size where a calibration frame is awaited,
// and bytes that cannot begin a frame. An awaited frame's header inside what a frame passed over
// claims ends the passing over, so a length word damaged on the line costs no answer. The reader
// keeps nothing behind the frame it awaits: it reads at most room() bytes, so what follows stays
// queued for its next read.
class TelvFrameSieve
{
public:
    TelvFrameSieve(std::initializer_list<TelvAwaitedFrame> awaited = {});
    // The frames awaited from now on; a frame passed over part way is forgotten.
    void await(std::initializer_list<TelvAwaitedFrame> awaited);
    // Sifts the held bytes in place and gives the count left: what is passed over goes, and
    // so do the bytes of a frame passed over that come in later reads.
    quint32 sift(char *bytes, quint32 held);
    quint32 sift(quint8 *bytes, quint32 held) { return sift(reinterpret_cast<char *>(bytes), held); }
    // The size of the awaited frame whose header leads the bytes the last sift left; 0 when
    // none does yet.
    quint32 front() const { return m_front; }
    // Whether the held bytes are the awaited frame, whole.
    bool whole(quint32 held) const { return m_front > 0 && held >= m_front; }
    // The most bytes a read may hold: the awaited frame's size once its header is in, before
    // that the smallest awaited size, so that no byte of a frame behind it is taken.
    quint32 room() const;

private:
    // Whether an awaited frame's header begins at p of the held bytes: 1 it does, 0 it does not,
    // -1 the held bytes end before that is known.
    int awaitedAt(const quint8 *b, quint32 p, quint32 held) const;

    QVarLengthArray<TelvAwaitedFrame, 2> m_awaited;
    quint32 m_front = 0;
    qint64 m_skipLeft = 0; // bytes of a frame passed over that are still to come
};

// Little-endian 16-bit word at pos; the caller guarantees pos + 1 < size.
inline quint16 telvWordAt(const QByteArray &bytes, int pos)
{
    return quint16(quint8(bytes.at(pos)) | (quint8(bytes.at(pos + 1)) << 8));
}

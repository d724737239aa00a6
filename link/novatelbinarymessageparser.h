#pragma once

#include "link/binarypackageparser.h"
#include "support/crc.h"

// The CRC of all bytes but the last four equals the little-endian word in the last four.
bool checkNovatelCrc(const QByteArray &message);
// Body length from the header: long header uint16 at 8-9, short header byte 3; 0 otherwise.
int novatelMessageLength(const QByteArray &message);
// Starts AA 44 12.
bool isNovatelLongHeaderMessage(const QByteArray &message);

// NovAtel OEM binary messages: AA 44 12 (long header, its length at offset 3) or AA 44 13
// (12-byte short header), the body, a 32-bit CRC.
class NovatelBinaryMessageParser : public BinaryPackageParser
{
    Q_OBJECT
public:
    enum HeaderMode { LongHeaders = 0, ShortHeaders = 1, AnyHeaders = 2 };

    explicit NovatelBinaryMessageParser(QObject *parent = nullptr);
    NovatelBinaryMessageParser(int headerMode, QObject *parent = nullptr);

    void parse(const QByteArray &chunk) override;
    // One step; true when this byte completed a message with a good CRC, which is then in
    // lastMessage and has been emitted.
    bool parseByte(quint8 b);

    int headerMode() const { return m_headerMode; }
    QByteArray lastMessage;

private:
    bool step(quint8 b);

    int m_headerMode = LongHeaders;
    int m_headerLength = 0;
};

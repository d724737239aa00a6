#pragma once

#include "link/windowpackageparser.h"
#include "support/crc.h"

#include <vector>

// The CRC of all bytes but the last four equals the little-endian word in the last four.
bool checkNovatelCrc(const QByteArray &message);
// Body length from the header: long header uint16 at 8-9, short header byte 3; 0 otherwise.
int novatelMessageLength(const QByteArray &message);
// Starts AA 44 12.
bool isNovatelLongHeaderMessage(const QByteArray &message);

// NovAtel OEM binary messages: AA 44 12 (long header, its length at offset 3) or AA 44 13
// (12-byte short header), the body, a 32-bit CRC. The search is the window's
// (link/windowpackageparser.h): a header whose length was damaged holds no message behind it
// past that message's own last byte, each header is judged once against a running CRC, and
// finish() hands on every message that came whole.
class NovatelBinaryMessageParser : public WindowPackageParser
{
    Q_OBJECT
public:
    enum HeaderMode { LongHeaders = 0, ShortHeaders = 1, AnyHeaders = 2 };

    explicit NovatelBinaryMessageParser(QObject *parent = nullptr);
    NovatelBinaryMessageParser(int headerMode, QObject *parent = nullptr);

    // One byte; true when it was the last byte of a message with a good CRC, which is then in
    // lastMessage and has been emitted.
    bool parseByte(quint8 b);

    int headerMode() const { return m_headerMode; }
    QByteArray lastMessage;

private:
    // A start whose header is not all at hand yet, and the byte that will decide more of it.
    struct Waiting
    {
        qint64 readyAt;
        qint64 start;
    };

    qint64 findStart(qint64 from, qint64 end) const override;
    Verdict judge(qint64 start, qint64 limit, qint64 *decidedAt, int *size) override;
    void findHeaders() override;
    bool packageHolds(qint64 start, int size) override;
    quint8 openState(qint64 start) const override;
    void appended(const char *p, qsizetype n) override;
    void trimmed(qsizetype dead) override;
    void windowDropped() override { m_waiting.clear(); }
    QByteArray take(qint64 start, int size) override;

    // The message size the header at `start` announces, as far as the bytes up to `limit`
    // tell: > 0 a size, 0 when more bytes are needed (*decidedAt: the byte that will tell
    // more), < 0 when no message starts there (*decidedAt: the byte that showed it).
    int announcedSize(qint64 start, qint64 limit, qint64 *decidedAt) const;
    void consider(qint64 start);

    int m_headerMode = LongHeaders;
    // m_crcs[i]: the CRC register over the window's bytes before index i, from 0.
    WindowFold<quint32> m_crcs;
    DueQueue<Waiting, &Waiting::readyAt> m_waiting;
};

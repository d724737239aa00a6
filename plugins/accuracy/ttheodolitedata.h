#ifndef TTHEODOLITEDATA_H
#define TTHEODOLITEDATA_H

#include <QByteArray>
#include <QString>

// Asks a theodolite for its horizontal and vertical angle over a serial port: the request byte
// "A" is answered by "A:" and "/"-separated whole numbers, horizontal degrees, minutes, seconds,
// vertical degrees, minutes, seconds (each part with its own sign; further fields ignored).
// The query runs on the caller's thread inside StopQuery and blocks it for up to three waits
// of ReplyWaitMs (1 s), so a window runs it on a copy on a thread of its own; a stop request to
// that thread (QThread::requestInterruption) ends it within a poll step. The port is always
// closed when the query ends.
class TTheodoliteData
{
public:
    TTheodoliteData();

    void StartQuery() {}
    // With Enabled: one query of up to three tries. A valid reply sets both angles and clears
    // Error; a query without one (silence, an error text, a garbled line, a port that does not
    // open or fails under it) sets Error and says why in QueryError, so CanObtainData never
    // answers with an earlier query's angles. The angles themselves stay as they were.
    void StopQuery();
    bool CanObtainData() const { return Enabled && !Error; }
    float GetHorizontalAngle() const { return HorizontalAngle; }
    float GetVerticalAngle() const { return VerticalAngle; }

    // A reply as it came: true with both angles when it starts with "A:" and its first six
    // fields, blanks and line ends trimmed, are whole decimal numbers.
    static bool ParseReply(const QByteArray &reply, float &horizontal, float &vertical);

    QString SerialName;          // a port name or path
    quint32 SerialRate = 115200;
    quint32 ReplyWaitMs = 1000;  // each try's wait for the reply's 30 bytes
    bool Enabled = false;
    bool Error = true;
    float HorizontalAngle = 0;
    float VerticalAngle = 0;
    // Why the last query gave no angle, naming the port and what was tried; empty when it gave one.
    QString QueryError;
};

#endif

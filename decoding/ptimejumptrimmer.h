#ifndef PTIMEJUMPTRIMMER_H
#define PTIMEJUMPTRIMMER_H

#include <QtCore/QByteArray>
#include <QtCore/QVector>
#include <QtCore/QtGlobal>

class QFileDevice;

// Guards an IMU/IMR/DMR export against a time jump at its start: a recording whose first
// records carry a stale time and then jump ahead by 100 s or more would open the export
// with a gap. A single wrong time looks the same for one record, so the record that jumped
// and those after it are held back until they tell the two apart:
// - one of them comes back within 100 s of the time before the jump: a spike. The held
//   records are written as recorded, reported, and the trimmer stays armed;
// - kGoOn records after the jump stay within 100 s of it: a new time base. The file is cut
//   back to its size at the first record and goes on with the held records, so the export
//   starts at the jump. Only the first new time base counts;
// - one of them does neither: the jump was no time base; the held records are a spike and
//   that record is judged against the time before the jump;
// - the export ends first: a spike, as nothing showed the jumped time to hold.
// Every record reaches the file once. The file may be the temporary file of a QSaveFile:
// the cut happens there, before anything is committed.
class PTimeJumpTrimmer
{
public:
    // Records after a jump that must stay near the jumped time to make it a new time base.
    static constexpr int kGoOn = 10;

    void reset();
    // Called before each record is written, with the record's time in seconds and its bytes.
    // True when the caller writes the record now. False when the trimmer holds it back (it
    // writes it itself once the jump is told apart), or when writing what it held failed
    // (failed() then says so).
    bool update(QFileDevice &file, double time, const QByteArray &record);
    // After the last record: writes what is still held, as a spike. False when that failed.
    bool finish(QFileDevice &file);
    // The number the caller gives the record it is about to hand over, for the spikes it is
    // told of.
    void setRecordNumber(qint64 number) { m_recordNumber = number; }

    bool isStarted() const { return m_started; }
    bool isArmed() const { return m_armed; }
    qint64 bytesCut() const { return m_bytesCut; }
    // The numbers of the records kept as spikes (those a later cut took are not).
    const QVector<qint64> &spikes() const { return m_spikes; }
    bool failed() const { return m_failed; }

private:
    struct Held
    {
        qint64 number;
        QByteArray bytes;
    };

    void hold(const QByteArray &record);
    bool writeHeld(QFileDevice &file);
    bool keepAsSpike(QFileDevice &file);
    bool cut(QFileDevice &file);

    bool m_started = false;
    bool m_armed = false;
    bool m_failed = false;
    double m_previousTime = 0.0;
    // 64-bit: an export beyond 2 GiB must not be cut at a wrapped size.
    qint64 m_fileSize = 0;
    qint64 m_bytesCut = 0;
    qint64 m_recordNumber = 0;
    // The record that jumped and those after it, until they tell a new time base from a spike.
    QVector<Held> m_held;
    double m_timeBefore = 0.0;
    double m_jumpTime = 0.0;
    QVector<qint64> m_spikes;
};

#endif // PTIMEJUMPTRIMMER_H

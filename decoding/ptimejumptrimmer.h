#ifndef PTIMEJUMPTRIMMER_H
#define PTIMEJUMPTRIMMER_H

#include <QtCore/QByteArray>
#include <QtCore/QVector>
#include <QtCore/QtGlobal>

class QFileDevice;

// Guards an IMU/IMR/DMR export against a time jump at its start: a recording whose first
// records carry a stale time and then jump ahead by 100 s or more would open the export
// with a gap. A jump is a new time base only when the record after it goes on from the new
// time (or none follows): then the file is cut back to its size at the first record and
// goes on with the record that jumped, so the export starts at the jump. Only the first jump
// counts. A record whose time alone jumps and whose next record comes back by 100 s or more
// is a lone spike: it is kept, nothing is cut, and the trimmer stays armed. The file may be
// the temporary file of a QSaveFile: the cut happens there, before anything is committed.
class PTimeJumpTrimmer
{
public:
    void reset();
    // Called before each record is written, with the record's time in seconds and its bytes.
    // True when this call cut the file; bytesCut() then tells how much went, so the caller
    // can report the records it lost. False also when the cut record could not be written
    // back (failed() then says so).
    bool update(QFileDevice &file, double time, const QByteArray &record);
    // After the last record: a jump that no record followed is a new time base.
    bool finish(QFileDevice &file);
    // The number the caller gives the record it is about to hand over, for the spikes it is
    // told of.
    void setRecordNumber(qint64 number) { m_recordNumber = number; }

    bool isStarted() const { return m_started; }
    bool isArmed() const { return m_armed; }
    qint64 bytesCut() const { return m_bytesCut; }
    // The numbers of the records kept as lone spikes (those a later cut took are not).
    const QVector<qint64> &spikes() const { return m_spikes; }
    bool failed() const { return m_failed; }

private:
    bool cut(QFileDevice &file);

    bool m_started = false;
    bool m_armed = false;
    bool m_failed = false;
    double m_previousTime = 0.0;
    // 64-bit: an export beyond 2 GiB must not be cut at a wrapped size.
    qint64 m_fileSize = 0;
    qint64 m_bytesCut = 0;
    qint64 m_recordNumber = 0;
    // The record that jumped, until the next one tells a new time base from a spike.
    bool m_jumpPending = false;
    double m_jumpTime = 0.0;
    qint64 m_jumpNumber = 0;
    QByteArray m_jumpRecord;
    QVector<qint64> m_spikes;
};

#endif // PTIMEJUMPTRIMMER_H

#ifndef PTIMEJUMPTRIMMER_H
#define PTIMEJUMPTRIMMER_H

#include <QtCore/QtGlobal>

class QFileDevice;

// Guards an IMU/IMR/DMR export against a time jump at its start: a recording whose first
// records carry a stale time and then jump ahead by 100 s or more would open the export
// with a gap. At the first jump the file is cut back to its size at the first record, so
// the export starts after the jump. Only the first jump counts. The file may be the
// temporary file of a QSaveFile: the cut happens there, before anything is committed.
class PTimeJumpTrimmer
{
public:
    void reset();
    // Called before each record is written, with the record's time in seconds. True when
    // this call cut the file; bytesCut() then tells how much went, so the caller can report
    // the records it lost.
    bool update(QFileDevice &file, double time);

    bool isStarted() const { return m_started; }
    bool isArmed() const { return m_armed; }
    qint64 bytesCut() const { return m_bytesCut; }

private:
    bool m_started = false;
    bool m_armed = false;
    double m_previousTime = 0.0;
    // 64-bit: an export beyond 2 GiB must not be cut at a wrapped size.
    qint64 m_fileSize = 0;
    qint64 m_bytesCut = 0;
};

#endif // PTIMEJUMPTRIMMER_H

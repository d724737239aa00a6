#ifndef PTIMEJUMPTRIMMER_H
#define PTIMEJUMPTRIMMER_H

#include <QtCore/QtGlobal>

class QFile;

// Guards an IMU/IMR/DMR export against a time jump at its start: a recording whose first
// records carry a stale time and then jump ahead by 100 s or more would open the export
// with a gap. At the first jump the file is cut back to its size at the first record, so
// the export starts after the jump. Only the first jump counts.
class PTimeJumpTrimmer
{
public:
    void reset();
    // Called before each record is written, with the record's time in seconds.
    void update(QFile &file, double time);

    bool isStarted() const { return m_started; }
    bool isArmed() const { return m_armed; }

private:
    bool m_started = false;
    bool m_armed = false;
    double m_previousTime = 0.0;
    // 64-bit: an export beyond 2 GiB must not be cut at a wrapped size.
    qint64 m_fileSize = 0;
};

#endif // PTIMEJUMPTRIMMER_H

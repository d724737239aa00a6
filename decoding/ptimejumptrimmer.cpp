#include "decoding/ptimejumptrimmer.h"

#include <QtCore/QFileDevice>

namespace {

constexpr double kJumpSeconds = 100.0;

} // namespace

void PTimeJumpTrimmer::reset()
{
    m_started = false;
    m_armed = false;
    m_failed = false;
    m_bytesCut = 0;
    m_jumpPending = false;
    m_jumpRecord.clear();
    m_spikes.clear();
}

bool PTimeJumpTrimmer::update(QFileDevice &file, double time, const QByteArray &record)
{
    if (!m_started) {
        m_previousTime = time;
        file.flush();
        m_fileSize = file.size();
        m_started = true;
        m_armed = true;
        return false;
    }
    if (!m_armed)
        return false;
    if (m_jumpPending) {
        m_jumpPending = false;
        // A NaN difference compares false: no spike, as it never jumps either.
        if (time - m_jumpTime <= -kJumpSeconds) {
            m_spikes.append(m_jumpNumber);
            m_jumpRecord.clear();
        } else {
            // Only the first jump counts: the record in hand is not looked at.
            return cut(file);
        }
    }
    // A NaN difference compares false and never jumps.
    if (time - m_previousTime >= kJumpSeconds) {
        m_jumpPending = true;
        m_jumpTime = time;
        m_jumpNumber = m_recordNumber;
        m_jumpRecord = record;
    }
    m_previousTime = time;
    return false;
}

bool PTimeJumpTrimmer::finish(QFileDevice &file)
{
    if (!m_armed || !m_jumpPending)
        return false;
    m_jumpPending = false;
    return cut(file);
}

bool PTimeJumpTrimmer::cut(QFileDevice &file)
{
    // The jump is a new time base: everything from the first record on goes, and the file goes
    // on with the record that jumped, written back where the first one was.
    m_armed = false;
    file.flush();
    const qint64 size = file.size();
    const QByteArray record = m_jumpRecord;
    m_jumpRecord.clear();
    if (!file.resize(m_fileSize))
        return false;
    file.seek(m_fileSize);
    if (file.write(record) != record.size() || !file.flush()) {
        m_failed = true;
        return false;
    }
    m_bytesCut = size - m_fileSize - record.size();
    // The spikes kept before the new time base went with the records around them.
    m_spikes.clear();
    return true;
}

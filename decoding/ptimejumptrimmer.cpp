#include "decoding/ptimejumptrimmer.h"

#include <QtCore/QFileDevice>

#include <cmath>

namespace {

constexpr double kJumpSeconds = 100.0;

// A NaN distance is near nothing.
bool near(double a, double b)
{
    return std::fabs(a - b) < kJumpSeconds;
}

} // namespace

void PTimeJumpTrimmer::reset()
{
    m_started = false;
    m_armed = false;
    m_failed = false;
    m_bytesCut = 0;
    m_held.clear();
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
        return true;
    }
    if (!m_armed)
        return true;
    // A NaN time tells nothing: it never jumps, goes where the records held around it go, and
    // the jumps after it are judged from the last good time (the first good one when none
    // came before).
    if (std::isnan(time)) {
        if (m_held.isEmpty())
            return true;
        hold(record);
        return false;
    }
    if (!m_held.isEmpty()) {
        if (near(time, m_timeBefore)) {
            m_previousTime = time;
            return keepAsSpike(file);
        }
        if (near(time, m_jumpTime)) {
            if (m_held.size() < kGoOn) {
                hold(record);
                return false;
            }
            return cut(file);
        }
        // Gone elsewhere again: the jump was no time base, and this record is judged from the
        // time before it.
        if (!keepAsSpike(file))
            return false;
        m_previousTime = m_timeBefore;
    }
    if (!std::isnan(m_previousTime) && time - m_previousTime >= kJumpSeconds) {
        m_timeBefore = m_previousTime;
        m_jumpTime = time;
        hold(record);
        return false;
    }
    m_previousTime = time;
    return true;
}

bool PTimeJumpTrimmer::finish(QFileDevice &file)
{
    if (m_held.isEmpty())
        return !m_failed;
    return keepAsSpike(file);
}

void PTimeJumpTrimmer::hold(const QByteArray &record)
{
    m_held.append(Held{m_recordNumber, record});
}

bool PTimeJumpTrimmer::writeHeld(QFileDevice &file)
{
    const QVector<Held> held = m_held;
    m_held.clear();
    for (const Held &h : held) {
        if (file.write(h.bytes) != h.bytes.size()) {
            m_failed = true;
            return false;
        }
    }
    if (!file.flush()) {
        m_failed = true;
        return false;
    }
    return true;
}

bool PTimeJumpTrimmer::keepAsSpike(QFileDevice &file)
{
    for (const Held &h : m_held)
        m_spikes.append(h.number);
    return writeHeld(file);
}

bool PTimeJumpTrimmer::cut(QFileDevice &file)
{
    // The jump is a new time base: everything from the first record on goes, and the file goes
    // on with the held records, where the first record was.
    m_armed = false;
    file.flush();
    const qint64 size = file.size();
    if (!file.resize(m_fileSize) || !file.seek(m_fileSize)) {
        // The file stays whole: better a stale start than records lost.
        file.seek(file.size());
        return writeHeld(file);
    }
    m_bytesCut = size - m_fileSize;
    // The spikes kept before the new time base went with the records around them.
    m_spikes.clear();
    return writeHeld(file);
}

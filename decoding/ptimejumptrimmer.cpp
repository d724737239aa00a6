#include "decoding/ptimejumptrimmer.h"

#include <QtCore/QFile>

void PTimeJumpTrimmer::reset()
{
    m_started = false;
    m_armed = false;
}

void PTimeJumpTrimmer::update(QFile &file, double time)
{
    if (!m_started) {
        m_previousTime = time;
        file.flush();
        m_fileSize = file.size();
        m_started = true;
        m_armed = true;
        return;
    }
    if (!m_armed)
        return;
    // A NaN difference compares false and never cuts.
    if (time - m_previousTime >= 100.0) {
        file.flush();
        if (file.resize(m_fileSize))
            file.seek(m_fileSize);
        m_armed = false;
    }
    m_previousTime = time;
}

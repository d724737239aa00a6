#include "decoding/ptimejumptrimmer.h"

#include <QtCore/QFileDevice>

void PTimeJumpTrimmer::reset()
{
    m_started = false;
    m_armed = false;
    m_bytesCut = 0;
}

bool PTimeJumpTrimmer::update(QFileDevice &file, double time)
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
    // A NaN difference compares false and never cuts.
    bool cut = false;
    if (time - m_previousTime >= 100.0) {
        file.flush();
        const qint64 size = file.size();
        if (file.resize(m_fileSize)) {
            file.seek(m_fileSize);
            m_bytesCut = size - m_fileSize;
            cut = true;
        }
        m_armed = false;
    }
    m_previousTime = time;
    return cut;
}

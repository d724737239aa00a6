/*
 * Turns the low seven bits of the device's status word into warning texts and signals. Each poll
 * unpacks the word into m_current, reports whether a bit is set, and hands the comparison with
 * m_stored to the base balloon. m_current must be filled before followSet, because the base
 * measures the balloon through texts().
 */
#include "app/runvistrelfailures.h"

#include "decoding/pdata.h"
#include "kernel/pkernel.h"
#include "params/pparam.h"
#include "params/programtypes.h"

#include <QTimer>

namespace {

// USW bit k's text; the present ones are shown in this order.
const char *const kFailureTexts[7] = {
    QT_TRANSLATE_NOOP("RunVistrelFailures", "UNSUCCESSFUL INITIAL ALIGNMENT!"),
    QT_TRANSLATE_NOOP("RunVistrelFailures", "INS SOLUTION IS INVALID!"),
    QT_TRANSLATE_NOOP("RunVistrelFailures", "GYROS FAILURE!"),
    QT_TRANSLATE_NOOP("RunVistrelFailures", "ACCELEROMETERS FAILURE!"),
    QT_TRANSLATE_NOOP("RunVistrelFailures", "MAGNETOMETERS FAILURE!"),
    QT_TRANSLATE_NOOP("RunVistrelFailures", "ELECTRONICS FAILURE!"),
    QT_TRANSLATE_NOOP("RunVistrelFailures", "GNSS RECEIVER FAILURE!"),
};

} // namespace

RunVistrelFailures::RunVistrelFailures(PKernel *kernel, QWidget *parent)
    : RunVistrelBalloon(kernel, parent, 65, QColor("#a80005"))
{
    connect(m_timer, &QTimer::timeout, this, &RunVistrelFailures::parseFailures);
    m_timer->start(kPollMs);
}

QStringList RunVistrelFailures::texts() const
{
    QStringList out;
    for (int k = 0; k < 7; ++k)
        if (m_current[k])
            out.append(tr(kFailureTexts[k]));
    return out;
}

void RunVistrelFailures::parseFailures()
{
    // One consistent copy: a replay writes the record from its own thread.
    const quint16 word = m_kernel->data()->viewCopy().current.usw;
    bool any = false;
    for (int k = 0; k < 7; ++k) {
        // A word of 0x0C sets entries 2 and 3, the gyro and accelerometer texts.
        m_current[k] = (word >> k) & 1;
        any = any || m_current[k];
    }
    emit enableFailuresIcon(any);
    followSet(m_current != m_stored, any);
    // fitSize does nothing when the size stays the same, so changed texts need this repaint.
    repaint();
    const PParam *settings = m_kernel->settings();
    // Only these two bits raise the signal, again at each poll while one stays set. For ptTELV the
    // stop setting must also be nonzero.
    if ((m_current[2] || m_current[3])
        && (settings->programType() != ptTELV || settings->u8(ParamOffset::Stop_on_failure) != 0))
        emit keyFailureIsDetected(word);
}

void RunVistrelFailures::storeFailures()
{
    // After this copy parseFailures finds no change until a bit differs.
    m_stored = m_current;
}

/*
 * Polls the kernel's current sample on a timer and turns its status bits, skipped-byte count and
 * Seatex status into one set of warnings. Each pass replaces m_current, signals whether anything
 * is set and passes on whether the set differs from m_stored. Storing copies m_current into
 * m_stored, so warnings that stay the same stop counting as a change.
 */
#include "app/runvistrelwarnings.h"

#include "decoding/outputdataformats.h"
#include "decoding/pdata.h"
#include "kernel/pkernel.h"
#include "params/pparam.h"

#include <QTimer>

namespace {

bool isSeatexFormat(int format)
{
    return format == odfSeatexCombined || format == odfSeatex010 || format == odfSeatexPR;
}

constexpr quint16 kSeatexUnstable = 11;

} // namespace

RunVistrelWarnings::RunVistrelWarnings(PKernel *kernel, QWidget *parent)
    : RunVistrelBalloon(kernel, parent, 37, QColor("#006da0"))
{
    connect(m_timer, &QTimer::timeout, this, &RunVistrelWarnings::parseWarnings);
    m_timer->start(kPollMs);
}

QStringList RunVistrelWarnings::texts() const
{
    QStringList out;
    if (!m_current.axes.isEmpty())
        out.append(QStringLiteral("%1 %2!").arg(tr("Angular rate is exceeded!"), m_current.axes));
    else if (isSeatexFormat(m_kernel->settings()->outputDataFormat()))
        out.append(tr("Data are unstable!"));
    if (m_current.largeField)
        out.append(tr("Large total magnetic field!"));
    if (m_current.temperature)
        out.append(tr("Temperature is out of range!"));
    if (m_current.highVoltage)
        out.append(tr("High input voltage!"));
    if (m_current.lowVoltage)
        out.append(tr("Low input voltage!"));
    if (!m_current.skips.isEmpty())
        out.append(QStringLiteral("%1: %2!").arg(tr("Skips"), m_current.skips));
    return out;
}

void RunVistrelWarnings::parseWarnings()
{
    // One consistent copy: a replay writes the record from its own thread.
    const P_Data sample = m_kernel->data()->viewCopy().current;
    const quint16 word = sample.usw;
    const quint32 skipped = sample.skippedBytes;
    Set s;
    // Bits 10, 11 and 12 stand for X, Y and Z: a word of 0x1400 has bits 10 and 12 set and gives
    // "XZ".
    const char *const axes[3] = {"X", "Y", "Z"};
    for (int k = 0; k < 3; ++k)
        if (word & (1u << (10 + k)))
            s.axes += QLatin1String(axes[k]);
    s.largeField = word & (1u << 13);
    s.temperature = word & (1u << 14);
    s.highVoltage = word & (1u << 9);
    s.lowVoltage = word & (1u << 8);
    // Kept as text and empty for zero: a count going from 12 to 13 makes the set differ from a
    // stored one again.
    s.skips = skipped != 0 ? QString::number(skipped) : QString();
    s.unstable = sample.seatexStatus == kSeatexUnstable;
    // Replaced before the signal and followSet, so that texts() already words the new set when
    // either leads to a call of it.
    m_current = s;
    const bool any = s.any();
    emit enableWarningsIcon(any);
    followSet(!(m_current == m_stored), any);
    repaint();
}

void RunVistrelWarnings::storeWarnings()
{
    m_stored = m_current;
}

#include "kernel/prunwatch.h"

#include <QtGlobal>

int PRunWatch::silenceThreshold(int outputPeriodMs)
{
    return qMax(kSilenceMs, 3 * qMax(0, outputPeriodMs));
}

PRunWatch::State PRunWatch::decide(bool watching, bool linkLost, bool expectsData, qint64 quietMs, int thresholdMs)
{
    if (!watching)
        return Idle;
    if (linkLost)
        return LinkLost;
    if (expectsData && quietMs >= thresholdMs)
        return Silent;
    return Receiving;
}

PRunWatch::PRunWatch(QObject *parent)
    : QObject(parent)
{
}

void PRunWatch::start(int outputPeriodMs, bool expectsData)
{
    m_watching = true;
    m_linkLost = false;
    m_expectsData = expectsData;
    m_outputPeriodMs = outputPeriodMs;
    m_clock.start();
    m_startTime = QDateTime::currentDateTime();
    m_lastDataMs = 0;
}

void PRunWatch::stop()
{
    m_watching = false;
    m_linkLost = false;
}

void PRunWatch::dataArrived()
{
    // Called for every package of a run, also at hundreds a second: a clock read, no more.
    if (m_watching)
        m_lastDataMs = m_clock.elapsed();
}

void PRunWatch::linkLost()
{
    if (m_watching)
        m_linkLost = true;
}

int PRunWatch::threshold() const
{
    return m_thresholdOverride > 0 ? m_thresholdOverride : silenceThreshold(m_outputPeriodMs);
}

PRunWatch::State PRunWatch::state() const
{
    const qint64 quiet = m_watching ? m_clock.elapsed() - m_lastDataMs : 0;
    return decide(m_watching, m_linkLost, m_expectsData, quiet, threshold());
}

QDateTime PRunWatch::lastDataTime() const
{
    return m_startTime.addMSecs(m_lastDataMs);
}

QString PRunWatch::statusText() const
{
    switch (state()) {
    case Silent:
        return tr("No data from the device since %1").arg(lastDataTime().toString(QStringLiteral("hh:mm:ss")));
    case LinkLost:
        return tr("Link to the device lost");
    case Idle:
    case Receiving:
        break;
    }
    return QString();
}

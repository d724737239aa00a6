/*
 * Judges the health of a live run from a few time stamps. The feeding methods record, as offsets
 * on one elapsed timer, when something last arrived and when something last passed its check;
 * nothing is evaluated at that moment. state() turns the offsets into ages and hands them to the
 * static decide(), which holds the rules and needs no object. statusText() builds on that verdict
 * and adds notices about foreign or damaged packages. start() must come first, since the feeds are
 * ignored while no run is watched.
 */
#include "kernel/prunwatch.h"

#include <QtGlobal>

// A period of 500 ms gives 3 * 500 = 1500, so the 3000 ms minimum holds; 2000 ms gives 6000. An
// unknown or negative period counts as 0 and also gives the minimum.
int PRunWatch::silenceThreshold(int outputPeriodMs)
{
    return qMax(kSilenceMs, 3 * qMax(0, outputPeriodMs));
}

PRunWatch::State PRunWatch::decide(bool watching, bool linkLost, bool expectsData, qint64 quietMs, int thresholdMs)
{
    // With no failure flagged, this form can never return FailingCheck.
    return decide(watching, linkLost, expectsData, quietMs, quietMs, false, thresholdMs);
}

PRunWatch::State PRunWatch::decide(bool watching, bool linkLost, bool expectsData, qint64 quietMs, qint64 badMs,
                                   bool failedSinceGood, int thresholdMs)
{
    // The order ranks the verdicts: a lost link hides silence, and silence hides failing checks.
    // With a threshold of 3000, a failure since the last good package, badMs 3500 and quietMs 200
    // give FailingCheck; at quietMs 3000 the run is Silent, or Receiving if no data is expected.
    if (!watching)
        return Idle;
    if (linkLost)
        return LinkLost;
    if (expectsData && quietMs >= thresholdMs)
        return Silent;
    // Frames still coming, none passing: a quiet that follows failures is no failing.
    if (failedSinceGood && badMs >= thresholdMs && quietMs < thresholdMs)
        return FailingCheck;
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
    // The timer and the wall-clock time are taken together, because displayed times are
    // m_startTime plus an offset. Offsets of 0 make the start count as the last data, so a device
    // that never sends turns silent one threshold later.
    m_clock.start();
    m_startTime = QDateTime::currentDateTime();
    m_lastDataMs = 0;
    m_lastGoodMs = 0;
    m_failedSinceGood = false;
    m_otherKind = 0;
    m_otherIdentifier = 0;
    m_otherFormat = -1;
    m_firstOtherMs = 0;
    m_lastOtherMs = 0;
    m_damaged = 0;
    m_firstDamagedMs = 0;
    m_lastDamagedMs = 0;
}

void PRunWatch::stop()
{
    // The counters stay, so the totals of an ended run can be read until the next start.
    m_watching = false;
    m_linkLost = false;
}

void PRunWatch::dataArrived()
{
    // Called for every package of a run, also at hundreds a second: a clock read, no more.
    if (!m_watching)
        return;
    m_lastDataMs = m_clock.elapsed();
    m_lastGoodMs = m_lastDataMs;
    m_failedSinceGood = false;
}

void PRunWatch::checkFailed()
{
    if (!m_watching)
        return;
    // Only the data stamp moves. The good stamp stays behind, and its growing age is what leads to
    // FailingCheck.
    m_lastDataMs = m_clock.elapsed();
    m_failedSinceGood = true;
}

void PRunWatch::otherKindArrived(quint8 identifier, int format)
{
    if (!m_watching)
        return;
    m_lastDataMs = m_clock.elapsed();
    // It passed its check: the device's frames are not all failing.
    m_lastGoodMs = m_lastDataMs;
    m_failedSinceGood = false;
    if (m_otherKind++ == 0)
        m_firstOtherMs = m_lastDataMs;
    // Identifier and format are those of the latest frame, while the time shown is that of the
    // first.
    m_otherIdentifier = identifier;
    m_otherFormat = format;
    m_lastOtherMs = m_lastDataMs;
}

void PRunWatch::damagedArrived()
{
    if (!m_watching)
        return;
    // Nothing of it is taken: a run of nothing else fails its check as a run of bad sums does.
    checkFailed();
    // Uses the stamp that checkFailed() has just set, so that call has to come first.
    if (m_damaged++ == 0)
        m_firstDamagedMs = m_lastDataMs;
    m_lastDamagedMs = m_lastDataMs;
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
    // The timer is not read without a run, as it may never have been started; decide() then
    // returns Idle whatever the differences are.
    const qint64 now = m_watching ? m_clock.elapsed() : 0;
    return decide(m_watching, m_linkLost, m_expectsData, now - m_lastDataMs, now - m_lastGoodMs, m_failedSinceGood,
                  threshold());
}

QDateTime PRunWatch::lastDataTime() const
{
    return m_startTime.addMSecs(m_lastDataMs);
}

QDateTime PRunWatch::lastGoodTime() const
{
    return m_startTime.addMSecs(m_lastGoodMs);
}

QString PRunWatch::statusText() const
{
    const QString format = QStringLiteral("hh:mm:ss");
    switch (state()) {
    case Silent:
        return tr("No data from the device since %1").arg(lastDataTime().toString(format));
    case LinkLost:
        return tr("Link to the device lost");
    case FailingCheck:
        return tr("Data from the device fail their check since %1").arg(lastGoodTime().toString(format));
    case Idle:
        break;
    case Receiving:
        // From the first one on, while they keep coming.
        if (m_otherKind > 0 && m_clock.elapsed() - m_lastOtherMs < threshold()) {
            const QString since = m_startTime.addMSecs(m_firstOtherMs).toString(format);
            const QString identifier = QStringLiteral("%1").arg(uint(m_otherIdentifier), 2, 16, QLatin1Char('0'));
            // Time and identifier fill %1 and %2 in one call; the numbers then take the lowest
            // markers left, so the order of the arg calls matters.
            if (m_otherFormat >= 0)
                return tr("Frames of another kind from the device since %1 (identifier 0x%2, output data format %3): "
                          "%4 not recorded")
                    .arg(since, identifier)
                    .arg(m_otherFormat)
                    .arg(m_otherKind);
            return tr("Frames of another kind from the device since %1 (identifier 0x%2): %3 not recorded")
                .arg(since, identifier)
                .arg(m_otherKind);
        }
        // Reached only when no frame of another kind is recent, so that notice wins when both
        // apply.
        if (m_damaged > 0 && m_clock.elapsed() - m_lastDamagedMs < threshold())
            return tr("Damaged packages from the device since %1: %2 not recorded")
                .arg(m_startTime.addMSecs(m_firstDamagedMs).toString(format))
                .arg(m_damaged);
        break;
    }
    return QString();
}

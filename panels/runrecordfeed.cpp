/*
 * Answers, record by record, what a run plots and which data rate it shows. setRate() prepares the
 * thinning and start() clears the run's flags; record() then reports the first record, whose
 * packet count goes to startMeter() before any meterTick(). positions() stands apart from this
 * order and remembers the last content flags to notice a change.
 */
#include "panels/runrecordfeed.h"

#include "decoding/outputdataformats.h"
#include "decoding/p_data.h"
#include "decoding/pdata.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

QPointF eastNorth(double east, double north)
{
    return QPointF(east, north);
}

// Either of the two flags is enough.
bool hasPositionFlag(const UddContentFlags &f)
{
    return f.flag(UddContentFlags::flagOfId(16)) || f.flag(UddContentFlags::flagOfId(17));
}

bool hasGnssPositionFlag(const UddContentFlags &f)
{
    return f.flag(UddContentFlags::flagOfId(48)) || f.flag(UddContentFlags::flagOfId(49));
}

} // namespace

int RunRecordFeed::thinningPeriod(qulonglong rate)
{
    if (rate <= 250)
        return 1;
    if (rate <= 450)
        return 2;
    return 4;
}

int RunRecordFeed::maxPointCount(int rate, int period, int averaging)
{
    // 64 bits keep the product of two ints from overflowing. Rate 400, period 2 and averaging 4
    // give 4000 / 8 = 500 points; the result is at least 1.
    const qint64 divisor = qint64(std::max(period, 1)) * std::max(averaging, 1);
    if (rate <= 0)
        return int(std::max<qint64>(1, kPointsWithoutRate / divisor));
    return int(std::max<qint64>(1, qint64(rate) * 10 / divisor));
}

double RunRecordFeed::timeOf(quint32 packetCount, int rate)
{
    return rate > 0 ? double(packetCount) / rate : double(packetCount);
}

void RunRecordFeed::setRate(qulonglong rate, bool onRequest)
{
    m_thinning.reset();
    m_thinning.setPeriod(thinningPeriod(rate));
    m_thinning.setEnabled(!onRequest);
}

int RunRecordFeed::timePlotPoints(int rate, int averaging) const
{
    return maxPointCount(rate, m_thinning.isEnabled() ? m_thinning.period() : 1, averaging);
}

void RunRecordFeed::start()
{
    // The collected rates stay until startMeter() clears them.
    m_dataReceived = false;
    m_firstPacketSeen = false;
}

RunRecordFeed::Arrival RunRecordFeed::record(const P_Data &d)
{
    Arrival a;
    // The thinning counts every record, complete or not, so that the plotted ones keep their
    // spacing.
    a.plot = m_thinning.pass() && d.isComplete();
    m_dataReceived = true;
    if (!m_firstPacketSeen) {
        m_firstPacketSeen = true;
        a.firstRecord = true;
    }
    return a;
}

void RunRecordFeed::startMeter(quint32 packetCount)
{
    m_lastPacketCount = packetCount;
    m_rates.clear();
}

int RunRecordFeed::meterTick(quint32 packetCount, qint64 elapsedMs)
{
    // Unsigned subtraction survives a wrap of the counter: from 4294967290 to 4 is 10 packets.
    const quint32 n = packetCount - m_lastPacketCount;
    m_lastPacketCount = packetCount;
    const float seconds = float(elapsedMs) / 1000.0f;
    // 50 packets in 500 ms make 100 Hz. No elapsed time counts as 0, and the cap keeps the cast
    // within int.
    const int rate = seconds > 0 ? int(std::min<double>(double(n) / seconds, INT_MAX)) : 0;
    // Drops the oldest rate, so the mean slides over the last ten ticks.
    if (m_rates.size() >= kMeterTicks)
        m_rates.removeFirst();
    m_rates.append(rate);
    if (m_rates.size() < kMeterTicks)
        return -1;
    quint32 sum = 0;
    for (int r : std::as_const(m_rates))
        sum += quint32(r);
    return int(std::lround(double(sum) / kMeterTicks));
}

RunRecordFeed::Positions RunRecordFeed::positions(const PDataView &view, int format, bool plotHasLines)
{
    Positions p;
    const P_Data &o = view.output;
    const QPointF system = eastNorth(o.eastOffset, o.northOffset);
    const QPointF gnss = eastNorth(o.gnssEastOffset, o.gnssNorthOffset);
    if (format == odfUDD) {
        const UddContentFlags &flags = view.uddContentFlags;
        const bool position = hasPositionFlag(flags);
        const bool gnssPosition = hasGnssPositionFlag(flags);
        // Lines are also asked for when the plot has none, even with unchanged flags.
        if (flags != m_positionFlags || !plotHasLines) {
            p.newLines = true;
            p.systemLine = position;
            p.gnssLine = gnssPosition;
        }
        if (position)
            p.points.append({0, system});
        // Without a system line the GNSS line is the first one, hence index 0.
        if (gnssPosition)
            p.points.append({position ? 1 : 0, gnss});
        m_positionFlags = flags;
        return p;
    }
    // Fixed formats leave newLines false and only fill in points.
    switch (odfPositionLines(format)) {
    case OdfPositionLines::SystemAndGnss:
        p.points = {{0, system}, {1, gnss}};
        break;
    case OdfPositionLines::System:
        p.points = {{0, system}};
        break;
    case OdfPositionLines::Gnss:
        p.points = {{0, gnss}};
        break;
    case OdfPositionLines::None:
        break;
    }
    return p;
}

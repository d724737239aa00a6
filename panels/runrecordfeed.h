#ifndef RUNRECORDFEED_H
#define RUNRECORDFEED_H

#include "fieldtests/datathinning.h"
#include "udd/uddcontentflags.h"

#include <QList>
#include <QPair>
#include <QPointF>
#include <QtGlobal>

struct P_Data;
struct PDataView;

// The run tab's per-record side, without a window: which records reach the time plot, when the
// data-rate meter starts, and the rate it shows. The tab's slots hand it each record, each
// meter tick and each start; it answers what to draw and what to show.
//   start              forget the last run: no record yet, the meter idle
//   record(d)          plot when it passes the thinning and is complete; the first starts the meter
//   meterTick(n, ms)   the rate over the last tick; shown once ten ticks are in, as their mean
//   positions(view)    the position timer's points, by output format (a user-defined packet by
//                      what it carries, its lines drawn anew when that changes)
class RunRecordFeed
{
public:
    // Every record up to 250 Hz, every second up to 450 Hz, every fourth above.
    static int thinningPeriod(qulonglong rate);
    // Ten seconds of plotted points at a rate: rate x 10 / (period x N), N below 1 taken as 1.
    // Without a rate the points are plotted against their count, and the plot keeps the last
    // kPointsWithoutRate of them.
    static int maxPointCount(int rate, int period, int averaging);
    static constexpr int kPointsWithoutRate = 1000;
    // The x of a record: seconds from its packet count, or the count itself without a rate.
    static double timeOf(quint32 packetCount, int rate);

    // The thinning for an output rate, from its first record on; a run on request plots every
    // record.
    void setRate(qulonglong rate, bool onRequest = false);
    const DataThinning &thinning() const { return m_thinning; }
    // The time plot's point limit at the output rate and averaging, thinned as set.
    int timePlotPoints(int rate, int averaging) const;

    void start();
    struct Arrival
    {
        bool plot = false;        // the record goes to the time plot
        bool firstRecord = false; // the run's first: the meter starts now
    };
    Arrival record(const P_Data &d);
    bool dataReceived() const { return m_dataReceived; }
    bool meterStarted() const { return m_firstPacketSeen; }

    // The meter, from the packet count of the run's first record; a tick gives the packet
    // count now and the milliseconds since the last. Returns the mean of the last ten rates in
    // Hz, or -1 while fewer than ten are in.
    void startMeter(quint32 packetCount);
    int meterTick(quint32 packetCount, qint64 elapsedMs);
    static constexpr int kMeterTicks = 10;

    // The system's own position and the GNSS position, east and north in metres, each on its
    // line of the position plot.
    struct Positions
    {
        bool newLines = false;   // the lines anew: the user-defined packet's content changed
        bool systemLine = false; // with newLines: a line for the system's position
        bool gnssLine = false;   // and one for the GNSS position, after it
        QList<QPair<int, QPointF>> points;
    };
    Positions positions(const PDataView &view, int outputFormat, bool plotHasLines);

private:
    DataThinning m_thinning{false, 1};
    bool m_dataReceived = false;
    bool m_firstPacketSeen = false;
    quint32 m_lastPacketCount = 0;
    QList<int> m_rates;
    UddContentFlags m_positionFlags;
};

#endif

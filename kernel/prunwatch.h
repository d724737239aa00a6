#pragma once

#include <QDateTime>
#include <QElapsedTimer>
#include <QObject>
#include <QString>

// Whether a live run still hears its device. A device that stopped sending looks like one
// that is recording: the writing time only stops moving. The watch tells the two apart: a run
// that heard nothing for its silence threshold is silent, one whose link closed is lost, until
// data comes back or the run ends. A device that goes on sending frames of which none passes
// its check, or bytes that make no frame at all, is not silent: the watch tells that apart
// too, until a good package comes. Frames of another kind than the run's format, and packages
// of the run's kind whose contents cannot be taken (a user-defined-data package naming an id
// of no item), are told from the first one on, with their count, while they keep coming. It
// only tells; the run and its recording go on as they were.
//
// The kernel feeds it (start at the device's start acknowledgement, each package of the run,
// each chunk that made no package or in which frames failed their check, the link's loss, the
// stop); the window asks it when it draws its status. A replay is not watched: it has no
// device to fall silent.
class PRunWatch : public QObject
{
    Q_OBJECT
public:
    enum State { Idle, Receiving, Silent, LinkLost, FailingCheck };

    // ms: a run is silent after this long without data, or after three of its output periods
    // when they last longer.
    static constexpr int kSilenceMs = 3000;
    static int silenceThreshold(int outputPeriodMs);
    // The verdict, from how long the run has heard nothing.
    static State decide(bool watching, bool linkLost, bool expectsData, qint64 quietMs, int thresholdMs);
    // The same, for a run that heard something quietMs ago: failing its check when packages
    // failed since the last good one, that came badMs ago or longer, and are still coming.
    static State decide(bool watching, bool linkLost, bool expectsData, qint64 quietMs, qint64 badMs,
                        bool failedSinceGood, int thresholdMs);

    explicit PRunWatch(QObject *parent = nullptr);

    // A live run began. outputPeriodMs: the time between two packages (0: not known);
    // expectsData false for a run whose device sends only when asked (request mode), which is
    // never silent, only lost.
    void start(int outputPeriodMs, bool expectsData);
    void stop();
    // A package of the run that passed its check.
    void dataArrived();
    // Frames or packages that failed their check arrived, or bytes that made none.
    void checkFailed();
    // A frame that passed its check but is another kind of data: another identifier, or the
    // run's identifier on another format's size. format: the output data format it was
    // identified as, -1 for none.
    void otherKindArrived(quint8 identifier, int format = -1);
    // A package of the run's kind that passed its frame check but whose contents were refused.
    void damagedArrived();
    void linkLost();
    // Frames of another kind in this run.
    quint64 otherKindCount() const { return m_otherKind; }
    // Damaged packages of the run's kind in this run.
    quint64 damagedCount() const { return m_damaged; }

    State state() const;
    // The wall-clock time of the last data (of the start while none came).
    QDateTime lastDataTime() const;
    // The wall-clock time of the last package that passed its check, of the run's kind or
    // another (of the start while none came).
    QDateTime lastGoodTime() const;
    // The status line of a silent or lost run; empty otherwise.
    QString statusText() const;
    int threshold() const;
    // ms in place of the rule's threshold, for tests that do not time the rule itself; 0 restores it.
    void setThresholdOverride(int ms) { m_thresholdOverride = ms; }

private:
    bool m_watching = false;
    bool m_linkLost = false;
    bool m_expectsData = true;
    int m_outputPeriodMs = 0;
    int m_thresholdOverride = 0;
    QElapsedTimer m_clock;
    QDateTime m_startTime;
    qint64 m_lastDataMs = 0;
    qint64 m_lastGoodMs = 0;
    bool m_failedSinceGood = false;
    quint64 m_otherKind = 0;
    quint8 m_otherIdentifier = 0;
    int m_otherFormat = -1;
    qint64 m_firstOtherMs = 0;
    qint64 m_lastOtherMs = 0;
    quint64 m_damaged = 0;
    qint64 m_firstDamagedMs = 0;
    qint64 m_lastDamagedMs = 0;
};

#pragma once

#include <QObject>
#include <QString>

class PKernel;

// A field test's run of the device's output, as far as the operator is concerned: the settings
// the test changes for its run are remembered before it changes them and given back however
// the run ends, and an end that was not the stop the test asked for is said in one line.
//
// A run ends by
//   the stop the test asks for (stop())            -> ended(true),  no reason
//   a stop that could not be sent                  -> ended(false), the link's failure
//   the link closed by the device or a port failed -> ended(false), "Link to the device lost: ..."
//     (the run is stopped at once: nothing more can come on a closed link, and the operator's
//     settings must not wait for a Stop that can do nothing)
//   the kernel ending the run itself (no initial-alignment report, the run's duration)
//                                                  -> ended(false), which of the two
// Whatever the end, the settings are back before ended() is emitted. Destroying the object
// gives them back too, so a test torn down in the middle of its start leaves nothing changed.
//
// Before the run begins, its start is under way (startBegun() until begin() or startEnded()),
// and a close or stop that comes meanwhile gives it up (giveUpStart()). Whatever turns the event
// loop between two steps of the start (a serial port's open settles the port so) may bring
// that close, or the test's end: each step asks before it sends anything more, and a start
// given up sends nothing after it.
class FieldTestRun : public QObject
{
    Q_OBJECT
public:
    explicit FieldTestRun(PKernel *kernel, QObject *parent = nullptr);
    ~FieldTestRun() override;

    // Remembers the output data format and the request mode of the kernel's settings record,
    // and with runDuration the run's duration too. A second call before the settings were
    // given back keeps the first: it holds the operator's, not the test's.
    void keepSettings(bool runDuration);
    void giveBackSettings();
    bool holdsSettings() const { return m_kept; }

    // The start of a run is under way, until begin() or startEnded().
    void startBegun();
    void startEnded() { m_starting = false; }
    // The test's owner no longer wants the start under way: none of its steps goes on.
    void giveUpStart() { m_starting = false; }
    bool isStarting() const { return m_starting; }
    // The start's link is being opened (openLink() has not returned yet).
    bool isOpening() const { return m_opening > 0; }
    // Opens the kernel's link for a step of the start under way (Start), or for a one-off
    // exchange of the test's (Exchange: a clear, a load).
    //   Go       the step goes on; over a port that failed too, whose exchange then fails
    //            (failureAfterOpen() says the port's failure)
    //   GivenUp  the start was given up, or this object went, while the link opened: the link
    //            opened for nobody is closed again, and the step sends nothing (nor touches
    //            an object that may be gone)
    //   Refused  the kernel refused the open (another exchange holds the link, or it was
    //            closed inside its own open): the step sends nothing and leaves that link
    //            alone; refusal() says why
    enum class For { Start, Exchange };
    enum class Open { Go, GivenUp, Refused };
    Open openLink(For what = For::Start);
    QString refusal() const { return m_refusal; }
    // What a step's failed exchange says: when the port of the latest openLink() did not open,
    // only why (the exchange never reached the device, so what it failed at is no cause);
    // otherwise exchangeFailure as it stands.
    QString failureAfterOpen(const QString &exchangeFailure) const
    {
        return m_openFailure.isEmpty() ? exchangeFailure : m_openFailure;
    }

    // The run has started: from here its end is heard.
    void begin();
    bool isOn() const { return m_on; }
    // The stop the test asks for; an end it brings is no failure.
    void stop();
    // Why the latest run ended, one line; empty when it ended by the stop asked for.
    QString endReason() const { return m_endReason; }

signals:
    // The run is over and the settings are back. ok: by the stop asked for.
    void ended(bool ok);

private slots:
    void completeRunStop(bool sent);
    void processLinkLost();

private:
    void end(const QString &reason);

    PKernel *m_kernel;
    bool m_on = false;
    bool m_stopAsked = false;
    bool m_starting = false;
    int m_opening = 0; // opens under way: one may come inside another's wait
    // Which start is under way: a start given up and begun again meanwhile is not the same.
    quint64 m_startId = 0;
    QString m_endReason;
    QString m_refusal;
    QString m_openFailure;
    QMetaObject::Connection m_stopWatch;
    QMetaObject::Connection m_linkWatch;

    bool m_kept = false;
    bool m_keptDuration = false;
    quint8 m_format = 0;
    quint8 m_requestMode = 0;
    qint32 m_duration = 0;
};

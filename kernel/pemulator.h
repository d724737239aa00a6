#pragma once

#include "decoding/p_data.h"
#include "kernel/pdatabatch.h"

#include <QByteArray>
#include <QMutex>
#include <QString>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>

class PKernel;
class PParam;
class QFile;

// Replays a recording as if the device sent it, in its own thread: a record file (".bin",
// the initial-alignment record and the records of one output data format) or an ADC record
// file (".dat"), each with its parameter file beside it. Every record goes through the
// kernel's own decoder, and the kernel's own run signals go out, paced at the recording's
// data rate; no device and no link are involved, and nothing is written.
//
// The kernel makes one with itself as parent and keeps it for its lifetime.
//
// Threads: the preparation (loading the parameter file into the data parameters, the settings
// copies, the Write switch, the decoder's reset and flags, the replay's base name) is done in
// the calling thread before the replay thread starts, and the wrap-up at the end (the
// decoder's terminate, the Write switch off, completeRunStop) when the replay thread has
// finished; so no object the views read is rebuilt and no text they read is replaced by the
// replay thread. The replay thread decodes and emits. A stop is an atomic request that the
// replay thread takes up within one record, and within the alignment wait.
class PEmulator : public QThread
{
    Q_OBJECT
public:
    explicit PEmulator(QObject *kernel);
    ~PEmulator() override;

    PKernel *kernel() const { return m_kernel; }

    // Why the recording cannot be replayed for its parameter file, or empty: the sentence every
    // command that opens a recording gives, or what the replay needs beyond it (the whole image,
    // not a device block alone, which names no output data format; and a data rate to pace it).
    static QString parameterFileRefusal(const QString &fileName);
    // What the replay needs beyond the shared sentence, of a parameter file that passed it and
    // was loaded into loaded.
    static QString replayRefusal(const QString &fileName, const PParam &loaded);
    // Starts a replay of the recording (GUI thread). While a replay runs, a call changes nothing;
    // one the parameter file refuses (see above) ends at once, with the reason as its error.
    void startEmulation(const QString &fileName);
    // Asks the replay to stop (any thread) and returns at once.
    void stopEmulation();
    // Ends a replay at once, also inside its alignment wait, and waits for the thread (GUI
    // thread). The kernel calls it before it takes its objects down.
    void endEmulation();
    // The "Write" switch as the replay thread sees it; the kernel's setWriteData keeps it.
    void setWriteSwitch(bool on) { m_writeSwitch.store(on); }
    // From the start of a replay until its wrap-up; safe to ask from any thread.
    bool isReplaying() const { return m_replaying.load(); }
    // The replay has read as far ahead of the views as it may, and waits for them to take
    // its records.
    bool isWaitingForViews() const { return m_waitingForViews.load(); }

    // The recording and its path without suffix, as the replay in progress or the last one uses
    // them. Not changed while a replay runs.
    QString fileName() const { return m_fileName; }
    QString basePath() const { return m_basePath; }
    // The pause after each record, the number of whole records and the data rate of the
    // replay in progress or the last one.
    int pauseMs() const { return m_pauseMs.load(); }
    int recordCount() const { return m_recordCount.load(); }
    int dataRate() const { return m_dataRate.load(); }
    // Why the replay in progress or the last one stopped before the end of its recording (a
    // record whose header names no layout), or empty.
    QString errorString() const;

signals:
    void startedEmulation();

protected:
    void run() override;

private:
    bool prepare();
    void wrapUp(bool announce);
    bool goOn() const;
    // Waits ms milliseconds; false when the wait ended early because the replay is to end.
    bool pause(int ms);
    void replayRecordFile();
    void replayAdcFile();
    // The loop shared by both record kinds, over the given number of records: read gives the
    // next record (null at the end, or where the recording cannot be read on), decode hands
    // it to the decoder and says whether the decoder took it.
    void playRecords(qint64 records, const std::function<const QByteArray *()> &read,
                     const std::function<bool()> &decode, bool adc);
    void setError(const QString &error);
    void setRunDuration(int records);
    // An unpaced replay hands its output records to the kernel's thread in batches, and they
    // go out there, in order: a queued signal per record costs more than decoding it. The
    // replay thread gathers records in pending and passes them on whenever the kernel's thread
    // has taken the last batch (one queued call a batch); flushRelay passes on the rest.
    void relay(PDataBatch &pending, bool adc);
    void flushRelay(PDataBatch &pending, bool adc);
    // Kernel's thread: sends the relayed records as the kernel's signals. After a stop request
    // none goes out, as the replay thread sends none either.
    void deliverRelayed();
    void dropRelayed();
    // Ends the replay thread's waits (a pause, a full backlog) once a stop has been asked for.
    void wakeReplayThread();

    PKernel *m_kernel = nullptr;
    QString m_fileName;
    QString m_basePath;
    // Keeps the replay's base name text alive while the decoder's own copy may be emptied in
    // the replay thread (at the record limit); the calling thread lets it go.
    QString m_baseNameHold;

    // Copied in the preparation, read by the replay thread.
    int m_alignmentSeconds = 0;
    // Written by the replay thread, read by anyone.
    mutable QMutex m_errorMutex;
    QString m_error;

    std::atomic<int> m_pauseMs{0};
    std::atomic<int> m_recordCount{0};
    std::atomic<int> m_dataRate{0};
    std::atomic<bool> m_replaying{false};
    std::atomic<bool> m_writeSwitch{false};
    std::atomic<bool> m_stopRequested{false};
    std::atomic<bool> m_abort{false};
    // Set last by the replay thread and read by whoever takes its objects over after it ended:
    // the end of a thread is otherwise ordered only inside Qt, out of sight of a race checker.
    std::atomic<bool> m_threadDone{true};
    // The replay thread's waits use the standard library's locks and conditions, not Qt's: a
    // race checker sees these hand the batches and the stop over, where a QWaitCondition's
    // release of its lock happens inside Qt, out of its sight.
    std::mutex m_waitMutex;
    std::condition_variable m_wake;

    std::mutex m_relayMutex;
    PDataBatch m_relayed;
    PDataBatch m_relaySpare;
    bool m_relayAdc = false;
    // Woken when the kernel's thread takes a batch, or a stop is asked for.
    std::condition_variable m_relayTaken;
    std::atomic<bool> m_waitingForViews{false};
};

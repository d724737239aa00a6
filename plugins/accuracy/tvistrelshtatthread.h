#ifndef TVISTRELSHTATTHREAD_H
#define TVISTRELSHTATTHREAD_H

#include "plugins/common/vistrelconststypes.h"

#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QThread>
#include <QTime>

#include <atomic>
#include <functional>

class TVistrelCOM;

// Reads one device's standard output for one run: starts the output (command 0x80), takes the
// initial-alignment frame, then the 42-byte standard-output frames, each 17 signed 16-bit
// values. Every accepted frame becomes one column of the owner's sample matrix (or is counted
// against a sample limit), may be appended to a recording file, and is announced by a queued
// signal. The run ends when the matrix (or the limit) is full or the owner calls Terminate;
// the output is then stopped, the port closed and runFinished emitted, whatever happened.
//
// The owner fills the public fields before start() and keeps the parameter record, the matrix
// and the alignment targets alive until the thread has ended (wait() after Terminate()). The
// matrix is sized by the owner beforehand and never resized here; its column `index` is
// complete when sampleStored(…, index) is emitted.
//
// Run:
//   parameter file (WriteToFile)           -> a failure ends the run with 0 and a file error
//   open the port                          -> not open: the run ends with 0, the port and the system's word
//   up to 10 tries: stop sequence, 0x80 with its echo   -> none echoed: said
//   initial alignment: 58 or 136 bytes within (ptnv + 5) s, its sum right -> recording file;
//   else said (a stop asked for meanwhile ends the run without a word)
//   a port that fails (the line hung up, the device gone) ends the run at once, with its word
//   frames until full or Terminate; a window is taken by its header, type, length and sum,
//   else the search moves on by one byte (one with all but its sum right counts as damaged);
//   a silent device is waited for
//   the recording is written unbuffered, a record at a time, before the sample is stored and
//   counted: a write the disk refuses, whole or in part, is cut back to the last whole record
//   and ends the run with the shortfall or the system's word, that sample neither counted nor
//   stored; a run that recorded no whole sample, whatever ended it, removes its recording and
//   its parameter file
//   stop sequence (0xFE, 50 ms, 0xFE, 100 ms; after Terminate the pauses are cut short, so
//   the two stops go out back to back)
//   after Terminate: the frames still coming until the line is quiet (below)
//   port closed, runFinished(count)
class TVistrelShtatThread : public QThread
{
    Q_OBJECT
public:
    static constexpr int kBufSize = 12288;
    static constexpr int kDataRows = 17;

    explicit TVistrelShtatThread(QObject *parent = nullptr);
    ~TVistrelShtatThread() override;

    // Asks the run to end, as the operator's Stop does: it stops the output, still takes the
    // frames the device sent before it took the stop (they are on their way), and emits
    // runFinished.
    void Terminate() { requestInterruption(); }
    // Asks the run to end at once, as a window that closes does: what is on its way is dropped.
    void Abandon()
    {
        FAbandoned.store(true);
        requestInterruption();
    }
    // After Terminate the frames still coming are taken until the line has been quiet this
    // long with no frame begun, and for no longer than the bound in all: a device that does not
    // stop is left. The
    // quiet is longer than the kernel's 100 ms, since it also covers the stop sequence's
    // pauses that Terminate cuts short.
    static constexpr int kLastFramesQuietMs = 250;
    static constexpr int kLastFramesBoundMs = 2000;

    // Whether a window may act on a signal of `from`, the reader it came from (null once that
    // reader is gone), while it holds `held`. The signals are queued: a reader the window has
    // let go (stopped and deleted on a close) leaves some behind it, and they must reach
    // nothing. sender() cannot tell them: it reads null for a sender gone, as an empty slot
    // does, and a later reader may have the old one's address.
    static bool IsHeld(const TVistrelShtatThread *from, const TVistrelShtatThread *held)
    {
        return from && from == held;
    }

    // Set before the start.
    PPrmData PrmData = nullptr;          // the device's record; its block tells the alignment frame
    QString SerialName;                  // the port's path; a "\\.\" prefix is dropped
    quint32 SerialRate = 115200;
    int UserId = -1;                     // passed back in every signal
    PP_BegsetPayload Begset = nullptr;   // receives the 50-byte basic alignment payload
    PP_BegsetExtraPayload ExtendedBegset = nullptr; // receives the 78 extra bytes of an extended one
    PSmallintMatrix Data = nullptr;      // 17 rows of N >= 1 columns
    int SampleLimit = 0;                 // without a matrix: the run ends after this many (0: none)
    QString WriteFilename;               // the recording (".bin"); the ".prm" lies beside it
    bool WriteToFile = false;

    // Read after the run.
    TKRYBegset BegsetCurrent() const { return FBegsetCurrent; }
    TExtendedBegset BegsetExtendedCurrent() const { return FBegsetExtendedCurrent; }
    int CntErr() const { return FCntErr.load(); }
    // Frames of the device's standard output that came damaged (their sum wrong) since its last
    // whole frame or its alignment; read while the run goes on.
    int DamagedSinceFrame() const { return FDamagedSinceFrame.load(); }
    int Pos() const { return FPos.load(); }
    QString ErrorString() const { return FError; }

    // The parameter file beside a recording: its extension replaced by ".prm".
    static QString PrmFileName(const QString &binFileName);
    // What a run or a read says when its port does not open: "Cannot open COM-port!", then
    // `between`, the port, the rate and the system's word.
    static QString OpenFailedText(const QString &port, quint32 rate, const QString &cause,
                                  const QString &between = QStringLiteral(" "));
    // The frame kind's size from the block: 136 when InitAlign_block_type is not 0, else 58.
    static int AlignmentFrameSize(const TPrmData &prm);
    // True when the 42 bytes are a standard-output frame: AA 55, the device's frame type, the
    // length word of 42 bytes and a matching sum.
    static bool IsStandardOutputFrame(const quint8 *bytes);
    // The first size bytes begin with the device's whole echo of the start of the output.
    static bool IsStartEcho(const quint8 *bytes, quint32 size);
    // The search over the bytes held: a frame wherever IsStandardOutputFrame holds, else one
    // byte further. take() gets each frame in order and returns false to end the search (the
    // matrix is full). Returns the bytes consumed; *skipped grows by the bytes passed over, and
    // *damaged, where given, by the windows passed over that are a frame in all but their sum.
    static quint32 FindFrames(const quint8 *bytes, quint32 size, const std::function<bool(const P_ShtatData &)> &take,
                              int *skipped, int *damaged = nullptr);

signals:
    // The device answered the start of its output: it is there and aligns.
    void outputStarted(int userId);
    void alignmentReceived(int userId);
    // index: the column just written, or -1 when neither matrix nor limit is given.
    void sampleStored(int userId, int index);
    void runFinished(int userId, int count, const QString &error);

protected:
    void run() override;

private:
    bool CheckMatrix();
    bool WriteParameterFile();
    bool LinkLost();
    bool StartOutput();
    bool ReadAlignment();
    void ReadFrames();
    bool OnePass();
    bool TakeHeldFrames();
    void TakeLastFrames();
    void StopSequence();
    bool AppendToRecording(const void *bytes, int size);
    void DropRunFilesWithoutSample();
    void Fail(const QString &error);

    TVistrelCOM *FVistrelCOM = nullptr;
    quint8 FBuf[kBufSize];
    quint32 FRecLen = 0;
    std::atomic<int> FCntErr{0};
    std::atomic<int> FDamagedSinceFrame{0};
    std::atomic<int> FPos{0};
    std::atomic<bool> FAbandoned{false};
    int FMax = 0;
    bool FCounting = false;
    qint16 *FRows[kDataRows] = {};
    QFile FBinFile;
    bool FPrmWritten = false;
    int FRecorded = 0;                   // samples the recording holds
    TKRYBegset FBegsetCurrent;
    TExtendedBegset FBegsetExtendedCurrent;
    P_ShtatData FDataCurrent;
    QString FError;
};

// What the device of one reader has sent in its run, for the window that says a device gone
// quiet. A device answers the start of its output at once and, from its alignment on, sends a
// frame every output period; one that has done neither for kSilentPeriods of its output and
// kSilentSlackMs (a margin for a busy machine) is named, with when it was last heard and the
// damaged frames that came since, and the run goes on waiting for it: only the operator's Stop
// ends it. Between the two it aligns, silent by design for its alignment time, which its reader
// bounds. Lives on the window's thread.
class TReaderHearing
{
public:
    static constexpr int kSilentPeriods = 3;
    static constexpr int kSilentSlackMs = 1000;

    // How a window names the device of a run: "device N (port)", the port without "/dev/".
    static QString Place(int index, const QString &port);

    void RunStarted();
    void OutputStarted();
    // Its alignment or a whole frame came.
    void Heard();
    // What the window says of the device now: empty while it is heard or aligns, and once its
    // reader (null when it has ended) ended having heard it. rate: its frames a second.
    QString Silence(const QString &place, quint16 rate, const TVistrelShtatThread *reader) const;

private:
    enum class THeard { Nothing, Started, Data };
    THeard FHeard = THeard::Nothing;
    QElapsedTimer FClock;
    QTime FStartAt;
    qint64 FHeardMs = 0;
    QTime FHeardAt;
};

#endif

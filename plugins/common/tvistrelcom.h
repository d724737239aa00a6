#ifndef TVISTRELCOM_H
#define TVISTRELCOM_H

#include <QString>
#include <QStringList>
#include <QtGlobal>

class QSerialPort;
class QThread;
class TelvFrameSieve;

// The plug-ins' serial link to one device: opens the port at a baud rate (8 data bits, no
// parity, one stop bit), writes command frames and buffers, collects a given number of reply
// bytes within WaitTime, purges what the device sent before, and lists the ports present.
//
// An object is used only in the thread that made it. Blocking mode serves short request and
// reply exchanges on the caller's thread; overlapped mode serves worker threads that stream
// data. Both wait in short steps; with a parent thread a wait ends early as soon as that
// thread is asked to stop (QThread::requestInterruption), so a window can stop its reader.
//
// Every operation reports failure by its result only; retries belong to the callers.
class TVistrelCOM
{
public:
    // Port: a name ("ttyUSB0", "COM3") or a full path ("/dev/pts/4"); a "\\.\" prefix is
    // dropped. Opens at once; Opened() tells whether the port is usable.
    TVistrelCOM(const QString &Port, quint32 Rate, bool IsOverlapped, QThread *Parent = nullptr);
    ~TVistrelCOM();
    TVistrelCOM(const TVistrelCOM &) = delete;
    TVistrelCOM &operator=(const TVistrelCOM &) = delete;

    bool Opened() const { return FOpened; }
    // Why the port did not open ("" when it did): the system's word, the rate refused, or, for a
    // port another program holds, "<port> is in use by another program".
    QString OpenError() const { return FOpenError; }
    // What the operator reads when the port did not open: Lead (the caller's language text 125,
    // "Cannot open COM-port!"; empty takes it from the language texts), then the port as the
    // system names it and the system's word, as in
    // "Cannot open COM-port! ttyUSB0: No such file or directory".
    QString OpenFailureText(const QString &Lead = QString()) const;
    // The same for a port and a cause known without an object (a cause "" leaves the port alone).
    static QString OpenFailureText(const QString &Port, const QString &Cause, const QString &Lead = QString());
    bool Overlapped() const { return FOverlapped; }
    QString PortName() const { return FPortName; }
    // Whether the port has failed since it opened (the line hung up, the device gone, a read
    // or write error). A failed port answers every later read at once, so a caller that goes
    // round again on a false result must end its run or step on this instead.
    bool PortFailed() const { return FFailed; }
    // The system's word for that failure ("" while the port is sound).
    QString PortError() const { return FPortError; }
    // What every plug-in window says of a port that failed under it:
    // "Link to the device lost on <port>: <the system's word>" (the language text 133,
    // "Cannot read from COM-port!", where the system gave none).
    QString LinkLostText() const;
    static QString LinkLostText(const QString &Port, const QString &Cause);
    // Time-out of GetBuf, ClearCom and ClearStat and bound of every write, milliseconds.
    quint32 WaitTime() const { return FWaitTime; }
    void SetWaitTime(quint32 ms) { FWaitTime = ms; }

    // The open, configured port, or nullptr and, given Error, why not.
    static QSerialPort *InitCom(const QString &Port, quint32 Baud, bool IsOverlapped, QString *Error = nullptr);
    // The serial ports present, in natural order ("ttyS2" before "ttyS10"). Callers pass "COM";
    // the prefix names the platform's ports where they are numbered, not here.
    static QStringList GetSystemCOMList(const QString &COMPrefix);
    static QStringList SortPortNames(QStringList names);
    static QString SystemPortName(const QString &Port);
    // Sum of Mas[First..Last] modulo 65536; 0 when Last is below First.
    static quint16 GetCheckSum(const void *Mas, int First, int Last);

    bool SendByte(quint8 FByte);
    // Writes the 9-byte command frame; with CheckResponse, true only when a 10-byte
    // acknowledgement echoes the frame's checksum in its bytes 6-7. The acknowledgement is read
    // as GetFrame reads a frame, past the command coming back on an echoing line and what a
    // device slow to stop still streams. Bytes behind a matching echo stay queued for the next
    // read; behind any other reply they are dropped.
    bool SendCmd(quint8 Cmd, bool CheckResponse);
    bool SendBuf(const void *PBuf, quint32 Len);
    // Collects reply bytes into PBuf from offset RBytes until RBytes reaches NBytes (true) or
    // WaitTime passes (false). PreClear starts from RBytes 0. Without CanOverflow at most NBytes
    // are kept and the rest of a read is dropped, though counted in RBytes. With CanOverflow the
    // bytes are kept up to Capacity (NBytes when 0), the buffer's size: what does not fit stays
    // queued for the next call. CanCheckTerminated lets a stop request of the parent thread end it.
    bool GetBuf(void *PBuf, quint32 NBytes, quint32 &RBytes, bool PreClear, bool CanOverflow,
                bool CanCheckTerminated, quint32 Capacity = 0);
    // Collects the frame the sieve awaits into PBuf (Capacity bytes, room for the largest) within
    // WaitTime, passing over what the sieve passes over; true once it is held whole, RBytes its
    // size. No byte behind it is read. On false RBytes counts the bytes of a frame begun.
    bool GetFrame(void *PBuf, quint32 Capacity, quint32 &RBytes, TelvFrameSieve &Sieve, bool CanCheckTerminated);
    // Drops what the device sent before and waits until nothing is queued either way.
    bool ClearCom();
    // Waits until at least 500 bytes are queued for reading.
    bool ClearStat();

    // A cap on the WaitTime of links made from now on (0: none), for tests that make a silent
    // device fail quickly.
    static void SetWaitTimeLimit(quint32 ms);
    // ms, cut to that cap.
    static quint32 LimitedWaitTime(quint32 ms);

private:
    bool Write(const char *data, qint64 len);
    bool QueueCounts(qint64 &in, qint64 &out) const;
    enum class Wait { Data, TimedOut, Failed };
    Wait WaitForInput(int ms);
    bool StopRequested(bool CanCheckTerminated) const;
    void NoteFailure();

    QString FPortName;
    quint32 FWaitTime = 8000;
    QThread *FParentThread = nullptr;
    bool FOverlapped = false;
    QSerialPort *FCom = nullptr;
    bool FOpened = false;
    QString FOpenError;
    bool FFailed = false;
    QString FPortError;
};

#endif

#include "plugins/common/tvistrelcom.h"

#include "plugins/common/tmui.h"

#include "protocol/telvframe.h"
#include "support/serialopenfailure.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSerialPort>
#include <QSerialPortInfo>
#include <QThread>
#include <QtEndian>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>
#include <memory>

#include <sys/ioctl.h>
#include <termios.h>

namespace {

// Each wait for input lasts at most this long, so a time-out or a stop request is seen soon.
constexpr int kWaitStepMs = 10;
constexpr qint64 kClearStatBytes = 500;
// The language texts "Cannot open COM-port!" and "Cannot read from COM-port!".
constexpr int kCannotOpenText = 125;
constexpr int kCannotReadText = 133;

std::atomic<quint32> g_waitTimeLimit{0};

static_assert(int(QSerialPort::PermissionError) == kSerialPortPermissionError);

// Compares two names with their runs of digits taken as numbers.
bool naturalLess(const QString &a, const QString &b)
{
    int i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            int ei = i, ej = j;
            while (ei < a.size() && a[ei].isDigit())
                ++ei;
            while (ej < b.size() && b[ej].isDigit())
                ++ej;
            // Leading zeros do not make a number larger.
            int si = i, sj = j;
            while (si < ei - 1 && a[si] == QLatin1Char('0'))
                ++si;
            while (sj < ej - 1 && b[sj] == QLatin1Char('0'))
                ++sj;
            const int li = ei - si, lj = ej - sj;
            if (li != lj)
                return li < lj;
            const int c = QStringView(a).mid(si, li).compare(QStringView(b).mid(sj, lj));
            if (c != 0)
                return c < 0;
            i = ei;
            j = ej;
            continue;
        }
        if (a[i] != b[j])
            return a[i] < b[j];
        ++i;
        ++j;
    }
    if ((a.size() - i) != (b.size() - j))
        return (a.size() - i) < (b.size() - j);
    return a < b;
}

} // namespace

TVistrelCOM::TVistrelCOM(const QString &Port, quint32 Rate, bool IsOverlapped, QThread *Parent)
    : FPortName(Port), FParentThread(Parent), FOverlapped(IsOverlapped)
{
    FWaitTime = LimitedWaitTime(Rate >= 115200 ? 3000 : 8000);
    FCom = InitCom(Port, Rate, IsOverlapped, &FOpenError);
    FOpened = FCom != nullptr;
}

TVistrelCOM::~TVistrelCOM()
{
    delete FCom;
}

void TVistrelCOM::SetWaitTimeLimit(quint32 ms)
{
    g_waitTimeLimit.store(ms);
}

quint32 TVistrelCOM::LimitedWaitTime(quint32 ms)
{
    const quint32 limit = g_waitTimeLimit.load();
    return limit > 0 ? std::min(ms, limit) : ms;
}

QString TVistrelCOM::SystemPortName(const QString &Port)
{
    QString name = Port.left(255);
    const QString deviceNamespace = QStringLiteral("\\\\.\\");
    if (name.startsWith(deviceNamespace))
        name.remove(0, deviceNamespace.size());
    return name;
}

QSerialPort *TVistrelCOM::InitCom(const QString &Port, quint32 Baud, bool IsOverlapped, QString *Error)
{
    const auto fail = [Error](const QString &why) -> QSerialPort * {
        if (Error)
            *Error = why;
        return nullptr;
    };
    const QString name = SystemPortName(Port);
    if (name.isEmpty())
        return fail(QStringLiteral("no port named"));
    if (Baud == 0 || Baud > quint32(std::numeric_limits<qint32>::max()))
        return fail(QStringLiteral("%1 baud is no rate a port takes").arg(Baud));
    std::unique_ptr<QSerialPort> port(new QSerialPort);
    port->setPortName(name);
    if (!port->open(QIODevice::ReadWrite))
        return fail(serialPortOpenCause(name, int(port->error()), port->errorString()));
    const bool configured = port->setBaudRate(qint32(Baud)) && port->setDataBits(QSerialPort::Data8)
                            && port->setParity(QSerialPort::NoParity) && port->setStopBits(QSerialPort::OneStop);
    if (!configured)
        return fail(QStringLiteral("the port refused %1 baud, 8 data bits, no parity, one stop bit: %2")
                        .arg(Baud)
                        .arg(port->errorString()));
    // A streaming worker starts from an empty line, so that its first frame is a whole one.
    if (IsOverlapped && !port->clear(QSerialPort::AllDirections))
        return fail(port->errorString());
    if (Error)
        Error->clear();
    return port.release();
}

QString TVistrelCOM::OpenFailureText(const QString &Lead) const
{
    return OpenFailureText(FPortName, FOpenError, Lead);
}

QString TVistrelCOM::OpenFailureText(const QString &Port, const QString &Cause, const QString &Lead)
{
    const QString lead = Lead.isEmpty() ? TMUI().Text.value(kCannotOpenText) : Lead;
    const QString port = SystemPortName(Port);
    QString text = port.isEmpty() ? lead : lead + QLatin1Char(' ') + port;
    if (!Cause.isEmpty())
        text += (port.isEmpty() ? QStringLiteral(" ") : QStringLiteral(": ")) + Cause;
    return text;
}

QString TVistrelCOM::LinkLostText() const
{
    return LinkLostText(FPortName, FPortError);
}

QString TVistrelCOM::LinkLostText(const QString &Port, const QString &Cause)
{
    return QCoreApplication::translate("TVistrelCOM", "Link to the device lost on %1: %2")
        .arg(SystemPortName(Port), Cause.isEmpty() ? TMUI().Text.value(kCannotReadText) : Cause);
}

QStringList TVistrelCOM::SortPortNames(QStringList names)
{
    std::stable_sort(names.begin(), names.end(), naturalLess);
    return names;
}

QStringList TVistrelCOM::GetSystemCOMList(const QString &COMPrefix)
{
    Q_UNUSED(COMPrefix)
    QStringList names;
    const QList<QSerialPortInfo> ports = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo &info : ports)
        names.append(info.portName());
    return SortPortNames(names);
}

quint16 TVistrelCOM::GetCheckSum(const void *Mas, int First, int Last)
{
    return telvSum(Mas, First, Last);
}

bool TVistrelCOM::Write(const char *data, qint64 len)
{
    // A failed port takes nothing more: a write would only wait out its time on a dead line.
    if (!FOpened || FFailed)
        return false;
    if (len == 0)
        return true;
    if (FCom->write(data, len) != len) {
        NoteFailure();
        return false;
    }
    // Nothing else drives the port while the owner blocks in an exchange, so the bytes are
    // handed to the driver here; the caller's buffer is free when the call returns.
    QElapsedTimer clock;
    clock.start();
    while (FCom->bytesToWrite() > 0) {
        const qint64 left = qint64(FWaitTime) - clock.elapsed();
        if (left <= 0 || !FCom->waitForBytesWritten(int(left))) {
            NoteFailure();
            return false;
        }
    }
    return true;
}

bool TVistrelCOM::SendByte(quint8 FByte)
{
    const char c = char(FByte);
    return Write(&c, 1);
}

bool TVistrelCOM::SendBuf(const void *PBuf, quint32 Len)
{
    if (!PBuf && Len > 0)
        return false;
    return Write(static_cast<const char *>(PBuf), Len);
}

bool TVistrelCOM::SendCmd(quint8 Cmd, bool CheckResponse)
{
    quint16 sum = 0;
    const QByteArray frame = buildTelvCommandFrame(Cmd, &sum);
    const bool written = Write(frame.constData(), frame.size());
    if (!CheckResponse)
        return written;
    // Only a whole acknowledgement counts: a reply cut after byte 6 would leave a zero where the
    // high byte of a small sum stands, and pass.
    quint8 reply[kTelvAckFrameSize] = {};
    quint32 got = 0;
    TelvFrameSieve sieve{{quint32(kTelvAckFrameSize), false}};
    const bool whole = GetFrame(reply, sizeof reply, got, sieve, true);
    const bool echoed = whole && qFromLittleEndian<quint16>(reply + 6) == sum;
    // What the device sends right behind its echo (the alignment frame after a start, read in
    // the same chunk on a busy machine) is the caller's. Behind a reply that is no echo lies
    // what the device sent before it took the command, dropped so that a retry starts clean.
    if (!echoed && FOpened)
        FCom->read(FCom->bytesAvailable());
    return echoed;
}

bool TVistrelCOM::GetFrame(void *PBuf, quint32 Capacity, quint32 &RBytes, TelvFrameSieve &Sieve,
                           bool CanCheckTerminated)
{
    RBytes = 0;
    if (!FOpened || !PBuf)
        return false;
    char *buf = static_cast<char *>(PBuf);
    const quint32 kept = FWaitTime;
    QElapsedTimer clock;
    clock.start();
    bool whole = false;
    // Each read holds at most what the sieve gives room for, so the bytes behind the frame stay
    // queued; what it passes over frees room for the frame's rest, read in the time left.
    for (;;) {
        const qint64 left = qint64(kept) - clock.elapsed();
        if (left < 0 || FFailed || StopRequested(CanCheckTerminated))
            break;
        FWaitTime = quint32(left);
        const quint32 want = std::min(Sieve.room(), Capacity);
        GetBuf(buf, want, RBytes, false, true, CanCheckTerminated, want);
        RBytes = Sieve.sift(buf, RBytes);
        if (Sieve.whole(RBytes)) {
            whole = true;
            break;
        }
    }
    FWaitTime = kept;
    return whole;
}

bool TVistrelCOM::StopRequested(bool CanCheckTerminated) const
{
    return FParentThread && CanCheckTerminated && FParentThread->isInterruptionRequested();
}

void TVistrelCOM::NoteFailure()
{
    const QSerialPort::SerialPortError e = FCom->error();
    if (e == QSerialPort::NoError || e == QSerialPort::TimeoutError || FFailed)
        return;
    FFailed = true;
    FPortError = FCom->errorString();
}

TVistrelCOM::Wait TVistrelCOM::WaitForInput(int ms)
{
    if (FFailed)
        return Wait::Failed;
    FCom->clearError();
    if (FCom->waitForReadyRead(ms))
        return Wait::Data;
    NoteFailure();
    return FFailed ? Wait::Failed : Wait::TimedOut;
}

bool TVistrelCOM::GetBuf(void *PBuf, quint32 NBytes, quint32 &RBytes, bool PreClear, bool CanOverflow,
                         bool CanCheckTerminated, quint32 Capacity)
{
    QElapsedTimer clock;
    clock.start();
    if (PreClear)
        RBytes = 0;
    if (!FOpened || (!PBuf && NBytes > 0))
        return false;
    // The caller's buffer ends at Capacity; a request it cannot hold could never complete.
    const quint32 room = CanOverflow ? std::max(Capacity, NBytes) : NBytes;
    if (CanOverflow && Capacity > 0 && Capacity < NBytes)
        return false;
    char *dest = static_cast<char *>(PBuf);
    do {
        const qint64 left = qint64(FWaitTime) - clock.elapsed();
        if (left < 0)
            return false;
        if (StopRequested(CanCheckTerminated))
            return false;
        if (FCom->bytesAvailable() == 0) {
            const Wait w = WaitForInput(int(std::min<qint64>(kWaitStepMs, left)));
            if (w == Wait::Failed)
                return false;
            if (w == Wait::TimedOut)
                continue;
        }
        const qint64 queued = FCom->bytesAvailable();
        if (queued <= 0)
            continue;
        if (CanOverflow) {
            const qint64 take = std::min<qint64>(queued, qint64(room) - qint64(RBytes));
            const qint64 n = take > 0 ? FCom->read(dest + RBytes, take) : 0;
            if (n < 0) {
                NoteFailure();
                return false;
            }
            RBytes += quint32(n);
        } else {
            const QByteArray got = FCom->read(queued);
            const quint32 keep = RBytes < NBytes ? std::min<quint32>(quint32(got.size()), NBytes - RBytes) : 0;
            if (keep > 0)
                std::memcpy(dest + RBytes, got.constData(), keep);
            RBytes += quint32(got.size());
        }
    } while (RBytes < NBytes);
    return true;
}

bool TVistrelCOM::QueueCounts(qint64 &in, qint64 &out) const
{
    if (!FOpened)
        return false;
    int driverIn = 0, driverOut = 0;
    const int fd = int(FCom->handle());
    if (::ioctl(fd, FIONREAD, &driverIn) < 0 || ::ioctl(fd, TIOCOUTQ, &driverOut) < 0)
        return false;
    in = FCom->bytesAvailable() + driverIn;
    out = FCom->bytesToWrite() + driverOut;
    return true;
}

bool TVistrelCOM::ClearCom()
{
    qint64 in = 0, out = 0;
    if (!QueueCounts(in, out))
        return false;
    if (in == 0 && out == 0)
        return true;
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        if (clock.elapsed() > qint64(FWaitTime))
            return false;
        // Only what the device sent is dropped. Our own output is always a finished command
        // the device must see (the stop before a request): it is left to drain, since flushing
        // a line's output can throw away bytes already handed over (a pseudo-terminal's do).
        if (!FCom->setBreakEnabled(false) && FCom->error() != QSerialPort::NoError
            && FCom->error() != QSerialPort::UnsupportedOperationError)
            return false;
        FCom->clearError();
        if (!FCom->clear(QSerialPort::Input))
            return false;
        if (!QueueCounts(in, out))
            return false;
        if (in == 0 && out == 0)
            return true;
        // Output still draining or a device still sending: look again shortly.
        QThread::msleep(1);
    }
}

bool TVistrelCOM::ClearStat()
{
    QElapsedTimer clock;
    clock.start();
    qint64 in = 0, out = 0;
    for (;;) {
        if (!QueueCounts(in, out))
            return false;
        if (in >= kClearStatBytes)
            return true;
        const qint64 left = qint64(FWaitTime) - clock.elapsed();
        if (left < 0 || StopRequested(true))
            return false;
        if (WaitForInput(int(std::min<qint64>(kWaitStepMs, left))) == Wait::Failed)
            return false;
    }
}

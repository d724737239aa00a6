#include "plugins/common/vistrelservices.h"

#include "plugins/common/matrix.h"
#include "plugins/common/tvistrelcom.h"
#include "protocol/telvframe.h"
#include "support/pcommandtimeouts.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>
#include <QtEndian>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include <dlfcn.h>

// A request/reply exchange, one try:
//   purge, send the stop command 0xFE         -> a failed write uses up the try
//   purge, wait 100 ms, purge, send the request -> a failed write uses up the try
//   collect the reply, an N-byte device frame  -> whole ends the tries, else the next try
// The reply is read as the main program's reader reads a frame: the host's own frames coming
// back on an echoing line, what a device slow to stop still streams and whatever else is no
// N-byte device frame are passed over, and nothing behind the reply is taken for part of it.
// After the tries: no whole reply -> 1; a wrong sum -> 1 without a further try; else 0 after
// a last 100 ms. The block write sends the 2056-byte frame 10 ms after its command and takes
// the 10-byte acknowledgement as its reply, which must echo the frame's sum.
// On a worker, a stop request to the thread ends the exchange at the next poll step with 1:
// a window that reads a device on a worker and closes or cancels need not wait out the tries.

namespace {

constexpr int kMaxTries = 10;
constexpr int kSettleMs = 100;
constexpr int kFrameGapMs = 10;
// A pause looks this often whether its thread has been asked to stop.
constexpr int kPauseStepMs = 10;
std::atomic<int> g_pauseLimit{0};

bool stopRequested()
{
    return QThread::currentThread()->isInterruptionRequested();
}

void settle()
{
    PauseFor(kSettleMs);
}

// The request on a quiet line; false when a write failed.
bool sendRequest(TVistrelCOM &com, quint8 code)
{
    return QuietLine(com) && com.SendCmd(code, false);
}

// One reading exchange; true with the whole reply of n bytes, its sum checked. waitMs > 0 is
// each try's wait for the reply in place of the link's own, longer or shorter: the window that
// asks tells its operator that figure.
bool readReply(const QString &port, quint32 baud, quint8 code, int n, QByteArray &reply, quint8 *tries,
               int waitMs = 0)
{
    QByteArray buf(n, '\0');
    bool complete = false;
    {
        TVistrelCOM com(port, baud, false, QThread::currentThread());
        if (!com.Opened())
            return false;
        if (waitMs > 0)
            com.SetWaitTime(TVistrelCOM::LimitedWaitTime(quint32(waitMs)));
        const int count = tries ? kMaxTries : 1;
        for (int t = 1; t <= count && !complete && !stopRequested(); ++t) {
            if (tries)
                *tries = quint8(t);
            if (!sendRequest(com, code))
                continue;
            buf.fill('\0');
            quint32 got = 0;
            TelvFrameSieve sieve{{quint32(n), false}};
            complete = com.GetFrame(buf.data(), quint32(n), got, sieve, true);
        }
    }
    if (!complete)
        return false;
    if (!checkTelvFrameSum(buf.constData(), n))
        return false;
    reply = buf;
    settle();
    return true;
}

// A reply whose payload is a whole record: 0 with the record filled, else 1 and untouched.
template <typename Record>
int readPayload(const QString &port, quint32 baud, quint8 code, Record &record, quint8 *tries, int waitMs = 0)
{
    QByteArray reply;
    if (!readReply(port, baud, code, kVistrelHeaderSize + int(sizeof(Record)) + 2, reply, tries, waitMs))
        return 1;
    std::memcpy(&record, reply.constData() + kVistrelHeaderSize, sizeof record);
    return 0;
}

// Anchors the module's own address for dladdr.
void moduleAnchor() {}

// scale x inverse(m x diag(v)) stored as floats; false when the product has no inverse.
// The block's fields lie unaligned in the packed record, so they are copied, not pointed at.
bool buildSensorMatrix(const void *matrixField, const void *scaleField, double scale, void *outField)
{
    float m[3][3], v[3], out[3][3];
    std::memcpy(m, matrixField, sizeof m);
    std::memcpy(v, scaleField, sizeof v);
    TMatrix a, d, product, inverse, scaled;
    CreateMatrix(3, 3, a);
    CreateMatrix(3, 3, d);
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            a[i][j] = double(m[i][j]);
        d[i][i] = double(v[i]);
    }
    MultiplyMatrix(a, d, product);
    InverseMatrix(product, inverse);
    if (inverse.isEmpty())
        return false;
    ScaleMatrix(inverse, scaled, scale);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            out[i][j] = float(scaled[i][j]);
    std::memcpy(outField, out, sizeof out);
    return true;
}

} // namespace

void SetPauseLimit(int ms)
{
    g_pauseLimit.store(ms);
}

int BoundedPause(int ms)
{
    return PCommandTimeouts::cut(ms, g_pauseLimit.load());
}

void PauseFor(int ms)
{
    const int total = BoundedPause(ms);
    QElapsedTimer clock;
    clock.start();
    for (qint64 left = total; left > 0 && !stopRequested(); left = total - clock.elapsed())
        QThread::msleep(quint32(std::min<qint64>(left, kPauseStepMs)));
}

bool QuietLine(TVistrelCOM &com)
{
    com.ClearCom();
    if (!com.SendCmd(VistrelCmd::cmdStop, false))
        return false;
    com.ClearCom();
    settle();
    // What a streaming device sent before it took the stop came during the pause.
    com.ClearCom();
    return true;
}

int BlockAnswerWaitMs(quint32 rate)
{
    // The block's reply on the line, ten bits a byte, and the periods of the slowest output.
    const qint64 lineMs = rate > 0 ? (qint64(kKRYParamFrameSize) * 10 * 1000 + rate - 1) / rate : 0;
    return int(std::min<qint64>(lineMs, 60000)) + kBlockAnswerPeriods * kSlowestOutputPeriodMs;
}

QString GetModuleName(const void *address)
{
    Dl_info info;
    const void *where = address ? address : reinterpret_cast<const void *>(&moduleAnchor);
    if (::dladdr(where, &info) && info.dli_fname && QDir::isAbsolutePath(QString::fromLocal8Bit(info.dli_fname)))
        return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absoluteFilePath();
    // The main program is reported by the name it was started with, which may be relative.
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

QString HostFolderOf(const QString &modulePath)
{
    QString folder = QFileInfo(modulePath).absolutePath();
    // Only a plugins folder the module sits in directly is the host's; one further up is part
    // of the host's own path.
    const QFileInfo dir(folder);
    if (dir.fileName() == QLatin1String("plugins"))
        folder = dir.path();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

QString GetProgramFolder()
{
    return HostFolderOf(GetModuleName());
}

QString GetDataFolder()
{
    return GetProgramFolder() + QStringLiteral("data/");
}

void ForceFolder(const QString &folder)
{
    if (!QFileInfo::exists(folder))
        QDir().mkdir(folder);
}

QString GetDelimitedField(quint8 n, const QString &text, QChar delimiter)
{
    if (n == 0)
        return QString();
    int count = 0;
    int i = 0;
    const int size = int(text.size());
    while (i < size) {
        while (i < size && text[i] == delimiter)
            ++i;
        if (i >= size)
            break;
        ++count;
        const int start = i;
        while (i < size && text[i] != delimiter)
            ++i;
        if (count == n)
            return text.mid(start, i - start);
    }
    return QString();
}

void SplitToStringList(const QString &text, const QString &separator, QStringList &list)
{
    // An empty separator would be found at every position without moving on: the text stays
    // whole. Any other splits at each occurrence from the left, after the one before, empty
    // parts kept, as QString::split does, in one pass over the text.
    if (separator.isEmpty())
        list = QStringList{text};
    else
        list = text.split(separator, Qt::KeepEmptyParts, Qt::CaseSensitive);
}

QByteArray BuildDataFrame(const void *payload, int size)
{
    const QByteArray bytes = size > 0 ? QByteArray(static_cast<const char *>(payload), size) : QByteArray();
    return buildTelvFrame(bytes, nullptr, kTelvTypeDevice);
}

int ReadPrmData(const QString &port, quint32 baud, TKRYParamPayload &block, quint8 *tries)
{
    return readPayload(port, baud, VistrelCmd::cmdParamRead, block, tries);
}

int ReadDevInfo(const QString &port, quint32 baud, TDevInfoPayload &info, quint8 *tries)
{
    return readPayload(port, baud, VistrelCmd::cmdDevInfo, info, tries);
}

int ReadFirmwareVersion(const QString &port, quint32 baud, QString &version, quint8 *tries)
{
    version.clear();
    QByteArray reply;
    if (!readReply(port, baud, VistrelCmd::cmdFirmware, kFirmwareFrameSize, reply, tries))
        return 1;
    QByteArray text = reply.mid(kVistrelHeaderSize, kFirmwareTextSize);
    const int end = int(text.indexOf('\0'));
    if (end >= 0)
        text.truncate(end);
    // Blanks and control characters at either end are not part of the version.
    QString s = QString::fromLatin1(text);
    int first = 0, last = int(s.size()) - 1;
    while (first <= last && s[first].unicode() <= ' ')
        ++first;
    while (last >= first && s[last].unicode() <= ' ')
        --last;
    version = s.mid(first, last - first + 1);
    return 0;
}

int WritePrmData(const QString &port, quint32 baud, const TPrmData &prm, quint8 *tries)
{
    const QByteArray frame = BuildDataFrame(&prm.Params, kKRYParamPayloadSize);
    const quint16 frameSum = qFromLittleEndian<quint16>(frame.constData() + frame.size() - 2);
    quint8 ack[kVistrelAckSize] = {};
    bool acknowledged = false;
    {
        TVistrelCOM com(port, baud, false, QThread::currentThread());
        if (!com.Opened())
            return 1;
        const int count = tries ? kMaxTries : 1;
        for (int t = 1; t <= count && !acknowledged && !stopRequested(); ++t) {
            if (tries)
                *tries = quint8(t);
            if (!sendRequest(com, VistrelCmd::cmdParamLoad))
                continue;
            QThread::msleep(kFrameGapMs);
            if (!com.SendBuf(frame.constData(), quint32(frame.size())))
                continue;
            std::memset(ack, 0, sizeof ack);
            quint32 got = 0;
            TelvFrameSieve sieve{{quint32(kVistrelAckSize), false}};
            acknowledged = com.GetFrame(ack, kVistrelAckSize, got, sieve, true);
        }
    }
    if (!acknowledged)
        return 1;
    return qFromLittleEndian<quint16>(ack + 6) == frameSum ? 0 : 1;
}

bool BuildSensorsMatrices(TPrmData &prm)
{
    const TKRYParamPayload &b = prm.Params;
    return buildSensorMatrix(b.K_cp, b.K_cm0, 9.8106, prm.Q_c)
           && buildSensorMatrix(b.R_cp, b.R_cm0, 0.017453292519943295, prm.N_c)
           && buildSensorMatrix(b.M_cp, b.M_cm0, 1.0, prm.M_c);
}

bool ReadPrmDataAndDevInfo(const QString &port, quint32 baud, TPrmData &prm)
{
    TDevInfoPayload info;
    if (ReadDevInfo(port, baud, info, nullptr) == 0)
        prm.DeviceInfo = info;
    TKRYParamPayload block;
    quint8 tries = 0;
    if (ReadPrmData(port, baud, block, &tries) != 0)
        return false;
    prm.Params = block;
    BuildSensorsMatrices(prm);
    return true;
}

bool ReadPrmDataAndDevInfoWithin(const QString &port, quint32 baud, TPrmData &prm, int waitMs)
{
    TKRYParamPayload block;
    if (readPayload(port, baud, VistrelCmd::cmdParamRead, block, nullptr, waitMs) != 0)
        return false;
    TDevInfoPayload info;
    if (readPayload(port, baud, VistrelCmd::cmdDevInfo, info, nullptr, waitMs) == 0)
        prm.DeviceInfo = info;
    prm.Params = block;
    BuildSensorsMatrices(prm);
    return true;
}

QString WordToBitString(quint16 w)
{
    return QString::number(w, 2).rightJustified(16, QLatin1Char('0'));
}

QDateTime DecimalYearToDateTime(float x)
{
    const double v = double(x);
    if (!std::isfinite(v) || v < 0.0 || v >= 65536.0)
        return QDateTime();
    const double year = std::floor(v);
    const double f = v - year;
    const int month = int(std::floor(12.0 * f + 1.0));
    // nearbyint rounds halves to the even neighbour in the default rounding mode.
    int day = int(std::nearbyint((f - (month - 1) / 12.0) * 365.0)) + 1;
    const int y = int(year);
    if (y < 1 || month < 1 || month > 12)
        return QDateTime();
    // (f - (month - 1)/12) x 365 runs past the month's end for the short months.
    day = qBound(1, day, QDate(y, month, 1).daysInMonth());
    return QDateTime(QDate(y, month, day), QTime(0, 0));
}

float DateTimeToDecimalYear(const QDateTime &t)
{
    const QDate date = t.date();
    if (!date.isValid())
        return 0.0f;
    float v = float(date.year() + (date.month() - 1) / 12.0 + (date.day() - 1) / 365.0);
    v = float(std::nearbyint(1000.0 * double(v)) / 1000.0);
    const QDate back = DecimalYearToDateTime(v).date();
    if (back.day() != date.day() || back.month() != date.month())
        v = float(double(v) + 0.001);
    return v;
}

// INS data and a NovAtel GNSS log merged into one .gps file: a format-13 run against the test
// device (its times moved among those of a real NovAtel log), made logs of short headers and
// corrupt CRCs, wheel data, a .span input; and the inputs that must be refused before anything
// is opened for writing.
#include "convert/pconverter.h"
#include "convert/span_rawimu_and_novatelbindatacombiner.h"
#include "convert/span_rawimudataextractorfromdataformats.h"
#include "decoding/payloadrecords.h"
#include "decoding/pdata.h"
#include "export/recordfilepaths.h"
#include "kernel/pkernel.h"
#include "params/paramfields.h"
#include "params/pparam.h"
#include "support/crc.h"
#include "tests/common/queuedsignalspy.h"
#include "tests/convert/exportfixture.h"

#include <QtCore/QBuffer>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <memory>

using namespace exportfixture;

namespace {

template <typename T>
void put(QByteArray &b, int offset, T v)
{
    std::memcpy(b.data() + offset, &v, sizeof v);
}

qint32 halfUp(double x)
{
    return qint32(std::floor(x + 0.5));
}

// The good messages of a byte stream, by the framing of the NovAtel binary format; bytes of
// no good message are passed over one at a time.
QList<QByteArray> goodMessages(const QByteArray &d, int *skipped = nullptr)
{
    QList<QByteArray> out;
    int i = 0;
    int skip = 0;
    while (i + 4 <= d.size()) {
        if (quint8(d[i]) == 0xAA && quint8(d[i + 1]) == 0x44 && (d[i + 2] == 0x12 || d[i + 2] == 0x13)) {
            int n = -1;
            if (d[i + 2] == 0x12 && i + 10 <= d.size())
                n = quint8(d[i + 3]) + at<quint16>(d, i + 8) + 4;
            else if (d[i + 2] == 0x13)
                n = 12 + quint8(d[i + 3]) + 4;
            if (n > 0 && i + n <= d.size() && novatelCrc32(n - 4, d.constData() + i) == at<quint32>(d, i + n - 4)) {
                out << d.mid(i, n);
                i += n;
                continue;
            }
        }
        ++i;
        ++skip;
    }
    if (skipped)
        *skipped = skip + (d.size() - i);
    return out;
}

quint32 timeMs(const QByteArray &m)
{
    return m.at(2) == 0x12 ? at<quint32>(m, 16) : at<quint32>(m, 8);
}

quint16 idOf(const QByteArray &m)
{
    return at<quint16>(m, 4);
}

QByteArray message(bool longHeader, quint16 id, quint16 week, quint32 ms, const QByteArray &body,
                   quint32 receiverStatus = 0, bool goodCrc = true)
{
    QByteArray m;
    if (longHeader) {
        m = QByteArray(28, '\0');
        m[0] = char(0xAA), m[1] = char(0x44), m[2] = char(0x12), m[3] = char(28);
        put<quint16>(m, 4, id);
        put<quint16>(m, 8, quint16(body.size()));
        m[12] = char(7);  // idle time
        m[13] = char(180);
        put<quint16>(m, 14, week);
        put<quint32>(m, 16, ms);
        put<quint32>(m, 20, receiverStatus);
        put<quint16>(m, 26, 0x1234);
    } else {
        m = QByteArray(12, '\0');
        m[0] = char(0xAA), m[1] = char(0x44), m[2] = char(0x13), m[3] = char(body.size());
        put<quint16>(m, 4, id);
        put<quint16>(m, 6, week);
        put<quint32>(m, 8, ms);
    }
    m += body;
    const quint32 crc = novatelCrc32(int(m.size()), m.constData()) ^ (goodCrc ? 0u : 1u);
    m += QByteArray(reinterpret_cast<const char *>(&crc), 4);
    return m;
}

bool runCombine(PConverter &c, const QString &ins, const QString &gnss, bool wheel)
{
    return runRequest(c, [&] { c.combineRawImuAndGpsData(ins, gnss, wheel); });
}

bool combine(const QString &ins, const QString &gnss, bool wheel = false, QStringList *errors = nullptr)
{
    PKernel k;
    PConverter c(&k);
    const bool ok = runCombine(c, ins, gnss, wheel);
    if (errors)
        *errors = c.errors();
    else if (!ok)
        qWarning() << c.errors();
    return ok;
}

// The merge the output must be: INS before GNSS only when strictly earlier.
QString checkOrder(const QList<QByteArray> &out, const QList<QByteArray> &gnss, int insCount)
{
    int g = 0;
    int n = 0;
    QList<quint32> insTimes;
    for (const QByteArray &m : out)
        if (idOf(m) == 268 && m.size() == 72)
            insTimes << timeMs(m);
    if (insTimes.size() != insCount)
        return QStringLiteral("%1 INS records, expected %2").arg(insTimes.size()).arg(insCount);
    int i = 0;
    for (const QByteArray &m : out) {
        if (idOf(m) == 622)
            continue;  // follows its RAWIMU message
        const bool insNext = i < insTimes.size() && (g >= gnss.size() || insTimes[i] < timeMs(gnss[g]));
        if (insNext) {
            if (idOf(m) != 268)
                return QStringLiteral("message %1: GNSS where INS record %2 belongs").arg(n).arg(i);
            ++i;
        } else {
            if (g >= gnss.size() || m != gnss[g])
                return QStringLiteral("message %1: not GNSS message %2 byte for byte").arg(n).arg(g);
            ++g;
        }
        ++n;
    }
    return g == gnss.size() ? QString() : QStringLiteral("%1 of %2 GNSS messages").arg(g).arg(gnss.size());
}

// Each INS record carries the header of the last long-header GNSS message read when it was
// written: those before it and the one read ahead after it; before any, the log's first.
QString checkStamps(const QList<QByteArray> &out, const QByteArray &firstLong)
{
    auto isIns = [](const QByteArray &m) { return idOf(m) == 268 || idOf(m) == 622; };
    for (int p = 0; p < out.size(); ++p) {
        const QByteArray &m = out[p];
        if (idOf(m) != 268 || m.size() != 72)
            continue;
        QByteArray l = firstLong;
        for (int q = 0; q < out.size(); ++q) {
            if (isIns(out[q]))
                continue;
            if (out[q].at(2) == 0x12)
                l = out[q];
            if (q > p)
                break;
        }
        const QByteArray h = l.isEmpty() ? QByteArray(28, '\0') : l.left(28);
        if (m.at(12) != h.at(12) || at<quint16>(m, 14) != at<quint16>(h, 14) || at<quint32>(m, 20) != at<quint32>(h, 20)
            || at<quint16>(m, 26) != at<quint16>(h, 26) || at<quint32>(m, 28) != at<quint16>(h, 14))
            return QStringLiteral("INS message at %1 stamped %2, expected from %3")
                .arg(p)
                .arg(QString(m.left(28).toHex()), QString(h.toHex()));
    }
    return QString();
}

// A file (held in memory, or on disk) that raises the cancel flag once the reader has taken
// `raiseAt` bytes, and counts what it hands out after that.
template <typename Device>
class Cancelling : public Device
{
public:
    template <typename Source>
    Cancelling(Source source, std::atomic<bool> *flag, qint64 raiseAt)
        : Device(source), m_flag(flag), m_raiseAt(raiseAt)
    {
    }
    qint64 readAfterCancel = 0;
    QElapsedTimer sinceCancel;

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 n = Device::readData(data, maxSize);
        if (m_flag->load()) {
            readAfterCancel += qMax<qint64>(n, 0);
        } else if ((m_read += qMax<qint64>(n, 0)) >= m_raiseAt) {
            m_flag->store(true);
            sinceCancel.start();
        }
        return n;
    }

private:
    std::atomic<bool> *m_flag;
    qint64 m_raiseAt;
    qint64 m_read = 0;
};
using CancellingBuffer = Cancelling<QBuffer>;
using CancellingFile = Cancelling<QFile>;

} // namespace

class TstSpanCombine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void deviceRunWithRealLog();
    void madeLogAndWheelData_data();
    void madeLogAndWheelData();
    void onlyShortHeaders_data();
    void onlyShortHeaders();
    void format42VelocityIncrement();
    void spanInput();
    void cancelDuringTheGnssFirstPass();
    void cancelDuringTheInsFirstPass_data();
    void cancelDuringTheInsFirstPass();
    void refused_data();
    void refused();

private:
    QString make36(const QString &name, float pulseLength, quint16 ticks);
    QTemporaryDir m_dir;
    QString m_ins13;
};

void TstSpanCombine::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // A format-13 run at 200 Hz, its GNSS times set 5 ms apart from the log's first second on,
    // so the records interleave with the log's messages and the first meets one on time.
    const QString run = recordFromDevice(m_dir.filePath("run13"), 13, 200);
    QVERIFY(!run.isEmpty());
    QByteArray bin = fileBytes(run + ".bin");
    const int size = int(sizeof(P_TELV_OPVTOutputDataPL));
    QCOMPARE(bin.size(), kBegsetSize + 200 * size);
    for (int i = 0; i < 200; ++i)
        put<qint32>(bin, kBegsetSize + i * size + int(offsetof(P_TELV_OPVTOutputDataPL, gnssTimeMs)), 4005000 + 5 * i);
    m_ins13 = m_dir.filePath("ins13.bin");
    QVERIFY(writeFile(m_ins13, bin));
    QVERIFY(QFile::copy(run + ".prm", m_dir.filePath("ins13.prm")));
    QVERIFY(QFile::copy(QStringLiteral(TELV_TEST_DATA "/fixwatch/oemv_200911218.gps"), m_dir.filePath("oemv.log")));
}

void TstSpanCombine::deviceRunWithRealLog()
{
    const QString gnssName = m_dir.filePath("oemv.log");
    const QByteArray gnssBytes = fileBytes(gnssName);
    QVERIFY(combine(m_ins13, gnssName));
    const QByteArray outBytes = fileBytes(m_dir.filePath("ins13.gps"));
    int skipped = -1;
    const QList<QByteArray> out = goodMessages(outBytes, &skipped);
    QCOMPARE(skipped, 0);
    const QList<QByteArray> gnss = goodMessages(gnssBytes);
    QVERIFY(gnss.size() > 300);
    QString problem = checkOrder(out, gnss, 200);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    // The first record meets the log's first message on time: the GNSS message goes first.
    QCOMPARE(timeMs(out[0]), quint32(4005000));
    QVERIFY(idOf(out[0]) != 268);
    QCOMPARE(idOf(out[1]), quint16(268));
    problem = checkStamps(out, gnss.first());
    QVERIFY2(problem.isEmpty(), qPrintable(problem));

    // The values: each record decoded, as increments of one 200 Hz sample.
    PParam param;
    QVERIFY(param.load(m_dir.filePath("ins13.prm")));
    PData data(&param, nullptr);
    QList<QByteArray> ins;
    for (const QByteArray &m : out)
        if (idOf(m) == 268)
            ins << m;
    const double v = 9.8106 * 0.005 * 10737418.24;
    const double a = 0.005 * 2982616.177777778;
    QVERIFY(decodeRecords(m_ins13, data, 13, [&](int i) {
        const P_Data &d = data.currentData;
        const QByteArray &m = ins.at(i);
        QCOMPARE(at<quint32>(m, 16), quint32(4005000 + 5 * i));
        QCOMPARE(at<double>(m, 32), (4005000 + 5 * i) * 0.001);
        static const quint8 status[4] = {20, 120, 130, 180};
        QCOMPARE(quint8(m.at(13)), status[(d.gnssInfoFlags2 >> 2) & 3]);
        QCOMPARE(at<qint32>(m, 44), halfUp(d.acc[2] * v));
        QCOMPARE(at<qint32>(m, 48), halfUp(-d.acc[1] * v));
        QCOMPARE(at<qint32>(m, 52), halfUp(d.acc[0] * v));
        QCOMPARE(at<qint32>(m, 56), halfUp(d.gyro[2] * a));
        QCOMPARE(at<qint32>(m, 60), halfUp(-d.gyro[1] * a));
        QCOMPARE(at<qint32>(m, 64), halfUp(d.gyro[0] * a));
        QCOMPARE(at<quint16>(m, 24), quint16(0xB1F6));
        // The status word: temperature in its high half, the status bits in its low half.
        const double t = std::floor((d.temperature - 25.0) / 0.00565 + 0.5);
        if (t >= -32768 && t <= 32767)
            QCOMPARE(at<quint32>(m, 40) >> 16, quint32(quint16(qint16(t))));
        const quint32 low = ((d.usw & 0x1C00) ? 0x0010u : 0u) | ((d.usw & 0x0004) ? 0x0700u : 0u)
                            | ((d.usw & 0x0008) ? 0x3800u : 0u);
        QCOMPARE(at<quint32>(m, 40) & 0xFFFFu, low);
    }));
}

QString TstSpanCombine::make36(const QString &name, float pulseLength, quint16 ticks)
{
    PParam param;
    prepareParam(param, 36);
    param.setF32(deviceBlockFields().find("pulse_length")->offset, pulseLength);
    param.setU16(deviceBlockFields().find("Ticks_per_rev")->offset, ticks);
    PData data(&param, nullptr);
    QVector<QByteArray> records;
    for (int i = 0; i < 6; ++i) {
        P_Data d = zeroPData();
        d.acc[2] = 1.0;
        d.gnssTimeMs = 4005000 + 5 * i;
        d.odometer = 10.0 * i;
        d.airSpeed = 20.5f;
        d.newAidingData = quint16(i % 2 == 0 ? 0x0001 : 0x0002);
        d.temperature = 25.0;
        records << encode36(data, d);
    }
    const QString base = m_dir.filePath(name);
    return writeRecording(base, param, records) ? base : QString();
}

void TstSpanCombine::madeLogAndWheelData_data()
{
    QTest::addColumn<bool>("include");
    QTest::addColumn<float>("pulseLength");
    QTest::addColumn<bool>("wheelMessages");
    QTest::newRow("wheel data") << true << 0.5f << true;
    QTest::newRow("wheel data not asked for") << false << 0.5f << false;
    QTest::newRow("pulse length 0") << true << 0.0f << false;
    QTest::newRow("pulse length NaN") << true << std::numeric_limits<float>::quiet_NaN() << false;
}

// A log of short headers, a corrupt long header and noise around one good long header whose
// time lies after the INS records: they still carry its week and status.
void TstSpanCombine::madeLogAndWheelData()
{
    QFETCH(bool, include);
    QFETCH(float, pulseLength);
    QFETCH(bool, wheelMessages);
    const QString base = make36(QStringLiteral("wheel%1").arg(QTest::currentDataTag()).replace(' ', '_'), pulseLength, 100);
    QVERIFY(!base.isEmpty());
    const QByteArray a = message(false, 42, 1700, 4005002, QByteArray(8, 'a'));
    const QByteArray corrupt = message(true, 42, 1111, 4005003, QByteArray(8, 'c'), 99, false);
    const QByteArray b = message(true, 140, 1700, 4005100, QByteArray(12, 'b'), 0x00A5A5A5);
    const QByteArray c = message(false, 83, 1700, 4005100, QByteArray(4, 'c'));
    const QString log = m_dir.filePath(QStringLiteral("made-%1.log").arg(QFileInfo(base).fileName()));
    QVERIFY(writeFile(log, QByteArray("\xAA\x44\x12 noise") + a + corrupt + QByteArray(5, char(0xAA)) + b + c
                               + QByteArray("\xAA\x44")));
    QVERIFY(combine(base + ".bin", log, include));
    const QList<QByteArray> out = goodMessages(fileBytes(base + ".gps"));
    QList<QByteArray> gnss;
    int wheel = 0;
    for (const QByteArray &m : out) {
        if (idOf(m) == 622)
            ++wheel;
        else if (idOf(m) != 268)
            gnss << m;
    }
    QCOMPARE(gnss, (QList<QByteArray>{a, b, c}));
    QString problem = checkOrder(out, gnss, 6);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    problem = checkStamps(out, b);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    // The first record comes before every GNSS message and still has b's week and status.
    QCOMPARE(idOf(out[0]), quint16(268));
    QCOMPARE(at<quint16>(out[0], 14), quint16(1700));
    QCOMPARE(at<quint32>(out[0], 28), quint32(1700));
    QCOMPARE(at<quint32>(out[0], 20), quint32(0x00A5A5A5));
    QCOMPARE(int(out[0].at(12)), 7);
    QCOMPARE(at<quint16>(out[0], 26), quint16(0x1234));
    // 1 g on Z over one sample: round(9.8106 x 0.005 x 2^30/100).
    QCOMPARE(at<qint32>(out[0], 44), 526703);

    QCOMPARE(wheel, wheelMessages ? 3 : 0);
    if (!wheelMessages)
        return;
    // Records 0, 2 and 4 bring new odometer data: each RAWIMU message is followed by its wheel
    // message, of the same milliseconds.
    int record = 0;
    for (int p = 0; p < out.size(); ++p) {
        if (idOf(out[p]) != 268)
            continue;
        const bool fresh = record % 2 == 0;
        QCOMPARE(p + 1 < out.size() && idOf(out[p + 1]) == 622, fresh);
        if (fresh) {
            const QByteArray &w = out[p + 1];
            QCOMPARE(w.size(), 36);
            QCOMPARE(at<quint16>(w, 6), quint16(1700));
            QCOMPARE(at<quint32>(w, 8), timeMs(out[p]));
            QCOMPARE(at<quint16>(w, 12), quint16(100));
            const float velocity = float(20.5 * 0.5144444444 / 0.5);
            QCOMPARE(at<float>(w, 16), velocity);
            QCOMPARE(at<quint16>(w, 14), quint16(21));  // 21.09 ticks/s
            QCOMPARE(at<qint32>(w, 28), qint32(20 * record));  // 10 m a record at 0.5 m a tick
        }
        ++record;
    }
}

// The INS recording's suffix is taken in any case: a RUN.BIN is read as a recording, not as
// NovAtel messages.
void TstSpanCombine::onlyShortHeaders_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::newRow("bin") << ".bin";
    QTest::newRow("BIN") << ".BIN";
}

void TstSpanCombine::onlyShortHeaders()
{
    QFETCH(QString, suffix);
    const QString base = make36(QStringLiteral("short36") + suffix.mid(1), 0.5f, 100);
    QVERIFY(!base.isEmpty());
    if (suffix != QLatin1String(".bin"))
        QVERIFY(QFile::rename(base + ".bin", base + suffix));
    const QString log = m_dir.filePath("short.log");
    QVERIFY(writeFile(log, message(false, 42, 1700, 4005010, QByteArray(8, 's'))
                               + message(false, 42, 1700, 4005020, QByteArray(8, 't'))));
    QVERIFY(combine(base + suffix, log, false));
    const QList<QByteArray> out = goodMessages(fileBytes(base + ".gps"));
    QCOMPARE(out.size(), 8);
    for (const QByteArray &m : out) {
        if (idOf(m) != 268)
            continue;
        QCOMPARE(int(m.at(12)), 0);
        QCOMPARE(at<quint16>(m, 14), quint16(0));
        QCOMPARE(at<quint32>(m, 20), 0u);
        QCOMPARE(at<quint16>(m, 26), quint16(0));
        QCOMPARE(at<quint32>(m, 28), 0u);
    }
}

// Format 42 holds m/s²: 1 m/s² over one sample is round(round(1 x 9.8106 x 0.005 x 2^30/100)
// / 9.8106) = 53687. Its milliseconds come from the INS time, its seconds from the IMU time.
void TstSpanCombine::format42VelocityIncrement()
{
    PParam param;
    prepareParam(param, 42);
    P_TELV_OPVT_Raw_IMU_PL pl;
    std::memset(&pl, 0, sizeof pl);
    pl.gpsTime = 4005001600000ull;     // 4005.0016 s: 4005002 ms
    pl.gpsImuTime = 4004999000000ull;  // 4004.999 s
    pl.acc[0] = 10000;                 // 1 m/s²
    pl.acc[1] = -10000;
    const QString base = m_dir.filePath("raw42");
    QVERIFY(writeRecording(base, param, {QByteArray(reinterpret_cast<const char *>(&pl), int(sizeof pl))}));
    const QString log = m_dir.filePath("one.log");
    QVERIFY(writeFile(log, message(true, 42, 1800, 4006000, QByteArray(4, 'x'))));
    QVERIFY(combine(base + ".bin", log));
    const QList<QByteArray> out = goodMessages(fileBytes(base + ".gps"));
    QCOMPARE(out.size(), 2);
    const QByteArray &m = out[0];
    QCOMPARE(idOf(m), quint16(268));
    QCOMPARE(at<qint32>(m, 52), 53687);
    QCOMPARE(at<qint32>(m, 48), 53687);  // -Y of -1 m/s²
    QCOMPARE(at<quint32>(m, 16), quint32(4005002));
    QCOMPARE(at<double>(m, 32), 4004.999);
    QCOMPARE(at<quint16>(m, 14), quint16(1800));
}

// A .span file is copied message by message; its progress counts 72-byte messages.
void TstSpanCombine::spanInput()
{
    QByteArray span;
    QList<QByteArray> ins;
    for (int i = 0; i < 5; ++i) {
        ins << message(true, 268, 1700, 4005000 + 5 * i, QByteArray(40, char('0' + i)));
        span += ins.last();
        if (i == 2)
            span += "junk";
    }
    const QString spanName = m_dir.filePath("run.span");
    QVERIFY(writeFile(spanName, span));
    const QString log = m_dir.filePath("two.log");
    const QByteArray g1 = message(true, 42, 1700, 4005007, QByteArray(4, 'x'));
    const QByteArray g2 = message(true, 42, 1700, 4005100, QByteArray(4, 'y'));
    QVERIFY(writeFile(log, g1 + g2));
    PKernel k;
    PConverter c(&k);
    QueuedSignalSpy progress(&c, &PConverter::positionChanged);
    QVERIFY(runCombine(c, spanName, log, false));
    QVERIFY(!progress.isEmpty());
    QCOMPARE(progress.last().at(1).toInt(), int(span.size() / 72));
    const QList<QByteArray> out = goodMessages(fileBytes(m_dir.filePath("run.gps")));
    QCOMPARE(out, (QList<QByteArray>{ins[0], ins[1], g1, ins[2], ins[3], ins[4], g2}));
}

// The first pass over the GNSS file looks for its first long header through the whole file:
// a Cancel while it reads stops it within a block, not at the end of the file.
void TstSpanCombine::cancelDuringTheGnssFirstPass()
{
    const QString base = make36("cancelpass", 0.5f, 100);
    QVERIFY(!base.isEmpty());
    QFile ins(base + ".bin");
    QVERIFY(ins.open(QIODevice::ReadOnly));
    // 8 MiB holding no message at all.
    QByteArray noise(8 * 1024 * 1024, '\x55');
    std::atomic<bool> cancel{false};
    CancellingBuffer gnss(&noise, &cancel, 1024 * 1024);
    QVERIFY(gnss.open(QIODevice::ReadOnly));
    QByteArray written;
    QBuffer out(&written);
    QVERIFY(out.open(QIODevice::WriteOnly));
    SPAN_RawIMU_And_NovAtelBinDataCombiner combiner(&ins, &gnss, &out);
    combiner.setCancelFlag(&cancel);
    QVERIFY(!combiner.combine());
    const qint64 answeredMs = gnss.sinceCancel.elapsed();
    QCOMPARE(combiner.errorString(), QStringLiteral("The combination was cancelled."));
    QVERIFY2(gnss.readAfterCancel <= 64 * 1024,
             qPrintable(QStringLiteral("%1 bytes read after the cancel").arg(gnss.readAfterCancel)));
    // Room for a loaded machine beside the tenth of a second a block takes.
    QVERIFY2(answeredMs < 1000, qPrintable(QStringLiteral("answered after %1 ms").arg(answeredMs)));
    QVERIFY(written.isEmpty());
}

void TstSpanCombine::cancelDuringTheInsFirstPass_data()
{
    QTest::addColumn<bool>("userDefined");
    QTest::addColumn<qint64>("block");
    // Read through for its first long header, which it does not hold.
    QTest::newRow(".span file of no message") << false << qint64(64 * 1024);
    // Counted record by record, each by its own header.
    QTest::newRow("user-defined-data recording") << true << qint64(256 * 1024);
}

// The INS file is read through before its first record too: a cancel then stops the pass
// within a block, as the main window's close ends a combination.
void TstSpanCombine::cancelDuringTheInsFirstPass()
{
    QFETCH(bool, userDefined);
    QFETCH(qint64, block);
    constexpr qint64 kSize = 8 * 1024 * 1024;
    std::atomic<bool> cancel{false};
    QByteArray noise(kSize, '\x55');
    std::unique_ptr<QIODevice> ins;
    qint64 *readAfterCancel = nullptr;
    if (userDefined) {
        // Time, gyro, accelerometer, GNSS info, temperature and status word: a whole RAWIMU.
        PParam param;
        prepareParam(param, 46);
        const QByteArray ids = QByteArray::fromHex("022022365253");
        const QByteArray record = char(ids.size()) + ids + QByteArray(8 + 6 + 6 + 2 + 2 + 2, '\0');
        const QString base = m_dir.filePath("cancelcount");
        QVERIFY(writeRecording(base, param, {record.repeated(int(kSize / record.size()))}));
        auto *file = new CancellingFile(base + ".bin", &cancel, 1024 * 1024);
        readAfterCancel = &file->readAfterCancel;
        ins.reset(file);
    } else {
        auto *buffer = new CancellingBuffer(&noise, &cancel, 1024 * 1024);
        readAfterCancel = &buffer->readAfterCancel;
        ins.reset(buffer);
    }
    QVERIFY(ins->open(QIODevice::ReadOnly));
    QByteArray none;
    QBuffer gnss(&none);
    QVERIFY(gnss.open(QIODevice::ReadOnly));
    QByteArray written;
    QBuffer out(&written);
    QVERIFY(out.open(QIODevice::WriteOnly));
    SPAN_RawIMU_And_NovAtelBinDataCombiner combiner(ins.get(), &gnss, &out);
    combiner.setCancelFlag(&cancel);
    QVERIFY(!combiner.combine());
    QVERIFY(cancel.load());
    QCOMPARE(combiner.errorString(), QStringLiteral("The combination was cancelled."));
    QVERIFY2(*readAfterCancel <= block,
             qPrintable(QStringLiteral("%1 bytes read after the cancel").arg(*readAfterCancel)));
    QVERIFY(written.isEmpty());
}

void TstSpanCombine::refused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("GNSS log the output would replace") << "samename" << "would replace";
    QTest::newRow("GNSS log linked from the output's name") << "link" << "would replace";
    QTest::newRow("the same file twice") << "same" << "same file";
    QTest::newRow("GNSS log without a good message") << "nogood" << "no message";
    QTest::newRow("INS file without .prm") << "noprm" << "no record";
    QTest::newRow("cancelled") << "cancel" << "cancelled";
    QTest::newRow("INS item list that loses the status word")
        << "unready" << "record 4: its user-defined-data items lack what a RAWIMU message needs";
}

void TstSpanCombine::refused()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    const QString base = make36(QStringLiteral("refused-%1").arg(kind), 0.5f, 100);
    QVERIFY(!base.isEmpty());
    const QString ins = base + ".bin";
    const QString output = base + ".gps";
    const QByteArray goodLog = fileBytes(m_dir.filePath("oemv.log"));
    QString gnss = m_dir.filePath(QStringLiteral("gnss-%1.log").arg(kind));
    QVERIFY(writeFile(gnss, goodLog));
    bool earlierOutput = true;
    if (kind == "samename") {
        gnss = output;
        QVERIFY(writeFile(gnss, goodLog));
        earlierOutput = false;
    } else if (kind == "link") {
        QVERIFY(QFile::link(gnss, output));
        earlierOutput = false;
    } else if (kind == "same") {
        gnss = ins;
    } else if (kind == "nogood") {
        QVERIFY(writeFile(gnss, goodLog.left(1000).replace(char(0xAA), char(0xAB))));
    } else if (kind == "noprm") {
        QVERIFY(QFile::remove(base + ".prm"));
    } else if (kind == "unready") {
        // User-defined data: time, gyro, accelerometer, GNSS info, temperature and status word,
        // the status word gone from record 4 on.
        PParam param;
        prepareParam(param, 46);
        QVector<QByteArray> records;
        for (int i = 0; i < 6; ++i) {
            const QByteArray ids = QByteArray::fromHex(i < 3 ? "022022365253" : "0220223652");
            QByteArray items(8, '\0');
            const quint64 ns = (4005000ULL + 5 * quint64(i)) * 1000000ULL;
            std::memcpy(items.data(), &ns, sizeof ns);
            items += QByteArray(6 + 6 + 2 + 2 + (i < 3 ? 2 : 0), '\0');
            records << char(ids.size()) + ids + items;
        }
        QVERIFY(writeRecording(base, param, records));
    }
    if (earlierOutput)
        QVERIFY(writeFile(output, "earlier"));
    const QByteArray insBefore = fileBytes(ins);
    const QByteArray gnssBefore = fileBytes(gnss);
    PKernel k;
    PConverter c(&k);
    if (kind == "cancel")
        c.cancel();
    QVERIFY(!runCombine(c, ins, gnss, false));
    QVERIFY2(c.errors().join(' ').contains(reason), qPrintable(c.errors().join('\n')));
    QCOMPARE(fileBytes(ins), insBefore);
    QCOMPARE(fileBytes(gnss), gnssBefore);
    if (earlierOutput)
        QCOMPARE(fileBytes(output), QByteArray("earlier"));
}

QTEST_GUILESS_MAIN(TstSpanCombine)
#include "tst_spancombine.moc"

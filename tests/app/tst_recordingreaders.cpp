// The readers of a record file fed the same recordings: the replay, the text conversion, the
// recorded-file viewer, the IMU and IMR exports and the SPAN raw-IMU extractor. Each row writes
// one recording whose record i (from 0) carries a value and a time worked out by hand; each
// reader's output is read back record by record and compared with them.
//
// What each reader shows of a record:
//   replay   every record it emits (averaging factor 1): its heading, gyro X for VAPK, roll
//            for the Seatex records
//   text     the column of every line
//   viewer   the points of the line, for complete samples only
//   IMU, IMR the time of every record (formats 13, 53 and user-defined data only); both
//            exports of one file keep the same records
//   SPAN     the milliseconds of every RAWIMU message (the same formats)
// A record whose header names no layout stops each of them with the same sentence; the text
// and the exports then give up the whole file, the others keep what came before. A last
// record cut short is passed over by all and told by the viewer alone. A later
// item list that lacks what an export needs stops that export alone, at that record.

#include "app/filedataviewertab.h"
#include "app/mainwindow.h"
#include "app/tabs.h"
#include "convert/pconverter.h"
#include "convert/span_rawimudataextractorfromdataformats.h"
#include "decoding/payloadrecords.h"
#include "decoding/pdata.h"
#include "export/precordingreader.h"
#include "export/imrexportrecords.h"
#include "export/recordfilepaths.h"
#include "kernel/pemulator.h"
#include "kernel/pkernel.h"
#include "params/paramfields.h"
#include "params/pbegset.h"
#include "params/pparam.h"
#include "tests/app/appfixture.h"
#include "tests/common/testfiles.h"
#include "udd/uddcatalog.h"

#include <QBuffer>
#include <QMutex>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

#include <cmath>
#include <cstddef>
#include <cstring>

using namespace appfixture;

namespace {

constexpr int kProgramType = 117;
constexpr int kRate = 1000;

template <typename T>
void put(QByteArray &b, int offset, T v)
{
    std::memcpy(b.data() + offset, &v, sizeof v);
}

template <typename T>
T get(const QByteArray &b, int offset)
{
    T v;
    std::memcpy(&v, b.constData() + offset, sizeof v);
    return v;
}

// Record i: heading 10 (i + 1) degrees, time i + 1 seconds.
double headingOf(int i)
{
    return 10.0 * (i + 1);
}

QByteArray format0Record(int i)
{
    // Angles (heading /100), raw codes, shock and shot, status with the multiplexed word at
    // 32: slot i mod 7, so the seventh record completes the slow data.
    QByteArray r(int(sizeof(P_FullOutputDataPl)), '\0');
    put<quint16>(r, 0, quint16(100 * headingOf(i)));
    put<qint16>(r, 32, qint16(i % 7));
    return r;
}

QByteArray format13Record(int i)
{
    QByteArray r(int(sizeof(P_TELV_OPVTOutputDataPL)), '\0');
    put<quint16>(r, 0, quint16(100 * headingOf(i)));
    put<qint32>(r, int(offsetof(P_TELV_OPVTOutputDataPL, gnssTimeMs)), 1000 * (i + 1));
    return r;
}

// Record 5 of a format-13 recording overwritten: its GNSS time alone reads 2,139,062 s.
constexpr double kSpikeTime = 2139062.0;

QByteArray format13SpikeRecord(int i)
{
    QByteArray r = format13Record(i);
    if (i == 4)
        put<qint32>(r, int(offsetof(P_TELV_OPVTOutputDataPL, gnssTimeMs)), qint32(kSpikeTime * 1000));
    return r;
}

double spikeTimeOf(int i)
{
    return i == 4 ? kSpikeTime : i + 1.0;
}

// Seatex PR (format 75): status words 10 and 11 (what tells these records from format 70's),
// then roll and pitch in radians. Roll 10 (i + 1) degrees: "right" rolls.
QByteArray seatexPrRecord(int i)
{
    QByteArray r(int(sizeof(P_Seatex_PR_PL)), '\0');
    put<qint16>(r, 0, qint16(10 + i % 2));
    put<double>(r, int(offsetof(P_Seatex_PR_PL, roll)), headingOf(i) * M_PI / 180.0);
    return r;
}

QByteArray format53Record(int i)
{
    // Time of week in ms, heading in millionths of a degree.
    QByteArray r(int(sizeof(P_TELV_OPVT_GNSSext2_PL)), '\0');
    put<quint32>(r, 0, quint32(1000 * (i + 1)));
    put<quint32>(r, 4, quint32(1000000 * headingOf(i)));
    return r;
}

// User-defined data: GPS INS time (2, ns), orientation angles (7), gyro (32), accelerometer
// (34), GNSS info short (54), temperature (82), status word (83): 1 + 7 + 32 bytes. The
// longer layouts repeat the temperature, or the temperature and the status word, so the
// items (and the viewer's lines) stay the same while the length changes.
const QByteArray kUddIds = QByteArray::fromHex("02072022365253");

// Any item list that starts with the time and the angles; every other item is zeros of its
// size in the catalogue, and an id of no item (a reserved one) gets the bytes given.
QByteArray uddRecordWith(int i, const QByteArray &ids, int reservedBytes = 0)
{
    QByteArray items(8 + 6, '\0');
    put<quint64>(items, 0, quint64(i + 1) * 1000000000ULL);
    put<quint16>(items, 8, quint16(100 * headingOf(i)));
    for (char id : ids.mid(2)) {
        const int size = UddCatalog::sizeOf(quint8(id));
        items += QByteArray(size > 0 ? size : reservedBytes, '\0');
    }
    return char(ids.size()) + ids + items;
}

QByteArray uddRecord(int i, const QByteArray &extraIds = {})
{
    return uddRecordWith(i, kUddIds + extraIds);
}

// The list with one id taken out, or put in its place.
QByteArray uddIdsWithout(char id, const QByteArray &instead = {})
{
    QByteArray ids = kUddIds;
    const int at = int(ids.indexOf(id));
    return ids.replace(at, 1, instead);
}

// VAPK: the code, then gyro X, Y, Z in 1e-5 deg/s, then the accelerometer for 0xAC.
double gyroOf(int i)
{
    return 0.5 * (i + 1);
}

QByteArray vapkRecord(int i, quint8 code)
{
    QByteArray r(1, char(code));
    QByteArray gyro(12, '\0');
    put<qint32>(gyro, 0, qint32(100000 * gyroOf(i)));
    r += gyro;
    if (code == 0xAC)
        r += QByteArray(12, '\0');
    return r;
}

QByteArray joined(int from, int to, const std::function<QByteArray(int)> &record)
{
    QByteArray b;
    for (int i = from; i < to; ++i)
        b += record(i);
    return b;
}

QVector<double> values(int from, int to, double (*of)(int))
{
    QVector<double> v;
    for (int i = from; i < to; ++i)
        v << of(i);
    return v;
}

double timeOf(int i)
{
    return i + 1.0;
}

bool writeRecording(const QString &base, int format, const QByteArray &records)
{
    PParam p;
    p.setU16(ParamOffset::f_out, kRate);
    p.setU8(ParamOffset::outputDataFormat, quint8(format));
    p.setU8(ParamOffset::programType, kProgramType);
    if (!p.save(base + QStringLiteral(".prm")))
        return false;
    QFile f(base + QStringLiteral(".bin"));
    if (!f.open(QIODevice::WriteOnly))
        return false;
    PBegset b;
    b.write(&f);
    return f.write(records) == records.size();
}

// What one reader showed: a value for every record it passed on, to a millionth (the
// VAPK scale of 1e-5 is not exact in binary), why it stopped early, and what it noted.
struct Seen
{
    QVector<double> values;
    QString error;
    QString notice;
    // The replay's: the format the settings record names for the views.
    int format = -1;
    void add(double v) { values << std::round(v * 1e6) / 1e6; }
};

// The quantity a row follows through the readers: the replay's field, the text column and
// the viewer's line.
enum class Quantity { Heading, Gyro, Roll };

struct QuantityNames
{
    const char *title;
    const char *line;
};

QuantityNames namesOf(Quantity q)
{
    switch (q) {
    case Quantity::Gyro:
        return {"Gyro_X_HR", "Gyro X (deg/s)"};
    case Quantity::Roll:
        return {"Roll", "TELV roll (deg)"};
    case Quantity::Heading:
        break;
    }
    return {"Heading", "TELV heading (deg)"};
}

// A signal of the converter's thread counted where the test runs: a spy appends to its list
// in the emitting thread, while the test reads it here.
bool waitForOne(int &count, int ms)
{
    return QTest::qWaitFor([&count] { return count > 0; }, ms);
}

// The column of a text line under a right-aligned title.
double column(const QString &header, const QString &line, const QString &title)
{
    const QRegularExpression word(QStringLiteral("\\S+"));
    auto it = word.globalMatch(header);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured() != title)
            continue;
        const QString cell = line.left(int(m.capturedEnd())).section(QLatin1Char(' '), -1);
        return cell.toDouble();
    }
    return qQNaN();
}

// A recording in memory that counts what a reader asks of it: its size, a seek, a read.
class CountingBuffer : public QBuffer
{
public:
    qint64 size() const override
    {
        ++sizes;
        return QBuffer::size();
    }
    bool seek(qint64 pos) override
    {
        ++seeks;
        return QBuffer::seek(pos);
    }
    void resetCounts()
    {
        sizes = seeks = reads = 0;
    }
    mutable int sizes = 0;
    int seeks = 0;
    int reads = 0;

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        ++reads;
        return QBuffer::readData(data, maxSize);
    }
};

} // namespace

class TstRecordingReaders : public QObject
{
    Q_OBJECT

private slots:
    void fiveReaders_data();
    void fiveReaders();
    void viewerKeepsEveryPoint_data();
    void viewerKeepsEveryPoint();
    void readsABlockAtATime_data();
    void readsABlockAtATime();
    void parameterFileInAnyCase_data();
    void parameterFileInAnyCase();

private:
    Seen replay(const QString &bin, Quantity quantity);
    Seen text(const QString &bin, const QString &title);
    Seen viewer(const QString &bin, const QString &line);
    Seen exportFile(const QString &bin, int mode);
    Seen span(const QString &bin);

    QTemporaryDir m_dir;
};

void TstRecordingReaders::fiveReaders_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QByteArray>("records");
    QTest::addColumn<int>("quantity");                    // Quantity
    QTest::addColumn<QVector<double>>("expected");        // replay and text
    QTest::addColumn<QVector<double>>("shown");           // viewer
    QTest::addColumn<QVector<double>>("times");           // IMU, IMR and SPAN
    QTest::addColumn<bool>("exported");                   // IMU and SPAN take the format
    QTest::addColumn<QString>("error");                   // every reader
    // A later item list an export cannot take: its own refusal (without the file name, as
    // SPAN gives it), and from which record on. IMU and IMR give up the whole file; SPAN keeps
    // the messages before it.
    QTest::addColumn<QString>("imuStop");
    QTest::addColumn<QString>("spanStop");
    QTest::addColumn<int>("stopRecord");
    QTest::addColumn<QString>("imrNotice");
    // What the viewer alone tells: a last record cut short, which the others pass over (a
    // conversion of such a recording succeeds).
    QTest::addColumn<QString>("viewerEnd");

    const auto heading = headingOf;
    const auto gyro = gyroOf;
    const auto time = timeOf;
    const int h = int(Quantity::Heading);
    const int g = int(Quantity::Gyro);
    const QString none;
    // Format 0: the viewer shows samples once their slow data are complete, from record 7.
    QTest::newRow("format 0") << 0 << joined(0, 10, format0Record) << h << values(0, 10, heading)
                              << values(6, 10, heading) << QVector<double>{} << false << none << none << none << 0
                              << none << none;
    QTest::newRow("format 13") << 13 << joined(0, 10, format13Record) << h << values(0, 10, heading)
                               << values(0, 10, heading) << values(0, 10, time) << true << none << none << none << 0
                               << none << none;
    QTest::newRow("format 53") << 53 << joined(0, 10, format53Record) << h << values(0, 10, heading)
                               << values(0, 10, heading) << values(0, 10, time) << true << none << none << none << 0
                               << none << none;
    QTest::newRow("user-defined data, one layout")
        << 46 << joined(0, 10, [](int i) { return uddRecord(i); }) << h << values(0, 10, heading)
        << values(0, 10, heading) << values(0, 10, time) << true << none << none << none << 0 << none << none;
    // 40, 43 and 46 bytes: a reader that keeps the first record's length reads 12 records
    // out of step.
    QTest::newRow("user-defined data, layout changes twice")
        << 46
        << (joined(0, 3, [](int i) { return uddRecord(i); }) + joined(3, 6, [](int i) { return uddRecord(i, "\x52"); })
            + joined(6, 10, [](int i) { return uddRecord(i, "\x53\x52"); }))
        << h << values(0, 10, heading) << values(0, 10, heading) << values(0, 10, time) << true << none << none << none
        << 0 << none << none;
    // The magnetometer (36) joins at record 6: a new kind, nothing lost.
    QTest::newRow("user-defined data, a kind added")
        << 46
        << (joined(0, 5, [](int i) { return uddRecord(i); }) + joined(5, 10, [](int i) { return uddRecord(i, "\x24"); }))
        << h << values(0, 10, heading) << values(0, 10, heading) << values(0, 10, time) << true << none << none << none
        << 0 << none << none;
    // The accelerometer leaves at record 6: neither export can go on from there.
    QTest::newRow("user-defined data, a kind dropped")
        << 46
        << (joined(0, 5, [](int i) { return uddRecord(i); })
            + joined(5, 10, [](int i) { return uddRecordWith(i, uddIdsWithout('\x22')); }))
        << h << values(0, 10, heading) << values(0, 10, heading) << values(0, 10, time) << true << none
        << "record 6 has no time, gyro or accelerometer item."
        << "record 6: its user-defined-data items lack what a RAWIMU message needs (the GNSS info, a time, the "
           "status word, the temperature, the gyro and the accelerometer)."
        << 6 << none << none;
    // The status word leaves at record 6: the IMU export needs none, SPAN does.
    QTest::newRow("user-defined data, a later list SPAN cannot take")
        << 46
        << (joined(0, 5, [](int i) { return uddRecord(i); })
            + joined(5, 10, [](int i) { return uddRecordWith(i, uddIdsWithout('\x53')); }))
        << h << values(0, 10, heading) << values(0, 10, heading) << values(0, 10, time) << true << none << none
        << "record 6: its user-defined-data items lack what a RAWIMU message needs (the GNSS info, a time, the "
           "status word, the temperature, the gyro and the accelerometer)."
        << 6 << none << none;
    // Record 5 names the reserved id 05 where the accelerometer was; its 6 bytes are still
    // there, so a reader that sizes the id as nothing reads the record 6 bytes short and
    // invents what follows.
    QTest::newRow("user-defined data, a reserved id")
        << 46
        << (joined(0, 4, [](int i) { return uddRecord(i); }) + uddRecordWith(4, uddIdsWithout('\x22', "\x05"), 6)
            + joined(5, 10, [](int i) { return uddRecord(i); }))
        << h << values(0, 4, heading) << values(0, 4, heading) << values(0, 4, time) << true
        << "record 5: its user-defined-data item id 0x05 names no item of the catalogue." << none << none << 0 << none << none;
    QTest::newRow("VAPK, one code") << 74 << joined(0, 10, [](int i) { return vapkRecord(i, 0xA8); }) << g
                                    << values(0, 10, gyro) << values(0, 10, gyro) << QVector<double>{} << false << none
                                    << none << none << 0 << none << none;
    QTest::newRow("VAPK, code changes")
        << 74
        << (joined(0, 5, [](int i) { return vapkRecord(i, 0xA8); }) + joined(5, 10, [](int i) { return vapkRecord(i, 0xAC); }))
        << g << values(0, 10, gyro) << values(0, 10, gyro) << QVector<double>{} << false << none << none << none << 0
        << none << none;
    QTest::newRow("partial last record")
        << 46 << (joined(0, 4, [](int i) { return uddRecord(i); }) + uddRecord(4).left(20)) << h << values(0, 4, heading)
        << values(0, 4, heading) << values(0, 4, time) << true << none << none << none << 0 << none
        << QStringLiteral("record 5: the data end 20 bytes into it, short of the %1 bytes its header names; the last "
                          "record is cut short: the recording ended while it was written; the 4 records before "
                          "it are shown.")
               .arg(uddRecord(4).size());
    QTest::newRow("only the alignment record") << 13 << QByteArray() << h << QVector<double>{} << QVector<double>{}
                                               << QVector<double>{} << true << none << none << none << 0 << none << none;
    // Record 4 counts no items: nothing after it is read.
    QTest::newRow("user-defined header that does not decode")
        << 46 << (joined(0, 3, [](int i) { return uddRecord(i); }) + QByteArray(1, '\0') + uddRecord(4)) << h
        << values(0, 3, heading) << values(0, 3, heading) << values(0, 3, time) << true
        << "record 4: its user-defined-data header counts 0 items, not 1 to 127." << none << none << 0 << none << none;
    QTest::newRow("VAPK code that does not decode")
        << 74 << (joined(0, 2, [](int i) { return vapkRecord(i, 0xA8); }) + QByteArray(13, '\x10')) << g
        << values(0, 2, gyro) << values(0, 2, gyro) << QVector<double>{} << false
        << "record 3: its first byte 0x10 is no VAPK packet code." << none << none << 0 << none << none;
    // Record 5's time alone jumps ahead and comes straight back: no new time base, so no
    // record before it is left out, and both exports keep the same records.
    QTest::newRow("one-record time spike")
        << 13 << joined(0, 10, format13SpikeRecord) << h << values(0, 10, heading) << values(0, 10, heading)
        << values(0, 10, spikeTimeOf) << true << none << none << none << 0 << "record(s) 5" << none;
    // An older program named the Seatex PR records' format 70: every reader reads them as 75.
    QTest::newRow("format 70 beside format-75 records")
        << 70 << joined(0, 10, seatexPrRecord) << int(Quantity::Roll) << values(0, 10, heading)
        << values(0, 10, heading) << QVector<double>{} << false << none << none << none << 0 << none << none;
}

void TstRecordingReaders::fiveReaders()
{
    QFETCH(int, format);
    QFETCH(QByteArray, records);
    QFETCH(int, quantity);
    QFETCH(QVector<double>, expected);
    QFETCH(QVector<double>, shown);
    QFETCH(QVector<double>, times);
    QFETCH(bool, exported);
    QFETCH(QString, error);
    QFETCH(QString, imuStop);
    QFETCH(QString, spanStop);
    QFETCH(int, stopRecord);
    QFETCH(QString, imrNotice);
    QFETCH(QString, viewerEnd);
    QVERIFY(m_dir.isValid());
    const QString base = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_').remove(','));
    QVERIFY(writeRecording(base, format, records));
    const QString bin = base + QStringLiteral(".bin");
    const QuantityNames names = namesOf(Quantity(quantity));

    // The file writers give up a file they cannot read whole.
    const QVector<double> written = error.isEmpty() ? expected : QVector<double>{};
    const QString failure = QStringLiteral("%1: %2").arg(bin, error);

    const Seen replayed = replay(bin, Quantity(quantity));
    QCOMPARE(replayed.values, expected);
    QCOMPARE(replayed.error, error);
    QCOMPARE(replayed.format, format == 70 ? 75 : format);

    const Seen texted = text(bin, QString::fromLatin1(names.title));
    QCOMPARE(texted.values, written);
    QCOMPARE(texted.error, error.isEmpty() ? QString() : failure);

    const Seen viewed = viewer(bin, QString::fromLatin1(names.line));
    QCOMPARE(viewed.values, shown);
    QCOMPARE(viewed.error, error.isEmpty() ? viewerEnd : error);

    const Seen imuFile = exportFile(bin, cmRawImuData);
    const Seen imrFile = exportFile(bin, cmImrData);
    const Seen spanned = span(bin);
    if (!exported) {
        // Refused before a record is read, for the format alone.
        for (const Seen &file : {imuFile, imrFile}) {
            QVERIFY(file.values.isEmpty());
            QVERIFY2(file.error.contains(QStringLiteral("cannot be exported")), qPrintable(file.error));
        }
        QVERIFY(spanned.values.isEmpty());
        QVERIFY(spanned.error.isEmpty());
        return;
    }
    const QString imuFailure = !error.isEmpty()  ? failure
                               : imuStop.isEmpty() ? QString()
                                                   : QStringLiteral("%1: %2").arg(bin, imuStop);
    for (const Seen &file : {imuFile, imrFile}) {
        QCOMPARE(file.values, imuFailure.isEmpty() ? times : QVector<double>{});
        QCOMPARE(file.error, imuFailure);
    }
    QCOMPARE(imuFile.notice, QString());
    if (imrNotice.isEmpty())
        QCOMPARE(imrFile.notice, QString());
    else
        QVERIFY2(imrFile.notice.contains(imrNotice), qPrintable(imrFile.notice));
    QCOMPARE(spanned.values, spanStop.isEmpty() ? times : times.mid(0, stopRecord - 1));
    QCOMPARE(spanned.error, spanStop.isEmpty() ? error : spanStop);
}

void TstRecordingReaders::viewerKeepsEveryPoint_data()
{
    // Where the packet's items change, the line that goes on keeps every point, the line of a
    // new item starts at the record that brings it, and the line of an item that left ends
    // with its last record.
    QTest::addColumn<int>("format");
    QTest::addColumn<QByteArray>("records");
    QTest::addColumn<QString>("line");           // goes on throughout
    QTest::addColumn<int>("count");              // records it shows
    QTest::addColumn<QString>("changed");        // comes or leaves
    QTest::addColumn<int>("from");               // the records it shows, from and to
    QTest::addColumn<int>("to");

    const QByteArray base = QByteArray::fromHex("02072022365253");
    const QByteArray withMagnetometer = base + QByteArray::fromHex("24");
    const QByteArray withOdometer = base + QByteArray::fromHex("60");
    const QByteArray withoutAccelerometer = QByteArray::fromHex("020720365253");
    auto udd = [](int from, int to, const QByteArray &ids) {
        return joined(from, to, [&ids](int i) { return uddRecordWith(i, ids); });
    };
    const QString heading = QStringLiteral("TELV heading (deg)");
    QTest::newRow("magnetometer added") << 46 << (udd(0, 5, base) + udd(5, 10, withMagnetometer)) << heading << 10
                                        << QStringLiteral("Magnetometer X (nT)") << 5 << 10;
    QTest::newRow("accelerometer dropped") << 46 << (udd(0, 5, base) + udd(5, 10, withoutAccelerometer)) << heading
                                           << 10 << QStringLiteral("Accelerometer X (g)") << 0 << 5;
    QTest::newRow("odometer added") << 46 << (udd(0, 5, base) + udd(5, 10, withOdometer)) << heading << 10
                                    << QStringLiteral("Odometer (m)") << 5 << 10;
    QTest::newRow("magnetometer added, last record cut")
        << 46 << (udd(0, 5, base) + udd(5, 9, withMagnetometer) + udd(9, 10, withMagnetometer).left(20)) << heading
        << 9 << QStringLiteral("Magnetometer X (nT)") << 5 << 9;
    QTest::newRow("VAPK code changes")
        << 74
        << (joined(0, 5, [](int i) { return vapkRecord(i, 0xA8); }) + joined(5, 10, [](int i) { return vapkRecord(i, 0xAC); }))
        << QStringLiteral("Gyro X (deg/s)") << 10 << QStringLiteral("Accelerometer X (g)") << 5 << 10;
}

void TstRecordingReaders::viewerKeepsEveryPoint()
{
    QFETCH(int, format);
    QFETCH(QByteArray, records);
    QFETCH(QString, line);
    QFETCH(int, count);
    QFETCH(QString, changed);
    QFETCH(int, from);
    QFETCH(int, to);
    QVERIFY(m_dir.isValid());
    const QString base =
        m_dir.filePath(QStringLiteral("kept_") + QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_').remove(','));
    QVERIFY(writeRecording(base, format, records));

    AppFolder folder;
    FakePrompts prompts;
    SoundRecorder sounds;
    MainWindow window(kProgramType);
    QVERIFY(window.tabs()->openDataViewerTab(base + QStringLiteral(".bin")));
    auto *v = qobject_cast<FileDataViewerTab *>(window.tabs()->pageOf(Tabs::DataViewer));
    QVERIFY(v);
    // A last record cut short is told; nothing stops the load before it.
    QVERIFY2(v->loadError().isEmpty() || v->loadError().contains(QStringLiteral("the last record is cut short")),
             qPrintable(v->loadError()));
    const VistrelPlotLine *goesOn = nullptr;
    const VistrelPlotLine *comes = nullptr;
    for (const VistrelPlotLine &l : v->lines()) {
        if (l.name == line && !goesOn)
            goesOn = &l;
        if (l.name == changed && !comes)
            comes = &l;
    }
    QVERIFY(goesOn);
    QVERIFY(comes);
    const QVector<QPointF> all = goesOn->samples();
    QCOMPARE(all.size(), count);
    const bool vapk = format == 74;
    for (int i = 0; i < count; ++i)
        QCOMPARE(std::round(all.at(i).y() * 1e6) / 1e6, vapk ? gyroOf(i) : headingOf(i));
    // The changed line at the times of its records, as the line that goes on has them.
    QVector<double> times, expectedTimes;
    for (const QPointF &p : comes->samples())
        times << p.x();
    for (int i = from; i < to; ++i)
        expectedTimes << all.at(i).x();
    QCOMPARE(times, expectedTimes);
}

Seen TstRecordingReaders::replay(const QString &bin, Quantity quantity)
{
    Seen seen;
    PKernel k;
    k.settings()->setU8(ParamOffset::programType, kProgramType);
    QMutex mutex;
    // Paced records go out from the replay thread itself.
    connect(&k, qOverload<P_Data>(&PKernel::completeRunVistrel), this, [&](const P_Data &d) {
        QMutexLocker lock(&mutex);
        seen.add(quantity == Quantity::Gyro ? d.gyro[0] : quantity == Quantity::Roll ? d.roll : d.heading);
    }, Qt::DirectConnection);
    QSignalSpy stopped(&k, &PKernel::completeRunStop);
    k.emulator()->startEmulation(bin);
    if (!stopped.wait(60000))
        seen.error = QStringLiteral("the replay did not end");
    else
        seen.error = k.emulator()->errorString();
    seen.format = k.settings()->outputDataFormat();
    QMutexLocker lock(&mutex);
    return seen;
}

Seen TstRecordingReaders::text(const QString &bin, const QString &title)
{
    Seen seen;
    PKernel k;
    PConverter c(&k);
    int finished = 0;
    connect(&c, &PConverter::finished, this, [&finished] { ++finished; });
    c.convertFiles({bin}, kProgramType, cmReport);
    if (!waitForOne(finished, 60000))
        return {{}, QStringLiteral("the conversion did not end"), {}};
    seen.error = c.errors().join('\n');
    QFile f(filePathWithoutSuffix(bin) + QStringLiteral(".txt"));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return seen;
    // Every header line is followed by the lines of its records, all numbers; the report and
    // the titles above them are not.
    QString header;
    const QStringList lines = QString::fromLatin1(f.readAll()).split('\n');
    for (const QString &line : lines) {
        const QStringList words = line.split(' ', Qt::SkipEmptyParts);
        if (words.contains(title)) {
            header = line;
            continue;
        }
        bool numbers = !words.isEmpty();
        for (const QString &w : words) {
            bool ok = false;
            w.toDouble(&ok);
            numbers = numbers && ok;
        }
        if (!numbers)
            header.clear();
        else if (!header.isEmpty())
            seen.add(column(header, line, title));
    }
    return seen;
}

Seen TstRecordingReaders::viewer(const QString &bin, const QString &line)
{
    Seen seen;
    AppFolder folder;
    FakePrompts prompts;
    SoundRecorder sounds;
    MainWindow window(kProgramType);
    if (!window.tabs()->openDataViewerTab(bin))
        return {{}, QStringLiteral("no viewer"), {}};
    auto *v = qobject_cast<FileDataViewerTab *>(window.tabs()->pageOf(Tabs::DataViewer));
    if (!v)
        return {{}, QStringLiteral("no viewer"), {}};
    for (const VistrelPlotLine &l : v->lines())
        if (l.name == line)
            for (const QPointF &p : l.samples())
                seen.add(p.y());
    seen.error = v->loadError();
    return seen;
}

Seen TstRecordingReaders::exportFile(const QString &bin, int mode)
{
    Seen seen;
    PKernel k;
    PConverter c(&k);
    int finished = 0;
    connect(&c, &PConverter::finished, this, [&finished] { ++finished; });
    c.convertFiles({bin}, kProgramType, mode);
    if (!waitForOne(finished, 60000))
        return {{}, QStringLiteral("the conversion did not end"), {}};
    seen.error = c.errors().join('\n');
    seen.notice = c.notices().join('\n');
    const bool imr = mode == cmImrData;
    const QByteArray out =
        testfiles::fileBytes(filePathWithoutSuffix(bin) + (imr ? QStringLiteral(".imr") : QStringLiteral(".imu")));
    for (int at = imr ? int(sizeof(P_ImrHeader)) : 0; at + int(sizeof(P_ImrRecord)) <= out.size();
         at += int(sizeof(P_ImrRecord)))
        seen.add(get<double>(out, at + int(offsetof(P_ImrRecord, time))));
    return seen;
}

Seen TstRecordingReaders::span(const QString &bin)
{
    Seen seen;
    QFile f(bin);
    SPAN_RawIMUDataExtractorFromDataFormats extractor(&f, nullptr, false);
    while (extractor.next())
        seen.add(get<quint32>(extractor.currentRecord(), 16) / 1000.0);
    seen.error = extractor.errorString();
    return seen;
}

void TstRecordingReaders::readsABlockAtATime_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QByteArray>("records");
    QTest::addColumn<int>("count");
    // The headings of the records repeat every fifty, within what their 16 bits hold.
    const int n = 20000;
    QTest::newRow("format 13") << 13 << joined(0, n, [](int i) { return format13Record(i % 50); }) << n;
    QTest::newRow("user-defined data") << 46 << joined(0, n, [](int i) { return uddRecord(i % 50); }) << n;
    QTest::newRow("user-defined data, layout changes")
        << 46 << joined(0, n, [](int i) { return i % 1000 < 500 ? uddRecord(i % 50) : uddRecord(i % 50, "\x52"); })
        << n;
    QTest::newRow("VAPK") << 74 << joined(0, n, [](int i) { return vapkRecord(i, i % 2 ? 0xA8 : 0xAC); }) << n;
}

// The count and the reading of every record ask the device for a block at a time: a system
// call per record would cost a day of records more than their decoding.
void TstRecordingReaders::readsABlockAtATime()
{
    QFETCH(int, format);
    QFETCH(QByteArray, records);
    QFETCH(int, count);
    QByteArray file;
    {
        QBuffer head(&file);
        QVERIFY(head.open(QIODevice::WriteOnly));
        PBegset().write(&head);
    }
    const int dataStart = int(file.size());
    file += records;
    CountingBuffer device;
    device.setData(file);
    QVERIFY(device.open(QIODevice::ReadOnly));
    PParam param;
    param.setU16(ParamOffset::f_out, kRate);
    param.setU8(ParamOffset::outputDataFormat, quint8(format));
    param.setU8(ParamOffset::programType, kProgramType);
    PData data(&param, nullptr);
    data.curParamChanged();
    data.resetData();
    PRecordingReader reader(data);
    QVERIFY(reader.open(device));
    QCOMPARE(reader.position(), qint64(dataStart));
    device.resetCounts();
    QCOMPARE(reader.countRecords(), qint64(count));
    QCOMPARE(reader.position(), qint64(dataStart));
    qint64 taken = 0;
    while (reader.next())
        taken += reader.taken() ? 1 : 0;
    QVERIFY2(!reader.failed(), qPrintable(reader.errorString()));
    QCOMPARE(taken, qint64(count));
    QCOMPARE(reader.position(), qint64(file.size()));
    QVERIFY(reader.atEnd());
    // Two passes over the data, a 64 KiB block at a time, and a few calls besides.
    const int blocks = 2 * (int(records.size()) / 65536 + 1);
    const int calls = device.sizes + device.seeks + device.reads;
    QVERIFY2(calls <= blocks + 10, qPrintable(QStringLiteral("%1 sizes, %2 seeks, %3 reads for %4 records")
                                                  .arg(device.sizes)
                                                  .arg(device.seeks)
                                                  .arg(device.reads)
                                                  .arg(count)));
}

void TstRecordingReaders::parameterFileInAnyCase_data()
{
    QTest::addColumn<QString>("recording");
    // The first holds the recording's parameters; any other is a file of 100 bytes, which no
    // reader can take, lying beside it under a name that differs only by case.
    QTest::addColumn<QStringList>("besides");
    QTest::addColumn<QString>("missing"); // the parameter file a refusal names; empty: all read
    QTest::newRow("RUN2.BIN beside RUN2.PRM") << "RUN2.BIN" << QStringList{"RUN2.PRM"} << "";
    QTest::newRow("RUN2.BIN beside RUN2.prm") << "RUN2.BIN" << QStringList{"RUN2.prm"} << "";
    QTest::newRow("run2.bin beside run2.Prm") << "run2.bin" << QStringList{"run2.Prm"} << "";
    QTest::newRow("run2.bin: run2.prm over run2.PRM") << "run2.bin" << QStringList{"run2.prm", "run2.PRM"} << "";
    QTest::newRow("RUN2.BIN: RUN2.PRM over RUN2.prm") << "RUN2.BIN" << QStringList{"RUN2.PRM", "RUN2.prm"} << "";
    QTest::newRow("Run2.Bin: Run2.Prm over Run2.prm and Run2.PRM")
        << "Run2.Bin" << QStringList{"Run2.Prm", "Run2.prm", "Run2.PRM"} << "";
    // The name is the recording's own; only the suffix is taken in any case.
    QTest::newRow("RUN2.BIN beside run2.PRM") << "RUN2.BIN" << QStringList{"run2.PRM"} << "RUN2.PRM";
}

// A recording copied through a system that writes names in capitals is replayed, converted,
// shown and exported with the parameter file beside it as it was before.
void TstRecordingReaders::parameterFileInAnyCase()
{
    QFETCH(QString, recording);
    QFETCH(QStringList, besides);
    QFETCH(QString, missing);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(writeRecording(dir.filePath("written"), 13, joined(0, 10, format13Record)));
    const QString bin = dir.filePath(recording);
    QVERIFY(QFile::rename(dir.filePath("written.bin"), bin));
    QVERIFY(QFile::rename(dir.filePath("written.prm"), dir.filePath(besides.first())));
    for (const QString &other : besides.mid(1))
        QVERIFY(testfiles::writeFile(dir.filePath(other), QByteArray(100, '\x01')));

    const QString refusal =
        missing.isEmpty()
            ? QString()
            : PRecordingReader::parameterFileMissing(bin, QFileInfo(bin).absolutePath() + QLatin1Char('/') + missing);
    PParam param;
    QCOMPARE(PRecordingReader::parameterFileRefusal(bin, param), refusal);
    const QVector<double> headings = missing.isEmpty() ? values(0, 10, headingOf) : QVector<double>{};
    const QVector<double> times = missing.isEmpty() ? values(0, 10, timeOf) : QVector<double>{};

    if (refusal.isEmpty()) {
        const Seen replayed = replay(bin, Quantity::Heading);
        QCOMPARE(replayed.values, headings);
        QCOMPARE(replayed.error, QString());
    } else {
        // A refused replay does not start.
        QCOMPARE(PEmulator::parameterFileRefusal(bin), refusal);
    }
    const Seen texted = text(bin, QStringLiteral("Heading"));
    QCOMPARE(texted.values, headings);
    QCOMPARE(texted.error, refusal);
    const Seen viewed = viewer(bin, QStringLiteral("TELV heading (deg)"));
    QCOMPARE(viewed.values, headings);
    const Seen imuFile = exportFile(bin, cmRawImuData);
    QCOMPARE(imuFile.values, times);
    QCOMPARE(imuFile.error, refusal);
    QCOMPARE(span(bin).values, times);
}

QTEST_MAIN(TstRecordingReaders)
#include "tst_recordingreaders.moc"

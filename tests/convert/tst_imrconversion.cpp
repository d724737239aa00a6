// Record files to IMU, IMR and DMR files, end to end: a format-13 run against the test device
// at 200 Hz, a format-36 recording with odometer and air speed, user-defined data with and
// without the items the files need; every record read back against its decoded record, scaled
// and rounded by the files' rules. And the inputs that must fail without leaving an output.
#include "convert/pconverter.h"
#include "decoding/pdata.h"
#include "export/recordfilepaths.h"
#include "kernel/pkernel.h"
#include "params/paramfields.h"
#include "params/pparam.h"
#include "tests/convert/exportfixture.h"
#include "tests/testdevice/testdeviceengine.h"
#include "udd/uddpacketlayout.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <cmath>
#include <cstring>

using namespace exportfixture;

namespace {

// Runs one conversion of a single recording and returns whether it succeeded. A caller passes its
// own converter when the run needs options or an earlier cancel, or when its notices are read
// afterwards; otherwise a local one serves. The errors are copied out because that local converter
// ends with this call.
bool convert(const QString &bin, int mode, PConverter *converter = nullptr, QStringList *errors = nullptr)
{
    PKernel k;
    // Declared after the kernel it points to, so it is destroyed before it.
    PConverter own(&k);
    PConverter &c = converter ? *converter : own;
    const bool ok = runRequest(c, [&] { c.convertFiles({bin}, kProgramType, mode); });
    if (errors)
        *errors = c.errors();
    return ok;
}

// Rounds to the nearest integer with ties going up: 2.5 gives 3 and -2.5 gives -2, where
// std::round would give -3. The result has to fit in a qint32, as the cast does not check it.
qint32 halfUp(double x)
{
    return qint32(std::floor(x + 0.5));
}

// The file record of a decoded record, by the files' rules: the time by the format's time
// items, rates x 10000, accelerations x 10000 (x 9.8106 where they are in g).
QByteArray expectedImr(int format, const P_Data &d, const UddContentFlags &flags, double shiftMs)
{
    double t;
    // A format-46 record may carry several time items or none. The first one present counts, in
    // the order flag 2, flag 1, flag 0; the first two are taken as seconds, the last is in ms.
    // With none the time is 0 plus the shift.
    if (format == 46)
        t = (flags.flag(2) ? d.gpsImuTime : flags.flag(1) ? d.gpsTime : flags.flag(0) ? quint32(d.gpsTimeRound) / 1000.0 : 0.0)
            + shiftMs / 1000.0;
    else
        t = (quint32(d.gnssTimeMs) + shiftMs) / 1000.0;
    const double g = format == 42 ? 1.0 : 9.8106;
    const qint32 v[6] = {halfUp(d.gyro[0] * 10000), halfUp(d.gyro[1] * 10000), halfUp(d.gyro[2] * 10000),
                         halfUp(d.acc[0] * 10000 * g), halfUp(d.acc[1] * 10000 * g), halfUp(d.acc[2] * 10000 * g)};
    // The 8-byte time and six 4-byte integers, rates before accelerations, make the 32-byte record
    // that compareRecords() steps by.
    QByteArray r(reinterpret_cast<const char *>(&t), 8);
    r += QByteArray(reinterpret_cast<const char *>(v), 24);
    return r;
}

// The records of a recording as the files should hold them.
QVector<QByteArray> expectedRecords(const QString &bin, int format, double shiftMs)
{
    PParam param;
    param.load(paramFilePath(bin));
    // Set to the program type convert() passes, so that the expected values are decoded under the
    // same setting as the file's.
    param.setU8(ParamOffset::programType, kProgramType);
    PData data(&param, nullptr);
    QVector<QByteArray> out;
    // The lambda runs once per decoded record, while currentData and the content flags still
    // describe that record.
    decodeRecords(bin, data, format, [&](int) { out << expectedImr(format, data.currentData, data.uddContentFlags, shiftMs); });
    return out;
}

// The records an IMR file keeps: those from the first forward time step of 100 s or more
// that the records after it go on from, as many as make a new time base.
int firstKeptAfterJump(const QVector<QByteArray> &records)
{
    auto time = [&records](int i) { return at<double>(records[i], 0); };
    // The bound leaves kGoOn records after i. A jump closer to the end than that cannot prove
    // itself, so it is not considered.
    for (int i = 1; i + PTimeJumpTrimmer::kGoOn < records.size(); ++i) {
        if (time(i) - time(i - 1) < 100.0)
            continue;
        bool holds = true;
        // Each following record must stay near the jump's time and away from the time before it.
        // With times 10, 500, 10.005 s the step at 500 is large enough, but 10.005 lies 489.995 s
        // from it, so a single stray time starts no new base.
        for (int k = i + 1; k <= i + PTimeJumpTrimmer::kGoOn; ++k)
            holds = holds && std::fabs(time(k) - time(i)) < 100.0 && std::fabs(time(k) - time(i - 1)) >= 100.0;
        if (holds)
            return i;
    }
    // Zero means that every record stays. A jump found never gives 0, since the search starts at
    // index 1, so callers can test for a value above 0.
    return 0;
}

// Returns an empty string on a match, otherwise a text for the failure message. The expected
// records before index `from` are the ones the file should have left out.
QString compareRecords(const QByteArray &file, int headerSize, const QVector<QByteArray> &expected, int from)
{
    const int count = int(expected.size()) - from;
    // An exact size rules out missing and surplus records before any content is read. With a
    // 512-byte header, 200 expected records and from = 2, the file must have 512 + 32 x 198 = 6848
    // bytes.
    if (file.size() != headerSize + 32 * count)
        return QStringLiteral("%1 bytes, expected %2").arg(file.size()).arg(headerSize + 32 * count);
    for (int i = 0; i < count; ++i) {
        const QByteArray got = file.mid(headerSize + 32 * i, 32);
        const QByteArray want = expected[from + i];
        // The time is a computed double and may differ by up to 1e-9 s; the 24 bytes of rounded
        // integers after it must be identical.
        if (std::fabs(at<double>(got, 0) - at<double>(want, 0)) > 1e-9 || got.mid(8) != want.mid(8))
            return QStringLiteral("record %1: %2, expected %3").arg(from + i).arg(QString(got.toHex()), QString(want.toHex()));
    }
    return QString();
}

} // namespace

// Qt Test calls initTestCase() first and then the other slots, running a test once for each row of
// its _data() function. The tests share one temporary directory, so each has to use base names of
// its own.
class TstImrConversion : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void format13DeviceRun();
    void format36Recording();
    void userDefinedData_data();
    void userDefinedData();
    void refusedInputs_data();
    void refusedInputs();
    void emptyRecording();
    void cancelKeepsEarlierOutput();
    void timeJumpReported_data();
    void timeJumpReported();

private:
    // Returns the path without a suffix, or an empty string if the recording could not be written.
    QString make36(const QString &name, int count, bool partialTail = false);
    // Deleted with all recordings and outputs in it when the test object is destroyed.
    QTemporaryDir m_dir;
};

// If this check fails, Qt Test runs none of the tests, which would have nowhere to write.
void TstImrConversion::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

// The same device run is converted three ways: to IMU with default options, to IMR with a time
// shift, and to DMR, which must be refused. The 200 passed here is the number of records, checked
// below by plain.size(); the rate is a separate parameter that happens to be 200 too.
void TstImrConversion::format13DeviceRun()
{
    const QString base = recordFromDevice(m_dir.filePath("run13"), 13, 200);
    QVERIFY(!base.isEmpty());
    const QString bin = base + ".bin";
    const QByteArray prm = fileBytes(base + ".prm");
    // The IMR header checks below rest on these two parameters: the rate must come back as 200.0
    // at byte 25, and the 150 as 1500, ten times as large, at byte 154.
    QCOMPARE(at<quint16>(prm, ParamOffset::f_out), quint16(200));
    QCOMPARE(at<qint16>(prm, ParamOffset::ro_gps + 4), qint16(150));

    // IMU: every record, default options.
    QVERIFY(convert(bin, cmRawImuData));
    const QVector<QByteArray> plain = expectedRecords(bin, 13, 0.0);
    QCOMPARE(plain.size(), 200);
    QString problem = compareRecords(fileBytes(base + ".imu"), 0, plain, 0);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));

    // IMR, shifted by -100 ms: the header, then the records from the first time jump on.
    PKernel k;
    PConverter c(&k);
    // The options are given per recording, keyed by its path, so the key is the same string that
    // is converted.
    c.setImrOptions({{bin, [] { P_IMR_ConversionOptions o; o.gpsTimeShiftMs = -100.0; return o; }()}});
    QVERIFY(convert(bin, cmImrData, &c));
    const QByteArray imr = fileBytes(base + ".imr");
    // The explicit length 8 brings the closing NUL into the comparison; without it the literal
    // would end before the NUL.
    QCOMPARE(imr.left(8), QByteArray("$IMURAW\0", 8));
    QCOMPARE(at<double>(imr, 25), 200.0);
    QCOMPARE(int(imr.at(145)), 1);
    QCOMPARE(at<qint32>(imr, 146), 120);
    QCOMPARE(at<qint32>(imr, 150), -30);
    QCOMPARE(at<qint32>(imr, 154), 1500);
    const QVector<QByteArray> shifted = expectedRecords(bin, 13, -100.0);
    // The shift moves all times alike and leaves the steps between them as they are, so it does
    // not affect where the file starts.
    const int from = firstKeptAfterJump(shifted);
    problem = compareRecords(imr, 512, shifted, from);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    // The test does not fix whether the device's time jumps during the run. A notice is therefore
    // asked for just when records were left out.
    if (from > 0) {
        QCOMPARE(c.notices().size(), 1);
        QVERIFY2(c.notices().first().contains(QStringLiteral("%1 record").arg(from)), qPrintable(c.notices().first()));
    }

    // DMR takes only formats 36 and 46.
    QStringList errors;
    QVERIFY(!convert(bin, cmDmrData, nullptr, &errors));
    QVERIFY(!QFile::exists(base + ".dmr"));
    QVERIFY(errors.join(' ').contains("format 13"));
}

// Five records of format 36, 5 ms apart, with odometer and air speed.
QString TstImrConversion::make36(const QString &name, int count, bool partialTail)
{
    PParam param;
    prepareParam(param, 36);
    // Reference week that the DMR records must carry; format36Recording() looks for the 2044
    // again.
    param.setU16(ParamOffset::deviceInfo + DeviceInfoOffset::gpsWeek, 2044);
    PData data(&param, nullptr);
    QVector<QByteArray> records;
    for (int i = 0; i < count; ++i) {
        P_Data d = zeroPData();
        // The X rate, Z acceleration and odometer grow with i, so a repeated or misplaced record
        // shows up. The other axes are constant, with different values and signs, which reveals
        // swapped axes.
        d.gyro[0] = 0.1 * i;
        d.gyro[1] = -0.25;
        d.gyro[2] = 1.5;
        d.acc[0] = 1.0;
        d.acc[1] = -0.5;
        d.acc[2] = 0.5 * i;
        // Exactly four days into the GPS week, then one record every 5 ms. Being whole ms, the
        // times make the expected seconds easy to derive: record 1 is at 345600.005 s.
        d.gnssTimeMs = 345600000 + 5 * i;
        d.odometer = 12.345 * i;
        d.airSpeed = 20.5f;
        // Set on odd records alone, yet the DMR test expects all five records: the flag does not
        // select what is written there.
        d.newAidingData = quint16(i & 1);
        records << encode36(data, d);
    }
    // Appends the first 100 bytes of a record as a cut-off end, which the conversions must drop.
    // This needs count to be at least 1.
    if (partialTail)
        records << records.first().left(100);
    const QString base = m_dir.filePath(name);
    return writeRecording(base, param, records) ? base : QString();
}

// Both inertial outputs must hold the same five records. The times have no jump and no shift is
// set, so the IMR file is its 512-byte header followed by the exact bytes of the IMU file.
void TstImrConversion::format36Recording()
{
    const QString base = make36("air36", 5, true);
    QVERIFY(!base.isEmpty());
    const QString bin = base + ".bin";
    QVERIFY(convert(bin, cmRawImuData));
    QVERIFY(convert(bin, cmImrData));
    const QByteArray imu = fileBytes(base + ".imu");
    const QByteArray imr = fileBytes(base + ".imr");
    QCOMPARE(imu.size(), 5 * 32);
    QCOMPARE(imr.size(), 512 + 5 * 32);
    QCOMPARE(imr.mid(512), imu);
    for (int i = 0; i < 5; ++i) {
        const QByteArray r = imu.mid(32 * i, 32);
        QCOMPARE(at<double>(r, 0), (345600000 + 5 * i) / 1000.0);
        // 0.1 i deg/s, -0.25, 1.5; 1 g, -0.5 g, 0.5 i g at 9.8106 m/s² each.
        const qint32 want[6] = {1000 * i, -2500, 15000, 98106, -49053, 49053 * i};
        for (int v = 0; v < 6; ++v)
            QCOMPARE(at<qint32>(r, 8 + 4 * v), want[v]);
    }

    // Distance by default; speed from the options. The week is the recording's reference week.
    QVERIFY(convert(bin, cmDmrData));
    QByteArray dmr = fileBytes(base + ".dmr");
    // Each DMR record takes 20 bytes: a 2-byte mark, a 2-byte week, the time as a double at byte 4
    // and the measured value as a double at byte 12.
    QCOMPARE(dmr.size(), 512 + 5 * 20);
    QCOMPARE(at<quint16>(dmr, 14), quint16(1));
    for (int i = 0; i < 5; ++i) {
        const QByteArray r = dmr.mid(512 + 20 * i, 20);
        QCOMPARE(at<quint16>(r, 0), quint16(0xFFEE));
        QCOMPARE(at<quint16>(r, 2), quint16(2044));
        QCOMPARE(at<double>(r, 4), (345600000 + 5 * i) / 1000.0);
        QCOMPARE(at<double>(r, 12), 12.345 * i);
    }
    PKernel k;
    PConverter c(&k);
    P_DMR_ConversionOptions speed;
    // Type 2 chooses the air speed in place of the odometer distance, and must appear in the
    // header at byte 14.
    speed.measurementType = 2;
    speed.measurementResolution = 2;
    speed.gpsTimeShiftMs = -100.0;
    c.setDmrOptions({{bin, speed}});
    QVERIFY(convert(bin, cmDmrData, &c));
    // The second conversion replaced the file, so it is read again.
    dmr = fileBytes(base + ".dmr");
    QCOMPARE(at<quint16>(dmr, 14), quint16(2));
    QCOMPARE(at<quint16>(dmr, 18), quint16(2));
    QCOMPARE(at<double>(dmr, 512 + 4), 345599.9);
    // The recorded 20.5 is in knots and the file holds m/s: 20.5 x 0.5144444444 is about 10.546.
    QCOMPARE(at<double>(dmr, 512 + 12), 20.5 * 0.5144444444);
}

// The IMU and IMR files need a time, a gyro and an accelerometer item; the DMR file needs a time
// and an odometer or air speed item. The rows take these away one at a time, and the last row is
// enough for DMR but not for the other two.
void TstImrConversion::userDefinedData_data()
{
    QTest::addColumn<QByteArray>("ids");
    QTest::addColumn<bool>("imuReady");
    QTest::addColumn<bool>("dmrReady");
    QTest::newRow("time round, gyro, acc") << QByteArray::fromHex("012022") << true << false;
    QTest::newRow("IMU time, gyro HR, acc HR, odometer") << QByteArray::fromHex("0321236050") << true << true;
    QTest::newRow("no accelerometer") << QByteArray::fromHex("0120") << false << false;
    QTest::newRow("no gyro") << QByteArray::fromHex("0122") << false << false;
    QTest::newRow("no time") << QByteArray::fromHex("202260") << false << false;
    QTest::newRow("time and air speed") << QByteArray::fromHex("0161") << false << true;
}

void TstImrConversion::userDefinedData()
{
    QFETCH(QByteArray, ids);
    // The device must send exactly as many item bytes as the list of items calls for, so the
    // length is worked out from that list.
    const int itemBytes = UddPacketLayout::itemBytesOf(ids.constData(), int(ids.size()));
    QVERIFY(itemBytes > 0);
    QFETCH(bool, imuReady);
    QFETCH(bool, dmrReady);
    const QString base = recordFromDevice(m_dir.filePath(QStringLiteral("udd%1").arg(QString(ids.toHex()))), 46, 40,
                                          [&](TestDeviceEngine &e) {
                                              e.setUddList(ids);
                                              e.setUddItemBytes(QByteArray(itemBytes, '\0'));
                                          });
    QVERIFY(!base.isEmpty());
    const QString bin = base + ".bin";
    // An earlier output is replaced only by a whole new one.
    for (const char *ext : {".imu", ".imr", ".dmr"})
        QVERIFY(writeFile(base + ext, "earlier"));

    // Each output is judged by its own needs, so one conversion may be refused while another of
    // the same recording succeeds.
    QCOMPARE(convert(bin, cmRawImuData), imuReady);
    QCOMPARE(convert(bin, cmImrData), imuReady);
    QCOMPARE(convert(bin, cmDmrData), dmrReady);
    if (imuReady) {
        const QVector<QByteArray> want = expectedRecords(bin, 46, 0.0);
        QCOMPARE(want.size(), 40);
        QString problem = compareRecords(fileBytes(base + ".imu"), 0, want, 0);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        // Unlike the IMU file, which keeps every record, the IMR file may begin at a time jump.
        problem = compareRecords(fileBytes(base + ".imr"), 512, want, firstKeptAfterJump(want));
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    } else {
        QCOMPARE(fileBytes(base + ".imu"), QByteArray("earlier"));
        QCOMPARE(fileBytes(base + ".imr"), QByteArray("earlier"));
    }
    if (dmrReady) {
        const QByteArray dmr = fileBytes(base + ".dmr");
        QCOMPARE(dmr.left(8), QByteArray("$DMIRAW\0", 8));
        // The DMR file may begin at a jump as well, so the number of records is left open and just
        // whole 20-byte records are asked for.
        QVERIFY((dmr.size() - 512) % 20 == 0);
    } else {
        QCOMPARE(fileBytes(base + ".dmr"), QByteArray("earlier"));
    }
}

// The modes are cast to int because the type of each value must match the type its column was
// declared with.
void TstImrConversion::refusedInputs_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("reason");
    QTest::newRow("IMU without .prm") << "noprm" << int(cmRawImuData) << "parameter file";
    QTest::newRow("IMR without .prm") << "noprm" << int(cmImrData) << "parameter file";
    QTest::newRow("DMR without .prm") << "noprm" << int(cmDmrData) << "parameter file";
    QTest::newRow("IMU of format 3") << "format3" << int(cmRawImuData) << "format 3";
    QTest::newRow("IMR of format 3") << "format3" << int(cmImrData) << "format 3";
    QTest::newRow("record file shorter than its alignment record") << "short" << int(cmImrData) << "shorter";
}

void TstImrConversion::refusedInputs()
{
    QFETCH(QString, what);
    QFETCH(int, mode);
    QFETCH(QString, reason);
    // Rows with the same `what` use the same base name. Writing the recording afresh gives each
    // row its files back, including a .prm the row before removed.
    const QString base = make36(what, 3);
    QVERIFY(!base.isEmpty());
    if (what == "noprm") {
        QVERIFY(QFile::remove(base + ".prm"));
    } else if (what == "format3") {
        // The .bin keeps its format-36 records; replacing the .prm alone is enough to make the
        // converter see format 3.
        PParam p;
        prepareParam(p, 3);
        QVERIFY(p.save(base + ".prm"));
    } else {
        QVERIFY(writeFile(base + ".bin", QByteArray(20, '\0')));
    }
    const QString out = base + (mode == cmRawImuData ? ".imu" : mode == cmImrData ? ".imr" : ".dmr");
    // Cleared first, so that a file found after the run can only come from the failed conversion.
    QFile::remove(out);
    QStringList errors;
    QVERIFY(!convert(base + ".bin", mode, nullptr, &errors));
    QVERIFY(!QFile::exists(out));
    QVERIFY2(errors.join(' ').contains(reason), qPrintable(errors.join('\n')));
}

// Nothing after the alignment record: an empty IMU file, an IMR and a DMR file of the header.
void TstImrConversion::emptyRecording()
{
    const QString base = make36("empty36", 0);
    QVERIFY(!base.isEmpty());
    QVERIFY(convert(base + ".bin", cmRawImuData));
    QVERIFY(convert(base + ".bin", cmImrData));
    QVERIFY(convert(base + ".bin", cmDmrData));
    // Asked for separately, because a size of 0 is weak proof that a file was written.
    QVERIFY(QFile::exists(base + ".imu"));
    QCOMPARE(fileBytes(base + ".imu").size(), 0);
    QCOMPARE(fileBytes(base + ".imr").size(), 512);
    QCOMPARE(fileBytes(base + ".dmr").size(), 512);
}

// A cancel given before the request must still stop it, and the output of an earlier run must
// survive unchanged.
void TstImrConversion::cancelKeepsEarlierOutput()
{
    const QString base = make36("cancel36", 50);
    QVERIFY(!base.isEmpty());
    QVERIFY(writeFile(base + ".imr", "earlier"));
    PKernel k;
    PConverter c(&k);
    c.cancel();
    QVERIFY(!convert(base + ".bin", cmImrData, &c));
    QCOMPARE(fileBytes(base + ".imr"), QByteArray("earlier"));
}

// Times in ms; the IMR and DMR files keep the records from the index given on, and the
// converter's notice says what it left out or kept.
void TstImrConversion::timeJumpReported_data()
{
    QTest::addColumn<QList<int>>("times");
    QTest::addColumn<int>("firstKept");
    QTest::addColumn<QString>("notice");
    // Two records before GNSS time jumps ahead by 200 s: the files start at the jump.
    QList<int> newBase{1000, 1005};
    // The jump record plus kGoOn records after it is the least that counts as a new time base; one
    // fewer and nothing would be cut.
    for (int i = 0; i <= PTimeJumpTrimmer::kGoOn; ++i)
        newBase << 201010 + 5 * i;
    // Time steps from 1.005 s to 201.010 s at index 2, so the two records before it are left out.
    // The notice in the next row numbers records from 1: its index 3 is called record 4.
    QTest::newRow("new time base") << newBase << 2 << "2 record(s)";
    // Nothing follows the jump to show that it holds: every record stays.
    QTest::newRow("the last record alone at +1,000 s") << QList<int>{1000, 1005, 1010, 1001015} << 0
                                                       << "record(s) 4 jumped";
}

void TstImrConversion::timeJumpReported()
{
    QFETCH(QList<int>, times);
    QFETCH(int, firstKept);
    QFETCH(QString, notice);
    PParam param;
    prepareParam(param, 36);
    PData data(&param, nullptr);
    QVector<QByteArray> records;
    // All values but the time stay zero, so the times alone decide what is kept.
    for (int ms : times) {
        P_Data d = zeroPData();
        d.gnssTimeMs = ms;
        records << encode36(data, d);
    }
    const QString base = m_dir.filePath(QStringLiteral("jump36_%1").arg(QTest::currentDataTag()).replace(' ', '_'));
    QVERIFY(writeRecording(base, param, records));
    for (int mode : {int(cmImrData), int(cmDmrData)}) {
        // A new converter for each mode, so that the count of notices below covers one run.
        PKernel k;
        PConverter c(&k);
        QVERIFY(convert(base + ".bin", mode, &c));
        const QByteArray out = fileBytes(base + (mode == cmImrData ? ".imr" : ".dmr"));
        const int size = mode == cmImrData ? 32 : 20;
        QCOMPARE(out.size(), 512 + int(times.size() - firstKept) * size);
        // An IMR record starts with its time, a DMR record has it at byte 4. The second record
        // kept in a DMR file thus has its time at 512 + 20 + 4 = 536.
        for (int i = firstKept; i < times.size(); ++i)
            QCOMPARE(at<double>(out, 512 + (i - firstKept) * size + (mode == cmImrData ? 0 : 4)), times[i] / 1000.0);
        // One notice is due in both cases, also when no record was left out.
        QCOMPARE(c.notices().size(), 1);
        QVERIFY2(c.notices().first().contains(notice), qPrintable(c.notices().first()));
    }
}

// Runs the tests under a QCoreApplication, without a display. The .moc include below is needed
// because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TstImrConversion)
#include "tst_imrconversion.moc"

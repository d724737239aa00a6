// The IMU, IMR and DMR records of a decoded record, their headers byte by byte, and the rules
// of the writers: the slow-data gate, the skipped first record, the time-jump cut.
#include "decoding/pdata.h"
#include "params/paramfields.h"
#include "params/pparam.h"

#include <QtCore/QDateTime>
#include <QtCore/QSaveFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Copies the bytes out instead of casting a pointer, because the packed layouts put fields at odd
// offsets, such as a double at 9. Nothing checks the range, so a caller compares the size of the
// array first or knows it.
template <typename T>
T at(const QByteArray &b, int offset)
{
    T v;
    std::memcpy(&v, b.constData() + offset, sizeof v);
    return v;
}

// Takes the object's memory as it lies, padding included, so the size checks of 512 and 20 on its
// result also prove that the structures are packed.
template <typename R>
QByteArray bytesOf(const R &r)
{
    return QByteArray(reinterpret_cast<const char *>(&r), int(sizeof r));
}

// A file that cannot be opened gives an empty array, which then shows up as a wrong size in the
// comparison.
QByteArray readAll(const QString &name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The parameters come before the data object because that object is built with their address: they
// exist before it and are destroyed after it.
struct Fixture
{
    PParam param;
    PData data{&param, nullptr};

    // The rate reaches the IMR header as a double and scales the increments of format 45, so the
    // expected numbers of those tests depend on the default of 200.
    explicit Fixture(int fOut = 200)
    {
        param.setU16(ParamOffset::f_out, quint16(fOut));
        param.setU8(ParamOffset::programType, 96);  // "RIZ UZA"
        // Seven bits set mean a complete set of slow data. With a mask such as 63 the writers hold
        // the record back, and the tests that count records would find none.
        data.currentData.slowSlotMask = 127;
    }
};

} // namespace

// Qt Test runs each private slot as a test and first calls the slot of the same name with _data,
// which fills the rows that QFETCH reads. Renaming one of a pair without the other leaves the test
// without its rows.
class TstImrExport : public QObject
{
    Q_OBJECT

private slots:
    void imrHeaderBytes();
    void dmrHeaderBytes();
    void recordTime_data();
    void recordTime();
    void recordValues_data();
    void recordValues();
    void dmrRecord_data();
    void dmrRecord();
    void slowDataGateAndSkipFirst_data();
    void slowDataGateAndSkipFirst();
    void timeJumpCut_data();
    void timeJumpCut();
    void cutInsideSaveFile();
    void failedWriteIsSeen();
};

// The offsets follow from packing without gaps: 8 bytes of name, one byte at 8, a double from 9 to
// 16, two 32-bit values at 17 and 21, the next double at 25. A field that grows or moves shifts
// everything after it.
void TstImrExport::imrHeaderBytes()
{
    Fixture f;
    P_IMR_ConversionOptions o;
    o.leverArmValid = 1;
    o.leverArmX = 120;
    o.leverArmY = -30;
    o.leverArmZ = 1500;
    const QDateTime before = QDateTime::currentDateTime();
    const QByteArray h = bytesOf(f.data.makeImrHeader(o));
    const QDateTime after = QDateTime::currentDateTime();
    QCOMPARE(h.size(), 512);
    // The explicit length of 8 takes the seven characters and the zero after them.
    QCOMPARE(h.left(8), QByteArray("$IMURAW\0", 8));
    QCOMPARE(int(h.at(8)), 0);
    QCOMPARE(at<double>(h, 9), 8.8);
    QCOMPARE(at<qint32>(h, 17), 0);
    QCOMPARE(at<qint32>(h, 21), 0);
    QCOMPARE(at<double>(h, 25), 200.0);
    // This scale is the inverse of the factor 10000 in the records: a rate of 1.5 is stored as
    // 15000, and 15000 x 0.0001 gives 1.5 again. The two have to change together.
    QCOMPARE(at<double>(h, 33), 0.0001);
    QCOMPARE(at<double>(h, 41), 0.0001);
    QCOMPARE(at<qint32>(h, 49), 2);
    QCOMPARE(at<qint32>(h, 53), 0);
    QCOMPARE(at<double>(h, 57), 0.0);
    // Padding the expected text with zeros to 32 bytes also checks that nothing is left behind the
    // name in its field.
    QCOMPARE(h.mid(65, 32), QByteArray("QX IMU").leftJustified(32, '\0'));
    QCOMPARE(h.mid(97, 4), QByteArray(4, '\0'));
    QCOMPARE(h.mid(101, 32), QByteArray("RIZ UZA").leftJustified(32, '\0'));
    // The creation time, local: one of the two readings around the call.
    const QDateTime made(QDate(at<qint16>(h, 137), at<qint16>(h, 133), at<qint16>(h, 135)),
                         QTime(at<qint16>(h, 139), at<qint16>(h, 141), at<qint16>(h, 143)));
    QVERIFY(made.isValid());
    // The header holds whole seconds, so the earlier reading is cut to its second first. With
    // 12:00:05.700 before the call, a header time of 12:00:05 would otherwise count as too early.
    QVERIFY(made >= before.addMSecs(-before.time().msec()) && made <= after);
    QCOMPARE(int(h.at(145)), 1);
    QCOMPARE(at<qint32>(h, 146), 120);
    QCOMPARE(at<qint32>(h, 150), -30);
    QCOMPARE(at<qint32>(h, 154), 1500);
    // The last lever arm value ends at 158, and 158 + 354 = 512, so this covers the whole rest of
    // the header.
    QCOMPARE(h.mid(158), QByteArray(354, '\0'));
}

void TstImrExport::dmrHeaderBytes()
{
    Fixture f;
    P_DMR_ConversionOptions o;
    o.measurementType = 2;
    o.measurementResolution = 0x10002;  // only the low 16 bits reach the header
    o.value24 = 0.0;
    const QByteArray h = bytesOf(f.data.makeDmrHeader(o));
    QCOMPARE(h.size(), 512);
    QCOMPARE(h.left(8), QByteArray("$DMIRAW\0", 8));
    QCOMPARE(at<quint16>(h, 8), quint16(512));
    // The same 20 is the size of one record in dmrRecord, as the 512 before it is the size of this
    // header.
    QCOMPARE(at<quint16>(h, 10), quint16(20));
    QCOMPARE(at<quint16>(h, 12), quint16(1));
    QCOMPARE(at<quint16>(h, 14), quint16(2));
    QCOMPARE(at<quint16>(h, 16), quint16(1));
    QCOMPARE(at<quint16>(h, 18), quint16(2));
    QCOMPARE(at<quint16>(h, 20), quint16(2));
    QCOMPARE(at<quint16>(h, 22), quint16(1));
    QCOMPARE(at<double>(h, 24), 0.0);
    // The double at 24 ends at 32, and 32 + 480 = 512, so the remainder must be zero to the last
    // byte.
    QCOMPARE(h.mid(32), QByteArray(480, '\0'));
}

// Times set: msGps 345600123, gpsImuTime 1000.25, gpsInsTime 2000.5, gpsInsTimeRound 3000750,
// tow 4000.125.
void TstImrExport::recordTime_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QList<int>>("uddIds");
    QTest::addColumn<double>("shiftMs");
    QTest::addColumn<double>("time");
    // Format 13 takes the millisecond count and divides it by 1000: 345600123 becomes 345600.123.
    QTest::newRow("13 ms of week") << 13 << QList<int>() << 0.0 << 345600.123;
    QTest::newRow("13 shifted -100 ms") << 13 << QList<int>() << -100.0 << 345600.023;
    QTest::newRow("42 IMU time") << 42 << QList<int>() << 0.0 << 1000.25;
    // The shift is in milliseconds and is added to a time in seconds: 1000.25 - 0.1 = 1000.15.
    QTest::newRow("45 IMU time shifted") << 45 << QList<int>() << -100.0 << 1000.15;
    QTest::newRow("47 IMU time") << 47 << QList<int>() << 0.0 << 1000.25;
    QTest::newRow("43 tow") << 43 << QList<int>() << 0.0 << 4000.125;
    QTest::newRow("53 tow shifted") << 53 << QList<int>() << -100.0 << 4000.025;
    // In format 46 the ids present in the record decide the source. With 1, 2 and 3 there, 3 wins;
    // without it 2 wins; 1 alone gives the rounded time, 3000750 / 1000 = 3000.75.
    QTest::newRow("46 IMU time first") << 46 << QList<int>{1, 2, 3} << 0.0 << 1000.25;
    QTest::newRow("46 INS time before round") << 46 << QList<int>{1, 2} << 0.0 << 2000.5;
    QTest::newRow("46 INS time round") << 46 << QList<int>{1} << 0.0 << 3000.75;
    // Without a time item the time counts as 0 and the shift alone is left: -100 / 1000 = -0.1.
    QTest::newRow("46 no time item") << 46 << QList<int>{32, 34} << -100.0 << -0.1;
}

void TstImrExport::recordTime()
{
    QFETCH(int, format);
    QFETCH(QList<int>, uddIds);
    QFETCH(double, shiftMs);
    QFETCH(double, time);
    Fixture f;
    // Each source gets a different value, so a record that takes its time from the wrong one
    // cannot pass.
    P_Data &d = f.data.currentData;
    d.gnssTimeMs = 345600123;
    d.gpsImuTime = 1000.25;
    d.gpsTime = 2000.5;
    d.gpsTimeRound = 3000750;
    d.tow = 4000.125;
    for (int id : uddIds)
        f.data.uddContentFlags.setFromId(quint8(id));
    // Copied out of the packed records before they are compared.
    const double imrTime = f.data.makeImrRecord(quint8(format), shiftMs, 0).time;
    // QCOMPARE compares doubles with a small relative tolerance, so the rounding of the division
    // and the shift does not fail a row.
    QCOMPARE(imrTime, time);

    P_DMR_ConversionOptions o;
    o.gpsTimeShiftMs = shiftMs;
    // The DMR record must choose its time by the same order of ids, so the rows of format 46 serve
    // both record kinds.
    if (format == 46) {
        const double dmrTime = f.data.makeDmrRecord(46, o).time;
        QCOMPARE(dmrTime, time);
    }
}

void TstImrExport::recordValues_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QList<double>>("in");   // gyro x, y, z, acc x, y, z
    QTest::addColumn<QList<int>>("out");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // deg/s x 10000; g x 10000 x 9.8106.
    QTest::newRow("13 rates and g") << 13 << QList<double>{1.5, -0.25, 0.0001, 1.0, -0.5, 0.0}
                                    << QList<int>{15000, -2500, 1, 98106, -49053, 0};
    // Halves go towards the larger number, not away from zero: -0.00025 x 10000 = -2.5 becomes -2,
    // while 2.5 becomes 3.
    QTest::newRow("13 halves up") << 13 << QList<double>{-0.00025, 0.00025, 0, 0, 0, 0}
                                  << QList<int>{-2, 3, 0, 0, 0, 0};
    // Here the acceleration is not multiplied by 9.8106 again: 9.8106 x 10000 = 98106, the number
    // that 1 g gives in format 13.
    QTest::newRow("42 m/s2 as they are") << 42 << QList<double>{0.5, 0, 0, 9.8106, -1.0, 0.00025}
                                         << QList<int>{5000, 0, 0, 98106, -10000, 3};
    // Increments of one sample at 200 Hz: x 200 x 10000, Y turned.
    QTest::newRow("45 increments at 200 Hz") << 45 << QList<double>{0.001, 0.001, -0.001, 0.0005, 0.0005, 0}
                                             << QList<int>{2000, -2000, -2000, 1000, -1000, 0};
    // NaN becomes 0, and a product outside the 32-bit range stops at the nearest end of it.
    // Converting such doubles directly would be undefined in C++.
    QTest::newRow("13 NaN and beyond range") << 13 << QList<double>{nan, 1e300, -1e300, nan, 1e30, -1e30}
                                             << QList<int>{0, std::numeric_limits<qint32>::max(),
                                                           std::numeric_limits<qint32>::min(), 0,
                                                           std::numeric_limits<qint32>::max(),
                                                           std::numeric_limits<qint32>::min()};
}

void TstImrExport::recordValues()
{
    QFETCH(int, format);
    QFETCH(QList<double>, in);
    QFETCH(QList<int>, out);
    Fixture f(200);
    P_Data &d = f.data.currentData;
    // One list of six feeds both vectors: elements 0 to 2 are the gyro, 3 to 5 the accelerometer.
    for (int i = 0; i < 3; ++i) {
        d.gyro[i] = in[i];
        d.acc[i] = in[3 + i];
    }
    const P_ImrRecord r = f.data.makeImrRecord(quint8(format), 0.0, 0);
    // The list copies the values out of the packed record, and the extra parentheses keep the
    // macro from splitting its argument at the commas.
    QCOMPARE((QList<int>{r.gx, r.gy, r.gz, r.ax, r.ay, r.az}), out);
}

void TstImrExport::dmrRecord_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QList<int>>("uddIds");
    QTest::addColumn<int>("type");
    QTest::addColumn<double>("value");
    QTest::newRow("36 distance") << 36 << QList<int>() << 1 << 1234.5;
    // The air speed of 20 set in dmrRecord is converted: 20 x 0.5144444444 = 10.288888888.
    QTest::newRow("36 speed") << 36 << QList<int>() << 2 << 20.0 * 0.5144444444;
    QTest::newRow("36 other type") << 36 << QList<int>() << 3 << 0.0;
    QTest::newRow("46 odometer") << 46 << QList<int>{1, 96} << 1 << 1234.5;
    // Type 1 asks for the distance, but id 96 is not in the record, so the value is 0 although the
    // odometer field itself holds 1234.5.
    QTest::newRow("46 air speed only, distance") << 46 << QList<int>{1, 97} << 1 << 0.0;
    QTest::newRow("46 air speed") << 46 << QList<int>{1, 97} << 2 << 20.0 * 0.5144444444;
    QTest::newRow("46 odometer only, speed") << 46 << QList<int>{1, 96} << 2 << 0.0;
}

void TstImrExport::dmrRecord()
{
    QFETCH(int, format);
    QFETCH(QList<int>, uddIds);
    QFETCH(int, type);
    QFETCH(double, value);
    Fixture f;
    P_Data &d = f.data.currentData;
    // Both time sources get 1500 ms, since format 36 reads this one and format 46 with id 1 reads
    // the rounded one. One expected time of 1.5 s then fits every row.
    d.gnssTimeMs = 1500;
    d.gpsTimeRound = 1500;
    d.odometer = 1234.5;
    d.airSpeed = 20.0f;
    for (int id : uddIds)
        f.data.uddContentFlags.setFromId(quint8(id));
    P_DMR_ConversionOptions o;
    o.measurementType = type;
    o.gpsWeek = 2345;
    const QByteArray r = bytesOf(f.data.makeDmrRecord(quint8(format), o));
    // Two 16-bit words, then the time at 4 and the value at 12: 2 + 2 + 8 + 8 = 20 bytes.
    QCOMPARE(r.size(), 20);
    QCOMPARE(at<quint16>(r, 0), quint16(0xFFEE));
    QCOMPARE(at<quint16>(r, 2), quint16(2345));
    QCOMPARE(at<double>(r, 4), 1.5);
    QCOMPARE(at<double>(r, 12), value);
}

// A record of format 13 per mask value; the times count the records written.
void TstImrExport::slowDataGateAndSkipFirst_data()
{
    QTest::addColumn<bool>("skipFirst");
    QTest::addColumn<QList<int>>("masks");
    QTest::addColumn<QList<int>>("written");  // the ms of the records in the file
    QTest::newRow("every record complete") << false << QList<int>{127, 127, 127} << QList<int>{0, 1, 2};
    // The masks 1 and 63 are incomplete, so records 0 and 1 are held back and the file starts with
    // the time of record 2.
    QTest::newRow("gate") << false << QList<int>{1, 63, 127, 127} << QList<int>{2, 3};
    // The record skipped is the first complete one, index 2, not the first one fed. Skipping is
    // counted after the gate.
    QTest::newRow("skip first complete") << true << QList<int>{1, 63, 127, 127, 127} << QList<int>{3, 4};
}

void TstImrExport::slowDataGateAndSkipFirst()
{
    QFETCH(bool, skipFirst);
    QFETCH(QList<int>, masks);
    QFETCH(QList<int>, written);
    QTemporaryDir dir;
    // Kind 0 is the IMU writer, whose file has no header, and kind 1 is the IMR writer. Both must
    // follow the same gate and skip rules.
    for (int kind = 0; kind < 2; ++kind) {
        Fixture f;
        QFile out(dir.filePath(QStringLiteral("out%1").arg(kind)));
        QVERIFY(out.open(QIODevice::WriteOnly));
        P_IMR_ConversionOptions imr;
        if (kind == 1) {
            f.data.initImrExport();
            QVERIFY(f.data.writeImrHeader(imr, &out));
        }
        for (int i = 0; i < masks.size(); ++i) {
            f.data.currentData.slowSlotMask = quint8(masks[i]);
            // The index serves as the time, so the times read back tell which records reached the
            // file.
            f.data.currentData.gnssTimeMs = i;
            // The writers return true for a record they hold back or skip as well, so this checks
            // for write errors, not for output.
            if (kind == 0)
                QVERIFY(f.data.writeImuRecord(13, P_RawIMU_ConversionOptions(), &out, skipFirst));
            else
                QVERIFY(f.data.writeImrRecord(13, imr, &out, skipFirst));
        }
        out.close();
        // The 512 bytes of the IMR header are dropped, so that both kinds can be compared from
        // offset 0.
        const QByteArray bytes = readAll(out.fileName()).mid(kind == 1 ? 512 : 0);
        QCOMPARE(bytes.size(), 32 * written.size());
        for (int i = 0; i < written.size(); ++i)
            QCOMPARE(at<double>(bytes, 32 * i), written[i] / 1000.0);
    }
}

namespace {

// n record times from t on, a step apart.
QList<double> run(double t, int n, double step = 1.0)
{
    QList<double> times;
    // Each time is computed from the start, not added up, so rounding errors do not pile up over
    // 1,001 steps.
    for (int i = 0; i < n; ++i)
        times << t + i * step;
    return times;
}

// 1,001 records at 100 Hz, then what the row adds.
QList<double> goodThen(const QList<double> &then)
{
    // The times run from 1000.00 to 1010.00 at indexes 0 to 1000, so what a row adds starts at
    // index 1001 and goes on in step at 1010.01.
    return run(1000.0, 1001, 0.01) + then;
}

} // namespace

// Record times in seconds; the file keeps the records from the index given on, and the
// records at the spike indexes are reported as kept spikes.
void TstImrExport::timeJumpCut_data()
{
    QTest::addColumn<QList<double>>("times");
    QTest::addColumn<int>("firstKept");
    QTest::addColumn<int>("cutRecords");
    QTest::addColumn<QList<int>>("spikes");
    // The rows are built from the trimmer's own constant, except that the spike list of the jump
    // the file ends in is written out for the value 10. A new value needs that list changed by
    // hand.
    const int goOn = PTimeJumpTrimmer::kGoOn;
    QTest::newRow("no jump") << QList<double>{10, 11, 12} << 0 << 0 << QList<int>{};
    // From 11 to 111 is exactly 100 s, which already counts as a jump. The jump record and goOn
    // more after it prove the new time, and the two records before it are cut.
    QTest::newRow("jump of 100 s") << QList<double>{10, 11} + run(111, goOn + 1) << 2 << 2 << QList<int>{};
    QTest::newRow("jump just under 100 s") << QList<double>{10, 11, 110.999, 112} << 0 << 0 << QList<int>{};
    // A step back from 50 to 10 is no jump. The next one, from 10 to 110, is, and it cuts both
    // records before it.
    QTest::newRow("backward step, then jump") << QList<double>{50, 10} + run(110, goOn + 2) << 2 << 2 << QList<int>{};
    // After the cut at 200 the later jump to 400 neither cuts again nor counts as a spike.
    QTest::newRow("only the first jump") << QList<double>{10} + run(200, goOn + 1) + run(400, goOn + 1) << 1 << 1
                                         << QList<int>{};
    // One record's time alone jumps and the next comes back: every record stays.
    QTest::newRow("a lone spike") << QList<double>{10, 11, 2139062, 13, 14} << 0 << 0 << QList<int>{2};
    // The return is measured from the time before the jump, not from the spike.
    QTest::newRow("spike of 100 s and a bit, then back")
        << goodThen(QList<double>{1110.005} + run(1010.01, 5, 0.01)) << 0 << 0 << QList<int>{1001};
    QTest::newRow("two records at +1,000 s, then back")
        << goodThen(QList<double>{2010, 2010.01} + run(1010.01, 5, 0.01)) << 0 << 0 << QList<int>{1001, 1002};
    QTest::newRow("the last record alone at +1,000 s") << goodThen({2010}) << 0 << 0 << QList<int>{1001};
    // The jump record and goOn - 1 more are one short of proof, so nothing is cut and all ten are
    // reported as spikes.
    QTest::newRow("a jump the file ends in") << goodThen(run(2010, goOn, 0.01)) << 0 << 0
                                             << QList<int>{1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009, 1010};
    // A stale start, then the records go on from a new time: the export starts at the jump.
    QTest::newRow("stale start, then a new time base") << run(5, 3, 0.01) + run(500000, 2 * goOn, 0.01) << 3 << 3
                                                       << QList<int>{};
    // The record at 500 is a spike at first, since 1 comes back near 0. The time base from 300 on
    // then holds, and as the spike lies in the part cut off, it is not reported.
    QTest::newRow("a spike before the new time base") << QList<double>{0, 500, 1} + run(300, goOn + 1) << 3 << 3
                                                      << QList<int>{};
    // Neither back nor going on: the jump did not hold, and the next is judged afresh.
    QTest::newRow("a jump that goes elsewhere") << QList<double>{10, 1000, 1500, 20} << 0 << 0 << QList<int>{1, 2};
}

void TstImrExport::timeJumpCut()
{
    QFETCH(QList<double>, times);
    QFETCH(int, firstKept);
    QFETCH(int, cutRecords);
    QFETCH(QList<int>, spikes);
    QTemporaryDir dir;
    for (int dmr = 0; dmr < 2; ++dmr) {
        Fixture f;
        QFile out(dir.filePath(QStringLiteral("cut%1").arg(dmr)));
        QVERIFY(out.open(QIODevice::WriteOnly));
        P_DMR_ConversionOptions dmrOptions;
        P_IMR_ConversionOptions imrOptions;
        const int recordSize = dmr ? 20 : 32;
        const int timeAt = dmr ? 4 : 0;
        if (dmr) {
            f.data.initDmrExport();
            QVERIFY(f.data.writeDmrHeader(dmrOptions, &out));
        } else {
            f.data.initImrExport();
            QVERIFY(f.data.writeImrHeader(imrOptions, &out));
        }
        // As the converter runs it: each record numbered, the trimmer finished after the last.
        for (int i = 0; i < times.size(); ++i) {
            // Rounding avoids losing a millisecond where the product falls just under a whole
            // number. The largest time in the rows, 2139062 s, still fits a signed 32-bit count of
            // milliseconds.
            f.data.currentData.gnssTimeMs = qint32(std::llround(times[i] * 1000));
            // The number is set before the record is written, because the spikes are reported by
            // it.
            f.data.timeJumpTrimmer.setRecordNumber(i);
            QVERIFY(dmr ? f.data.writeDmrRecord(36, dmrOptions, &out) : f.data.writeImrRecord(13, imrOptions, &out, false));
        }
        // The trimmer gets the file while it is still open, so closing has to come after it.
        QVERIFY(f.data.timeJumpTrimmer.finish(out));
        out.close();
        const QByteArray bytes = readAll(out.fileName());
        // For the jump of 100 s, with kGoOn at 10, 13 records go in and 11 stay: 512 + 11 x 32 =
        // 864 bytes for IMR and 512 + 11 x 20 = 732 for DMR.
        QCOMPARE(bytes.size(), 512 + recordSize * int(times.size() - firstKept));
        QCOMPARE(bytes.left(7), QByteArray(dmr ? "$DMIRAW" : "$IMURAW"));
        for (int i = firstKept; i < times.size(); ++i)
            QCOMPARE(at<double>(bytes, 512 + recordSize * (i - firstKept) + timeAt), std::llround(times[i] * 1000) / 1000.0);
        QCOMPARE(f.data.timeJumpTrimmer.bytesCut(), qint64(cutRecords * recordSize));
        QCOMPARE(QList<qint64>(f.data.timeJumpTrimmer.spikes().begin(), f.data.timeJumpTrimmer.spikes().end()),
                 QList<qint64>(spikes.begin(), spikes.end()));
    }
}

// The export writes a save file: the cut shortens its temporary file, and only the records
// from the jump on reach the committed file.
void TstImrExport::cutInsideSaveFile()
{
    QTemporaryDir dir;
    const QString name = dir.filePath("run.imr");
    {
        QFile old(name);
        QVERIFY(old.open(QIODevice::WriteOnly));
        // The old size of 4000 differs from that of the new export, so the size alone tells which
        // of the two is under the name.
        old.write(QByteArray(4000, 'x'));
    }
    Fixture f;
    QSaveFile out(name);
    // Unbuffered writing sends each record straight to the temporary file, so no bytes wait in
    // Qt's buffer while the trimmer shortens it.
    QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    P_IMR_ConversionOptions o;
    f.data.initImrExport();
    QVERIFY(f.data.writeImrHeader(o, &out));
    QList<int> times{1000, 2000};
    // The loop includes kGoOn, which makes the jump record and kGoOn more, the fewest that confirm
    // a jump. The jump itself is from 2 s to 300 s.
    for (int i = 0; i <= PTimeJumpTrimmer::kGoOn; ++i)
        times << 300000 + 1000 * i;
    for (int ms : times) {
        f.data.currentData.gnssTimeMs = ms;
        QVERIFY(f.data.writeImrRecord(13, o, &out, false));
    }
    // This must come before the commit, which closes the temporary file and gives it the final
    // name.
    QVERIFY(f.data.timeJumpTrimmer.finish(out));
    QCOMPARE(readAll(name).size(), 4000);  // the old file until the commit
    QVERIFY(out.commit());
    const QByteArray bytes = readAll(name);
    QCOMPARE(bytes.size(), 512 + (PTimeJumpTrimmer::kGoOn + 1) * 32);
    QCOMPARE(at<double>(bytes, 512), 300.0);
    QCOMPARE(at<double>(bytes, 512 + 32 * PTimeJumpTrimmer::kGoOn), 300.0 + PTimeJumpTrimmer::kGoOn);
}

// A write that does not reach the file (here: a file open for reading only) is reported,
// where a record held back by the gate is not a failure.
void TstImrExport::failedWriteIsSeen()
{
    QTemporaryDir dir;
    const QString name = dir.filePath("readonly");
    // The temporary object creates the empty file and closes it at the end of the statement.
    QVERIFY(QFile(name).open(QIODevice::WriteOnly));
    QFile file(name);
    QVERIFY(file.open(QIODevice::ReadOnly));
    Fixture f;
    QVERIFY(!f.data.writeImrHeader(P_IMR_ConversionOptions(), &file));
    QVERIFY(!f.data.writeDmrHeader(P_DMR_ConversionOptions(), &file));
    QVERIFY(!f.data.writeImuRecord(13, P_RawIMU_ConversionOptions(), &file, false));
    QVERIFY(!f.data.writeImrRecord(13, P_IMR_ConversionOptions(), &file, false));
    QVERIFY(!f.data.writeDmrRecord(36, P_DMR_ConversionOptions(), &file));
    // With the gate shut no write is tried, so even this file gives true.
    f.data.currentData.slowSlotMask = 63;
    QVERIFY(f.data.writeImuRecord(13, P_RawIMU_ConversionOptions(), &file, false));
}

QTEST_GUILESS_MAIN(TstImrExport)
#include "tst_imrexport.moc"

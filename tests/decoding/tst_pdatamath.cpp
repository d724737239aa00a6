/*
 * Checks the arithmetic done on P_Data records: means over a list or a sliding window, the expiry
 * of fire values, offsets from a reference position, velocity from track and speed, the reference
 * pressure, and the cutting of an export at a time jump. Table-driven slots take their rows from
 * the slot of the same name ending in _data, while the others build their records inline. The
 * averaging rows reach a field by name through the field table, with setField writing the inputs
 * and fieldValue reading the mean back. The slots share no state, so each can run alone.
 */
#include "decoding/p_data.h"
#include "decoding/pdatafields.h"
#include "decoding/pdatamath.h"
#include "decoding/pdatawindow.h"
#include "decoding/ptimejumptrimmer.h"

#include <QtCore/QRandomGenerator>
#include <QtCore/QTemporaryFile>
#include <QtTest/QTest>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// NaN is unequal to itself, so average() looks for it with std::isnan before it compares values.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Element 0 of a field, written and read through the field table as a double.
void setField(P_Data &d, const PDataField &f, double v)
{
    // The field is addressed as raw bytes and copied with memcpy, so neither its alignment nor its
    // declared type matters here.
    unsigned char *p = reinterpret_cast<unsigned char *>(&d) + f.offset;
    // The value is converted to the stored type first, so that memcpy moves exactly that type's
    // bytes. Converting a double outside an integer type's range is undefined in C++, so a table
    // row has to keep its inputs within the field's range, and NaN belongs in F32 and F64 fields
    // alone.
    switch (f.type) {
    case PDataFieldType::U8: { const quint8 x = quint8(v); std::memcpy(p, &x, 1); break; }
    case PDataFieldType::U16: { const quint16 x = quint16(v); std::memcpy(p, &x, 2); break; }
    case PDataFieldType::U32: { const quint32 x = quint32(v); std::memcpy(p, &x, 4); break; }
    case PDataFieldType::I32: { const qint32 x = qint32(v); std::memcpy(p, &x, 4); break; }
    case PDataFieldType::F32: { const float x = float(v); std::memcpy(p, &x, 4); break; }
    case PDataFieldType::F64: std::memcpy(p, &v, 8); break;
    }
}

// Widening to double loses nothing for these types: even the largest quint32, 4294967295, is exact
// in a double. A float keeps its rounding, which is why average() compares F32 fields as floats.
double fieldValue(const P_Data &d, const PDataField &f)
{
    const unsigned char *p = reinterpret_cast<const unsigned char *>(&d) + f.offset;
    switch (f.type) {
    case PDataFieldType::U8: { quint8 x; std::memcpy(&x, p, 1); return x; }
    case PDataFieldType::U16: { quint16 x; std::memcpy(&x, p, 2); return x; }
    case PDataFieldType::U32: { quint32 x; std::memcpy(&x, p, 4); return x; }
    case PDataFieldType::I32: { qint32 x; std::memcpy(&x, p, 4); return x; }
    case PDataFieldType::F32: { float x; std::memcpy(&x, p, 4); return x; }
    case PDataFieldType::F64: { double x; std::memcpy(&x, p, 8); return x; }
    }
    // Reached only when the type matches none of the cases; it gives the function a defined
    // result.
    return 0;
}

} // namespace

// Qt Test runs the private slots as tests and pairs a slot with its _data slot by name, so
// renaming one without the other leaves the test without rows.
class TstPDataMath : public QObject
{
    Q_OBJECT

private slots:
    void average_data();
    void average();
    void averageLeavesOtherFieldsZero();
    void averageOfEmptyListIsZero();
    void spectrumSlots();
    void windowMeansAsWholeRecords_data();
    void windowMeansAsWholeRecords();
    void fireExpiry_data();
    void fireExpiry();
    void secondFireStoreRestartsTheCount();
    void localOffsets();
    void gnssVelocity();
    void referencePressure_data();
    void referencePressure();
    void timeJumpTrimmer_data();
    void timeJumpTrimmer();
};

// One row per kind of rule, each with the mean worked by hand.
void TstPDataMath::average_data()
{
    // QFETCH finds these columns by name and type, so both must match the fetches in average().
    // Each element of inputs becomes one record, in list order.
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QList<double>>("inputs");
    QTest::addColumn<double>("expected");

    // Averaging 0, 1, 0 as an integer would give 0 and lose the flag; OR keeps a flag that was set
    // in a single record.
    QTest::newRow("OR of flags") << 13 << "runFlag" << QList<double>{0, 1, 0} << 1.0;
    QTest::newRow("OR of status words") << 13 << "usw" << QList<double>{0x0001, 0x8000, 0x0100} << double(0x8101);
    // The last value and the mean differ here, 6 against 5, so the row tells the two rules apart.
    QTest::newRow("last packet counter") << 13 << "packetCount" << QList<double>{4, 5, 6} << 6.0;
    QTest::newRow("last fire value") << 13 << "fireValue" << QList<double>{1.5, 1000} << 1000.0;
    QTest::newRow("mean") << 13 << "pitch" << QList<double>{1, 2, 4} << 7.0 / 3.0;
    QTest::newRow("NaN makes the mean NaN") << 13 << "pitch" << QList<double>{1, kNaN} << kNaN;
    QTest::newRow("single-precision mean") << 77 << "airSpeed" << QList<double>{0.5, 0.25} << 0.375;
    // (3 + 4) / 2 is 3.5 and loses its fraction. The next row shows that this is truncation
    // towards zero: -3.5 becomes -3, where rounding down would give -4.
    QTest::newRow("integer mean") << 0 << "rawGyro" << QList<double>{3, 4} << 3.0;
    QTest::newRow("negative integer mean truncates") << 0 << "rawGyro" << QList<double>{-3, -4} << -3.0;
    // The sum is 8589934590, more than 32 bits hold, so it has to be formed in a wider type before
    // it is halved.
    QTest::newRow("unsigned 32-bit mean does not wrap") << 0 << "voltageWord"
                                                        << QList<double>{4294967295.0, 4294967295.0} << 4294967295.0;
    // 65535 + 65535 + 65534 = 196604, and a third of that is 65534.67, cut to 65534.
    QTest::newRow("16-bit integer sum does not wrap") << 29 << "gnssAnglesPosType"
                                                      << QList<double>{65535, 65535, 65534} << 65534.0;
    // A plain mean would be 180, the opposite direction. Taking 10 as 370 gives 720 / 2 = 360,
    // which is reported as 0. The next row shows that the order of the records does not change
    // this.
    QTest::newRow("heading across north") << 13 << "heading" << QList<double>{350, 10} << 0.0;
    QTest::newRow("heading across north, other order") << 13 << "heading" << QList<double>{10, 350} << 0.0;
    QTest::newRow("heading plain") << 13 << "heading" << QList<double>{90, 100} << 95.0;
    // Seen from the first record's 350, the 20 counts as 380: (350 + 380 + 320) / 3 = 350.
    QTest::newRow("heading below north") << 13 << "magAccHeading" << QList<double>{350, 20, 320} << 350.0;
    // The NaN adds 0 to the sum but still counts as a record: (10 + 0) / 2 = 5. Pitch differs:
    // there one NaN spoils the whole mean.
    QTest::newRow("heading NaN counts 0") << 13 << "heading" << QList<double>{10, kNaN} << 5.0;
    // The first record decides the side. From 170, the -170 counts as 190 and the mean is 180; in
    // the next row, from -170, the 170 counts as -190 and the mean is -180.
    QTest::newRow("roll across 180") << 13 << "roll" << QList<double>{170, -170} << 180.0;
    QTest::newRow("roll across -180") << 13 << "roll" << QList<double>{-170, 170} << -180.0;
    QTest::newRow("roll across 0") << 13 << "magAccRoll" << QList<double>{-10, 20} << 5.0;
    // 0.1 is taken one turn further, as 6.383, so the mean is 6.292; less a full turn that is
    // about 0.0084, the expected expression.
    QTest::newRow("yaw radians across 2 pi") << 65 << "yawRad" << QList<double>{6.2, 0.1}
                                             << (6.3 - 6.283185307179586) / 2;
    QTest::newRow("roll radians across pi") << 65 << "rollRad" << QList<double>{3.0, -3.0} << 3.141592653589793;
    // This row and the two after it use the same field and inputs, so the difference between 15
    // and 0 comes from the format number alone.
    QTest::newRow("navigation field, navigation format") << 13 << "latitude" << QList<double>{10, 20} << 15.0;
    QTest::newRow("navigation field, format 11 excepted") << 11 << "latitude" << QList<double>{10, 20} << 0.0;
    QTest::newRow("navigation field, attitude format") << 3 << "latitude" << QList<double>{10, 20} << 0.0;
    QTest::newRow("GNSS field, format 11") << 11 << "gnssLat" << QList<double>{10, 20} << 15.0;
    QTest::newRow("heave, TSS1") << 19 << "heave" << QList<double>{-10, -20} << -15.0;
    QTest::newRow("heave, Tessary minimal") << 17 << "heave" << QList<double>{-10, -20} << 0.0;
    // The last stamp, 8, is kept and not the mean of 7.5; under another format, in the next row,
    // the field stays 0.
    QTest::newRow("stamp of the orientation format") << 39 << "imuTimeStamp" << QList<double>{7, 8} << 8.0;
    QTest::newRow("stamp, other format") << 13 << "imuTimeStamp" << QList<double>{7, 8} << 0.0;
    QTest::newRow("GNSS time of the extended formats") << 53 << "gpsHours" << QList<double>{11, 12} << 12.0;
    // Both records hold 5, so a result of 0 can come neither from a mean nor from keeping the last
    // value.
    QTest::newRow("field no rule names") << 13 << "gnssInfoFlags" << QList<double>{5, 5} << 0.0;
    QTest::newRow("wave height copy") << 54 << "waveHeightCopy" << QList<double>{2, 2} << 0.0;
}

void TstPDataMath::average()
{
    QFETCH(int, format);
    QFETCH(QString, field);
    QFETCH(QList<double>, inputs);
    QFETCH(double, expected);
    // The temporary byte array lives until the end of this statement, long enough for the lookup.
    // A misspelt field name in a row stops at the check below instead of dereferencing null.
    const PDataField *f = findPDataField(field.toLatin1().constData());
    QVERIFY(f);
    QList<P_Data> list;
    for (double v : inputs) {
        P_Data d = zeroPData();
        setField(d, *f, v);
        list.append(d);
    }
    const P_Data mean = averagePDataList(list, format);
    const double actual = fieldValue(mean, *f);
    // NaN is handled first because a comparison by value is no test for it. QCOMPARE allows
    // doubles a small relative error, which shrinks to nothing at zero, so rows that expect 0.0
    // demand an exact zero.
    if (std::isnan(expected))
        QVERIFY(std::isnan(actual));
    else if (f->type == PDataFieldType::F32)
        QCOMPARE(float(actual), float(expected));
    else
        QCOMPARE(actual, expected);
}

// A field that no row names is 0 in the mean even when every record holds a value.
void TstPDataMath::averageLeavesOtherFieldsZero()
{
    // Heading is the control: its mean of 10 shows that the averaging ran, so the zeros in the
    // other three fields are not simply those of an empty result.
    P_Data d = zeroPData();
    d.hsWave = 3.0;
    d.mruStatus = 'Q';
    d.dirSpectrum[4][1] = 2.0;
    d.heading = 10.0;
    const P_Data mean = averagePDataList({d, d}, 54);
    QCOMPARE(double(mean.hsWave), 0.0);
    QCOMPARE(int(mean.mruStatus), 0);
    QCOMPARE(double(mean.dirSpectrum[4][1]), 0.0);
    QCOMPARE(double(mean.heading), 10.0);
}

void TstPDataMath::averageOfEmptyListIsZero()
{
    const P_Data mean = averagePDataList({}, 13);
    const P_Data zero = zeroPData();
    // memcmp looks at every byte, so a negative zero or a stray value in any field would fail
    // here.
    QVERIFY(std::memcmp(&mean, &zero, sizeof mean) == 0);
}

// Each record brings the spectrum slot it names; slots seen twice keep the later record's.
void TstPDataMath::spectrumSlots()
{
    // Slot 3 is named by a and then by c, slot 5 by b, and the last record names a slot that does
    // not exist. Slot 3 therefore goes from 0.5 to 0.75, and slot 5 is filled by b alone.
    P_Data a = zeroPData();
    a.spectrumSync = 3;
    a.waveSpectrum[3][0][0] = 0.5;
    a.waveSpectrum[5][0][0] = 9.0;  // not the slot a names
    P_Data b = zeroPData();
    b.spectrumSync = 5;
    b.waveSpectrum[5][7][1] = 1.25;
    P_Data c = zeroPData();
    c.spectrumSync = 3;
    c.waveSpectrum[3][0][0] = 0.75;
    P_Data bad = zeroPData();
    bad.spectrumSync = 200;  // no such slot
    bad.waveSpectrum[0][0][0] = 4.0;

    const P_Data mean = averagePDataList({a, b, c, bad}, 54);
    QCOMPARE(double(mean.waveSpectrum[3][0][0]), 0.75);
    QCOMPARE(double(mean.waveSpectrum[5][7][1]), 1.25);
    // The 9.0 that a holds in slot 5 must not leak through, because a names slot 3.
    QCOMPARE(double(mean.waveSpectrum[5][0][0]), 0.0);
    // An unusable slot number is skipped and not mapped to slot 0, so the 4.0 stays out.
    QCOMPARE(double(mean.waveSpectrum[0][0][0]), 0.0);
    // The slot number itself is kept from the last record even when it names no slot.
    QCOMPARE(int(mean.spectrumSync), 200);

    // Under format 13 neither the spectrum nor the slot number is carried, although both records
    // name valid slots.
    const P_Data other = averagePDataList({a, b}, 13);
    QCOMPARE(double(other.waveSpectrum[3][0][0]), 0.0);
    QCOMPARE(int(other.spectrumSync), 0);
}

// The averaging window keeps records in a short form; its mean must be the mean of the whole
// records, bit for bit, for every format and also after the window slid past its first record.
void TstPDataMath::windowMeansAsWholeRecords_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("records");
    // Number of records taken off the front before the mean is formed; with 8 records and 2
    // dropped, the mean covers the last 6.
    QTest::addColumn<int>("dropped");
    QTest::newRow("ADC data") << 0 << 10 << 0;
    QTest::newRow("navigation") << 13 << 7 << 0;
    QTest::newRow("waves, with spectrum slots") << 54 << 40 << 0;
    QTest::newRow("air data") << 46 << 3 << 0;
    QTest::newRow("winch drive") << 73 << 5 << 0;
    QTest::newRow("format without a code") << 200 << 4 << 0;
    QTest::newRow("slid past its first two") << 13 << 8 << 2;
    QTest::newRow("one record") << 54 << 1 << 0;
}

void TstPDataMath::windowMeansAsWholeRecords()
{
    QFETCH(int, format);
    QFETCH(int, records);
    QFETCH(int, dropped);
    // A seed made from the row's own numbers repeats the same records on every run, so a failure
    // can be reproduced. Format 13 with 8 records gives 13 x 31 + 8 = 411.
    QRandomGenerator random(quint32(format * 31 + records));
    QList<P_Data> whole;
    PDataWindow window;
    for (int r = 0; r < records; ++r) {
        P_Data d;
        unsigned char *bytes = reinterpret_cast<unsigned char *>(&d);
        // Random bytes reach every field, also those no rule names, so a field that the short form
        // fails to carry shows up as a difference.
        for (size_t i = 0; i < sizeof d; ++i)
            bytes[i] = uchar(random.bounded(256));
        // Plain numbers in the double fields as well, so that sums are not NaN throughout.
        d.heading = random.bounded(720.0) - 360.0;
        d.latitude = random.bounded(90.0);
        // Every third record names slot 40, outside the 0 to 31 the others draw from, so the
        // window has to skip unusable slots just as the list does.
        d.spectrumSync = uchar(r % 3 == 2 ? 40 : random.bounded(32));
        whole.append(d);
        window.append(d);
    }
    // Both containers lose their oldest record in step, so they keep describing the same span.
    for (int i = 0; i < dropped; ++i) {
        whole.removeFirst();
        window.removeFirst();
    }
    QCOMPARE(window.size(), int(whole.size()));
    // No value is given here, so meanInto has to fill the whole record; a byte it left alone could
    // make the comparison below fail.
    P_Data fromWindow;
    window.meanInto(fromWindow, format);
    const P_Data fromWhole = averagePDataList(whole, format);
    // Comparing bytes also covers NaN fields, which a comparison by value could not match, and it
    // tolerates no rounding difference between the two sums.
    QVERIFY(std::memcmp(&fromWindow, &fromWhole, sizeof fromWhole) == 0);

    // After clear() the same target still holds the previous mean, so this shows that an empty
    // window overwrites it with zeros.
    window.clear();
    QVERIFY(window.isEmpty());
    window.meanInto(fromWindow, format);
    const P_Data zero = zeroPData();
    QVERIFY(std::memcmp(&fromWindow, &zero, sizeof zero) == 0);
}

void TstPDataMath::fireExpiry_data()
{
    QTest::addColumn<int>("fOut");
    QTest::addColumn<int>("packages");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("counter");
    // The counter starts at 1 and goes up by one per package while the values stay, so after n
    // packages it reads n + 1. At rate 10 the tenth package leaves 11; the eleventh finds 11 above
    // 10, sets the values to 1000 and the counter to 0.
    QTest::newRow("first package after the store") << 10 << 1 << 7.5 << 2;
    QTest::newRow("tenth package still carries it") << 10 << 10 << 7.5 << 11;
    QTest::newRow("eleventh package has none") << 10 << 11 << 1000.0 << 0;
    // A counter of 0 means that nothing is pending, so later packages must not start counting
    // again.
    QTest::newRow("nothing more after expiry") << 10 << 15 << 1000.0 << 0;
    // The stored 1 is already above a rate of 0, so the first package clears the values; at rate 1
    // it takes the second.
    QTest::newRow("rate 0 expires at once") << 0 << 1 << 1000.0 << 0;
    QTest::newRow("rate 1") << 1 << 1 << 7.5 << 2;
    QTest::newRow("rate 1, second package") << 1 << 2 << 1000.0 << 0;
}

void TstPDataMath::fireExpiry()
{
    QFETCH(int, fOut);
    QFETCH(int, packages);
    QFETCH(double, value);
    QFETCH(int, counter);
    P_Data d = zeroPData();
    for (int i = 0; i < 3; ++i)
        d.fireValue[i] = 7.5;
    d.fireCounter = 1;  // as the kernel stores it
    for (int p = 0; p < packages; ++p)
        expireFireValues(d, quint16(fOut));
    QCOMPARE(double(d.fireValue[0]), value);
    QCOMPARE(double(d.fireValue[2]), value);
    QCOMPARE(int(d.fireCounter), counter);
}

void TstPDataMath::secondFireStoreRestartsTheCount()
{
    P_Data d = zeroPData();
    d.fireValue[0] = 1.0;
    d.fireCounter = 1;
    // Eight packages bring the counter to 9. Had the second store not put it back to 1, the new
    // value would expire on the third package after it instead of the eleventh.
    for (int p = 0; p < 8; ++p)
        expireFireValues(d, 10);
    d.fireValue[0] = 2.0;  // the kernel stores again before the first values expired
    d.fireCounter = 1;
    for (int p = 0; p < 10; ++p)
        expireFireValues(d, 10);
    QCOMPARE(double(d.fireValue[0]), 2.0);
    expireFireValues(d, 10);
    QCOMPARE(double(d.fireValue[0]), 1000.0);
}

void TstPDataMath::localOffsets()
{
    P_Data d = zeroPData();
    d.gnssLat = 60.0;
    d.gnssLon = 10.0;
    d.gnssHeight = 100.0;
    d.latitude = -60.0;
    d.longitude = 170.0;
    d.height = 5.0;
    // The reference has to be taken before the position changes, since the offsets below are
    // measured from it. GNSS and navigation positions keep separate references.
    takeReferencePosition(d);
    QCOMPARE(double(d.refGnssLat), 60.0);
    QCOMPARE(double(d.refLon), 170.0);

    // 0.001 degree of latitude is 6371000 x pi / 180000 = 111.19492664455873 m; at 60 degrees
    // a degree of longitude is half as long.
    d.gnssLat = 60.001;
    d.gnssLon = 10.002;
    d.gnssHeight = 90.0;
    d.latitude = -60.0;
    d.longitude = 170.002;
    d.height = 7.5;
    updateLocalOffsets(d);
    QVERIFY(qAbs(d.gnssNorthOffset - 111.19492664455873) < 1e-6);
    // The longitude step is scaled by the cosine of the current latitude, 60.001, and not of the
    // reference. Using 60 would shift the result by about 3 mm, far beyond the tolerance.
    QVERIFY(qAbs(d.gnssEastOffset - 2 * 111.19492664455873 * std::cos(60.001 * M_PI / 180)) < 1e-6);
    QCOMPARE(double(d.gnssUpOffset), -10.0);
    // The latitude did not change, so the offset must be exactly zero.
    QCOMPARE(double(d.northOffset), 0.0);
    QVERIFY(qAbs(d.eastOffset - 111.19492664455873) < 1e-6);
    QCOMPARE(double(d.upOffset), 2.5);
}

void TstPDataMath::gnssVelocity()
{
    P_Data d = zeroPData();
    d.gnssHorSpeed = 10.0;
    d.gnssTrack = 90.0;
    d.gnssVertSpeed = -1.5;
    updateGnssVelocity(d);
    // Track counts clockwise from north, so 90 degrees puts all the speed into east. The cosine of
    // 90 degrees is not quite zero in floating point, hence a tolerance for north.
    QVERIFY(qAbs(d.gnssVelEast - 10.0) < 1e-12);
    QVERIFY(qAbs(double(d.gnssVelNorth)) < 1e-12);
    QCOMPARE(double(d.gnssVelUp), -1.5);
    d.gnssTrack = 180.0;
    updateGnssVelocity(d);
    QVERIFY(qAbs(d.gnssVelNorth + 10.0) < 1e-12);
}

void TstPDataMath::referencePressure_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<double>("pressure");
    QTest::addColumn<double>("height");
    QTest::addColumn<double>("expected");
    // At height 0 the measured pressure comes back unchanged. The remaining rows each spoil one
    // input and expect the standard 101325 instead.
    QTest::newRow("sensor on, sea level") << true << 100000.0 << 0.0 << 100000.0;
    QTest::newRow("sensor off") << false << 100000.0 << 0.0 << 101325.0;
    QTest::newRow("nothing measured yet") << true << 0.0 << 0.0 << 101325.0;
    QTest::newRow("negative pressure") << true << -5.0 << 0.0 << 101325.0;
    QTest::newRow("NaN pressure") << true << kNaN << 0.0 << 101325.0;
    // The term 1 - height / 44330 reaches 0 here and would put a zero in the divisor. At 60000 it
    // is about -0.35, which has no real fractional power.
    QTest::newRow("height at the formula's limit") << true << 100000.0 << 44330.0 << 101325.0;
    QTest::newRow("height beyond it") << true << 100000.0 << 60000.0 << 101325.0;
    QTest::newRow("NaN height") << true << 100000.0 << kNaN << 101325.0;
}

void TstPDataMath::referencePressure()
{
    QFETCH(bool, enabled);
    QFETCH(double, pressure);
    QFETCH(double, height);
    QFETCH(double, expected);
    QCOMPARE(referencePressureAt(enabled, pressure, height), expected);
}

void TstPDataMath::timeJumpTrimmer_data()
{
    QTest::addColumn<QList<double>>("times");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("armed");
    // Each time: the trimmer runs, then a 10-byte record is written unless the trimmer holds
    // it; then the export ends.
    const int goOn = PTimeJumpTrimmer::kGoOn;
    // A jump at t and the records that make it a new time base.
    auto holding = [](double t) {
        // Gives goOn + 1 times, one unit apart: the jump itself and the goOn records that confirm
        // it.
        QList<double> times;
        for (int i = 0; i <= goOn; ++i)
            times << t + i;
        return times;
    };
    // Bytes left after a cut: the records before the jump are gone and the goOn + 1 from the jump
    // onwards remain, 10 bytes each.
    const int held = 10 * (goOn + 1);
    QTest::newRow("no jump") << QList<double>{0, 50, 99.9} << 30 << true;
    QTest::newRow("jump of exactly 100 cuts") << QList<double>{0} + holding(100) << held << false;
    QTest::newRow("a jump in the last record is kept") << QList<double>{0, 100} << 20 << true;
    // Without its last confirming record the jump does not cut. The size happens to equal that of
    // a cut, one early record plus goOn later ones, so it is the armed flag that tells the two
    // apart.
    QTest::newRow("a jump one record short of holding is kept") << QList<double>{0} + holding(100).mid(1) << 10 * (goOn + 1)
                                                                << true;
    QTest::newRow("jump after two records") << QList<double>{0, 50} + holding(150) << held << false;
    // The first cut disarms the trimmer, so the two records after the next jump are simply
    // appended, 20 bytes more.
    QTest::newRow("a later jump does nothing") << QList<double>{0} + holding(150) + QList<double>{400, 401} << held + 20
                                               << false;
    QTest::newRow("backward step does not cut") << QList<double>{5, 0, -200} << 30 << true;
    QTest::newRow("NaN never cuts") << QList<double>{0, kNaN, 300} << 30 << true;
    // The step is measured from 0, the last usable time, so 150 still counts as a jump.
    QTest::newRow("a NaN time keeps the last good one") << QList<double>{0, kNaN} + holding(150) << held << false;
    QTest::newRow("a NaN first time") << QList<double>{kNaN, 0} + holding(150) << held << false;
    // One record's time alone jumps and the next comes back: no new time base.
    QTest::newRow("a lone spike is kept") << QList<double>{0, 1, 500, 3, 4} << 50 << true;
    // The return to 1 drops the jump to 500; the later step from 1 to 300 holds, and all three
    // earlier records are cut.
    QTest::newRow("a spike, then a jump that holds") << QList<double>{0, 500, 1} + holding(300) << held << false;
    QTest::newRow("a jump the next records go on from") << QList<double>{0, 1} + holding(500) << held << false;
}

void TstPDataMath::timeJumpTrimmer()
{
    QFETCH(QList<double>, times);
    QFETCH(int, size);
    QFETCH(bool, armed);
    QTemporaryFile file;
    QVERIFY(file.open());
    file.write("HEADER");  // written before the export's first record: never cut
    PTimeJumpTrimmer trimmer;
    trimmer.reset();
    for (double t : times) {
        // update() must come before the write, because it may cut what the file holds so far. When
        // it returns false the trimmer has kept the record itself, and writing it here as well
        // would store it twice.
        if (trimmer.update(file, t, "0123456789"))
            QCOMPARE(file.write("0123456789"), qint64(10));
    }
    // Records still held when the export ends have to reach the file here; the row 0, 100 counts
    // on both of its records.
    QVERIFY(trimmer.finish(file));
    file.flush();
    // The 6 is the length of HEADER, which has to survive a cut as well.
    QCOMPARE(file.size(), qint64(6 + size));
    QCOMPARE(trimmer.isArmed(), armed);
    QVERIFY(trimmer.isStarted());
    trimmer.reset();
    QVERIFY(!trimmer.isStarted());
}

// Supplies a main() with a QCoreApplication and no GUI. The moc output is included below because a
// class with Q_OBJECT is defined in this .cpp itself.
QTEST_GUILESS_MAIN(TstPDataMath)
#include "tst_pdatamath.moc"

/*
 * Exercises PData, the decoder object, over a parameter image: when it passes on an output record
 * and what mean that holds, the history of the last second, the reset between runs, the reference
 * position and pressure, the altimeter, and saving and restoring its state. Each test makes its
 * own PParam, hands its address to PData and writes single options into the image. Some options
 * are read when they are used, others count after curParamChanged() or from the next run, so the
 * order of calls matters. Most tests place measurements straight into currentData; the last one
 * decodes whole payloads.
 */
#include "decoding/outputdataformats.h"
#include "decoding/pdata.h"
#include "decoding/pdatamath.h"
#include "params/pparam.h"
#include "params/ppressurealtimeter.h"
#include "support/pquaternion.h"
#include "pdatatestutil.h"

#include <QtCore/QCoreApplication>
#include <QtTest/QTest>

#include <cstring>
#include <random>

namespace {

// Image offsets the tests set, as the parameter tables place them.
constexpr int kBaroEnabled = 1586;
// Written with setU16, while the two barometer settings beside it are single bytes written with
// setU8.
constexpr int kAveragingFactor = 2250;
// The tests below use 0 for no sensor, 1 for a BMP180 and 2 for a BMP280.
constexpr int kPressureSensorType = 2281 + 48;

} // namespace

// Each slot declares its PParam before its PData. Locals are destroyed in reverse order, so the
// parameters outlive the decoder that was given their address.
class TstPDataObject : public QObject
{
    Q_OBJECT

private slots:
    void constructionResets();
    void decimation_data();
    void decimation();
    void singleFactorCopiesTheRecord();
    void averagingUsesTheDataFormat();
    void historyKeepsTheLastSecond();
    void resetEndsTheRun();
    void fireValuesExpireAtTheDataRate();
    void referencePosition();
    void scales_data();
    void scales();
    void referencePressure_data();
    void referencePressure();
    void referencePressureTakenOnce();
    void barometerFollowsANewDataRecord();
    void altimeterFollowsTheSensorAtRunStart();
    void altitudeStaysFiniteWithoutPressure();
    void storedWords();
    void uddReadiness();
    void dataFolderAndTimeStamp();
    void decodingStateResumes_data();
    void decodingStateResumes();
};

void TstPDataObject::constructionResets()
{
    PParam param;
    PData data(&param, nullptr);
    // In the record being decoded 1000 stands for no fire value, whereas the output record starts
    // as plain zeros.
    QCOMPARE(double(data.currentData.fireValue[0]), 1000.0);
    QCOMPARE(double(data.currentData.fireValue[2]), 1000.0);
    QCOMPARE(int(data.currentData.fireCounter), 0);
    QCOMPARE(quint32(data.currentData.packetCount), 0u);
    QCOMPARE(double(data.outputData.fireValue[0]), 0.0);
    QVERIFY(data.averagingList.isEmpty());
    QVERIFY(!data.referencePositionTaken);
    QVERIFY(data.quaternion());
    QCOMPARE(data.getDataFolder(), PData::getDefaultDataFolder());
}

// Every N-th package passes on the mean of the N packages since the previous output.
void TstPDataObject::decimation_data()
{
    QTest::addColumn<int>("factor");
    QTest::addColumn<int>("packages");
    // Packet counters at which an output is expected; means holds the pitch expected at each, in
    // the same order. Pitch equals the package number, so a mean shows which packages went into
    // it.
    QTest::addColumn<QList<int>>("outputsAt");
    QTest::addColumn<QList<double>>("means");
    QTest::newRow("N = 1") << 1 << 4 << QList<int>{1, 2, 3, 4} << QList<double>{1, 2, 3, 4};
    // Packages 1 to 3 average 2, 4 to 6 average 5 and 7 to 9 average 8; package 10 waits in the
    // list for two more.
    QTest::newRow("N = 3") << 3 << 10 << QList<int>{3, 6, 9} << QList<double>{2, 5, 8};
    QTest::newRow("N = 2") << 2 << 5 << QList<int>{2, 4} << QList<double>{1.5, 3.5};
    QTest::newRow("N = 0 of a fresh record acts as 1") << 0 << 3 << QList<int>{1, 2, 3} << QList<double>{1, 2, 3};
    // One package short of the factor, so no output may appear yet.
    QTest::newRow("N = 1000") << 1000 << 999 << QList<int>{} << QList<double>{};
    // Output comes at package 1000 and not at 5000, with the mean of 1 to 1000: 500500 / 1000 =
    // 500.5.
    QTest::newRow("N beyond the options' range is held at 1000") << 5000 << 1000 << QList<int>{1000}
                                                                 << QList<double>{500.5};
}

void TstPDataObject::decimation()
{
    QFETCH(int, factor);
    QFETCH(int, packages);
    QFETCH(QList<int>, outputsAt);
    QFETCH(QList<double>, means);
    PParam param;
    param.setU16(kAveragingFactor, quint16(factor));
    param.setU8(kOutputDataFormat, 13);
    PData data(&param, nullptr);
    QList<int> at;
    QList<double> got;
    for (int p = 1; p <= packages; ++p) {
        data.currentData.packetCount = quint32(p);  // as a decoding slot counts it
        data.currentData.pitch = p;
        // True just for the package that completes a group; outputData is read only then.
        if (data.updateOutputData()) {
            // A mean keeps the last packet counter of its records, so this names the package that
            // triggered the output.
            at.append(int(data.outputData.packetCount));
            got.append(data.outputData.pitch);
        }
        // The list has to be emptied with each output. It therefore stays below the effective
        // factor, and at factor 1 it is empty after every package.
        QVERIFY(data.averagingList.size() < qBound(1, factor, 1000));
    }
    QCOMPARE(at, outputsAt);
    QCOMPARE(got, means);
}

void TstPDataObject::singleFactorCopiesTheRecord()
{
    // With a factor of 1 the record is copied whole and not sent through the averaging, which
    // would zero fields that no rule names. The spectrum value sits in slot 2 while the record
    // names slot 0, so a mean would lose it too.
    PParam param;
    param.setU16(kAveragingFactor, 1);
    PData data(&param, nullptr);
    data.currentData.packetCount = 7;
    data.currentData.gnssInfoFlags = 9;  // a field no mean carries
    data.currentData.waveSpectrum[2][3][1] = 4.5;
    QVERIFY(data.updateOutputData());
    // Every byte has to match, not just the fields set above.
    QVERIFY(std::memcmp(&data.outputData, &data.currentData, sizeof(P_Data)) == 0);
}

// The format-restricted rules follow the output data format of the data parameters.
void TstPDataObject::averagingUsesTheDataFormat()
{
    PParam param;
    param.setU16(kAveragingFactor, 2);
    PData data(&param, nullptr);
    P_Data a = zeroPData();
    a.latitude = 10;
    P_Data b = a;
    b.latitude = 20;
    // The format is read from the parameters at each call: without curParamChanged() in between,
    // the same two records give 15 under format 13 and 0 under format 3.
    param.setU8(kOutputDataFormat, 13);
    QCOMPARE(double(data.averageDataList({a, b}).latitude), 15.0);
    param.setU8(kOutputDataFormat, 3);
    QCOMPARE(double(data.averageDataList({a, b}).latitude), 0.0);
}

void TstPDataObject::historyKeepsTheLastSecond()
{
    PParam param;
    param.setU16(kAveragingFactor, 1);
    // The output rate sets how many packages make one second, and so how many records the history
    // keeps: 3 here.
    param.setU16(kOutputRate, 3);
    PData data(&param, nullptr);
    // This package comes before collecting starts. Its pitch of 100 would stand out in the mean if
    // it had been stored.
    data.currentData.pitch = 100;
    data.updateOutputData();
    QVERIFY(data.historyList.isEmpty());  // not collecting yet

    data.setHistoryCollection(true);
    for (int p = 1; p <= 5; ++p) {
        data.currentData.packetCount = quint32(p);
        data.currentData.pitch = p;
        data.updateOutputData();
    }
    // Five packages arrived but only three fit, so 1 and 2 were dropped from the front.
    QCOMPARE(data.historyList.size(), 3);
    data.setHistoryCollection(false);
    data.averageHistoryData();
    QCOMPARE(double(data.historyMeanData.pitch), 4.0);  // packages 3, 4, 5

    // Starting to collect again throws away the earlier records, so two recordings are not mixed.
    data.setHistoryCollection(true);
    QVERIFY(data.historyList.isEmpty());
    data.setHistoryCollection(false);
    data.averageHistoryData();
    QCOMPARE(double(data.historyMeanData.pitch), 0.0);  // nothing arrived: the zero record
}

void TstPDataObject::resetEndsTheRun()
{
    PParam param;
    PData data(&param, nullptr);
    // Each piece of state is first given a value that differs from its reset value; otherwise a
    // member that resetData() forgot would go unnoticed.
    data.currentData.runFlag = 1;
    data.currentData.heading = 12;
    data.currentData.fireValue[1] = 3;
    data.outputData.heading = 12;
    data.historyMeanData.heading = 12;
    data.testSnapshot.number = 4;
    data.getBitWord = 5;
    data.selfTestWord = 6;
    data.averagingList.append(data.currentData);
    data.historyList.append(data.currentData);
    data.referencePositionTaken = data.referencePressureTaken = true;
    data.altimeterConfigured = data.historyCollection = true;
    data.vapkContentFlags.setFlag(2);
    data.uddContentFlags.setFromId(32); // a gyro item

    data.resetData();
    QCOMPARE(int(data.currentData.runFlag), 0);
    QCOMPARE(double(data.currentData.heading), 0.0);
    // Fire values return to 1000, not to zero like the rest of the record.
    QCOMPARE(double(data.currentData.fireValue[1]), 1000.0);
    QCOMPARE(double(data.outputData.heading), 0.0);
    QCOMPARE(double(data.historyMeanData.heading), 0.0);
    QCOMPARE(int(data.testSnapshot.number), 0);
    QCOMPARE(data.getBitWord, 0u);
    QCOMPARE(data.selfTestWord, 0u);
    QVERIFY(data.averagingList.isEmpty() && data.historyList.isEmpty());
    QVERIFY(!data.referencePositionTaken && !data.referencePressureTaken);
    QVERIFY(!data.altimeterConfigured && !data.historyCollection);
    QVERIFY(!data.vapkContentFlags.hasAccelHR());
    QVERIFY(!data.uddContentFlags.hasGyro());
}

void TstPDataObject::fireValuesExpireAtTheDataRate()
{
    // The wrapper takes the rate from the parameters instead of an argument. At 10 packages per
    // second the counter climbs from 1 to 11 and the eleventh call clears the values, one second
    // after the store.
    PParam param;
    param.setU16(kOutputRate, 10);
    PData data(&param, nullptr);
    data.currentData.fireValue[0] = 2.5;
    data.currentData.fireCounter = 1;
    for (int p = 1; p <= 10; ++p)
        data.expireFireValues();
    QCOMPARE(double(data.currentData.fireValue[0]), 2.5);
    data.expireFireValues();
    QCOMPARE(double(data.currentData.fireValue[0]), 1000.0);
    QCOMPARE(int(data.currentData.fireCounter), 0);
}

void TstPDataObject::referencePosition()
{
    PParam param;
    PData data(&param, nullptr);
    data.currentData.latitude = 50;
    data.currentData.gnssLat = 51;
    // One call copies both the navigation and the GNSS position and marks the reference as taken
    // until the next reset.
    data.takeReferencePosition();
    QVERIFY(data.referencePositionTaken);
    QCOMPARE(double(data.currentData.refLat), 50.0);
    QCOMPARE(double(data.currentData.refGnssLat), 51.0);
    // The height was still 0 when the reference was taken, so the offset is 3 - 0.
    data.currentData.height = 3;
    data.updateLocalOffsets();
    QCOMPARE(double(data.currentData.upOffset), 3.0);
    data.resetData();
    QVERIFY(!data.referencePositionTaken);
}

void TstPDataObject::scales_data()
{
    QTest::addColumn<int>("hssRes");
    QTest::addColumn<int>("hBarMode");
    QTest::addColumn<QList<double>>("scales");  // hBar, height, hssRes, hssRes3
    QTest::addColumn<QList<int>>("decimals");
    // Scale and decimals describe the same resolution and must agree column by column: 1e2 goes
    // with 2 decimals, 1e3 with 3 and 1e4 with 4.
    QTest::newRow("HSS_res off") << 0 << 2 << QList<double>{1e2, 1e3, 1e2, 1e2} << QList<int>{2, 3, 2, 2};
    QTest::newRow("HSS_res on, h_bar_mode 2") << 1 << 2 << QList<double>{1e4, 1e4, 1e4, 1e3} << QList<int>{4, 4, 4, 3};
    // h_bar_mode affects the first two columns alone; the two HSS_res columns keep their finer
    // scale.
    QTest::newRow("HSS_res on, h_bar_mode 1") << 1 << 1 << QList<double>{1e2, 1e3, 1e4, 1e3} << QList<int>{2, 3, 4, 3};
    // Only the byte value 1 switches the finer scales on, so a test for non-zero would fail this
    // row.
    QTest::newRow("HSS_res byte 2 is not on") << 2 << 2 << QList<double>{1e2, 1e3, 1e2, 1e2} << QList<int>{2, 3, 2, 2};
}

// The scales follow the data parameters as they are when a new record was taken up.
void TstPDataObject::scales()
{
    QFETCH(int, hssRes);
    QFETCH(int, hBarMode);
    QFETCH(QList<double>, scales);
    QFETCH(QList<int>, decimals);
    PParam param;
    PData data(&param, nullptr);
    // A fresh parameter record gives the coarse scale, so a later 1e4 must come from the change
    // below.
    QCOMPARE(data.getHBarModeScale(), 1e2);
    param.setU8(kHssRes, quint8(hssRes));
    param.setU8(kHBarMode, quint8(hBarMode));
    data.curParamChanged();
    QCOMPARE(data.getHBarModeScale(), scales[0]);
    QCOMPARE(data.getHeightScale(), scales[1]);
    QCOMPARE(data.getHssResScale(), scales[2]);
    QCOMPARE(data.getHssResScale3(), scales[3]);
    QCOMPARE(data.getHBarModeDecimals(), decimals[0]);
    QCOMPARE(data.getHeightDecimals(), decimals[1]);
    QCOMPARE(data.getHssResDecimals(), decimals[2]);
    QCOMPARE(data.getHssResDecimals3(), decimals[3]);
}

void TstPDataObject::referencePressure_data()
{
    QTest::addColumn<int>("sensorType");
    QTest::addColumn<int>("baroEnabled");
    QTest::addColumn<double>("pressure");
    QTest::addColumn<double>("expected");
    // The measured pressure is used when the sensor type is 1 or 2, the barometer is enabled and
    // the pressure is above zero. Each row that expects 101325 breaks one of these conditions.
    QTest::newRow("BMP180, enabled") << 1 << 1 << 100000.0 << 100000.0;
    QTest::newRow("BMP280, enabled") << 2 << 1 << 100000.0 << 100000.0;
    QTest::newRow("barometer disabled") << 1 << 0 << 100000.0 << 101325.0;
    QTest::newRow("no sensor") << 0 << 1 << 100000.0 << 101325.0;
    QTest::newRow("unknown sensor type") << 3 << 1 << 100000.0 << 101325.0;
    QTest::newRow("no pressure measured") << 1 << 1 << 0.0 << 101325.0;
}

void TstPDataObject::referencePressure()
{
    QFETCH(int, sensorType);
    QFETCH(int, baroEnabled);
    QFETCH(double, pressure);
    QFETCH(double, expected);
    // The settings are in place before PData is constructed, so no curParamChanged() is needed
    // here.
    PParam param;
    param.setU8(kPressureSensorType, quint8(sensorType));
    param.setU8(kBaroEnabled, quint8(baroEnabled));
    PData data(&param, nullptr);
    data.currentData.baroPressure = pressure;
    // At height 0 the pressure needs no reduction to sea level, so a usable measurement comes back
    // unchanged.
    QCOMPARE(data.referencePressure(0.0), expected);
}

void TstPDataObject::referencePressureTakenOnce()
{
    PParam param;
    PData data(&param, nullptr);
    data.takeReferencePressureOnce(0.0);
    QVERIFY(data.referencePressureTaken);
    // Taking the reference also configures the altimeter, which then counts as done for this run.
    QVERIFY(data.altimeterConfigured);
    QCOMPARE(double(data.currentData.refPressure), 101325.0);
    // No computation here gives 5, so finding it again after the second call proves that the
    // reference was left alone.
    data.currentData.refPressure = 5;
    data.takeReferencePressureOnce(0.0);
    QCOMPARE(double(data.currentData.refPressure), 5.0);
}

// The kernel loads new data parameters into the same record and tells the decoder.
void TstPDataObject::barometerFollowsANewDataRecord()
{
    PParam param;
    PData data(&param, nullptr);
    data.currentData.baroPressure = 100000;
    // The pressure is already there, but a fresh record has neither a sensor type nor an enabled
    // barometer, so the standard value is returned.
    QCOMPARE(data.referencePressure(0.0), 101325.0);
    param.setU8(kPressureSensorType, 2);
    param.setU8(kBaroEnabled, 1);
    // Writing to the image does not inform the decoder by itself; this call makes it take up the
    // barometer settings.
    data.curParamChanged();
    QCOMPARE(data.referencePressure(0.0), 100000.0);
    param.setU8(kBaroEnabled, 0);
    data.curParamChanged();
    QCOMPARE(data.referencePressure(0.0), 101325.0);
}

// The altimeter is configured once per run: a changed sensor type counts from the next run.
void TstPDataObject::altimeterFollowsTheSensorAtRunStart()
{
    PParam param;
    PData data(&param, nullptr);
    QVERIFY(data.altimeter());
    QCOMPARE(data.altimeter()->sensorType(), 0);
    // The first update of a run configures the altimeter, here with type 0, which is then fixed
    // until the next reset.
    QVERIFY(data.updateAltimeter(false));  // the absent sensor computes zeros
    param.setU8(kPressureSensorType, 2);
    data.curParamChanged();
    data.updateAltimeter(false);
    // Even after curParamChanged() the altimeter stays on the type it was configured with, so one
    // run does not mix two sensors.
    QCOMPARE(data.altimeter()->sensorType(), 0);
    // Clears altimeterConfigured, so the next update reads the sensor type again and finds 2.
    data.resetData();
    data.updateAltimeter(false);
    QCOMPARE(data.altimeter()->sensorType(), 2);
    QVERIFY(data.altimeterConfigured);
}

// A BMP280 whose coefficients are all zero measures a pressure of 0. The reference taken from
// it is the standard pressure, and the altitude against it is 44330 x (1 - 0) m, not NaN.
void TstPDataObject::altitudeStaysFiniteWithoutPressure()
{
    PParam param;
    param.setU8(kPressureSensorType, 2);
    param.setU8(kBaroEnabled, 1);
    PData data(&param, nullptr);
    // The raw readings are not zero, so the pressure of 0 is down to the coefficients and not to
    // missing readings.
    data.currentData.baroUP = 40000;
    data.currentData.baroUT = 30000;
    data.takeReferencePressureOnce(0.0);
    QCOMPARE(double(data.currentData.baroPressure), 0.0);
    QCOMPARE(double(data.currentData.refPressure), 101325.0);
    QVERIFY(data.updateAltimeter(false));
    QCOMPARE(double(data.currentData.baroHeight), 44330.0);

    // A reference that was never taken does not make the altitude infinite either.
    data.currentData.refPressure = 0.0;
    // Pressure and reference are now both 0, a ratio of 0 / 0. The altitude must still come out as
    // 44330.
    QVERIFY(data.updateAltimeter(false));
    QCOMPARE(double(data.currentData.baroHeight), 44330.0);
}

void TstPDataObject::storedWords()
{
    PParam param;
    PData data(&param, nullptr);
    // The top bit of this value is set, so the word must be kept as 32 unsigned bits to compare
    // equal below.
    data.setGetBit(P_GetBitPl{0xDEADBEEF});
    data.setDeviceSelfTestPayload(P_DeviceSelfTestPl{42});
    QCOMPARE(data.getBitWord, 0xDEADBEEFu);
    QCOMPARE(data.selfTestWord, 42u);
}

void TstPDataObject::uddReadiness()
{
    PParam param;
    PData data(&param, nullptr);
    // Readiness builds up from the items seen so far. Time and gyro alone are not enough, the
    // accelerometer completes the IMU set, and the DMR set also waits for the air speed.
    QVERIFY(!data.isUDDReadyForIMUData());
    QVERIFY(!data.isUDDReadyForDMRData());
    data.uddContentFlags.setFromId(3);  // time
    data.uddContentFlags.setFromId(32); // gyro
    QVERIFY(!data.isUDDReadyForIMUData());
    data.uddContentFlags.setFromId(34); // accelerometer
    QVERIFY(data.isUDDReadyForIMUData());
    QVERIFY(!data.isUDDReadyForDMRData());
    data.uddContentFlags.setFromId(97); // air speed
    QVERIFY(data.isUDDReadyForDMRData());
    data.uddContentFlags.reset();
    QVERIFY(!data.isUDDReadyForDMRData());
}

void TstPDataObject::dataFolderAndTimeStamp()
{
    // The path depends on the running application object, which the main() generated at the end of
    // the file creates.
    QCOMPARE(PData::getDefaultDataFolder(), QCoreApplication::applicationDirPath() + "/data/");
    PParam param;
    PData data(&param, nullptr);
    // Folder and time stamp come back exactly as given, including the closing slash, which the
    // default folder has as well.
    data.setDataFolder("/tmp/x/");
    data.setTimeStamp("-2026-12-14-08-00-00");
    QCOMPARE(data.getDataFolder(), QString("/tmp/x/"));
    QCOMPARE(data.getTimeStamp(), QString("-2026-12-14-08-00-00"));
}

// A reader that goes back to a place in a recording restores the decoder's state there and
// decodes on as a reading from the start did: byte for byte, for every format with records,
// with the barometer on and records of noise (slow-data slots, quaternions and all).
void TstPDataObject::decodingStateResumes_data()
{
    QTest::addColumn<int>("format");
    for (int k = 0; k < outputDataFormatCount(); ++k) {
        const OutputDataFormatInfo &f = outputDataFormats()[k];
        // Formats without a record size have no payload to decode, so they get no row.
        if (f.recordSize > 0)
            QTest::addRow("%d %s", f.id, f.name) << int(f.id);
    }
}

void TstPDataObject::decodingStateResumes()
{
    QFETCH(int, format);
    // The ids come from the format table itself, so the lookup finds an entry and its size can be
    // read directly.
    const int size = findOutputDataFormat(format)->recordSize;
    // Used for both decoders, so that they run on equal parameters and a difference can come only
    // from the restored state.
    auto setUp = [format](PParam &param) {
        param.setU8(kPressureSensorType, 2);
        param.setU8(kBaroEnabled, 1);
        param.setU8(2204, quint8(format)); // output data format
    };
    // The C++ standard fixes the sequence of mt19937, so a format meets the same noise on every
    // platform; format 13 seeds with 13 x 7919 = 102947.
    std::mt19937 noise(quint32(format) * 7919u);
    QVector<QByteArray> records;
    for (int i = 0; i < 60; ++i) {
        // The bytes start out undefined and are all written in the loop below, each from the low 8
        // bits of a random number.
        QByteArray r(size, Qt::Uninitialized);
        for (char &c : r)
            c = char(noise());
        records << r;
    }
    PParam firstParam;
    setUp(firstParam);
    PData first(&firstParam, nullptr);
    first.curParamChanged();
    first.resetData();
    // The state is taken before the record at index 23 is decoded. It thus covers records 0 to 22
    // and leaves 37 of the 60 to decode again.
    constexpr int kResumeAt = 23;
    QByteArray state;
    QVector<QByteArray> seen;
    for (int i = 0; i < records.size(); ++i) {
        if (i == kResumeAt)
            state = first.decodingState();
        first.decodePayload(format, records.at(i));
        // This constructor copies the bytes, so a stored snapshot does not change when the next
        // record is decoded into currentData.
        seen << QByteArray(reinterpret_cast<const char *>(&first.currentData), int(sizeof(P_Data)));
    }
    // Guards against an empty success: if no record had been accepted, the comparisons below could
    // match unchanged data.
    QVERIFY(first.currentData.packetCount > 0);

    // Another decoder over its own copy of the parameters, which has decoded something else.
    PParam param;
    setUp(param);
    PData again(&param, nullptr);
    again.curParamChanged();
    again.resetData();
    // Records 59 down to 51 give this decoder a history of its own, so anything the restore leaves
    // out shows up as a difference later.
    for (int i = 0; i < 9; ++i)
        again.decodePayload(format, records.at(records.size() - 1 - i));
    // A state one byte short has to be refused, not read in part. The complete state is tried next
    // on the same decoder.
    QVERIFY(!again.restoreDecodingState(state.left(state.size() - 1)));
    QVERIFY(again.restoreDecodingState(state));
    // Starts with the very record that followed the saved state, so index i lines up with the
    // snapshots in seen.
    for (int i = kResumeAt; i < records.size(); ++i) {
        again.decodePayload(format, records.at(i));
        const QByteArray now(reinterpret_cast<const char *>(&again.currentData), int(sizeof(P_Data)));
        QVERIFY2(now == seen.at(i), qPrintable(QStringLiteral("record %1").arg(i)));
    }
    // What noise seldom reaches is carried too: the quaternion's last angles, which settle a
    // heading and roll at the poles, and the altitude a barometer reading without one keeps.
    first.quaternion()->lastHeading = 1.25;
    // These values are exact in binary, so a correct restore returns them unchanged.
    first.quaternion()->lastRoll = -0.5;
    first.altimeter()->altitude = 321.5;
    // This state is taken after all 60 records, so it also shows that a decoder already in use can
    // be restored a second time.
    QVERIFY(again.restoreDecodingState(first.decodingState()));
    QCOMPARE(again.quaternion()->lastHeading, 1.25);
    QCOMPARE(again.quaternion()->lastRoll, -0.5);
    QCOMPARE(again.altimeter()->altitude, 321.5);
    // The flags must travel with the state: a decoder that lost them would configure the altimeter
    // or take the reference position again in the middle of a run.
    QCOMPARE(again.altimeterConfigured, first.altimeterConfigured);
    QCOMPARE(again.referencePositionTaken, first.referencePositionTaken);
}

// Supplies main() with a QCoreApplication, which applicationDirPath() relies on for the default
// data folder.
QTEST_GUILESS_MAIN(TstPDataObject)
#include "tst_pdataobject.moc"

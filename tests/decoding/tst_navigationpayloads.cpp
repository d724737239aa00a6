/*
 * Runs hand-made payload records through PData::decodePayload and compares the fields left in
 * currentData with values worked out by hand. Each case writes its settings into a new PParam,
 * builds a new PData on it and only then decodes, so the reference position, stored fire values
 * and packet count of one case cannot reach the next. Records are zeroed packed structures with a
 * few raw words set, or plain zero bytes of the size that findOutputDataFormat gives. The fixtures
 * table checks fields by name through pDataFieldMismatch, while the other tests cover results that
 * depend on settings, on several packages in a row or on refused input.
 */
#include "decoding/outputdataformats.h"
#include "decoding/pdata.h"
#include "decoding/spanrawimu.h"
#include "params/pparam.h"
#include "pdatafieldreader.h"
#include "pdatatestutil.h"

#include <QtTest/QTest>

#include <cmath>
#include <cstddef>
#include <cstring>

namespace {

// Data parameters of a run in the given format: gyro codes count 0.01 deg/s, accelerometer
// codes 0.001 g, magnetometer codes 10 field units.
void configure(PParam &param, int format)
{
    // The expected values throughout depend on these settings, so changing one means working the
    // tables out again. The gyro and accelerometer scales divide: gyro word 150 at scale 100 is
    // 1.5 and accelerometer word 1000 at scale 1000 is 1.0. The magnetometer scale multiplies:
    // word -1 at scale 10 is -10.
    param.setU8(kOutputDataFormat, quint8(format));
    param.setU16(kGyroDataScale, 100);
    param.setU16(kAccelDataScale, 1000);
    param.setU16(kMagDataScale, 10);
    // This rate is the f_out of the fire-value test: with 10 the stored value is last seen in
    // package 10. Another rate would move that limit.
    param.setU16(kOutputRate, 10);
}

// Fields of the packed record are read by value: a reference to one may be misaligned.
template <typename T>
T val(T x)
{
    // QCOMPARE takes its arguments by const reference, so a packed field has to be copied out
    // before the macro sees it.
    return x;
}

// Degrees to radians for the expected values.
constexpr double M_PI_DEG = 3.14159265358979323846 / 180.0;

// Compares with an absolute tolerance. QCOMPARE on doubles is relative, so against an expected 0
// it accepts nothing but an exact 0; angles and offsets that come out of trigonometry or
// subtraction need this check instead. Pass a tolerance that suits the size of the value.
bool near(double a, double b, double tolerance = 1e-9)
{
    // A NaN on either side makes the comparison false, so a NaN result fails the test.
    return std::fabs(a - b) <= tolerance;
}

// A sample record of every format that can carry a stored fire value through a run.
QByteArray sampleRecord(int format)
{
    // The record has exactly the size listed for the format, because fixtures() shows that a
    // record one byte short is refused. A format that the table does not list gives an empty
    // array.
    const OutputDataFormatInfo *info = findOutputDataFormat(format);
    return QByteArray(info ? info->recordSize : 0, '\0');
}

} // namespace

// QtTest calls a slot once for each row that the slot of the same name with the _data suffix adds,
// and QFETCH reads that row's columns by name and type. A renamed slot or column therefore has to
// be changed in both places. Slots without a _data partner run once.
class TstNavigationPayloads : public QObject
{
    Q_OBJECT

private slots:
    void fixtures_data();
    void fixtures();
    void referenceAndOffsets();
    void heightWords_data();
    void heightWords();
    void extendedGnssVelocities();
    void fireValuesLastFOutPackages_data();
    void fireValuesLastFOutPackages();
    void waveSpectrumSlot_data();
    void waveSpectrumSlot();
    void quaternionWithDeviceType_data();
    void quaternionWithDeviceType();
    void winchDriveFixedScales();
    void triskelRates_data();
    void triskelRates();
    void vapk();
};

// One height word, read by the height divisor its format and the data parameters select.
void TstNavigationPayloads::heightWords_data()
{
    // Every row reads the same raw word, 123456: a divisor of 100 gives 1234.56 and a divisor of
    // 10000 gives 12.3456. In format 13 the fine divisor needs both the high-resolution flag and
    // mode 2. Format 12 stays at 100 even with both set, and the heave of format 54 follows the
    // flag alone, as its row with mode 0 shows.
    QTest::addColumn<int>("format");
    QTest::addColumn<bool>("highResolution");
    QTest::addColumn<int>("hBarMode");
    QTest::addColumn<double>("height");
    QTest::newRow("13 standard") << int(odfTelvOPVTOutput) << false << 2 << 1234.56;
    QTest::newRow("13 high resolution, mode 2") << int(odfTelvOPVTOutput) << true << 2 << 12.3456;
    QTest::newRow("13 high resolution, mode 1") << int(odfTelvOPVTOutput) << true << 1 << 1234.56;
    QTest::newRow("12 ignores the mode") << int(odfTelvFullOutput) << true << 2 << 1234.56;
    QTest::newRow("17 standard") << int(odfTessary_MinOutput) << false << 2 << 1234.56;
    QTest::newRow("17 high resolution, mode 2") << int(odfTessary_MinOutput) << true << 2 << 12.3456;
    QTest::newRow("54 heave, standard") << int(odfWS_Data) << false << 2 << 1234.56;
    QTest::newRow("54 heave, high resolution whatever the mode") << int(odfWS_Data) << true << 0 << 12.3456;
}

void TstNavigationPayloads::heightWords()
{
    QFETCH(int, format);
    QFETCH(bool, highResolution);
    QFETCH(int, hBarMode);
    QFETCH(double, height);
    PParam param;
    configure(param, format);
    // Both settings are written before the PData is built, the order kept by all tests here.
    param.setU8(kHssRes, highResolution ? 1 : 0);
    param.setU8(kHBarMode, quint8(hBarMode));
    PData data(&param, nullptr);
    QByteArray record = sampleRecord(format);
    const qint32 word = 123456;
    // The word is written by byte offset, so one body serves four record layouts. A new row for
    // another format needs its own case below: without one the word would go to the start of the
    // record and the result would be looked for in height.
    int offset = 0;
    size_t field = offsetof(P_Data, height);
    switch (format) {
    case odfTelvOPVTOutput: offset = 30 + 8; break;
    case odfTelvFullOutput: offset = 34 + 8; break;
    // Formats 17 and 54 deliver the word in a field other than height, so the place to read the
    // result changes along with the offset.
    case odfTessary_MinOutput: offset = 24; field = offsetof(P_Data, heightOrHeave); break;
    case odfWS_Data: offset = 34; field = offsetof(P_Data, heave); break;
    }
    // The word is copied in the byte order of the host, as are the packed structures of the other
    // tests.
    std::memcpy(record.data() + offset, &word, sizeof word);
    QVERIFY(data.decodePayload(format, record));
    double decoded = 0;
    // The result is copied out bytewise because the field is chosen at run time by its offset and
    // may be misaligned in the packed P_Data.
    std::memcpy(&decoded, reinterpret_cast<const char *>(&data.currentData) + field, sizeof decoded);
    QCOMPARE(decoded, height);
}

// Both extended-GNSS formats read their own velocity words, 1e-6 m/s, over the block's.
void TstNavigationPayloads::extendedGnssVelocities()
{
    // The two formats share the structure filled below but read its three gnssVel words
    // differently, so the same input has to give two sets of results. Each pass has its own PData,
    // so no field set by the first format can satisfy a check on the second.
    for (int format : {int(odfTelvOPVTGNSSextOutput), int(odfTelvOPVTGNSSext2Output)}) {
        PParam param;
        configure(param, format);
        PData data(&param, nullptr);
        auto c = zeroed<P_TELV_OPVT_GNSSextCommon>();
        c.positionVelocities.velEast = 1500000;
        c.positionVelocities.velNorth = -250000;
        c.positionVelocities.velUp = 1;
        // Height counts 0.001 here: 12345 gives 12.345, where the same word in format 13 gives
        // 123.45.
        c.positionVelocities.position.height = 12345;
        c.gnssVel[0] = 2000000;
        c.gnssVel[1] = 45000000;
        c.gnssVel[2] = -500000;
        c.gnssLat = 55123456789;
        c.heading = 270500000;
        c.mag[0] = 3;
        // Pressure words count 2 units, so 50000 becomes 100000. That lets a 16-bit word reach
        // past 65535.
        c.pressure = 50000;
        c.temperature = -1234;
        // The status is looked up from the flag byte and is not the byte's value: 0x02 gives 6
        // here, and in the fixtures 0x01 gives 1 and 0x03 gives 7.
        c.gnssFlags = 0x02;
        c.dop[0] = 1500;
        c.diffAge = 25;
        QByteArray record = bytesOf(c);
        // Only the common part is filled. The rest of the record, whose length depends on the
        // format, is padded with zeros up to the size that decodePayload expects.
        record.append(QByteArray(findOutputDataFormat(format)->recordSize - record.size(), '\0'));
        QVERIFY(data.decodePayload(format, record));
        const P_Data &d = data.currentData;
        QCOMPARE(val(d.velEast), 1.5);
        QCOMPARE(val(d.velNorth), -0.25);
        QCOMPARE(val(d.velUp), 0.000001);
        QCOMPARE(val(d.height), 12.345);  // flag 1, standard resolution
        QCOMPARE(val(d.gnssLat), 55.123456789);
        QCOMPARE(val(d.heading), 270.5);
        QCOMPARE(val(d.mag[0]), 30.0);
        QCOMPARE(val(d.baroPressure), 100000.0);
        QCOMPARE(val(d.temperature), -12.34);
        QCOMPARE(int(d.gnssSolStatus), 6);
        QCOMPARE(val(d.gdop), 1.5);
        QCOMPARE(val(d.diffAge), 2.5);
        if (format == odfTelvOPVTGNSSextOutput) {
            // In format 43 the words are horizontal speed, track and vertical speed: 2000000,
            // 45000000 and -500000 give 2.0, 45 degrees and -0.5. The north component is then
            // derived as 2 cos 45 = 1.4142, with atan(1) standing for 45 degrees in radians.
            QCOMPARE(val(d.gnssHorSpeed), 2.0);
            QCOMPARE(val(d.gnssTrack), 45.0);
            QCOMPARE(val(d.gnssVertSpeed), -0.5);
            // From speed and track.
            QVERIFY(near(d.gnssVelNorth, 2.0 * std::cos(std::atan(1.0))));
        } else {
            // In format 53 the same words are the east, north and up velocities themselves. Speed
            // is not worked back from them, so gnssHorSpeed keeps its 0.
            QCOMPARE(val(d.gnssVelEast), 2.0);
            QCOMPARE(val(d.gnssVelNorth), 45.0);
            QCOMPARE(val(d.gnssVelUp), -0.5);
            QCOMPARE(val(d.gnssHorSpeed), 0.0);
        }
    }
}

// With f_out 10, a stored fire value is in the records of the 10 packages after the store and
// the 11th carries 1000.0; the wave and extended-GNSS formats keep it as long as the others.
// Formats without expiry keep it to the end of the run.
void TstNavigationPayloads::fireValuesLastFOutPackages_data()
{
    // lastWithValue is the number of the last package that still carries the stored value. The
    // test decodes 20 packages, so 20 in this column means that the value never expires within the
    // run.
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("lastWithValue");
    QTest::newRow("13 OPVT") << int(odfTelvOPVTOutput) << 10;
    QTest::newRow("14 minimal") << int(odfTelvMinOutput) << 10;
    QTest::newRow("20 navigation sentence") << int(odfTelvNmea) << 10;
    QTest::newRow("24 QPVT") << int(odfTelvQPVTOutput) << 10;
    QTest::newRow("43 GNSSext") << int(odfTelvOPVTGNSSextOutput) << 10;
    QTest::newRow("53 GNSSext2") << int(odfTelvOPVTGNSSext2Output) << 10;
    QTest::newRow("54 wave sensor") << int(odfWS_Data) << 10;
    QTest::newRow("66 Pelmar") << int(odfPelmar_Data) << 10;
    QTest::newRow("25 Tessary quaternion") << int(odfTessary_QuaternionOutput) << 10;
    QTest::newRow("73 winch drive") << int(odfABB_SmartWinchDriveOutput) << 10;
    QTest::newRow("64 NAV440") << int(odfNAV_440) << 10;
    QTest::newRow("49 satcom") << int(odfCobhamUAV_200_Satcom) << 10;
    QTest::newRow("78 Triskel-200 never") << int(odfTriskel200Data) << 20;
    QTest::newRow("45 NovAtel raw IMU never") << int(odfSPANRawIMU) << 20;
}

void TstNavigationPayloads::fireValuesLastFOutPackages()
{
    QFETCH(int, format);
    QFETCH(int, lastWithValue);
    PParam param;
    configure(param, format);
    PData data(&param, nullptr);
    // The kernel's fire measurement stores the values and starts the count at 1.
    data.currentData.fireValue[0] = 1.5;
    // The values and the counter are set straight in currentData after the PData is built and
    // before the first decode. The counter has to start at 1 for the limit to fall after package
    // 10.
    data.currentData.fireValue[1] = 2.5;
    data.currentData.fireValue[2] = 3.5;
    data.currentData.fireCounter = 1;
    const QByteArray record = sampleRecord(format);
    // One PData decodes the same zero record again and again, so nothing but the count of packages
    // can change the fire value. Twenty packages go well past the limit of 10, which also shows
    // that the value 1000.0 stays once it has been set.
    for (int package = 1; package <= 20; ++package) {
        QVERIFY(data.decodePayload(format, record));
        const double expected = package <= lastWithValue ? 1.5 : 1000.0;
        if (data.currentData.fireValue[0] != expected)
            QFAIL(qPrintable(QStringLiteral("package %1 carries %2").arg(package).arg(data.currentData.fireValue[0])));
    }
    // Shows that each of the 20 records was accepted and counted once.
    QCOMPARE(val(data.currentData.packetCount), 20u);
}

void TstNavigationPayloads::waveSpectrumSlot_data()
{
    // The slot byte comes from the payload and picks the row of waveSpectrum that is written.
    // Values above 31 are held at 31 and are neither wrapped nor refused: 40 goes to slot 31,
    // where a wrap at 32 would give 8.
    QTest::addColumn<int>("slotByte");
    QTest::addColumn<int>("slot");
    QTest::newRow("slot 0") << 0 << 0;
    QTest::newRow("slot 17") << 17 << 17;
    QTest::newRow("slot 31") << 31 << 31;
    QTest::newRow("40 is held at 31") << 40 << 31;
    QTest::newRow("255 is held at 31") << 255 << 31;
}

void TstNavigationPayloads::waveSpectrumSlot()
{
    QFETCH(int, slotByte);
    QFETCH(int, slot);
    PParam param;
    configure(param, odfWS_Data);
    PData data(&param, nullptr);
    auto pl = zeroed<P_WS_PL>();
    pl.orientSensors.angles.heading = 9000;
    pl.heave = -250;
    pl.heaveVelocity = -150;
    pl.baroHeight = 2500;
    // This one word fills three decoded fields, hsWave, waveHeightCopy and baroPressure, which is
    // why 2.5 is expected three times below.
    pl.hs = 250;
    pl.hWave = 300;
    pl.tWave = 8500;
    pl.tWaveMax = 12000;
    pl.waveDirection = 27000;
    pl.waveEnergy = 1234;
    pl.fourier[0] = 500;
    pl.fourier[1] = -500;
    pl.fourier[2] = 1000;
    pl.fourier[3] = -1;
    pl.spectrumSlot = quint8(slotByte);
    // Each of the 8 points gets its own values, so swapped or shifted points would show. Frequency
    // counts 0.0001 and density 0.001: for k = 2 the words 3000 and 4500 give 0.3 and 4.5.
    for (int k = 0; k < 8; ++k) {
        pl.spectrum[k].frequency = quint16(1000 * (k + 1));
        pl.spectrum[k].density = quint32(1500 * (k + 1));
    }
    QVERIFY(data.decodePayload(odfWS_Data, bytesOf(pl)));
    const P_Data &d = data.currentData;
    QCOMPARE(val(d.heading), 90.0);
    QCOMPARE(val(d.heave), -2.5);
    QCOMPARE(val(d.heaveVelocity), -1.5);
    QCOMPARE(val(d.baroHeight), 25.0);
    QCOMPARE(val(d.hsWave), 2.5);
    QCOMPARE(val(d.waveHeightCopy), 2.5);
    QCOMPARE(val(d.baroPressure), 2.5);
    QCOMPARE(val(d.hWave), 3.0);
    QCOMPARE(val(d.tWave), 8.5);
    QCOMPARE(val(d.tWaveMax), 12.0);
    QCOMPARE(val(d.waveDirection), 270.0);
    QCOMPARE(val(d.waveEnergy), 12.34);
    QCOMPARE(val(d.fourier[0]), 0.5);
    QCOMPARE(val(d.fourier[1]), -0.5);
    QCOMPARE(val(d.fourier[2]), 1.0);
    QCOMPARE(val(d.fourier[3]), -0.001);
    // spectrumSync must report the slot after the limit is applied, not the raw byte: for byte 255
    // it is 31.
    QCOMPARE(int(d.spectrumSync), slot);
    for (int k = 0; k < 8; ++k) {
        QCOMPARE(val(d.waveSpectrum[slot][k][0]), 0.1 * (k + 1));
        QCOMPARE(val(d.waveSpectrum[slot][k][1]), 1.5 * (k + 1));
    }
    // Only the named slot is written.
    for (int other = 0; other < kWaveSpectrumSlots; ++other)
        if (other != slot)
            QCOMPARE(val(d.waveSpectrum[other][0][0]), 0.0);
    QCOMPARE(val(d.packetCount), 1u);
}

// Quaternion (0.8, 0, 0, 0.6): e = 2 (q1 q2 - q0 q3) = -0.96, g = q0^2 - q1^2 + q2^2 - q3^2 = 0.28,
// heading = pi/2 - atan(g / e) + pi = 270 + atan(7 / 24) = 286.2602 deg; pitch and roll 0.
void TstNavigationPayloads::quaternionWithDeviceType_data()
{
    // The same quaternion goes in for both rows, so the device type alone decides whether a
    // heading comes out. All other checks of the test hold for both types.
    QTest::addColumn<int>("deviceType");
    QTest::addColumn<double>("heading");
    QTest::newRow("device with heading") << 0 << 286.26020470831196;
    QTest::newRow("device type 5, no heading") << 5 << 0.0;
}

void TstNavigationPayloads::quaternionWithDeviceType()
{
    QFETCH(int, deviceType);
    QFETCH(double, heading);
    PParam param;
    configure(param, odfTessary_QuaternionOutput);
    param.setU8(kDeviceType, quint8(deviceType));
    PData data(&param, nullptr);
    auto pl = zeroed<P_Tessary_QuaterOutputDataPL>();
    // Components count 0.0001, so 8000 and 6000 are 0.8 and 0.6. Their squares, 0.64 and 0.36, add
    // up to 1, which makes this a unit quaternion, a pure turn about the vertical axis.
    pl.quaternion.lk[0] = 8000;
    pl.quaternion.lk[3] = 6000;
    pl.gyro[2] = -250;
    pl.shock = 3;
    pl.shot = 4;
    pl.heave.heave = -1234;
    pl.heave.surge = 150;
    pl.barometric.pressure = 40000;
    QVERIFY(data.decodePayload(odfTessary_QuaternionOutput, bytesOf(pl)));
    const P_Data &d = data.currentData;
    // The heading comes out of arc tangents, so it is held to an absolute tolerance. It also has
    // to accept the 0 expected for device type 5.
    QVERIFY(near(d.heading, heading, 1e-9));
    QVERIFY(near(d.pitch, 0.0));
    QVERIFY(near(d.roll, 0.0));
    QCOMPARE(val(d.quaternion[0]), 0.8);
    QCOMPARE(val(d.quaternion[3]), 0.6);
    QCOMPARE(val(d.gyro[2]), -2.5);
    QCOMPARE(int(d.shock), 3);
    QCOMPARE(int(d.shot), 4);
    QCOMPARE(val(d.heave), -12.34);
    QCOMPARE(val(d.surge), 1.5);
    QCOMPARE(val(d.baroPressure), 80000.0);
}

// Hand-worked payloads of the navigation, wave, winch-drive and outside-device formats and the
// decoded fields they must give.
void TstNavigationPayloads::fixtures_data()
{
    // Each row is one complete record with the decoded fields it must give. Fields not listed in a
    // row are not compared, and payload members not set stay 0 through zeroed(). The checks take
    // field names as text, so a misspelt name reads as NaN and fails the row instead of passing
    // unnoticed.
    QTest::addColumn<int>("format");
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<FieldChecks>("fields");

    {
        // Every field of a format-13 payload, the GNSS flag byte and the magnetometer/
        // accelerometer heading included.
        auto pl = zeroed<P_TELV_OPVTOutputDataPL>();
        pl.orientSensors.angles.heading = 12345;
        pl.orientSensors.angles.pitch = -250;
        pl.orientSensors.angles.roll = 1000;
        pl.orientSensors.gyro[0] = 150;
        pl.orientSensors.gyro[1] = -300;
        pl.orientSensors.gyro[2] = 50;
        pl.orientSensors.acc[2] = 1000;  // level: 1 g down the Z axis
        pl.orientSensors.mag[0] = -1;
        pl.orientSensors.mag[1] = 2;
        pl.orientSensors.mag[2] = 5;
        // Across the rows uswState follows two bits of this word: 0x8080 gives 2, 0x0080 alone
        // gives 3 and 0x8000 alone gives 1.
        pl.orientSensors.status.usw = 0x8080;
        // 0x04B0 is 1200, in hundredths: 12.0, with voltage type 0.
        pl.orientSensors.status.voltageWord = 0x04B0;
        pl.orientSensors.status.temperature = -123;
        pl.positionVelocities.position.latitude = 555083333;
        pl.positionVelocities.position.longitude = 372541667;
        pl.positionVelocities.position.height = 12345;
        pl.positionVelocities.velEast = 150;
        pl.positionVelocities.velNorth = -250;
        pl.positionVelocities.velUp = 5;
        pl.gnssSolution.position.latitude = 555083000;
        pl.gnssSolution.position.longitude = 372541000;
        pl.gnssSolution.position.height = 12000;
        pl.gnssSolution.velocity.horSpeed = 500;
        // A track of exactly 90 degrees sends the whole speed of 5.0 to the east. The north
        // component is then only a rounding remainder of the cosine, which the absolute 1e-12 of
        // the mismatch check near 0 lets through.
        pl.gnssSolution.velocity.track = 9000;
        pl.gnssSolution.velocity.vertSpeed = -20;
        pl.gnssTimeMs = 123456789;
        pl.gnssInfo.info.timeStatus = 3;
        pl.gnssInfo.info.flags = 0xB6;
        pl.gnssInfo.satellites = 12;
        // The word packs two latencies: the low byte 0x05 is the position's and the high byte
        // 0x0A, that is 10, the velocity's.
        pl.gnssInfo.latency = 0x0A05;
        pl.barometric.pressure = 50000;
        pl.barometric.height = 12345;
        pl.newGps = 1;
        QTest::newRow("13 OPVT, every field")
            << int(odfTelvOPVTOutput) << bytesOf(pl)
            << FieldChecks{{"packetCount", 1}, {"heading", 123.45}, {"pitch", -2.5}, {"roll", 10.0},
                           {"gyro[0]", 1.5}, {"gyro[1]", -3.0}, {"gyro[2]", 0.5}, {"acc[2]", 1.0},
                           {"mag[0]", -10.0}, {"mag[1]", 20.0}, {"mag[2]", 50.0}, {"magModulus", std::sqrt(3000.0)},
                           // Level, field (-10, 20, 50): Xh = -10, Yh = 20, H = -atan(-0.5).
                           {"magAccHeading", 26.56505117707799}, {"magAccPitch", 0}, {"magAccRoll", 0},
                           {"usw", 0x8080}, {"uswState", 2}, {"vinp", 12.0}, {"voltageType", 0},
                           {"temperature", -12.3}, {"slowSlotMask", 127},
                           {"latitude", 55.5083333}, {"longitude", 37.2541667}, {"height", 123.45},
                           {"velEast", 1.5}, {"velNorth", -2.5}, {"velUp", 0.05},
                           {"gnssLat", 55.5083}, {"gnssLon", 37.2541}, {"gnssHeight", 120.0},
                           {"gnssHorSpeed", 5.0}, {"gnssTrack", 90.0}, {"gnssVertSpeed", -0.2},
                           {"gnssTimeMs", 123456789}, {"gnssTimeStatus", 3}, {"gnssSolutionClass", 3},
                           {"gnssInfoFlags", 0xB6}, {"gnssInfoFlags2", 0xB6}, {"gnssInfoFlags3", 0xB6},
                           // Flag byte 0xB6: status 6, extended solution 1, signal masks 0x30 and 0x37.
                           {"gnssSolStatus", 6}, {"gnssExtSol", 1}, {"gnssGalBei", 0x30}, {"gnssGpsGlo", 0x37},
                           {"gnssSVs", 12}, {"gnssSolnSVs", 12}, {"gnssLatencyPos", 5}, {"gnssLatencyVel", 10},
                           {"baroPressure", 100000.0}, {"baroHeight", 123.45}, {"newGps", 1},
                           // The first position of the run is the reference; the GNSS velocity
                           // components come from speed and track.
                           {"refLat", 55.5083333}, {"refGnssHeight", 120.0}, {"northOffset", 0},
                           {"gnssVelEast", 5.0}, {"gnssVelNorth", 0}, {"gnssVelUp", -0.2}};
    }
    {
        // Position type 50 is class 5; bits 3..1 of the extended-solution byte 0x0A give 5 in
        // bits 6..4: 0x55.
        auto pl = zeroed<P_TELV_SensorsOutputDataPL>();
        pl.full.angles.heading = 4500;
        pl.gnssPosition.latitude = 123456789;
        pl.gnssPosition.height = -250;
        pl.gnssPositionRms.lonRms = 1500;
        pl.gnssVelocity.horSpeed = 250;
        // The largest word shows that track is unsigned: 0xFFFF gives 655.35, where a signed
        // reading would give -0.01. The angle is not brought into 0 to 360 before the sine for
        // gnssVelEast is taken. The time word below is the opposite case: it is signed and keeps
        // its -5.
        pl.gnssVelocity.track = 0xFFFF;
        pl.gnssTimeMs = -5;
        pl.gnssTimeStatus = 7;
        pl.gnssSolStatus = 1;
        pl.gnssPosType = 50;
        pl.gnssSVs = 10;
        pl.gnssSolnSVs = 8;
        pl.gnssL1SVs = 6;
        pl.gnssMulti = 4;
        pl.gnssExtSol = 0x0A;
        pl.gnssGalBei = 0x30;
        pl.gnssGpsGlo = 0x07;
        pl.latency = 0x0203;
        pl.baroUP = 1000;
        pl.baroUT = 2000;
        pl.newGps = 1;
        QTest::newRow("11 TELV sensors: GNSS bytes and solution class")
            << int(odfTelvSensorsOutput) << bytesOf(pl)
            << FieldChecks{{"heading", 45.0}, {"gnssLat", 12.3456789}, {"gnssHeight", -2.5}, {"gnssLonRms", 1.5},
                           {"gnssHorSpeed", 2.5}, {"gnssTrack", 655.35}, {"gnssTimeMs", -5}, {"gnssTimeStatus", 7},
                           {"gnssSolStatus", 1}, {"gnssPosType", 50}, {"gnssSVs", 10}, {"gnssSolnSVs", 8},
                           {"gnssL1SVs", 6}, {"gnssMulti", 4}, {"gnssExtSol", 0x0A}, {"gnssGalBei", 0x30},
                           {"gnssGpsGlo", 0x07}, {"gnssLatencyPos", 3}, {"gnssLatencyVel", 2},
                           {"gnssSolutionClass", 0x55}, {"baroUP", 1000}, {"baroUT", 2000}, {"newGps", 1},
                           {"refGnssLat", 12.3456789}, {"gnssVelEast", 2.5 * std::sin(655.35 * M_PI_DEG)}};
    }
    {
        auto pl = zeroed<P_TELV_MinOutputDataPL>();
        pl.angles.roll = -4500;
        pl.status.temperature = 255;
        pl.positionVelocities.position.height = 150;
        pl.positionVelocities.velUp = -75;
        pl.gnssTimeMs = 1000;
        pl.gnssTimeStatus = 2;
        // The format has a single satellite count, which has to appear in both gnssSVs and
        // gnssSolnSVs.
        pl.gnssSVs = 14;
        QTest::newRow("14 minimal: one byte each for time status and satellites")
            << int(odfTelvMinOutput) << bytesOf(pl)
            << FieldChecks{{"roll", -45.0}, {"temperature", 25.5}, {"height", 1.5}, {"velUp", -0.75},
                           {"gnssTimeMs", 1000}, {"gnssTimeStatus", 2}, {"gnssSolutionClass", 2}, {"gnssSVs", 14},
                           {"gnssSolnSVs", 14}, {"slowSlotMask", 127}};
    }
    {
        auto pl = zeroed<P_TELV_FullOutputDataPL>();
        // The same 16 bits are read in two ways: unsigned they are the shot number 65436, signed
        // they are -100, a declination of -1.00 degree.
        pl.full.shot = 0xFF9C;
        QTest::newRow("12 the shot word is also the declination")
            << int(odfTelvFullOutput) << bytesOf(pl) << FieldChecks{{"shot", 65436}, {"magDeclination", -1.0}};
    }
    {
        auto pl = zeroed<P_TELV_OPVT_ShortPL>();
        // This payload has no latency or time status. The latencies must still come out as 0,
        // although fixtures() sets them to 7 and 9 before decoding.
        pl.gnssFlags = 0x01;
        pl.gnssSatellites = 9;
        pl.gnssLat = -123456789;
        pl.angles.heading = 100;
        pl.gyro[2] = 250;
        pl.usw = 0x0080;
        QTest::newRow("40 short: GNSS bytes without time status or latency")
            << int(odfTelvOPVTShortOutput) << bytesOf(pl)
            << FieldChecks{{"gnssLatencyPos", 0}, {"gnssLatencyVel", 0}, {"gnssTimeStatus", 0},
                           {"gnssSolutionClass", 0}, {"gnssSolnSVs", 9}, {"gnssSolStatus", 1},
                           {"gnssLat", -12.3456789}, {"heading", 1.0}, {"gyro[2]", 2.5}, {"uswState", 3},
                           {"slowSlotMask", 127}};
    }
    {
        auto pl = zeroed<P_TELV_OPVT_Raw_IMU_PL>();
        pl.gpsTime = ~quint64(0);
        pl.gpsImuTime = 1500000000;
        // Angles count 0.001 degree here, and rates and accelerations 0.0001, whatever configure()
        // has set: 359999 is 359.999 and a gyro word of -10000 is -1.0.
        pl.heading = 359999;
        pl.pitch = -1500;
        pl.gyro[1] = -10000;
        pl.acc[2] = 10000;
        pl.gnssTimeStatus = 4;
        pl.gnssFlags = 0x03;
        pl.gnssSatellites = 11;
        pl.newGps = 1;
        // A time word of all ones is 2^64 - 1 ns, never a negative time.
        QTest::newRow("42 raw IMU: unsigned times")
            << int(odfTelvOPVTRawIMUOutput) << bytesOf(pl)
            << FieldChecks{{"gpsTime", 18446744073.709551615}, {"gpsImuTime", 1.5}, {"heading", 359.999},
                           {"pitch", -1.5}, {"gyro[1]", -1.0}, {"acc[2]", 1.0}, {"gnssTimeStatus", 4},
                           {"gnssSolStatus", 7}, {"gnssSolnSVs", 11}, {"gnssLatencyPos", 0}, {"newGps", 1}};
    }
    {
        auto pl = zeroed<P_TELV_MagAlignment_PL>();
        // Alignment values count 0.000001. Setting the first and the sixth element with opposite
        // signs checks the element order and the sign.
        pl.values[0] = 1000000;
        pl.values[5] = -2500000;
        pl.usw = 0x8000;
        QTest::newRow("51 magnetometer alignment")
            << int(odfTelvMagAlignmentOutput) << bytesOf(pl)
            << FieldChecks{{"magAlignment[0]", 1.0}, {"magAlignment[5]", -2.5}, {"uswState", 1}, {"slowSlotMask", 127}};
    }
    {
        auto pl = zeroed<P_Pelmar_PL>();
        // Positions count 1e-9 degree in this format. 55.5 degrees is 55500000000, too large for
        // 32 bits, hence the LL suffix.
        pl.positionVelocities.position.latitude = 55500000000LL;
        pl.positionVelocities.position.height = -1500;
        pl.heave = 12345;
        pl.hs = 175;
        pl.spectrumSlot = 3;
        pl.spectrum[7].density = 4000000000u;
        pl.gnssSolution.position.latitude = 55400000000LL;
        pl.gnssSolution.velocity.horSpeed = 300;
        // A track of 180 degrees turns the speed of 3.00 into a north velocity of -3.0.
        pl.gnssSolution.velocity.track = 18000;
        pl.gnssTimeMs = 99;
        pl.gpsWeek = 2300;
        pl.gnssInfo.satellites = 7;
        pl.gnssAngles.heading = 4500;
        pl.newGps = 1;
        QTest::newRow("66 Pelmar")
            << int(odfPelmar_Data) << bytesOf(pl)
            << FieldChecks{{"latitude", 55.5}, {"height", -1.5}, {"heave", 123.45}, {"hsWave", 1.75},
                           {"waveHeightCopy", 1.75}, {"baroPressure", 1.75}, {"spectrumSync", 3},
                           {"gnssLat", 55.4}, {"gnssTimeMs", 99}, {"gpsWeek", 2300}, {"gnssSolnSVs", 7},
                           {"gnssHeading", 45.0}, {"newGps", 1}, {"gnssVelNorth", -3.0}, {"refGnssLat", 55.4}};
    }
    {
        auto pl = zeroed<P_ABB_SmartWinchDrivePL>();
        pl.angles.heading = 27000;
        // This record has scales of its own: the magnetometer word counts 10, the gyro 0.00001,
        // acceleration 0.000001 and heave 0.0001. The scales from configure() would turn the gyro
        // word 150000 into 1500 instead of 1.5.
        pl.mag[0] = 1000;
        pl.gyro[0] = 150000;
        pl.acc[1] = -500000;
        pl.heave = -12345;
        pl.remoteHeave = 20000;
        pl.heaveVelocity = 1500;
        pl.remoteHeaveAcceleration = -250;
        pl.rotationPoint[2] = -250;
        pl.tcpTarget2 = 2;
        pl.tcpTarget2Watchdog = 0xBEEF;
        pl.barometric.height = -50;
        QTest::newRow("73 winch drive")
            << int(odfABB_SmartWinchDriveOutput) << bytesOf(pl)
            << FieldChecks{{"heading", 270.0}, {"mag[0]", 10000.0}, {"magModulus", 10000.0}, {"gyro[0]", 1.5},
                           {"acc[1]", -0.5}, {"heave", -1.2345}, {"remoteHeave", 2.0}, {"heaveVelocity", 1.5},
                           {"remoteHeaveAcceleration", -0.25}, {"rotationPoint[2]", -2.5}, {"tcpTarget2", 2},
                           {"tcpTarget2Watchdog", 0xBEEF}, {"baroHeight", -0.5}};
    }
    {
        auto pl = zeroed<P_NAV440_PL>();
        // Angle words are signed fractions of a half turn, word x 180 / 32768. The heading keeps
        // its sign, so it is expected as -90 and not as 270. Rates use 630 / 32768 in the same
        // way, which makes -32768 exactly -630 while 32767 falls just short of 630.
        pl.roll = 16384;      // 90 deg
        pl.pitch = -8192;     // -45 deg
        pl.heading = -16384;  // yaw word 0xC000: -90 deg
        pl.gyro[0] = 32767;
        pl.gyro[1] = -32768;
        // Velocities count 1/128: 128 is 1.0, -64 is -0.5 and 256 is 2.0.
        pl.velNorth = 128;
        pl.velEast = -64;
        pl.velUp = 256;
        // Position words are fractions of a half turn over 32 bits, word x 180 / 2^31. They go to
        // the gnss fields alone, so latitude is expected to stay 0.
        pl.longitude = 1073741824;  // 2^30: 90 deg
        pl.latitude = -536870912;   // -2^29: -45 deg
        pl.altitude = 400;
        pl.itow = 1234;
        pl.bitStatus = 0x8001;
        QTest::newRow("64 NAV440")
            << int(odfNAV_440) << bytesOf(pl)
            << FieldChecks{{"roll", 90.0}, {"pitch", -45.0}, {"heading", -90.0}, {"gyro[0]", 630.0 * 32767 / 32768},
                           {"gyro[1]", -630.0}, {"velNorth", 1.0}, {"velEast", -0.5}, {"velUp", 2.0},
                           {"gnssLon", 90.0}, {"gnssLat", -45.0}, {"gnssHeight", 0.0}, {"latitude", 0.0},
                           {"nav440Itow", 1234}, {"nav440BitStatus", 0x8001}, {"slowSlotMask", 127}};
        // The altitude carries an offset: word 0 means -100, and word 400 in the row above means
        // 0. The row above holds its own copy of the bytes, so changing pl here does not alter it.
        pl.altitude = 0;
        QTest::newRow("64 NAV440 altitude word 0") << int(odfNAV_440) << bytesOf(pl)
                                                   << FieldChecks{{"gnssHeight", -100.0}};
    }
    {
        // A 72-byte raw-IMU message with its long header, converted to the record first.
        QByteArray message(kSpanRawImuMessageSize, '\0');
        // Writes a 32-bit word at a byte offset of the message. The message is built by offset
        // because its layout differs from that of the record the decoder takes.
        auto put32 = [&message](int offset, qint32 v) { std::memcpy(message.data() + offset, &v, 4); };
        message[0] = char(0xAA);
        message[1] = char(0x44);
        message[2] = char(0x12);
        message[13] = char(180);  // time status
        put32(16, 345600500);     // header milliseconds of the week
        put32(28, 2300);          // week
        const double seconds = 345600.5;
        std::memcpy(message.data() + 32, &seconds, 8);
        put32(40, 0x77);          // IMU status
        // The axes arrive in the order Z, -Y, X. The span arrays keep that order, while acc and
        // gyro are turned round to X, Y, Z: element 0 of spanAccZYX is the 100.0 expected in
        // acc[2]. Accelerations scale by 100 / 2^30 and rates by 360 / 2^30.
        put32(44, 1073741824);    // acceleration Z: 2^30 counts = 100
        put32(48, -536870912);    // acceleration -Y: -50
        put32(52, 0);             // acceleration X
        put32(56, 0);             // rate Z
        put32(60, 268435456);     // rate -Y: 2^28 counts = 90 deg
        put32(64, -1073741824);   // rate X: -360 deg
        auto record = zeroed<SPAN_RawIMU_Extended_PL>();
        toSPANRawIMUExtendedPL(record, message);
        QTest::newRow("45 NovAtel raw IMU message")
            << int(odfSPANRawIMU) << bytesOf(record)
            << FieldChecks{{"spanTimeStatus", 180}, {"spanGpsTimeMs", 345600500}, {"spanWeek", 2300},
                           {"spanSeconds", 345600.5}, {"gpsImuTime", 345600.5}, {"spanImuStatus", 0x77},
                           {"spanAccZYX[0]", 100.0}, {"spanAccZYX[1]", -50.0}, {"acc[2]", 100.0},
                           // The message's minus-Y axis, sign as carried.
                           {"acc[1]", -50.0}, {"acc[0]", 0.0}, {"spanGyroZYX[1]", 90.0}, {"gyro[1]", 90.0},
                           {"gyro[0]", -360.0}, {"slowSlotMask", 127}};
    }
    {
        auto pl = zeroed<P_COBHAM_UAV_200_SATCOM_PL>();
        // Latitude and longitude count 0.0001 degree: 551250 is 55.125. Most values go both to a
        // sat field and to a general one, for example altitude to satAlt and baroHeight, and
        // height to satHeight and height.
        pl.latitude = 551250;
        pl.longitude = -125000;
        pl.altitude = 100;
        pl.height = 120;
        pl.date[0] = 2024;
        pl.time[2] = 56;
        pl.northVelocity = 13;
        pl.groundSpeed = 35;
        pl.track = 270;
        pl.roll = -25;
        pl.heading = 1234;
        pl.magneticHeading = 90;
        // Rates count 0.1, and the first two change places: the roll rate goes to gyro[1] and the
        // pitch rate to gyro[0]. The heading rate goes to gyro[2].
        pl.rollRate = 15;
        pl.pitchRate = -5;
        pl.headingRate = 7;
        QTest::newRow("49 satcom")
            << int(odfCobhamUAV_200_Satcom) << bytesOf(pl)
            << FieldChecks{{"satLat", 55.125}, {"latitude", 55.125}, {"longitude", -12.5}, {"satAlt", 100},
                           {"baroHeight", 100.0}, {"satHeight", 120}, {"height", 120.0}, {"satYear", 2024},
                           {"satSecond", 56}, {"velNorth", 1.3}, {"satGroundSpeed", 3.5}, {"gnssTrack", 3.5},
                           {"satTrack", 270}, {"roll", -2.5}, {"heading", 123.4}, {"satMagHeading", 90},
                           {"magAccHeading", 90.0}, {"gyro[1]", 1.5}, {"gyro[0]", -0.5}, {"gyro[2]", 0.7},
                           {"uswState", 0}, {"slowSlotMask", 127}, {"refLat", 55.125}};
    }
}

void TstNavigationPayloads::fixtures()
{
    QFETCH(int, format);
    QFETCH(QByteArray, record);
    QFETCH(FieldChecks, fields);
    PParam param;
    configure(param, format);
    PData data(&param, nullptr);
    // Values a slot must overwrite.
    data.currentData.uswState = 3;
    // The presets differ from the 0 that currentData would otherwise hold, so a row that expects a
    // latency of 0 passes only if decoding wrote it.
    data.currentData.gnssLatencyPos = 7;
    data.currentData.gnssLatencyVel = 9;
    QVERIFY(data.decodePayload(format, record));
    const QString mismatch = pDataFieldMismatch(data.currentData, fields);
    if (!mismatch.isEmpty())
        QFAIL(qPrintable(mismatch));
    // A record of another size is never decoded.
    QVERIFY(!data.decodePayload(format, record.left(record.size() - 1)));
    // The count is still 1 after two calls, so the refused record was not counted.
    QCOMPARE(val(data.currentData.packetCount), 1u);
}

// The first position of a run stays the reference; later ones are offsets from it.
void TstNavigationPayloads::referenceAndOffsets()
{
    PParam param;
    configure(param, odfTelvOPVTOutput);
    PData data(&param, nullptr);
    auto pl = zeroed<P_TELV_OPVTOutputDataPL>();
    pl.positionVelocities.position.latitude = 555083333;
    pl.positionVelocities.position.height = 12345;
    pl.gnssSolution.position.latitude = 555083000;
    // This first decode sets the reference. The second has to go through the same PData, since a
    // new one would take the moved position as its own reference and report no offset.
    QVERIFY(data.decodePayload(odfTelvOPVTOutput, bytesOf(pl)));
    // 0.0001 deg further north and 1 m up: 6371000 m x 0.0001 x pi / 180 = 11.1195 m.
    pl.positionVelocities.position.latitude += 1000;
    pl.positionVelocities.position.height += 100;
    // The GNSS position moves south while the main one moves north. The opposite signs show that
    // each offset is measured from a reference of its own.
    pl.gnssSolution.position.latitude -= 1000;
    QVERIFY(data.decodePayload(odfTelvOPVTOutput, bytesOf(pl)));
    // The offset comes from the small difference of two latitudes, which magnifies their rounding,
    // so a micrometre is allowed. The up offset is a plain difference, 124.45 - 123.45.
    QVERIFY(near(data.currentData.northOffset, 11.119492664455873, 1e-6));
    QVERIFY(near(data.currentData.upOffset, 1.0, 1e-9));
    QVERIFY(near(data.currentData.gnssNorthOffset, -11.119492664455873, 1e-6));
    QCOMPARE(val(data.currentData.refLat), 55.5083333);
}

void TstNavigationPayloads::winchDriveFixedScales()
{
    // The winch drive's magnetometer counts 10 units whatever the data scale says.
    for (int magScale : {1, 10, 250}) {
        PParam param;
        configure(param, odfABB_SmartWinchDriveOutput);
        // Written after configure(), which has already set this scale to 10. If the scale were
        // applied, word 1000 would give 1000 at scale 1 and 250000 at scale 250, so these two
        // passes are the ones that tell the cases apart.
        param.setU16(kMagDataScale, quint16(magScale));
        PData data(&param, nullptr);
        auto pl = zeroed<P_ABB_SmartWinchDrivePL>();
        pl.mag[0] = 1000;
        QVERIFY(data.decodePayload(odfABB_SmartWinchDriveOutput, bytesOf(pl)));
        QCOMPARE(val(data.currentData.mag[0]), 10000.0);
    }
}

void TstNavigationPayloads::triskelRates_data()
{
    // The zero point 32768 splits the word range into 32768 steps below and 32767 above, and both
    // ends must reach exactly 200. One step up is therefore 200 / 32767 = 0.0061037, not 200 /
    // 32768 = 0.0061035. The row for 32769 tells the two apart, since QCOMPARE on doubles is far
    // finer than that difference.
    QTest::addColumn<int>("word");
    QTest::addColumn<double>("rate");
    QTest::newRow("0") << 0 << -200.0;
    QTest::newRow("32768") << 32768 << 0.0;
    QTest::newRow("32769") << 32769 << 0.006103701895199438;
    QTest::newRow("65535") << 65535 << 200.0;
}

void TstNavigationPayloads::triskelRates()
{
    QFETCH(int, word);
    QFETCH(double, rate);
    PParam param;
    configure(param, odfTriskel200Data);
    PData data(&param, nullptr);
    // The conversion is checked directly first and then through a whole payload, so a failure
    // shows whether the formula or the reading of the record is at fault.
    QCOMPARE(data.calcTRISKEL_200_RotationRate(quint16(word)), rate);
    auto pl = zeroed<P_TRISKEL_200_PL>();
    pl.status = 0x5A;
    pl.rateA = quint16(word);
    // The second rate is held at the zero point, so swapped rate words would fail in the rows
    // where rateA is not 32768.
    pl.rateB = 32768;
    QVERIFY(data.decodePayload(odfTriskel200Data, bytesOf(pl)));
    QCOMPARE(int(data.currentData.triskelStatus), 0x5A);
    QCOMPARE(val(data.currentData.triskelRateA), rate);
    QCOMPARE(val(data.currentData.triskelRateB), 0.0);
}

void TstNavigationPayloads::vapk()
{
    PParam param;
    configure(param, odfVAPK);
    PData data(&param, nullptr);
    // A value that decoding has to leave alone: new angles are worked out only when the packet
    // carries accelerometer data.
    data.currentData.magAccHeading = 12.0;
    // Code 0xA8 selects the high-rate gyro alone: 12 bytes. The code byte leads the record.
    QByteArray record(1 + 12, '\0');
    // A record of this format has no fixed size: the code byte says which items follow, and the
    // length needed is worked out from it.
    record[0] = char(0xA8);
    QVERIFY(data.decodePayload(odfVAPK, record));
    QCOMPARE(val(data.currentData.packetCount), 1u);
    QVERIFY(data.vapkContentFlags.hasGyroHR());
    QVERIFY(!data.vapkContentFlags.hasAccelHR());
    QCOMPARE(val(data.currentData.magAccHeading), 12.0);  // no accelerometer item, no new angles
    QCOMPARE(int(data.currentData.slowSlotMask), 127);
    // Too short for its items, a code outside the packet codes, no code at all: not counted.
    QVERIFY(!data.decodePayload(odfVAPK, record.left(8)));
    // The length still suits the earlier code 0xA8, so the change of code is what this call tests.
    record[0] = char(0xA3);
    QVERIFY(!data.decodePayload(odfVAPK, record));
    QVERIFY(!data.decodePayload(odfVAPK, QByteArray()));
    QCOMPARE(val(data.currentData.packetCount), 1u);
    // setVAPK_Data takes the code separately, so its data starts at the first item without a code
    // byte. Three bytes cannot hold the 12 of the gyro item, and the call has to report that by
    // returning false.
    QVERIFY(!data.setVAPK_Data(0xA8, QByteArray(3, '\0')));
}

// Runs the slots under a QCoreApplication, so the test needs no display. The moc include below has
// to stay, because the Q_OBJECT class is defined in this source and not in a header.
QTEST_GUILESS_MAIN(TstNavigationPayloads)
#include "tst_navigationpayloads.moc"

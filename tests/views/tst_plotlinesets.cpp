// The fixed line sets of the output data formats and the values a record gives their lines,
// checked without a window, then through a plot.

#include "decoding/p_data.h"
#include "params/paramfields.h"
#include "params/pparam.h"
#include "views/plotlinesets.h"
#include "plot/vistrelplot.h"

#include <QtTest>

#include <functional>
#include <type_traits>

namespace {

// ---- expected line counts: with a magnetometer device, without, and the surge and sway lines
struct Count
{
    int format;
    // The number of lines for device type 7 under program type 60, the largest set a format has.
    int withMag;
    // The number for device types 2 and 5. It is either equal to withMag or five lower: the
    // Mag/Acc heading, the three magnetometer axes and the magnetic module.
    int withoutMag;
    // How many lines drop out when the program type is not 60. It is 4 for formats whose motion
    // group shrinks from six lines to two, and 0 otherwise.
    int surgeSwayLines;
};

// The table drives both lineCounts_data and samples_data, so a row added here is tested for line
// count and for values, and fieldsOf needs a matching case. Format 32 shows how a number is made
// up: 17 sensor lines, 3 position, 3 velocity, 6 motion, 7 GNSS, 1 GNSS heading and 2 barometer
// lines are 39. Formats without a set stay in the table with zeros, so that an empty result is
// checked for them as well.
const Count kCounts[] = {
    {0, 17, 12, 0},  {2, 4, 4, 0},    {3, 17, 12, 0},  {4, 4, 4, 0},    {6, 4, 4, 0},
    {11, 27, 22, 0}, {12, 33, 28, 0}, {13, 32, 27, 0}, {14, 10, 10, 0}, {15, 26, 21, 4},
    {16, 25, 20, 4}, {17, 18, 13, 0}, {18, 5, 5, 0},   {19, 5, 5, 0},   {20, 7, 7, 0},
    {21, 13, 13, 0}, {24, 32, 27, 0}, {25, 25, 20, 4}, {26, 13, 13, 0}, {27, 12, 12, 0},
    {28, 12, 12, 0}, {29, 33, 28, 0}, {30, 33, 28, 0}, {31, 33, 28, 0}, {32, 39, 34, 4},
    {33, 5, 5, 0},   {34, 3, 3, 0},   {35, 7, 7, 0},   {36, 41, 36, 0}, {37, 39, 34, 4},
    {38, 25, 20, 4}, {39, 17, 12, 0}, {40, 20, 20, 0}, {41, 17, 12, 0}, {42, 17, 17, 0},
    {43, 32, 27, 0}, {44, 7, 7, 0},   {45, 6, 6, 0},   {47, 6, 6, 0},   {48, 12, 12, 0},
    {49, 13, 13, 0}, {50, 3, 3, 0},   {51, 6, 6, 0},   {52, 3, 3, 0},   {53, 32, 27, 0},
    {54, 22, 17, 0}, {55, 4, 4, 0},   {56, 9, 9, 0},   {57, 7, 7, 0},   {64, 12, 12, 0},
    {65, 12, 12, 0}, {66, 35, 30, 0}, {67, 6, 6, 0},   {68, 12, 12, 0}, {69, 9, 9, 0},
    {70, 23, 18, 4}, {71, 3, 3, 0},   {72, 11, 11, 0}, {73, 28, 23, 0}, {75, 2, 2, 0},
    {76, 4, 4, 0},   {77, 24, 19, 0}, {78, 2, 2, 0},
    // formats without a fixed set
    {1, 0, 0, 0},    {5, 0, 0, 0},    {22, 0, 0, 0},   {46, 0, 0, 0},   {58, 0, 0, 0},
    {74, 0, 0, 0},   {79, 0, 0, 0},   {200, 0, 0, 0},
};

PParam *makeParams(int deviceType, int hBarMode = 0, int hsWave = 0)
{
    // The caller owns the result; the tests put it straight into a QScopedPointer. The three
    // settings are the ones the line sets are tested against, and everything else keeps what the
    // PParam constructor gives.
    auto *p = new PParam;
    p->setU8(ParamOffset::DeviceType, quint8(deviceType));
    p->setU8(ParamOffset::h_bar_mode, quint8(hBarMode));
    p->setU8(ParamOffset::Hs_wave, quint8(hsWave));
    return p;
}

QVector<PlotLineSpec> specs(int deviceType, int programType, int format, int hBarMode = 0,
                            int hsWave = 0)
{
    // The parameters live only until this function returns, which is enough because the specs are
    // returned by value. Mind the argument order: device and program type come before the format
    // here, while the data rows list the format first.
    QScopedPointer<PParam> p(makeParams(deviceType, hBarMode, hsWave));
    return plotLineSpecs(PlotLineContext::from(*p, quint8(programType), quint8(format)),
                         quint8(format));
}

// "text|colour|1" for a shown line, "|0" for a hidden one.
QStringList described(const QVector<PlotLineSpec> &lines)
{
    // Turning a line into one string lets QCOMPARE check text, colour, visibility and order in a
    // single list comparison and print the differing entry. QColor::name() gives lower-case
    // #rrggbb, so expected strings must be written in lower case too.
    QStringList out;
    // The three values go into one arg() call, which replaces the markers in a single pass; text
    // from a label is therefore not searched for markers again.
    for (const PlotLineSpec &l : lines)
        out << QStringLiteral("%1|%2|%3").arg(l.text, l.colour.name(), l.visible ? "1" : "0");
    return out;
}

// ---- a record with a distinct value in every plotted field, named as the record's readers
// know them
struct NamedField
{
    // The key under which the value is stored in the hash and by which fieldsOf refers to the
    // field. It must be unique, since a second entry of the same name would overwrite the first
    // value.
    const char *name;
    // Writes a double into the field, converted to the field's own type, so that a single table
    // can fill floating-point and integer members alike.
    std::function<void(P_Data &, double)> set;
};

// decltype of an array element such as d.gyro[0] is a reference type, while for a plain member it
// is the declared type. Removing the reference makes the cast produce a value in both cases.
#define NF(name, expr) \
    {name, [](P_Data &d, double v) { d.expr = std::remove_reference_t<decltype(d.expr)>(v); }}
// The position in this table determines the value a field gets, so entries may be moved or
// inserted freely: the tests read expected values from the hash, not from written numbers. Some
// names cross over deliberately between table and record: satcomGyroX is filled through
// satPitchRate and satcomGyroY through satRollRate. The six elements of magAlignment appear as
// three internal and three external accelerations.
const NamedField kFields[] = {
    NF("heading", heading), NF("pitch", pitch), NF("roll", roll),
    NF("yawRadians", yawRad), NF("pitchRadians", pitchRad), NF("rollRadians", rollRad),
    NF("magAccHeading", magAccHeading), NF("accelPitch", magAccPitch), NF("accelRoll", magAccRoll),
    NF("gyroX", gyro[0]), NF("gyroY", gyro[1]), NF("gyroZ", gyro[2]),
    NF("accelX", acc[0]), NF("accelY", acc[1]), NF("accelZ", acc[2]),
    NF("magX", mag[0]), NF("magY", mag[1]), NF("magZ", mag[2]), NF("magTotal", magModulus),
    NF("temperature", temperature),
    NF("latitude", latitude), NF("longitude", longitude), NF("altitude", height),
    NF("velocityEast", velEast), NF("velocityNorth", velNorth), NF("velocityUp", velUp),
    NF("gnssLatitude", gnssLat), NF("gnssLongitude", gnssLon), NF("gnssAltitude", gnssHeight),
    NF("gnssTrackOverGround", gnssTrack),
    NF("gnssVelocityEast", gnssVelEast), NF("gnssVelocityNorth", gnssVelNorth),
    NF("gnssVelocityUp", gnssVelUp),
    NF("baroTemperature", baroTemperature), NF("baroPressure", baroPressure),
    NF("baroAltitude", baroHeight), NF("significantWaveHeight", waveHeightCopy),
    NF("heave", heave), NF("surge", surge), NF("sway", sway),
    NF("heaveVelocity", heaveVelocity), NF("surgeVelocity", surgeVelocity),
    NF("swayVelocity", swayVelocity), NF("heaveAcceleration", heaveAcceleration),
    NF("remoteHeave", remoteHeave), NF("remoteHeaveVelocity", remoteHeaveVelocity),
    NF("remoteHeaveAcceleration", remoteHeaveAcceleration),
    NF("monitoringPointRight", rotationPoint[0]), NF("monitoringPointForward", rotationPoint[1]),
    NF("monitoringPointUp", rotationPoint[2]), NF("altitudeOrHeave", heightOrHeave),
    NF("horizontalAcceleration", horizontalAcc), NF("verticalAcceleration", verticalAcc),
    NF("gnssHeading", gnssHeading),
    NF("odometer", odometer), NF("aidingAirSpeed", airSpeed), NF("aidingWindNorth", windNorth),
    NF("aidingWindEast", windEast), NF("extPositionLatitude", extLat),
    NF("extPositionLongitude", extLon), NF("extPositionAltitude", extAlt),
    NF("dopplerShift", dopplerShift), NF("extHeading", extHeading),
    NF("satcomLatitude", satLat), NF("satcomLongitude", satLon),
    NF("satcomBaroAltitude", satAlt), NF("satcomHeight", satHeight),
    NF("satcomVelocityNorth", satNorthVel), NF("satcomVelocityEast", satEastVel),
    NF("satcomTrackAngle", satTrack), NF("satcomRoll", satRoll), NF("satcomPitch", satPitch),
    NF("satcomHeading", satHeading), NF("satcomGyroY", satRollRate),
    NF("satcomGyroX", satPitchRate), NF("satcomGyroZ", satHeadingRate),
    NF("internalAccelX", magAlignment[0]), NF("internalAccelY", magAlignment[1]),
    NF("internalAccelZ", magAlignment[2]), NF("externalAccelX", magAlignment[3]),
    NF("externalAccelY", magAlignment[4]), NF("externalAccelZ", magAlignment[5]),
    NF("waveHeight", hsWave), NF("wavePeakPeriod", tWave), NF("wavePeakDirection", waveDirection),
    NF("xRate", triskelRateA), NF("yRate", triskelRateB),
};
#undef NF

// Field k holds 101 + k (a half for the float fields is exact too); the satellite terminal's
// height is the negative whole number its edge case names.
P_Data distinctRecord(QHash<QString, double> *values)
{
    // The hash pointer is written to without a check, so it must not be null.
    P_Data d = zeroPData();
    int k = 0;
    for (const NamedField &f : kFields) {
        // The first entry, heading, gets 101.5, pitch 102.5, and temperature at index 19 gets
        // 120.5. The half exposes a value that passes through an integer on its way to the line.
        // The counter advances even when the value is replaced below, so the later fields keep
        // their numbers.
        double v = 101.5 + k++;
        // A negative number shows that the sign survives the way from the record to the plotted
        // value; sampleEdges looks at this line by itself.
        if (QLatin1String(f.name) == QLatin1String("satcomHeight"))
            v = -5;
        else if (QByteArray(f.name) == "satcomBaroAltitude"
                 || QByteArray(f.name) == "satcomTrackAngle")
            v = std::floor(v);  // whole numbers for the terminal's integer fields
        f.set(d, v);
        // The hash receives the intended value, not one read back from the record, so a loss in
        // the conversion appears as a mismatch in the tests.
        values->insert(QLatin1String(f.name), v);
    }
    return d;
}

// The field names of the groups, in line order.
const QStringList kAttitude{"heading", "pitch", "roll"};
// Some formats start with pitch and roll and have no heading line, so this group cannot be
// replaced by kAttitude.
const QStringList kPitchRoll{"pitch", "roll"};
const QStringList kAccelAngles{"accelPitch", "accelRoll"};
const QStringList kGyro{"gyroX", "gyroY", "gyroZ"};
const QStringList kAccel{"accelX", "accelY", "accelZ"};
// The total comes last, after the three axes, and is part of the group wherever it is used.
const QStringList kMag{"magX", "magY", "magZ", "magTotal"};
const QStringList kTemp{"temperature"};
const QStringList kPosition{"latitude", "longitude", "altitude"};
// North comes before east here, although kFields lists east first. This order is the order of the
// plot lines and must not be aligned with the other table.
const QStringList kVelocity{"velocityNorth", "velocityEast", "velocityUp"};
// Latitude, longitude and altitude must stay the first three entries, because format 40 takes just
// those with mid(0, 3).
const QStringList kGnss{"gnssLatitude",      "gnssLongitude",    "gnssAltitude",
                        "gnssTrackOverGround", "gnssVelocityNorth", "gnssVelocityEast",
                        "gnssVelocityUp"};
const QStringList kGnssHeading{"gnssHeading"};
const QStringList kBaro{"baroTemperature", "baroPressure", "baroAltitude"};
// The first line may be labelled as a wave height when the wave option is set, but its value still
// comes from baroPressure.
const QStringList kBaroOrWave{"baroPressure", "baroAltitude"};
// Roll, pitch, yaw is the reverse of the order in kAttitude, and the values are the radian fields.
const QStringList kMru{"rollRadians", "pitchRadians", "yawRadians"};
const QStringList kPosMon{"surge", "sway", "heave"};
const QStringList kVelMon{"surgeVelocity", "swayVelocity", "heaveVelocity"};

QStringList sensors(bool mag, const QStringList &accel = kAccel,
                    const QStringList &angles = kAccelAngles)
{
    // With a magnetometer this gives 3 + 1 + 2 + 3 + 3 + 4 + 1 = 17 names, without one 12. The
    // magnetometer adds in two places, after the attitude and before the temperature, so every
    // index from the fourth line on depends on the device type.
    return kAttitude + (mag ? QStringList{"magAccHeading"} : QStringList()) + angles + kGyro
           + accel + (mag ? kMag : QStringList()) + kTemp;
}

QStringList linearMotion(bool surgeSway)
{
    // The displacements come first and the velocities after them. The heave velocity is therefore
    // the fourth line of the full group but the second of the short one, and the difference of
    // four lines is the surgeSwayLines of the count table.
    return surgeSway ? QStringList{"heave", "surge", "sway", "heaveVelocity", "surgeVelocity",
                                   "swayVelocity"}
                     : QStringList{"heave", "heaveVelocity"};
}

// The fields of a format's lines, as the sample tables give them.
QStringList fieldsOf(int format, bool mag, bool surgeSway)
{
    // The gyro axes precede the accelerometer axes in the formats that use this shorthand; formats
    // with another order spell out their names.
    const QStringList imu3 = kGyro + kAccel;
    // The order within a returned list is what the tests compare, since value i belongs to line i.
    // The list sizes must agree with kCounts for the same device and program type.
    switch (format) {
    case 0: case 3: case 41: return sensors(mag);
    case 2: case 4: case 6: case 76: return kAttitude + kTemp;
    case 11: return sensors(mag) + kGnss + kBaro;
    case 12: return sensors(mag) + kPosition + kVelocity + kGnss + kBaro;
    case 13: case 24: return sensors(mag) + kPosition + kVelocity + kGnss + kBaroOrWave;
    case 14: return kAttitude + kTemp + kPosition + kVelocity;
    case 15: return sensors(mag) + linearMotion(surgeSway) + kBaro;
    case 16: case 25: case 38: return sensors(mag) + linearMotion(surgeSway) + kBaroOrWave;
    case 17: return sensors(mag) + QStringList{"altitudeOrHeave"};
    case 18: return kAttitude + kTemp + QStringList{"altitudeOrHeave"};
    case 19: case 33:
        return kPitchRoll + QStringList{"horizontalAcceleration", "verticalAcceleration", "heave"};
    case 20: return kAttitude + kTemp + kPosition;
    case 21: return kAttitude + kGyro + kAccel + kTemp + kPosition;
    // The magnetometer lines of this format and of 27, 28 and 72 do not depend on the device type,
    // so mag is not consulted: 3 + 3 + 4 + 1 + 2 = 13 lines in both columns of the count table.
    case 26: return imu3 + kMag + kTemp + QStringList{"baroTemperature", "baroPressure"};
    case 27: case 28: return imu3 + kMag + kTemp + QStringList{"baroPressure"};
    case 29: case 30: case 31:
        return sensors(mag) + kPosition + kVelocity + kGnss + kGnssHeading + kBaroOrWave;
    case 32: case 37:
        return sensors(mag) + kPosition + kVelocity + linearMotion(surgeSway) + kGnss
               + kGnssHeading + kBaroOrWave;
    case 34: case 71: return kPitchRoll + QStringList{"heave"};
    case 35: case 57: return imu3 + kTemp;
    case 36:
        // The eight aiding fields come after the full navigation set, which makes this the longest
        // list: 41 names with a magnetometer and 36 without.
        return sensors(mag) + kPosition + kVelocity + kGnss + kGnssHeading + kBaroOrWave
               + QStringList{"odometer", "aidingAirSpeed", "aidingWindNorth", "aidingWindEast",
                             "extPositionLatitude", "extPositionLongitude",
                             "extPositionAltitude", "dopplerShift"};
    case 39: return sensors(mag);
    // The GNSS part stops after the altitude, without track or velocities, which gives 20 names.
    case 40: return kAttitude + kAccelAngles + imu3 + kPosition + kVelocity + kGnss.mid(0, 3);
    case 42: return kAttitude + kAccelAngles + imu3 + kPosition + kVelocity;
    case 43: case 53:
        return sensors(mag) + kPosition + kVelocity + kGnss + kGnssHeading
               + QStringList{"baroPressure"};
    case 44: return kAttitude + kGyro + kTemp;
    case 45: return imu3;
    case 47: case 67: return imu3;
    // Surge and sway are present here whatever the program type, hence the constant true and the 0
    // in the last column of the count table.
    case 48: return kAttitude + kAccel + linearMotion(true);
    case 49:
        // All thirteen values come from the satellite terminal's own fields; the ordinary
        // attitude, gyro and position fields are not used even though several lines have the same
        // labels.
        return {"satcomHeading", "satcomPitch", "satcomRoll", "satcomGyroX", "satcomGyroY",
                "satcomGyroZ", "satcomTrackAngle", "satcomLatitude", "satcomLongitude",
                "satcomHeight", "satcomVelocityNorth", "satcomVelocityEast",
                "satcomBaroAltitude"};
    case 50: return kAttitude;
    case 51:
        return {"internalAccelX", "internalAccelY", "internalAccelZ", "externalAccelX",
                "externalAccelY", "externalAccelZ"};
    case 52: return {"heave", "heaveVelocity", "heaveAcceleration"};
    case 54:
        return sensors(mag) + QStringList{"heave", "baroAltitude", "waveHeight",
                                          "wavePeakPeriod", "wavePeakDirection"};
    case 55: return kAttitude + QStringList{"heave"};
    case 56:
        // The lines are grouped by kind of motion, with an angle, rate or acceleration pair
        // followed by its heave value, and Z precedes Y in the gyro and accelerometer pairs.
        return {"rollRadians", "pitchRadians", "heave", "gyroZ", "gyroY", "heaveVelocity",
                "accelZ", "accelY", "heaveAcceleration"};
    case 64:
        return kAttitude + kGyro + kVelocity
               + QStringList{"gnssLatitude", "gnssLongitude", "gnssAltitude"};
    // The accelerometer axes run Y, X, Z, so kAccel would put the first two values on the wrong
    // lines.
    case 65: return kMru + kPosMon + kVelMon + QStringList{"accelY", "accelX", "accelZ"};
    case 66:
        return sensors(mag) + kPosition + kVelocity
               + QStringList{"heave", "waveHeight", "wavePeakPeriod", "wavePeakDirection"}
               + kGnss + kGnssHeading;
    case 68:
        // Both the gyro and the accelerometer axes run Y, X, Z in this format.
        return kMru + QStringList{"gyroY", "gyroX", "gyroZ"} + kVelMon
               + QStringList{"accelY", "accelX", "accelZ"};
    case 69: return kMru + kPosMon + kVelMon;
    case 70: return sensors(mag) + linearMotion(surgeSway);
    case 72: return imu3 + kMag + kTemp;
    case 73:
        // The leading minus is a mark for samples(), which then expects the negated value. The
        // accelerometer pitch changes sign only with a magnetometer device. The accelerometer list
        // is passed explicitly just to reach the third parameter.
        return sensors(mag, kAccel,
                       QStringList{mag ? "-accelPitch" : "accelPitch", "accelRoll"})
               + QStringList{"heave", "remoteHeave", "heaveVelocity", "remoteHeaveVelocity",
                             "heaveAcceleration", "remoteHeaveAcceleration",
                             "monitoringPointRight", "monitoringPointForward",
                             "monitoringPointUp"}
               + kBaroOrWave;
    case 75: return kPitchRoll;
    case 77:
        return sensors(mag) + QStringList{"aidingAirSpeed", "aidingWindNorth", "aidingWindEast",
                                          "extPositionLatitude", "extPositionLongitude",
                                          "extPositionAltitude", "extHeading"};
    case 78: return {"xRate", "yRate"};
    // An unknown format yields no names, which samples() then compares with an equally empty set
    // of specs and values.
    default: return {};
    }
}

} // namespace

// The first tests call the spec and value functions directly, without a plot, and split the
// question: how many lines, which texts and colours, which record fields. The last test repeats
// the essentials through VistrelPlot, where lines are created and fed by separate calls that have
// to agree on the format.
class TestPlotLineSets : public QObject
{
    Q_OBJECT
private slots:
    void lineCounts_data();
    void lineCounts();
    void lineSets_data();
    void lineSets();
    void positionLines_data();
    void positionLines();
    void adcLines();
    void samples_data();
    void samples();
    void sampleEdges_data();
    void sampleEdges();
    void plotBuildsAndFeeds();
};

// Every format by device type, program type, heave mode and wave option: the count follows the
// magnetometer and surge-and-sway tests alone, and texts follow heave mode and the wave option.
void TestPlotLineSets::lineCounts_data()
{
    // The columns must be declared in the order in which the rows below stream their values,
    // because Qt Test matches them by position and type.
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("deviceType");
    QTest::addColumn<int>("programType");
    QTest::addColumn<int>("hBarMode");
    QTest::addColumn<int>("hsWave");
    QTest::addColumn<int>("count");
    // One table entry becomes 3 x 4 x 2 x 2 = 48 rows. Device type 7 stands for the magnetometer
    // case; program type 60 is the one that keeps surge and sway.
    for (const Count &c : kCounts)
        for (int device : {2, 5, 7})
            for (int program : {60, 96, 98, 222})
                for (int mode : {0, 2})
                    for (int wave : {0, 1}) {
                        // For format 15 the magnetometer device gives 26 lines with program 60 and
                        // 26 - 4 = 22 with the others; for device types 2 and 5 the numbers are 21
                        // and 17.
                        int count = device == 7 ? c.withMag : c.withoutMag;
                        if (program != 60)
                            count -= c.surgeSwayLines;
                        // All five inputs are in the row name, so a failing combination can be run
                        // again by itself.
                        QTest::addRow("f%d d%d p%d h%d w%d", c.format, device, program, mode, wave)
                            << c.format << device << program << mode << wave << count;
                    }
}

void TestPlotLineSets::lineCounts()
{
    QFETCH(int, format);
    QFETCH(int, deviceType);
    QFETCH(int, programType);
    QFETCH(int, hBarMode);
    QFETCH(int, hsWave);
    QFETCH(int, count);
    const auto lines = specs(deviceType, programType, format, hBarMode, hsWave);
    // Checking the size first means that a wrong set stops the test here, before the text checks
    // below give a less direct message.
    QCOMPARE(lines.size(), count);

    QStringList texts;
    for (const PlotLineSpec &l : lines) {
        QVERIFY2(l.colour.isValid(), qPrintable(l.text));
        texts << l.text;
    }
    // Heave mode renames the altitude lines; format 48 always uses the heave texts.
    const bool heave = hBarMode == 2;
    // These are the formats whose field lists contain linearMotion with a variable surge-and-sway
    // part. Format 48 is absent because its motion lines are fixed.
    const bool motion = QList<int>{15, 16, 25, 32, 37, 38, 70}.contains(format);
    // Format 15 in mode 2 must contain the heave text, and in mode 0 must not. For format 48 the
    // text is required in both modes, and the next two checks demand that the altitude texts are
    // absent from it.
    QCOMPARE(texts.contains("Linear motion heave (m)"), (motion && heave) || format == 48);
    QCOMPARE(texts.contains("Linear motion altitude (m)"), motion && !heave);
    QCOMPARE(texts.contains("Velocity altitude (m/s)"), motion && !heave);
    // The barometric pressure line becomes the wave height where the option applies.
    const bool waveFormat =
        QList<int>{13, 16, 24, 25, 29, 30, 31, 32, 36, 37, 38, 73}.contains(format);
    // Exactly one of the two labels must be there. Other formats are left out of this check,
    // because some, such as 54, have a wave height line of their own regardless of the option.
    if (waveFormat) {
        QCOMPARE(texts.contains("Wave Height (m)"), hsWave == 1);
        QCOMPARE(texts.contains("Baro Press. (Pa)"), hsWave == 0);
    }
    // The attitude lines of the sensor formats: heading shown unless QUELLM.
    if (!lines.isEmpty() && lines.first().text == "TELV heading (deg)" && format != 39
        && format != 50 && format != 55 && format != 64) {
        // On device type 5 the roles swap: the heading is hidden and pitch and roll are shown. On
        // the others it is the reverse.
        QCOMPARE(lines.at(0).visible, deviceType != 5);
        QCOMPARE(lines.at(1).visible, deviceType == 5);
        QCOMPARE(lines.at(2).visible, deviceType == 5);
    }
    // The magnetometer lines of the sensor groups exist only for a magnetometer device.
    if (deviceType != 7 && !QList<int>{26, 27, 28, 72}.contains(format))
        QVERIFY(!texts.contains("Magnetometer X (nT)"));
}

// Whole line sets, written out from the tables.
void TestPlotLineSets::lineSets_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("deviceType");
    QTest::addColumn<int>("programType");
    QTest::addColumn<int>("hBarMode");
    QTest::addColumn<int>("hsWave");
    QTest::addColumn<QStringList>("lines");

    // The strings have the form made by described(). Texts are compared character for character,
    // including repeated spaces inside a label.
    const QStringList sensorsMag{
        "TELV heading (deg)|#ff0000|1", "TELV pitch (deg)|#ffaa00|0", "TELV roll (deg)|#8800dd|0",
        "Mag/Acc heading (deg)|#4400ff|1", "Accel pitch (deg)|#ee0022|0",
        "Accel roll (deg)|#006400|0", "Gyro X (deg/s)|#0000ff|0", "Gyro Y (deg/s)|#ff0000|0",
        "Gyro Z (deg/s)|#000000|0", "Accelerometer X (g)|#0000ff|0",
        "Accelerometer Y (g)|#ff0000|0", "Accelerometer Z (g)|#000000|0",
        "Magnetometer X (nT)|#0000ff|0", "Magnetometer Y (nT)|#ff0000|0",
        "Magnetometer Z (nT)|#000000|0", "Magnetic module (nT)|#00cc55|0",
        "Temperature (°C)|#ffaa00|0"};
    QStringList sensorsQuellM{
        "TELV heading (deg)|#ff0000|0", "TELV pitch (deg)|#ffaa00|1", "TELV roll (deg)|#8800dd|1",
        "Accel pitch (deg)|#ee0022|0", "Accel roll (deg)|#006400|0", "Gyro X (deg/s)|#0000ff|0",
        "Gyro Y (deg/s)|#ff0000|0", "Gyro Z (deg/s)|#000000|0", "Accelerometer X (g)|#0000ff|0",
        "Accelerometer Y (g)|#ff0000|0", "Accelerometer Z (g)|#000000|0",
        "Temperature (°C)|#ffaa00|0"};
    // The copy differs from its source in the visibility of the first three lines alone. Writing
    // through the index detaches the copy, so sensorsQuellM keeps its own entries.
    QStringList sensorsVg = sensorsQuellM;
    sensorsVg[0] = "TELV heading (deg)|#ff0000|1";
    sensorsVg[1] = "TELV pitch (deg)|#ffaa00|0";
    sensorsVg[2] = "TELV roll (deg)|#8800dd|0";
    const QStringList position{"Latitude  (deg)|#ee0022|0", "Longitude (deg)|#dd0044|0"};
    const QStringList velocity{"V_N (m/s)|#ff0000|0", "V_E (m/s)|#000000|0", "V_V (m/s)|#0000ff|0"};
    // These GNSS colours hold for the formats that also have position and velocity lines in the
    // rows below; format 11 uses other colours and writes its list out.
    const QStringList gnss{"Latitude GNSS (deg)|#ee0022|0", "Longitude GNSS (deg)|#2f4f4f|0",
                           "Height GNSS (m)|#f0f0f0|0", "Trk_gnd (deg)|#ffaa00|0",
                           "V_N GNSS (m/s)|#00cc55|0", "V_E GNSS (m/s)|#4400ff|0",
                           "V_V GNSS (m/s)|#8800dd|0"};
    const QStringList baro{"Baro Temp. (°C)|#6600ee|0", "Baro Press. (Pa)|#8800dd|0",
                           "Baro Alt. (m)|#4400ff|0"};

    QTest::newRow("0 magnetometer") << 0 << 7 << 60 << 0 << 0 << sensorsMag;
    QTest::newRow("0 QUELLM") << 0 << 5 << 60 << 0 << 0 << sensorsQuellM;
    QTest::newRow("0 VG") << 0 << 2 << 60 << 0 << 0 << sensorsVg;
    // In mode 2 the third position line changes its text to Heave but keeps its colour and its
    // place. The next row uses mode 1 and gets the altitude text, so modes other than 2 do not
    // rename the line.
    QTest::newRow("12 heave mode")
        << 12 << 2 << 60 << 2 << 0
        << sensorsVg + position + QStringList{"Heave (m)|#0000ff|0"} + velocity + gnss + baro;
    QTest::newRow("12 altitude")
        << 12 << 2 << 60 << 1 << 0
        << sensorsVg + position + QStringList{"Altitude (m)|#0000ff|0"} + velocity + gnss + baro;
    // The option replaces the text of the pressure line and leaves the colour #8800dd, so the set
    // still has 12 + 3 + 3 + 7 + 2 = 27 lines.
    QTest::newRow("13 wave")
        << 13 << 2 << 60 << 0 << 1
        << sensorsVg + position + QStringList{"Altitude (m)|#0000ff|0"} + velocity + gnss
               + QStringList{"Wave Height (m)|#8800dd|0", "Baro Alt. (m)|#4400ff|0"};
    const QStringList motionHeave{"Linear motion heave (m)|#ee0022|0",
                                  "Linear motion surge (m)|#2f4f4f|0",
                                  "Linear motion sway  (m)|#0000ff|0",
                                  "Velocity heave (m/s)|#6a5acd|0",
                                  "Velocity surge (m/s)|#cd853f|0",
                                  "Velocity sway  (m/s)|#00bfff|0"};
    // A program type other than 60 leaves two motion lines of six, and mode 0 gives them the
    // altitude texts.
    QTest::newRow("15 Tessary program")
        << 15 << 2 << 222 << 0 << 0
        << sensorsVg
               + QStringList{"Linear motion altitude (m)|#ee0022|0",
                             "Velocity altitude (m/s)|#6a5acd|0"}
               + baro;
    QTest::newRow("15 surge and sway") << 15 << 2 << 60 << 2 << 0 << sensorsVg + motionHeave + baro;
    QTest::newRow("19") << 19 << 7 << 60 << 0 << 0
                        << QStringList{"TELV pitch (deg)|#ffaa00|0", "TELV roll (deg)|#8800dd|0",
                                       "Linear acceleration H_Acc (m/s²)|#ee0022|0",
                                       "Linear acceleration V_Acc (m/s²)|#dd0044|0",
                                       "Heave (cm)|#6600ee|0"};
    // Taken from the magnetometer set with three changes: pitch and roll become visible and the
    // Mag/Acc heading becomes hidden. The TELV heading stays visible, so three lines are shown at
    // first.
    QStringList f39 = sensorsMag;
    f39[1] = "TELV pitch (deg)|#ffaa00|1";
    f39[2] = "TELV roll (deg)|#8800dd|1";
    f39[3] = "Mag/Acc heading (deg)|#4400ff|0";
    QTest::newRow("39 magnetometer") << 39 << 7 << 60 << 0 << 0 << f39;
    // Mode 0 and program 96 would give short, altitude-labelled motion lines elsewhere. Here the
    // full group with heave texts is expected, which shows that neither setting has an effect on
    // this format.
    QTest::newRow("48 whatever the mode")
        << 48 << 7 << 96 << 0 << 0
        << QStringList{"TELV yaw (deg)|#ff0000|1", "TELV pitch (deg)|#ffaa00|0",
                       "TELV roll (deg)|#8800dd|0", "Accelerometer X (m/s)|#0000ff|0",
                       "Accelerometer Y (m/s)|#ff0000|0", "Accelerometer Z (m/s)|#000000|0"}
               + motionHeave;
    // The swapped visibility of device type 5 applies to this format's attitude lines as well,
    // though their values come from the satellite terminal.
    QTest::newRow("49 QUELLM")
        << 49 << 5 << 60 << 0 << 0
        << QStringList{"TELV heading (deg)|#ff0000|0", "TELV pitch (deg)|#ffaa00|1",
                       "TELV roll (deg)|#8800dd|1", "Gyro X (deg/s)|#0000ff|0",
                       "Gyro Y (deg/s)|#c0ff3e|0", "Gyro Z (deg/s)|#000000|0",
                       "Track angle (deg)|#006400|0", "Latitude  (deg)|#7a67ee|0",
                       "Longitude (deg)|#ff8247|0", "Height (m)|#00ffff|0",
                       "V_N (m/s)|#cd5c5c|0", "V_E (m/s)|#836fff|0", "Baro Alt. (m)|#00cc55|0"};
    QTest::newRow("54 wave lines always")
        << 54 << 2 << 60 << 0 << 0
        << sensorsVg
               + QStringList{"Heave (m)|#336600|0", "Baro Alt. (m)|#66ccff|0",
                             "Wave Height (m)|#4400ff|0", "Wave period (s)|#ff9999|0",
                             "Wave direction (deg)|#660033|0"};
    // Device type 5 is chosen to show that the heading stays visible and pitch and roll stay
    // hidden here, contrary to the sensor formats.
    QTest::newRow("64")
        << 64 << 5 << 60 << 2 << 0
        << QStringList{"TELV heading (deg)|#ff0000|1", "TELV pitch (deg)|#ffaa00|0",
                       "TELV roll (deg)|#8800dd|0", "Gyro X (deg/s)|#0000ff|0",
                       "Gyro Y (deg/s)|#c0ff3e|0", "Gyro Z (deg/s)|#000000|0",
                       "V_N (m/s)|#cd5c5c|0", "V_E (m/s)|#836fff|0", "V_V (m/s)|#006400|0",
                       "Latitude GNSS (deg)|#7a67ee|0", "Longitude GNSS(deg)|#ff8247|0",
                       "Altitude GNSS (m)|#00ffff|0"};
    // This format has a separate Heave line, and its altitude line keeps its text in mode 2.
    QTest::newRow("66 altitude in heave mode")
        << 66 << 2 << 60 << 2 << 0
        << sensorsVg + position + QStringList{"Altitude (m)|#0000ff|0"} + velocity
               + QStringList{"Heave (m)|#336600|0", "Wave Height (m)|#4400ff|0",
                             "Wave period (s)|#ff9999|0", "Wave direction (deg)|#660033|0"}
               + gnss + QStringList{"Heading GNSS (deg)|#ff0000|0"};
    QTest::newRow("18 heave") << 18 << 2 << 60 << 2 << 0
                              << sensorsVg.mid(0, 3)
                                     + QStringList{"Temperature (°C)|#ffaa00|0",
                                                   "Heave (m)|#6600ee|0"};
    QTest::newRow("26 IMU")
        << 26 << 7 << 60 << 0 << 0
        << QStringList{"Gyro X (deg/s)|#0000ff|1", "Gyro Y (deg/s)|#ff0000|1",
                       "Gyro Z (deg/s)|#000000|1", "Accelerometer X (g)|#336600|0",
                       "Accelerometer Y (g)|#66ccff|0", "Accelerometer Z (g)|#660033|0",
                       "Magnetometer X (nT)|#0099cc|0", "Magnetometer Y (nT)|#9900ff|0",
                       "Magnetometer Z (nT)|#666699|0", "Magnetic module (nT)|#00cc55|0",
                       "Temperature (°C)|#ffaa00|0", "Baro Temp.  (°C)|#6600ee|0",
                       "Baro Press. (Pa)|#66ccff|0"};
    // Latitude, longitude and track have the same colours as in the shared list, but the height
    // and the three velocities differ, for instance #0000ff instead of #f0f0f0 for the height.
    QTest::newRow("11 sensors GNSS colours")
        << 11 << 2 << 60 << 0 << 0
        << sensorsVg
               + QStringList{"Latitude GNSS (deg)|#ee0022|0", "Longitude GNSS (deg)|#2f4f4f|0",
                             "Height GNSS (m)|#0000ff|0", "Trk_gnd (deg)|#ffaa00|0",
                             "V_N GNSS (m/s)|#ff0000|0", "V_E GNSS (m/s)|#000000|0",
                             "V_V GNSS (m/s)|#0000ff|0"}
               + baro;
    QTest::newRow("75") << 75 << 7 << 60 << 0 << 0
                        << QStringList{"TELV pitch (deg)|#ffaa00|1", "TELV roll (deg)|#8800dd|1"};
    QTest::newRow("78") << 78 << 7 << 60 << 0 << 0
                        << QStringList{"X rate (deg/s)|#ff0000|1", "Y rate (deg/s)|#4400ff|1"};
}

void TestPlotLineSets::lineSets()
{
    QFETCH(int, format);
    QFETCH(int, deviceType);
    QFETCH(int, programType);
    QFETCH(int, hBarMode);
    QFETCH(int, hsWave);
    QFETCH(QStringList, lines);
    // The whole list is compared at once, so a line that is missing, added or moved fails just
    // like a wrong colour.
    QCOMPARE(described(specs(deviceType, programType, format, hBarMode, hsWave)), lines);
}

void TestPlotLineSets::positionLines_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QStringList>("lines");
    const QStringList both{"Position Rel. (m)|#ff0000|1", "GNSS pos. (m)|#00ffff|1"};
    for (int f : {11, 12, 13, 15, 24, 29, 30, 31, 32, 36, 37, 40, 43, 53, 66})
        QTest::addRow("%d", f) << f << both;
    // The field lists of these formats contain a position but no GNSS coordinates, so the first of
    // the two lines is left by itself.
    for (int f : {14, 20, 21, 42, 49})
        QTest::addRow("%d", f) << f << both.mid(0, 1);
    // The reverse case: GNSS coordinates are in the field list, but no position of the device's
    // own.
    QTest::newRow("64") << 64 << both.mid(1);
    for (int f : {0, 16, 46, 74, 200})
        QTest::addRow("%d", f) << f << QStringList();
}

void TestPlotLineSets::positionLines()
{
    QFETCH(int, format);
    QFETCH(QStringList, lines);
    // The format is the sole input; device type, program type and heave mode play no part in the
    // position lines.
    QCOMPARE(described(plotPositionLineSpecs(quint8(format))), lines);
}

void TestPlotLineSets::adcLines()
{
    const QStringList lines = described(plotAdcLineSpecs());
    // Nine sensor axes, eight slow slots, the extra slot, the raw slow word and the zero make
    // twenty, in that order.
    QCOMPARE(lines.size(), 20);
    QCOMPARE(lines.at(0), "Gyro X (code)|#0000ff|1");
    QCOMPARE(lines.at(2), "Gyro Z (code)|#000000|1");
    QCOMPARE(lines.at(3), "Accelerometer X (code)|#0000ff|0");
    QCOMPARE(lines.at(8), "Magnetometer Z (code)|#000000|0");
    QCOMPARE(lines.at(9), "Temperature GX (code)|#aa00ff|0");
    QCOMPARE(lines.at(17), "Temperature MZ (code)|#00ffaa|0");
    QCOMPARE(lines.at(18), "Temperature common (code)|#dd0044|0");
    QCOMPARE(lines.at(19), "Zero (code)|#00cc55|0");

    P_Data d = zeroPData();
    // Each group has its own range of numbers, and the gyro codes are negative, so swapped groups,
    // swapped axes and a lost sign all change the result.
    for (int i = 0; i < 3; ++i) {
        d.rawGyro[i] = -100 - i;
        d.rawAcc[i] = 200 + i;
        d.rawMag[i] = 300 + i;
    }
    for (int i = 0; i < 8; ++i)
        d.slowSlot[i] = 400 + i;
    d.slowSlotExtra = 408;
    d.slowWordRaw = 409;
    d.adcZero = -7;
    const PlotLineValues v = plotAdcLineValues(d);
    const QList<double> expected{-100, -101, -102, 200, 201, 202, 300, 301, 302, 400,
                                 401,  402,  403,  404, 405, 406, 407, 408, 409, -7};
    QCOMPARE(QList<double>(v.begin(), v.end()), expected);
}

// Every format, each device type and program type: each line's value is its tabled field.
void TestPlotLineSets::samples_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("deviceType");
    QTest::addColumn<int>("programType");
    // Two program types are enough here, one with surge and sway and one without, which makes six
    // rows for an entry of the count table.
    for (const Count &c : kCounts)
        for (int device : {2, 5, 7})
            for (int program : {60, 96})
                QTest::addRow("f%d d%d p%d", c.format, device, program)
                    << c.format << device << program;
}

void TestPlotLineSets::samples()
{
    QFETCH(int, format);
    QFETCH(int, deviceType);
    QFETCH(int, programType);
    QHash<QString, double> values;
    const P_Data d = distinctRecord(&values);
    // Heave mode and the wave option change texts only, never which field feeds a line.
    QScopedPointer<PParam> p(makeParams(deviceType, 2, 1));
    const auto context = PlotLineContext::from(*p, quint8(programType), quint8(format));
    const PlotLineValues got = plotLineValues(d, context, quint8(format));

    const QStringList fields = fieldsOf(format, deviceType == 7, programType == 60);
    // The number of values is compared with the field table and then with the specs for the same
    // context. Only if all three agree does value i belong to line i.
    QCOMPARE(got.size(), fields.size());
    QCOMPARE(got.size(), plotLineSpecs(context, quint8(format)).size());
    for (int i = 0; i < fields.size(); ++i) {
        QString name = fields.at(i);
        const bool negated = name.startsWith('-');
        if (negated)
            name.remove(0, 1);
        // QHash::value returns 0 for an unknown key, so without this check a misspelt field name
        // would surface as a puzzling wrong number.
        QVERIFY2(values.contains(name), qPrintable(name));
        // For format 73 with a magnetometer, entry 4 is "-accelPitch". The mark is cut off, the
        // stored value is 108.5 and the line must hold -108.5.
        QCOMPARE(got.at(i), negated ? -values.value(name) : values.value(name));
    }
}

// The samples' edge cases, by the position of the line.
void TestPlotLineSets::sampleEdges_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("deviceType");
    QTest::addColumn<int>("programType");
    QTest::addColumn<int>("hBarMode");
    QTest::addColumn<int>("hsWave");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("field");

    QTest::newRow("0 fourth from magAccHeading")
        << 0 << 7 << 60 << 0 << 0 << 3 << "Mag/Acc heading (deg)" << "magAccHeading";
    QTest::newRow("0 last from temperature")
        << 0 << 7 << 60 << 0 << 0 << 16 << "Temperature (°C)" << "temperature";
    QTest::newRow("0 VG fourth from accelPitch")
        << 0 << 2 << 60 << 0 << 0 << 3 << "Accel pitch (deg)" << "accelPitch";
    QTest::newRow("0 QUELLM fourth from accelPitch")
        << 0 << 5 << 60 << 0 << 0 << 3 << "Accel pitch (deg)" << "accelPitch";
    // A magnetometer device has 17 sensor lines at indices 0 to 16, so the motion group starts at
    // 17. Program 96 keeps two motion lines, which puts the heave velocity at 18 and the first
    // barometer line at 19. A surge and sway group would push the barometer to 23.
    QTest::newRow("15 INS heave after temperature")
        << 15 << 7 << 96 << 0 << 0 << 17 << "Linear motion altitude (m)" << "heave";
    QTest::newRow("15 INS heave velocity next")
        << 15 << 7 << 96 << 0 << 0 << 18 << "Velocity altitude (m/s)" << "heaveVelocity";
    QTest::newRow("15 INS baro follows")
        << 15 << 7 << 96 << 0 << 0 << 19 << "Baro Temp. (°C)" << "baroTemperature";
    // After 17 sensor lines come latitude at 17, longitude at 18 and the altitude at 19. The label
    // reads Heave, but the value is still the altitude field.
    QTest::newRow("12 heave line from altitude")
        << 12 << 7 << 60 << 2 << 0 << 19 << "Heave (m)" << "altitude";
    // 17 sensor, 3 position, 3 velocity and 7 GNSS lines precede this one, hence index 30.
    QTest::newRow("13 wave height from pressure")
        << 13 << 7 << 60 << 0 << 1 << 30 << "Wave Height (m)" << "baroPressure";
    QTest::newRow("21 third last latitude")
        << 21 << 7 << 60 << 0 << 0 << 10 << "Latitude  (deg)" << "latitude";
    QTest::newRow("21 last altitude")
        << 21 << 7 << 60 << 0 << 0 << 12 << "Altitude (m)" << "altitude";
    // The magnetometer heading takes index 3, so the accelerometer pitch is at 4 and negated. In
    // the next row, without a magnetometer, it moves up to 3 and keeps its sign.
    QTest::newRow("73 fifth negated")
        << 73 << 7 << 60 << 0 << 0 << 4 << "Accel pitch (deg)" << "-accelPitch";
    QTest::newRow("73 VG fourth plain")
        << 73 << 2 << 60 << 0 << 0 << 3 << "Accel pitch (deg)" << "accelPitch";
    QTest::newRow("49 height int")
        << 49 << 7 << 60 << 0 << 0 << 9 << "Height (m)" << "satcomHeight";
    QTest::newRow("49 heading from satcom")
        << 49 << 7 << 60 << 0 << 0 << 0 << "TELV heading (deg)" << "satcomHeading";
}

void TestPlotLineSets::sampleEdges()
{
    QFETCH(int, format);
    QFETCH(int, deviceType);
    QFETCH(int, programType);
    QFETCH(int, hBarMode);
    QFETCH(int, hsWave);
    QFETCH(int, index);
    QFETCH(QString, text);
    QFETCH(QString, field);
    QHash<QString, double> values;
    const P_Data d = distinctRecord(&values);
    QScopedPointer<PParam> p(makeParams(deviceType, hBarMode, hsWave));
    const auto context = PlotLineContext::from(*p, quint8(programType), quint8(format));
    // Text and value are read at the same index from the same context, which ties the label a user
    // sees to the field that feeds it. The index has to lie within the set, as at() does not
    // tolerate one outside.
    QCOMPARE(plotLineSpecs(context, quint8(format)).at(index).text, text);
    const bool negated = field.startsWith('-');
    const double expected = negated ? -values.value(field.mid(1)) : values.value(field);
    QCOMPARE(plotLineValues(d, context, quint8(format)).at(index), expected);
    // Makes sure that the expected value really is the negative height from distinctRecord, so
    // that the comparison above has tested a negative number.
    if (field == "satcomHeight")
        QCOMPARE(expected, -5.0);
}

// Through a plot: each call appends, a format without a set adds nothing, a sample fed with
// another format's set than the one built is clipped to the lines that exist.
void TestPlotLineSets::plotBuildsAndFeeds()
{
    QScopedPointer<PParam> p(makeParams(7));
    VistrelPlot plot;
    plot.setUpdateMode(VistrelPlot::UpdateByCaller);
    // Formats 46 and 74 draw their curves from content flags in a kernel, and here the kernel is
    // null; 1 and 200 have no set at all.
    for (int f : {1, 46, 74, 200})
        plot.createLines(nullptr, *p, 60, quint8(f));
    QCOMPARE(plot.lineCount(), 0);
    plot.createLines(nullptr, *p, 60, 0);
    plot.createLines(nullptr, *p, 60, 0);
    QCOMPARE(plot.lineCount(), 34);
    QCOMPARE(plot.lines().at(17).name, plot.lines().at(0).name);
    plot.removeLines();

    plot.createLines(nullptr, *p, 60, 2);
    QHash<QString, double> values;
    const P_Data d = distinctRecord(&values);
    // The first four of the 17 values land on the four lines, and the other 13 are dropped without
    // adding lines.
    plot.addData(1.0, d, *p, 60, 0, nullptr);  // 17 values for 4 lines
    plot.addData(2.0, d, *p, 60, 2, nullptr);
    plot.addData(3.0, d, *p, 60, 200, nullptr);
    QCOMPARE(plot.lineCount(), 4);
    // The samples at 1.0 and 2.0 each leave a point, while the one at 3.0 is of a format without
    // values and leaves none.
    for (const auto &line : plot.lines())
        QCOMPARE(line.points.size(), 2);
    QCOMPARE(plot.lines().at(3).points.at(1), QPointF(2.0, values.value("temperature")));
    plot.removeLines();

    plot.createPositionLines(60, 13);
    QCOMPARE(plot.lineCount(), 2);
    plot.removeLines();
    plot.createAdcLines(0);
    QCOMPARE(plot.lineCount(), 20);
    plot.addAdcData(0.5, d, 0);
    QCOMPARE(plot.lines().at(19).points.size(), 1);
}

// The class is declared with Q_OBJECT in a source file, so the moc output must be included below
// for its slots to be found.
QTEST_MAIN(TestPlotLineSets)
#include "tst_plotlinesets.moc"

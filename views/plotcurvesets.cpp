/*
 * Turns the content flags of a configurable packet into a list of curves and, for each record,
 * into the numbers that go with them. Two constant tables pair a condition with captions and small
 * field readers. The spec and value functions filter the same table with the same test, so a
 * caller must give both the same flags and device kind. Table order fixes a curve's index and,
 * through the palette, its colour. The user-defined-data side keeps a per-thread list of readers
 * between records, while the VAPK side walks its short table on every call.
 */
#include "views/plotcurvesets.h"

#include "decoding/p_data.h"
#include "udd/uddcontentflags.h"
#include "udd/vapkcontentflags.h"

#include <QCoreApplication>

#include <initializer_list>

namespace {

using Field = double (*)(const P_Data &);

// Makes a captureless lambda, which converts to the plain function pointer Field. The argument is
// pasted after the dot, so F(gyro[0]) can index an array member, and the cast brings integer and
// floating members to one type.
#define F(expr) [](const P_Data &d) -> double { return double(d.expr); }

struct Curve
{
    // Source text, not yet translated: QT_TRANSLATE_NOOP only marks it for extraction, and
    // translated() looks it up when the specs are built.
    const char *text;
    Field field;
};

// A group of curves exists when its flag is set, with a second flag when one is named, and
// on a magnetometer device when it asks for one.
struct UddGroup
{
    int flag;
    // -1 means no second flag. holds() checks the sign before it asks for the flag, so a negative
    // number never reaches the lookup.
    int alsoFlag;
    // True makes the group depend on the caller's magDevice as well; false leaves the device kind
    // without a say.
    bool magDevice;
    // An initializer_list only refers to its array. The arrays here live as long as the
    // namespace-scope table; a group assigned from a temporary list would be left dangling.
    std::initializer_list<Curve> curves;
};

// The order of groups and curves is the curve index, so inserting a row shifts the later curves
// and their colours. With only flags 3 and 6 set, the TELV angles take 0 to 2, the accelerometer
// angles 3 and 4, and the accelerometer axes 5 to 7. Setting flag 7 on a magnetometer device puts
// Mag/Acc heading at 3 and moves the rest up by one. A field may occur twice: height comes with
// flag 11 and again with flag 18.
const UddGroup kUddGroups[] = {
    {3, -1, false,
     {{QT_TRANSLATE_NOOP("VistrelPlot", "TELV heading (deg)"), F(heading)},
      {QT_TRANSLATE_NOOP("VistrelPlot", "TELV pitch (deg)"), F(pitch)},
      {QT_TRANSLATE_NOOP("VistrelPlot", "TELV roll (deg)"), F(roll)}}},
    {6, 7, true, {{QT_TRANSLATE_NOOP("VistrelPlot", "Mag/Acc heading (deg)"), F(magAccHeading)}}},
    {6, -1, false,
     {{QT_TRANSLATE_NOOP("VistrelPlot", "Accel pitch (deg)"), F(magAccPitch)},
      {QT_TRANSLATE_NOOP("VistrelPlot", "Accel roll (deg)"), F(magAccRoll)}}},
    {5, -1, false,
     {{QT_TRANSLATE_NOOP("VistrelPlot", "Gyro X (deg/s)"), F(gyro[0])},
      {QT_TRANSLATE_NOOP("VistrelPlot", "Gyro Y (deg/s)"), F(gyro[1])},
      {QT_TRANSLATE_NOOP("VistrelPlot", "Gyro Z (deg/s)"), F(gyro[2])}}},
    {10, -1, false,
     {{QT_TRANSLATE_NOOP("VistrelPlot", "Gyro X Filtered (deg/s)"), F(gyroFiltered[0])},
      {QT_TRANSLATE_NOOP("VistrelPlot", "Gyro Y Filtered (deg/s)"), F(gyroFiltered[1])},
      {QT_TRANSLATE_NOOP("VistrelPlot", "Gyro Z Filtered (deg/s)"), F(gyroFiltered[2])}}},
    {6, -1, false,
     {{QT_TRANSLATE_NOOP("VistrelPlot", "Accelerometer X (g)"), F(acc[0])},
      {QT_TRANSLATE_NOOP("VistrelPlot", "Accelerometer Y (g)"), F(acc[1])},
      {QT_TRANSLATE_NOOP("VistrelPlot", "Accelerometer Z (g)"), F(acc[2])}}},
    {7, -1, true,
     {{QT_TRANSLATE_NOOP("VistrelPlot", "Magnetometer X (nT)"), F(mag[0])},
      {QT_TRANSLATE_NOOP("VistrelPlot", "Magnetometer Y (nT)"), F(mag[1])},
      {QT_TRANSLATE_NOOP("VistrelPlot", "Magnetometer Z (nT)"), F(mag[2])},
      {QT_TRANSLATE_NOOP("VistrelPlot", "Magnetic module (nT)"), F(magModulus)}}},
    {27, -1, false, {{QT_TRANSLATE_NOOP("VistrelPlot", "Temperature (°C)"), F(temperature)}}},
    {11, -1, false,
     {{QT_TRANSLATE_NOOP("VistrelPlot", "Latitude  (deg)"), F(latitude)},
      {QT_TRANSLATE_NOOP("VistrelPlot", "Longitude (deg)"), F(longitude)},
      {QT_TRANSLATE_NOOP("VistrelPlot", "Altitude (m)"), F(height)}}},
    {12, -1, false,
     {{QT_TRANSLATE_NOOP("VistrelPlot", "V_N (m/s)"), F(velNorth)},
      {QT_TRANSLATE_NOOP("VistrelPlot", "V_E (m/s)"), F(velEast)},
      {QT_TRANSLATE_NOOP("VistrelPlot", "V_V (m/s)"), F(velUp)}}},
    {13, -1, false, {{QT_TRANSLATE_NOOP("VistrelPlot", "Linear motion heave (m)"), F(heave)}}},
    {15, -1, false,
     {{QT_TRANSLATE_NOOP("VistrelPlot", "Linear motion surge (m)"), F(surge)},
      {QT_TRANSLATE_NOOP("VistrelPlot", "Linear motion sway  (m)"), F(sway)}}},
    {14, -1, false, {{QT_TRANSLATE_NOOP("VistrelPlot", "Velocity heave (m/s)"), F(heaveVelocity)}}},
    {16, -1, false,
     {{QT_TRANSLATE_NOOP("VistrelPlot", "Velocity surge (m/s)"), F(surgeVelocity)},
      {QT_TRANSLATE_NOOP("VistrelPlot", "Velocity sway  (m/s)"), F(swayVelocity)}}},
    {17, -1, false, {{QT_TRANSLATE_NOOP("VistrelPlot", "Wave Height (m)"), F(hsWave)}}},
    {18, -1, false,
     {{QT_TRANSLATE_NOOP("VistrelPlot", "Altitude (m)"), F(height)},
      {QT_TRANSLATE_NOOP("VistrelPlot", "V_Up (m/s)"), F(velUp)}}},
    {19, -1, false,
     {{QT_TRANSLATE_NOOP("VistrelPlot", "Latitude GNSS (deg)"), F(gnssLat)},
      {QT_TRANSLATE_NOOP("VistrelPlot", "Longitude GNSS (deg)"), F(gnssLon)},
      {QT_TRANSLATE_NOOP("VistrelPlot", "Height GNSS (m)"), F(gnssHeight)}}},
    {20, -1, false,
     {{QT_TRANSLATE_NOOP("VistrelPlot", "Trk_gnd (deg)"), F(gnssTrack)},
      {QT_TRANSLATE_NOOP("VistrelPlot", "V_N GNSS (m/s)"), F(gnssVelNorth)},
      {QT_TRANSLATE_NOOP("VistrelPlot", "V_E GNSS (m/s)"), F(gnssVelEast)},
      {QT_TRANSLATE_NOOP("VistrelPlot", "V_V GNSS (m/s)"), F(gnssVelUp)}}},
    {21, -1, false, {{QT_TRANSLATE_NOOP("VistrelPlot", "Heading GNSS (deg)"), F(gnssHeading)}}},
    {8, -1, false,
     {{QT_TRANSLATE_NOOP("VistrelPlot", "Baro Press. (Pa)"), F(baroPressure)},
      {QT_TRANSLATE_NOOP("VistrelPlot", "Baro Alt.   (m)"), F(baroHeight)}}},
    {9, -1, false, {{QT_TRANSLATE_NOOP("VistrelPlot", "Diff. Press. (mbar)"), F(diffPressure)}}},
    {29, -1, false, {{QT_TRANSLATE_NOOP("VistrelPlot", "Odometer (m)"), F(odometer)}}},
    {30, -1, false, {{QT_TRANSLATE_NOOP("VistrelPlot", "Air Speed (kt)"), F(airSpeed)}}},
    {31, -1, false,
     {{QT_TRANSLATE_NOOP("VistrelPlot", "N_Wind (kt)"), F(windNorth)},
      {QT_TRANSLATE_NOOP("VistrelPlot", "E_Wind (kt)"), F(windEast)}}},
    {32, -1, false,
     {{QT_TRANSLATE_NOOP("VistrelPlot", "ExtPos_Lat (deg)"), F(extLat)},
      {QT_TRANSLATE_NOOP("VistrelPlot", "ExtPos_Long (deg)"), F(extLon)},
      {QT_TRANSLATE_NOOP("VistrelPlot", "ExtPos_Alt (m)"), F(extAlt)}}},
    {33, -1, false, {{QT_TRANSLATE_NOOP("VistrelPlot", "Dopp_Shift (cm/s)"), F(dopplerShift)}}},
    {35, -1, false, {{QT_TRANSLATE_NOOP("VistrelPlot", "Ext_Heading (deg)"), F(extHeading)}}},
    {36, -1, false,
     {{QT_TRANSLATE_NOOP("VistrelPlot", "Ext_Pitch (deg)"), F(extPitch)},
      {QT_TRANSLATE_NOOP("VistrelPlot", "Ext_Roll (deg)"), F(extRoll)}}},
    {37, -1, false,
     {{QT_TRANSLATE_NOOP("VistrelPlot", "AAD_Temperature (°C)"), F(ambientAir[0])},
      {QT_TRANSLATE_NOOP("VistrelPlot", "AAD_Altitude (m)"), F(ambientAir[1])},
      {QT_TRANSLATE_NOOP("VistrelPlot", "AAD_Pressure (Pa)"), F(ambientAirWord)}}},
    {38, -1, false, {{QT_TRANSLATE_NOOP("VistrelPlot", "Ext_Alt (m)"), F(extAltitude)}}},
    {39, -1, false, {{QT_TRANSLATE_NOOP("VistrelPlot", "WavePeakDirection (deg)"), F(waveDirection)}}},
    {40, -1, false, {{QT_TRANSLATE_NOOP("VistrelPlot", "WavePeakPeriod (s)"), F(tWave)}}},
    {41, -1, false,
     {{QT_TRANSLATE_NOOP("VistrelPlot", "H_wave (m)"), F(hWave)},
      {QT_TRANSLATE_NOOP("VistrelPlot", "H_max (m)"), F(hWaveMax)}}},
    {42, -1, false,
     {{QT_TRANSLATE_NOOP("VistrelPlot", "WaveMeanDirection (deg)"), F(waveAdditional[0])},
      {QT_TRANSLATE_NOOP("VistrelPlot", "WaveMeanPeriod (s)"), F(waveAdditional[1])}}},
    {43, -1, false,
     {{QT_TRANSLATE_NOOP("VistrelPlot", "WavePeakDirectionSwell (deg)"), F(swellWave[0])},
      {QT_TRANSLATE_NOOP("VistrelPlot", "WavePeakPeriodSwell (s)"), F(swellWave[1])},
      {QT_TRANSLATE_NOOP("VistrelPlot", "WaveHeightSwell (m)"), F(swellWave[2])}}},
    {44, -1, false,
     {{QT_TRANSLATE_NOOP("VistrelPlot", "WavePeakDirectionWind (deg)"), F(windWave[0])},
      {QT_TRANSLATE_NOOP("VistrelPlot", "WavePeakPeriodWind (s)"), F(windWave[1])},
      {QT_TRANSLATE_NOOP("VistrelPlot", "WaveHeightWind (m)"), F(windWave[2])}}},
    {45, -1, false, {{QT_TRANSLATE_NOOP("VistrelPlot", "Static pressure (Pa)"), F(staticPressure)}}},
    {46, -1, false, {{QT_TRANSLATE_NOOP("VistrelPlot", "Dynamic pressure (Pa)"), F(dynamicPressure)}}},
    {47, -1, false, {{QT_TRANSLATE_NOOP("VistrelPlot", "Ratio of pressures"), F(staticToTotalPressure)}}},
    {48, -1, false, {{QT_TRANSLATE_NOOP("VistrelPlot", "Pressure altitude (m)"), F(pressureAltitude)}}},
    {49, -1, false,
     {{QT_TRANSLATE_NOOP("VistrelPlot", "Baro-corr. pressure altitude (m)"), F(baroCorrectedAltitude)}}},
    {50, -1, false, {{QT_TRANSLATE_NOOP("VistrelPlot", "Calibrated airspeed (m/s)"), F(calibratedAirspeed)}}},
    {51, -1, false, {{QT_TRANSLATE_NOOP("VistrelPlot", "True airspeed (m/s)"), F(trueAirspeed)}}},
    {52, -1, false, {{QT_TRANSLATE_NOOP("VistrelPlot", "Mach number (M)"), F(machNumber)}}},
    {53, -1, false, {{QT_TRANSLATE_NOOP("VistrelPlot", "True angle of attack (deg)"), F(trueAngleOfAttack)}}},
    {54, -1, false, {{QT_TRANSLATE_NOOP("VistrelPlot", "Rate of climb (m/s)"), F(rateOfClimb)}}},
    {55, -1, false,
     {{QT_TRANSLATE_NOOP("VistrelPlot", "East wind (m/s)"), F(windSpeed[0])},
      {QT_TRANSLATE_NOOP("VistrelPlot", "North wind (m/s)"), F(windSpeed[1])},
      {QT_TRANSLATE_NOOP("VistrelPlot", "Vertical wind (m/s)"), F(windSpeed[2])}}},
    {56, -1, false, {{QT_TRANSLATE_NOOP("VistrelPlot", "Air density (kg/m3)"), F(airDensity)}}},
    {57, -1, false, {{QT_TRANSLATE_NOOP("VistrelPlot", "Air temperature (°C)"), F(outsideAirTemperature)}}},
};

// The VAPK groups by item kind. The accelerometer axes are shown only when no gyro data
// comes with them, so a packet of both opens on the gyro curves.
enum class VapkState : quint8 { Hidden, Shown, ShownWithoutGyro };

struct VapkCurve
{
    const char *text;
    Field field;
    // Decides only whether the curve starts visible. A hidden curve still has its place and its
    // value.
    VapkState state;
};

struct VapkGroup
{
    int kind;
    std::initializer_list<VapkCurve> curves;
};

// Gyro stands before accelerometer, so with both present the gyro axes are curves 0 to 2 and
// shown, the accelerometer axes 3 to 5 and hidden, and the two angles 6 and 7. Without gyro data
// the accelerometer axes move to 0 to 2 and are shown.
const VapkGroup kVapkGroups[] = {
    {3,
     {{QT_TRANSLATE_NOOP("VistrelPlot", "Gyro X (deg/s)"), F(gyro[0]), VapkState::Shown},
      {QT_TRANSLATE_NOOP("VistrelPlot", "Gyro Y (deg/s)"), F(gyro[1]), VapkState::Shown},
      {QT_TRANSLATE_NOOP("VistrelPlot", "Gyro Z (deg/s)"), F(gyro[2]), VapkState::Shown}}},
    {2,
     {{QT_TRANSLATE_NOOP("VistrelPlot", "Accelerometer X (g)"), F(acc[0]), VapkState::ShownWithoutGyro},
      {QT_TRANSLATE_NOOP("VistrelPlot", "Accelerometer Y (g)"), F(acc[1]), VapkState::ShownWithoutGyro},
      {QT_TRANSLATE_NOOP("VistrelPlot", "Accelerometer Z (g)"), F(acc[2]), VapkState::ShownWithoutGyro},
      {QT_TRANSLATE_NOOP("VistrelPlot", "Accel pitch (deg)"), F(magAccPitch), VapkState::Hidden},
      {QT_TRANSLATE_NOOP("VistrelPlot", "Accel roll (deg)"), F(magAccRoll), VapkState::Hidden}}},
    {0, {{QT_TRANSLATE_NOOP("VistrelPlot", "Temperature (°C)"), F(temperature), VapkState::Hidden}}},
};

#undef F

// The one test for specs and values alike. For the group {6, 7, true} flags 6 and 7 must both be
// set and magDevice must be true; for {6, -1, false} flag 6 is enough.
bool holds(const UddGroup &g, const UddContentFlags &flags, bool magDevice)
{
    return flags.flag(g.flag) && (g.alsoFlag < 0 || flags.flag(g.alsoFlag)) && (!g.magDevice || magDevice);
}

// Maps the table's kind numbers to the named queries of the flags. A new kind needs a case here as
// well as a group, because the default answers false and the group would then silently yield
// neither curves nor values.
bool hasKind(const VapkContentFlags &flags, int kind)
{
    switch (kind) {
    case 0:
        return flags.hasTemperature();
    case 1:
        return flags.hasUswVinp();
    case 2:
        return flags.hasAccelHR();
    case 3:
        return flags.hasGyroHR();
    default:
        return false;
    }
}

// Indexes past the end share the last colour instead of reading outside the vector. The
// user-defined-data table holds 88 curves in all, so even with every group present the 89 entries
// suffice; a table grown beyond that would repeat the last one.
QColor paletteEntry(int k)
{
    const QVector<QColor> &palette = plotCurvePalette();
    return k < palette.size() ? palette[k] : palette.last();
}

QString translated(const char *text)
{
    // The context must be the one given to QT_TRANSLATE_NOOP, or the lookup finds nothing and
    // returns the source text. The result is fixed at this moment, so specs built before a
    // language change keep their old captions.
    return QCoreApplication::translate("VistrelPlot", text);
}

} // namespace

const QVector<QColor> &plotCurvePalette()
{
    // Built once, on the first call, and kept for the life of the program, so the returned
    // reference stays valid. Colours repeat within the list: entries 0, 40 and 88 are all #0000FF,
    // so a colour does not identify a curve.
    static const QVector<QColor> palette = [] {
        static const char *const kNames[] = {
            "#0000FF", "#FF0000", "#00FF00", "#00FFFF", "#006400", "#FFFF00", "#A0522D", "#FF1493", "#9400D3", "#8B8B83",
            "#7A67EE", "#C1FFC1", "#C0FF3E", "#FF6A6A", "#B0C4DE", "#2F4F4F", "#660033", "#0099cc", "#ff9999", "#00cc55",
            "#f0f0f0", "#000080", "#CD5C5C", "#836FFF", "#000000", "#C0FF3E", "#8B658B", "#FF8247", "#FF3030", "#00FF7F",
            "#FF82AB", "#551A8B", "#008B8B", "#C1FFC1", "#FF1493", "#A0522D", "#006400", "#00FFFF", "#00FF00", "#FF0000",
            "#0000FF", "#E6E6FA", "#FFDAB9", "#8B8378", "#9400D3", "#8B8B83", "#7A67EE", "#C1FFC1", "#000000", "#C0FF3E",
            "#8B658B", "#FF8247", "#FF3030", "#00FF7F", "#FF82AB", "#551A8B", "#006400", "#00FFFF", "#00FF00", "#FF0000",
            "#C0FF3E", "#FF6A6A", "#B0C4DE", "#2F4F4F", "#660033", "#0099cc", "#ff9999", "#00cc55", "#f0f0f0", "#000080",
            "#CD5C5C", "#836FFF", "#000000", "#C0FF3E", "#8B658B", "#FF8247", "#FF3030", "#00FF7F", "#FF82AB", "#551A8B",
            "#008B8B", "#C1FFC1", "#FF1493", "#A0522D", "#006400", "#00FFFF", "#00FF00", "#FF0000", "#0000FF"};
        QVector<QColor> out;
        out.reserve(int(std::size(kNames)));
        for (const char *name : kNames)
            out << QColor(QLatin1String(name));
        return out;
    }();
    return palette;
}

// Walks the groups in table order and adds the curves of those that hold. Every curve starts
// hidden here, unlike the VAPK set; flags that match no group give an empty vector.
QVector<PlotLineSpec> uddCurveSpecs(const UddContentFlags &flags, bool magDevice)
{
    QVector<PlotLineSpec> out;
    for (const UddGroup &g : kUddGroups) {
        if (!holds(g, flags, magDevice))
            continue;
        // The colour index is the size before this curve is appended, so colours run on across
        // groups and skipped groups use none up.
        for (const Curve &c : g.curves)
            out << PlotLineSpec{translated(c.text), paletteEntry(out.size()), false};
    }
    return out;
}

void uddCurveValues(const P_Data &data, const UddContentFlags &flags, bool magDevice, PlotCurveValues &out)
{
    // A recording keeps its flags for every record: the fields of its curves are looked up
    // when the flags change, not walked through every group at every record.
    struct Fields
    {
        // Forces the lookup on a thread's first call; otherwise flags equal to a
        // default-constructed object would match the empty list and give no values.
        bool valid = false;
        bool magDevice = false;
        UddContentFlags flags;
        // Readers in curve order. The inline room for 96 covers the table's 88 curves, so no heap
        // memory is needed.
        QVarLengthArray<Field, 96> fields;
    };
    // Each thread has its own cache, so no lock is needed. Callers on one thread share it: two
    // sources with different flags that take turns give correct values but rebuild the list at
    // every switch.
    thread_local Fields last;
    // Both inputs of holds() are part of the key. Leaving out magDevice would keep the
    // magnetometer readers after a change of device and shift the values against their curves.
    if (!last.valid || last.magDevice != magDevice || last.flags != flags) {
        last.fields.clear();
        for (const UddGroup &g : kUddGroups) {
            if (!holds(g, flags, magDevice))
                continue;
            for (const Curve &c : g.curves)
                last.fields.append(c.field);
        }
        last.flags = flags;
        last.magDevice = magDevice;
        last.valid = true;
    }
    // Sized to the curve count before writing through the raw pointer; values left from the
    // previous record are all overwritten.
    out.resize(last.fields.size());
    double *value = out.data();
    for (const Field field : last.fields)
        *value++ = field(data);
}

// Differs from the user-defined-data set in taking the starting visibility from the table.
// Temperature and the accelerometer angles start hidden, so a packet with temperature alone has
// one curve and shows none.
QVector<PlotLineSpec> vapkCurveSpecs(const VapkContentFlags &flags)
{
    QVector<PlotLineSpec> out;
    for (const VapkGroup &g : kVapkGroups) {
        if (!hasKind(flags, g.kind))
            continue;
        for (const VapkCurve &c : g.curves) {
            // The gyro test is made on the flags, not on the curves added so far, so it does not
            // depend on the order of the groups.
            const bool visible = c.state == VapkState::Shown
                                 || (c.state == VapkState::ShownWithoutGyro && !flags.hasGyroHR());
            out << PlotLineSpec{translated(c.text), paletteEntry(out.size()), visible};
        }
    }
    return out;
}

// Appends a value for each curve of the groups present, hidden ones included: skipping a hidden
// curve would shift all the values after it.
void vapkCurveValues(const P_Data &data, const VapkContentFlags &flags, PlotCurveValues &out)
{
    // Needed because the values are appended; without it a reused array would grow with every
    // record.
    out.clear();
    for (const VapkGroup &g : kVapkGroups) {
        if (!hasKind(flags, g.kind))
            continue;
        for (const VapkCurve &c : g.curves)
            out.append(c.field(data));
    }
}

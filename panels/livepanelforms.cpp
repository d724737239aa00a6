// The live panel's forms and its format table. Positions are canvas units of the 380 x 491
// canvas; a text's position is the start of its baseline.

#include "panels/livepanelforms.h"

#include "decoding/pdata.h"

#include <QtCore/QCoreApplication>

namespace livepanel {

namespace {

// Makes a captureless lambda that reads one member of v.output as a double, whatever the member's
// own type, so that F(acc[0]) can stand directly in a table. The second parameter goes unused but
// must stay: kMdec and UDD_RATE fill the same kind of slot and share this signature. The
// expression is pasted behind "v.output.", so it has to begin with a member name.
#define F(expr) [](const PDataView &v, const LivePanelInputs &) -> double { return double(v.output.expr); }

// The user-defined-data rates: a packet with the filtered gyro item alone fills only the
// filtered rates, and showing the unfilled ones would show zeros as if they were measured.
#define UDD_RATE(i)                                                                            \
    [](const PDataView &v, const LivePanelInputs &) -> double {                                \
        const bool filteredOnly = !v.uddContentFlags.hasGyro() && v.uddContentFlags.hasGyroFiltered(); \
        return filteredOnly ? v.output.gyroFiltered[i] : v.output.gyro[i];                     \
    }

// Comes from the panel's inputs and not from the decoded packet, which is why the first argument
// is ignored. It has to stand above the row tables that name it.
const Field kMdec = [](const PDataView &, const LivePanelInputs &in) -> double { return double(in.mdec); };

// Left, top, right and bottom, not width and height: the frame {203, 252, 376, 353} used further
// down would run off a canvas 380 wide if 376 were a width. The two boxes leave a gap of four
// units, from 248 to 252.
constexpr Rect kBox2{0, 127, 376, 248};
constexpr Rect kBox3{0, 252, 376, 353};
constexpr Cond A = Cond::Always;
// Put on magnetometer columns, the total field and the Mdec rows, so that one table serves devices
// with and without magnetometers.
constexpr Cond M = Cond::MagDevice;

// QT_TRANSLATE_NOOP only marks the literal for the translation tools and leaves it as source text.
// Whoever draws it must translate it in the context "RunVistrelData", or the translation is not
// found.
const char *const kDeg = QT_TRANSLATE_NOOP("RunVistrelData", "Orientation angles (deg)");
const char *const kRad = QT_TRANSLATE_NOOP("RunVistrelData", "Orientation angles (rad)");
const char *const kSensors = QT_TRANSLATE_NOOP("RunVistrelData", "Sensors output");
const char *const kRate = QT_TRANSLATE_NOOP("RunVistrelData", "Rate (deg/s)");
const char *const kAccelG = QT_TRANSLATE_NOOP("RunVistrelData", "Accel (g)");
const char *const kAccelSi = QT_TRANSLATE_NOOP("RunVistrelData", "Accel (m/s²)");
const char *const kMagn = QT_TRANSLATE_NOOP("RunVistrelData", "Magn (nT)");
const char *const kTotal = QT_TRANSLATE_NOOP("RunVistrelData", "Total magnetic field:");
const char *const kTemperature = QT_TRANSLATE_NOOP("RunVistrelData", "Temperature (°C)");
const char *const kMdecLabel = QT_TRANSLATE_NOOP("RunVistrelData", "Mdec (deg)");
const char *const kVinp = QT_TRANSLATE_NOOP("RunVistrelData", "Vinp (V)");
const char *const kVstab = QT_TRANSLATE_NOOP("RunVistrelData", "Vstab (V)");
// The axis letters are not marked for translation, and neither are Lk0 to Lk3 below, so they read
// the same in each language.
const char *const kX = "X";
const char *const kY = "Y";
const char *const kZ = "Z";

// ---- box 1 ----------------------------------------------------------------------------------
// frameOnly, right, title, titleX, value frame, TELV x, value x, first angle, radians,
// Mag/Acc x, negated pitch, GNSS, quaternion
const OrientationForm kFrameOnly{true, 376, nullptr, 0, {0, 0, 0, 0}, 0, 0, FirstAngle::None, false, 0, false, false, false};
// O1, and the sensors formats' box
const OrientationForm kO1{false, 376, kDeg, 95, {108, 42, 182, 102}, 110, 110, FirstAngle::Heading, false, 195, false, false, false};
// O1 of the winch drive, whose accelerometer pitch counts the other way
const OrientationForm kO1Negated{false, 376, kDeg, 95, {108, 42, 182, 102}, 110, 110, FirstAngle::Heading, false, 195, true, false, false};
// The values stand at 80 instead of kO1's 110 and the Mag/Acc column at 155 instead of 195, which
// leaves the right-hand side free for the GNSS part.
const OrientationForm kO2{false, 376, kDeg, 95, {78, 42, 152, 102}, 80, 80, FirstAngle::Heading, false, 155, false, true, false};
// The one form with the quaternion flag. Its box ends at 231 instead of 376, and the title moves
// from 95 to 15 to fit the narrower frame.
const OrientationForm kO3{false, 231, kDeg, 15, {78, 42, 152, 102}, 80, 80, FirstAngle::Heading, false, 155, false, false, true};
// From here on the forms give 0 for the Mag/Acc x and leave the negated pitch, GNSS and quaternion
// flags off.
const OrientationForm kYawColumn{false, 376, kDeg, 95, {158, 42, 232, 102}, 160, 160, FirstAngle::Yaw, false, 0, false, false, false};
const OrientationForm kCentre{false, 376, kDeg, 95, {158, 42, 232, 102}, 160, 160, FirstAngle::Heading, false, 0, false, false, false};
// Same geometry as kCentre, only without the first angle; the value frame still starts at 42.
const OrientationForm kCentreNoHeading{false, 376, kDeg, 95, {158, 42, 232, 102}, 160, 160, FirstAngle::None, false, 0, false, false, false};
// Reaches eight units further right than kCentre, 240 against 232.
const OrientationForm kCentreWide{false, 376, kDeg, 95, {158, 42, 240, 102}, 160, 160, FirstAngle::Heading, false, 0, false, false, false};
// Has the frame and value position of kO1 but no Mag/Acc x.
const OrientationForm kMainData{false, 376, kDeg, 95, {108, 42, 182, 102}, 110, 110, FirstAngle::Heading, false, 0, false, false, false};
// The title kRad and the radians flag belong together: changing one alone would put the wrong unit
// over the values. The TELV x and the value x also differ here, 160 and 142, while the forms in
// degrees use one number for both.
const OrientationForm kMru{false, 376, kRad, 95, {140, 42, 236, 102}, 160, 142, FirstAngle::Yaw, true, 0, false, false, false};
// The value frame starts at 62 instead of 42, so the height of the missing first angle stays
// outside it.
const OrientationForm kMruNoYaw{false, 376, kRad, 95, {140, 62, 236, 102}, 160, 142, FirstAngle::None, true, 0, false, false, false};

// ---- box 2 ----------------------------------------------------------------------------------
#define XYZ {kX, kY, kZ, nullptr}, {185, 205, 225, 0}
// GYRO, ACC and MAG expand to whole braced lists in the order of XYZ: the first field belongs to
// the row at 185, the second to 205, the third to 225. A column has room for four fields, hence
// the closing nullptr; QUAT further down fills all four.
#define GYRO {F(gyro[0]), F(gyro[1]), F(gyro[2]), nullptr}
#define ACC {F(acc[0]), F(acc[1]), F(acc[2]), nullptr}
#define MAG {F(mag[0]), F(mag[1]), F(mag[2]), nullptr}
// Fills an unused column so that a box still lists three. What makes it empty is the lack of
// fields, not the null heading: kQuaternion has a column without a heading that shows four values.
#define NO_COLUMN {nullptr, 0, 0, {nullptr, nullptr, nullptr, nullptr}, 0, 0, A}
// Expands to four entries without braces, because the label, its x, the value x and the condition
// of the total line sit directly in the box, as in "kTotal, 75, 250, M" below.
#define NO_TOTAL nullptr, 0, 0, A

// After the frame come the title with its x and y, the row labels with their heights, the three
// columns and the total line. In a column the x and y behind the heading place that heading, and
// the number behind the fields is the x of the values: the rate heading starts at 20, its values
// at 80.
const ColumnBox kAdcSensors{kBox2, kSensors, 120, 145, XYZ,
                            {{kRate, 20, 165, GYRO, 80, 1, A}, {kAccelG, 155, 165, ACC, 155, 3, A},
                             {kMagn, 240, 165, MAG, 250, 0, M}},
                            kTotal, 75, 250, M};
// Differs from kAdcSensors only in the rate heading, at 30 instead of 20. Many formats point to
// this one table, so a position changed here moves them together. The total's value x equals that
// of the magnetometer column, 250, which keeps the total in line below it.
const ColumnBox kS1{kBox2, kSensors, 120, 145, XYZ,
                    {{kRate, 30, 165, GYRO, 80, 1, A}, {kAccelG, 155, 165, ACC, 155, 3, A},
                     {kMagn, 240, 165, MAG, 250, 0, M}},
                    kTotal, 75, 250, M};
// kS1 without magnetometers: the third column goes, and the total field line goes with it.
const ColumnBox kS2{kBox2, kSensors, 120, 145, XYZ,
                    {{kRate, 30, 165, GYRO, 80, 1, A}, {kAccelG, 155, 165, ACC, 155, 3, A}, NO_COLUMN}, NO_TOTAL};
// The heading says m/s² where kS2 says g, yet ACC reads the same members and converts nothing. The
// decoded values must therefore already be in the unit that the heading names.
const ColumnBox kS3{kBox2, kSensors, 120, 145, XYZ,
                    {{kRate, 60, 165, GYRO, 80, 4, A}, {kAccelSi, 200, 165, ACC, 225, 4, A}, NO_COLUMN}, NO_TOTAL};
// The values start further left than in kS1, the rates at 35 instead of 80, while the magnetometer
// column moves right to 290. The total's value x moves with it.
const ColumnBox kS4{kBox2, kSensors, 120, 145, XYZ,
                    {{kRate, 30, 165, GYRO, 35, 6, A}, {kAccelG, 175, 165, ACC, 170, 6, A},
                     {kMagn, 280, 165, MAG, 290, 0, M}},
                    kTotal, 75, 290, M};
const ColumnBox kS5{kBox2, kSensors, 120, 145, XYZ, {{kRate, 135, 165, GYRO, 165, 1, A}, NO_COLUMN, NO_COLUMN}, NO_TOTAL};
// GYRO and ACC are read here as well, but the headings name increments: what these members mean
// depends on the format that filled them.
const ColumnBox kS6{kBox2, kSensors, 120, 145, XYZ,
                    {{QT_TRANSLATE_NOOP("RunVistrelData", "Angl.incr. (deg)"), 42, 165, GYRO, 45, 8, A},
                     {QT_TRANSLATE_NOOP("RunVistrelData", "Vel.incr. (m/s)"), 230, 165, ACC, 230, 8, A}, NO_COLUMN},
                    NO_TOTAL};
// magAlignment holds two triples one after the other: 0 to 2 go under Internal, 3 to 5 under
// External.
const ColumnBox kS7{kBox2, kSensors, 120, 145, XYZ,
                    {{QT_TRANSLATE_NOOP("RunVistrelData", "Internal (g)"), 45, 165,
                      {F(magAlignment[0]), F(magAlignment[1]), F(magAlignment[2]), nullptr}, 45, 6, A},
                     {QT_TRANSLATE_NOOP("RunVistrelData", "External (g)"), 230, 165,
                      {F(magAlignment[3]), F(magAlignment[4]), F(magAlignment[5]), nullptr}, 230, 6, A},
                     NO_COLUMN},
                    NO_TOTAL};
// S8's device always has magnetometers, whatever its type byte says.
const ColumnBox kS8{kBox2, kSensors, 120, 145, XYZ,
                    {{kRate, 30, 165, GYRO, 80, 1, A}, {kAccelSi, 155, 165, ACC, 165, 3, A},
                     {kMagn, 270, 165, MAG, 280, 0, A}},
                    kTotal, 105, 280, A};
// Places the same as in kS2; only the number before each condition differs, 2 and 4 against 1 and
// 3.
const ColumnBox kInsSensors{kBox2, kSensors, 120, 145, XYZ,
                            {{kRate, 30, 165, GYRO, 80, 2, A}, {kAccelG, 155, 165, ACC, 155, 4, A}, NO_COLUMN}, NO_TOTAL};
// Has the same fields and heading place as kS5 and kVapkRates, but the values start at 150,
// against 165 and 145 there.
const ColumnBox kRates{kBox2, kSensors, 120, 145, XYZ, {{kRate, 135, 165, GYRO, 150, 3, A}, NO_COLUMN, NO_COLUMN}, NO_TOTAL};
const ColumnBox kMetricAccel{kBox2, kSensors, 120, 145, XYZ,
                             {{kAccelSi, 135, 165, ACC, 160, 3, A}, NO_COLUMN, NO_COLUMN}, NO_TOTAL};
// Only two rows, at 205 and 225; the unused labels are null and their heights 0. The title stands
// at 170 instead of 145, close above the rows, as the column has no heading of its own.
const ColumnBox kTriskel{kBox2, QT_TRANSLATE_NOOP("RunVistrelData", "Rotation rate (deg/s)"), 120, 170,
                         {kX, kY, nullptr, nullptr}, {205, 225, 0, 0},
                         {{nullptr, 0, 0, {F(triskelRateA), F(triskelRateB), nullptr, nullptr}, 170, 3, A}, NO_COLUMN,
                          NO_COLUMN},
                         NO_TOTAL};
const char *const kRoll = QT_TRANSLATE_NOOP("RunVistrelData", "Roll");
const char *const kPitch = QT_TRANSLATE_NOOP("RunVistrelData", "Pitch");
const char *const kYaw = QT_TRANSLATE_NOOP("RunVistrelData", "Yaw");
const char *const kAccMon = QT_TRANSLATE_NOOP("RunVistrelData", "AccMon (m/s²)");
// The MRU Normal slots: rates and accelerations about roll (Z) and pitch (Y).
const ColumnBox kMru85{kBox2, nullptr, 0, 0, {kRoll, kPitch, nullptr, nullptr}, {205, 225, 0, 0},
                       {{QT_TRANSLATE_NOOP("RunVistrelData", "AngRate (rad/s)"), 60, 165,
                         {F(gyro[2]), F(gyro[1]), nullptr, nullptr}, 95, 5, A},
                        {QT_TRANSLATE_NOOP("RunVistrelData", "AngAcc (rad/s²)"), 220, 165,
                         {F(acc[2]), F(acc[1]), nullptr, nullptr}, 250, 5, A},
                        NO_COLUMN},
                       NO_TOTAL};
// Forward (Y), starboard (X), down (Z).
#define FSD_ACC {F(acc[1]), F(acc[0]), F(acc[2]), nullptr}
// FSD_ACC takes index 1 before index 0, so the Roll row shows acc[1], Pitch acc[0] and Yaw acc[2].
// This is not the order of kMru85, whose Roll row reads index 2.
const ColumnBox kMru10{kBox2, nullptr, 0, 0, {kRoll, kPitch, kYaw, nullptr}, {185, 205, 225, 0},
                       {{kAccMon, 135, 155, FSD_ACC, 160, 4, A}, NO_COLUMN, NO_COLUMN}, NO_TOTAL};
// The rates and accelerations both go in the order 1, 0, 2, so a row stays on one axis: Forward
// shows gyro[1] beside acc[1]. Change the two lists together.
const ColumnBox kMru37{kBox2, nullptr, 0, 0,
                       {QT_TRANSLATE_NOOP("RunVistrelData", "Forward"), QT_TRANSLATE_NOOP("RunVistrelData", "Starboard"),
                        QT_TRANSLATE_NOOP("RunVistrelData", "Down"), nullptr},
                       {185, 205, 225, 0},
                       {{QT_TRANSLATE_NOOP("RunVistrelData", "VelAng (rad/s)"), 80, 155,
                         {F(gyro[1]), F(gyro[0]), F(gyro[2]), nullptr}, 110, 5, A},
                        {kAccMon, 220, 155, FSD_ACC, 255, 4, A}, NO_COLUMN},
                       NO_TOTAL};
// Four rows need one more step of 20 than XYZ, so they start at 165 and still end at 225, inside
// the frame that closes at 248.
#define LK {"Lk0", "Lk1", "Lk2", "Lk3"}, {165, 185, 205, 225}
#define QUAT {F(quaternion[0]), F(quaternion[1]), F(quaternion[2]), F(quaternion[3])}
const char *const kQuaternionTitle = QT_TRANSLATE_NOOP("RunVistrelData", "Quaternion of orientation");
// The column goes without a heading, because the first row already takes the height of 165 where
// other boxes put theirs.
const ColumnBox kQuaternion{kBox2, kQuaternionTitle, 85, 145, LK, {{nullptr, 0, 0, QUAT, 160, 4, A}, NO_COLUMN, NO_COLUMN},
                            NO_TOTAL};

// ---- box 3 ----------------------------------------------------------------------------------
const ColumnBox kAdcTemperatures{{0, 252, 199, 353}, QT_TRANSLATE_NOOP("RunVistrelData", "Temperatures (°C)"), 7, 270,
                                 {nullptr, nullptr, nullptr, nullptr}, {310, 330, 350, 0},
                                 {{QT_TRANSLATE_NOOP("RunVistrelData", "Gyro"), 10, 290,
                                   {F(gyroTemperature[0]), F(gyroTemperature[1]), F(gyroTemperature[2]), nullptr}, 10, 1, A},
                                  {QT_TRANSLATE_NOOP("RunVistrelData", "Acc"), 75, 290,
                                   {F(temperature), F(accTemperatureYZ[0]), F(accTemperatureYZ[1]), nullptr}, 75, 1, A},
                                  {QT_TRANSLATE_NOOP("RunVistrelData", "Mag"), 140, 290,
                                   {F(magTemperature[0]), F(magTemperature[1]), F(magTemperature[2]), nullptr}, 140, 1, M}},
                                 NO_TOTAL};

// Fills an unused row. Rows carry their own height, so an empty one does not shift its neighbours.
#define NO_ROW {nullptr, 0, nullptr, 0, A}
// The right-hand half of the third box, beside kAdcTemperatures, whose frame ends at 199. The
// labels start at 207 and the values at 310.
const RowBox kAdcAdditional{{203, 252, 376, 353}, 245, 207, 310,
                            {{kMdecLabel, 290, kMdec, 2, M}, {kVinp, 310, F(vinp), 2, A}, {kVstab, 330, F(vdd), 3, A}, NO_ROW}};
// The voltages keep their heights of 310 and 330 from kAdcAdditional, and the height of 290 stays
// free.
const RowBox kAdcAdditionalNoMdec{{203, 252, 376, 353}, 245, 207, 310,
                                  {NO_ROW, {kVinp, 310, F(vinp), 2, A}, {kVstab, 330, F(vdd), 3, A}, NO_ROW}};
// On a device without magnetometers the condition M drops the middle row, and Vinp still stands at
// 330.
const RowBox kStandardAdditional{kBox3, 120, 5, 185,
                                 {{kTemperature, 290, F(temperature), 1, A}, {kMdecLabel, 310, kMdec, 2, M},
                                  {kVinp, 330, F(vinp), 2, A}, NO_ROW}};
// The rows of kStandardAdditional with a wave height added at 350, which depends on Cond::Wave.
const RowBox kA1{kBox3, 120, 5, 185,
                 {{kTemperature, 290, F(temperature), 1, A}, {kMdecLabel, 310, kMdec, 2, M}, {kVinp, 330, F(vinp), 2, A},
                  {QT_TRANSLATE_NOOP("RunVistrelData", "Wave Hs (m)"), 350, F(hsWave), 2, Cond::Wave}}};
// Has no Mdec row at all, so Vinp stands at 310 here and not at 330 as in kA1.
const RowBox kA2{kBox3, 120, 5, 185, {{kTemperature, 290, F(temperature), 1, A}, {kVinp, 310, F(vinp), 2, A}, NO_ROW, NO_ROW}};
const RowBox kA3{kBox3, 120, 5, 185,
                 {{kTemperature, 290, F(temperature), 2, A}, {kMdecLabel, 310, kMdec, 2, M}, NO_ROW, NO_ROW}};
// Temperature is the only row and stands at 310, not at 290 as in the boxes above.
const RowBox kA4{kBox3, 120, 5, 185, {{kTemperature, 310, F(temperature), 1, A}, NO_ROW, NO_ROW, NO_ROW}};
// An empty frame is not the same as no box: a format row points here to get the frame, and has
// nullptr where it names no box.
const RowBox kFrameOnlyBox3{kBox3, 120, 5, 185, {NO_ROW, NO_ROW, NO_ROW, NO_ROW}};

const ColumnBox kFrameOnlyBox2{kBox2, nullptr, 0, 0, {nullptr, nullptr, nullptr, nullptr}, {0, 0, 0, 0},
                               {NO_COLUMN, NO_COLUMN, NO_COLUMN}, NO_TOTAL};

// ---- the format table -----------------------------------------------------------------------
#define T(text) QT_TRANSLATE_NOOP("RunVistrelData", text)
constexpr Family Fx = Family::Fixed;

// A row gives the id, the name, the family, the orientation form, the second box, the ADC
// temperatures and the third box. Ids must lie in 0 to 255 and occur once, because FormatIndex
// uses them as subscripts. The rows hold pointers to the tables above, so one table can serve
// several formats. Ids 46 and 74 name no boxes, since the items in their packets decide what is
// shown.
const FormatLayout kFormats[] = {
    // Sensors and ADC
    {0, T("AHRS ADC Data"), Fx, &kO1, &kAdcSensors, &kAdcTemperatures, &kAdcAdditional},
    {11, T("TELV Sensors output data"), Fx, &kO1, &kAdcSensors, &kAdcTemperatures, &kAdcAdditional},
    {12, T("TELV ADC Data"), Fx, &kO1, &kAdcSensors, &kAdcTemperatures, &kAdcAdditional},
    {15, T("Tessary ADC Data"), Fx, &kO1, &kAdcSensors, &kAdcTemperatures, &kAdcAdditional},
    {26, T("IMU ADC Data"), Fx, &kFrameOnly, &kAdcSensors, &kAdcTemperatures, &kAdcAdditionalNoMdec},
    // Quaternion
    {2, T("AHRS Quaternion Data"), Fx, &kCentre, &kQuaternion, nullptr, &kStandardAdditional},
    {76, T("IMU Quaternion Data"), Fx, &kCentre, &kQuaternion, nullptr, &kStandardAdditional},
    // Orientation only
    {19, T("TSS1"), Fx, &kCentre, nullptr, nullptr, nullptr},
    {33, T("TSS1+HEHDT"), Fx, &kCentre, nullptr, nullptr, nullptr},
    {34, T("Seatex 019"), Fx, &kCentre, nullptr, nullptr, nullptr},
    {71, T("Seatex 010"), Fx, &kCentre, nullptr, nullptr, nullptr},
    {75, T("Seatex PR"), Fx, &kCentreNoHeading, nullptr, nullptr, nullptr},
    // Single column
    {14, T("TELV Minimal output data"), Fx, &kCentre, nullptr, nullptr, &kStandardAdditional},
    {4, T("AHRS NMEA"), Fx, &kCentre, nullptr, nullptr, &kStandardAdditional},
    {18, T("Tessary NMEA"), Fx, &kCentre, nullptr, nullptr, &kStandardAdditional},
    {20, T("TELV NMEA"), Fx, &kCentre, nullptr, nullptr, &kStandardAdditional},
    // Main data and INS sensors NMEA
    {6, T("Main data"), Fx, &kMainData, nullptr, nullptr, &kStandardAdditional},
    {21, T("INS Sensors NMEA"), Fx, &kCentre, &kInsSensors, nullptr, &kStandardAdditional},
    // Orientation and sensors
    {3, T("AHRS Calibrated Data"), Fx, &kO1, &kS1, nullptr, &kA1},
    {13, T("TELV OPVT output data"), Fx, &kO1, &kS1, nullptr, &kA1},
    {16, T("Tessary Calibrated data"), Fx, &kO1, &kS1, nullptr, &kA1},
    {17, T("Tessary Minimal output data"), Fx, &kO1, &kS1, nullptr, &kA1},
    {24, T("TELV QPVT output data"), Fx, &kO3, &kS1, nullptr, &kA1},
    {25, T("Tessary Quaternion data"), Fx, &kO3, &kS1, nullptr, &kA1},
    {27, T("IMU Calibrated Data"), Fx, &kFrameOnly, &kS1, nullptr, &kA2},
    {28, T("IMU NMEA"), Fx, &kFrameOnly, &kS1, nullptr, &kA2},
    {29, T("TELV OPVT2A output data"), Fx, &kO2, &kS1, nullptr, &kA1},
    {30, T("TELV OPVT2AHR output"), Fx, &kO2, &kS1, nullptr, &kA1},
    {31, T("TELV OPVT2AW output data"), Fx, &kO2, &kS1, nullptr, &kA1},
    {32, T("TELV OPVTHSS output data"), Fx, &kO2, &kS1, nullptr, &kA1},
    {35, T("IMU GA Data"), Fx, &kFrameOnly, &kS2, nullptr, &kA2},
    {36, T("TELV OPVTAD output data"), Fx, &kO2, &kS1, nullptr, &kA1},
    {37, T("TELV OPVTHSSHR output"), Fx, &kO2, &kS1, nullptr, &kA1},
    {38, T("Tessary Calibrated HR data"), Fx, &kO1, &kS1, nullptr, &kA1},
    {39, T("IMU Orientation"), Fx, &kO1, &kS1, nullptr, &kA1},
    {40, T("TELV OPVT Short output"), Fx, &kO1, &kS2, nullptr, &kFrameOnlyBox3},
    {41, T("AHRS Calibrated HR Data"), Fx, &kO1, &kS1, nullptr, &kA1},
    {42, T("TELV OPVT Raw IMU output"), Fx, &kO1, &kS3, nullptr, nullptr},
    {43, T("TELV OPVT GNSSext"), Fx, &kO2, &kS4, nullptr, &kA3},
    {44, T("IMU Platform Stabilization"), Fx, &kYawColumn, &kS5, nullptr, &kA3},
    {45, T("SPAN RawIMU"), Fx, &kFrameOnly, &kS6, nullptr, &kFrameOnlyBox3},
    {47, T("IMU TGA Data"), Fx, &kFrameOnly, &kS2, nullptr, &kFrameOnlyBox3},
    {51, T("TELV Mag. Alignment data"), Fx, &kFrameOnly, &kS7, nullptr, &kFrameOnlyBox3},
    {53, T("TELV OPVT GNSSext_2"), Fx, &kO2, &kS4, nullptr, &kA3},
    {54, T("WS"), Fx, &kO1, &kS1, nullptr, &kA1},
    {57, T("IMU GAm Data"), Fx, &kFrameOnly, &kS2, nullptr, &kA4},
    {66, T("Pelmar"), Fx, &kO2, &kS1, nullptr, &kA1},
    {67, T("Harvel GA Data"), Fx, &kFrameOnly, &kS2, nullptr, &kFrameOnlyBox3},
    {70, T("MRU Calibrated HR data"), Fx, &kO1, &kS1, nullptr, &kA1},
    {72, T("IMU GAM Data"), Fx, &kFrameOnly, &kS8, nullptr, &kA4},
    {73, T("ABB Smart Winch Drive"), Fx, &kO1Negated, &kS1, nullptr, &kA1},
    {77, T("AHRS Clb. and Aiding Data"), Fx, &kO1, &kS1, nullptr, &kA1},
    // Other makers' orientation and rate formats
    {64, T("Nav440"), Fx, &kCentreWide, &kRates, nullptr, &kFrameOnlyBox3},
    {49, T("Cobham UAV 200 Satcom"), Fx, &kYawColumn, &kRates, nullptr, &kFrameOnlyBox3},
    {48, T("PSMCC"), Fx, &kYawColumn, &kMetricAccel, nullptr, &kFrameOnlyBox3},
    {50, T("PRDID"), Fx, &kCentre, &kFrameOnlyBox2, nullptr, &kFrameOnlyBox3},
    {55, T("Simrad EM3000"), Fx, &kCentre, &kFrameOnlyBox2, nullptr, &kFrameOnlyBox3},
    {52, T("Seatex 014"), Fx, &kFrameOnly, &kFrameOnlyBox2, nullptr, &kFrameOnlyBox3},
    {78, T("Triskel-200"), Fx, &kFrameOnly, &kTriskel, nullptr, &kFrameOnlyBox3},
    // MRU Normal
    {56, T("MRU Normal 85"), Fx, &kMruNoYaw, &kMru85, nullptr, &kFrameOnlyBox3},
    {65, T("MRU Normal 10"), Fx, &kMru, &kMru10, nullptr, &kFrameOnlyBox3},
    {68, T("MRU Normal 37"), Fx, &kMru, &kMru37, nullptr, &kFrameOnlyBox3},
    {69, T("MRU Normal 0E"), Fx, &kMru, &kFrameOnlyBox2, nullptr, &kFrameOnlyBox3},
    // The packets whose items choose the rows
    {46, T("User Defined Data"), Family::UserDefined, nullptr, nullptr, nullptr, nullptr},
    {74, T("Selectable Data Packet"), Family::Selectable, nullptr, nullptr, nullptr, nullptr},
};

// The table indexed by id, built once from the rows above.
struct FormatIndex
{
    // Starts out null throughout, so an id without a row, such as 1, stays null.
    const FormatLayout *byId[256] = {};
    FormatIndex()
    {
        // Keeps the addresses of the rows, which stay valid because kFormats is never moved. If an
        // id came twice, the later row would win.
        for (const FormatLayout &f : kFormats)
            byId[f.id] = &f;
    }
};

} // namespace

// This and the tables below stand outside the unnamed namespace. They suit the packets with
// selectable items, whose rows in kFormats leave the boxes open. The values start at 80 here,
// against 160 in kQuaternion.
const ColumnBox kUddQuaternion{kBox2, kQuaternionTitle, 120, 145, LK, {{nullptr, 0, 0, QUAT, 80, 4, A}, NO_COLUMN, NO_COLUMN},
                               NO_TOTAL};
// The columns have separate conditions, so a packet without accelerations loses that column alone.
// The rates go through UDD_RATE, which may switch to the filtered gyro. The magnetometer column
// and the total line share one condition and so come and go together.
const ColumnBox kUddSensors{kBox2, kSensors, 120, 145, XYZ,
                            {{kRate, 30, 165, {UDD_RATE(0), UDD_RATE(1), UDD_RATE(2), nullptr}, 35, 5, Cond::UddRates},
                             {kAccelG, 170, 165, ACC, 170, 6, Cond::UddAccel},
                             {kMagn, 280, 165, MAG, 290, 0, Cond::UddShowMag}},
                            kTotal, 75, 290, Cond::UddShowMag};
// This box and the next two cover rates with acceleration, rates alone and acceleration alone. A
// column that stands alone has its heading nearer the middle, at 135 or 150, instead of at 70 or
// 220.
const ColumnBox kVapkRatesAndAccel{kBox2, kSensors, 120, 145, XYZ,
                                   {{kRate, 70, 165, GYRO, 80, 5, A}, {kAccelG, 220, 165, ACC, 210, 6, A}, NO_COLUMN},
                                   NO_TOTAL};
const ColumnBox kVapkRates{kBox2, kSensors, 120, 145, XYZ, {{kRate, 135, 165, GYRO, 145, 5, A}, NO_COLUMN, NO_COLUMN}, NO_TOTAL};
const ColumnBox kVapkAccel{kBox2, kSensors, 120, 145, XYZ, {{kAccelG, 150, 165, ACC, 140, 6, A}, NO_COLUMN, NO_COLUMN},
                           NO_TOTAL};
// A copy of the frame-only box under a name outside the unnamed namespace. It has to follow
// kFrameOnlyBox2, since constants in one source file are initialised from the top down.
const ColumnBox kEmptySensors = kFrameOnlyBox2;
// The rows depend on separate conditions and have fixed heights, so a missing item leaves a gap
// and the others stay where they are. Mdec follows the same condition as the magnetometer column
// of kUddSensors.
const RowBox kUddAdditional{kBox3, 120, 5, 185,
                            {{kTemperature, 290, F(temperature), 1, Cond::UddTemperature},
                             {kMdecLabel, 310, kMdec, 2, Cond::UddShowMag},
                             {kVinp, 330, F(vinp), 2, Cond::UddSupply},
                             {kVstab, 350, F(vdd), 3, Cond::UddStabilized}}};
// Vinp stands at 330 as in kUddAdditional, which leaves the height of 310 free.
const RowBox kVapkAdditional{kBox3, 120, 5, 185,
                             {{kTemperature, 290, F(temperature), 1, Cond::VapkTemperature},
                              {kVinp, 330, F(vinp), 2, Cond::VapkUswVinp}, NO_ROW, NO_ROW}};

const FormatLayout *formatLayout(int id)
{
    // Built on the first call and shared by the later ones; C++ lets only one thread build it.
    static const FormatIndex index;
    // The array has 256 entries, so this test must come before the subscript. Both -1 and 256 give
    // null, the same answer as an id in range that has no row.
    if (id < 0 || id > 255)
        return nullptr;
    return index.byId[id];
}

} // namespace livepanel

// The reader's table of the test report (".amd"): the 192 lines of the full layout in file
// order, from the header to the thermo sensor rows. Patterns are searched unanchored, so text
// before or after the expected text does not matter; a pattern whose number captures are all
// optional (the rows of numbers) matches any line, an empty one included.
#include "reports/testreportreadlines.h"

#include "params/pparam.h"

#include <initializer_list>
#include <iterator>

namespace {

using RC = ReadConversion;

// Turns a text-to-code function into one with the plain signature int(const QString &), the
// pointer type that a capture stores. F is a template argument, so the instance keeps no state and
// its address is a compile-time constant, which the constexpr table needs. One instance exists per
// function, for example codeOf<&PParam::estimatorCode> for the Estimator line.
template <auto F> int codeOf(const QString &text)
{
    // The explicit cast lets F return an enumeration, a scoped one included, or a narrower
    // integer, while the callers of the pointer see one result type.
    return int(F(text));
}

// The helpers below build their captures through this function, so the defaults are set here: the
// record block as area, a factor of 0 and no code function. A field in another area gets its area
// afterwards from in(). The field is named by a string, so a misspelled name still compiles. For
// an array field, element is the index of the value, counted from 0.
constexpr ReadCapture capture(const char *field, quint8 element, RC conversion, double scale = 0,
                              int (*code)(const QString &) = nullptr)
{
    // The values are matched to the members of ReadCapture by position, so this order must follow
    // the order of the struct's declaration.
    return {ReadArea::Block, field, element, conversion, scale, code};
}

// Fills the place of a group that captures the blanks between two values. Captures are paired with
// groups by position, so the group needs an entry even though it stores nothing. In the data rate
// line the five groups are f_calc, blanks, f_out, blanks and n_avr. Without the two blank entries,
// f_out would be paired with the blanks after the first number.
constexpr ReadCapture blanks() { return capture(nullptr, 0, RC::None); }
// For fields printed as whole numbers. The element index defaults to 0, which suits a field with
// one value; an array names its elements one by one, as T_Nominal_1_8 does with 0 to 7.
constexpr ReadCapture integer(const char *f, quint8 e = 0) { return capture(f, e, RC::Integer); }
// For values the report prints in base 16, where the text 10 stands for 16 and 1f for 31. Reading
// such a field with integer() would give a wrong number for 10 without any error, because its
// digits are valid in both bases.
constexpr ReadCapture hex(const char *f) { return capture(f, 0, RC::Hex); }
// For values taken as printed, with no factor applied. It also serves some fields whose pattern
// takes digits alone, such as T_begin_est and T_est, so the choice of conversion follows the field
// and not the pattern.
constexpr ReadCapture number(const char *f, quint8 e = 0) { return capture(f, e, RC::Number); }
// For integers that the report prints as a decimal fraction. The factor k undoes the one used for
// printing: a stored 125 with two decimals is printed as 1.25, and 1.25 times 100 gives 125 again.
// If the number of decimals in the report's layout changes, k must change with it. The factor
// comes before the element here, so scaled("ro", 100, 2) is element 2 with factor 100; swapping
// the two arguments would still compile.
constexpr ReadCapture scaled(const char *f, double k, quint8 e = 0) { return capture(f, e, RC::Scaled, k); }
// Used for Sw_k_init and Sw_k, whose patterns accept a decimal point although no factor is given.
// It is a conversion of its own, so replacing it with integer() or number() is not a neutral
// change.
constexpr ReadCapture whole(const char *f) { return capture(f, 0, RC::Whole); }
// For names, serial numbers and versions. Their groups are written as optional, so a missing value
// still lets the line match and leaves the capture empty.
constexpr ReadCapture text(const char *f) { return capture(f, 0, RC::Text); }
// For enumerated values printed as words: fn maps the captured word back to the stored code. The
// factor is passed as 0 just to reach the last parameter. The function has to accept the same
// words that the report prints for the field, or the value does not survive writing and reading.
constexpr ReadCapture code(const char *f, int (*fn)(const QString &)) { return capture(f, 0, RC::Code, 0, fn); }

// The same capture, its field named in another table.
constexpr ReadCapture in(ReadArea area, ReadCapture c)
{
    // The parameter is a copy, so the change stays local and in() can wrap any of the helpers
    // above, as in in(I, integer("gpsWeek")). The field name is then looked up in that area, so
    // the name and the area have to be changed together.
    c.area = area;
    return c;
}

// Builds a table line from a pattern and its captures. The captures are listed in the order of the
// pattern's groups: the first one belongs to group 1, the second to group 2, and so on. A pattern
// may also have groups without captures, as the RefFrame_Manual and OH_corrH lines do; such a line
// checks the text and stores none of its numbers.
constexpr ReadLine expect(const char *pattern, std::initializer_list<ReadCapture> captures = {})
{
    // Starts with no alternative pattern, no phrase and empty captures. The places beyond the
    // given list keep this empty state, and softIronRow() relies on it when it starts from a line
    // without captures and fills the places itself.
    ReadLine line{pattern, nullptr, false, nullptr, {}};
    // The index counts from 0 while regular expression groups count from 1, so captures[0] belongs
    // to group 1.
    int i = 0;
    // The loop does not compare the list with the size of the array. For the table below that
    // check is made by the compiler: kLines is constexpr, and a write past the end of an array is
    // not allowed in a constant expression, so too many captures stop the build.
    for (const ReadCapture &c : captures)
        line.captures[i++] = c;
    return line;
}

// Stands for a line of the report that holds nothing to read, such as an empty line or a heading.
// It still takes a place in the table, because the entries correspond to the lines of the file by
// position. The comment beside each use tells which line it stands for, since the entry itself
// does not check it.
constexpr ReadLine ignored()
{
    // The null pattern is what tells such a line from one that has to match, so code that uses a
    // table line must test for null before it builds an expression from it.
    return expect(nullptr);
}

// Adds a text that is known only at run time to a pattern containing the marker %1. The table
// holds the address of a function because a constexpr table cannot hold a QString built while the
// program runs. In both uses the marker stands before \w+ in the group: alternation tries the left
// branch first, and \w+ alone would stop at the first blank or punctuation mark of a longer text.
constexpr ReadLine withPhrase(ReadLine line, QString (*phrase)())
{
    // The line was passed by value, so the pattern and captures made by expect() are kept and this
    // member alone is replaced.
    line.phrase = phrase;
    return line;
}

// Gives a line a second pattern for the same captures, used for the two rows of pressure sensor
// coefficients. Both patterns must list their groups in the same order: group 1 is AC1 in one and
// dig_T1 in the other, and both go to the field "AC1 / dig_T1". In the second row the first
// pattern has six groups and the alternative eight, so the captures of dig_P9 and dig_P10 have a
// group in the alternative alone.
constexpr ReadLine withAlternative(ReadLine line, const char *alternative, bool follows)
{
    // The first pattern stays in place, so the line can be read in either of the two forms.
    line.alternative = alternative;
    // The flag is false on the first coefficient row and true on the second. The two rows describe
    // one sensor, so their order in the table must be kept.
    line.followsAlternative = follows;
    return line;
}

// The text of algorithm code 7, placed in the pattern of the algorithm line. It is taken from the
// same class that maps the text back to a code, so a change of wording there reaches the pattern
// too. The captured phrase then goes through algorithmTypeCode like any other word.
QString algorithmImuGnss() { return PParam::algorithmTypeText(7); }
// The text of external sensor code 1, used in the same way in the external sensor line of the
// header.
QString externalObdLink() { return PParam::externalSensorText(1); }

// The program area holds the output format, the date and the scale factor matrices N_c, Q_c and
// H_c. The matrix B_c, which stands between them in the report, belongs to the record block, so
// the area cannot be guessed from the neighbouring rows.
constexpr ReadArea P = ReadArea::Program;
// The information area takes the GPS week and the device descriptions of the header. The
// integrated device's own serial number, IDN, is an exception and goes to the record block.
constexpr ReadArea I = ReadArea::Info;

// Three signed decimals with any blanks between them. For "1.5  -2 0.25" the groups give 1.5, -2
// and 0.25; for "1.5 -2" the third group is empty. Since each part may be empty, the match starts
// at the first character of the line, and a letter in front of the numbers would leave all three
// groups empty. The form has no exponent part, so the numbers have to be written as plain
// decimals.
const char kRow3[] = R"re(\s*(-?\d*\.?\d*)\s*(-?\d*\.?\d*)\s*(-?\d*\.?\d*))re";
// The same group five times, one for each hard-iron vector. A minus sign also separates numbers,
// because it can stand only at the start of a group: "12-3" gives 12 and -3.
const char kRow5[] = R"re(\s*(-?\d*\.?\d*)\s*(-?\d*\.?\d*)\s*(-?\d*\.?\d*)\s*(-?\d*\.?\d*)\s*(-?\d*\.?\d*))re";
// Fifteen groups, written as three adjacent literals of five that the compiler joins into one
// string. The split into fives is for line length only; the values belong together in threes, one
// row of each of the five matrices.
const char kRow15[] = R"re(\s*(-?\d*\.?\d*)\s*(-?\d*\.?\d*)\s*(-?\d*\.?\d*)\s*(-?\d*\.?\d*)\s*(-?\d*\.?\d*))re"
                      R"re(\s*(-?\d*\.?\d*)\s*(-?\d*\.?\d*)\s*(-?\d*\.?\d*)\s*(-?\d*\.?\d*)\s*(-?\d*\.?\d*))re"
                      R"re(\s*(-?\d*\.?\d*)\s*(-?\d*\.?\d*)\s*(-?\d*\.?\d*)\s*(-?\d*\.?\d*)\s*(-?\d*\.?\d*))re";

// Row `row` (from 0) of a float array stored in rows of three.
constexpr ReadLine rowOf3(ReadArea area, const char *field, int row)
{
    // The index of the row's first element: row 0 covers elements 0 to 2, row 1 covers 3 to 5 and
    // row 2 covers 6 to 8. The index is kept in one byte, which is ample for these arrays.
    const quint8 e = quint8(3 * row);
    return expect(kRow3, {in(area, number(field, e)), in(area, number(field, e + 1)), in(area, number(field, e + 2))});
}

// Row `row` of the five soft-iron matrices side by side.
constexpr ReadLine softIronRow(int row)
{
    // The order of the names is the order of the columns in the report. Exchanging two names would
    // still match every line and would put the numbers into the wrong matrix.
    const char *const matrices[] = {"Tm_c", "Tm_c_OptoKRY", "Tm_c_2D2T", "Tm_c_Z", "Tm_c_AC"};
    // The captures are left empty here because the loops below compute their places. The captures
    // array of ReadLine therefore needs at least 15 places.
    ReadLine line = expect(kRow15);
    // The place in the line is 3 * m + j and the element in the matrix is 3 * row + j. For row 1,
    // matrix 2 and column 0 this gives captures[6], the seventh number of the line, which goes to
    // element 3 of Tm_c_2D2T.
    for (int m = 0; m < 5; ++m) {
        for (int j = 0; j < 3; ++j)
            line.captures[3 * m + j] = number(matrices[m], quint8(3 * row + j));
    }
    // The result is a constant like the other lines: the loops run while the compiler builds the
    // table.
    return line;
}

// Element `row` of the five hard-iron vectors side by side.
constexpr ReadLine hardIronRow(int row)
{
    // No factor of 3 is needed here, unlike in the matrix rows, because the row number is itself
    // the element index: row 2 reads element 2 of all five vectors.
    const quint8 e = quint8(row);
    // The names follow the same column order as the soft-iron matrices, with the same endings, and
    // both lists must change together if the report's columns do.
    return expect(kRow5, {number("Hm0", e), number("Hm0_OptoKRY", e), number("Hm0_2D2T", e), number("Hm0_Z", e),
                          number("Hm0_AC", e)});
}

// The two rows of a thermo-compensation table.
#define TELV_TABLE_ROWS(field) rowOf3(ReadArea::Block, field, 0), rowOf3(ReadArea::Block, field, 1)

// The position of an entry is its line in the report, so adding or removing a line in the file
// needs the same change here. A shift shows up where a pattern contains text, but the rows of
// numbers match any line and would take values from the wrong one. In the patterns, \S often
// stands for a bracket or backslash of the printed title, as in \Ss\S for an s in brackets, while
// parentheses of the title are escaped. Titles and blanks must otherwise agree exactly with the
// printed ones.
constexpr ReadLine kLines[] = {
    // --- header and device information ---------------------------------------------------------
    expect(R"re(P(\d+)   Test report Date\STime (.{19}), GPS reference week number (\d+))re",
           {in(P, integer("outputDataFormat")), in(P, capture("paramDate", 0, RC::Date)), in(I, integer("gpsWeek"))}),
    expect(R"re(Integrated device s/n: (\w+)? firmware version: (\w+)?)re",
           {text("IDN"), in(I, text("firmwareVersion"))}),
    expect(R"re(\*IMU: (\w+) s/n (\w+)? firmware version: (\w+)?)re",
           {in(I, code("imuType", &codeOf<&PParam::deviceTypeCode>)), in(I, text("imuSerialNumber")),
            in(I, text("imuFirmwareVersion"))}),
    expect(R"re(\*GNSS receiver: (\w+)? model: (\w+)? s/n: (\w+)? firmware version: (\w+)? maximum data rate: (\d+))re",
           {in(I, text("gnssReceiver")), in(I, text("gnssModel")), in(I, text("gnssSerialNumber")),
            in(I, text("gnssFirmwareVersion")), in(I, integer("maxDataRate"))}),
    expect(R"re(\*Pressure sensor: (\w+))re", {in(I, code("pressureSensorType", &codeOf<&PParam::pressureSensorTypeCode>))}),
    withPhrase(expect(R"re(\*External sensor: (%1|\w+))re",
                      {in(I, code("externalSensorType", &codeOf<&PParam::externalSensorCode>))}),
               &externalObdLink),

    // --- orientation filter -------------------------------------------------------------------
    // The writer prints the sensor set in hexadecimal.
    expect(R"re(Device type and Sensors set_____________ (\w+)(\s*)([0-9A-Fa-f]+))re",
           {code("DeviceType", &codeOf<&PParam::deviceTypeCode>), blanks(), hex("sensorsSet")}),
    withPhrase(expect(R"re(Algorithm type__________________________ (%1|\w+))re",
                      {code("Algorithm_type", &codeOf<&PParam::algorithmTypeCode>)}),
               &algorithmImuGnss),
    expect(R"re(Data rate,Hz____________________________ (-?\d+)(\s*)(-?\d+)(\s*)(-?\d+))re",
           {integer("f_calc"), blanks(), integer("f_out"), blanks(), integer("n_avr")}),
    expect(R"re(Initial alignment time, s_______________ (-?\d+))re", {integer("t_ia")}),
    expect(R"re(Orientation filtering and extrapolation_ (-?\d*\.?\d*) hk_ext = (-?\d*\.?\d*))re",
           {scaled("BIff", 100), scaled("hk_ext", 1000)}),
    expect(R"re(VGyro filter gain, rad/s/\Sm/s2\S kG______ (-?\d*\.?\d*))re", {number("kH")}),
    expect(R"re(Azimuth filter gain, rad/s kA___________ (-?\d*\.?\d*)(\s*)(-?\d*\.?\d*))re",
           {number("kA"), blanks(), scaled("kA_ext", 100)}),
    // The gains are whole bytes, not single digits.
    expect(R"re(VGyro correction rate, rad/s wcG_max____ (-?\d*\.?\d*) wcG_max_gain = (-?\d+))re",
           {number("wcH_max"), integer("wcH_max_gain")}),
    expect(R"re(Azimuth correction rate, rad/s wcA_max__ (-?\d*\.?\d*) wcA_max_gain = (-?\d+))re",
           {number("wcA_max"), integer("wcA_max_gain")}),
    expect(R"re(VGyro correction type __________________ (\w+))re", {code("cor_H", &codeOf<&PParam::correctionTypeCode>)}),
    expect(R"re(Azimuth correction type ________________ (\w+))re", {code("cor_A", &codeOf<&PParam::correctionTypeCode>)}),
    expect(R"re(Estimator ______________________________ (\w+))re", {code("Estimator", &codeOf<&PParam::estimatorCode>)}),
    expect(R"re(Magnetic declination ___________________ Mdec= (-?\d*\.?\d*) \((\w+)\) Latitude= (-?\d*\.?\d*)   )re"
           R"re(Longitude= (-?\d*\.?\d*)   Altitude= (-?\d*\.?\d*)   Date= (-?\d*\.?\d*))re",
           {number("Mdec"), code("Mdec_AUTO", &codeOf<&PParam::mdecModeCode>), number("Latitude"), number("Longitude"),
            number("Altitude"), number("Mdec_date")}),
    expect(R"re(VGyro correction cut variant____________ (-?\d+))re", {integer("A_abs")}),
    expect(R"re(Filter time constant \Ss\S________________ Ta_cut_1 = (-?\d*\.?\d*)   Ta_cut_2 = (-?\d*\.?\d*))re",
           {number("Ta_cut_1"), number("Ta_cut_2")}),
    expect(R"re(Filter time constant \Ss\S________________ Tm_cut_1 = (-?\d*\.?\d*)   Tm_cut_2 = (-?\d*\.?\d*))re",
           {number("Tm_cut_1"), number("Tm_cut_2")}),
    expect(R"re(Correction cutting threshold ___________ A_cut = (-?\d*\.?\d*)   M_cut = (-?\d*\.?\d*)   )re"
           R"re(Mag_abs_cut = (-?\d*\.?\d*)   dI_cut = (-?\d*\.?\d*))re",
           {number("A_cut"), number("M_cut"), number("Mag_abs_cut"), scaled("dI_cut", 1000)}),
    expect(R"re(                                         DUS_cut1 = (-?\d*\.?\d*)   DUS_cut2 = (-?\d*\.?\d*)   )re"
           R"re(DUS_cut3 = (-?\d*\.?\d*)   Td_cut_HP = (-?\d*\.?\d*)   Td_cut_LP = (-?\d*\.?\d*))re",
           {number("Gyro_cut1"), number("Gyro_cut2"), number("Gyro_cut3"), number("Td_cut_HP"), number("Td_cut_LP")}),
    expect(R"re(                                         DUS_LP_cut = (-?\d*\.?\d*) TdLP = (-?\d*\.?\d*))re",
           {number("Gyro_LP_cut"), number("TdLP")}),
    expect(R"re(I-filter coefficients \S1/s2\S____________ kGi = (-?\d*\.?\d*)   kAi = (-?\d*\.?\d*))re",
           {number("kHi"), number("kAi")}),
    expect(R"re(CE correction___________________________ A_est_cut = (-?\d*\.?\d*)   M_est_cut = (-?\d*\.?\d*))re",
           {number("A_cut_dr_est"), number("M_cut_dr_est")}),
    expect(R"re(                                         k_G_est = (-?\d*\.?\d*)   k_A_est = (-?\d*\.?\d*)   )re"
           R"re(T_est1 = (-?\d+)   T_est2 = (-?\d+))re",
           {number("gainH"), number("gainA"), number("T_begin_est"), number("T_est")}),
    expect(R"re(Gyro drift estimation___________________ T_Wdr = (-?\d+)   dt_GE = (-?\d*\.?\d*)   dK_id_GE = (-?\d*\.?\d*))re",
           {integer("T_Wdr"), scaled("dt_GE", 100), number("dK_id_GE")}),
    expect(R"re(Multirate type and frequency increasing_ MultiType = (-?\d+)   Fadc = (-?\d+))re",
           {integer("MultiType"), integer("Fadc")}),
    expect(R"re(Multimode Options_______________________ T_f= (-?\d*\.?\d*)   ksi= (-?\d*\.?\d*)   Multi_Modes = (-?\d+))re",
           {number("T_f"), number("ksi"), integer("Multi_Modes")}),
    expect(R"re(                                         t_delay_fa= (-?\d+)   t_delay_as= (-?\d+)   t_delay_af= (-?\d+))re",
           {integer("t_delay_fa"), integer("t_delay_as"), integer("t_delay_af")}),
    expect(R"re(                                         T_limit_min= (-?\d+)   T_limit_max= (-?\d+)   G_limit= (-?\d+))re",
           {integer("T_limit_minsw"), integer("T_limit_maxsw"), integer("G_limitsw")}),
    expect(R"re(                                         koef_otkl= (-?\d*\.?\d*)   T_limit_sleep= (-?\d+)   )re"
           R"re(G_limit_sleep= (-?\d+))re",
           {number("koef_otkl"), integer("T_limit_sleepsw"), integer("G_limit_sleepsw")}),
    expect(R"re(                                         delta_UaksY = (-?\d+)   time_average = (-?\d+)   D_aks= (-?\d*\.?\d*))re",
           {integer("delta_UaccY"), integer("time_average"), number("D_acc")}),
    expect(R"re(Shot/Shock detection____________________ Shot_detect= (-?\d+)   shot_lock_time= (-?\d+)   )re"
           R"re(count_shock_max= (-?\d+))re",
           {integer("Shot_detect"), integer("shot_lock_time"), integer("count_shock_max")}),
    expect(R"re(                                         Acc_lim= (-?\d*\.?\d*)   (-?\d*\.?\d*)   (-?\d*\.?\d*)   )re"
           R"re(DUS_lim= (-?\d*\.?\d*)   (-?\d*\.?\d*))re",
           {number("Acc_lim", 0), number("Acc_lim", 1), number("Acc_lim", 2), number("Gyro_lim", 0), number("Gyro_lim", 1)}),
    expect(R"re(                                         dDUS_lim = (-?\d+)   dMag_lim = (-?\d+)   dMag2_lim = (-?\d+))re",
           {integer("dGyro_lim"), integer("dMag_lim"), integer("dMag2_lim")}),
    expect(R"re(Device application______________________ W_type= (-?\d+) Preset_param_var= (-?\d+))re",
           {integer("W_type"), integer("Preset_param_var")}),
    expect(R"re(Rolling compensation____________________ ro = (-?\d*\.?\d*)   (-?\d*\.?\d*)   (-?\d*\.?\d*)   )re"
           R"re(T1aa = (-?\d*\.?\d*)   DUS_p = (-?\d*\.?\d*)   toff = (-?\d+))re",
           {scaled("ro", 100, 0), scaled("ro", 100, 1), scaled("ro", 100, 2), scaled("T1aa", 100), number("Gyro_p"),
            integer("toff")}),

    // --- optical options, GNSS, pressure and external sensors -------------------------------------
    expect(R"re(OptoKRY options_________________________ DataDelay = (-?\d+)   GyroLim = (-?\d+)   )re"
           R"re(RMSOpticLim = (-?\d*\.?\d*))re",
           {integer("optic_time_delay_H"), integer("Gyro_threshold_H"), scaled("RMS_optic_threshold_H", 100)}),
    expect(R"re(                                         RefCovLim = (-?\d*\.?\d*)   CountLim = (-?\d+)   )re"
           R"re(VarianceOptic = (-?\d*\.?\d*))re",
           {scaled("RefCovLim_H", 100000000), integer("count_optic_threshold_H"), scaled("Do_H", 100000000)}),
    expect(R"re(                                         RefFrame_Manual = (-?\d+)   MinInliers = (-?\d+)   )re"
           R"re(StrongMatchFraction = (-?\d*\.?\d*)   MaxTrackingFailures = (-?\d+))re"),
    expect(R"re(                                         OH_corrH = (-?\d*\.?\d*)   OH_corrP = (-?\d*\.?\d*)   )re"
           R"re(OH_corrP0 = (-?\d*\.?\d*))re"),
    expect(R"re(OptoKRY mag autocalibration_____________ (\w+) STmc_ii = (-?\d*\.?\d*)   STmc_ij = (-?\d*\.?\d*)   )re"
           R"re(SHt0 = (-?\d+)   SErr = (-?\d+))re",
           {code("Mag_auto_clb", &codeOf<&PParam::magAutocalibrationCode>), scaled("STmc_ii", 100),
            scaled("STmc_ij", 100), integer("SHt0"), integer("SErr")}),
    expect(R"re(                                         QTmc_ii = (-?\d*\.?\d*)   QTmc_ij = (-?\d*\.?\d*)   QHt0 = (-?\d+))re",
           {scaled("QTmc_ii", 1000), scaled("QTmc_ij", 1000), integer("QHt0")}),
    expect(R"re(Camera extrinsic clb parameters \(deg\)___ Teta_x = (-?\d*\.?\d*)   Teta_y = (-?\d*\.?\d*)   )re"
           R"re(Teta_z = (-?\d*\.?\d*))re",
           {scaled("Extrinsics_1", 100, 0), scaled("Extrinsics_1", 100, 1), scaled("Extrinsics_1", 100, 2)}),
    expect(R"re(CKRY options____________________________ DataDelay = (-?\d+)   MeasurementRate = (-?\d+))re",
           {integer("CKRY_time_delay"), integer("CKRY_rate")}),
    expect(R"re(GNSS receiver___________________________ (\w+) receiver_type = (\d+) (\w+)? ?Fgps = (\d+) )re"
           R"re(ro_GPS = (-?\d*\.?\d*) (-?\d*\.?\d*) (-?\d*\.?\d*) PDP_filter = (\d+))re",
           {code("GNSS_enabled", &codeOf<&PParam::gnssReceiverStateCode>), integer("GNSS_type"),
            capture("ext_info", 0, RC::ExtWord), integer("Fgps"), scaled("ro_gps", 100, 0), scaled("ro_gps", 100, 1),
            scaled("ro_gps", 100, 2), integer("Enable_PDPFILTER")}),
    expect(R"re(   Heading correction___________________ Alpha_gps = (-?\d*\.?\d*) Beta_gps = (-?\d*\.?\d*) )re"
           R"re(ro_GPS_second = (-?\d*\.?\d*) (-?\d*\.?\d*) (-?\d*\.?\d*) Ant_baseline_set = (-?\d+))re",
           {scaled("Alpha_gps", 100), scaled("Beta_gps", 100), scaled("ro_gps_second", 100, 0),
            scaled("ro_gps_second", 100, 1), scaled("ro_gps_second", 100, 2), integer("Ant_baseline_set")}),
    expect(R"re(Pressure Sensor_________________________ (\w+) h_bar_mode = (\d+))re",
           {code("baro_enabled", &codeOf<&PParam::baroEnabledCode>), integer("h_bar_mode")}),
    // BMP180 coefficients, or the BMP280 ones in the same fields.
    withAlternative(
        expect(R"re(                                         AC1 = (-?\d+) AC2 = (-?\d+) AC3 = (-?\d+) AC4 = (-?\d+) )re"
               R"re(AC5 = (-?\d+))re",
               {integer("AC1 / dig_T1"), integer("AC2 / dig_T2"), integer("AC3 / dig_T3"), integer("AC4 / dig_P1"),
                integer("AC5 / dig_P2")}),
        R"re(                                         dig_T1 = (-?\d+) dig_T2 = (-?\d+) dig_T3 = (-?\d+) )re"
        R"re(dig_P1 = (-?\d+) dig_P2 = (-?\d+))re",
        false),
    withAlternative(
        expect(R"re(                                         AC6 = (-?\d+) VB1 = (-?\d+) VB2 = (-?\d+) MB = (-?\d+) )re"
               R"re(MC = (-?\d+) MD = (-?\d+))re",
               {integer("AC6 / dig_P3"), integer("B1 / dig_P4"), integer("B2 / dig_P5"), integer("MB / dig_P6"),
                integer("MC / dig_P7"), integer("MD / dig_P8"), integer("dig_P9"), integer("dig_P10")}),
        R"re(                                         dig_P3 = (-?\d+) dig_P4 = (-?\d+) dig_P5 = (-?\d+) )re"
        R"re(dig_P6 = (-?\d+) dig_P7 = (-?\d+) dig_P8 = (-?\d+) dig_P9 = (-?\d+) dig_P10 = (-?\d+))re",
        true),
    expect(R"re(External Sensor_________________________ Odometer_type = (\d+) Pulse_length = (-?\d*\.?\d*) )re"
           R"re(Odometer_offset = (-?\d*\.?\d*) (-?\d*\.?\d*) (-?\d*\.?\d*) Encoder_ZUPT_threshold = (-?\d*\.?\d*) )re"
           R"re(Ext_GNSS_receiver_protocol = (\d+))re",
           {integer("Odometer_type"), number("pulse_length"), scaled("ro_odom", 100, 0), scaled("ro_odom", 100, 1),
            scaled("ro_odom", 100, 2), scaled("Encoder_ZUPT_threshold", 100), integer("Ext_GNSS_protocol")}),
    expect(R"re(                                         Air_speed_sourse = (\d+) V_air_cut = (-?\d*\.?\d*) )re"
           R"re(T_air_offset = (-?\d*\.?\d*))re",
           {integer("Air_speed_sourse"), scaled("V_air_cut", 10), scaled("T_air_offset", 10)}),
    expect(R"re(Aiding data_____________________________ COM1_Aiding_data = (\d+) DVL_frame = (\d+) COM4_data = (\d+) )re"
           R"re(COM5_data = (\d+))re",
           {integer("COM1_Aiding_data"), integer("DVL_frame"), integer("ODOM_COM4_enabled"), integer("COM5_data")}),
    expect(R"re(   KF wind estimation parameters STD____ P_w = (-?\d*\.?\d*) P_as0 = (-?\d*\.?\d*) Q_w = (-?\d*\.?\d*) )re"
           R"re(Q_as0 = (-?\d*\.?\d*) R_w = (-?\d*\.?\d*))re",
           {scaled("P_w", 100), scaled("P_as0", 100), number("Q_w"), number("Q_as0"), scaled("R_w", 100)}),
    expect(R"re(Max time of SINS auto mode \(s\)__________ t_INS_max = (\d+))re",
           {capture("t_INS_max_new", 0, RC::SinsTime)}),

    // --- Kalman filter --------------------------------------------------------------------------
    expect(R"re(Kalman Filter parameters________________ )re"),
    expect(R"re(   Gyro noise \(deg/s\)___________________ STDw = (-?\d*\.?\d*) Sw = (-?\d*\.?\d*))re",
           {number("STDw"), number("Sw")}),
    expect(R"re(   Accelerometer noise \(m/s2\)___________ STDa = (-?\d*\.?\d*) Sa = (-?\d*\.?\d*) Sa_rtk = (-?\d*\.?\d*))re",
           {number("STDa"), scaled("Sa", 10000), scaled("Sa_rtk", 1000000)}),
    expect(R"re(   Magn. Compass noise STD \(deg\)________ STDk = (-?\d*\.?\d*) STDk_aux = (-?\d*\.?\d*))re",
           {number("STDk"), scaled("STDk_aux", 100)}),
    expect(R"re(   GNSS and baro noise STD \(m, m/s\)_____ STD_fi_la = (-?\d*\.?\d*) STD_h = (-?\d*\.?\d*) )re"
           R"re(STD_Vh = (-?\d*\.?\d*) STD_Vv = (-?\d*\.?\d*) STD_h_bar = (-?\d*\.?\d*) Receiver_noise_est = (\d+))re",
           {scaled("STD_fi_la", 100), scaled("STD_h", 100), scaled("STD_Vh", 100), scaled("STD_Vv", 100),
            scaled("STD_h_bar", 100), integer("Receiver_noise_est")}),
    expect(R"re(   GNSS RTK noise STD \(m\)_______________ STD_fi_la_rtk = (-?\d*\.?\d*) STD_h_rtk = (-?\d*\.?\d*) )re"
           R"re(STD_Vh_rtk = (-?\d*\.?\d*) STD_Vv_rtk = (-?\d*\.?\d*))re",
           {scaled("STD_fi_la_rtk", 100), scaled("STD_h_rtk", 100), scaled("STD_Vh_rtk", 1000),
            scaled("STD_Vv_rtk", 1000)}),
    expect(R"re(   External data noise STD______________ STD_fi_la_ext = (-?\d*\.?\d*) STD_h_ext = (-?\d*\.?\d*) )re"
           R"re(STD_Vh_ext = (-?\d*\.?\d*) STD_Vv_ext = (-?\d*\.?\d*))re",
           {scaled("STD_fi_la_ext", 100), scaled("STD_h_ext", 100), scaled("STD_Vh_ext", 100), scaled("STD_Vv_ext", 100)}),
    expect(R"re(   Coeff. increasing noises variation___ kR_coord = (\d+) kR_V = (\d+) kR_Ku = (\d+) )re"
           R"re(kR_coord_rtk = (\d+) kR_V_rtk = (\d+) kR_Ku_rtk = (\d+))re",
           {integer("kR_coord"), integer("kR_V"), integer("kR_Ku"), integer("kR_coord_rtk"), integer("kR_V_rtk"),
            integer("kR_Ku_rtk")}),
    expect(R"re(   Residuals thresholds_________________ k_Sigma_coord = (\d+) k_Sigma_V = (\d+) k_Sigma_Ku = (\d+) )re"
           R"re(k_Sigma_Ku2A = (\d+) k_Sigma_V_ext = (\d+) k_Sigma_coord_ext = (\d+))re",
           {integer("k_Sigma_coord"), integer("k_Sigma_V"), integer("k_Sigma_Ku"), integer("k_Sigma_Ku2A"),
            integer("k_Sigma_V_ext"), integer("k_Sigma_coord_ext")}),
    expect(R"re(   Residuals thresholds for RTK_________ k_Sigma_coord_rtk = (\d+) k_Sigma_V_rtk = (\d+) )re"
           R"re(k_Sigma_Ku_rtk = (\d+) k_Sigma_Ku2A_rtk = (\d+))re",
           {integer("k_Sigma_coord_rtk"), integer("k_Sigma_V_rtk"), integer("k_Sigma_Ku_rtk"), integer("k_Sigma_Ku2A_rtk")}),
    expect(R"re(                                         KF_restart_delay = (-?\d*\.?\d*))re", {scaled("KF_restart_delay", 10)}),
    expect(R"re(   Elements of initial cov. matrix P____ STD_fi_la_init = (-?\d*\.?\d*) STD_Vh_init = (-?\d*\.?\d*) )re"
           R"re(Sw_init = (-?\d*\.?\d*) Sa_init = (-?\d*\.?\d*) Alpha_K_init = (-?\d*\.?\d*))re",
           {scaled("STD_fi_la_init", 1000), scaled("STD_Vh_init", 1000), scaled("Sw_init", 1000), scaled("Sa_init", 10000),
            scaled("Alpha_K_init", 10)}),
    expect(R"re(                                         STD_PR_init = (-?\d*\.?\d*) STD_K_init = (-?\d*\.?\d*))re",
           {scaled("STD_PR_init", 100), scaled("STD_K_init", 100)}),
    expect(R"re(   Variant of KF meas., threshold_______ KF_H_meas = (\d+) Vh_cut = (-?\d*\.?\d*) Use_mags = (\d+) )re"
           R"re(catapult_start = (\d+) A_catapult_cut = (-?\d*\.?\d*))re",
           {integer("KF_H_meas"), scaled("Vh_cut", 10), integer("Use_mags"), integer("catapult_start"),
            scaled("A_catapult_cut", 10)}),
    expect(R"re(   Heading misalignment estimation______ (\w+) Sw_alpha = (-?\d*\.?\d*))re",
           {code("Alpha_K_est", &codeOf<&PParam::headingMisalignmentEstimationCode>), scaled("Sw_alpha", 100)}),
    expect(R"re(   Gyro scale estimation \(ppm\)__________ (\w+) Sw_k_init = (-?\d*\.?\d*) Sw_k = (-?\d*\.?\d*))re",
           {code("estimate_gyro_scale", &codeOf<&PParam::gyroScaleEstimationCode>), whole("Sw_k_init"), whole("Sw_k")}),
    expect(R"re(   AHRS KF parameters___________________ e0 = (-?\d*\.?\d*) koef_Sigma_Acc = (\d+) koef_Sigma_Mag = (\d+))re",
           {number("e0"), integer("koef_Sigma_Acc"), integer("koef_Sigma_Mag")}),
    expect(R"re(ZUPT options____________________________ ZUPT = (\d+) Vh_zupt = (-?\d*\.?\d*) Vv_zupt = (-?\d*\.?\d*) )re"
           R"re(Tv_zupt = (-?\d*\.?\d*) STD_Vh_zupt = (-?\d*\.?\d*) STD_Vv_zupt = (-?\d*\.?\d*) )re"
           R"re(Velocity_constraints = (\d+) Freeze_PV = (\d+))re",
           {integer("ZUPT"), scaled("Vh_zupt", 100), scaled("Vv_zupt", 100), scaled("Tv_zupt", 100),
            scaled("STD_Vh_zupt", 1000), scaled("STD_Vv_zupt", 1000), integer("Velocity_constraints"), integer("Freeze_PV")}),
    expect(R"re(Heave calculation_______________________ fh_HP = (-?\d*\.?\d*) fh_LP = (-?\d*\.?\d*) )re"
           R"re(ro_tp = (-?\d*\.?\d*) (-?\d*\.?\d*) (-?\d*\.?\d*) Power_fft_min = (\d+) Power_fft_HSS = (\d+) )re"
           R"re(F_fft = (-?\d*\.?\d*) T0_heave = (\d+))re",
           {scaled("fh_HP", 100), scaled("fh_LP", 100), scaled("ro_tp", 100, 0), scaled("ro_tp", 100, 1),
            scaled("ro_tp", 100, 2), integer("Power_fft_min"), integer("Power_fft_HSS"), scaled("F_fft", 100),
            integer("T0_heave")}),
    expect(R"re(                                         Heave_var = (\d+) T_LP_alt = (-?\d*\.?\d*) )re"
           R"re(Wave_sensor_mode = (\d+) WS_reset_period = (\d+))re",
           {integer("Heave_var"), scaled("T_LP_alt", 100), integer("Wave_sensor_mode"), integer("WS_reset_period")}),
    expect(R"re(Alignment angles, deg___________________ (-?\d*\.?\d*)   (-?\d*\.?\d*)   (-?\d*\.?\d*))re",
           {number("AlAngles", 0), number("AlAngles", 1), number("AlAngles", 2)}),
    expect(R"re(PV measuring point, m___________________ (-?\d*\.?\d*)   (-?\d*\.?\d*)   (-?\d*\.?\d*))re",
           {scaled("ro_pv", 100, 0), scaled("ro_pv", 100, 1), scaled("ro_pv", 100, 2)}),
    expect(R"re(Sensors output axes_____________________ (\w+) (\w+))re",
           {code("Sensors_output_axes", &codeOf<&PParam::sensorsOutputAxesCode>),
            code("Sensors_output_var", &codeOf<&PParam::sensorsOutputVarCode>)}),
    expect(R"re(Target offsets, deg_____________________ (-?\d*\.?\d*)   (-?\d*\.?\d*))re",
           {number("TargetOffsets", 0), number("TargetOffsets", 1)}),
    expect(R"re(Nominal temperature \Scode\S______________ (-?\d+)   (-?\d+)   (-?\d+)   (-?\d+)   (-?\d+)   (-?\d+)   )re"
           R"re((-?\d+)   (-?\d+)   (-?\d+))re",
           {integer("T_Nominal_0"), integer("T_Nominal_1_8", 0), integer("T_Nominal_1_8", 1), integer("T_Nominal_1_8", 2),
            integer("T_Nominal_1_8", 3), integer("T_Nominal_1_8", 4), integer("T_Nominal_1_8", 5),
            integer("T_Nominal_1_8", 6), integer("T_Nominal_1_8", 7)}),

    // --- gyros, accelerometers, magnetometers -----------------------------------------------------
    ignored(), // empty line
    ignored(), // "GYROS PARAMETERS"
    ignored(), // empty line
    ignored(), // "Scale factors, N_c (code/deg/s)"
    rowOf3(P, "N_c", 0),
    rowOf3(P, "N_c", 1),
    rowOf3(P, "N_c", 2),
    ignored(), // "G-drift coefficients, B_c (code/g)"
    rowOf3(ReadArea::Block, "B_c", 0),
    rowOf3(ReadArea::Block, "B_c", 1),
    rowOf3(ReadArea::Block, "B_c", 2),
    ignored(), // "Biases (code)"
    expect(R"re(Uw00 = \s*(-?\d*\.?\d*)\s*(-?\d*\.?\d*)\s*(-?\d*\.?\d*))re",
           {number("Uw00", 0), number("Uw00", 1), number("Uw00", 2)}),
    ignored(), // empty line
    ignored(), // "ACCELEROMETERS PARAMETERS"
    ignored(), // empty line
    ignored(), // "Scale factors, Q_c (code/g)"
    rowOf3(P, "Q_c", 0),
    rowOf3(P, "Q_c", 1),
    rowOf3(P, "Q_c", 2),
    ignored(), // "Biases (code)"
    expect(R"re(Ua00 = \s*(-?\d*\.?\d*)\s*(-?\d*\.?\d*)\s*(-?\d*\.?\d*))re",
           {number("Ua00", 0), number("Ua00", 1), number("Ua00", 2)}),
    ignored(), // empty line
    ignored(), // empty line
    ignored(), // "MAGNETOMETERS PARAMETERS"
    ignored(), // empty line
    ignored(), // "Scale factors, H_c"
    rowOf3(P, "H_c", 0),
    rowOf3(P, "H_c", 1),
    rowOf3(P, "H_c", 2),
    ignored(), // "Biases (code)"
    expect(R"re(Um00 = \s*(-?\d*\.?\d*)\s*(-?\d*\.?\d*)\s*(-?\d*\.?\d*))re",
           {number("Um00", 0), number("Um00", 1), number("Um00", 2)}),
    expect(R"re(Soft-iron correction matrices \SInitClbType = (-?\d+)\S)re", {integer("InitClbType")}),
    ignored(), // the names of the five matrices
    softIronRow(0),
    softIronRow(1),
    softIronRow(2),
    ignored(), // "Hard-iron correction vectors"
    ignored(), // the names of the five vectors
    hardIronRow(0),
    hardIronRow(1),
    hardIronRow(2),
    // The writer prints the calibration type in hexadecimal.
    expect(R"re(Calibration type, points, success_______ ([0-9A-Fa-f]+)  (-?\d+)  (-?\d+))re",
           {hex("CalibrType"), integer("ClbCount"), integer("ClbSuccess")}),

    // --- thermo compensation ------------------------------------------------------------------
    ignored(), // empty line
    ignored(), // empty line
    ignored(), // "PIECEWISE-LINEAR THERMO COMPENSATION"
    ignored(), // "Gyros:"
    ignored(), // "Biases correction, gl1"
    TELV_TABLE_ROWS("ga1"),
    ignored(), // "Scale factor correction, gl2"
    TELV_TABLE_ROWS("ga2"),
    ignored(), // empty line
    ignored(), // "Accelerometers:"
    ignored(), // "Biases correction, al1"
    TELV_TABLE_ROWS("aa1"),
    ignored(), // "Scale factor correction, al2"
    TELV_TABLE_ROWS("aa2"),
    ignored(), // empty line
    ignored(), // "Magnetometers:"
    ignored(), // "Biases correction, ml1"
    TELV_TABLE_ROWS("ma1"),
    ignored(), // "Scale factor correction, ml2"
    TELV_TABLE_ROWS("ma2"),
    ignored(), // empty line
    ignored(), // empty line
    ignored(), // "POLYNOMIAL THERMO COMPENSATION"
    ignored(), // "Gyros:"
    ignored(), // "Biases correction, gp1"
    TELV_TABLE_ROWS("gpoly1"),
    ignored(), // "Scale factor correction, gp2"
    TELV_TABLE_ROWS("gpoly2"),
    ignored(), // empty line
    ignored(), // "Accelerometers:"
    ignored(), // "Biases correction, ap1"
    TELV_TABLE_ROWS("apoly1"),
    ignored(), // "Scale factor correction, ap2"
    TELV_TABLE_ROWS("apoly2"),
    ignored(), // empty line
    ignored(), // "Magnetometers:"
    ignored(), // "Biases correction, mp1"
    TELV_TABLE_ROWS("mpoly1"),
    ignored(), // "Scale factor correction, mp2"
    TELV_TABLE_ROWS("mpoly2"),
    ignored(), // empty line
    ignored(), // empty line
    ignored(), // "Type of thermo compensation"
    expect(R"re((-?\d+))re", {integer("ThermoCompType")}),

    // --- thermo sensors ---------------------------------------------------------------------------
    ignored(), // empty line
    ignored(), // empty line
    ignored(), // "THERMO SENSOR PARAMETERS"
    ignored(), // "  (Gyros       Accels       Mags)"
    ignored(), // "Scale factors, K_t (deg C/code)"
    expect(kRow3, {number("SFG"), number("SFA"), number("SFM")}),
    ignored(), // "Biases, U0_t (deg C)"
    expect(kRow3, {number("BiasG"), number("BiasA"), number("BiasM")}),
    ignored(), // empty line
    ignored(), // empty line
};

#undef TELV_TABLE_ROWS

// The first 58 entries end with the t_INS_max line and the other 134 start at the Kalman filter
// title; each TELV_TABLE_ROWS counts as two. The check stops the build when an entry is lost or
// added, but it cannot notice two entries in the wrong order or a pattern on the wrong line.
static_assert(std::size(kLines) == 192, "58 lines of device and settings, 134 of filter, sensors and calibration");

} // namespace

// Gives access to the table, which is otherwise private to this source file. The array has static
// storage, so the pointer stays valid while the program runs and the caller must not delete it.
const ReadLine *testReportReadLines()
{
    // The array becomes a pointer to its first line here and loses its length, so a caller has to
    // take the length from testReportReadLineCount().
    return kLines;
}

// The number of entries behind testReportReadLines(), ignored lines included; valid indexes run
// from 0 to this number minus 1.
int testReportReadLineCount()
{
    // Computed from the array itself, so it follows the table when entries are added, while the
    // number in the static_assert above has to be changed by hand. The cast turns the unsigned
    // size into the int used for counts here.
    return int(std::size(kLines));
}

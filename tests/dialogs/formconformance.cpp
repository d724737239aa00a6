/*
 * Builds two tables that describe the widgets and layouts two option dialogs are expected to have:
 * object name, class, decimals, bounds, step and text. Small helpers fill one Row for each kind of
 * object, so the tables read as flat lists, with containers and layouts listed beside their
 * contents. Some names stand for a whole family of boxes through a placeholder such as %M. The
 * tables keep these names unexpanded, and a caller passes them to expand() to get the real object
 * names. Each table is built on the first call of its function and then shared by const reference.
 * Rows point at their strings and do not own them, so every string must live as long as the table.
 */
#include "tests/dialogs/formconformance.h"

namespace formconformance {

namespace {

// Describes a QDoubleSpinBox. The arguments follow the order precision, lower bound, upper bound,
// step, and swapping two of the last three still compiles, so check the order when adding a row.
// For example, dsb("volt1min_DSB", 2, 0, 36, 0.01) means two decimals, a range of 0 to 36 and
// steps of 0.01.
Row dsb(const char *name, int decimals, double minimum, double maximum, double step)
{
    // The last field is the text. It is null because a spin box row records numbers only.
    return Row{name, "QDoubleSpinBox", decimals, minimum, maximum, step, nullptr};
}

// A double spin box that keeps the toolkit's defaults but for its step.
Row dsbDefault(const char *name, double step = 1)
{
    // The defaults are written out as numbers, so a box left untouched still gets a full row.
    // Td_cut_LP with step 0.01 becomes 2 decimals, 0 to 99.99, step 0.01, while accNoiseRMS_DSB
    // passes no step and gets 1.
    return dsb(name, 2, 0, 99.99, step);
}

// Describes a QSpinBox. It takes no step, so every integer box in the tables is expected to step
// by 1; a box with another step would need its own Row or a further parameter.
Row spin(const char *name, int minimum, int maximum)
{
    // The explicit double() casts are needed because brace initialization rejects a narrowing
    // conversion from a non-constant int to a floating-point field. No precision is lost, as a
    // double holds every 32-bit integer exactly. Decimals is 0 here, a real precision, unlike the
    // -1 of rows without numbers.
    return Row{name, "QSpinBox", 0, double(minimum), double(maximum), 1, nullptr};
}

// Common base of the rows that carry no numbers; label(), group(), page() and layout() all go
// through it. It is called directly for classes without a helper of their own, such as
// QRadioButton, QCheckBox, QComboBox and QTabWidget. Leaving out the text stores a null pointer,
// so code that reads the field must allow for null.
Row widget(const char *name, const char *cls, const char *text = nullptr)
{
    // Decimals of -1 marks a row without numeric properties. Zero would not do, because QSpinBox
    // rows and the double box Mag_abs_cut use it as a real precision. The zero bounds are no
    // marker either, since gyroNoiseRMS_DSB is a numeric row with the range 0 to 0.
    return Row{name, cls, -1, 0, 0, 0, text};
}

// The text is a required argument here, unlike in widget(), so a label row cannot leave it out by
// accident.
Row label(const char *name, const char *text)
{
    return widget(name, "QLabel", text);
}

// A group box title goes into the same text field that holds label and button texts, so a reader
// of the rows must use the class to know which property the text belongs to.
Row group(const char *name, const char *title)
{
    return widget(name, "QGroupBox", title);
}

// Used for plain QWidget containers: tab pages and the pages of the stacked widget. No text is
// recorded, so the caption shown on a tab is not part of these tables.
Row page(const char *name)
{
    return widget(name, "QWidget");
}

// Layouts are listed beside widgets although they are not widgets themselves: in Qt both are
// QObjects with an object name and a class name. The class is an argument because grid,
// horizontal, vertical and form layouts all occur.
Row layout(const char *name, const char *cls)
{
    return widget(name, cls);
}

} // namespace

// Turns one table name into the object names it stands for. "N_c_%M" gives nine names from N_c_00
// to N_c_22, "Uw00_%V" gives Uw00_0, Uw00_1 and Uw00_2, and "ga1_%C" gives six names from ga1_00
// to ga1_12. The result is never empty, so a caller can loop over it without treating plain names
// apart.
QStringList expand(const QString &name)
{
    // Each placeholder maps to its index suffixes. %M covers a 3 by 3 matrix, %V a vector of three
    // and %C two rows of three, with the row digit first and the column digit second. A new array
    // shape needs an entry here, otherwise its placeholder passes through expand() unchanged and
    // ends up in the object name.
    static const QList<QPair<QString, QStringList>> kPlaceholders = {
        {QStringLiteral("%M"), {"00", "01", "02", "10", "11", "12", "20", "21", "22"}},
        {QStringLiteral("%V"), {"0", "1", "2"}},
        {QStringLiteral("%C"), {"00", "01", "02", "10", "11", "12"}},
    };
    // The search stops at the first placeholder found, in the order of the list above, so a name
    // can use only one kind. A name with both %M and %V would have %M replaced and keep a literal
    // %V in every result.
    for (const auto &p : kPlaceholders) {
        // The match is case sensitive and includes the percent sign, so the letter M in a name
        // like "M_c" does not trigger an expansion.
        if (name.contains(p.first)) {
            // QString::replace() changes the string it is called on, so each pass starts from a
            // fresh copy of the name. If the placeholder occurred twice, both places would get the
            // same index.
            QStringList out;
            for (const QString &index : p.second)
                out << QString(name).replace(p.first, index);
            // The names come out in index order, row by row for the two-digit kinds.
            return out;
        }
    }
    // Without a placeholder the name stands for itself and is returned as a list of one.
    return {name};
}

// Expected objects of the sensors dialog. Rows that follow no pattern are written out first; the
// iron-correction and thermo-compensation pages, which repeat one structure under different names,
// are then appended by loops. Some names, such as buttonBox and gridLayout_2, also occur in
// correctionRows() for another dialog, so the two tables cannot be merged into one keyed by name.
const QList<Row> &sensorsRows()
{
    // The lambda is called on the spot, which lets loops build the list while the finished table
    // stays const. As the initializer of a function-local static it runs once, on the first call,
    // and C++ guards that run against concurrent callers.
    static const QList<Row> rows = [] {
        // This part uses string literals alone. They live for the whole program, so their pointers
        // can go straight into the rows, unlike the names put together further down, which must
        // pass through keep().
        QList<Row> r = {
            layout("gridLayout_2", "QGridLayout"),
            widget("optionsSensorsTabs", "QTabWidget"),
            widget("buttonBox", "QDialogButtonBox"),
            // Gyros and accelerometers
            page("gyrosTab"), layout("gyrosTabGridLayout", "QGridLayout"),
            group("N_c", "Scale factors (code/(deg/s)), N_c"), layout("N_cGridLayout", "QGridLayout"),
            dsb("N_c_%M", 6, -100000, 100000, 1),
            group("Uw00", "Bias (code), Uw00"), layout("Uw00GridLayout", "QGridLayout"),
            dsb("Uw00_%V", 6, -100000, 100000, 1),
            group("B_c", "G-sensitivity (code/g), B_c"), layout("B_cGridLayout", "QGridLayout"),
            dsb("B_c_%M", 6, -100000, 100000, 1),
            page("accelerometersTab"), layout("accelerometersTabGridLayout", "QGridLayout"),
            group("Q_c", "Scale factors (code/g), Q_c"), layout("Q_cGridLayout", "QGridLayout"),
            dsb("Q_c_%M", 6, -100000, 100000, 1),
            group("Ua00", "Bias (code), Ua00"), layout("Ua00GridLayout", "QGridLayout"),
            dsb("Ua00_%V", 6, -100000, 100000, 1),
            // Magnetometers
            page("magnetometersTab"), layout("magnetometersTabGridLayout", "QGridLayout"),
            group("M_c", "Scale factors (code/nT), H_c"), layout("M_cGridLayout", "QGridLayout"),
            dsb("M_c_%M", 10, -100000, 100000, 1),
            group("Um00", "Bias (code), Um00"), layout("Um00GridLayout", "QGridLayout"),
            dsb("Um00_%V", 10, -100000, 100000, 1),
            group("ironCorrection", "Iron correction"), layout("ironCorrectionHBoxLayout", "QHBoxLayout"),
            widget("ironCorrectionTabs", "QTabWidget"),
            group("lastFieldCalibration", "Last field calibration"),
            layout("lastFieldCalibrationHBoxLayout", "QHBoxLayout"),
            label("CalibrTypeLabel", "Type"), spin("CalibrType", 0, 255),
            label("ClbCountLabel", "Number of points"), spin("ClbCount", 0, 255),
            label("ClbSuccessLabel", "Success"), spin("ClbSuccess", 0, 1),
            // Thermo compensation
            page("thermoCompensationTab"), layout("thermoCompensationTabGridLayout", "QGridLayout"),
            group("ThermoCompType", "Thermo compensation type"), layout("ThermoCompTypeHBoxLayout", "QHBoxLayout"),
            widget("ThermoCompTypeA", "QRadioButton", "Piecewise-linear"),
            widget("ThermoCompTypeP", "QRadioButton", "Polynomial"),
            widget("thermoCompensationTabs", "QTabWidget"),
            // Thermo sensors
            page("thermoSensorsTab"), layout("thermoSensorsTabGridLayout", "QGridLayout"),
            label("SFLabel", "<html><head/><body><p>Scale factors (\u00b0C/code)</p></body></html>"),
            label("BiasLabel", "<html><head/><body><p>Bias (\u00b0C)</p></body></html>"),
            label("termoGLabel", "Gyros"), label("termoALabel", "Accelerometers"),
            label("termoMLabel", "Magnetometers"),
            dsb("SFG", 6, -100, 100, 1), dsb("SFA", 6, -100, 100, 1), dsb("SFM", 6, -100, 100, 1),
            dsb("BiasG", 2, -1000, 1000, 1), dsb("BiasA", 2, -1000, 1000, 1), dsb("BiasM", 2, -1000, 1000, 1),
            // Settings
            page("rangeBandWidthTab"), layout("gridLayout", "QGridLayout"),
            group("rotatedSensors_GB", "Rotated Sensors"), layout("gridLayout_4", "QGridLayout"),
            label("Kalder_LB", "Kalder"), label("ADXL355_LB", "ADXL355"),
            widget("rotateKalder_ADXL355_CB", "QCheckBox", ""),
            group("VinpThresholds", "Vinp thresholds"), layout("verticalLayout_8", "QVBoxLayout"),
            layout("horizontalLayout_7", "QHBoxLayout"), label("volt1min_LB", "min (V)"),
            dsb("volt1min_DSB", 2, 0, 36, 0.01),
            layout("horizontalLayout_8", "QHBoxLayout"), label("volt1max_LB", "max (V)"),
            dsb("volt1max_DSB", 2, 0, 36, 0.01),
            group("sensorSetBox", "Range"), layout("horizontalLayout_4", "QHBoxLayout"),
            layout("verticalLayout_4", "QVBoxLayout"), label("gyroLabel_2", "Gyro"),
            widget("gyroSensorSet", "QComboBox"),
            layout("verticalLayout_5", "QVBoxLayout"), label("accLabel", "Acc"),
            widget("accSensorSet", "QComboBox"),
            group("IMU_Type_GB", "IMU Type"), layout("verticalLayout_2", "QVBoxLayout"),
            widget("IMU_Type_CB", "QComboBox"), widget("IMU_IniVar_ChB", "QCheckBox", "Rapid initialization"),
            group("outputVariant_GB", "Output variant"), layout("horizontalLayout", "QHBoxLayout"),
            widget("outputVariant_CB", "QComboBox"),
            group("bandWidthBox", "Bandwidth"), layout("horizontalLayout_5", "QHBoxLayout"),
            widget("gyroBandWidth_CB", "QComboBox"),
            group("pcbType_GB", "PCB type"), layout("verticalLayout", "QVBoxLayout"),
            widget("pcbType_CB", "QComboBox"),
            group("sensorVariantBox", "SensorVariant"), layout("horizontalLayout_6", "QHBoxLayout"),
            layout("verticalLayout_6", "QVBoxLayout"), label("accLabel_3", "Acc"),
            widget("accSensorVariant", "QComboBox"),
            layout("verticalLayout_7", "QVBoxLayout"), label("magLabel", "Mag"),
            widget("magSensorVariant", "QComboBox"),
            group("LPF_GB", "LPF bandwidth"), layout("horizontalLayout_3", "QHBoxLayout"),
            widget("imuplLPF_CB", "QComboBox"),
        };
        // The five iron-correction sub-pages are alike but for their suffix.
        const char *const pages[] = {"ironCorrectionKryTab", "ironCorrectionOptoKryTab", "ironCorrection2D2TTab",
                                     "ironCorrectionZoneTab", "ironCorrectionAutoClbTab"};
        // Runs parallel to the page names above: entry i of one belongs to entry i of the other.
        // Reordering one array alone would pair a page with the coefficient boxes of another page.
        const char *const suffixes[] = {"", "_OptoKRY", "_2D2T", "_Z", "_AC"};
        // It is static because the lambda's own locals are gone by the time the table is read. Its
        // construction finishes before that of the table being initialized, so at program exit it
        // is destroyed after the table, and the row pointers never outlast their strings.
        static QList<QByteArray> made; // names built here must outlive the rows
        // Stores a UTF-8 copy of a built string and returns a pointer to it that a row can hold.
        // Passing s.toUtf8().constData() directly would leave the row with a dangling pointer,
        // because the temporary byte array dies at the end of the statement. No capture is needed,
        // since the list is static.
        auto keep = [](const QString &s) {
            made << s.toUtf8();
            // The pointer leads into the heap buffer of the byte array, not into the list's own
            // storage, so later additions do not move the characters. Changing or removing a
            // stored entry would still invalidate the rows that use it.
            return made.last().constData();
        };
        // Room for all entries at once, so the list does not regrow while it fills. The loops
        // below call keep() 147 times: 9 times for each of five pages, which is 45, and 34 times
        // for each of three sensors, which is 102.
        made.reserve(400);
        // The count is written by hand and must equal the length of both arrays above. A page
        // added to the arrays but not counted here would be left out, and a larger count would
        // read past their ends.
        for (int i = 0; i < 5; ++i) {
            // Base names for this page's matrix group and vector group. With i = 2 they are
            // "Tm_c_2D2T" and "Hm0_2D2T". QStringLiteral makes the left operand a QString, since
            // two plain char pointers cannot be added.
            const QString soft = QStringLiteral("Tm_c") + suffixes[i], hard = QStringLiteral("Hm0") + suffixes[i];
            // Adds eight rows for each page: the page and its layout, then a group, a grid layout
            // and a box pattern for the matrix and again for the vector. Once expanded they stand
            // for 18 objects, because the patterns give nine and three boxes. For i = 2 the boxes
            // are Tm_c_2D2T_00 to Tm_c_2D2T_22 and Hm0_2D2T_0 to Hm0_2D2T_2. The page name is a
            // literal and needs no keep(); the joined names do.
            r << page(pages[i]) << layout(keep(QString(pages[i]) + "HBoxLayout"), "QHBoxLayout")
              << group(keep(soft), keep("Soft, " + soft)) << layout(keep(soft + "GridLayout"), "QGridLayout")
              << dsb(keep(soft + "_%M"), 6, -100000, 100000, 1)
              << group(keep(hard), keep("Hard, " + hard)) << layout(keep(hard + "GridLayout"), "QGridLayout")
              << dsb(keep(hard + "_%V"), 6, -100000, 100000, 1);
        }
        // Thermo-compensation sensor pages: (letter, page name, nominal group, nominal boxes).
        struct Sensor { const char *k, *K, *page, *nominal; QStringList boxes; };
        // The lowercase letter starts the coefficient names and the uppercase one goes into the
        // tab names. The nominal boxes are spelled out because their numbering does not restart
        // for each sensor: the first is T_Nominal_0, and T_Nominal_1_8_0 to T_Nominal_1_8_7 then
        // run on across all three sensors.
        const Sensor sensors[] = {
            {"g", "G", "gyrosCompensationTab", "gyrosT_Nominal", {"T_Nominal_0", "T_Nominal_1_8_0", "T_Nominal_1_8_1"}},
            {"a", "A", "accelerometersCompensationTab", "accelerometersT_Nominal",
             {"T_Nominal_1_8_2", "T_Nominal_1_8_3", "T_Nominal_1_8_4"}},
            {"m", "M", "magnetometersCompensationTab", "magnetometersT_Nominal",
             {"T_Nominal_1_8_5", "T_Nominal_1_8_6", "T_Nominal_1_8_7"}},
        };
        // (group suffix, title word, row 0 scale, row 1 scale)
        const char *const coefficients[][4] = {{"a1", "Bias", "x 1e-00", "x 1e-00"},
                                               {"a2", "Scale factors", "x 1e-06", "x 1e-06"},
                                               {"poly1", "Bias", "x 1e-00", "x 1e-06"},
                                               {"poly2", "Scale factors", "x 1e-06", "x 1e-12"}};
        // Each sensor adds 32 rows: nine for its pages, tabs and nominal group, three nominal
        // boxes, and five for each of the four coefficient groups.
        for (const Sensor &s : sensors) {
            // Held as a QString so that the additions below, which start with a literal, are
            // string concatenations; with a plain char pointer they would not compile.
            const QString K = s.K;
            // Each sensor page holds a tab widget with an A page and a P page, both with a
            // vertical layout. For the letter G the names are thermoCompensationGTabs,
            // thermoCompensationGATab and thermoCompensationGPTab. The page and nominal names are
            // literals and are passed as they are, while their layout names are built and kept.
            r << page(s.page) << layout(keep(QString(s.page) + "GridLayout"), "QGridLayout")
              << widget(keep("thermoCompensation" + K + "Tabs"), "QTabWidget")
              << page(keep("thermoCompensation" + K + "ATab"))
              << layout(keep("thermoCompensation" + K + "ATabVBoxLayout"), "QVBoxLayout")
              << page(keep("thermoCompensation" + K + "PTab"))
              << layout(keep("thermoCompensation" + K + "PTabVBoxLayout"), "QVBoxLayout")
              << group(s.nominal, "Nominal temperatures (code), T_Nominal")
              << layout(keep(QString(s.nominal) + "HBoxLayout"), "QHBoxLayout");
            // The names sit in a local QStringList that is destroyed when the lambda returns, so
            // they have to go through keep() even though nothing is added to them.
            for (const QString &box : s.boxes)
                r << spin(keep(box), -50000, 50000);
            // Taking each entry by reference keeps it an array of four pointers, read in the order
            // of the comment on the table: suffix, title word, scale of row 0, scale of row 1.
            for (const auto &c : coefficients) {
                // Sensor letter plus group suffix: "g" and "a1" give "ga1", "m" and "poly2" give
                // "mpoly2".
                const QString g = QString(s.k) + c[0];
                // For "mpoly2" this gives the title "Scale factors, mpoly2", the boxes mpoly2_00
                // to mpoly2_12 and the labels mpoly2_0Label with "x 1e-06" and mpoly2_1Label with
                // "x 1e-12". The digit in a label name is the row digit of the box names, so each
                // label belongs to three boxes. The scale texts need no keep(): the array is
                // local, but its pointers lead to literals.
                r << group(keep(g), keep(QString(c[1]) + ", " + g)) << layout(keep(g + "GridLayout"), "QGridLayout")
                  << dsb(keep(g + "_%C"), 6, -100000, 100000, 1)
                  << label(keep(g + "_0Label"), c[2]) << label(keep(g + "_1Label"), c[3]);
            }
        }
        // The local list becomes the static table. Its pointers stay valid, as they lead to
        // literals or to the static byte arrays, not to locals of this lambda.
        return r;
    }();
    // Returned by const reference: all callers share the one table, and the reference stays valid
    // between calls.
    return rows;
}

// Expected objects of the correction dialog, with every row written out. The helper decides the
// class, and the ending of a name is no guide to it: T0heave_SB is a QSpinBox, while Vh_cut_SB and
// Hk_ext are QDoubleSpinBoxes. No name here contains a placeholder, so expand() returns each one
// unchanged.
const QList<Row> &correctionRows()
{
    // A plain initializer list is enough, because all strings are literals and need no keep().
    // Change decimals, maximum and step together: 2.55 by 0.01 is 255 steps and 65.535 by 0.001 is
    // 65535 steps, and since Qt rounds a bound to the decimals set, 65.535 needs all three. Normal
    // and RTK boxes may differ, as STD_Vh_DSB ends at 2.55 and STD_Vh_RTK_DSB at 65.535. Texts are
    // kept literally, including html markup and trailing spaces such as the one in "Time constant
    // (s) ".
    static const QList<Row> rows = {
        layout("OptionsCorrectionGridLayout", "QGridLayout"),
        widget("optionsCorrectionTabs", "QTabWidget"),
        widget("buttonBox", "QDialogButtonBox"),
        // Horizon correction
        page("cor_GTab"), layout("cor_GTabGridLayout", "QGridLayout"),
        group("wcG_maxTitle", "Constant rate"), layout("gridLayout_13", "QGridLayout"),
        label("wcG_maxLabel", "wcG_max (rad/s)"), dsb("wcG_max", 4, -10, 10, 0.01),
        label("wcG_max_gain_LB", "wcG_max_gain"), spin("wcG_max_gain_SB", 0, 255),
        group("A_absTitle", "Cut on"), layout("A_absTitleVBoxLayout", "QVBoxLayout"),
        widget("A_absHorizon", "QRadioButton", "Horizon acceleration"),
        widget("A_absAbsolute", "QRadioButton", "Absolute acceleration"),
        group("A_cutTitle", "Cutting threshold"), layout("A_cutTitleHBoxLayout", "QHBoxLayout"),
        label("A_cutLabel", "<html><head/><body><p>A_cut (m/s\u00b2)</p></body></html>"),
        dsb("A_cut", 4, -10, 10, 0.01),
        group("Ta_cutTitle", "Cutting filter time constants"), layout("Ta_cutTitleGridLayout", "QGridLayout"),
        label("Ta_cut_1Label", "Ta_cut_1 (s)"), dsb("Ta_cut_1", 4, -10, 10, 0.01),
        label("Ta_cut_2Label", "Ta_cut_2 (s)"), dsb("Ta_cut_2", 4, -10, 10, 0.01),
        group("cor_GTitle", "Type"), layout("cor_GTitleVBoxLayout", "QVBoxLayout"),
        widget("cor_GProportional", "QRadioButton", "Proportional"),
        widget("cor_GConstant", "QRadioButton", "Constant"), widget("cor_GMixed", "QRadioButton", "Mixed"),
        widget("cor_GPI", "QRadioButton", "PI"), widget("cor_GOFK", "QRadioButton", "OFK"),
        group("kGTitle", "Filter gains"), layout("kGTitleGridLayout", "QGridLayout"),
        label("kGLabel", "kG (1/s)"), dsb("kG", 4, -10, 10, 0.01),
        label("kGiLabel", "<html><head/><body><p>kGi (1/s\u00b2)</p></body></html>"), dsb("kGi", 4, -10, 10, 0.01),
        // Azimuth correction
        page("cor_ATab"), layout("gridLayout_17", "QGridLayout"),
        group("kATitle", "Filter gains"), layout("kATitleGridLayout", "QGridLayout"),
        label("kALabel", "kA (1/s)"), label("kAiLabel", "<html><head/><body><p>kAi (1/s\u00b2)</p></body></html>"),
        dsb("kAi", 4, -1000, 1000, 0.01), dsb("kA", 4, -1000, 1000, 0.01),
        group("groupBox_2", "Long-term mag disturbance"), layout("gridLayout", "QGridLayout"),
        dsb("dI_cut", 3, 0, 65, 0.01), label("dI_cut_2", "I_cut"),
        dsb("Mag_abs_cut", 0, 0, 100000, 1), label("Mag_abs_cutLabel", "Mag_abs_cut (nT)"),
        group("Tm_cutTitle", "Cutting filter time constants"), layout("Tm_cutTitleGridLayout", "QGridLayout"),
        dsb("Tm_cut_2", 4, -1000, 1000, 0.01), label("Tm_cut_1Label", "Tm_cut_1 (s)"),
        label("Tm_cut_2Label", "Tm_cut_2 (s)"), dsb("Tm_cut_1", 4, -1000, 1000, 0.01),
        group("groupBox", "Time constants of gyro BP filter"), layout("gridLayout_2", "QGridLayout"),
        label("Td_cut_HPLabel", "Td_cut_HP (s)"), label("Td_cut_LPLabel", "Td_cut_LP (s)"),
        dsbDefault("Td_cut_LP", 0.01), dsbDefault("Td_cut_HP", 0.01),
        group("M_cutTitle", "Cutting threshold"), layout("M_cutTitleHBoxLayout", "QHBoxLayout"),
        label("M_cutLabel", "M_cut (nT)"), dsb("M_cut", 0, 0, 1000000, 1),
        group("groupBox_3", "Gyro threshold"), layout("gridLayout_3", "QGridLayout"),
        label("DUS_cut1Label", "DUS_cut_1 (deg/s)"), dsbDefault("DUS_cut1", 0.01),
        label("DUS_cut2Label", "DUS_cut_2 (deg/s)"), dsbDefault("DUS_cut2", 0.01),
        group("wcA_maxTitle", "Constant rate"), layout("gridLayout_12", "QGridLayout"),
        dsb("wcA_max", 4, -1000, 1000, 0.01), spin("wcA_max_gain_SB", 0, 255),
        label("wcA_maxLabel", "wcA_max (rad/s)"), label("wcA_max_gain_LB", "wcA_max_gain"),
        group("cor_ATitle", "Type"), layout("cor_ATitleVBoxLayout", "QVBoxLayout"),
        widget("cor_AProportional", "QRadioButton", "Proportional"),
        widget("cor_AConstant", "QRadioButton", "Constant"), widget("cor_AMixed", "QRadioButton", "Mixed"),
        widget("cor_API", "QRadioButton", "PI"), widget("cor_AOFK", "QRadioButton", "OFK"),
        // Kalman filter
        page("kalmanFilterTab"), layout("gridLayout_5", "QGridLayout"),
        group("groupBox_9", "Heading misalignment"), layout("gridLayout_11", "QGridLayout"),
        label("label_7", "Estimation"), widget("Alpha_K_est_Chb", "QCheckBox", ""),
        label("Alpha_K_init_LB", "Initial misalign. (deg)"), dsb("Alpha_K_init_DSB", 1, 0, 25.5, 0.1),
        label("Sw_alpha_LB", "Misalign. noise (deg/s)"), dsb("Sw_alpha_DSB", 2, 0, 2.55, 0.01),
        group("groupBox_5", "GNSS receiver sensor noise STD"), layout("gridLayout_7", "QGridLayout"),
        layout("horizontalLayout_11", "QHBoxLayout"), label("STD_Vv_LB", "STD_Vv (m/s)"),
        dsb("STD_Vv_DSB", 2, 0, 2.55, 0.01),
        layout("horizontalLayout_8", "QHBoxLayout"), label("STD_Fi_La_LB", "STD_fi_la (m)"),
        dsb("STD_Fi_La_DSB", 2, 0, 655.35, 0.01),
        layout("horizontalLayout_10", "QHBoxLayout"), label("STD_Vh_LB", "STD_Vh (m/s)"),
        dsb("STD_Vh_DSB", 2, 0, 2.55, 0.01),
        layout("horizontalLayout_9", "QHBoxLayout"), label("STD_h_LB", "STD_h (m)"),
        dsb("STD_h_DSB", 2, 0, 655.35, 0.01),
        group("RTKMode_GB", "RTK mode"), layout("gridLayout_9", "QGridLayout"),
        layout("horizontalLayout_32", "QHBoxLayout"), label("STD_Fi_La_RTK_LB", "STD_fi_la (m)"),
        dsb("STD_Fi_La_RTK_DSB", 2, 0, 655.35, 0.01),
        layout("horizontalLayout_13", "QHBoxLayout"), label("STD_Vh_RTK_LB", "STD_Vh (m/s)"),
        dsb("STD_Vh_RTK_DSB", 3, 0, 65.535, 0.001),
        layout("horizontalLayout_22", "QHBoxLayout"), label("STD_h_RTK_LB", "STD_h (m)"),
        dsb("STD_h_RTK_DSB", 2, 0, 655.35, 0.01),
        layout("horizontalLayout_42", "QHBoxLayout"), label("STD_Vv_RTK_LB", "STD_Vv (m/s)"),
        dsb("STD_Vv_RTK_DSB", 3, 0, 65.535, 0.001),
        group("groupBox_7", "Residuals thresholds"), layout("gridLayout_8", "QGridLayout"),
        layout("horizontalLayout_23", "QHBoxLayout"), label("k_Sigma_coord_LB", "k_Sigma_coord"),
        spin("k_Sigma_coord_SB", 0, 255),
        layout("horizontalLayout_24", "QHBoxLayout"), label("k_Sigma_V_LB", "k_Sigma_V"), spin("k_Sigma_V_SB", 0, 255),
        layout("horizontalLayout_25", "QHBoxLayout"), label("k_Sigma_Ku_LB", "k_Sigma_Ku"),
        spin("k_Sigma_Ku_SB", 0, 255),
        layout("horizontalLayout_26", "QHBoxLayout"), label("k_Sigma_Ku_2A_LB", "k_Sigma_Ku(2A)"),
        spin("k_Sigma_Ku_2A_SB", 0, 255),
        group("groupBox_12", "RTK mode"), layout("gridLayout_14", "QGridLayout"),
        layout("horizontalLayout_36", "QHBoxLayout"), label("k_Sigma_coord_RTK_LB", "k_Sigma_coord"),
        spin("k_Sigma_coord_RTK_SB", 0, 65535),
        layout("horizontalLayout_44", "QHBoxLayout"), label("k_Sigma_V_RTK_LB", "k_Sigma_V"),
        spin("k_Sigma_V_RTK_SB", 0, 65535),
        layout("horizontalLayout_45", "QHBoxLayout"), label("k_Sigma_Ku_RTK_LB", "k_Sigma_Ku"),
        spin("k_Sigma_Ku_RTK_SB", 0, 65535),
        layout("horizontalLayout_46", "QHBoxLayout"), label("k_Sigma_Ku_2A_RTK_LB", "k_Sigma_Ku(2A)"),
        spin("k_Sigma_Ku_2A_RTK_SB", 0, 65535),
        group("groupBox_6", "Coeff. increasing of noises variation "), layout("horizontalLayout_16", "QHBoxLayout"),
        layout("horizontalLayout_12", "QHBoxLayout"), label("kR_coord_LB", "kR_coord"), spin("kR_coord_SB", 0, 255),
        layout("horizontalLayout_14", "QHBoxLayout"), label("kR_V_LB", "kR_V"), spin("kR_V_SB", 0, 255),
        layout("horizontalLayout_15", "QHBoxLayout"), label("kR_Ku_LB", "kR_Ku"), spin("kR_Ku_SB", 0, 255),
        group("groupBox_14", "RTK mode"), layout("horizontalLayout_61", "QHBoxLayout"),
        layout("horizontalLayout_62", "QHBoxLayout"), label("kR_coord_rtk_LB", "kR_coord"),
        spin("kR_coord_rtk_SB", 0, 255),
        layout("horizontalLayout_63", "QHBoxLayout"), label("kR_V_rtk_LB", "kR_V"), spin("kR_V_rtk_SB", 0, 255),
        layout("horizontalLayout_64", "QHBoxLayout"), label("kR_Ku_rtk_LB", "kR_Ku"), spin("kR_Ku_rtk_SB", 0, 255),
        group("groupBox_13", "AHRS KF parameters:"), layout("horizontalLayout_51", "QHBoxLayout"),
        layout("horizontalLayout_48", "QHBoxLayout"), label("label_8", "e0 (1/s)"), dsb("e0_DSB", 4, -1000, 1000, 1),
        layout("horizontalLayout_49", "QHBoxLayout"), label("label_9", "koef_Sigma_Acc"),
        spin("koef_Sigma_Acc_SB", 0, 100),
        layout("horizontalLayout_50", "QHBoxLayout"), label("label_10", "koef_Sigma_Mag"),
        spin("koef_Sigma_Mag_SB", 0, 100),
        group("groupBox_8", "Elements of initial cov. matrix P"), layout("horizontalLayout_31", "QHBoxLayout"),
        layout("horizontalLayout_27", "QHBoxLayout"), label("STD_fi_la_init_LB", "STD_fi_la_init"),
        dsb("STD_fi_la_init_SB", 3, 0, 0.255, 0.001),
        layout("horizontalLayout_28", "QHBoxLayout"), label("STD_Vh_init_LB", "STD_Vh_init"),
        dsb("STD_Vh_init_SB", 3, 0, 0.255, 0.001),
        label("STD_PR_init_LB", "STD_PR_init"), dsb("STD_PR_init_DSB", 2, 0, 2.55, 0.01),
        label("STD_K_init_LB", "STD_K_init"), dsb("STD_K_init_DSB", 2, 0, 2.55, 0.01),
        layout("horizontalLayout_29", "QHBoxLayout"),
        label("Sw_init_LB", "<html><head/><body><p>Sw_init</p></body></html>"), dsb("Sw_init_SB", 3, 0, 0.255, 0.001),
        layout("horizontalLayout_30", "QHBoxLayout"),
        label("Sa_init_LB_2", "<html><head/><body><p>Sa_init</p></body></html>"),
        dsb("Sa_init_SB", 4, 0, 0.0255, 0.0001),
        group("groupBox_4", ""), layout("gridLayout_15", "QGridLayout"),
        label("label_5", "Excitation noise STD"), label("label", "Gyroscope (deg/s)"),
        label("label_4", "Measurement noise STD"), dsb("STDw", 4, -1000, 1000, 1), label("SwLabel_2", "Sw"),
        label("STDwLabel_2", "STDw"), dsb("Sw", 4, -1000, 1000, 1), dsb("STDa", 4, -1000, 1000, 1),
        label("STDaLabel_2", "STDa"),
        label("label_2", "<html><head/><body><p>Accelerometer (m/s\u00b2)</p></body></html>"),
        label("label_6", "Sa"), dsb("Sa_SB", 4, 0, 0.0255, 0.0001), label("STDkLabel_2", "STDk"),
        dsb("STDk", 4, -1000, 1000, 1), label("label_3", "Heading (deg)"),
        dsb("Sa_rtk_DSB", 6, 0, 0.065535, 0.000001), label("Sa_RTK_LB", "Sa_rtk"),
        group("gyroScaleEstimation_GB", "Gyro scale estimation"), layout("horizontalLayout_71", "QHBoxLayout"),
        layout("horizontalLayout_69", "QHBoxLayout"), label("Sw_k_init_LB", "Initial cov. (ppm)"),
        dsb("Sw_k_init_DSB", 2, 0, 999.99, 0.01),
        layout("horizontalLayout_70", "QHBoxLayout"), label("Sw_k_LB", "Noise (ppm)"),
        dsb("Sw_k_DSB", 2, 0, 999.99, 0.01),
        // Settings: the stacked widget and its full page
        page("settingsTab"), layout("horizontalLayout_55", "QHBoxLayout"),
        widget("settings_StackedWidget", "QStackedWidget"),
        page("main"), layout("gridLayout_21", "QGridLayout"),
        layout("verticalLayout_7", "QVBoxLayout"), layout("verticalLayout", "QVBoxLayout"),
        layout("verticalLayout_3", "QVBoxLayout"),
        group("MultiTypeTitle", "Multirate type"), layout("MultiTypeHBoxLayout", "QHBoxLayout"),
        label("MultiTypeLabel", "MultiType"), spin("MultiType", 0, 100),
        group("FadcTitle", "Number of multirate points"), layout("NumMultiPointsHBoxLayout", "QHBoxLayout"),
        label("FadcLabel", "Fadc"), spin("Fadc", 0, 100),
        group("gyroMultiLPFilter_GB", "Gyro multipurpose LP filter"), layout("verticalLayout_9", "QVBoxLayout"),
        layout("horizontalLayout_67", "QHBoxLayout"), label("timeConstant_LB", "Time constant (s) "),
        dsb("TdLP_DSB", 2, 0, 100, 0.01),
        group("BIffTitle", "Orientation data filter passband"), layout("BIffHBoxLayout", "QHBoxLayout"),
        label("BIffLabel", "BIff (Hz)"), dsb("BIff", 2, 0, 10, 0.1),
        layout("horizontalLayout_68", "QHBoxLayout"), label("cuttingThreshold", "Cutting threshold (deg/s)"),
        dsb("DUS_LP_cut_DSB", 2, 0, 100, 0.01),
        group("ExtrapolationTimeTitle", "Extrapolation time"), layout("horizontalLayout_20", "QHBoxLayout"),
        label("ExtrapolationTimeLabel", "hk_ext (s)"), dsb("Hk_ext", 3, 0, 0.255, 0.001),
        group("OSTREL1_data_GB", "Ostrel1 data"), layout("horizontalLayout_37", "QHBoxLayout"),
        widget("OSTREL1_data_CB", "QComboBox"),
        layout("horizontalLayout_21", "QHBoxLayout"), label("T_Ins_Max_Label", "Max INS time (s) "),
        spin("T_Ins_Max_SB", 1, 65535),
        group("headingCorrection_GB", "Heading correction"), layout("verticalLayout_6", "QVBoxLayout"),
        layout("horizontalLayout_33", "QHBoxLayout"), label("headingCorrectionType_Label", "Corr. type"),
        widget("headingCorrectionType_CB", "QComboBox"), widget("Use_mags_ChB", "QCheckBox", "Use_mags"),
        layout("horizontalLayout_34", "QHBoxLayout"), label("Vh_track_min_Label", "Vh track min (m/s)"),
        dsb("Vh_cut_SB", 1, 0, 25.5, 0.1),
        layout("horizontalLayout_77", "QHBoxLayout"), layout("horizontalLayout_76", "QHBoxLayout"),
        label("KF_RestartDelay_LB", "KF restart delay (s)"), dsb("KF_RestartDelay_DSB", 1, 0, 25.5, 0.1),
        widget("stopOnFailure_ChB", "QCheckBox", "Stop on failure"),
        group("timeStampOptions_GB", "Time stamp options"), layout("verticalLayout_2", "QVBoxLayout"),
        layout("horizontalLayout_52", "QHBoxLayout"), label("timeStampCorr_LB", "Time stamp correction"),
        dsb("timeStampCorr_DSB", 3, -32, 32, 0.1),
        widget("msPosCorr_ChB", "QCheckBox", "ms_pos correction"),
        widget("roundTimeStamp_ChB", "QCheckBox", "Round time stamp"),
        group("timeConstEstGyroDrift_GB", "Time constant for estimated gyro drift"),
        layout("horizontalLayout_53", "QHBoxLayout"), label("T_GE_LB", "T_Wdr (s)"), spin("T_Wdr_SB", 0, 1000),
        group("bandwidthGyroOutputFilter_GB", "Bandwidth of gyro output filter"),
        layout("horizontalLayout_72", "QHBoxLayout"), label("GyroF_Bandwidth_LB", "GyroF_Bandwidth (Hz)"),
        dsb("GyroF_Bandwidth_DSB", 2, 0, 655.35, 0.01),
        layout("horizontalLayout_35", "QHBoxLayout"), widget("catapultStart_ChB", "QCheckBox", "Catapult start"),
        label("A_catapult_cut_LB", "A cut (g)"), dsb("A_catapult_cut_DSB", 1, 0, 25.5, 1),
        layout("horizontalLayout_43", "QHBoxLayout"),
        widget("receiverNoiseEst_ChB", "QCheckBox", "Receiver noise est"),
        widget("velocityConstraints_ChB", "QCheckBox", "Tunnel guide"),
        group("ZuptOptions_GB", "ZUPT mode"), layout("gridLayout_16", "QGridLayout"),
        widget("Freeze_PV_ChB", "QCheckBox", "Freeze position and velocity"),
        widget("freezeOrientation_ChB", "QCheckBox", "Freeze orientation"),
        group("zuptThresholds_GB", "Thresholds"), layout("gridLayout_20", "QGridLayout"),
        label("zuptDUS_cut1_LB", "Gyro_1 (deg/s)"), dsbDefault("zuptDUS_cut1_DSB", 0.01),
        label("zuptA_cut_LB", "<html><head/><body><p>Accel (m/s\u00b2)</p></body></html>"),
        dsb("zuptA_cut_DSB", 4, -10, 10, 0.01),
        label("zuptDUS_cut2_LB", "Gyro_2 (deg/s)"), dsbDefault("zuptDUS_cut2_DSB", 0.01),
        label("Vh_zupt_Label", "Vh (m/s)"), dsb("Vh_zupt_DSB", 2, 0, 2.55, 0.01),
        label("zuptDUS_cut3_LB", "Gyro_3 (deg/s)"), dsbDefault("zuptDUS_cut3_DSB", 0.01),
        label("Vv_zupt_Labe", "Vv (m/s)"), dsb("Vv_zupt_DSB", 2, 0, 2.55, 0.01),
        group("zuptFilters_GB", "Filter time constants"), layout("verticalLayout_5", "QVBoxLayout"),
        layout("gridLayout_6", "QGridLayout"),
        label("zuptTd_cut_LP_LB", "Tgyr_1 (s)"), dsbDefault("zuptTd_cut_LP_DSB", 0.01),
        label("zuptTa_cut_1_LB", "Tacc_1 (s)"), dsb("zuptTa_cut_1_DSB", 4, -10, 10, 0.01),
        label("zuptTd_cut_HP_LB", "Tgyr_2 (s)"), dsbDefault("zuptTd_cut_HP_DSB", 0.01),
        label("zuptTa_cut_2_LB", "Tacc_2 (s)"), dsb("zuptTa_cut_2_DSB", 4, -10, 10, 0.01),
        layout("horizontalLayout_66", "QHBoxLayout"), label("Tv_zupt_Labe", "Tzupt (s)"),
        dsb("Tv_zupt_DSB", 2, 0, 2.55, 0.01),
        group("zuptVirtualMeasNoise_GB", "Virtual measurement noise"), layout("horizontalLayout_65", "QHBoxLayout"),
        label("zuptSTD_Vh_LB", "STD_Vh (m/s)"), dsb("zuptSTD_Vh_DSB", 3, 0, 65.535, 0.001),
        label("zuptSTD_Vv_LB", "STD_Vv (m/s)"), dsb("zuptSTD_Vv_DSB", 3, 0, 65.535, 0.001),
        // Settings: the two reduced pages
        page("Tessary"), layout("gridLayout_10", "QGridLayout"),
        group("ExtrapolationTime_GB_Tessary", "Extrapolation time"), layout("horizontalLayout_56", "QHBoxLayout"),
        label("ExtrapolationTime_LB_Tessary", "hk_ext (s)"), dsb("Hk_ext_DSB_Tessary", 3, 0, 0.255, 0.001),
        group("headingCorrection_GB_Tessary", "Heading correction"), layout("verticalLayout_8", "QVBoxLayout"),
        layout("horizontalLayout_57", "QHBoxLayout"), label("headingCorrectionType_Label_Tessary", "Source"),
        widget("headingCorrectionType_CB_Tessary", "QComboBox"),
        layout("horizontalLayout_58", "QHBoxLayout"), label("Vh_track_min_Label_Tessary", "Vh track min (m/s)"),
        dsb("Vh_cut_SB_Tessary", 1, 0, 25.5, 0.1),
        group("bandwidthGyroOutputFilter_GB_Tessary", "Bandwidth of gyro output filter"),
        layout("horizontalLayout_73", "QHBoxLayout"),
        label("GyroF_Bandwidth_LB_Tessary", "GyroF_Bandwidth (Hz)"),
        dsb("GyroF_Bandwidth_DSB_Tessary", 2, 0, 655.35, 0.01),
        page("Solvane_WS_MRU"), layout("gridLayout_19", "QGridLayout"),
        group("ExtrapolationTime_GB_Solvane_WS_MRU", "Extrapolation time"), layout("horizontalLayout_74", "QHBoxLayout"),
        label("ExtrapolationTime_LB__Solvane_WS_MRU", "hk_ext (s)"),
        dsb("Hk_ext_DSB_Solvane_WS_MRU", 3, 0, 0.255, 0.001),
        group("bandwidthGyroOutputFilter_GB__Solvane_WS_MRU", "Bandwidth of gyro output filter"),
        layout("horizontalLayout_75", "QHBoxLayout"),
        label("GyroF_Bandwidth_LB_Solvane_WS_MRU", "GyroF_Bandwidth (Hz)"),
        dsb("GyroF_Bandwidth_DSB_Solvane_WS_MRU", 2, 0, 655.35, 0.01),
        // Estimator
        page("estimatorTab"), layout("estimatorTabGridLayout", "QGridLayout"),
        group("reducedOrderEstimator", "Reduced order estimator"),
        layout("reducedOrderEstimatorGridLayout", "QGridLayout"),
        widget("EstimatorOff", "QRadioButton", "Off"), widget("EstimatorOn", "QRadioButton", "On"),
        label("A_cut_dr_estLabel", "Cutting threshold G"), dsb("A_cut_dr_est", 4, -1000, 1000, 1),
        label("M_cut_dr_estLabel", "Cutting threshold A"), dsb("M_cut_dr_est", 4, -100000, 100000, 1),
        label("gainALabel", "Gain A"), dsb("gainA", 4, -1000, 1000, 1),
        label("gainGLabel", "Gain M"), dsb("gainG", 4, -1000, 1000, 1),
        label("T_begin_estLabel", "Time begin (s)"), spin("T_begin_est", 0, 1000),
        label("T_estLabel", "Time end (s)"), spin("T_est", 0, 1000),
        // Heave calculation
        page("heaveTab"), layout("gridLayout_4", "QGridLayout"),
        group("targetPositionGB", "Position of monitoring point relative to the IMU (m)"),
        layout("horizontalLayout_7", "QHBoxLayout"),
        layout("horizontalLayout_4", "QHBoxLayout"), label("targetPosRightLbl", "Right"),
        dsb("targetPosRightSB", 2, -100, 100, 1),
        layout("horizontalLayout_5", "QHBoxLayout"), label("targetPosForwardLbl", "Forward"),
        dsb("targetPosForwardSB", 2, -100, 100, 1),
        layout("horizontalLayout_6", "QHBoxLayout"), label("targetPosUpLbl", "Up"),
        dsb("targetPosUpSB", 2, -100, 100, 1),
        group("groupBox_10", "FFT settings"), layout("horizontalLayout_41", "QHBoxLayout"),
        layout("horizontalLayout_17", "QHBoxLayout"), label("Power_fft_min_Label", "Power_fft_min"),
        spin("Power_fft_min_SB", 0, 255),
        layout("horizontalLayout_19", "QHBoxLayout"), label("Power_fft_HSS_LB", "Power_fft_HSS"),
        spin("Power_fft_HSS_SB", 0, 255),
        layout("horizontalLayout_18", "QHBoxLayout"), label("F_fft_Label", "F_fft"), dsb("F_fft_SB", 2, 0, 2.55, 0.01),
        group("initHeavePeriod_GB", "Initial heave period"), layout("horizontalLayout_47", "QHBoxLayout"),
        label("T0heave_LB", "T (s)"), spin("T0heave_SB", 0, 255),
        group("calcHsWave_GB", "Wave parameters calculation"), layout("verticalLayout_4", "QVBoxLayout"),
        layout("horizontalLayout_38", "QHBoxLayout"),
        widget("calcHsWave_ChB", "QCheckBox", "Significant wave height"),
        widget("waveSensorMode_ChB", "QCheckBox", "Full wave parameters"),
        layout("horizontalLayout_60", "QHBoxLayout"), layout("horizontalLayout_59", "QHBoxLayout"),
        label("WS_reset_period_LB", "Period of statistics reset (days)"), spin("WS_reset_period_SB", 0, 999),
        group("cutoffFrequenciesGB", "Cutoff frequencies for band-pass filter (Hz)"),
        layout("horizontalLayout_3", "QHBoxLayout"),
        layout("horizontalLayout", "QHBoxLayout"), label("fh_HP_Lbl", "fh_HP"), dsb("fh_HP_SB", 2, 0, 2.5, 0.01),
        layout("horizontalLayout_2", "QHBoxLayout"), label("fh_LP_Lbl", "fh_LP"), dsb("fh_LP_SB", 2, 0, 25.5, 0.01),
        group("groupBox_11", ""), layout("horizontalLayout_40", "QHBoxLayout"),
        widget("heaveHighResolution_ChB", "QCheckBox", "Heave high resolution"),
        group("heaveVariant_GB", "Heave calculation"), layout("horizontalLayout_54", "QHBoxLayout"),
        widget("heaveVariant_CB", "QComboBox"),
        group("altitudeLPF_GB", "Altitude LPF"), layout("horizontalLayout_39", "QHBoxLayout"),
        label("T_LP_alt_LB", "T_LP_alt"), dsb("T_LP_alt_DSB", 2, 0, 655, 0.01),
        // IMU tilt algorithm
        page("tab"), layout("gridLayout_18", "QGridLayout"),
        label("motionType_LB", "Motion type"), widget("motionType_CB", "QComboBox"),
        group("algos_GB", ""), layout("formLayout", "QFormLayout"),
        label("gyroNoiseRMS_LB", "Gyro noise RMS (dps)"), dsb("gyroNoiseRMS_DSB", 9, 0, 0, 0.000001),
        label("gyroScaleFactorError_LB", "Gyro scale factor error (ppm)"),
        dsb("gyroScaleFactorError_DSB", 9, 0, 0, 0.000001),
        label("gyroBiasDrift_LB", "Gyro bias drift (dph)"), dsb("gyroBiasDrift_DSB", 9, 0, 0, 0.000001),
        label("gyroBiasRMS_LB", "Gyro bias RMS (dps)"), dsb("gyroBiasRMS_DSB", 8, 0, 0.1, 0.000001),
        label("accNoiseRMS_LB", "Accels noise rms"), dsbDefault("accNoiseRMS_DSB"),
        label("accDynamicGain_LB", "Accel dynamic gain"), dsbDefault("accDynamicGain_DSB"),
        label("dynamic_LPF_LB", "Dynamic LPF (Hz)"), dsb("dynamic_LPF_DSB", 2, 0, 1000, 0.01),
        label("label_11", "ZUPT"), widget("ZUPT_IMU_P_ChB", "QCheckBox", ""),
    };
    // As in sensorsRows(), the table is built on the first call and shared afterwards, so a caller
    // may keep the reference but cannot change the rows through it.
    return rows;
}

} // namespace formconformance

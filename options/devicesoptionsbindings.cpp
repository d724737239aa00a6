/*
 * Builds, once, the table that ties each widget of the devices options dialog to a record field,
 * with the conversion between them, the program families it holds for and the flags that alter
 * loading or storing. Small adapters give the shared code tables one signature, so that a row can
 * point to them. Builder appends the rows in load order, with hook rows marking the places where
 * named code runs between them, and keeps the composed names alive. Some adapters read values such
 * as receiverType, packetCode and com4Mode from the context's state, so what they return depends
 * on what has been put there before.
 */
#include "options/devicesoptionsbindings.h"

#include "options/optioncodetables.h"
#include "options/optionlists.h"
#include "params/pparam.h"

#include <QByteArray>

#include <list>
#include <vector>

namespace {

using C = BindConversion;
namespace OCT = OptionCodeTables;

// An absent state entry reads as 0, so the rate lists are then built for receiver type 0.
int receiverType(const BindingContext &c)
{
    return c.state.value(QStringLiteral("receiverType")).toInt();
}

// --- the dialog's code tables ---------------------------------------------------------------

QString com1BaudText(int code, const BindingContext &c)
{
    // A code whose speed the edition does not offer shows 115200, the speed of code 7.
    const QString text = PParam::baudText(code);
    // Without a record there is no list to check against, and the text passes unfiltered.
    if (c.record && !c.record->baudRateTexts().contains(text))
        return PParam::baudText(7);
    return text;
}
// Goes by the text alone, so a code that was shown as 115200 for lack of its speed reads back as
// 7, not as the code first loaded.
int com1BaudCode(const QString &text, const BindingContext &) { return PParam::baudCode(text); }
// Uses the same list as the check in com1BaudText, so with a record a replaced or accepted text is
// judged by what the box offers; without one the list is empty.
QStringList com1BaudItems(const BindingContext &c) { return c.record ? c.record->baudRateTexts() : QStringList(); }

QString autoStartText(int code, const BindingContext &c) { return OCT::autoStartText(code, c.rawProgramType); }
int autoStartCode(const QString &text, const BindingContext &c)
{
    // The text alone does not settle the code: the packet code in the state takes part too, cut to
    // its low byte. It has to be current before the text is converted.
    return OCT::autoStartCode(text, quint8(c.state.value(QStringLiteral("packetCode")).toInt()));
}
QStringList autoStartItems(const BindingContext &c) { return OptionLists::autoStartList(c.rawProgramType); }

QString initAlignText(int code, const BindingContext &) { return OCT::initAlignBlockText(code); }
int initAlignCode(const QString &text, const BindingContext &) { return OCT::initAlignBlockCode(text); }
QStringList initAlignItems(const BindingContext &c) { return OptionLists::initAlignBlockList(c.rawProgramType); }

QString algorithmText(int code, const BindingContext &) { return OCT::algorithmText(code); }
int algorithmCode(const QString &text, const BindingContext &) { return OCT::algorithmCode(text); }
QStringList algorithmItems(const BindingContext &c) { return OptionLists::algorithmList(c.rawProgramType); }

QStringList verticalItems(const BindingContext &c) { return OptionLists::verticalPositionList(c.rawProgramType); }

QString portRateText(int code, const BindingContext &) { return OCT::gnssPortRateText(code); }
int portRateCode(const QString &text, const BindingContext &) { return OCT::gnssPortRateCode(text); }
// Port rates depend on the receiver type and not on the program type, so the list must be rebuilt
// when the receiver type in the state changes.
QStringList portRateItems(const BindingContext &c) { return OptionLists::portRateList(receiverType(c)); }

QString nmeaRateText(int code, const BindingContext &) { return OCT::nmeaRateText(code); }
// NMEA rates have their own code-to-text function but share the way back with the COM4 rate, so a
// change to outputRateCode affects both.
int nmeaRateCode(const QString &text, const BindingContext &) { return OCT::outputRateCode(text); }
QStringList nmeaRateItems(const BindingContext &c) { return OptionLists::nmeaRateList(receiverType(c)); }

QString port2BaudText(int code, const BindingContext &) { return OCT::port2BaudText(code); }
int port2BaudCode(const QString &text, const BindingContext &) { return OCT::port2BaudCode(text); }
QStringList port2BaudItems(const BindingContext &)
{
    // The same four speeds for every program and receiver type; the codes come from port2BaudCode
    // by text, not from the position here.
    return {QStringLiteral("9600"), QStringLiteral("115200"), QStringLiteral("230400"), QStringLiteral("460800")};
}

QString port3BaudText(int code, const BindingContext &) { return OCT::port3BaudText(code); }
int port3BaudCode(const QString &text, const BindingContext &) { return OCT::port3BaudCode(text); }

QString port3SetText(int code, const BindingContext &) { return OCT::port3DataSetText(code); }
int port3SetCode(const QString &text, const BindingContext &) { return OCT::port3DataSetCode(text); }
QStringList port3SetItems(const BindingContext &) { return OptionLists::port3DataSetList(); }

QString com4ModeText(int code, const BindingContext &) { return OCT::com4ModeText(code); }
int com4ModeCode(const QString &text, const BindingContext &) { return OCT::com4ModeCode(text); }
QStringList com4ModeItems(const BindingContext &c) { return OptionLists::com4ModeList(c.rawProgramType); }

QString ppsText(int code, const BindingContext &) { return OCT::ppsSwitchText(code); }
int ppsCode(const QString &text, const BindingContext &) { return OCT::ppsSwitchCode(text); }
QStringList ppsItems(const BindingContext &c) { return OptionLists::ppsSwitchList(c.rawProgramType); }

QString com4RateText(int code, const BindingContext &c)
{
    // The same rate code can read differently by COM4 mode, since the mode in the state decides
    // whether the text echoes the COM1 rate. The mode must therefore be known before the rate is
    // shown.
    return OCT::outputRateText(code, OptionLists::com4EchoesCom1Rate(c.state.value(QStringLiteral("com4Mode")).toInt()));
}
int com4RateCode(const QString &text, const BindingContext &) { return OCT::outputRateCode(text); }
QString com4BaudText(int code, const BindingContext &) { return OCT::com4BaudText(code); }
int com4BaudCode(const QString &text, const BindingContext &) { return OCT::com4BaudCode(text); }

// Gateway data rates are their own numbers ("1" to "200").
QString decimalText(int code, const BindingContext &) { return QString::number(code); }
// Text that is not an unsigned number gives 0, and larger numbers keep their low byte: "200" gives
// 200, "256" gives 0.
int decimalCode(const QString &text, const BindingContext &) { return int(text.toUInt() & 0xFFu); }

const OptionCodeTable kAlgorithm{algorithmText, algorithmCode, algorithmItems};
const OptionCodeTable kInitAlign{initAlignText, initAlignCode, initAlignItems};
// Supplies the list only. Its rows convert by index, so there are no text and code functions to
// call, and code that uses a table must allow for null entries.
const OptionCodeTable kVerticalItems{nullptr, nullptr, verticalItems};
const OptionCodeTable kPort2Baud{port2BaudText, port2BaudCode, port2BaudItems};
// Has no item function, so the choices of this box do not come from the table; the same holds for
// the decimal, COM4 rate and COM4 speed tables.
const OptionCodeTable kPort3Baud{port3BaudText, port3BaudCode};
const OptionCodeTable kCom4Mode{com4ModeText, com4ModeCode, com4ModeItems};
const OptionCodeTable kPps{ppsText, ppsCode, ppsItems};
const OptionCodeTable kDecimal{decimalText, decimalCode};
const OptionCodeTable kCom4Rate{com4RateText, com4RateCode};
const OptionCodeTable kCom4Baud{com4BaudText, com4BaudCode};

// --- families --------------------------------------------------------------------------------

quint16 bits(std::initializer_list<int> types)
{
    quint16 b = 0;
    for (int t : types)
        b |= BindFamily::bit(t);
    return b;
}

const quint16 kAll = BindFamily::all;
// The complement is computed as int, hence the cast back to the 16 bits of a family mask.
const quint16 kNotTessary = quint16(BindFamily::all & ~BindFamily::bit(ptTessary));
const quint16 kNotSolvane = quint16(BindFamily::all & ~BindFamily::bit(ptSolvane));
const quint16 kNotIns = quint16(BindFamily::all & ~BindFamily::bit(ptINS));
const quint16 kTessary = BindFamily::bit(ptTessary);
const quint16 kIns = BindFamily::bit(ptINS);
// This mask and the next are complements, so a pair of rows using them gives every family exactly
// one. A type moved between them must be changed in both lists.
const quint16 kCountsFromOne = bits({ptINS, ptBrevant, ptOndrel});
const quint16 kCountsFromZero = quint16(BindFamily::all & ~bits({ptINS, ptBrevant, ptOndrel}));

// --- the external-sensors pages: one field, the suffixes of the families that bind it --------

enum Page : quint8 { Main = 1, Ins = 2, Brevant = 4, Solvane = 8, Mru = 16, Tessary = 32, Ondrel = 64 };

// One external-sensors field as it appears on several pages. Builder::pages() turns it into one
// binding for each page whose bit is set, so adding a page to a field means setting a bit here,
// provided that the page has the suffixed widget.
struct PageRow
{
    const char *widget; // the main page's name; each family's copy adds its suffix
    const char *field;
    // Index into an array field, 0 for a plain one: ro_odom uses 0, 1 and 2 for right, forward and
    // up.
    quint16 element;
    C conversion;
    // Used by the Scaled conversion; the other rows leave it at 0.
    double scale;
    // A union of Page bits. The seven pages fill the values 1 to 64, so the byte has room for just
    // one more.
    quint8 pages;
};

// In the order the pages load them.
const PageRow kPageRows[] = {
    {"ExtGNSS_Protocol_CB", "Ext_GNSS_protocol", 0, C::Index, 0, Main | Ins | Tessary | Ondrel},
    {"ExtGNSS_COM_bps_CB", "Ext_GNSS_COM_bps", 0, C::Index, 0, Main | Ins | Tessary | Ondrel},
    {"Fgps_ext_SB", "Fgps_ext", 0, C::Value, 0, Main | Ins | Tessary | Ondrel},
    {"dvlRefFrame_CB", "DVL_frame", 0, C::Index, 0, Main | Ins | Brevant | Mru | Ondrel},
    {"extMagAlAngles_0_DSB", "External_AlAngles", 0, C::Float, 0, Main | Ins | Brevant | Mru | Tessary | Ondrel},
    {"extMagAlAngles_1_DSB", "External_AlAngles", 1, C::Float, 0, Main | Ins | Brevant | Mru | Tessary | Ondrel},
    {"extMagAlAngles_2_DSB", "External_AlAngles", 2, C::Float, 0, Main | Ins | Brevant | Mru | Tessary | Ondrel},
    {"extMC_CB", "Ext_MC", 0, C::Index, 0, Main | Ins | Brevant | Mru | Tessary | Ondrel},
    {"kA_ext_DSB", "kA_ext", 0, C::Scaled, 0.01, Main | Solvane | Tessary | Ondrel},
    {"encoderPins_CB", "Encoder_pins", 0, C::Index, 0, Main},
    {"wheelCirc_DSB", "Wheel_circ", 0, C::Scaled, 0.001, Main | Ins},
    {"ticksPerRev_SB", "Ticks_per_rev", 0, C::Value, 0, Main | Ins},
    {"STDk_aux_DSB", "STDk_aux", 0, C::Scaled, 0.01, Main | Ins | Brevant | Ondrel},
    {"k_Sigma_coord_ext_SB", "k_Sigma_coord_ext", 0, C::Value, 0, Main | Ins | Brevant | Ondrel},
    {"STD_Vv_ext_DSB", "STD_Vv_ext", 0, C::Scaled, 0.01, Main | Ins | Brevant | Ondrel},
    {"STD_h_ext_DSB", "STD_h_ext", 0, C::Scaled, 0.01, Main | Ins | Brevant | Ondrel},
    {"STD_Fi_La_ext_DSB", "STD_fi_la_ext", 0, C::Scaled, 0.01, Main | Ins | Brevant | Ondrel},
    {"pulseLength_DSB", "pulse_length", 0, C::Float, 0, Main | Ins},
    {"encoderZUPT_Threshold_DSB", "Encoder_ZUPT_threshold", 0, C::Scaled, 0.01, Main | Ins},
    {"roOdomRight_SB", "ro_odom", 0, C::Scaled, 0.01, Main | Ins | Mru | Ondrel},
    {"roOdomForward_SB", "ro_odom", 1, C::Scaled, 0.01, Main | Ins | Mru | Ondrel},
    {"roOdomUp_SB", "ro_odom", 2, C::Scaled, 0.01, Main | Ins | Mru | Ondrel},
    {"p_w_DSB", "P_w", 0, C::Scaled, 0.01, Main},
    {"p_as0_DSB", "P_as0", 0, C::Scaled, 0.01, Main},
    {"q_w_DSB", "Q_w", 0, C::Float, 0, Main},
    {"q_as0_DSB", "Q_as0", 0, C::Float, 0, Main},
    {"r_w_DSB", "R_w", 0, C::Scaled, 0.01, Main | Ins | Brevant},
    {"enableAidingData_ChB", "COM1_Aiding_data", 0, C::Check, 0, Main | Ins | Brevant | Mru | Tessary | Ondrel},
    {"k_Sigma_V_ext_SB", "k_Sigma_V_ext", 0, C::Value, 0, Main | Ins | Brevant | Ondrel},
    {"STD_Vh_ext_DSB", "STD_Vh_ext", 0, C::Scaled, 0.01, Main | Ins | Brevant | Mru | Tessary | Ondrel},
};

// Joins a page bit to the suffix of its widget copies and to the families that use it. Each
// binding made for the page carries this mask, which keeps the copies of one field from applying
// to the same family.
struct PageFamily
{
    Page page;
    const char *suffix;
    quint16 families;
};

// The masks do not overlap in the types they name, so a program type has one page. The order here
// is also the order in which pages() appends them.
const PageFamily kPageFamilies[] = {
    {Main, "", bits({ptTELV, ptIMU, ptWS, ptPelmar, 0})},
    {Ins, "_INS", BindFamily::bit(ptINS)},
    {Brevant, "_Brevant", BindFamily::bit(ptBrevant)},
    {Solvane, "_Solvane", BindFamily::bit(ptSolvane)},
    {Mru, "_MRU", BindFamily::bit(ptMRU)},
    {Tessary, "_Tessary", BindFamily::bit(ptTessary)},
    {Ondrel, "_Ondrel", BindFamily::bit(ptOndrel)},
};

// --- the table ----------------------------------------------------------------------------------

struct Builder
{
    // May move while it grows, so a pointer to its data is taken only after build() has finished.
    std::vector<OptionBinding> rows;
    std::list<QByteArray> names; // stable storage of the suffixed names

    // Appends one row; the call order is the row order. The defaults describe the plainest
    // binding: every family, no flags, no argument, no code table, no scale.
    void add(const char *widget, const char *field, quint16 element, C conversion, quint16 families = kAll,
             quint8 flags = 0, int arg = 0, const OptionCodeTable *codes = nullptr, double scale = 0.0)
    {
        rows.push_back(OptionBinding{widget, field, element, conversion, families, flags, arg, codes, scale});
    }
    // Spares the callers the four arguments that stand between the element and the scale in add().
    void scaled(const char *widget, const char *field, quint16 element, double scale, quint16 families = kAll)
    {
        add(widget, field, element, C::Scaled, families, 0, 0, nullptr, scale);
    }
    // A row without a field. It only fixes the point in the order at which the hook of that name
    // has its turn, so moving it changes what has been loaded by then.
    void hook(const char *name) { add(name, nullptr, 0, C::Hook); }
    // A row stores bare pointers, so a composed name needs an owner that outlives it. The bytes
    // are copied into the list, whose nodes stay in place as it grows; the arguments may therefore
    // be temporaries. The pointer is valid as long as the Builder.
    const char *named(const char *base, const char *suffix)
    {
        names.push_back(QByteArray(base) + suffix);
        return names.back().constData();
    }

    // Expands the page rows for each family, in table order. For example wheelCirc_DSB has the
    // Main and Ins bits, so it yields wheelCirc_DSB for the main page's families and
    // wheelCirc_DSB_INS for INS, and nothing for the others. Tessary alone departs from the table
    // order.
    void pages()
    {
        for (const PageFamily &f : kPageFamilies) {
            // The Tessary page binds the antenna fields the device tab binds for every other type.
            if (f.page == Tessary) {
                // First pass for Tessary: the two Ext_GNSS rows, which convert by index and so
                // need no scale. The antennas have to come after them and Fgps_ext, which is why
                // the table is walked twice.
                for (const PageRow &r : kPageRows)
                    if ((r.pages & f.page) && r.element == 0 && QByteArray(r.field).startsWith("Ext_GNSS"))
                        add(named(r.widget, f.suffix), r.field, r.element, r.conversion, f.families);
                add("Fgps_ext_SB_Tessary", "Fgps_ext", 0, C::Value, kTessary);
                antennas("_Tessary", kTessary);
                // Second pass: everything the first left out. Fgps_ext does not begin with
                // Ext_GNSS, so it is excluded by name; otherwise it would be bound a second time.
                for (const PageRow &r : kPageRows)
                    if ((r.pages & f.page) && !QByteArray(r.field).startsWith("Ext_GNSS")
                        && qstrcmp(r.field, "Fgps_ext") != 0)
                        add(named(r.widget, f.suffix), r.field, r.element, r.conversion, f.families, 0, 0, nullptr,
                            r.scale);
                continue;
            }
            for (const PageRow &r : kPageRows)
                if (r.pages & f.page)
                    add(named(r.widget, f.suffix), r.field, r.element, r.conversion, f.families, 0, 0, nullptr,
                        r.scale);
        }
    }

    // Called twice with masks that complement each other: without a suffix for the device tab of
    // all types but Tessary, and with "_Tessary" for its external-sensors page. So each family
    // binds the antenna fields once, and a row added here reaches both places.
    void antennas(const char *suffix, quint16 families)
    {
        static const char *const gps[] = {"roGpsRight_SB", "roGpsForward_SB", "roGpsUp_SB"};
        static const char *const gps2[] = {"roGpsRight_2_SB", "roGpsForward_2_SB", "roGpsUp_2_SB"};
        // The position in the name array is the element of the field, so right, forward and up
        // must stay in this order.
        for (int i = 0; i < 3; ++i)
            scaled(named(gps[i], suffix), "ro_gps", quint16(i), 0.01, families);
        for (int i = 0; i < 3; ++i)
            scaled(named(gps2[i], suffix), "ro_gps_second", quint16(i), 0.01, families);
        scaled(named("alpha_DSB", suffix), "Alpha_gps", 0, 0.01, families);
        scaled(named("beta_DSB", suffix), "Beta_gps", 0, 0.01, families);
        // The two groups exclude each other; the second-antenna group carries the field.
        add(named("secondAntennaPosition_GB", suffix), "Ant_baseline_set", 0, C::Check, families);
    }

    // Appends the whole table in load order, tab by tab. It does not clear what is there, so a
    // second call would double every row; devicesOptionsBindings() runs it once. Rows that depend
    // on others come after them, and hooks sit directly behind the rows they need, so a new row
    // has to be placed with care.
    void build()
    {
        // Device tab.
        hook("ptnvMinimum");
        add("DeviceType", "DeviceType", 0, C::Index);
        add("COM1_bps_CB", "COM1_bps_TELV", 0, C::Code, kAll, 0, 0, &DevicesOptionCodes::com1Baud);
        add("algorithmType_CB", "Algorithm_type", 0, C::Code, kAll, 0, 0, &kAlgorithm);
        // The algorithm's limit clamps the rate, and the clamped rate is what OK stores.
        add("Period", "f_out", 0, C::Value, kAll, BindFlag::StoreAlways);
        add("fixedDataRate_ChB", "Fixed_data_rate", 0, C::Check);
        add("ptnv", "t_ia", 0, C::Value);
        add("Device_Name", "Device_Name", 0, C::Text);
        add("IDN", "IDN", 0, C::Text);
        hook("firmware");
        add("extInitAlignedData_CB", "InitAlign_block_type", 0, C::Code, kAll, 0, 0, &kInitAlign);
        add("averagedOutputData_ChB", "Output_data_avrg", 0, C::Check);
        add("IMU_sn_var_ChB", "IMU_sn_var", 0, C::Check);
        scaled("IA_GyroThreshold_DSB", "IA_Gyro_threshold", 0, 0.1);
        scaled("IA_MagThreshold_DSB", "IA_Mag_threshold", 0, 0.1);
        // The number's temporary lives until the end of the statement and named() copies it,
        // giving AlAngles_0 to AlAngles_2 for elements 0 to 2.
        for (int i = 0; i < 3; ++i)
            add(named("AlAngles_", QByteArray::number(i).constData()), "AlAngles", quint16(i), C::Float);
        add("sensorsOutputAxes_ChB", "Sensors_output_axes", 0, C::CheckInverted);
        // Tessary is left out here because pages() binds its own copies of these widgets to the
        // same fields.
        antennas("", kNotTessary);
        scaled("roPV_Right_SB", "ro_pv", 0, 0.01);
        scaled("roPV_Forward_SB", "ro_pv", 1, 0.01);
        scaled("roPV_Up_SB", "ro_pv", 2, 0.01);
        add("Mdec", "Mdec", 0, C::Float);
        add("Latitude", "Latitude", 0, C::Float);
        add("Longitude", "Longitude", 0, C::Float);
        add("Altitude", "Altitude", 0, C::Float);
        add("Mdec_date", "Mdec_date", 0, C::DecimalYearDate);
        add("saveLastPosition_ChB", "Save_last_pos", 0, C::Check);
        add("MdecAuto_CB", "Mdec_AUTO", 0, C::Check);
        hook("autoStartPacketCode");
        add("autoStart_CB", "AutoStart", 0, C::Code, kAll, 0, 0, &DevicesOptionCodes::autoStart);
        // Two rows for one widget and one field. Their masks are complements, so one of them
        // applies to a given type, and they differ only in the argument: 1 where the codes count
        // from one, 0 where they count from zero.
        add("verticalPosition_CB", "h_bar_mode", 0, C::Index, kCountsFromOne, 0, 1, &kVerticalItems);
        add("verticalPosition_CB", "h_bar_mode", 0, C::Index, kCountsFromZero, 0, 0, &kVerticalItems);
        add("hBarModeChangeAllowing_CB", "h_bar_mode_change", 0, C::CheckInverted);

        // Air data tab.
        add("baroAltimeter_CB", "baro_enabled", 0, C::Index);
        scaled("STD_h_bar_DSB", "STD_h_bar", 0, 0.01);
        add("differentialPressureSensor_CB", "DiffPress_var", 0, C::Index);
        add("DiffPress_bandwidth_SB", "DiffPress_bandwidth", 0, C::Value);
        add("airSpeedSourse_CB", "Air_speed_sourse", 0, C::Index);
        scaled("v_air_cut_DSB", "V_air_cut", 0, 0.1);
        scaled("t_air_offset_DSB", "T_air_offset", 0, 0.1);

        // GNSS receiver tab.
        hook("GNSSInfo_LB");
        add("receiverInit_ChB", "Receiver_init", 0, C::Check);
        add("gnssEnabled_ChB", "GNSS_enabled", 0, C::Check);
        add("Fgps_SB", "Fgps", 0, C::Value);
        add("PDP_Filter_ChB", "Enable_PDPFILTER", 0, C::Check);
        add("altitude_var_CB", "Altitude_var", 0, C::Index);
        // Two buttons share one field, each with its own bit number as the argument: 0 for port 2,
        // 1 for port 3. Storing one must leave the other's bit alone.
        add("receiverPorts_2_Ethernet_RB", "Receiver_ports_23", 0, C::Bit, kAll, 0, 0);
        add("receiverPorts_3_Ethernet_RB", "Receiver_ports_23", 0, C::Bit, kAll, 0, 1);
        add("receiverType_CB", "GNSS_type", 0, C::Index);
        add("GNSS_COM2_DataSet_CB", "GNSS_COM2_data_set", 0, C::Index);
        static const char *const sentences[] = {"GGA_CB", "GSA_CB", "RMC_CB", "VTG_CB", "ZDA_CB", "HDT_CB"};
        // The six boxes show bits 0 to 5 of one field, so the order of the names is the bit order.
        // They only load; the hook of the field's name follows once all six are set.
        for (int i = 0; i < 6; ++i)
            add(sentences[i], "NMEA_logs_COM2", 0, C::Bit, kAll, BindFlag::LoadOnly, i);
        hook("NMEA_logs_COM2");
        static const char *const rates[][2] = {{"GGA_DataRate_CB", "GGA_data_rate"}, {"GSA_DataRate_CB", "GSA_data_rate"},
                                               {"RMC_DataRate_CB", "RMC_data_rate"}, {"VTG_DataRate_CB", "VTG_data_rate"},
                                               {"ZDA_DataRate_CB", "ZDA_data_rate"}};
        for (const auto &r : rates)
            add(r[0], r[1], 0, C::Code, kAll, 0, 0, &DevicesOptionCodes::nmeaRate);
        add("GNSS_COM2_DataRate_CB", "GNSS_COM2_data_rate", 0, C::Code, kAll, 0, 0, &DevicesOptionCodes::portRate);
        add("GNSS_COM2_bps_CB", "GNSS_COM2_bps", 0, C::Code, kAll, 0, 0, &kPort2Baud);
        static const char *const corrections[] = {"GNSS_corr_type_NO_RB", "GNSS_corr_type_AUTO_RB",
                                                  "GNSS_corr_type_SBAS_RB", "GNSS_corr_type_DGPS_RB",
                                                  "GNSS_corr_type_TerraStar_RB"};
        // Five radio buttons on one field, where the argument is the value a button stands for: 0
        // for NO up to 4 for TerraStar. The order of the names is therefore part of the record
        // format.
        for (int i = 0; i < 5; ++i)
            add(corrections[i], "GNSS_corr_type", 0, C::Choice, kAll, 0, i);
        add("useDGPS_CB", "GNSS_corr_format", 0, C::Index);
        add("useSBAS_CB", "SBAScontrol", 0, C::Index, kAll, BindFlag::ClampIndex);
        add("useTerraStar_CB", "TerraStarType", 0, C::Index);
        add("gnssExtendedInfo_ChB", "ext_info", 0, C::Check);

        // Triggers tab.
        add("markInputsControl_GB", "MARK_switch", 0, C::Check);
        add("markPolarity_CB", "MARK_polarity", 0, C::Index);
        add("markOffset_SB", "MARK_timebias", 0, C::Value);
        // The algorithm's lower limit of the period holds, as for the data rate.
        add("markPeriod_SB", "MARK_timeguard", 0, C::Value, kAll, BindFlag::StoreAlways);
        add("ppsSwitch_CB", "PPS_switch", 0, C::Code, kAll, 0, 0, &kPps);
        add("ppsControlPolarity_CB", "PPS_polarity", 0, C::Index);
        add("ppsControlPeriod_CB", "PPS_period", 0, C::Index, kAll, BindFlag::ClampIndex, 1);
        add("ppsControlPulseWidth_SB", "PPS_pulse_width_long", 0, C::Value);
        add("frqSynchrol_SB", "Frq_SYNHRO", 0, C::Value);

        // Port 3, then the consistency of the two ports.
        add("GNSS_COM3_bps_CB", "GNSS_COM3_bps", 0, C::Code, kAll, 0, 0, &kPort3Baud);
        add("GNSS_COM3_DataSet_CB", "GNSS_COM3_data_set", 0, C::Code, kAll, 0, 0, &DevicesOptionCodes::port3DataSet);
        // Placed between the port 3 data set and its rate, so that the rule runs with the set
        // loaded and before the rate is.
        hook("port3Rule");
        add("GNSS_COM3_DataRate_CB", "GNSS_COM3_data_rate", 0, C::Code, kAll, 0, 0, &DevicesOptionCodes::portRate);
        // Comes after the rates of both ports, those of port 2 having been loaded with the
        // receiver tab.
        hook("portFixes");

        // External sensors, one page a family.
        pages();

        // CAN1: transmit, then the three signals.
        add("CAN_1_Bps_CB", "CAN_bps", 0, C::Index);
        add("useCAN_1_Transmit_CB", "Use_CAN", 0, C::Index);
        add("CAN_1_Priority_EDP_DP_HSB", "Priority_EDP_DP", 0, C::Value);
        add("CAN_1_PDU_Format_HSB", "PDU_Format", 0, C::Value);
        add("CAN_1_DeviceIdentifier_HSB", "CAN_dev_ID", 0, C::Value);
        // Solvane gets no binding for this box, while the CAN2 counterpart below is bound for
        // every family.
        add("regular_CAN_1_Message_ChB", "CAN_regular_msg", 0, C::CheckInverted, kNotSolvane);
        // Widget and field names are both composed from the signal's prefix: for signal 1,
        // CAN_Sig1_MesType_CB is bound to CAN_Sig1_MesType. The spelling of the parts, "Lenght"
        // included, has to match the form and the record exactly.
        for (int s = 1; s <= 3; ++s) {
            const QByteArray sig = "CAN_Sig" + QByteArray::number(s) + "_";
            auto w = [&](const char *rest) { return named(sig.constData(), rest); };
            add(w("MesType_CB"), w("MesType"), 0, C::Index);
            add(w("MesID_HSB"), w("MesID"), 0, C::Value);
            add(w("DataType_CB"), w("DataType"), 0, C::Index);
            add(w("StartBit_SB"), w("Startbit"), 0, C::Value);
            add(w("LenghtBit_SB"), w("Lenght"), 0, C::Value);
            add(w("ByteOrder_CB"), w("ByteOrder"), 0, C::Index);
            add(w("ValueType_CB"), w("ValueType"), 0, C::Index);
            // Only signals 1 and 2 have a factor and an offset; the third ends with its value
            // type.
            if (s < 3) {
                add(w("Factor_DSB"), w("Factor"), 0, C::Float);
                add(w("Offset_DSB"), w("Offset"), 0, C::Float);
            }
        }
        add("reverse_gear_SB", "Reverse_gear", 0, C::Value);
        // Waits until all three signals are loaded, since before that they would be adjusted
        // against values still to change.
        hook("adjustCanSignals");

        // CAN2.
        add("CAN_2_Bps_CB", "CAN2_bps", 0, C::Index);
        add("useCAN_2_Transmit_CB", "Use_CAN2", 0, C::Index);
        add("CAN_2_Priority_EDP_DP_HSB", "CAN2_Priority_EDP_DP", 0, C::Value);
        add("CAN_2_PDU_Format_HSB", "CAN2_PDU_Format", 0, C::Value);
        add("CAN_2_DeviceIdentifier_HSB", "CAN2_dev_ID", 0, C::Value);
        add("regular_CAN_2_Message_ChB", "CAN2_regular_msg", 0, C::CheckInverted);

        // COM4 after CAN, so that a COM4 mode in the record wins over a conflicting CAN setting.
        add("ODOM_COM4_enabled_CB", "ODOM_COM4_enabled", 0, C::Code, kAll, 0, 0, &kCom4Mode);
        add("ODOM_COM4_DataRate_CB", "ODOM_COM4_data_rate", 0, C::Code, kAll, 0, 0, &kCom4Rate);
        add("ODOM_COM4_bps_CB", "ODOM_COM4_bps", 0, C::Code, kAll, 0, 0, &kCom4Baud);
        // INS has its own copy of the box, so the two rows share the field under complementary
        // masks. A checked box stands for the value 2.
        add("encoderBasedOdometer_ChB", "Odometer_type", 0, C::Choice, kNotIns, 0, 2);
        add("encoderBasedOdometer_ChB_INS", "Odometer_type", 0, C::Choice, kIns, 0, 2);
        add("COM5_Data_ChB", "COM5_data", 0, C::Check);

        hook("receiverTypeFinal");

        // Ethernet tab: the switch and status, the gateways UART4 and UART8, USART1, the module.
        add("mb_Ethernet_ini_CB", "mb_Ethernet_ini", 0, C::Index);
        hook("mb_Ethernet_status_LB");
        // Both gateways have the same set of fields, so one loop composes them, for example
        // mb_UART4_Port_SB for mb_UART4_Port.
        for (const char *port : {"UART4", "UART8"}) {
            const QByteArray p = QByteArray("mb_") + port + "_";
            auto w = [&](const char *rest) { return named(p.constData(), rest); };
            const bool four = qstrcmp(port, "UART4") == 0;
            add(w("f_CB"), w("f"), 0, C::Code, kAll, 0, 0, &kDecimal);
            // Shown for an address never set: private addresses of the gateways' own.
            add(w("IP_LE"), w("IP"), 0, C::Ipv4Address, kAll, 0, int(four ? 0xC0A80104u : 0xC0A80108u));
            // A stored 0 is shown as 502. StoreAlways is needed with it, so that the port on
            // display is written even when the user has not touched it.
            add(w("Port_SB"), w("Port"), 0, C::Value, kAll, BindFlag::ZeroShowsArg | BindFlag::StoreAlways, 502);
            add(w("WorkMode_CB"), w("WorkMode"), 0, C::Index);
            add(w("FunctionCode_SB"), w("FunctionCode"), 0, C::Value);
            add(w("OutputData_CB"), w("OutputData"), 0, C::Index);
            add(w("FirstRegister_SB"), w("FirstRegister"), 0, C::Value);
        }
        add("mb_USART1_WorkMode_CB", "mb_USART1_WorkMode", 0, C::Index);
        add("mb_USART1_IP_LE", "mb_USART1_IP", 0, C::Ipv4Address, kAll, 0, int(0xC0A80101u));
        add("mb_USART1_Port_SB", "mb_USART1_Port", 0, C::Value, kAll, BindFlag::ZeroShowsArg | BindFlag::StoreAlways,
            9501);
        add("mb_IMU_SettingsIP_ChB", "mb_IMU_SettingsIP", 0, C::CheckInverted);
        add("mb_IMU_IP_LE", "mb_IMU_IP", 0, C::Ipv4Address, kAll, 0, int(0xC0A80164u));
        add("mb_IMU_Port_SB", "mb_IMU_Port", 0, C::Value, kAll, BindFlag::ZeroShowsArg | BindFlag::StoreAlways, 9500);
        // Unlike the addresses around it, the mask is stored in any case, so the default shown for
        // an unset mask reaches the record.
        add("mb_IMU_mask_LE", "mb_IMU_masks", 0, C::Ipv4Address, kAll, BindFlag::StoreAlways, int(0xFFFFFF00u));
        add("mb_IMU_gateway_LE", "mb_IMU_gateway", 0, C::Ipv4Address, kAll, 0, int(0xC0A80101u));
    }
};

} // namespace

namespace DevicesOptionCodes {
// These tables are shared outside this file, unlike the constants above. Builder takes their
// addresses before this point, which needs only their declarations from the header.
const OptionCodeTable com1Baud{com1BaudText, com1BaudCode, com1BaudItems};
const OptionCodeTable autoStart{autoStartText, autoStartCode, autoStartItems};
const OptionCodeTable portRate{portRateText, portRateCode, portRateItems};
const OptionCodeTable nmeaRate{nmeaRateText, nmeaRateCode, nmeaRateItems};
const OptionCodeTable port3DataSet{port3SetText, port3SetCode, port3SetItems};
} // namespace DevicesOptionCodes

// The suffix must match whole, with its underscore: "_MRU" finds the MRU page, "MRU" finds
// nothing. An empty suffix gives the main page's families, and an unknown one gives 0, a mask that
// no family is in.
quint16 devicesPageFamilies(const char *suffix)
{
    for (const PageFamily &f : kPageFamilies)
        if (qstrcmp(f.suffix, suffix) == 0)
            return f.families;
    return 0;
}

const OptionBindingTable &devicesOptionsBindings()
{
    // Static because the table holds bare pointers into its rows and names. Being constructed
    // before the table, it is also destroyed after it.
    static Builder builder;
    // The initializer runs on the first call only, which is what keeps build() from running twice;
    // later calls return the same table. The row pointer is taken after the last row is added, so
    // nothing may be appended to the builder from then on.
    static const OptionBindingTable table = [] {
        builder.build();
        return OptionBindingTable{builder.rows.data(), int(builder.rows.size())};
    }();
    return table;
}

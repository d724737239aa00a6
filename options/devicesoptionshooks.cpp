// The devices options dialog's hooks: the rules that complete a binding row, each a function
// the table names. Every record byte the dialog writes beyond the plain rows is written here.

#include "options/devicesoptionshooks.h"

#include "options/optioncodetables.h"
#include "options/optionform.h"
#include "options/optioninterlocks.h"
#include "options/optionlists.h"
#include "params/pparam.h"

#include <QCoreApplication>

namespace {

namespace OCT = OptionCodeTables;
using Call = OptionHookCall;
using OptionHooks::react;
using OptionHooks::showNothing;
using OptionHooks::storeNothing;

// Translates in the dialog's own context. portFixes and storeOdometerType compare box texts with
// the result, so another context would make those comparisons miss once the interface is
// translated.
QString tr(const char *text)
{
    return QCoreApplication::translate("OptionsDevices", text);
}

// Turns a record field's name into its byte offset. The name has to be one PParam::blockField
// knows, because the entry it returns is read at once.
int fieldOffset(const char *field)
{
    return PParam::blockField(field)->offset;
}

// Offset of the field the binding row carries, which lets one hook serve several rows, as with the
// four external baud boxes. It needs a row that names a field; hooks that touch other fields pass
// the name to fieldOffset instead.
int rowOffset(const Call &c)
{
    return fieldOffset(c.row.field);
}

// The mode comes from the text now shown, not from the record, so a load step that calls this must
// stand after the COM4 mode box has been loaded.
int com4Mode(const OptionForm &form)
{
    return OCT::com4ModeCode(form.text("ODOM_COM4_enabled_CB"));
}

// Goes by the text rather than the position in the list, so the code does not depend on the order
// in which the receiver types are listed.
int receiverType(const OptionForm &form)
{
    return OCT::gnssTypeCode(form.text("receiverType_CB"));
}

// True as soon as one of the named widgets was changed. The store hooks use it to leave a byte as
// it was read when nothing that the byte depends on was edited.
bool anyChanged(const OptionForm &form, std::initializer_list<const char *> names)
{
    for (const char *n : names)
        if (form.changed(n))
            return true;
    return false;
}

// A coded byte shown as an index of a fixed list: code c is item c - 1, a list too short takes
// its last item, and 0 (never set) shows the item whose text is the default.
void selectCodeMinusOne(OptionForm &form, const char *box, int code, const char *defaultText)
{
    // Code 3 selects item 2, and code 9 in a list of five selects item 4. A default text that is
    // not in the list gives -1 from the search, which qMax turns into the first item.
    if (code == 0)
        form.setIndex(box, qMax(0, form.findText(box, QString::fromLatin1(defaultText))));
    else
        form.setIndex(box, qMin(code - 1, form.count(box) - 1));
}

// --- device tab --------------------------------------------------------------------------------

void ptnvMinimum(const Call &c, const PParam &)
{
    c.form.setMinimum("ptnv", 0);
}

void firmware(const Call &c, const PParam &p)
{
    // The text is no row field: its offset is the start of the device information plus the
    // position of the version inside it.
    c.form.setText("firmware", p.text(ParamOffset::deviceInfo + DeviceInfoOffset::firmwareVersion, 40));
}

void rememberPacketCode(const Call &c, const PParam &p)
{
    // Taken from the record's AutoStart byte, not from the box, so the stored packet code stays
    // known whatever the box comes to show. It must run before a code table reads "packetCode"
    // from the state.
    c.context.state.insert(QStringLiteral("packetCode"), int(p.u8(fieldOffset("AutoStart"))));
}

// The two antenna groups exclude each other; the second-antenna group carries the field.
void antennaGroups(const Call &c, const PParam &p)
{
    // Two rows share this hook, and the widget's suffix picks which page's pair of groups is set.
    // A row whose widget lacks the suffix falls to the main pair.
    const bool tessary = QByteArray(c.row.widget).endsWith("_Tessary");
    // Any nonzero byte means the second antenna. Both groups are set from this one flag, once
    // inverted, so a load cannot leave them both checked or both unchecked.
    const bool second = p.u8(rowOffset(c)) != 0;
    c.form.setChecked(tessary ? "antenasBaselineOrientation_GB_Tessary" : "antenasBaselineOrientation_GB", !second);
    c.form.setChecked(tessary ? "secondAntennaPosition_GB_Tessary" : "secondAntennaPosition_GB", second);
}

// --- GNSS receiver tab -------------------------------------------------------------------------

void loadPort2(const Call &c, const PParam &p)
{
    // Bit 0 belongs to port 2 and bit 1 to port 3. A byte of 0x01 therefore shows port 2 on
    // Ethernet and port 3 on COM, while 0x02 shows the reverse.
    const char *button = (p.u8(rowOffset(c)) & 0x01) ? "receiverPorts_2_Ethernet_RB" : "receiverPorts_2_COM_RB";
    c.form.setChecked(button, true);
    // The reaction goes by the name of the button just checked, so that the family page's copy
    // follows the loaded interface, COM as well as Ethernet.
    c.form.react(button);
}

void loadPort3(const Call &c, const PParam &p)
{
    c.form.setChecked((p.u8(rowOffset(c)) & 0x02) ? "receiverPorts_3_Ethernet_RB" : "receiverPorts_3_COM_RB", true);
}

// The byte holds only the two ports' interfaces: a change of either writes it whole.
void storePorts(const Call &c, PParam &p)
{
    const OptionForm &f = c.form;
    // Both port rows store through here. After a change to either button both calls write, and
    // since the value comes from the form alone, the second write repeats the first.
    if (!anyChanged(f, {"receiverPorts_2_Ethernet_RB", "receiverPorts_3_Ethernet_RB"}))
        return;
    // Builds the byte from nothing instead of editing it, so bits other than 0 and 1 end up 0.
    // Both ports on Ethernet give 0x01 | 0x02 = 0x03; both on COM give 0.
    p.setU8(rowOffset(c), quint8((f.checked("receiverPorts_2_Ethernet_RB") ? 0x01 : 0)
                                 | (f.checked("receiverPorts_3_Ethernet_RB") ? 0x02 : 0)));
}

void rememberReceiverType(const Call &c, const PParam &)
{
    // Runs after the box is loaded, since the code is worked out from the text it shows. Lists
    // that depend on the receiver type see the new value from this point on.
    c.context.state.insert(QStringLiteral("receiverType"), receiverType(c.form));
}

// The NMEA word: the six boxes only when the set is enabled, GGA, VTG and ZDA when none is.
void storeNmeaWord(const Call &c, PParam &p)
{
    // The position in this array is the sentence's bit in the stored word, GGA being bit 0 and HDT
    // bit 5. Reordering the names would change the meaning of records already saved.
    static const char *const sentences[] = {"GGA_CB", "GSA_CB", "RMC_CB", "VTG_CB", "ZDA_CB", "HDT_CB"};
    const OptionForm &f = c.form;
    // The data set box counts as well as the sentences, because choosing another set enables or
    // disables the NMEA group and so changes the word without a sentence being touched.
    bool touched = f.changed("GNSS_COM2_DataSet_CB");
    for (const char *s : sentences)
        touched = touched || f.changed(s);
    if (!touched)
        return;
    quint16 word = 0;
    for (int i = 0; i < 6; ++i)
        if (f.checked(sentences[i]))
            word |= quint16(1u << i);
    // The group's state is decided before the boxes count: GGA and RMC checked give 0x01 | 0x04 =
    // 0x05, but a disabled group still stores 0. In an enabled group with nothing checked, 0x19
    // sets bits 0, 3 and 4.
    if (!f.enabled("NMEA_Set_GB"))
        word = 0;
    else if (word == 0)
        word = 0x19;
    p.setU16(fieldOffset("NMEA_logs_COM2"), word);
}

// A port 2 rate of "No" leaves the port without a data set.
void loadPort2Rate(const Call &c, const PParam &)
{
    // The rate has to be loaded first, because the test below reads the box. In the other order it
    // would judge the rate shown before the load.
    c.form.loadQuietly(c.row);
    if (c.form.index("GNSS_COM2_DataRate_CB") == 0)
        c.form.setIndex("GNSS_COM2_DataSet_CB", 0);
}

// The correction inputs store their choice only where the correction mode uses them.
void storeCorrectionInput(const Call &c, PParam &p)
{
    struct Input
    {
        const char *box;
        const char *mode;
    };
    // Pairs each input box with the mode button that uses it. Automatic mode is not listed, since
    // it uses all three and is tested separately below.
    static const Input inputs[] = {{"useDGPS_CB", "GNSS_corr_type_DGPS_RB"},
                                   {"useSBAS_CB", "GNSS_corr_type_SBAS_RB"},
                                   {"useTerraStar_CB", "GNSS_corr_type_TerraStar_RB"}};
    const OptionForm &f = c.form;
    const char *own = nullptr;
    for (const Input &in : inputs)
        if (qstrcmp(in.box, c.row.widget) == 0)
            own = in.mode;
    if (!own)
        return;
    // The mode buttons are watched too: switching from DGPS to SBAS changes what is stored for
    // both inputs even if neither box was touched.
    if (!anyChanged(f, {c.row.widget, "GNSS_corr_type_NO_RB", "GNSS_corr_type_AUTO_RB", "GNSS_corr_type_SBAS_RB",
                        "GNSS_corr_type_DGPS_RB", "GNSS_corr_type_TerraStar_RB"}))
        return;
    // An input the mode does not use stores 0, whatever its box shows. With DGPS chosen and item 2
    // in both boxes, useDGPS_CB stores 2 and useSBAS_CB stores 0.
    const bool used = f.checked("GNSS_corr_type_AUTO_RB") || f.checked(own);
    p.setFieldValue(*PParam::blockField(c.row.field), 0, used ? f.index(c.row.widget) : 0);
}

void loadExtendedInfo(const Call &c, const PParam &p)
{
    c.form.setChecked("gnssExtendedInfo_ChB", p.isExtInfoEnabled());
}

// --- triggers ----------------------------------------------------------------------------------

void loadPpsPeriod(const Call &c, const PParam &p)
{
    selectCodeMinusOne(c.form, "ppsControlPeriod_CB", p.u8(rowOffset(c)), "1.0");
}

void loadPpsWidth(const Call &c, const PParam &p)
{
    // The width is held in two fields of different size, and OptionInterlocks decides from both
    // which value to show, so both have to be passed.
    const quint32 width = OptionInterlocks::ppsPulseWidthShown(p.u32(fieldOffset("PPS_pulse_width_long")),
                                                               p.u16(fieldOffset("PPS_pulse_width")));
    // The field is unsigned 32-bit while the spin box takes an int. Capping at INT_MAX keeps a
    // larger stored width from turning negative in the cast.
    c.form.setValue("ppsControlPulseWidth_SB", int(qMin<quint32>(width, INT_MAX)));
}

void storePpsWidth(const Call &c, PParam &p)
{
    if (!c.form.changed(c.row.widget))
        return;
    // A negative value becomes 0 before the cast, which would otherwise wrap it to a huge unsigned
    // width.
    const quint32 width = quint32(qMax(0, c.form.value("ppsControlPulseWidth_SB")));
    // Both fields are written in the same step, the short one derived from the long one. Writing
    // one alone would leave loadPpsWidth with two values that disagree.
    p.setU32(fieldOffset("PPS_pulse_width_long"), width);
    p.setU16(fieldOffset("PPS_pulse_width"), OptionInterlocks::ppsPulseWidthShort(width));
}

// --- port 3 ------------------------------------------------------------------------------------

// Both port-3 baud boxes (the data page's and the correction input's) show the one byte.
void loadPort3Baud(const Call &c, const PParam &p)
{
    const QStringList bauds = OptionLists::port3BaudList(-1, 2);
    // The byte is decoded once and both boxes get the same list and text, so the two pages cannot
    // start out showing different speeds.
    const QString text = OCT::port3BaudText(p.u8(rowOffset(c)));
    c.form.fill("GNSS_COM3_bps_CB", bauds, text);
    c.form.fill("GNSS_COM3_bps_CB_2", bauds, text);
}

// Both ports cannot send the raw data set: port 3 gives way.
void port3GivesWay(const Call &, PParam &p)
{
    const int port3 = fieldOffset("GNSS_COM3_data_set");
    // Compares the record's bytes, not the boxes, so both data sets must already be stored when
    // this runs. Code 1 is the raw set: 1 and 1 leave port 2 at 1 and port 3 at 0.
    if (p.u8(port3) == 1 && p.u8(fieldOffset("GNSS_COM2_data_set")) == 1)
        p.setU8(port3, 0);
}

void loadPort3Rate(const Call &c, const PParam &)
{
    c.form.loadQuietly(c.row);
    // Run after the rate is in the box, so the reaction sees the loaded rate and not the earlier
    // one.
    c.form.react("GNSS_COM3_DataRate_CB");
}

// A port that sends at a rate sends a data set.
void portFixes(const Call &c, const PParam &)
{
    OptionForm &f = c.form;
    // Box texts are translated, so "No" must be translated before comparing. The fix works on the
    // form after both ports are loaded: port 2 gets item 1, port 3 item 2, and a port whose rate
    // is "No" stays without a set.
    const QString no = tr("No");
    if (f.text("GNSS_COM2_DataSet_CB") == no && f.text("GNSS_COM2_DataRate_CB") != no)
        f.setIndex("GNSS_COM2_DataSet_CB", 1);
    if (f.text("GNSS_COM3_DataSet_CB") == no && f.text("GNSS_COM3_DataRate_CB") != no)
        f.setIndex("GNSS_COM3_DataSet_CB", 2);
}

// --- external sensors --------------------------------------------------------------------------

void loadExternalBaud(const Call &c, const PParam &p)
{
    selectCodeMinusOne(c.form, c.row.widget, p.u8(rowOffset(c)), "115200");
}

void storeExternalBaud(const Call &c, PParam &p)
{
    // An untouched box keeps the byte only when the form also excludes it. An untouched box that
    // is not excluded is still written, so a stored 0 shown as 115200 becomes that item's real
    // code.
    if (!c.form.changed(c.row.widget) && c.form.excluded(c.row.widget))
        return;
    // The reverse of selectCodeMinusOne: item 2 is stored as code 3.
    p.setU8(rowOffset(c), quint8(c.form.index(c.row.widget) + 1));
}

// --- COM4, the odometer, COM5 ------------------------------------------------------------------

void afterCom4Mode(const Call &c, const PParam &p)
{
    // The state is set before the reaction, so a code table that reads "com4Mode" while the
    // reaction runs finds the new mode.
    c.context.state.insert(QStringLiteral("com4Mode"), com4Mode(c.form));
    c.form.react("ODOM_COM4_enabled_CB");
    // Modes 0 and 1 clear the GNSS page's group and mode 2 checks it. Any other stored value
    // leaves the group as the reaction left it.
    const int stored = p.u8(rowOffset(c));
    if (stored == 0 || stored == 1)
        c.form.setChecked("COM4_On_GNSS_Tab_GB", false);
    else if (stored == 2)
        c.form.setChecked("COM4_On_GNSS_Tab_GB", true);
}

// A mode without a rate of its own keeps the byte; the COM1 copy stores code 7.
void storeCom4Rate(const Call &c, PParam &p)
{
    const int mode = com4Mode(c.form);
    if (mode == 0 || mode == 6 || mode == 8)
        return;
    // The mode box is watched as well, because a new mode can change the byte to store while the
    // rate box stays the same.
    if (!anyChanged(c.form, {c.row.widget, "ODOM_COM4_enabled_CB"}))
        return;
    p.setU8(rowOffset(c), quint8(mode == 5 ? 7 : OCT::outputRateCode(c.form.text("ODOM_COM4_DataRate_CB"))));
}

// The COM1 copy (mode 5) stores COM1's speed.
void storeCom4Baud(const Call &c, PParam &p)
{
    const int mode = com4Mode(c.form);
    if (mode == 0)
        return;
    // COM1's speed matters in mode 5 alone. There an edit of COM1 must reach this byte even though
    // no COM4 widget changed; in other modes it is ignored.
    if (!anyChanged(c.form, {c.row.widget, "ODOM_COM4_enabled_CB"}) && !(mode == 5 && c.form.changed("COM1_bps_CB")))
        return;
    p.setU8(rowOffset(c), OCT::com4BaudCode(c.form.text(mode == 5 ? "COM1_bps_CB" : "ODOM_COM4_bps_CB")));
}

void storeOdometerType(const Call &c, PParam &p)
{
    // The type depends on three widgets, so a change of any of them recalculates it: the encoder
    // box of this row, the COM4 mode and the data type of CAN signal 1.
    if (!anyChanged(c.form, {c.row.widget, "ODOM_COM4_enabled_CB", "CAN_Sig1_DataType_CB"}))
        return;
    const bool speed = c.form.text("CAN_Sig1_DataType_CB") == tr("Vel. [km/h]");
    p.setU8(rowOffset(c), quint8(OptionInterlocks::odometerType(c.form.checked(c.row.widget), com4Mode(c.form), speed)));
}

// COM5 sends only beside a COM4 output mode.
void loadCom5(const Call &c, const PParam &p)
{
    OptionForm &f = c.form;
    const bool output = OptionLists::isCom4OutputMode(com4Mode(f));
    // Without an output mode the stored byte is not loaded into the box, which keeps its state
    // while the group around it is disabled.
    if (output)
        f.setChecked("COM5_Data_ChB", p.u8(rowOffset(c)) != 0);
    f.setEnabled("COM_Port5_GB", output);
    // Visibility follows the box and not the byte, so it has to come after the box is loaded.
    f.setVisible("COM_Port5_bps_GB", f.checked("COM5_Data_ChB"));
}

// --- Ethernet ----------------------------------------------------------------------------------

void ethernetStatus(const Call &c, const PParam &p)
{
    // The row names a label, so the status byte is looked up by its field name. The code becomes
    // text first and is then put in place of %1 in the translated pattern.
    c.form.setText("mb_Ethernet_status_LB",
                   tr("Status: <i>%1</i>").arg(OCT::ethernetStatusText(p.u8(fieldOffset("mb_Ethernet_status")))));
}

// By tab; the walker runs each where its row stands in the binding table.
const OptionHook kHooks[] = {
    // device tab
    {"ptnvMinimum", "the vertical offset may be 0", ptnvMinimum, nullptr, storeNothing},
    {"algorithmType_CB", "the algorithm sets the rate and mark limits", nullptr, react, nullptr},
    {"firmware", "the firmware text of the device information", firmware, nullptr, storeNothing},
    {"autoStartPacketCode", "auto start remembers its packet code", rememberPacketCode, nullptr, storeNothing},
    {"CAN_1_Bps_CB", "message-set line at the loaded bit rate", nullptr, react, nullptr},
    {"CAN_2_Bps_CB", "message-set line at the loaded bit rate", nullptr, react, nullptr},
    {"hBarModeChangeAllowing_CB", "the vertical position follows its permission", nullptr, react, nullptr},
    {"secondAntennaPosition_GB", "antenna groups exclude each other", antennaGroups, nullptr, nullptr},
    {"secondAntennaPosition_GB_Tessary", "antenna groups exclude each other", antennaGroups, nullptr, nullptr},
    // GNSS receiver tab
    {"GNSSInfo_LB", "the receiver's information text", react, nullptr, storeNothing},
    {"receiverPorts_2_Ethernet_RB", "port 2 interface from bit 0", loadPort2, nullptr, storePorts},
    {"receiverPorts_3_Ethernet_RB", "port 3 interface from bit 1", loadPort3, nullptr, storePorts},
    {"receiverType_CB", "the receiver type the lists read", nullptr, rememberReceiverType, nullptr},
    {"GNSS_COM2_DataSet_CB", "port 2 data set enables its widgets", nullptr, react, nullptr},
    {"NMEA_logs_COM2", "the NMEA word from the six sentences", showNothing, nullptr, storeNmeaWord},
    {"GNSS_COM2_DataRate_CB", "port 2 rate No clears its data set", loadPort2Rate, nullptr, nullptr},
    {"useDGPS_CB", "DGPS input stored where the mode uses it", nullptr, nullptr, storeCorrectionInput},
    {"useSBAS_CB", "SBAS input stored where the mode uses it", nullptr, nullptr, storeCorrectionInput},
    {"useTerraStar_CB", "TerraStar input stored where the mode uses it", nullptr, nullptr, storeCorrectionInput},
    {"gnssExtendedInfo_ChB", "extended information from the output format", loadExtendedInfo, nullptr, nullptr},
    // triggers
    {"ppsSwitch_CB", "the PPS switch enables its controls", nullptr, react, nullptr},
    {"ppsControlPeriod_CB", "PPS period code 0 shows 1.0", loadPpsPeriod, nullptr, nullptr},
    {"ppsControlPulseWidth_SB", "PPS width in the long and short fields", loadPpsWidth, nullptr, storePpsWidth},
    // port 3
    {"GNSS_COM3_bps_CB", "both port-3 baud boxes show the byte", loadPort3Baud, nullptr, nullptr},
    {"GNSS_COM3_DataSet_CB", "port 3 data set enables its widgets", nullptr, react, nullptr},
    {"port3Rule", "port 3 gives the raw data set way", showNothing, nullptr, port3GivesWay},
    {"GNSS_COM3_DataRate_CB", "port 3 rate, then its reaction", loadPort3Rate, nullptr, nullptr},
    {"portFixes", "a port with a rate has a data set", portFixes, nullptr, storeNothing},
    // external sensors
    {"ExtGNSS_Protocol_CB", "external protocol shows or hides the receiver", nullptr, react, nullptr},
    {"ExtGNSS_Protocol_CB_INS", "external protocol shows or hides the receiver", nullptr, react, nullptr},
    {"ExtGNSS_Protocol_CB_Tessary", "external protocol shows or hides the receiver", nullptr, react, nullptr},
    {"ExtGNSS_Protocol_CB_Ondrel", "external protocol shows or hides the receiver", nullptr, react, nullptr},
    {"ExtGNSS_COM_bps_CB", "external baud code 0 shows 115200", loadExternalBaud, nullptr, storeExternalBaud},
    {"ExtGNSS_COM_bps_CB_INS", "external baud code 0 shows 115200", loadExternalBaud, nullptr, storeExternalBaud},
    {"ExtGNSS_COM_bps_CB_Tessary", "external baud code 0 shows 115200", loadExternalBaud, nullptr, storeExternalBaud},
    {"ExtGNSS_COM_bps_CB_Ondrel", "external baud code 0 shows 115200", loadExternalBaud, nullptr, storeExternalBaud},
    // CAN
    {"useCAN_1_Transmit_CB", "CAN1 transmit mode enables its widgets", nullptr, react, nullptr},
    {"CAN_Sig1_MesType_CB", "signal 1 message type enables its widgets", nullptr, react, nullptr},
    {"CAN_Sig1_DataType_CB", "signal 1 data type gates signals 2 and 3", nullptr, react, nullptr},
    {"CAN_Sig2_MesType_CB", "signal 2 message type enables its widgets", nullptr, react, nullptr},
    {"CAN_Sig3_MesType_CB", "signal 3 message type enables its widgets", nullptr, react, nullptr},
    {"adjustCanSignals", "signals 2 and 3 follow signal 1", react, nullptr, storeNothing},
    {"useCAN_2_Transmit_CB", "CAN2 transmit mode enables its widgets", nullptr, react, nullptr},
    // COM4, the odometer, COM5
    {"ODOM_COM4_enabled_CB", "COM4 mode and the GNSS page's copy", nullptr, afterCom4Mode, nullptr},
    {"ODOM_COM4_DataRate_CB", "COM4 rate by mode; COM1 copy stores 7", react, nullptr, storeCom4Rate, "loadCom4DataRate"},
    {"ODOM_COM4_bps_CB", "COM4 speed by mode; COM1 copy stores COM1's", react, nullptr, storeCom4Baud, "loadCom4Baud"},
    {"encoderBasedOdometer_ChB", "odometer type by priority", nullptr, nullptr, storeOdometerType},
    {"encoderBasedOdometer_ChB_INS", "odometer type by priority", nullptr, nullptr, storeOdometerType},
    {"COM5_Data_ChB", "COM5 only beside a COM4 output mode", loadCom5, nullptr, nullptr},
    {"receiverTypeFinal", "receiver type lists once the ports are loaded", react, nullptr, storeNothing},
    // Ethernet
    {"mb_Ethernet_ini_CB", "the module switch enables its sockets", nullptr, react, nullptr},
    {"mb_Ethernet_status_LB", "the module's status text", ethernetStatus, nullptr, storeNothing},
    {"mb_IMU_SettingsIP_ChB", "settings by IP disables the address", nullptr, react, nullptr},
};

} // namespace

const OptionHookTable &devicesOptionsHooks()
{
    // Built on the first call and kept for the life of the program, so callers may hold the
    // reference. The count is computed from the array, so a row added to kHooks is included
    // without further change.
    static const OptionHookTable table{kHooks, int(sizeof(kHooks) / sizeof(kHooks[0]))};
    return table;
}

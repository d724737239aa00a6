/*
 * Keeps dependent widgets of the devices options dialog consistent when a correction mode, port
 * setting or CAN choice changes. Each rule takes the new choice as an argument, looks up the
 * affected widgets in a constant table or names them directly, and enables, resets or limits them
 * through OptionForm. The CAN rules get their decisions from OptionInterlocks and apply them here.
 * The form holds the shared state: the rules for CAN signals 2 and 3 read signal 1's boxes from
 * it, so those must already show the new choice when a rule is called.
 */
#include "options/devicesoptionsrules.h"

#include "options/optioncodetables.h"
#include "options/optionform.h"
#include "options/optioninterlocks.h"
#include "params/pparam.h"

#include <QCoreApplication>

#include <initializer_list>

namespace DevicesOptionsRules {

namespace {

using Names = std::initializer_list<const char *>;

QString tr(const char *text)
{
    return QCoreApplication::translate("OptionsDevices", text);
}

// The names are string literals in a braced list; the list itself holds no copy and is used up
// within the call.
void enable(OptionForm &form, Names names, bool on)
{
    for (const char *n : names)
        form.setEnabled(n, on);
}

// --- correction --------------------------------------------------------------------------------

struct CorrectionInput
{
    const char *box;
    bool resetWhenUnused; // the DGPS format stays as chosen
};
// The order is tied to the columns of kCorrectionUses: column 0 is SBAS, 1 TerraStar and 2 DGPS. A
// new input needs a column there and a higher loop bound in correctionMode.
const CorrectionInput kCorrectionInputs[] = {{"useSBAS_CB", true}, {"useTerraStar_CB", true}, {"useDGPS_CB", false}};

// Which inputs each mode uses, in kCorrectionInputs' order.
const bool kCorrectionUses[5][3] = {
    {false, false, false}, // none
    {true, true, true},    // auto
    {true, false, false},  // SBAS
    {false, false, true},  // DGPS
    {false, true, false},  // TerraStar
};

// --- CAN ---------------------------------------------------------------------------------------

struct CanChannel
{
    Names priority;   // priority and PDU format (CAN 2.0B)
    Names identifier; // device identifier and the regular-message box
    const char *messageSet;
    const char *identifierBox;
    const char *regularMessage;
    bool sharesCom4;  // CAN1 and COM4 exclude each other
};
const CanChannel kCanChannels[] = {
    {{"CAN_1_Priority_EDP_DP_LB", "CAN_1_Priority_EDP_DP_HSB", "CAN_1_PDU_Format_LB", "CAN_1_PDU_Format_HSB"},
     {"CAN_1_DeviceIdentifier_LB", "CAN_1_DeviceIdentifier_HSB", "regular_CAN_1_Message_ChB"},
     "CAN_1_MessageSet_GB", "CAN_1_DeviceIdentifier_HSB", "regular_CAN_1_Message_ChB", true},
    {{"CAN_2_Priority_EDP_DP_LB", "CAN_2_Priority_EDP_DP_HSB", "CAN_2_PDU_Format_LB", "CAN_2_PDU_Format_HSB"},
     {"CAN_2_DeviceIdentifier_LB", "CAN_2_DeviceIdentifier_HSB", "regular_CAN_2_Message_ChB"},
     "CAN_2_MessageSet_GB", "CAN_2_DeviceIdentifier_HSB", "regular_CAN_2_Message_ChB", false},
};

struct CanSignalWidgets
{
    const char *messageType;
    const char *identifier;
    const char *dataType;
    // For signal 1 this list includes its data type box. Signals 2 and 3 leave theirs out, because
    // canSignalMessageType sets it by a separate rule.
    Names others;     // enabled with the message type
    bool followsSignal1; // signals 2 and 3: the data type needs signal 1's
};
const CanSignalWidgets kCanSignals[] = {
    {"CAN_Sig1_MesType_CB", "CAN_Sig1_MesID_HSB", "CAN_Sig1_DataType_CB",
     {"CAN_Sig1_DataType_CB", "CAN_Sig1_StartBit_SB", "CAN_Sig1_LenghtBit_SB", "CAN_Sig1_ByteOrder_CB",
      "CAN_Sig1_ValueType_CB", "CAN_Sig1_Factor_DSB", "CAN_Sig1_Offset_DSB"},
     false},
    {"CAN_Sig2_MesType_CB", "CAN_Sig2_MesID_HSB", "CAN_Sig2_DataType_CB",
     {"CAN_Sig2_StartBit_SB", "CAN_Sig2_LenghtBit_SB", "CAN_Sig2_ByteOrder_CB", "CAN_Sig2_ValueType_CB",
      "CAN_Sig2_Factor_DSB", "CAN_Sig2_Offset_DSB"},
     true},
    {"CAN_Sig3_MesType_CB", "CAN_Sig3_MesID_HSB", "CAN_Sig3_DataType_CB",
     {"CAN_Sig3_StartBit_SB", "CAN_Sig3_LenghtBit_SB", "CAN_Sig3_ByteOrder_CB", "CAN_Sig3_ValueType_CB",
      "reverse_gear_LB", "reverse_gear_SB"},
     true},
};

} // namespace

void correctionMode(OptionForm &form, int mode)
{
    if (mode < 0 || mode > 4)
        return;
    // Mode 3 reads the row false, false, true: SBAS and TerraStar are disabled and set to item 0,
    // while DGPS is enabled and keeps its choice.
    for (int i = 0; i < 3; ++i) {
        const CorrectionInput &in = kCorrectionInputs[i];
        const bool used = kCorrectionUses[mode][i];
        form.setEnabled(in.box, used);
        if (!used && in.resetWhenUnused)
            form.setIndex(in.box, 0);
    }
}

void port2DataSet(OptionForm &form, int i, quint8 rawProgramType)
{
    // The rate stays editable without a set (where it shows "No"); the NMEA set's sentences
    // carry their own rates.
    enable(form, {"GNSS_COM2_DataRate_LB", "GNSS_COM2_DataRate_CB"}, i != 2);
    // On a Brevant the speed widgets are not touched at all, so they keep the state they already
    // had.
    if (rawProgramType != ptBrevant)
        enable(form, {"GNSS_COM2_bps_CB", "GNSS_COM2_bps_LB"}, i != 0);
    form.setEnabled("NMEA_Set_GB", i == 2);
    // Pairs with port2Rate so that set and rate are both "No" or both chosen. A rate already
    // chosen is kept; only item 0 is raised to item 1.
    if (i == 0)
        form.setIndex("GNSS_COM2_DataRate_CB", 0);
    else if (form.index("GNSS_COM2_DataRate_CB") == 0)
        form.setIndex("GNSS_COM2_DataRate_CB", 1);
}

void port2Rate(OptionForm &form, int i)
{
    if (i == 0)
        form.setIndex("GNSS_COM2_DataSet_CB", 0);
}

void port3DataSet(OptionForm &form, const QString &text)
{
    const bool active = text != tr("No");
    enable(form, {"GNSS_COM3_DataRate_LB", "GNSS_COM3_DataRate_CB", "GNSS_COM3_bps_CB", "GNSS_COM3_bps_LB"}, active);
    // The same pairing as on port 2: choosing a set while the rate is at item 0 selects item 1,
    // and any other rate stays.
    if (!active)
        form.setIndex("GNSS_COM3_DataRate_CB", 0);
    else if (form.index("GNSS_COM3_DataRate_CB") == 0)
        form.setIndex("GNSS_COM3_DataRate_CB", 1);
}

void port3Rate(OptionForm &form, int i)
{
    enable(form, {"GNSS_COM3_bps_LB", "GNSS_COM3_bps_CB"}, i != 0);
    // The opposite condition to the line above: the port either sends data or takes corrections,
    // so the two speed boxes are not enabled together here.
    enable(form, {"GNSS_corr_type_AUTO_RB", "GNSS_corr_type_DGPS_RB", "GNSS_COM3_bps_LB_2", "GNSS_COM3_bps_CB_2"}, i == 0);
}

void selectCom4Mode(OptionForm &form, int code)
{
    // A mode missing from the current list gives -1 from the search, and qMax then selects the
    // first item.
    form.setIndex("ODOM_COM4_enabled_CB", qMax(0, form.findText("ODOM_COM4_enabled_CB", OptionCodeTables::com4ModeText(code))));
}

void canTransmit(OptionForm &form, int channel, int mode)
{
    if (channel < 1 || channel > 2)
        return;
    const CanChannel &c = kCanChannels[channel - 1];
    const OptionInterlocks::CanTransmit r = OptionInterlocks::canTransmit(mode, form.checked(c.regularMessage));
    // When the rule reports no change, the widgets and COM4 stay as they are, but the identifier's
    // maximum below is still applied.
    if (r.changes) {
        enable(form, c.priority, r.priorityEnabled);
        enable(form, c.identifier, r.identifierEnabled);
        form.setEnabled(c.messageSet, r.messageSetEnabled);
        // Giving up COM4 applies to channel 1 alone; channel 2 has sharesCom4 false and leaves the
        // COM4 mode as it is.
        if (c.sharesCom4 && r.com4Disabled)
            selectCom4Mode(form, 0);
    }
    form.setMaximum(c.identifierBox, r.identifierMaximum);
}

void canLaterSignal(OptionForm &form, int signal)
{
    if (signal < 2 || signal > 3)
        return;
    const char *type = kCanSignals[signal - 1].messageType;
    if (OptionInterlocks::laterSignalAllowed(form.index("CAN_Sig1_MesType_CB"), form.index("CAN_Sig1_DataType_CB"))) {
        form.setEnabled(type, true);
    } else {
        form.setIndex(type, 0);
        // The reaction runs on the reset type before the box is disabled, so the signal's other
        // widgets follow it. For signals 2 and 3 canSignalMessageType does not call back here, so
        // this cannot loop.
        form.react(type);
        form.setEnabled(type, false);
    }
}

void canSignalMessageType(OptionForm &form, int signal, int type)
{
    if (signal < 1 || signal > 3)
        return;
    const CanSignalWidgets &s = kCanSignals[signal - 1];
    const OptionInterlocks::CanSignal r = OptionInterlocks::canSignal(type);
    if (!s.followsSignal1) {
        if (r.com4Disabled)
            selectCom4Mode(form, 0);
        // Signals 2 and 3 are checked again because their permission depends on signal 1. The
        // check reads signal 1's box and not the type argument, so the box must already hold the
        // new type.
        canLaterSignal(form, 2);
        canLaterSignal(form, 3);
    }
    form.setEnabled(s.identifier, r.enabled);
    form.setMaximum(s.identifier, r.identifierMaximum);
    if (s.followsSignal1)
        form.setEnabled(s.dataType,
                        OptionInterlocks::laterSignalDataTypeEnabled(type, form.index("CAN_Sig1_DataType_CB")));
    enable(form, s.others, r.enabled);
}

void canSignal1DataType(OptionForm &form, int index, const char *encoderBox)
{
    // Item 1 is the speed, which cannot come from the encoder as well, so the encoder box is
    // cleared.
    if (index == 1)
        form.setChecked(encoderBox, false);
    canLaterSignal(form, 2);
    canLaterSignal(form, 3);
    // With no data type on signal 1 the later signals have nothing to follow, so their own data
    // types return to item 0 as well.
    if (index == 0) {
        form.setIndex("CAN_Sig2_DataType_CB", 0);
        form.setIndex("CAN_Sig3_DataType_CB", 0);
    }
}

} // namespace DevicesOptionsRules

/*
 * Holds a constant table that describes, for each device command listed, what data follows it,
 * which reply answers it and how long to wait, and offers three read-only ways into it. A caller
 * can walk the whole table, look a row up by its one-byte code, or look it up by its command name.
 * Both lookups scan from the top and hand out pointers into the same static array, so a found row
 * stays valid for the whole run and is not the caller's to free. Row order matters to the code
 * lookup, because one code occurs twice; names are unique.
 */
#include "link/p_devicecommand.h"

#include <cstring>

namespace {

using D = P_CommandData;
using R = P_CommandReply;
using T = P_CommandTimeout;

// The order is the kernel's: chains that wait, then bare switches, then the heave stand.
const P_DeviceCommandInfo kDeviceCommands[] = {
    {0x06, "cmdStartAdcData", "runAdcData", D::None, R::CommandAckThenData, 0, 0, T::Fixed, 1000, 0},
    {0x0B, "cmdParamRead", "paramRead, vistrelParamRead", D::None, R::ReplyFrame, 2056, 0, T::ParamTimeout, 0, 0},
    {0x0E, "cmdParamLoad", "paramLoad", D::ParamFrame, R::DataAck, 0, 0, T::ParamTimeout, 0, 20000},
    {0x12, "cmdDevInfo", "runDevInfo", D::None, R::ReplyFrame, 174, 0, T::Fixed, 1000, 0},
    {0x13, "cmdDeviceSelfTest", "runDeviceSelfTest", D::None, R::ReplyFrame, 12, 0, T::Fixed, 1000, 0},
    {0x1A, "cmdGetBit", "runGetBit", D::None, R::ReplyFrame, 12, 0, T::Fixed, 3000, 0},
    {0x1F, "cmdFirmware", "runFirmware", D::None, R::ReplyFrame, 58, 0, T::Fixed, 1000, 0},
    {0x2F, "cmdClearMagFieldClb", "clearMagFieldClb", D::None, R::CommandAck, 0, 0, T::Fixed, 1000, 0},
    {0x40, "cmdParamLoadBlock", "paramLoadBlock", D::SubBlockFrame, R::DataAck, 0, 0, T::Fixed, 1000, 0},
    {0x41, "cmdParamReadBlock", "paramReadBlock", D::None, R::ReplyFrame, 68, 58, T::Fixed, 1000, 0},
    {0x96, "cmdWriteUDD_Config", "writeUDD_Config", D::ListFrame, R::ListAck, 0, 0, T::Fixed, 1000, 0},
    {0x97, "cmdReadUDD_Config", "readUDD_Config", D::None, R::AnyPackage, 0, 0, T::Fixed, 1000, 0},
    {0x98, "cmdWriteCAN1_Config", "writeUDD_CAN_Config (CAN1 page)", D::ListFrame, R::ListAck, 0, 0, T::Fixed, 1000, 0},
    {0x99, "cmdReadCAN1_Config", "readUDD_CAN_Config (CAN1 page)", D::None, R::AnyPackage, 0, 0, T::Fixed, 1000, 0},
    {0xA0, "cmdGetNovatelGNSS_ValidModels", "getNovatelGNSS_ValidModels", D::None, R::AnyPackage, 0, 0, T::Fixed, 3000, 0},
    {0xA1, "cmdNovatelGNSS_Text", "setNovatelGNSS_Model", D::TextFrame, R::DataAck, 0, 0, T::Fixed, 1000, 0},
    {0xA2, "cmdUbloxBootJump", "runUbloxBootJump", D::None, R::CommandAck, 0, 0, T::Fixed, 2000, 0},
    {0xB3, "cmdWriteWmmCoeffs", "writeWmmCoeffs", D::CoefficientFrame, R::DataAck, 0, 0, T::Fixed, 1000, 0},
    {0xB4, "cmdReadWmmCoeffs", "readWmmCoeffs", D::None, R::AnyPackage, 0, 0, T::Fixed, 1000, 0},
    {0xB9, "cmdWriteCAN2_Config", "writeUDD_CAN_Config (CAN2 page)", D::ListFrame, R::ListAck, 0, 0, T::Fixed, 1000, 0},
    {0xBA, "cmdReadCAN2_Config", "readUDD_CAN_Config (CAN2 page)", D::None, R::AnyPackage, 0, 0, T::Fixed, 1000, 0},
    {0xC1, "cmdStartRequestMode", "runVistrel in request mode", D::None, R::CommandAck, 0, 0, T::Fixed, 1000, 0},
    {0xC2, "cmdChangeCOM1bps", "runChangeCOM1bps", D::None, R::CommandAck, 0, 0, T::BaudChangeTimeout, 0, 0},
    {0xC3, "cmdCheckCOM1bps", "runCheckCOM1bps", D::None, R::CommandAck, 0, 0, T::PerBaudRate, 300, 0},
    {0xF7, "cmdCopyMagParameters", "copyMagParameters", D::None, R::CommandAck, 0, 0, T::Fixed, 1000, 0},
    {0xF8, "cmdCopyClbParameters", "copyClbParameters", D::None, R::CommandAck, 0, 0, T::Fixed, 1000, 0},
    {0xFF, "cmdBootJump", "runBootJump", D::None, R::CommandAck, 0, 0, T::Fixed, 2000, 0},

    {0x26, "cmdVG3DClbStart", "startVG3DClb", D::None, R::None, 0, 0, T::None, 0, 0},
    {0x27, "cmdVG3DClbStop", "stopVG3DClb", D::None, R::None, 0, 0, T::None, 0, 0},
    {0x28, "cmdOdometerClbStart", "startOdometerClb", D::None, R::None, 0, 0, T::None, 0, 0},
    {0x29, "cmdOdometerClbStop", "stopOdometerClb", D::None, R::None, 0, 0, T::None, 0, 0},
    {0x3B, "cmdStopMagAutoClb", "stopMagAutoClb", D::None, R::None, 0, 0, T::None, 0, 0},
    {0x71, "cmdGnssOn", "switchGnssOn", D::None, R::None, 0, 0, T::None, 0, 0},
    {0x72, "cmdGnssOff", "switchGnssOff", D::None, R::None, 0, 0, T::None, 0, 0},
    {0xB0, "cmdLowPowerOn", "runLowPowerOn", D::None, R::None, 0, 0, T::None, 0, 0},
    {0xB6, "cmdPppSeedStore", "pppSeedStore", D::None, R::None, 0, 0, T::None, 0, 0},
    {0xB7, "cmdPppSeedRestore", "pppSeedRestore", D::None, R::None, 0, 0, T::None, 0, 0},
    {0xB8, "cmdPppSeedClear", "pppSeedClear", D::None, R::None, 0, 0, T::None, 0, 0},
    {0xBA, "cmdLowPowerOff", "runLowPowerOff", D::None, R::None, 0, 0, T::None, 0, 0},
    {0xFE, "cmdStop", "runStop", D::None, R::None, 0, 0, T::None, 0, 0},

    {0x22, "cmdHeaveStandParameters", "writeHeaveStandParameters", D::OwnFrame, R::DataAck, 0, 0, T::Fixed, 1000, 0},
};

// Taken from the array itself, so a row added or removed changes the count with it: 41 rows now.
// This works only where the array type is visible; on the pointer handed to callers the same
// division would give a wrong figure.
constexpr int kDeviceCommandCount = int(sizeof(kDeviceCommands) / sizeof(kDeviceCommands[0]));

} // namespace

// The table has no end marker, so the count is the only bound a caller has for walking the rows.
const P_DeviceCommandInfo *deviceCommandTable(int *count)
{
    // A null count is allowed, for a caller that wants only the pointer.
    if (count)
        *count = kDeviceCommandCount;
    return kDeviceCommands;
}

// The first match wins, which settles 0xBA: the scan meets cmdReadCAN2_Config (AnyPackage, 1000
// ms) before cmdLowPowerOff (no reply, no timeout). Putting the bare switches above the waiting
// commands would turn that answer round. The low-power row can be reached by name or by walking
// the table.
const P_DeviceCommandInfo *deviceCommandInfo(quint8 code)
{
    // Bound by reference so that the address returned is that of the table's own row; a copy would
    // be gone once the function returns.
    for (const P_DeviceCommandInfo &row : kDeviceCommands) {
        if (row.code == code)
            return &row;
    }
    // Being an enumerator does not guarantee a row: cmdStartOutput (0x80) has none and ends here,
    // so the result needs a null check.
    return nullptr;
}

// Matches the whole name, case included, and looks at the name column alone: "cmdStop" finds the
// 0xFE row, while "runStop", its sentBy text, finds nothing.
const P_DeviceCommandInfo *deviceCommandInfoByName(const char *name)
{
    // strcmp must not be given a null pointer, so null is answered here, in the same way as an
    // unknown name.
    if (!name)
        return nullptr;
    for (const P_DeviceCommandInfo &row : kDeviceCommands) {
        if (std::strcmp(row.name, name) == 0)
            return &row;
    }
    return nullptr;
}

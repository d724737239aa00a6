#pragma once

#include <QtGlobal>

// One-byte command codes of a TELV device. 0xBA carries two names: the kernel sends it for
// the CAN2 list read and for switching low power off, and only the operation tells them apart.
enum P_DeviceCommand : quint8 {
    cmdStartAdcData = 0x06,
    cmdParamRead = 0x0B,
    cmdParamLoad = 0x0E,
    cmdDevInfo = 0x12,
    cmdDeviceSelfTest = 0x13,
    cmdGetBit = 0x1A,
    cmdFirmware = 0x1F,
    cmdHeaveStandParameters = 0x22, // first payload byte of the heave-stand frame, not a command frame
    cmdVG3DClbStart = 0x26,
    cmdVG3DClbStop = 0x27,
    cmdOdometerClbStart = 0x28,
    cmdOdometerClbStop = 0x29,
    cmdClearMagFieldClb = 0x2F,
    cmdStopMagAutoClb = 0x3B,
    cmdParamLoadBlock = 0x40,
    cmdParamReadBlock = 0x41,
    cmdGnssOn = 0x71,
    cmdGnssOff = 0x72,
    cmdStartOutput = 0x80, // start code of output format 0; every format has its own start code
    cmdWriteUDD_Config = 0x96,
    cmdReadUDD_Config = 0x97,
    cmdWriteCAN1_Config = 0x98,
    cmdReadCAN1_Config = 0x99,
    cmdGetNovatelGNSS_ValidModels = 0xA0,
    cmdNovatelGNSS_Text = 0xA1,
    cmdUbloxBootJump = 0xA2,
    cmdLowPowerOn = 0xB0,
    cmdWriteWmmCoeffs = 0xB3,
    cmdReadWmmCoeffs = 0xB4,
    cmdPppSeedStore = 0xB6,
    cmdPppSeedRestore = 0xB7,
    cmdPppSeedClear = 0xB8,
    cmdWriteCAN2_Config = 0xB9,
    cmdReadCAN2_Config = 0xBA,
    cmdLowPowerOff = 0xBA,
    cmdStartRequestMode = 0xC1,
    cmdChangeCOM1bps = 0xC2,
    cmdCheckCOM1bps = 0xC3,
    cmdCopyMagParameters = 0xF7,
    cmdCopyClbParameters = 0xF8,
    cmdStop = 0xFE,
    cmdBootJump = 0xFF,
};

// What follows the command frame at once, written with the link's raw write.
enum class P_CommandData : quint8 {
    None,
    ParamFrame,     // the 2056-byte parameter frame
    SubBlockFrame,  // the 68-byte sub-block frame (58 bytes for program type 173)
    ListFrame,      // count and one-byte ids
    TextFrame,      // receiver text command
    CoefficientFrame,
    OwnFrame,       // no command frame at all: the frame itself is the message (heave stand)
};

// The reply a command waits for.
enum class P_CommandReply : quint8 {
    None,           // sent without waiting
    CommandAck,     // 10-byte acknowledgement carrying 7 + code
    CommandAckThenData, // as CommandAck, then the data packages of the run
    DataAck,        // 10-byte acknowledgement carrying the data frame's checksum
    ListAck,        // valid 16-byte frame with the list frame's checksum, byte 8 bits 0..2 clear
    ReplyFrame,     // valid frame of exactly replySize bytes (shortReplySize for type 173)
    AnyPackage,     // the first package of any size or kind
};

// How long the chain waits for the reply.
enum class P_CommandTimeout : quint8 {
    None,               // no reply awaited
    Fixed,              // timeoutMs
    ParamTimeout,       // the kernel's paramTimeout; extendedTimeoutMs when flash writing is on
    BaudChangeTimeout,  // the kernel's baudChangeTimeout
    PerBaudRate,        // timeoutMs for each baud rate tried
};

struct P_DeviceCommandInfo {
    quint8 code;
    const char *name;     // the enumerator's name
    const char *sentBy;   // the kernel operation that sends it
    P_CommandData data;
    P_CommandReply reply;
    int replySize;        // ReplyFrame: size of the reply; 0 otherwise
    int shortReplySize;   // ReplyFrame for program type 173; 0 when the same as replySize
    P_CommandTimeout timeout;
    int timeoutMs;        // Fixed and PerBaudRate; 0 otherwise
    int extendedTimeoutMs; // ParamTimeout with the flash-writing switch on; 0 when not used
};

// The whole table: the commands that wait for a reply first, then those sent without one,
// then the heave-stand message. 0xBA has one row for each of its two operations.
const P_DeviceCommandInfo *deviceCommandTable(int *count);
// First row of a code (for 0xBA the CAN2 read), or null for a code not in the table.
const P_DeviceCommandInfo *deviceCommandInfo(quint8 code);
// Row by enumerator name, or null.
const P_DeviceCommandInfo *deviceCommandInfoByName(const char *name);

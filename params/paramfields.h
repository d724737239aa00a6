#ifndef PARAMFIELDS_H
#define PARAMFIELDS_H

#include <QtGlobal>

// Layout tables of the parameter image: the device block (image bytes 0..2047), the program
// settings area (2048..3071) and the device-information record kept inside it. Every reader of
// a field by name (accessors, address dump, reports, option dialogs) walks these tables.

enum class FieldType : quint8 { Bytes, Char, U8, I8, U16, I16, U32, I32, F32, F64 };

namespace FieldFlag {
enum : quint8 {
    Reserved = 0x01 // carried unchanged
};
}

// How the address dump (".hdr") prints a row's values.
enum class DumpKind : quint8 {
    None,   // not printed (rows outside the device block)
    Dash,   // "-"; the bytes are not read
    Text8,  // Latin-1 text up to the first NUL
    Dec,    // integer in decimal
    Hex,    // lower-case hexadecimal without prefix or leading zeros
    Bin8,   // eight binary digits
    Fix,    // fixed point with `decimals` digits, filled to `width` when it is not 0
    Scaled  // stored integer x 10^-decimals, printed with exactly `decimals` digits
};

struct DumpFormat
{
    DumpKind kind;
    quint8 decimals;
    quint8 width;
};

namespace Dump {
constexpr DumpFormat none{DumpKind::None, 0, 0};
constexpr DumpFormat dash{DumpKind::Dash, 0, 0};
constexpr DumpFormat text8{DumpKind::Text8, 0, 0};
constexpr DumpFormat dec{DumpKind::Dec, 0, 0};
constexpr DumpFormat hex{DumpKind::Hex, 0, 0};
constexpr DumpFormat bin8{DumpKind::Bin8, 0, 0};
constexpr DumpFormat fix(int decimals, int width = 0)
{
    return {DumpKind::Fix, quint8(decimals), quint8(width)};
}
constexpr DumpFormat scaled(int decimals)
{
    return {DumpKind::Scaled, quint8(decimals), 0};
}
} // namespace Dump

struct ParamField
{
    const char *name;   // empty for bytes the program does not use
    quint16 offset;     // image offset of the first byte (relative offset in the device-info table)
    FieldType type;     // element type
    quint16 count;      // number of elements (bytes for Bytes and Char)
    quint8 cols;        // columns of a matrix stored row by row (the address dump prints one row
                        // a line); 0 for scalars and vectors
    double scale;       // engineering value = stored integer x scale; 0 = taken as stored
    quint8 flags;       // FieldFlag bits
    DumpFormat dump = Dump::none; // how the address dump prints the values

    int elementSize() const;
    int byteSize() const { return elementSize() * count; }
    int lastByte() const { return offset + byteSize() - 1; }
    bool isReserved() const { return flags & FieldFlag::Reserved; }
    bool hasScale() const { return scale != 0.0; }
    bool isText() const { return type == FieldType::Char; }
};

int fieldTypeSize(FieldType type);
const char *fieldTypeName(FieldType type);

struct ParamFieldTable
{
    const ParamField *rows;
    int size;
    const ParamField *begin() const { return rows; }
    const ParamField *end() const { return rows + size; }
    const ParamField &operator[](int i) const { return rows[i]; }
    // First row of that name, or null.
    const ParamField *find(const char *name) const;
    // Row whose bytes hold the given offset, or null.
    const ParamField *at(int offset) const;
};

ParamFieldTable deviceBlockFields();   // image offsets 0..2047
ParamFieldTable programAreaFields();   // image offsets 2048..3071
ParamFieldTable deviceInfoFields();    // offsets 0..165 relative to the record

// A field of the image by name wherever it lies: the device block first, then the
// device-information record, then the program settings, so "firmwareVersion" is the device's,
// not the program's own copy. offset is the image offset of its first byte; row is null (and
// offset -1) for a name no table holds.
struct ImageField
{
    const ParamField *row = nullptr;
    int offset = -1;
};
ImageField findImageField(const char *name);

// Image offsets of the fields the program's own code reads and writes by name.
namespace ParamOffset {
enum : int {
    // device block
    cor_A = 14,
    cor_H = 16,
    f_out = 18,
    t_ia = 20,
    R_cp = 22,
    P_c = 58,
    Uw00 = 94,
    K_cp = 106,
    Ua00 = 142,
    M_cp = 154,
    Um00 = 190,
    Latitude = 218,
    T_est = 638,
    B_c = 274,
    ga1 = 310,
    ga2 = 334,
    aa1 = 358,
    aa2 = 382,
    ma1 = 406,
    ma2 = 430,
    K_cm0 = 454,
    ClbMagDispThreshold = 466,
    R_cm0 = 470,
    M_cm0 = 498,
    Tm_c = 510,
    Hm0 = 546,
    Mdec = 558,
    Longitude = 562,
    Altitude = 566,
    AlAngles = 570,
    Mdec_date = 582,
    Device_Name = 610,
    DeviceType = 644,
    Multi_Modes = 654,
    Estimator = 645,
    sensorsSet = 655,
    Shot_detect = 682,
    W_type = 683,
    ClbInclinationThreshold = 684,
    ClbSuccessThreshold = 708,
    ro = 733,
    gpoly1 = 745,
    gpoly2 = 769,
    apoly1 = 793,
    apoly2 = 817,
    mpoly1 = 841,
    mpoly2 = 865,
    T_H = 920,
    PR_treshold_LC = 921,
    Az_Zone_min = 922,
    P_Zone_min = 923,
    Zone_ctr_lim = 924,
    COM1_bps = 945,
    COM1_bps_TELV = 946,
    Mdec_AUTO = 947,
    Algorithm_type = 952,
    InitAlign_block_type = 966,
    Stop_on_failure = 972,
    Sensors_output_axes = 975,
    Sensors_output_var = 976,
    IMU_type = 977,
    Mag_auto_clb = 1140,
    estimate_gyro_scale = 1269,
    mb_IMU_Port = 1322,
    Alpha_K_est = 1498,
    HSS_res = 1505,
    dig_P9 = 1508,
    dig_P10 = 1510,
    Hs_wave = 1512,
    ext_info = 1529,
    ro_gps = 1570,
    ro_tp = 1576,
    fh_HP = 1582,
    fh_LP = 1583,
    h_bar_mode = 1585,
    baro_enabled = 1586,
    GNSS_enabled = 1587,
    AC1_dig_T1 = 1589,
    InitClbType = 1617,
    Tm_c_OptoKRY = 1632,
    Hm0_OptoKRY = 1668,
    Tm_c_2D2T = 1680,
    Hm0_2D2T = 1716,
    Tm_c_Z = 1728,
    Hm0_Z = 1764,
    Tm_c_AC = 1776,
    Hm0_AC = 1812,
    IDN = 2040,

    // program settings area
    N_c = 2048,
    Q_c = 2084,
    H_c = 2120,
    paramDate = 2156,
    firmwareVersion = 2164,
    outputDataFormat = 2204,
    programType = 2205,
    portName = 2206,
    runDuration = 2246,
    averageData = 2250,
    outputMode = 2252,
    gyroDataScale = 2254,
    accelDataScale = 2256,
    magDataScale = 2258,
    interfaceColour = 2260,
    allowDataSaving = 2263,
    writeData = 2264,
    windowMaximized = 2269,
    windowWidth = 2270,
    windowHeight = 2272,
    windowX = 2274,
    windowY = 2276,
    allowAutoStart = 2279,
    enableDebugLog = 2280,
    deviceInfo = 2281,
    allowCreateSeparateRunFolder = 2447,
    portBaudCode = 2448,
    flashWritingExtTimeout = 2449,
    vapkPacketCode = 2450,
    useTcp = 2451,
    ipAddress = 2452,
    tcpPort = 2456,
    remoteHeaveCode = 2458,
    unusedTail = 2460
};
}

// Offsets inside the device-information record.
namespace DeviceInfoOffset {
enum : int {
    serialNumber = 0,
    firmwareVersion = 8,
    pressureSensorType = 48,
    imuType = 49,
    imuSerialNumber = 50,
    imuFirmwareVersion = 58,
    gnssModel = 98,
    gnssSerialNumber = 114,
    gnssReceiver = 130,
    gnssFirmwareVersion = 146,
    gpsWeek = 162,
    maxDataRate = 164,
    externalSensorType = 165
};
}

#endif // PARAMFIELDS_H

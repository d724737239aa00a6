/*
 * Builds combo-box item lists from a raw program-type byte, a GNSS receiver type or a COM4 mode.
 * The source texts sit in constant blocks and are translated each time a list is built; a program
 * type gets whole blocks, or a block with some items dropped by text. No state is kept between
 * calls, so a list has to be built again when its inputs change. The same text can sit at
 * different positions in different lists, so position alone does not identify a choice.
 */
#include "options/optionlists.h"

#include "params/programtypes.h"

#include <QCoreApplication>

#include <initializer_list>

// Only marks the literal for extraction and leaves it unchanged; the lookup happens later in tr().
// The context here must equal the one tr() passes, or the extracted texts are not found.
#define TR(s) QT_TRANSLATE_NOOP("OptionsDevices", s)

namespace OptionLists {

namespace {

// When no translation matches, translate() returns the source text, so the item still appears in
// English.
QString tr(const char *text, const char *disambiguation = nullptr)
{
    return QCoreApplication::translate("OptionsDevices", text, disambiguation);
}

QStringList texts(std::initializer_list<const char *> items, const char *disambiguation = nullptr)
{
    QStringList list;
    for (const char *s : items)
        list << tr(s, disambiguation);
    return list;
}

// Digit-only baud texts are compared as they stand.
QStringList plain(std::initializer_list<const char *> items)
{
    QStringList list;
    for (const char *s : items)
        list << QString::fromLatin1(s);
    return list;
}

// Works on its own copy and compares translated texts, so drop takes source texts that must match
// the block's spelling exactly. A text that is not in the list removes nothing and raises no
// error, so renaming a block item means renaming it in the drop lists too.
QStringList without(QStringList list, std::initializer_list<const char *> drop)
{
    for (const char *s : drop)
        list.removeAll(tr(s));
    return list;
}

const std::initializer_list<const char *> kTelvBlock = {
    TR("TELV Sensors"), TR("TELV OPVT Output"), TR("TELV OPVT2A Output"), TR("TELV OPVT2AHR Output"),
    TR("TELV OPVT2AW Output"), TR("TELV OPVTHSS Output"), TR("TELV OPVTHSSHR Output"), TR("TELV OPVTAD Output"),
    TR("TELV OPVT Raw IMU Output"), TR("TELV OPVT GNSSext Output"), TR("TELV OPVT GNSSext_2 Output"),
    TR("SPAN RawIMU"), TR("TELV OPVT Short Output"), TR("TELV QPVT Output"), TR("TELV Minimal Data"),
    TR("TELV ADC Data"), TR("NAV440"), TR("TELV NMEA"), TR("INS Sensors NMEA"), TR("Cobham UAV 200 Satcom")};
const std::initializer_list<const char *> kAhrsBlock = {
    TR("AHRS Calibrated Data"), TR("AHRS Calibrated HR Data"), TR("MRU Calibrated HR Data"),
    TR("AHRS Quaternion Data"), TR("AHRS Calibrated and Aiding Data"), TR("AHRS ADC Data"), TR("AHRS NMEA")};
const std::initializer_list<const char *> kTessaryBlock = {
    TR("Tessary Calibrated Data"), TR("Tessary Calibrated HR Data"), TR("ABB Smart Winch Drive"),
    TR("Tessary Quaternion Data"), TR("Tessary Minimal Data"), TR("Tessary ADC Data"), TR("Tessary NMEA")};
const std::initializer_list<const char *> kImuBlock = {
    TR("Selectable Data Packet"), TR("IMU ADC Data"), TR("IMU Calibrated Data"), TR("IMU GA Data"),
    TR("IMU GAm Data"), TR("IMU GAM Data"), TR("IMU TGA Data"), TR("IMU Orientation"),
    TR("IMU Platform Stabilization"), TR("Harvel GA Data"), TR("IMU Quaternion Data"), TR("Triskel-200"),
    TR("IMU NMEA")};
const std::initializer_list<const char *> kWaveBlock = {TR("WS"), TR("Pelmar")};
const std::initializer_list<const char *> kMarineBlock = {
    TR("Simrad EM3000"), TR("MRU Normal 0E"), TR("MRU Normal 10"), TR("MRU Normal 37"), TR("MRU Normal 85"),
    TR("TSS1"), TR("TSS1+HEHDT"), TR("Seatex 010"), TR("Seatex 014"), TR("Seatex 019"), TR("Seatex PR"),
    TR("PSMCC"), TR("PRDID")};
const char *const kUserDefined = TR("User Defined Data");

} // namespace

QStringList autoStartList(int t)
{
    QStringList list{tr("No Auto start")};
    const QStringList telv = texts(kTelvBlock);
    switch (t) {
    case ptIMU:
        // Matching is case-sensitive and on the whole text: "IMU GAM Data" goes while "IMU GAm
        // Data" stays. The 13 items lose 4, and with the first and last entries the list has 11.
        list << without(texts(kImuBlock), {"IMU ADC Data", "IMU GAM Data", "IMU TGA Data", "Harvel GA Data"})
             << tr(kUserDefined);
        break;
    case ptINS:
        list << without(telv, {"TELV OPVTHSS Output", "TELV OPVTHSSHR Output", "TELV OPVT GNSSext_2 Output",
                               "TELV OPVT Short Output", "TELV ADC Data"})
             << tr(kUserDefined);
        break;
    case ptBrevant:
        // The five INS exclusions plus three more, so a change to the INS set usually has to be
        // weighed here as well. 20 items less 8, plus the first and last entries, make 14.
        list << without(telv, {"TELV OPVTHSS Output", "TELV OPVTHSSHR Output", "TELV OPVT GNSSext_2 Output",
                               "TELV OPVT Short Output", "TELV ADC Data", "TELV OPVT2A Output",
                               "TELV OPVT2AW Output", "SPAN RawIMU"})
             << tr(kUserDefined);
        break;
    case ptWS:
        list << tr("WS") << tr(kUserDefined);
        break;
    case ptSolvane:
        list << without(texts(kAhrsBlock), {"MRU Calibrated HR Data", "AHRS ADC Data"}) << tr(kUserDefined);
        break;
    case ptMRU:
        list << without(texts(kTessaryBlock), {"Tessary Calibrated Data", "Tessary ADC Data"}) << texts(kMarineBlock)
             << tr(kUserDefined);
        break;
    case ptPelmar:
        list << texts(kWaveBlock) << tr(kUserDefined);
        break;
    case ptTessary:
        list << without(texts(kTessaryBlock),
                        {"Tessary Calibrated HR Data", "ABB Smart Winch Drive", "Tessary ADC Data"})
             << tr(kUserDefined);
        break;
    case ptOndrel:
        list << without(telv, {"TELV OPVT2AHR Output", "TELV OPVT2AW Output", "TELV OPVTHSS Output",
                               "TELV OPVTAD Output", "TELV OPVT Short Output", "TELV ADC Data", "NAV440",
                               "Cobham UAV 200 Satcom"})
             << texts(kMarineBlock) << tr(kUserDefined);
        break;
    default: // TELV and every other byte
        // Here the user-defined entry stands before the IMU block, not at the end as in the other
        // cases, so it has to be found by its text.
        list << telv << texts(kAhrsBlock) << texts(kTessaryBlock) << texts(kWaveBlock) << texts(kMarineBlock)
             << tr(kUserDefined) << texts(kImuBlock);
        break;
    }
    return list;
}

QStringList initAlignBlockList(int t)
{
    // An unknown byte gets the two-item list, although autoStartList treats it like TELV.
    if (t == ptIMU || t == ptTELV)
        return texts({TR("Short"), TR("Extended"), TR("Absent")}, "InitAlignBlockType");
    return texts({TR("Short"), TR("Extended")}, "InitAlignBlockType");
}

QStringList algorithmList(int t)
{
    // "AHRS" is index 0 here but index 2 in the full list, so the index cannot serve as the
    // algorithm code; algorithmCode works from the text.
    if (t == ptSolvane)
        return texts({TR("AHRS"), TR("VG")}, "AlgorithmType");
    return texts({TR("DEFAULT"), TR("INS"), TR("AHRS"), TR("Ostrel"), TR("VG"), TR("IMU"), TR("VR"),
                  TR("IMU & GNSS")},
                 "AlgorithmType");
}

QStringList com4ModeList(int t)
{
    // Positions are not mode codes: "HEHDT output" is index 4 for INS but index 1 for WS. The
    // selected text has to go through com4ModeCode before it reaches com4RateList or com4BaudList.
    QStringList list{tr("Disabled")};
    switch (t) {
    case ptINS:
    case ptBrevant:
        list << texts({TR("OBDII odometer"), TR("GPRMC output"), TR("IMU TGA output"), TR("HEHDT output"),
                       TR("COM1 duplicated data")});
        break;
    case ptWS:
    case ptPelmar:
        list << texts({TR("HEHDT output"), TR("NMEA input"), TR("Simrad EM3000 output")});
        break;
    case ptTELV:
        list << texts({TR("OBDII odometer"), TR("GPRMC output"), TR("IMU TGA output"), TR("HEHDT output"),
                       TR("COM1 duplicated data"), TR("NMEA input"), TR("Simrad EM3000 output"),
                       TR("Monitoring Point input"), TR("Seatex 014 output"), TR("GPGGA output"),
                       TR("GPGGA and GPHDT output")});
        break;
    case ptSolvane:
    case ptTessary:
        list << tr("IMU TGA output");
        break;
    case ptMRU:
        list << texts({TR("HEHDT output"), TR("NMEA input"), TR("Simrad EM3000 output"), TR("Seatex 014 output"),
                       TR("GPGGA output")});
        break;
    case ptOndrel:
        list << texts({TR("HEHDT output"), TR("NMEA input"), TR("Simrad EM3000 output"), TR("Seatex 014 output"),
                       TR("GPGGA output"), TR("GPGGA and GPHDT output")});
        break;
    default: // IMU and every other byte
        break;
    }
    return list;
}

// "Disabled" comes first although its switch code is 1, so index and code differ. An unknown byte
// gives an empty list, leaving nothing to select.
QStringList ppsSwitchList(int t)
{
    switch (t) {
    case ptIMU:
    case ptINS:
    case ptWS:
    case ptTELV:
    case ptMRU:
    case ptTessary:
    case ptOndrel:
        return texts({TR("Disabled"), TR("Output"), TR("Input")});
    case ptBrevant:
    case ptSolvane:
    case ptPelmar:
        return texts({TR("Disabled"), TR("Output")});
    default:
        return {};
    }
}

QStringList verticalPositionList(int t)
{
    // With counting from one, "Heave" at index 1 becomes value 2, the same value it has at index 2
    // in the three-item list counted from zero.
    if (verticalPositionCountsFromOne(t))
        return texts({TR("Altitude"), TR("Heave")});
    if (t == ptTessary)
        return texts({TR("Baro altitude"), TR("Relative altitude")});
    return texts({TR("Baro altitude"), TR("Relative altitude"), TR("Heave")});
}

bool verticalPositionCountsFromOne(int t)
{
    return t == ptINS || t == ptBrevant || t == ptOndrel;
}

QStringList portRateList(int receiverType)
{
    // Without 4 Hz the later items move up: "5 Hz" is index 3 here and index 4 in the full list.
    if (receiverType == kUbloxReceiver)
        return texts({TR("No"), TR("1 Hz"), TR("2 Hz"), TR("5 Hz"), TR("10 Hz")});
    return texts({TR("No"), TR("1 Hz"), TR("2 Hz"), TR("4 Hz"), TR("5 Hz"), TR("10 Hz"), TR("20 Hz")});
}

QStringList nmeaRateList(int receiverType)
{
    // The same rates as portRateList but without "No", so each index is one lower than there.
    if (receiverType == kUbloxReceiver)
        return texts({TR("1 Hz"), TR("2 Hz"), TR("5 Hz"), TR("10 Hz")});
    return texts({TR("1 Hz"), TR("2 Hz"), TR("4 Hz"), TR("5 Hz"), TR("10 Hz"), TR("20 Hz")});
}

QStringList port2BaudList(int receiverType, int port2DataSet)
{
    // Data sets 1 and 3 lose 9600 on this receiver; the other data sets keep it.
    if (receiverType == kUbloxReceiver && (port2DataSet == 1 || port2DataSet == 3))
        return plain({"115200", "230400", "460800"});
    return plain({"9600", "115200", "230400", "460800"});
}

QStringList port3BaudList(int receiverType, int port3DataSet)
{
    // Data set 2, like any value not tested here, falls through to the full list even for this
    // receiver.
    if (receiverType == kUbloxReceiver) {
        if (port3DataSet == 0)
            return plain({"115200", "230400", "460800"});
        if (port3DataSet == 1 || port3DataSet == 3)
            return plain({"38400", "57600", "115200", "230400", "460800"});
    }
    return plain({"9600", "19200", "38400", "57600", "115200", "230400", "460800"});
}

QStringList port3DataSetList()
{
    return texts({TR("No"), TR("Raw GNSS"), TR("GPRMC"), TR("Min Raw GNSS")});
}

QStringList com4RateList(int mode, int receiverType, int effectiveRate)
{
    switch (mode) {
    case 0:
    case 1:
        return texts({TR("1 Hz"), TR("2 Hz"), TR("4 Hz"), TR("5 Hz"), TR("10 Hz"), TR("20 Hz"), TR("50 Hz")});
    case 2:
        if (receiverType == kUbloxReceiver)
            return texts({TR("1 Hz"), TR("2 Hz"), TR("5 Hz"), TR("10 Hz")});
        return texts({TR("1 Hz"), TR("2 Hz"), TR("4 Hz"), TR("5 Hz"), TR("10 Hz"), TR("20 Hz")});
    case 3:
        return {tr("Maximum")};
    case 4:
        return texts({TR("1 Hz"), TR("2 Hz"), TR("4 Hz"), TR("5 Hz"), TR("10 Hz"), TR("20 Hz")});
    // One item built from the caller's number, so 50 gives "50 Hz"; the caller must rebuild the
    // list when the COM1 rate changes.
    case 5:
        return {QStringLiteral("%1 Hz").arg(effectiveRate)};
    // These modes must stay the same as in com4EchoesCom1Rate, which decides whether rate code 7
    // reads "COM1 data rate", the last item here.
    case 7:
    case 9:
    case 10:
    case 11:
        return texts({TR("1 Hz"), TR("2 Hz"), TR("4 Hz"), TR("5 Hz"), TR("8 Hz"), TR("10 Hz"), TR("20 Hz"),
                      TR("25 Hz"), TR("40 Hz"), TR("50 Hz"), TR("100 Hz"), TR("200 Hz"), TR("COM1 data rate")});
    // Modes 6 and 8 end here too; OptionInterlocks::com4Mode disables the rate box for them.
    default:
        return {};
    }
}

QStringList com4BaudList(int mode, const QString &com1Baud)
{
    switch (mode) {
    case 0:
    case 1:
    case 2:
    case 4:
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
    case 11:
        return plain({"4800", "9600", "14400", "19200", "38400", "57600", "115200", "230400", "460800"});
    // The COM1 text is passed on unchecked, so an empty one gives a list with one empty item.
    case 5:
        return {com1Baud};
    case 3:
        return plain({"460800", "921600", "2000000"});
    default:
        return {};
    }
}

// Modes 6 and 8 are left out although they have a baud list. OptionInterlocks::com4Mode enables
// COM5 from this result, so a mode added here also opens COM5.
bool isCom4OutputMode(int mode)
{
    switch (mode) {
    case 2:
    case 3:
    case 4:
    case 5:
    case 7:
    case 9:
    case 10:
    case 11:
        return true;
    default:
        return false;
    }
}

// A subset of the output modes: 2, 3, 4 and 5 send data too, but their rate lists have no "COM1
// data rate" item.
bool com4EchoesCom1Rate(int mode)
{
    return mode == 7 || mode == 9 || mode == 10 || mode == 11;
}

} // namespace OptionLists

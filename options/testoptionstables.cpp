/*
 * Keeps the rules of the test options as tables and small lookups that need no widget: which
 * output format buttons exist, which of them and which tab pages a program type gets, and how
 * dialog fields map to record fields. The button table feeds both the lookups and the binding
 * rows, so a button added there also gets its row. Baud texts reach the binding through a table of
 * function pointers that ask the context's record for its list. The two warning checks at the end
 * read a settings record without changing it.
 */
#include "options/testoptionstables.h"

#include "decoding/outputdataformats.h"
#include "link/communicationdevicecreator.h"
#include "params/pparam.h"
#include "params/podfavailability.h"

#include <vector>

namespace TestOptionsTables {

namespace {

using P = FormatPlace;

// Codes must stay unique, since formatButton returns the first match. It hands out pointers into
// this list, which stay valid because the list is const and lives as long as the program.
const QList<FormatButton> kButtons = {
    {"odfTelvSensorsOutput", 11, TelvPage},
    {"odfTelvOPVTOutput", 13, TelvPage},
    {"odfTelvOPVT2AOutput", 29, TelvPage},
    {"odfTelvOPVT2AHROutput", 30, TelvPage},
    {"odfTelvOPVT2AWOutput", 31, TelvPage},
    {"odfTelvOPVTHSSOutput", 32, TelvPage},
    {"odfTelvOPVTHSSHROutput", 37, TelvPage},
    {"odfTelvOPVTADOutput", 36, TelvPage},
    {"odfTelvOPVTRawIMUOutput", 42, TelvPage},
    {"odfTelvOPVTGNSSextOutput", 43, TelvPage},
    {"odfTelvOPVTGNSSext2Output", 53, TelvPage},
    {"odfSPANRawIMU", 45, TelvPage},
    {"odfTelvOPVTShortOutput", 40, TelvPage},
    {"odfTelvQPVTOutput", 24, TelvPage},
    {"odfTelvMinOutput", 14, TelvPage},
    {"odfTelvFullOutput", 12, TelvPage},
    {"odfTelvMagAlignmentOutput", 51, TelvPage},
    {"odfNAV_440", 64, TelvPage},
    {"odfTelvNmea", 20, TelvPage},
    {"odfINSSensorsNmea", 21, TelvPage},
    {"odfCobhamUAV_200_Satcom", 49, TelvPage},
    {"odfAHRS_CalibrData", 3, AhrsPage},
    {"odfAHRS_CalibrHRData", 41, AhrsPage},
    {"odfSolvane_MRU_CalibrHRData", 70, AhrsPage},
    {"odfAHRS_QuaternionData", 2, AhrsPage},
    {"odfAHRS_CalibrAndAidingData", 77, AhrsPage},
    {"odfAHRS_ADC_Data", 0, AhrsPage},
    {"odfAHRS_NMEA", 4, AhrsPage},
    {"odfTessary_CalibrOutput", 16, TessaryPage},
    {"odfTessary_CalibrHROutput", 38, TessaryPage},
    {"odfABB_SmartWinchDriveOutput", 73, TessaryPage},
    {"odfTessary_QuaternionOutput", 25, TessaryPage},
    {"odfTessary_MinOutput", 17, TessaryPage},
    {"odfTessary_FullOutput", 15, TessaryPage},
    {"odfTessary_Nmea", 18, TessaryPage},
    {"odfVAPK", 74, ImuPage},
    {"odfIMURawData", 26, ImuPage},
    {"odfIMUClbData", 27, ImuPage},
    {"odfIMUGAData", 35, ImuPage},
    {"odfIMUGAmData", 57, ImuPage},
    {"odfIMUGAMData", 72, ImuPage},
    {"odfIMUTGAData", 47, ImuPage},
    {"odfIMUOrientationData", 39, ImuPage},
    {"odfIMUPlatformStabData", 44, ImuPage},
    {"odfHARVELGAData", 67, ImuPage},
    {"odfIMUQuaternionData", 76, ImuPage},
    {"odfTriskel200Data", 78, ImuPage},
    {"odfIMUNmeaData", 28, ImuPage},
    {"odfWS_Data", 54, WsPage},
    {"odfPelmar_Data", 66, WsPage},
    {"odfTSS1", 19, BelowTabs},
    {"odfTSS1_HEHDT", 33, BelowTabs},
    {"odfSeatex010", 71, BelowTabs},
    {"odfSeatex014", 52, BelowTabs},
    {"odfSeatexCombined", 34, BelowTabs},
    {"odfSeatexPR", 75, BelowTabs},
    {"odfPSMCC", 48, BelowTabs},
    {"odfPRDID", 50, BelowTabs},
    {"odfSimrad_EM3000_Data", 55, BelowTabs},
    {"odf_MRU_Normal_0E_Data", 69, BelowTabs},
    {"odf_MRU_Normal_10_Data", 65, BelowTabs},
    {"odf_MRU_Normal_37_Data", 68, BelowTabs},
    {"odf_MRU_Normal_Data", 56, BelowTabs},
    {"odfUDD", 46, BelowTabs},
};

// Formats an edition allows but does not start from the test options.
struct NotOffered
{
    int programType;
    int code;
};
// Looked up by type and code together, before the general availability is asked. Code 67 is
// refused here for ptIMU alone; with another type the question goes on to POdfAvailability.
const NotOffered kNotOffered[] = {{ptIMU, 67}, {ptSolvane, 70}};

struct KeptPages
{
    int programType;
    QList<FormatPlace> pages;
};
// A type without a row, such as ptTELV, falls through to the full list in keptFormatPages.
// BelowTabs is not a tab page and so does not appear here.
const KeptPages kKeptPages[] = {
    {ptINS, {TelvPage}},   {ptBrevant, {TelvPage}}, {ptOndrel, {TelvPage}}, {ptSolvane, {AhrsPage}},
    {ptMRU, {TessaryPage}}, {ptTessary, {TessaryPage}}, {ptIMU, {ImuPage}}, {ptWS, {WsPage}},
    {ptPelmar, {WsPage}},
};

constexpr int kSecondsPerDay = 24 * 3600;

// Without a record there is no edition to ask, so the list is empty.
QStringList baudItems(const BindingContext &context)
{
    return context.record ? context.record->baudRateTexts() : QStringList();
}

// A code whose text is not in the list falls back to the text of code 7. With no record the list
// is empty, so this happens for whatever code is given.
QString baudText(int code, const BindingContext &context)
{
    const QString text = PParam::baudText(code);
    return baudItems(context).contains(text) ? text : PParam::baudText(7);
}

// The context goes unused; it is there because the code table takes functions of this shape.
int baudCode(const QString &text, const BindingContext &)
{
    return PParam::baudCode(text);
}

// The link's own defaults: what an address or a port never set stands for.
int defaultAddress()
{
    const unsigned char *a = CommunicationDeviceCreator::kDefaultDeviceAddress;
    // Packs the four bytes with the first one highest: 1, 2, 3, 4 give 0x01020304. The casts to
    // quint32 come before the shifts, because a first byte of 128 or more shifted as an int would
    // run into the sign bit.
    return int(quint32(a[0]) << 24 | quint32(a[1]) << 16 | quint32(a[2]) << 8 | quint32(a[3]));
}

} // namespace

// A const at namespace scope is normally local to its source file; the extern declaration in the
// header makes this one visible elsewhere. The serial baud row below stores its address.
const OptionCodeTable portBaudCodes = {&baudText, &baudCode, &baudItems};

const OptionBindingTable &bindings()
{
    using C = BindConversion;
    // Built once, on the first call. The fixed rows come first and the format buttons follow in
    // the order of kButtons.
    static const std::vector<OptionBinding> rows = [] {
        // Limits the address and port rows to the ptTELV family; the other rows apply to all
        // families.
        const quint16 telv = BindFamily::bit(ptTELV);
        const quint8 always = BindFlag::StoreAlways;
        std::vector<OptionBinding> r = {
            {"krySerial", "portName", 0, C::Text, BindFamily::all, always},
            {"vistrelSerialBps_CB", "portBaudCode", 0, C::Code, BindFamily::all, always, 0, &portBaudCodes},
            {"TELV_IP_Address_LE", "ipAddress", 0, C::Ipv4Address, telv, always, defaultAddress()},
            {"TELV_IP_Port_SB", "tcpPort", 0, C::Value, telv, always | BindFlag::ZeroShowsArg,
             CommunicationDeviceCreator::kDefaultTcpPort},
            {"TELV_CommunicationTabs", "useTcp", 0, C::Value, BindFamily::all, always},
            {"allowDataSaving", "allowDataSaving", 0, C::Check, BindFamily::all, always},
            {"enableDebugLog", "enableDebugLog", 0, C::Check, BindFamily::all, always},
            {"allowAutoStart", "allowAutoStart", 0, C::Check, BindFamily::all, always},
            {"allowCreateSeparateRunFolder", "allowCreateSeparateRunFolder", 0, C::Check, BindFamily::all, always},
            {"flashWritingExtTimeout_ChB", "flashWritingExtTimeout", 0, C::Check, BindFamily::all, always},
            {"recordTime", "runDuration", 0, C::Value, BindFamily::all, always},
            {"averageData", "averageData", 0, C::Value, BindFamily::all, always},
            {"omContinuous", "outputMode", 0, C::Choice, BindFamily::all, BindFlag::LoadOnly, 0},
            // Stored 1 when on request, else 0: a mode byte of neither kind is not kept.
            {"omOnRequest", "outputMode", 0, C::Choice, BindFamily::all, always, 1},
        };
        // These rows share the one field outputDataFormat and differ in the code they carry as
        // argument. They go without StoreAlways, unlike the rows above that own their field.
        for (const FormatButton &b : kButtons)
            r.push_back({b.objectName, "outputDataFormat", 0, C::Choice, BindFamily::all, 0, b.code});
        return r;
    }();
    // Takes the vector's data pointer and length, so rows has to be static as well and must not
    // grow once it is built.
    static const OptionBindingTable table{rows.data(), int(rows.size())};
    return table;
}

const QList<FormatButton> &formatButtons()
{
    return kButtons;
}

const FormatButton *formatButton(int code)
{
    // The code is compared as an int, so -1 or 300 matches no button and gives null instead of
    // wrapping round to a valid quint8.
    for (const FormatButton &b : kButtons)
        if (b.code == code)
            return &b;
    return nullptr;
}

bool isFormatOffered(int code, const PParam &settings)
{
    const int type = settings.programType();
    for (const NotOffered &n : kNotOffered)
        if (n.programType == type && n.code == code)
            return false;
    // The range test must stand before the cast: 256 cast to quint8 becomes 0 and would ask about
    // format 0.
    return code >= 0 && code <= 0xFF && POdfAvailability(&settings).isAvailable(quint8(code));
}

QList<FormatPlace> keptFormatPages(int programType)
{
    for (const KeptPages &k : kKeptPages)
        if (k.programType == programType)
            return k.pages;
    return {TelvPage, AhrsPage, TessaryPage, ImuPage, WsPage};
}

bool showsFlashWritingTimeout(int programType)
{
    return programType == ptINS || programType == ptTELV || programType == ptIMU;
}

bool showsBelowTabsSeparator(int programType)
{
    return programType == ptTELV || programType == ptMRU || programType == ptOndrel;
}

QTime runDurationTime(qint32 seconds)
{
    // A negative duration counts back from midnight, as the time of day it names.
    int s = int(seconds % kSecondsPerDay);
    // In C++ the remainder keeps the sign of the dividend. So -60 stays -60, becomes 86340 here
    // and shows as 23:59:00, while 90000 leaves 3600 and shows as 01:00:00.
    if (s < 0)
        s += kSecondsPerDay;
    return QTime(0, 0).addSecs(s);
}

// Gives 0 to 86399 for a valid time, so a stored 90000 that was shown through runDurationTime
// comes back as 3600. The time must be valid, since QTime answers -1 for the hour, minute and
// second of an invalid one.
qint32 runDurationSeconds(const QTime &time)
{
    return qint32(time.hour() * 3600 + time.minute() * 60 + time.second());
}

bool isDataRateTooHigh(const PParam &settings)
{
    const int baud = PParam::baudRate(settings.u8(ParamOffset::COM1_bps_TELV));
    // A rate exactly at the limit passes; only one above it counts as too high.
    return settings.u16(ParamOffset::f_out) > settings.maxDataRate(baud);
}

bool isTss1WithoutHeave(const PParam &settings, bool onRequest)
{
    const quint8 mode = settings.u8(ParamOffset::h_bar_mode);
    // Modes 0 and 1 count as giving no heave; from 2 upwards the answer is false.
    return onRequest && settings.outputDataFormat() == odfTSS1 && mode <= 1;
}

} // namespace TestOptionsTables

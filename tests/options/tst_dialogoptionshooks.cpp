// The hook tables of the VR sensor, sensors, correction and test options dialogs without widgets:
// each hook's steps run against a form of plain values, one case or more a hook.

#include "optionhookfixture.h"

#include "options/correctionoptionshooks.h"
#include "options/sensoroptionbindings.h"
#include "options/sensorsoptionshooks.h"
#include "options/testoptionshooks.h"
#include "options/testoptionstables.h"
#include "options/vrsensoroptionshooks.h"
#include "params/programtypes.h"

#include <QtTest>

#include <iterator>

namespace {

// VROff's hook handles the pair of buttons, and VROn's own hook stores nothing, so W_type is
// written in one place. A W_type of 1 means on and other values show as off, so a stored 3 is
// shown as off. An untouched form has to keep that 3: writing the shown state back would turn it
// into 0 and lose the weapon type.
const HookCase kVrSensorCases[] = {
    {"on from 1", "VROff", "load", "W_type=1", "", "", "", "VROff:off"},
    {"off from a weapon type", "VROff", "load", "W_type=3", "", "", "", "VROff:on"},
    {"on stored", "VROff", "store", "W_type=3", "VROn:on*", "W_type=1", "", ""},
    {"off stored over 1", "VROff", "store", "W_type=1", "VROff:on*", "W_type=0", "", ""},
    {"untouched keeps the weapon type", "VROff", "store", "W_type=3", "VROff:on", "W_type=3", "", ""},
    {"on stores nothing itself", "VROn", "store", "W_type=3", "VROn:on*", "W_type=3", "", ""},
};

// The gyro hook serves both range lists, and a code is one more than its item. 145 is 0x91: gyro
// code 9 would be item 8, which a list of three lacks, so the box gets -1, while accelerometer
// code 1 gives item 0. Storing items 0 and 1 makes 0x12, or 18, even with the gyro list hidden,
// because the other list changed. For the bandwidth, 0 and 255 are found by the texts 50 Hz and
// No; another code is the item index, or item 0 when it is past the list.
const HookCase kSensorsCases[] = {
    // 0x23: gyro code 2, accelerometer code 3; code 0 is each list's last range.
    {"ranges from both halves", "gyroSensorSet", "load", "sensorsSet=35", "gyroSensorSet[a|b|c];accSensorSet[a|b|c]",
     "", "", "gyroSensorSet@1; accSensorSet@2"},
    {"code 0 the last ranges", "gyroSensorSet", "load", "sensorsSet=0",
     "gyroSensorSet[1|2|3|4|5|6|7|8|9];accSensorSet[1|2|3|4|5|6]", "", "", "gyroSensorSet@8; accSensorSet@5"},
    {"range without an item", "gyroSensorSet", "load", "sensorsSet=145", "gyroSensorSet[a|b|c];accSensorSet[a|b|c]",
     "", "", "gyroSensorSet@-1; accSensorSet@0"},
    {"ranges stored", "gyroSensorSet", "store", "sensorsSet=0", "gyroSensorSet@1*;accSensorSet@2", "sensorsSet=35", "",
     ""},
    {"hidden, accelerometer changed", "gyroSensorSet", "store", "sensorsSet=0", "gyroSensorSet@0~;accSensorSet@1*",
     "sensorsSet=18", "", ""},
    {"hidden and untouched keeps", "gyroSensorSet", "store", "sensorsSet=99", "gyroSensorSet@0~;accSensorSet@1",
     "sensorsSet=99", "", ""},
    {"accelerometer loads nothing itself", "accSensorSet", "load", "sensorsSet=35", "", "", "", ""},
    {"accelerometer stores nothing itself", "accSensorSet", "store", "sensorsSet=35", "accSensorSet@0*",
     "sensorsSet=35", "", ""},
    {"bandwidth 0 shows 50 Hz", "gyroBandWidth_CB", "load", "Gyro_Bandwidth=0", "gyroBandWidth_CB[No|25 Hz|50 Hz]", "",
     "", "gyroBandWidth_CB@2"},
    {"bandwidth off shows No", "gyroBandWidth_CB", "load", "Gyro_Bandwidth=255", "gyroBandWidth_CB[25 Hz|50 Hz|No]",
     "", "", "gyroBandWidth_CB@2"},
    {"bandwidth code is the item", "gyroBandWidth_CB", "load", "Gyro_Bandwidth=1", "gyroBandWidth_CB[No|25 Hz|50 Hz]",
     "", "", "gyroBandWidth_CB@1"},
    {"bandwidth past the list", "gyroBandWidth_CB", "load", "Gyro_Bandwidth=7", "gyroBandWidth_CB[No|25 Hz|50 Hz]", "",
     "", "gyroBandWidth_CB@0"},
    {"bandwidth No stores off", "gyroBandWidth_CB", "store", "Gyro_Bandwidth=1", "gyroBandWidth_CB[No|25 Hz];gyroBandWidth_CB@0*",
     "Gyro_Bandwidth=255", "", ""},
    {"bandwidth stores the item", "gyroBandWidth_CB", "store", "Gyro_Bandwidth=0",
     "gyroBandWidth_CB[No|25 Hz|50 Hz];gyroBandWidth_CB@2", "Gyro_Bandwidth=2", "", ""},
    {"bandwidth hidden keeps", "gyroBandWidth_CB", "store", "Gyro_Bandwidth=9", "gyroBandWidth_CB@2~",
     "Gyro_Bandwidth=9", "", ""},
    // A diagonal gyro matrix has no misalignment: the block's misalignment becomes the identity.
    {"calibration values from the matrices", "matrixSetters", "store",
     "R_cp=5;R_cp.1=5;N_c=2;N_c.4=4;N_c.8=8;Q_c=1;Q_c.4=1;Q_c.8=1;H_c=1;H_c.4=1;H_c.8=1", "N_c_11#4*",
     "R_cp=1;R_cp.1=0;R_cp.4=1;R_cp.8=1", "", ""},
    // The gyros' g-drift uses B_c: a changed B_c re-derives their values too.
    {"calibration values from a changed B_c", "matrixSetters", "store",
     "R_cp=5;R_cp.1=5;N_c=2;N_c.4=4;N_c.8=8", "B_c_11#1*", "R_cp=1;R_cp.1=0;R_cp.4=1;R_cp.8=1", "", ""},
    // A changed B_c over an N_c of zeros: the gyro setter's refusal is left for the dialog to
    // say (3: a zero on the diagonal), and the block's values stay as read.
    {"a changed B_c over an unusable N_c refused", "matrixSetters", "store", "R_cp=5;R_cp.1=5;P_c=7",
     "B_c_11#1*", "R_cp=5;R_cp.1=5;P_c=7", "N_c refused=3", ""},
    // Matrices left alone leave the block's values as read.
    {"matrices unchanged derive nothing", "matrixSetters", "store",
     "R_cp=5;R_cp.1=5;N_c=2;N_c.4=4;N_c.8=8;K_cp=5;M_cp=5", "N_c_11#4;Q_c_00#1;M_c_00#1",
     "R_cp=5;R_cp.1=5;K_cp=5;M_cp=5", "", ""},
};

// The log of a load that clears the five heading buttons and checks none. The rows where a button
// is checked afterwards spell the text out again, because a literal cannot be joined to a pointer
// at compile time; a change to the clearing order has to be made in those rows too.
const char *const kCorHOff = "cor_GProportional:off; cor_GConstant:off; cor_GMixed:off; cor_GPI:off; cor_GOFK:off";

// The first button's hook acts for its whole group: it clears all the buttons and then checks the
// one for the stored number, or none for an unknown number such as 9. Type 5 is shown as constant
// and is stored back as 1 even if nobody touched it, but a hidden group keeps the 5. Attitude type
// 5 also shows the estimator as on although its own byte is 0. The hooks of the other buttons do
// nothing, so that a group is not written twice.
const HookCase kCorrectionBeforeCases[] = {
    {"heading type 3", "cor_GProportional", "load", "cor_H=3", "", "", "",
     "cor_GProportional:off; cor_GConstant:off; cor_GMixed:off; cor_GPI:off; cor_GOFK:off; cor_GPI:on"},
    {"heading type 5 shows constant", "cor_GProportional", "load", "cor_H=5", "", "", "",
     "cor_GProportional:off; cor_GConstant:off; cor_GMixed:off; cor_GPI:off; cor_GOFK:off; cor_GConstant:on"},
    {"heading type unknown", "cor_GProportional", "load", "cor_H=9", "", "", "", kCorHOff},
    {"heading type stored", "cor_GProportional", "store", "cor_H=0", "cor_GMixed:on*", "cor_H=2", "", ""},
    {"heading type hidden keeps", "cor_GProportional", "store", "cor_H=5", "cor_GProportional~;cor_GPI:on", "cor_H=5",
     "", ""},
    {"heading type 5 back as constant", "cor_GProportional", "store", "cor_H=5", "cor_GConstant:on", "cor_H=1", "", ""},
    {"attitude type 4", "cor_AProportional", "load", "cor_A=4", "", "", "",
     "cor_AProportional:off; cor_AConstant:off; cor_AMixed:off; cor_API:off; cor_AOFK:off; cor_AOFK:on"},
    {"attitude type stored", "cor_AProportional", "store", "cor_A=0", "cor_API:on*", "cor_A=3", "", ""},
    {"cut-off absolute", "A_absHorizon", "load", "A_abs=1", "", "", "",
     "A_absHorizon:off; A_absAbsolute:off; A_absAbsolute:on"},
    {"cut-off unknown", "A_absHorizon", "load", "A_abs=7", "", "", "", "A_absHorizon:off; A_absAbsolute:off"},
    {"cut-off absolute stored", "A_absHorizon", "store", "A_abs=0", "A_absAbsolute:on*", "A_abs=1", "", ""},
    {"cut-off none checked stores 0", "A_absHorizon", "store", "A_abs=1", "A_absHorizon:off*", "A_abs=0", "", ""},
    {"estimator on by type 5", "EstimatorOff", "load", "cor_A=5;Estimator=0", "", "", "",
     "EstimatorOff:off; EstimatorOn:off; EstimatorOn:on"},
    {"estimator off", "EstimatorOff", "load", "Estimator=0", "", "", "",
     "EstimatorOff:off; EstimatorOn:off; EstimatorOff:on"},
    {"estimator stored", "EstimatorOff", "store", "Estimator=0", "EstimatorOn:on*", "Estimator=1", "", ""},
    // The other buttons of a group load and store nothing themselves.
    {"heading constant with its group", "cor_GConstant", "store", "cor_H=2", "cor_GConstant:on*", "cor_H=2", "", ""},
    {"heading mixed with its group", "cor_GMixed", "load", "cor_H=2", "", "", "", ""},
    {"heading PI with its group", "cor_GPI", "store", "cor_H=2", "cor_GPI:on*", "cor_H=2", "", ""},
    {"heading OFK with its group", "cor_GOFK", "store", "cor_H=2", "cor_GOFK:on*", "cor_H=2", "", ""},
    {"attitude constant with its group", "cor_AConstant", "store", "cor_A=2", "cor_AConstant:on*", "cor_A=2", "", ""},
    {"attitude mixed with its group", "cor_AMixed", "load", "cor_A=2", "", "", "", ""},
    {"attitude PI with its group", "cor_API", "store", "cor_A=2", "cor_API:on*", "cor_A=2", "", ""},
    {"attitude OFK with its group", "cor_AOFK", "store", "cor_A=2", "cor_AOFK:on*", "cor_A=2", "", ""},
    {"cut-off absolute with its group", "A_absAbsolute", "store", "A_abs=0", "A_absAbsolute:on*", "A_abs=0", "", ""},
    {"estimator on with its group", "EstimatorOn", "store", "Estimator=0", "EstimatorOn:on*", "Estimator=0", "", ""},
};

// The new field wins unless it is 0, in which case the old one is shown: 0 and 120 give 120. A
// changed box is stored in both, and the old field stops at 255, the most a byte holds, so 600
// becomes 600 and 255. An untouched box writes neither. In the last two rows the programType
// parameter alone decides whether the reaction follows the load.
const HookCase kCorrectionPageCases[] = {
    {"INS time from the old field", "T_Ins_Max_SB", "load", "t_INS_max_new=0;t_INS_max=120", "", "", "",
     "T_Ins_Max_SB#120"},
    {"INS time from the new field", "T_Ins_Max_SB", "load", "t_INS_max_new=600;t_INS_max=120", "", "", "",
     "T_Ins_Max_SB#600"},
    {"INS time into both fields", "T_Ins_Max_SB", "store", "t_INS_max_new=0;t_INS_max=120", "T_Ins_Max_SB#600*",
     "t_INS_max_new=600;t_INS_max=255", "", ""},
    {"INS time untouched", "T_Ins_Max_SB", "store", "t_INS_max_new=5;t_INS_max=5", "T_Ins_Max_SB#600",
     "t_INS_max_new=5;t_INS_max=5", "", ""},
    {"heading source then its reaction", "headingCorrectionType_CB", "load", "", "", "", "",
     "load headingCorrectionType_CB; react headingSource"},
    {"heading source without reaction in Tessary", "headingCorrectionType_CB", "load", "programType=222", "", "", "",
     "load headingCorrectionType_CB"},
};

// Link settings are stored from their own page: the serial port and speed from Serial, the address
// and TCP port from Ethernet. With mb_IMU_Port at 0, the TCP port is stored as it was loaded,
// 4001, and not as the box shows it, 9500. An absent port selects -1, and storing -1 or a name
// that is too long keeps the old name. Run time is in seconds of a day: 3725 is 1:02:05, and -60
// wraps to 86340, one minute before midnight.
const HookCase kTestCases[] = {
    {"stored port selected", "krySerial", "load", "portName=ttyUSB1", "krySerial[ttyUSB0|ttyUSB1]", "", "",
     "krySerial@1"},
    {"stored port absent", "krySerial", "load", "portName=ttyS9", "krySerial[ttyUSB0|ttyUSB1]", "", "", "krySerial@-1"},
    {"port stored from the serial page", "krySerial", "store", "portName=ttyUSB1",
     "TELV_CommunicationTabs=Serial;krySerial[ttyUSB0|ttyUSB1];krySerial@0", "portName=ttyUSB0", "", ""},
    {"no port selected keeps", "krySerial", "store", "portName=ttyUSB1", "TELV_CommunicationTabs=Serial;krySerial@-1",
     "portName=ttyUSB1", "", ""},
    {"port name too long keeps", "krySerial", "store", "portName=ttyUSB1",
     "TELV_CommunicationTabs=Serial;krySerial[/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A1B2C3-if00];krySerial@0",
     "portName=ttyUSB1", "", ""},
    {"port kept from the Ethernet page", "krySerial", "store", "portName=ttyUSB1",
     "TELV_CommunicationTabs=Ethernet;krySerial[ttyUSB0];krySerial@0", "portName=ttyUSB1", "", ""},
    {"baud stored from the serial page", "vistrelSerialBps_CB", "store", "", "TELV_CommunicationTabs=Serial", "", "",
     "store vistrelSerialBps_CB"},
    {"baud kept from the Ethernet page", "vistrelSerialBps_CB", "store", "", "TELV_CommunicationTabs=Ethernet", "", "",
     ""},
    {"address stored from the Ethernet page", "TELV_IP_Address_LE", "store", "", "TELV_CommunicationTabs=Ethernet", "",
     "", "store TELV_IP_Address_LE"},
    {"address kept from the serial page", "TELV_IP_Address_LE", "store", "", "TELV_CommunicationTabs=Serial", "", "",
     ""},
    {"port box remembered as loaded", "TELV_IP_Port_SB", "after", "", "TELV_IP_Port_SB#4001", "", "loadedTcpPort=4001",
     ""},
    {"device port: the box stored", "TELV_IP_Port_SB", "store", "mb_IMU_Port=4002",
     "TELV_CommunicationTabs=Ethernet;TELV_IP_Port_SB#4003", "", "", "store TELV_IP_Port_SB"},
    {"default port: stored as loaded", "TELV_IP_Port_SB", "store", "mb_IMU_Port=0;tcpPort=4001;@loadedTcpPort=4001",
     "TELV_CommunicationTabs=Ethernet;TELV_IP_Port_SB#9500", "tcpPort=4001", "", ""},
    {"port kept from the serial page", "TELV_IP_Port_SB", "store", "mb_IMU_Port=0;tcpPort=4001;@loadedTcpPort=7",
     "TELV_CommunicationTabs=Serial;TELV_IP_Port_SB#9500", "tcpPort=4001", "", ""},
    {"serial link page", "TELV_CommunicationTabs", "load", "useTcp=0", "", "", "", "TELV_CommunicationTabs='Serial'"},
    {"Ethernet link page", "TELV_CommunicationTabs", "load", "useTcp=1", "", "", "",
     "TELV_CommunicationTabs='Ethernet'"},
    {"other link byte leaves the page", "TELV_CommunicationTabs", "load", "useTcp=7", "", "", "", ""},
    {"serial page stores 0", "TELV_CommunicationTabs", "store", "useTcp=1", "TELV_CommunicationTabs=Serial", "useTcp=0",
     "", ""},
    {"Ethernet page stores 1", "TELV_CommunicationTabs", "store", "useTcp=0", "TELV_CommunicationTabs=Ethernet",
     "useTcp=1", "", ""},
    {"no page keeps the byte", "TELV_CommunicationTabs", "store", "useTcp=7", "", "useTcp=7", "", ""},
    {"run duration as a time", "recordTime", "load", "runDuration=3725", "", "", "", "recordTime#3725"},
    {"negative duration from midnight", "recordTime", "load", "runDuration=-60", "", "", "", "recordTime#86340"},
    {"run duration stored", "recordTime", "store", "runDuration=0", "recordTime#3725", "runDuration=3725", "", ""},
    {"output on request", "omOnRequest", "store", "outputMode=0", "omOnRequest:on", "outputMode=1", "", ""},
    {"continuous output", "omOnRequest", "store", "outputMode=7", "omOnRequest:off", "outputMode=0", "", ""},
};

// One dialog's hook table with its binding table and cases.
struct Dialog
{
    // Stands in front of the case name in the test rows, so it must differ between dialogs to keep
    // the row names apart.
    const char *name;
    // Returns a reference, so the hook table must outlive the call, whereas the binding table
    // below is returned by value and built for the caller.
    const OptionHookTable &(*hooks)();
    OptionBindingTable (*bindings)();
    // Passed on to runHookCase for the cases of this dialog; the table checks in tables() do not
    // use it.
    quint8 programType;
    const HookCase *cases;
    // Kept beside the pointer because the case arrays differ in length and a pointer does not know
    // its own. It must come from the same array as cases, or the loops would run past the end or
    // miss rows.
    int caseCount;
};

// A function without arguments that has exactly the type Dialog::bindings holds, so the test
// dialog can stand in kDialogs like the others.
OptionBindingTable testBindings()
{
    return TestOptionsTables::bindings();
}

// A row added here brings a dialog into both tests with no further code. It has to pair a hook
// table with its own binding table and cases, and the correction dialog takes two rows because its
// hooks come in two tables. The rows hold function pointers, so no table is fetched until a test
// runs. The array comes after the case arrays because std::size needs their full types.
const Dialog kDialogs[] = {
    {"VR sensor", vrSensorOptionsHooks, SensorOptionBindings::vrSensor, ptTELV, kVrSensorCases,
     int(std::size(kVrSensorCases))},
    {"sensors", sensorsOptionsHooks, SensorOptionBindings::sensors, ptTELV, kSensorsCases, int(std::size(kSensorsCases))},
    {"correction before", correctionBeforeOptionsHooks, SensorOptionBindings::correctionBefore, ptTELV,
     kCorrectionBeforeCases, int(std::size(kCorrectionBeforeCases))},
    {"correction page", correctionPageOptionsHooks, SensorOptionBindings::correctionMain, ptTELV, kCorrectionPageCases,
     int(std::size(kCorrectionPageCases))},
    {"test", testOptionsHooks, testBindings, ptTELV, kTestCases, int(std::size(kTestCases))},
};

} // namespace

// Runs the same two tests over the dialogs listed in kDialogs: tables() checks a dialog's hook
// table against its bindings and its cases, and hooks() runs the cases one by one. The data slots
// hand over nothing but indices into the static arrays, so the tests hold no state of their own
// and can run in any order or alone.
class TstDialogOptionsHooks : public QObject
{
    Q_OBJECT

private slots:
    void tables_data();
    void tables();
    void hooks_data();
    void hooks();
};

// One row for a dialog, named after it, so a gap in a table is reported with the dialog it belongs
// to.
void TstDialogOptionsHooks::tables_data()
{
    QTest::addColumn<int>("dialog");
    for (int i = 0; i < int(std::size(kDialogs)); ++i)
        QTest::newRow(kDialogs[i].name) << i;
}

// Covers for a dialog what two separate slots do in the devices options test: the hooks are held
// against the binding rows, then against the case list.
void TstDialogOptionsHooks::tables()
{
    QFETCH(int, dialog);
    const Dialog &d = kDialogs[dialog];
    checkHooksCompleteRows(d.hooks(), d.bindings());
    // The count from the same row goes along with the pointer, so that the search covers this
    // dialog's cases and no others.
    checkEveryHookHasACase(d.hooks(), d.cases, d.caseCount);
}

// Lays the cases of all dialogs out as one list of rows, with two indices to find a case again:
// the dialog and the place in its array.
void TstDialogOptionsHooks::hooks_data()
{
    QTest::addColumn<int>("dialog");
    QTest::addColumn<int>("index");
    // The row name joins both names, as in "sensors: ranges stored", because a case name need be
    // unique only within its dialog. addRow builds it from a format, where newRow would need a
    // finished string that lives until the call.
    for (int i = 0; i < int(std::size(kDialogs)); ++i)
        for (int k = 0; k < kDialogs[i].caseCount; ++k)
            QTest::addRow("%s: %s", kDialogs[i].name, kDialogs[i].cases[k].name) << i << k;
}

// The fetched pair was made by the loops in hooks_data(), so both indices are within their arrays
// and are used without a check.
void TstDialogOptionsHooks::hooks()
{
    QFETCH(int, dialog);
    QFETCH(int, index);
    const Dialog &d = kDialogs[dialog];
    // The hooks, bindings, program type and case come from one Dialog row, so a case cannot run
    // against another dialog's table.
    runHookCase(d.hooks(), d.bindings(), d.programType, d.cases[index]);
}

// No widget is created, so a QCoreApplication without a display is enough. This file has a main
// function of its own and must be built as a separate test program from the devices options test.
QTEST_GUILESS_MAIN(TstDialogOptionsHooks)
#include "tst_dialogoptionshooks.moc"

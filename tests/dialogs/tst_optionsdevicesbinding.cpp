// The devices options dialog's binding: what each widget shows for stored bytes and what OK
// stores, that OK leaves untouched fields alone, the reactions that keep the widgets
// consistent, the declination, the packet selector and the receiver model commands.

#include "dialogs/optionbindingwalker.h"
#include "dialogs/optionsdevices.h"
#include "dialogs/optionwidgetform.h"
#include "dialogs/vapk_packetselector.h"
#include "dialogs/optionsdevicesform.h"
#include "kernel/pkernel.h"
#include "params/pwmmcalculator.h"
#include "options/devicesoptionsbindings.h"
#include "options/devicesoptionshooks.h"
#include "options/devicesoptionsrules.h"
#include "params/pparam.h"
#include "tests/app/appfixture.h"
#include "tests/kernel/kernelfixture.h"
#include "tests/options/optionformfixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

#include <memory>

using namespace kernelfixture;
using appfixture::FakePrompts;
using StoredBytes = QList<QPair<int, QByteArray>>;

namespace {

// Copies the bytes, so two calls at different moments can be compared although both read the same
// record.
QByteArray imageOf(const PParam *p)
{
    return QByteArray(reinterpret_cast<const char *>(p->image.data()), kParamImageSize);
}

// Bytes that no form default matches, the same on every run.
void fillPattern(PParam *p, int type)
{
    // Seed of a xorshift generator. Its state must not be zero, or every following value would be
    // zero; the type changes no more than the low byte of the constant, so that cannot happen.
    // Each type gets its own sequence, and a failure can be repeated.
    quint32 x = 0x2545F491u ^ quint32(type);
    for (int i = 0; i < kParamImageSize; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        p->image.data()[i] = quint8(x);
    }
    // Set last, because the loop has just put a random value into the type byte too.
    p->setU8(ParamOffset::programType, quint8(type));
}

// Every known type, then 0 and 200 for codes outside the table. A type added to the table is
// picked up by the tests that use this list without a change here.
QList<int> allTypes()
{
    QList<int> types;
    for (int i = 0; i < programTypeCount(); ++i)
        types << programTypeInfos()[i].code;
    return types << 0 << 200;
}

// A dialog over a kernel whose settings record the test prepares first.
struct Fixture
{
    // Comes before the dialog so that it outlives it: members are destroyed in reverse order.
    PKernel kernel;
    std::unique_ptr<OptionsDevices> dialog;
    PParam *record() { return kernel.settings(); }
    // Loads whatever the record holds at this moment, so prepare the record first. Calling it
    // again builds the new dialog before the old one is destroyed, and references or widget
    // pointers taken from the old one are invalid afterwards.
    void open() { dialog = std::make_unique<OptionsDevices>(&kernel); }
    Ui_OptionsDevices &ui() { return *dialog->form(); }
    // Gives null for an unknown name or for a widget of another class than the caller casts to, so
    // check the result where the name comes from a data row.
    QWidget *widget(const QString &name) { return dialog->findChild<QWidget *>(name); }
};

// Describes the differing bytes as offset, field name and both values, and stops after twelve so
// that a record gone wrong throughout still gives a readable message. Both arrays must be equally
// long, as the loop follows the first one.
QString differences(const QByteArray &a, const QByteArray &b)
{
    QStringList out;
    for (int i = 0; i < a.size() && out.size() < 12; ++i)
        if (a[i] != b[i]) {
            // Not every byte belongs to a field; a byte without one is reported with "?".
            const ParamField *f = deviceBlockFields().at(i);
            out << QStringLiteral("%1(%2): %3 -> %4").arg(i).arg(f ? f->name : "?").arg(quint8(a[i])).arg(quint8(b[i]));
        }
    return out.join(QStringLiteral(", "));
}

} // namespace

// The tests prepare the record, open the dialog, work the widgets and then read the record back.
// Most store through setOptions directly; those about the checks made on OK go through accept,
// which may ask the user and refuse to close.
class TstOptionsDevicesBinding : public QObject
{
    Q_OBJECT

private slots:
    void tableBindsExistingFieldsAndWidgets_data();
    void tableBindsExistingFieldsAndWidgets();
    void rulesNameWidgetsOfTheForm();
    void okWithoutChangesIsStable_data();
    void okWithoutChangesIsStable();
    void fields_data();
    void fields();
    void solvaneStoresOnlyItsPage();
    void ubloxGprmcRates();
    void ubloxDropsTwentyHertz();
    void maxRateWithoutGprmcOutput();
    void com4AndCanExclude_data();
    void com4AndCanExclude();
    void encoderTakesOverTheOdometer();
    void dataRateCheckOnOk_data();
    void dataRateCheckOnOk();
    void unfinishedAddressKeepsDialogOpen();
    void declination();
    void packetSelectorOnAutoStart();
    void packetSelector_data();
    void packetSelector();
    void receiverModels();
    void silentDeviceGivesNoModels();
    void modelChangeUnconfirmed_data();
    void modelChangeUnconfirmed();
};

// One row per type code. okWithoutChangesIsStable_data reuses these rows, so a change here affects
// both tests.
void TstOptionsDevicesBinding::tableBindsExistingFieldsAndWidgets_data()
{
    QTest::addColumn<int>("type");
    for (int t : allTypes())
        QTest::newRow(qPrintable(QString::number(t))) << t;
}

void TstOptionsDevicesBinding::tableBindsExistingFieldsAndWidgets()
{
    QFETCH(int, type);
    // The lists of errors are compared with an empty list instead of being tested for emptiness,
    // so that a failure prints the offending entries.
    QCOMPARE(OptionBindings::tableErrors(devicesOptionsBindings()), QStringList());
    Fixture f;
    f.record()->setU8(ParamOffset::programType, quint8(type));
    f.open();
    // Runs against a real dialog of each type, because the layout is cut down per type: a bound
    // widget must still be found when its tab or page has been taken out.
    OptionBindingWalker walker(f.dialog.get(), devicesOptionsBindings());
    QCOMPARE(walker.missingWidgets(), QStringList());
    // Every reaction the hook table runs by name is one the dialog hands.
    QCOMPARE(f.dialog->widgetForm()->missingReactions(devicesOptionsHooks()), QStringList());
}

void TstOptionsDevicesBinding::rulesNameWidgetsOfTheForm()
{
    // The hooks and reaction tables name widgets by object name: every name they read or change
    // is one of the dialog's (a name missing from it would read empty and change nothing).
    FakeOptionForm names;
    auto record = std::make_unique<PParam>();
    BindingContext context = BindingContext::of(record.get());
    // Calls each hook that a table row has, whatever the record holds, just to collect names. The
    // row is looked up by widget name, so a hook without a binding fails here.
    for (const OptionHook &h : devicesOptionsHooks()) {
        const OptionBinding *row = devicesOptionsBindings().find(h.widget);
        QVERIFY(row);
        const OptionHookCall call{names, *row, h, context};
        // Each of the three callbacks is optional, hence the tests for null before the calls.
        if (h.load)
            h.load(call, *record);
        if (h.after)
            h.after(call, *record);
        if (h.store)
            h.store(call, *record);
    }
    // The reactions branch on their argument and name different widgets in each branch. The loops
    // run through the values so that the names inside the branches are collected too.
    for (int mode = 0; mode <= 4; ++mode)
        DevicesOptionsRules::correctionMode(names, mode);
    for (int i = 0; i <= 2; ++i) {
        DevicesOptionsRules::port2DataSet(names, i, ptTELV);
        DevicesOptionsRules::port2Rate(names, i);
        DevicesOptionsRules::port3Rate(names, i);
        DevicesOptionsRules::canTransmit(names, 1, i);
        DevicesOptionsRules::canTransmit(names, 2, i);
        for (int signal = 1; signal <= 3; ++signal)
            DevicesOptionsRules::canSignalMessageType(names, signal, i);
        // This reaction is handed the name of the encoder check box, since that box goes under
        // another name on the INS page.
        DevicesOptionsRules::canSignal1DataType(names, i, "encoderBasedOdometer_ChB");
    }
    DevicesOptionsRules::port3DataSet(names, QStringLiteral("No"));
    Fixture f;
    f.open();
    QStringList missing;
    // as_const keeps the range loop from detaching, and so copying, the shared container. The
    // names are then looked up in a real dialog, and all failures are collected before the check,
    // so one run reports them together.
    for (const QByteArray &name : std::as_const(names.touched))
        if (!f.dialog->findChild<QWidget *>(QString::fromLatin1(name)))
            missing << QString::fromLatin1(name);
    QCOMPARE(missing, QStringList());
}

void TstOptionsDevicesBinding::okWithoutChangesIsStable_data()
{
    tableBindsExistingFieldsAndWidgets_data();
}

void TstOptionsDevicesBinding::okWithoutChangesIsStable()
{
    // Any byte pattern loads; OK brings it to values the widgets can hold, and a second OK on
    // those changes no byte of the 3072.
    QFETCH(int, type);
    Fixture f;
    // Random bytes put many fields outside what their widgets can show, which is the hard case for
    // loading.
    fillPattern(f.record(), type);
    f.open();
    f.dialog->setOptions();
    // The first result is not compared with the pattern, as clamped ranges and fallbacks may
    // legitimately change it. It is the settled state that the second round must reproduce.
    const QByteArray once = imageOf(f.record());
    // A new dialog reads the stored bytes afresh; storing twice from the same dialog would not
    // test loading.
    f.open();
    f.dialog->setOptions();
    const QByteArray twice = imageOf(f.record());
    QVERIFY2(once == twice, qPrintable(differences(once, twice)));
}

// Each row writes some raw bytes, opens the dialog, checks what one widget shows, may enter a
// value, stores, and then compares the bytes at `offset`. The widget worked and the bytes checked
// need not belong to the same field, which lets a row cover a side effect.
void TstOptionsDevicesBinding::fields_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("widget");
    QTest::addColumn<StoredBytes>("stored"); // the record before
    QTest::addColumn<QVariant>("shown");                       // invalid: not checked
    QTest::addColumn<QVariant>("entered");                     // invalid: left as loaded
    QTest::addColumn<int>("offset");
    QTest::addColumn<QByteArray>("after");

    using B = QList<QPair<int, QByteArray>>;
    // Takes the length explicitly because many of the byte strings contain zeros, at which a plain
    // C string would end.
    auto b = [](int offset, const char *bytes, int n) { return B{{offset, QByteArray(bytes, n)}}; };
    const int telv = ptTELV;
    // Scaled values are rounded, halves up, not cut.
    QTest::newRow("0.29 -> 29") << telv << "STD_h_bar_DSB" << b(1557, "\x05", 1) << QVariant(0.05) << QVariant(0.29)
                                << 1557 << QByteArray("\x1D");
    // The same trap higher up: 2.3 * 100 lies just under 230, and the byte must be 0xE6 and not
    // 0xE5.
    QTest::newRow("2.3 -> 230") << telv << "STD_h_bar_DSB" << b(1557, "\x05", 1) << QVariant() << QVariant(2.3) << 1557
                                << QByteArray("\xE6");
    // A negative value must round away from zero here: -0.29 becomes -29, stored as the two-byte
    // number 0xFFE3 with the low byte first.
    QTest::newRow("-0.29 -> -29") << telv << "roGpsRight_SB" << b(1570, "\x00\x00", 2) << QVariant(0.0)
                                  << QVariant(-0.29) << 1570 << QByteArray("\xE3\xFF");
    // This check box is bound upside down: a stored 0 shows as checked, and the next row shows
    // that unchecking it stores 1.
    QTest::newRow("inverted axes") << telv << "sensorsOutputAxes_ChB" << b(975, "\x00", 1) << QVariant(true)
                                   << QVariant() << 975 << QByteArray("\x00", 1);
    QTest::newRow("inverted axes entered") << telv << "sensorsOutputAxes_ChB" << b(975, "\x00", 1) << QVariant(true)
                                           << QVariant(false) << 975 << QByteArray("\x01");
    // The field is eight bytes long; ten typed characters are cut to the first eight.
    QTest::newRow("name cut to 8") << telv << "Device_Name" << b(610, "ABCDEFGH", 8) << QVariant("ABCDEFGH")
                                   << QVariant("0123456789") << 610 << QByteArray("01234567");
    // Ondrel counts the vertical position from 1: 0 shows "Altitude" and stores 1.
    QTest::newRow("h_bar_mode 0 Ondrel") << int(ptOndrel) << "verticalPosition_CB" << b(1585, "\x00", 1) << QVariant(0)
                                         << QVariant() << 1585 << QByteArray("\x01");
    // What the box shows is not the stored code: 2 reads as 1 and must go back as 2. Opening and
    // confirming must not shift it.
    QTest::newRow("h_bar_mode Heave INS") << int(ptINS) << "verticalPosition_CB" << b(1585, "\x02", 1) << QVariant(1)
                                          << QVariant() << 1585 << QByteArray("\x02");
    // NMEA set with no sentence checked stores GGA, VTG and ZDA.
    // The ports' interface byte holds only its two bits once either is changed.
    QTest::newRow("port 2 to Ethernet") << telv << "receiverPorts_2_Ethernet_RB" << b(1418, "\xF2", 1) << QVariant(false)
                                        << QVariant(true) << 1418 << QByteArray("\x03", 1);
    // Nothing is entered, so the byte must come back whole, upper bits included.
    QTest::newRow("ports untouched") << telv << "receiverPorts_3_Ethernet_RB" << b(1418, "\xF2", 1) << QVariant(true)
                                     << QVariant() << 1418 << QByteArray("\xF2", 1);
    // Offsets 1507 and 939 put port 2 into NMEA output with a rate, and the mask 0x0004 checks RMC
    // alone. Unchecking it would leave an empty set, so 0x19 is stored, three bits for the three
    // default sentences.
    QTest::newRow("NMEA none -> 0x19") << telv << "RMC_CB" << (b(1507, "\x02", 1) + b(939, "\x04", 1) + b(967, "\x04\x00", 2))
                                       << QVariant(true) << QVariant(false) << 967 << QByteArray("\x19\x00", 2);
    // Adds the bit 0x02 to the stored 0x04, which gives 0x06: the sentences already checked stay.
    QTest::newRow("NMEA GSA") << telv << "GSA_CB" << (b(1507, "\x02", 1) + b(939, "\x04", 1) + b(967, "\x04\x00", 2)) << QVariant(false)
                              << QVariant(true) << 967 << QByteArray("\x06\x00", 2);
    // 70000 is 0x00011170, stored in four bytes with the low byte first. The old width of 500 is
    // still read from the two-byte field at 1539.
    QTest::newRow("PPS 70000 long") << telv << "ppsControlPulseWidth_SB" << b(1539, "\xF4\x01", 2) << QVariant(500)
                                    << QVariant(70000) << 1339 << QByteArray("\x70\x11\x01\x00", 4);
    // The same entry seen in the two-byte field: 70000 does not fit, so it holds its maximum,
    // 65535, instead of the low half of the number.
    QTest::newRow("PPS 70000 short") << telv << "ppsControlPulseWidth_SB" << b(1539, "\xF4\x01", 2) << QVariant(500)
                                     << QVariant(70000) << 1539 << QByteArray("\xFF\xFF", 2);
    // Ports and mask never set show their defaults, and OK writes them.
    QTest::newRow("IMU port 0 -> 9500") << telv << "mb_IMU_Port_SB" << b(1322, "\x00\x00", 2) << QVariant(9500)
                                        << QVariant() << 1322 << QByteArray("\x1C\x25", 2);
    QTest::newRow("USART1 port 0 -> 9501") << telv << "mb_USART1_Port_SB" << b(1314, "\x00\x00", 2) << QVariant(9501)
                                           << QVariant() << 1314 << QByteArray("\x1D\x25", 2);
    QTest::newRow("UART4 port 0 -> 502") << telv << "mb_UART4_Port_SB" << b(1287, "\x00\x00", 2) << QVariant(502)
                                         << QVariant() << 1287 << QByteArray("\xF6\x01", 2);
    // The four octets lie in the order they are written, unlike the multi-byte numbers of the
    // other rows.
    QTest::newRow("mask 0 -> 255.255.255.0") << telv << "mb_IMU_mask_LE" << b(1265, "\x00\x00\x00\x00", 4)
                                             << QVariant("255.255.255.0") << QVariant() << 1265
                                             << QByteArray("\xFF\xFF\xFF\x00", 4);
    QTest::newRow("address entered") << telv << "mb_IMU_gateway_LE" << b(1261, "\x0A\x00\x00\x01", 4)
                                     << QVariant("10.0.0.1") << QVariant("10.0.0.254") << 1261
                                     << QByteArray("\x0A\x00\x00\xFE", 4);
    // The check box has no field of its own: being checked is the value 2 in the odometer field.
    QTest::newRow("encoder -> odometer 2") << telv << "encoderBasedOdometer_ChB" << b(1454, "\x00", 1) << QVariant(false)
                                           << QVariant(true) << 1454 << QByteArray("\x02");
    // The INS page has its own check box on the same odometer byte, and clearing it writes 0.
    QTest::newRow("encoder INS") << int(ptINS) << "encoderBasedOdometer_ChB_INS" << b(1454, "\x02", 1) << QVariant(true)
                                 << QVariant(false) << 1454 << QByteArray("\x00", 1);
    // One list entry stands for a whole group of packet codes. Confirming must store the very code
    // that was loaded, 0xA7, and not a standard one for the entry.
    QTest::newRow("auto start packet kept") << telv << "autoStart_CB" << b(937, "\xA7", 1)
                                            << QVariant("Selectable Data Packet") << QVariant() << 937
                                            << QByteArray("\xA7");
    // The list for INS has no entry for 0x60, so the box falls back to its first meaning, and OK
    // stores that fallback as 0.
    QTest::newRow("auto start not offered") << int(ptINS) << "autoStart_CB" << b(937, "\x60", 1)
                                            << QVariant("No Auto start") << QVariant() << 937 << QByteArray("\x00", 1);
    QTest::newRow("auto start shared code IMU") << int(ptIMU) << "autoStart_CB" << b(937, "\x33", 1)
                                                << QVariant("IMU Orientation") << QVariant() << 937 << QByteArray("\x33");
    // An unset code 0 is shown as 115200, whose code on this port is 5; OK makes the default
    // explicit.
    QTest::newRow("port-3 baud 0 -> 115200") << telv << "GNSS_COM3_bps_CB" << b(1547, "\x00", 1) << QVariant("115200")
                                             << QVariant() << 1547 << QByteArray("\x05");
    QTest::newRow("external baud 0 -> 115200") << telv << "ExtGNSS_COM_bps_CB" << b(985, "\x00", 1)
                                               << QVariant(QVariant::fromValue(-1)) << QVariant() << 985
                                               << QByteArray();
    // A value the widget's range changes on loading is kept while untouched.
    QTest::newRow("CAN id clamped, kept") << telv << "CAN_Sig1_MesID_HSB"
                                          << (b(1350, "\x01", 1) + b(1355, "\x01", 1) + b(1351, "\x34\x12\x00\x00", 4))
                                          << QVariant(0x7FF) << QVariant() << 1351 << QByteArray("\x34\x12\x00\x00", 4);
    // Read together with the next row: the same out-of-range 7 survives where the box is hidden,
    // since the user could not have seen or confirmed the fallback.
    QTest::newRow("hidden combo kept") << int(ptIMU) << "baroAltimeter_CB" << b(1586, "\x07", 1) << QVariant(0)
                                       << QVariant() << 1586 << QByteArray("\x07");
    // Here the box is visible with the fallback 0 in it, so OK stores what the user saw.
    QTest::newRow("shown combo falls back") << telv << "baroAltimeter_CB" << b(1586, "\x07", 1) << QVariant(0)
                                            << QVariant() << 1586 << QByteArray("\x00", 1);
    // The data rate above the algorithm's limit is stored as the limit.
    QTest::newRow("rate clamped to 200") << telv << "Period" << b(18, "\x90\x01", 2) << QVariant(200) << QVariant()
                                         << 18 << QByteArray("\xC8\x00", 2);
    // Choosing the COM1 copy sets the COM4 rate byte to 7 by itself, whatever stood there before.
    QTest::newRow("COM1 copy rate 7") << telv << "ODOM_COM4_enabled_CB" << b(1500, "\x03", 1) << QVariant("Disabled")
                                      << QVariant("COM1 duplicated data") << 1500 << QByteArray("\x07");
    // The COM1 baud code at 946 is copied into the COM4 baud byte at 1501, since a duplicate of
    // the data needs the same line speed.
    QTest::newRow("COM1 copy baud") << telv << "ODOM_COM4_enabled_CB" << b(946, "\x08", 1) << QVariant("Disabled")
                                    << QVariant("COM1 duplicated data") << 1501 << QByteArray("\x08");
    // Switching the COM4 output off must leave the rate byte alone, so 0x0B is still there after
    // OK.
    QTest::newRow("COM4 off keeps rate") << telv << "ODOM_COM4_enabled_CB" << (b(1499, "\x04", 1) + b(1500, "\x0B", 1))
                                         << QVariant("HEHDT output") << QVariant("Disabled") << 1500 << QByteArray("\x0B");
    // All four bytes, each set to 1 beforehand, take part in the choice of corrections. Picking
    // SBAS alone must keep its own byte at 938.
    QTest::newRow("SBAS only") << telv << "GNSS_corr_type_SBAS_RB"
                               << (b(1545, "\x01", 1) + b(938, "\x01", 1) + b(1546, "\x01", 1) + b(1405, "\x01", 1))
                               << QVariant(false) << QVariant(true) << 938 << QByteArray("\x01");
    // The counterpart of the row above: the same choice has to clear the DGPS format at 1546.
    QTest::newRow("SBAS only: DGPS format 0") << telv << "GNSS_corr_type_SBAS_RB"
                                              << (b(1545, "\x01", 1) + b(1546, "\x01", 1) + b(1405, "\x01", 1))
                                              << QVariant(false) << QVariant(true) << 1546 << QByteArray("\x00", 1);
    // Port 2 already carries raw data (1507 is 1). Asking for the same on port 3 must leave the
    // byte of port 3 at 0 after OK.
    QTest::newRow("ports 2 and 3 raw") << telv << "GNSS_COM3_DataSet_CB" << (b(1507, "\x01", 1) + b(939, "\x04", 1) + b(1504, "\x00", 1))
                                       << QVariant("No") << QVariant("Raw GNSS") << 1504 << QByteArray("\x00", 1);
}

// Runs one row from stored bytes to stored bytes. The type is written before the row's own bytes
// and the dialog opens last, as it reads both while it is built.
void TstOptionsDevicesBinding::fields()
{
    QFETCH(int, type);
    QFETCH(QString, widget);
    QFETCH(StoredBytes, stored);
    QFETCH(QVariant, shown);
    QFETCH(QVariant, entered);
    QFETCH(int, offset);
    QFETCH(QByteArray, after);
    Fixture f;
    f.record()->setU8(ParamOffset::programType, quint8(type));
    for (const auto &s : stored)
        f.record()->setBytes(s.first, s.second);
    f.open();
    const QByteArray name = widget.toLatin1();
    const OptionBinding *row = devicesOptionsBindings().find(name.constData());
    QVERIFY(row);
    // A copy of the table row, passed to the walker so that a value is read and set in the same
    // form in which the binding itself treats it.
    OptionBinding asShown = *row;
    QWidget *w = f.widget(widget);
    QVERIFY(w);
    // Two things mean "do not compare": an invalid variant and the number -1. Texts that are not
    // numbers convert to 0 and so are compared.
    if (shown.isValid() && shown.toInt() != -1) {
        const QVariant now = OptionBindingWalker::widgetValue(w, asShown);
        // Doubles get a small tolerance; everything else is compared as text, so an int in the row
        // matches a number held by the widget in another type.
        if (shown.typeId() == QMetaType::Double)
            QVERIFY2(qAbs(now.toDouble() - shown.toDouble()) < 1e-9, qPrintable(now.toString()));
        else
            QCOMPARE(now.toString(), shown.toString());
    }
    // An invalid `entered` leaves the widget as loaded, which is how the rows about untouched
    // values work.
    if (entered.isValid())
        OptionBindingWalker::setWidgetValue(w, asShown, entered, BindingContext::of(f.record()));
    const QByteArray before = imageOf(f.record());
    QCOMPARE(before, imageOf(f.record()));
    f.dialog->setOptions();
    // An empty `after` skips the comparison. The hexadecimal form makes a failure show the bytes
    // readably.
    if (!after.isEmpty())
        QCOMPARE(f.record()->bytes(offset, after.size()).toHex(), after.toHex());
}

void TstOptionsDevicesBinding::solvaneStoresOnlyItsPage()
{
    Fixture f;
    fillPattern(f.record(), ptSolvane);
    f.open();
    // A first OK settles the random record to values the widgets can hold. Without it the later
    // comparison would be full of changes that have nothing to do with the field under test.
    f.dialog->setOptions();
    const QByteArray settled = imageOf(f.record());
    f.open();
    auto ka = qobject_cast<QDoubleSpinBox *>(f.widget("kA_ext_DSB_Solvane"));
    // Picks whichever of two values is not shown already, so the setter is certain to make a
    // change whatever the pattern produced.
    ka->setValue(ka->value() == 1.25 ? 1.5 : 1.25);
    // The main page's copy is not the Solvane family's: changing it stores nothing.
    auto mainKa = qobject_cast<QDoubleSpinBox *>(f.widget("kA_ext_DSB"));
    // Both spin boxes are changed before storing. If the main page's copy were bound for this
    // type, it would compete for the same value and the last check would show it.
    mainKa->setValue(mainKa->value() == 0.5 ? 0.75 : 0.5);
    f.dialog->setOptions();
    const QByteArray after = imageOf(f.record());
    const ParamField *kaField = PParam::blockField("kA_ext");
    // Every byte outside the field must equal the settled record; the field itself, from its
    // offset to its last byte, is left out and checked next.
    for (int i = 0; i < kParamImageSize; ++i)
        if ((i < kaField->offset || i > kaField->lastByte()) && after[i] != settled[i])
            QFAIL(qPrintable(differences(settled, after)));
    // The field holds hundredths in two bytes: 1.25 is stored as 125, 1.5 as 150.
    QCOMPARE(f.record()->u16(kaField->offset), quint16(qRound(ka->value() * 100)));
}

namespace {

// A TELV record whose three GPRMC outputs run at 10, 2 and 5 Hz with a NovAtel receiver.
void gprmcTriple(PParam *p)
{
    p->setU8(ParamOffset::programType, ptTELV);
    p->setU8(971, 0);     // GNSS_type NovAtel
    p->setU8(1507, 2);    // port 2: NMEA Set
    p->setU8(939, 4);     // port-2 rate 5 Hz
    p->setU16(967, 0x04); // RMC
    p->setU8(1493, 4);    // RMC 10 Hz (NMEA rate code 4)
    p->setU8(1504, 2);    // port 3: GPRMC
    p->setU8(1541, 2);    // 2 Hz
    p->setU8(1499, 2);    // COM4: GPRMC output
    p->setU8(1500, 3);    // 5 Hz
}

} // namespace

void TstOptionsDevicesBinding::ubloxGprmcRates()
{
    // The record starts with three different rates, which a NovAtel receiver may keep. Switching
    // to u-blox forces them together at the highest, then each change of one must carry to the
    // other two.
    Fixture f;
    gprmcTriple(f.record());
    f.open();
    Ui_OptionsDevices &u = f.ui();
    // Confirms the starting point, so that the equal rates seen later are known to come from the
    // switch.
    QCOMPARE(u.RMC_DataRate_CB->currentText(), QStringLiteral("10 Hz"));
    QCOMPARE(u.GNSS_COM3_DataRate_CB->currentText(), QStringLiteral("2 Hz"));
    QCOMPARE(u.ODOM_COM4_DataRate_CB->currentText(), QStringLiteral("5 Hz"));
    u.receiverType_CB->setCurrentIndex(5); // u-blox
    // Of 10, 2 and 5 Hz the highest wins, so no output becomes slower than it was set.
    QCOMPARE(u.RMC_DataRate_CB->currentText(), QStringLiteral("10 Hz"));
    QCOMPARE(u.GNSS_COM3_DataRate_CB->currentText(), QStringLiteral("10 Hz"));
    QCOMPARE(u.ODOM_COM4_DataRate_CB->currentText(), QStringLiteral("10 Hz"));
    // A change of any one follows everywhere, and ends.
    u.GNSS_COM3_DataRate_CB->setCurrentIndex(u.GNSS_COM3_DataRate_CB->findText(QStringLiteral("2 Hz")));
    // The outputs update one another through their change signals. If an update set off another
    // without end, the test would never get past this step.
    QCOMPARE(u.RMC_DataRate_CB->currentText(), QStringLiteral("2 Hz"));
    QCOMPARE(u.ODOM_COM4_DataRate_CB->currentText(), QStringLiteral("2 Hz"));
    // Looked up by text, because the position of "5 Hz" differs from one list to the next.
    u.ODOM_COM4_DataRate_CB->setCurrentIndex(u.ODOM_COM4_DataRate_CB->findText(QStringLiteral("5 Hz")));
    QCOMPARE(u.RMC_DataRate_CB->currentText(), QStringLiteral("5 Hz"));
    QCOMPARE(u.GNSS_COM3_DataRate_CB->currentText(), QStringLiteral("5 Hz"));
    f.dialog->setOptions();
    QCOMPARE(f.record()->u8(971), quint8(5));
    // One shown rate, three stored bytes: each goes back through the code table of its own list,
    // giving 3, 4 and 3.
    QCOMPARE(f.record()->u8(1493), quint8(3));  // "5 Hz" NMEA
    QCOMPARE(f.record()->u8(1541), quint8(4));  // "5 Hz" port
    QCOMPARE(f.record()->u8(1500), quint8(3));  // "5 Hz" output
}

void TstOptionsDevicesBinding::ubloxDropsTwentyHertz()
{
    Fixture f;
    f.record()->setU8(ParamOffset::programType, ptTELV);
    // Raw output keeps port 2 out of the common GPRMC rate, so what happens to its rate comes from
    // 20 Hz being dropped and nothing else.
    f.record()->setU8(1507, 1); // port 2: Raw GNSS
    f.record()->setU8(939, 6);  // 20 Hz
    f.record()->setU8(1491, 5); // GGA 20 Hz
    f.open();
    Ui_OptionsDevices &u = f.ui();
    QCOMPARE(u.GNSS_COM2_DataRate_CB->currentText(), QStringLiteral("20 Hz"));
    u.receiverType_CB->setCurrentIndex(5);
    // The two kinds of list fall back differently once 20 Hz is gone: the rate of the port to
    // "No", the rate of a sentence to "1 Hz".
    QCOMPARE(u.GNSS_COM2_DataRate_CB->currentText(), QStringLiteral("No"));
    QCOMPARE(u.GNSS_COM2_DataSet_CB->currentIndex(), 1); // the data set stays
    QCOMPARE(u.GGA_DataRate_CB->currentText(), QStringLiteral("1 Hz"));
}

void TstOptionsDevicesBinding::maxRateWithoutGprmcOutput()
{
    Fixture f;
    f.record()->setU8(ParamOffset::programType, ptTELV);
    f.record()->setU8(971, 5);  // u-blox
    f.record()->setU8(1507, 1); // port 2 raw
    f.record()->setU8(939, 2);
    // A rate is stored for RMC although no output sends it. Such a leftover must not count when
    // the highest rate is sought.
    f.record()->setU8(1493, 1); // RMC 2 Hz, but RMC not in the set
    f.open();
    Ui_OptionsDevices &u = f.ui();
    const QString rmc = u.RMC_DataRate_CB->currentText();
    const QString port2 = u.GNSS_COM2_DataRate_CB->currentText();
    // Called directly, as the reactions would call it. With no GPRMC output active there is
    // nothing to align, and the shown rates must stay as they were noted above.
    f.dialog->setMaxDataRateForUblox();
    QCOMPARE(u.RMC_DataRate_CB->currentText(), rmc);
    QCOMPARE(u.GNSS_COM2_DataRate_CB->currentText(), port2);
}

// `box` and `choice` say what the user changes; the last three columns give the state of all three
// boxes afterwards, including those that must not move.
void TstOptionsDevicesBinding::com4AndCanExclude_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QString>("com4");
    QTest::addColumn<QString>("transmit");
    QTest::addColumn<QString>("signal1");
    // Turning on CAN transmission leaves signal 1 at its own 2.0B: the two CAN boxes do not follow
    // each other.
    QTest::newRow("CAN 2.0A takes COM4") << "useCAN_1_Transmit_CB" << "CAN 2.0A" << "Disabled" << "CAN 2.0A" << "CAN 2.0B";
    QTest::newRow("signal 1 takes COM4") << "CAN_Sig1_MesType_CB" << "CAN 2.0A" << "Disabled" << "Disabled" << "CAN 2.0A";
    // The reverse direction: taking COM4 for HEHDT turns off the transmission and signal 1
    // together.
    QTest::newRow("HEHDT takes CAN") << "ODOM_COM4_enabled_CB" << "HEHDT output" << "HEHDT output" << "Disabled"
                                     << "Disabled";
}

void TstOptionsDevicesBinding::com4AndCanExclude()
{
    QFETCH(QString, box);
    QFETCH(QString, choice);
    QFETCH(QString, com4);
    QFETCH(QString, transmit);
    QFETCH(QString, signal1);
    Fixture f;
    f.record()->setU8(ParamOffset::programType, ptTELV);
    // Starts with CAN in use by signal 1 alone and COM4 off, a state without conflict.
    f.record()->setU8(1516, 0); // CAN1 transmit off
    f.record()->setU8(1350, 2); // signal 1 CAN 2.0B
    f.record()->setU8(1499, 0);
    f.open();
    Ui_OptionsDevices &u = f.ui();
    // The starting state is checked in the rows that act on another box, where signal 1 is seen to
    // change or to stay as a side effect.
    if (box != QLatin1String("CAN_Sig1_MesType_CB"))
        QCOMPARE(u.CAN_Sig1_MesType_CB->currentText(), QStringLiteral("CAN 2.0B"));
    auto b = qobject_cast<QComboBox *>(f.widget(box));
    // A text that the list does not have would give -1 and empty the box, and the comparisons
    // below would then fail.
    b->setCurrentIndex(b->findText(choice));
    QCOMPARE(u.ODOM_COM4_enabled_CB->currentText(), com4);
    QCOMPARE(u.useCAN_1_Transmit_CB->currentText(), transmit);
    QCOMPARE(u.CAN_Sig1_MesType_CB->currentText(), signal1);
}

void TstOptionsDevicesBinding::encoderTakesOverTheOdometer()
{
    Fixture f;
    f.record()->setU8(ParamOffset::programType, ptTELV);
    // Codes 1 and 1 make the OBDII odometer on COM4 the speed source, which the encoder is about
    // to replace.
    f.record()->setU8(1499, 1);  // COM4 OBDII odometer
    f.record()->setU8(1454, 1);
    f.open();
    Ui_OptionsDevices &u = f.ui();
    QCOMPARE(u.ODOM_COM4_enabled_CB->currentText(), QStringLiteral("OBDII odometer"));
    QVERIFY(!u.encoderBasedOdometer_ChB->isChecked());
    // click acts as a user does and emits clicked as well as toggled, so a reaction tied to either
    // signal is reached.
    u.encoderBasedOdometer_ChB->click();
    QCOMPARE(u.ODOM_COM4_enabled_CB->currentText(), QStringLiteral("Disabled"));
    // Choosing the OBDII odometer again gives the encoder up.
    u.ODOM_COM4_enabled_CB->setCurrentIndex(u.ODOM_COM4_enabled_CB->findText(QStringLiteral("OBDII odometer")));
    QVERIFY(!u.encoderBasedOdometer_ChB->isChecked());
    // CAN speed and the encoder exclude each other.
    u.ODOM_COM4_enabled_CB->setCurrentIndex(0);
    u.CAN_Sig1_MesType_CB->setCurrentIndex(1);
    u.CAN_Sig1_DataType_CB->setCurrentIndex(1);
    u.encoderBasedOdometer_ChB->click();
    // The data type of signal 1 goes back to "None", so the speed is not taken from two sources at
    // once.
    QCOMPARE(u.CAN_Sig1_DataType_CB->currentText(), QStringLiteral("None"));
    QVERIFY(!u.CAN_Sig2_MesType_CB->isEnabled());
    f.dialog->setOptions();
    // The encoder ends up as the value 2 in the odometer field that held 1 at the start.
    QCOMPARE(f.record()->u8(1454), quint8(2));
}

// `fixed` picks the rule: with it the rate must be one from a set and is corrected without a
// question, without it the rate is merely held against what the line can carry. `stays` tells
// whether the dialog refuses to close.
void TstOptionsDevicesBinding::dataRateCheckOnOk_data()
{
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("baudCode");
    QTest::addColumn<bool>("fixed");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("stays");
    QTest::addColumn<int>("shown");
    QTest::addColumn<QString>("text");
    // 460800 baud carries 100 Hz of a 42-byte package at most (460800 / 462 = 997 -> 990).
    QTest::newRow("30 -> 25") << 30 << 9 << true << "" << true << 25 << "Unsupported data rate!\nIt`s changed to 25Hz!";
    QTest::newRow("45 -> 40") << 45 << 9 << true << "" << true << 40 << "Unsupported data rate!\nIt`s changed to 40Hz!";
    // 9600 baud: 9600 / 462 = 20 Hz.
    QTest::newRow("above, Yes") << 150 << 2 << false << "Yes" << true << 20 << "Data rate exceeds 20Hz.\nDo you want to correct it?";
    // Answering No is respected: 150 is stored although the line cannot carry it, and the dialog
    // closes.
    QTest::newRow("above, No") << 150 << 2 << false << "No" << false << 150 << "Data rate exceeds 20Hz.\nDo you want to correct it?";
    QTest::newRow("fine") << 50 << 9 << true << "" << false << 50 << "";
}

void TstOptionsDevicesBinding::dataRateCheckOnOk()
{
    QFETCH(int, rate);
    QFETCH(int, baudCode);
    QFETCH(bool, fixed);
    QFETCH(QString, answer);
    QFETCH(bool, stays);
    QFETCH(int, shown);
    QFETCH(QString, text);
    // Installed before the dialog is worked, so a message box is answered by the fake and recorded
    // instead of waiting for a user.
    FakePrompts prompts;
    prompts.answer = answer;
    Fixture f;
    f.record()->setU8(ParamOffset::programType, ptTELV);
    f.record()->setU8(ParamOffset::outputDataFormat, 0); // a 42-byte package
    f.record()->setU8(946, quint8(baudCode));
    f.open();
    Ui_OptionsDevices &u = f.ui();
    // Set after opening, so the checks on OK meet exactly the number of the row and not one
    // already adjusted by loading.
    u.Period->setValue(rate);
    u.fixedDataRate_ChB->setChecked(fixed);
    QSignalSpy accepted(f.dialog.get(), &QDialog::accepted);
    // accept is what runs the checks; setOptions, used by most tests here, goes straight to
    // storing.
    f.dialog->accept();
    QCOMPARE(accepted.count(), stays ? 0 : 1);
    QCOMPARE(u.Period->value(), shown);
    QCOMPARE(prompts.boxes.isEmpty() ? QString() : prompts.boxes.first().text, text);
    // When the dialog stays open nothing may have been written: the rate in the record is still
    // the 0 it had at the start, even though the widget shows the corrected one.
    if (!stays)
        QCOMPARE(int(f.record()->u16(18)), shown);
    else
        QCOMPARE(int(f.record()->u16(18)), 0);
}

void TstOptionsDevicesBinding::unfinishedAddressKeepsDialogOpen()
{
    FakePrompts prompts;
    Fixture f;
    f.record()->setU8(ParamOffset::programType, ptTELV);
    // A modest rate, so that the data rate check has no cause to ask: the count of boxes below
    // must come from the address alone.
    f.record()->setU16(18, 10);
    f.record()->setBytes(1261, QByteArray("\x0A\x00\x00\x01", 4));
    f.open();
    // setText puts in text that typing would not necessarily produce, here with an empty third
    // octet. The check on OK therefore cannot lean on the validator.
    f.ui().mb_IMU_gateway_LE->setText(QStringLiteral("10.0..1"));
    QSignalSpy accepted(f.dialog.get(), &QDialog::accepted);
    f.dialog->accept();
    QCOMPARE(accepted.count(), 0);
    QCOMPARE(prompts.boxes.size(), 1);
    // The message has to quote the faulty text, as there are six address fields to choose from.
    QVERIFY(prompts.boxes.first().text.contains(QStringLiteral("10.0..1")));
    f.ui().mb_IMU_gateway_LE->setText(QStringLiteral("10.0.0.9"));
    // The same dialog is confirmed again after the correction: a refusal must leave it usable, and
    // the second OK has to close it and store the four octets.
    f.dialog->accept();
    QCOMPARE(accepted.count(), 1);
    QCOMPARE(f.record()->bytes(1261, 4), QByteArray("\x0A\x00\x00\x09", 4));
}

void TstOptionsDevicesBinding::declination()
{
    Fixture f;
    f.record()->setU8(ParamOffset::programType, ptTELV);
    f.open();
    Ui_OptionsDevices &u = f.ui();
    // Place and date are fixed, so the model gives the same result on every run and not one that
    // depends on today's date.
    u.Latitude->setValue(55.75);
    u.Longitude->setValue(37.62);
    u.Altitude->setValue(150);
    u.Mdec_date->setDate(QDate(2022, 6, 15));
    const QByteArray before = imageOf(f.record());
    u.autoButton->click();
    // The expected value is computed from the same inputs outside the dialog, so the test covers
    // the passing on of the widgets' values and not the magnetic model itself.
    PWmmCalculator::Inputs in;
    in.latitude = 55.75;
    in.longitude = 37.62;
    in.altitude = 150;
    in.year = 2022;
    in.month = 6;
    in.day = 15;
    const double expected = PWmmCalculator::instance()->evaluate(in).declination;
    QVERIFY(u.autoButton->isEnabled());
    // The widget rounds to its own number of decimals, so half a unit of the last one is allowed:
    // with two decimals that would be 0.005. The tiny addend absorbs floating-point error at the
    // exact half.
    QVERIFY2(qAbs(u.Mdec->value() - expected) <= 0.5 * std::pow(10.0, -u.Mdec->decimals()) + 1e-12,
             qPrintable(QStringLiteral("%1 vs %2").arg(u.Mdec->value()).arg(expected)));
    // A result of zero would also match a widget that the button never filled.
    QVERIFY(expected != 0.0);
    // The button changes the widget alone; the record follows on OK.
    QCOMPARE(imageOf(f.record()), before);
    f.dialog->setOptions();
    // Compared as float because the field has four bytes and drops the extra digits of the double.
    QCOMPARE(f.record()->f32(558), float(u.Mdec->value()));
}

void TstOptionsDevicesBinding::packetSelectorOnAutoStart()
{
    FakePrompts prompts;
    Fixture f;
    f.record()->setU8(ParamOffset::programType, ptTELV);
    // The two codes differ on purpose, so the test can see which one the selector starts from and
    // which one it writes to.
    f.record()->setU8(937, 0xA4);
    f.record()->setU8(ParamOffset::vapkPacketCode, 0xAF);
    f.open();
    QCOMPARE(f.dialog->rememberedPacketCode(), quint8(0xA4));
    QStringList seen;
    // Runs when the dialog opens the selector. It must be set before the choice is made, because
    // it is also what closes the selector again.
    prompts.onDialog = [&](QDialog *d) {
        auto s = qobject_cast<VAPK_PacketSelector *>(d);
        QVERIFY(s);
        // The selector works on its own record carrying the remembered code.
        seen << QStringLiteral("%1 %2").arg(s->form()->AccelHR_ChB->isChecked()).arg(s->form()->GyroHR_ChB->isChecked());
        s->form()->GyroHR_ChB->setChecked(true);
        s->form()->Temperature_ChB->setChecked(true);
        s->accept();
    };
    Ui_OptionsDevices &u = f.ui();
    const int packet = u.autoStart_CB->findText(QStringLiteral("Selectable Data Packet"));
    QVERIFY(packet >= 0);
    u.autoStart_CB->setCurrentIndex(packet);
    // A selection made from code does not emit textActivated, which Qt reserves for the user's
    // choice, so the test emits it by hand.
    emit u.autoStart_CB->textActivated(u.autoStart_CB->currentText());
    // One entry proves that the selector opened exactly once, and "1 0" that it started from 0xA4,
    // where the accelerometer box is checked and the gyroscope box is not.
    QCOMPARE(seen, QStringList{"1 0"});
    // Checking two more boxes adds the bits 0x01 and 0x08: 0xA4 becomes 0xAD.
    QCOMPARE(f.dialog->rememberedPacketCode(), quint8(0xAD));
    // Closing the selector with OK changes just the remembered code. The record waits for the OK
    // of the options dialog, so that cancelling there still discards the choice.
    QCOMPARE(f.record()->u8(937), quint8(0xA4));
    QCOMPARE(f.record()->u8(ParamOffset::vapkPacketCode), quint8(0xAF)); // the settings' own code is not touched
    f.dialog->setOptions();
    QCOMPARE(f.record()->u8(937), quint8(0xAD));
}

void TstOptionsDevicesBinding::packetSelector_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<bool>("uncheckHighRate");
    QTest::addColumn<bool>("lowerEnabled");
    QTest::addColumn<int>("after");
    // A code that was never set is opened as 0xA4, and accepting stores that even if nothing was
    // clicked.
    QTest::newRow("0x00 opens as 0xA4") << 0x00 << false << true << 0xA4;
    QTest::newRow("0xAF all") << 0xAF << false << true << 0xAF;
    // With both high-rate boxes off there is no packet to describe, so accepting keeps the old
    // 0xAF instead of storing an empty choice.
    QTest::newRow("0xAF nothing chosen keeps") << 0xAF << true << false << 0xAF;
    QTest::newRow("0xA9") << 0xA9 << false << true << 0xA9;
}

void TstOptionsDevicesBinding::packetSelector()
{
    QFETCH(int, stored);
    QFETCH(bool, uncheckHighRate);
    QFETCH(bool, lowerEnabled);
    QFETCH(int, after);
    PParam p;
    p.setU8(ParamOffset::vapkPacketCode, quint8(stored));
    VAPK_PacketSelector s(&p);
    QCOMPARE(s.windowTitle(), QStringLiteral("Data Packets"));
    if (uncheckHighRate) {
        // The two lower boxes depend on the high-rate ones: once both of these are off, the lower
        // ones must be unchecked and disabled.
        s.form()->GyroHR_ChB->setChecked(false);
        s.form()->AccelHR_ChB->setChecked(false);
        QVERIFY(!s.form()->VinpUSW_ChB->isChecked() && !s.form()->Temperature_ChB->isChecked());
    }
    QCOMPARE(s.form()->VinpUSW_ChB->isEnabled(), lowerEnabled);
    QCOMPARE(s.form()->Temperature_ChB->isEnabled(), lowerEnabled);
    s.accept();
    QCOMPARE(int(p.u8(ParamOffset::vapkPacketCode)), after);
    // Cancel stores nothing.
    PParam q;
    // Zero is the telling value for this check: accepting would turn it into 0xA4, so a zero that
    // remains shows that reject wrote nothing.
    q.setU8(ParamOffset::vapkPacketCode, 0x00);
    VAPK_PacketSelector c(&q);
    c.reject();
    QCOMPARE(q.u8(ParamOffset::vapkPacketCode), quint8(0x00));
}

void TstOptionsDevicesBinding::receiverModels()
{
    // Declared before the fixture, so the kernel and the dialog are destroyed while the host they
    // talked to still exists.
    DeviceHosts hosts;
    bool started = false;
    TestDeviceHost *device = hosts.start(TestDeviceHost::Transport::Tcp, &started);
    QVERIFY2(started, qPrintable(device->errorString()));
    Fixture f;
    f.record()->setU8(ParamOffset::programType, ptTELV);
    // Points the kernel at the port the host was given; no connection has to exist when the dialog
    // opens.
    useTcp(f.kernel, device->port());
    f.open();
    // The spy must be in place before the click, or an early report would be lost.
    QSignalSpy info(f.dialog.get(), &OptionsDevices::info);
    f.ui().GNSSModelsList_Button->click();
    // The request runs in the background, and the dialog reports its end through info with a
    // success flag and a text for the user.
    QVERIFY(info.wait(15000));
    QCOMPARE(info.first().at(0).toBool(), true);
    QCOMPARE(info.first().at(1).toString(), QStringLiteral("GNSS receiver models have been read successfully!"));
    QComboBox *box = f.ui().GNSSModels_ComboBox;
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    // Reading fills the box with two fixed entries ahead of the names from the receiver, so
    // positions in the box are not positions in the receiver's list.
    QCOMPARE(items, (QStringList{"Choose model", "Cancel", "RX-A", "RX-B", "RX-C"}));
    // Filling the box must not count as a choice: no model change may have gone out while the
    // entries were added.
    QCOMPARE(device->count(0xA1), 0);
    QVERIFY(!f.kernel.isDeviceConnected());

    // Selecting a model is itself the command; there is no button to confirm it.
    box->setCurrentIndex(box->findText(QStringLiteral("RX-B")));
    QVERIFY(info.wait(15000));
    QCOMPARE(info.at(1).at(1).toString(), QStringLiteral("GNSS receiver model have been changed successfully!"));
    // One command for one selection, and the next check asks the host itself whether it took
    // effect.
    QCOMPARE(device->count(0xA1), 1);
    QCOMPARE(device->gnssModel(), QStringLiteral("RX-B"));
    QVERIFY(!f.kernel.isDeviceConnected());
    // The kernel's signals are free again after each command.
    QVERIFY(!QObject::disconnect(&f.kernel, &PKernel::completeSetNovatelGNSS_Model, nullptr, nullptr));
    QVERIFY(!QObject::disconnect(&f.kernel, &PKernel::completeGetNovatelGNSS_ValidModels, nullptr, nullptr));
    hosts.release();
}

void TstOptionsDevicesBinding::silentDeviceGivesNoModels()
{
    DeviceHosts hosts;
    bool started = false;
    TestDeviceHost *device = hosts.start(TestDeviceHost::Transport::Tcp, &started);
    QVERIFY2(started, qPrintable(device->errorString()));
    // The first request for the model list gets no answer.
    device->addFault(TestDeviceFault::forCode(0xA0, TestDeviceFault::Action::Silence, 1));
    Fixture f;
    // What a silent receiver leaves the dialog with, not how long the kernel waits for it.
    f.kernel.setReplyBound(kShortReplyWaitMs);
    f.record()->setU8(ParamOffset::programType, ptTELV);
    useTcp(f.kernel, device->port());
    f.open();
    QSignalSpy info(f.dialog.get(), &OptionsDevices::info);
    f.ui().GNSSModelsList_Button->click();
    QVERIFY(info.wait(30000));
    QCOMPARE(info.first().at(0).toBool(), false);
    // The window's text, then why: the receiver's silence.
    const QString text = info.first().at(1).toString();
    // Compares the beginning up to "within", which leaves the waiting time in the text open.
    QVERIFY2(text.startsWith(QStringLiteral("Cannot read the GNSS receiver models!\nNo answer from 127.0.0.1 port %1 within ")
                                 .arg(device->port())),
             qPrintable(text));
    // The link must be closed after a failure too, or the next command would find it still in use.
    QVERIFY(!f.kernel.isDeviceConnected());
    // A failed read leaves the box as it was at the start, without the "Cancel" entry that a
    // successful one adds.
    QCOMPARE(f.ui().GNSSModels_ComboBox->count(), 1);
    QCOMPARE(f.ui().GNSSModels_ComboBox->itemText(0), QStringLiteral("Choose model"));
    hosts.release();
}

// Each row gives a fault in the text form that addFault reads and the reason the user must be
// told. The marks in the reason are filled in by the test, because port and checksum are not known
// until it runs.
void TstOptionsDevicesBinding::modelChangeUnconfirmed_data()
{
    QTest::addColumn<QString>("fault"); // on the acknowledgement of the model command's text frame
    QTest::addColumn<QString>("cause"); // %1: the device's port, %2: the reply bound, %3: the word awaited
    QTest::newRow("acknowledgement damaged")
        << "0xa1:garble" << "Damaged acknowledgement from 127.0.0.1 port %1: its checksum is wrong";
    QTest::newRow("no acknowledgement") << "0xa1:silence" << "No answer from 127.0.0.1 port %1 within %2 ms";
    // The host acknowledges with 0x1234 instead of the word of the command, and the message must
    // name both words.
    QTest::newRow("acknowledgement of another word")
        << "0xa1:wrongword=0x1234" << "Acknowledgement from 127.0.0.1 port %1 carries the word 0x1234, %3 expected";
}

// A model change whose text frame went out unconfirmed says why after the dialog's text, then
// that the device may hold what went out: the receiver may have switched all the same.
void TstOptionsDevicesBinding::modelChangeUnconfirmed()
{
    QFETCH(QString, fault);
    QFETCH(QString, cause);
    DeviceHosts hosts;
    bool started = false;
    TestDeviceHost *device = hosts.start(TestDeviceHost::Transport::Tcp, &started);
    QVERIFY2(started, qPrintable(device->errorString()));
    Fixture f;
    f.kernel.setReplyBound(kShortReplyWaitMs);
    f.record()->setU8(ParamOffset::programType, ptTELV);
    useTcp(f.kernel, device->port());
    f.open();
    QSignalSpy info(f.dialog.get(), &OptionsDevices::info);
    // The models are read first without a fault, since the box needs the names before one can be
    // chosen.
    f.ui().GNSSModelsList_Button->click();
    QVERIFY(info.wait(15000));
    QCOMPARE(info.first().at(0).toBool(), true);
    QString error;
    // Added after the list has been read. It concerns the acknowledgement of 0xA1, the command
    // that the selection below sends.
    QVERIFY2(addFault(*device, fault, &error), qPrintable(error));
    QComboBox *box = f.ui().GNSSModels_ComboBox;
    box->setCurrentIndex(box->findText(QStringLiteral("RX-B")));
    // Waits on the number of reports and not on the next signal, so it also passes if the second
    // report has come by the time the waiting begins.
    QTRY_COMPARE_WITH_TIMEOUT(info.size(), 2, 15000);
    QCOMPARE(info.at(1).at(0).toBool(), false);
    // replace is used instead of arg because the rows do not all contain every mark; a mark that
    // is absent is simply passed over.
    cause.replace(QLatin1String("%1"), QString::number(device->port()))
        .replace(QLatin1String("%2"), QString::number(kShortReplyWaitMs))
        .replace(QLatin1String("%3"), QStringLiteral("0x%1").arg(
                                          QString::number(f.kernel.lastCommandChecksum(), 16).toUpper(), 4, QLatin1Char('0')));
    // Three parts in a fixed order: what failed, why, and the warning that the device may have
    // taken the change all the same.
    QCOMPARE(info.at(1).at(1).toString(),
             QStringLiteral("Cannot change the GNSS receiver model!\n") + cause
                 + QStringLiteral("\nThe device did not confirm the write and may hold what went out all the same: "
                                  "check it before relying on it."));
    // The command went out once. It must not be repeated after an unconfirmed reply, since the
    // first one may already have taken effect.
    QCOMPARE(device->count(0xA1), 1);
    QVERIFY(!f.kernel.isDeviceConnected());
    hosts.release();
}

// Creates the QApplication that widgets need and runs the slots. The generated moc source follows
// because the class is declared in this file.
QTEST_MAIN(TstOptionsDevicesBinding)
#include "tst_optionsdevicesbinding.moc"

// The test options dialog on a main window of its edition: the format buttons each edition is
// offered, every stored field loaded, shown, edited and stored back, the warnings and the
// refusals on OK, the port list poll, the baud-rate search against the test device over a
// pseudo-terminal, and the packet selector on a click.

#include "app/mainwindow.h"
#include "dialogs/optionstest.h"
#include "dialogs/vapk_packetselector.h"
#include "dialogs/optionstestform.h"
#include "kernel/pkernel.h"
#include "options/testoptionstables.h"
#include "params/pparam.h"
#include "tests/app/appfixture.h"
#include "tests/dialogs/dialogfixture.h"
#include "tests/kernel/kernelfixture.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QtTest>

#include <memory>

using namespace appfixture;
using Transport = TestDeviceHost::Transport;

namespace {

// How long a try of the baud-rate search waits on a device that answers none.
constexpr int kSilentTryMs = 20;

// The ports the dialog's poll finds, how often and when it asked.
QStringList g_ports;
int g_polls = 0;
QElapsedTimer g_clock;
QList<qint64> g_pollTimes;
QStringList testPorts()
{
    ++g_polls;
    g_pollTimes << g_clock.elapsed();
    return g_ports;
}

// How often the list looks at the ports in cases that do not time its poll.
constexpr int kShortPollMs = 50;

// A main window of an edition with the dialog on its kernel's settings record, which the test
// fills first.
struct Bench
{
    AppFolder folder;
    SoundRecorder sounds;
    FakePrompts prompts;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<OptionsTest> dialog;

    explicit Bench(int edition, const QStringList &ports = {QStringLiteral("ttyS0"), QStringLiteral("ttyUSB1")})
    {
        g_ports = ports;
        g_polls = 0;
        g_pollTimes.clear();
        g_clock.start();
        OptionsTest::setPortSource(&testPorts);
        window = std::make_unique<MainWindow>(edition);
        PParam *p = settings();
        // A record unlike the form's first states.
        p->setU8(ParamOffset::useTcp, 0);
        p->setText(ParamOffset::portName, 40, QStringLiteral("ttyUSB1"));
        p->setU8(ParamOffset::portBaudCode, 9);
        p->setU8(ParamOffset::outputDataFormat, 46);
        p->setU8(ParamOffset::outputMode, 0);
        p->setU16(ParamOffset::averageData, 4);
        p->setI32(ParamOffset::runDuration, 600);
        p->setU16(ParamOffset::f_out, 10);
    }
    ~Bench()
    {
        dialog.reset();
        window.reset();
        OptionsTest::setPortSource(nullptr);
        OptionsTest::setPortPollBound(0);
    }
    PParam *settings() const { return window->kernel()->settings(); }
    OptionsTest *open()
    {
        dialog = std::make_unique<OptionsTest>(window->kernel(), window.get());
        QObject::connect(dialog.get(), &OptionsTest::info, window.get(), &MainWindow::showInfo);
        return dialog.get();
    }
    Ui_OptionsTest &ui() const { return *dialog->form(); }
    QWidget *widget(const QString &name) const { return dialog->findChild<QWidget *>(name); }
};

QByteArray le(qint64 v, int width)
{
    QByteArray b(width, '\0');
    for (int i = 0; i < width; ++i)
        b[i] = char((v >> (8 * i)) & 0xFF);
    return b;
}

QByteArray text(const char *s, int width = 40)
{
    QByteArray b(s);
    b.resize(width, '\0');
    return b;
}

// What a widget shows, as a text: a check box "1" or "0", the current page's text of a tab
// widget, the checked button's name of the format group, "Continuous" / "On request" / "".
QString shown(Bench &b, const QString &name)
{
    Ui_OptionsTest &u = b.ui();
    if (name == QLatin1String("formats")) {
        QAbstractButton *checked = b.dialog->formatGroup()->checkedButton();
        return checked ? checked->objectName() : QString();
    }
    if (name == QLatin1String("operatingMode"))
        return u.omContinuous->isChecked() ? QStringLiteral("Continuous")
                                           : u.omOnRequest->isChecked() ? QStringLiteral("On request") : QString();
    QWidget *w = b.widget(name);
    if (auto *c = qobject_cast<QCheckBox *>(w))
        return c->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    if (auto *t = qobject_cast<QTabWidget *>(w))
        return t->tabText(t->currentIndex());
    if (auto *c = qobject_cast<QComboBox *>(w))
        return c->currentText();
    if (auto *e = qobject_cast<QTimeEdit *>(w))
        return e->time().toString(QStringLiteral("hh:mm:ss"));
    if (auto *s = qobject_cast<QSpinBox *>(w))
        return QString::number(s->value());
    if (auto *e = qobject_cast<QLineEdit *>(w))
        return e->text();
    return QStringLiteral("?");
}

// Enters a value as the operator would.
void enter(Bench &b, const QString &name, const QString &value)
{
    Ui_OptionsTest &u = b.ui();
    if (name == QLatin1String("formats")) {
        b.dialog->findChild<QRadioButton *>(value)->setChecked(true);
        return;
    }
    if (name == QLatin1String("operatingMode")) {
        (value == QLatin1String("On request") ? u.omOnRequest : u.omContinuous)->setChecked(true);
        return;
    }
    QWidget *w = b.widget(name);
    if (auto *c = qobject_cast<QCheckBox *>(w))
        c->setChecked(value == QLatin1String("1"));
    else if (auto *t = qobject_cast<QTabWidget *>(w))
        for (int i = 0; i < t->count(); ++i) {
            if (t->tabText(i) == value)
                t->setCurrentIndex(i);
        }
    else if (auto *c = qobject_cast<QComboBox *>(w))
        c->setCurrentIndex(c->findText(value));
    else if (auto *e = qobject_cast<QTimeEdit *>(w))
        e->setTime(QTime::fromString(value, QStringLiteral("hh:mm:ss")));
    else if (auto *s = qobject_cast<QSpinBox *>(w))
        s->setValue(value.toInt());
    else if (auto *e = qobject_cast<QLineEdit *>(w))
        e->setText(value);
}

} // namespace

class TstOptionsTest : public QObject
{
    Q_OBJECT

private slots:
    void formatButtons_data();
    void formatButtons();
    void oneFormatAcrossPages();
    void loadAndStore_data();
    void loadAndStore();
    void cancelStoresNothing();
    void tcpPortTheLinkUses_data();
    void tcpPortTheLinkUses();
    void warnings_data();
    void warnings();
    void incompleteAddressKeepsTheDialogOpen();
    void portNameThatDoesNotFit();
    void portListPoll();
    void baudDetection_data();
    void baudDetection();
    void packetSelectorOnClick();
};

void TstOptionsTest::formatButtons_data()
{
    QTest::addColumn<int>("edition");
    QTest::addColumn<QStringList>("pages");
    QTest::addColumn<int>("visible");
    QTest::addColumn<QStringList>("hidden");
    // Counted by hand from the editions' lists: IMU 9 of the IMU page (not Harvel GA) and User
    // Defined Data; Solvane 5 of the AHRS page (not the MRU HR data) and UDD; MRU 5 of the
    // Tessary page and the 14 below the tabs; INS 15 of the TELV page and UDD.
    QTest::newRow("TELV") << int(ptTELV) << QStringList{"TELV", "AHRS", "Tessary", "IMU", "WS"} << 64 << QStringList();
    QTest::newRow("IMU") << int(ptIMU) << QStringList{"IMU"} << 10
                         << QStringList{"odfHARVELGAData", "odfIMURawData", "odfTSS1"};
    QTest::newRow("Solvane") << int(ptSolvane) << QStringList{"AHRS"} << 6
                             << QStringList{"odfSolvane_MRU_CalibrHRData", "odfAHRS_ADC_Data"};
    QTest::newRow("MRU") << int(ptMRU) << QStringList{"Tessary"} << 19 << QStringList{"odfTessary_CalibrOutput"};
    QTest::newRow("INS") << int(ptINS) << QStringList{"TELV"} << 16
                         << QStringList{"odfTelvOPVTHSSOutput", "odfTelvFullOutput", "odfTSS1"};
}

void TstOptionsTest::formatButtons()
{
    QFETCH(int, edition);
    QFETCH(QStringList, pages);
    QFETCH(int, visible);
    QFETCH(QStringList, hidden);
    Bench b(edition);
    b.open();
    QStringList kept;
    for (int i = 0; i < b.ui().outputDataFormatsTabs->count(); ++i)
        kept << b.ui().outputDataFormatsTabs->tabText(i);
    QCOMPARE(kept, pages);
    int shownButtons = 0;
    for (QAbstractButton *button : b.dialog->formatGroup()->buttons())
        shownButtons += button->isHidden() ? 0 : 1;
    QCOMPARE(b.dialog->formatGroup()->buttons().size(), 64);
    QCOMPARE(shownButtons, visible);
    for (const QString &name : hidden)
        QVERIFY2(b.dialog->findChild<QRadioButton *>(name)->isHidden(), qPrintable(name));
    QCOMPARE(b.ui().flashWritingExtTimeout_ChB->isHidden(), !TestOptionsTables::showsFlashWritingTimeout(edition));
}

void TstOptionsTest::oneFormatAcrossPages()
{
    Bench b(ptTELV);
    b.open();
    QCOMPARE(shown(b, QStringLiteral("formats")), QStringLiteral("odfUDD"));
    b.ui().odfAHRS_CalibrData->setChecked(true);
    QVERIFY(!b.ui().odfUDD->isChecked());
    b.ui().odfWS_Data->setChecked(true);
    QVERIFY(!b.ui().odfAHRS_CalibrData->isChecked());
    QCOMPARE(b.dialog->formatGroup()->checkedId(), 54);
}

void TstOptionsTest::loadAndStore_data()
{
    QTest::addColumn<int>("edition");
    QTest::addColumn<int>("link");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("widget");
    QTest::addColumn<QString>("shownText");
    QTest::addColumn<QString>("entered");
    QTest::addColumn<QByteArray>("storedBack");
    const int telv = ptTELV;
    const int ins = ptINS;
    const QString tabs = QStringLiteral("TELV_CommunicationTabs");
    const QByteArray one = le(1, 1), zero = le(0, 1);

    // The link byte by page; only the TELV edition has the Ethernet page.
    QTest::newRow("link 1: Ethernet") << telv << 1 << int(ParamOffset::useTcp) << one << tabs << "Ethernet" << "" << one;
    QTest::newRow("link 0: Serial") << telv << 0 << int(ParamOffset::useTcp) << zero << tabs << "Serial" << "" << zero;
    QTest::newRow("link 5: Serial, stores 0") << telv << 5 << int(ParamOffset::useTcp) << le(5, 1) << tabs << "Serial"
                                              << "" << zero;
    QTest::newRow("link 1 without Ethernet: stores 0") << ins << 1 << int(ParamOffset::useTcp) << one << tabs
                                                        << "Serial" << "" << zero;
    QTest::newRow("Ethernet chosen") << telv << 0 << int(ParamOffset::useTcp) << zero << tabs << "Serial" << "Ethernet"
                                     << one;

    // Port name, 40 bytes.
    QTest::newRow("port present") << telv << 0 << int(ParamOffset::portName) << text("ttyUSB1") << "krySerial"
                                  << "ttyUSB1" << "" << text("ttyUSB1");
    QTest::newRow("port chosen") << telv << 0 << int(ParamOffset::portName) << text("ttyUSB1") << "krySerial"
                                 << "ttyUSB1" << "ttyS0" << text("ttyS0");
    QTest::newRow("port absent: kept") << telv << 0 << int(ParamOffset::portName) << text("ttyACM7") << "krySerial"
                                       << "" << "" << text("ttyACM7");

    // Baud code 2448 by its text in the edition's list.
    QTest::newRow("baud 460800") << ins << 0 << int(ParamOffset::portBaudCode) << le(9, 1) << "vistrelSerialBps_CB"
                                 << "460800" << "" << le(9, 1);
    QTest::newRow("375000 not offered to INS") << ins << 0 << int(ParamOffset::portBaudCode) << le(12, 1)
                                               << "vistrelSerialBps_CB" << "115200" << "" << le(7, 1);
    QTest::newRow("375000 offered to TELV") << telv << 0 << int(ParamOffset::portBaudCode) << le(12, 1)
                                            << "vistrelSerialBps_CB" << "375000" << "" << le(12, 1);
    QTest::newRow("baud chosen") << telv << 0 << int(ParamOffset::portBaudCode) << le(9, 1) << "vistrelSerialBps_CB"
                                 << "460800" << "57600" << le(6, 1);

    // Run duration in seconds as a time of day.
    QTest::newRow("25 hours") << telv << 0 << int(ParamOffset::runDuration) << le(90000, 4) << "recordTime"
                              << "01:00:00" << "" << le(3600, 4);
    QTest::newRow("duration entered") << telv << 0 << int(ParamOffset::runDuration) << le(0, 4) << "recordTime"
                                      << "00:00:00" << "23:59:59" << le(86399, 4);

    // Averaging factor 1..1000.
    QTest::newRow("averaging 0") << telv << 0 << int(ParamOffset::averageData) << le(0, 2) << "averageData" << "1"
                                 << "" << le(1, 2);
    QTest::newRow("averaging 2000") << telv << 0 << int(ParamOffset::averageData) << le(2000, 2) << "averageData"
                                    << "1000" << "" << le(1000, 2);
    QTest::newRow("averaging entered") << telv << 0 << int(ParamOffset::averageData) << le(4, 2) << "averageData"
                                       << "4" << "250" << le(250, 2);

    // Request mode.
    QTest::newRow("continuous") << telv << 0 << int(ParamOffset::outputMode) << zero << "operatingMode"
                                << "Continuous" << "" << zero;
    QTest::newRow("on request") << telv << 0 << int(ParamOffset::outputMode) << one << "operatingMode"
                                << "On request" << "" << one;
    QTest::newRow("mode 3: neither") << telv << 0 << int(ParamOffset::outputMode) << le(3, 1) << "operatingMode" << ""
                                     << "" << zero;
    QTest::newRow("on request chosen") << telv << 0 << int(ParamOffset::outputMode) << zero << "operatingMode"
                                       << "Continuous" << "On request" << one;

    // The five switches: any byte but 0 shows checked, stored as 1 or 0.
    const struct
    {
        const char *name;
        int offset;
    } switches[] = {{"allowDataSaving", ParamOffset::allowDataSaving},
                    {"enableDebugLog", ParamOffset::enableDebugLog},
                    {"allowAutoStart", ParamOffset::allowAutoStart},
                    {"allowCreateSeparateRunFolder", ParamOffset::allowCreateSeparateRunFolder},
                    {"flashWritingExtTimeout_ChB", ParamOffset::flashWritingExtTimeout}};
    for (const auto &s : switches) {
        QTest::addRow("%s 5", s.name) << telv << 0 << s.offset << le(5, 1) << s.name << "1" << "" << one;
        QTest::addRow("%s off", s.name) << telv << 0 << s.offset << zero << s.name << "0" << "" << zero;
        QTest::addRow("%s switched on", s.name) << telv << 0 << s.offset << zero << s.name << "0" << "1" << one;
    }

    // Address and TCP port on the Ethernet page.
    QTest::newRow("address 0.0.0.0: default") << telv << 1 << int(ParamOffset::ipAddress) << le(0, 4)
                                              << "TELV_IP_Address_LE" << "192.168.0.100" << ""
                                              << QByteArray("\xc0\xa8\x00\x64", 4);
    QTest::newRow("address") << telv << 1 << int(ParamOffset::ipAddress) << QByteArray("\x0a\x00\x00\x07", 4)
                             << "TELV_IP_Address_LE" << "10.0.0.7" << "172.16.254.1" << QByteArray("\xac\x10\xfe\x01", 4);
    QTest::newRow("address on the serial page: kept") << telv << 0 << int(ParamOffset::ipAddress)
                                                      << QByteArray("\x0a\x00\x00\x07", 4) << "TELV_IP_Address_LE"
                                                      << "10.0.0.7" << "172.16.254.1"
                                                      << QByteArray("\x0a\x00\x00\x07", 4);
    QTest::newRow("TCP port 0: 9500") << telv << 1 << int(ParamOffset::tcpPort) << le(0, 2) << "TELV_IP_Port_SB"
                                      << "9500" << "" << le(9500, 2);
    QTest::newRow("TCP port entered") << telv << 1 << int(ParamOffset::tcpPort) << le(9500, 2) << "TELV_IP_Port_SB"
                                      << "9500" << "65535" << le(65535, 2);

    // The output data format.
    QTest::newRow("format 13") << telv << 0 << int(ParamOffset::outputDataFormat) << le(13, 1) << "formats"
                               << "odfTelvOPVTOutput" << "" << le(13, 1);
    QTest::newRow("format chosen below the tabs") << telv << 0 << int(ParamOffset::outputDataFormat) << le(13, 1)
                                                  << "formats" << "odfTelvOPVTOutput" << "odfTSS1" << le(19, 1);
    QTest::newRow("format 0 is a format") << telv << 0 << int(ParamOffset::outputDataFormat) << le(0, 1) << "formats"
                                          << "odfAHRS_ADC_Data" << "" << le(0, 1);
    QTest::newRow("format without button: kept") << telv << 0 << int(ParamOffset::outputDataFormat) << le(6, 1)
                                                 << "formats" << "" << "" << le(6, 1);
    QTest::newRow("format not offered: kept") << ins << 0 << int(ParamOffset::outputDataFormat) << le(3, 1)
                                              << "formats" << "odfAHRS_CalibrData" << "" << le(3, 1);
    QTest::newRow("Harvel GA hidden for IMU: kept") << int(ptIMU) << 0 << int(ParamOffset::outputDataFormat)
                                                    << le(67, 1) << "formats" << "odfHARVELGAData" << ""
                                                    << le(67, 1);
}

void TstOptionsTest::loadAndStore()
{
    QFETCH(int, edition);
    QFETCH(int, link);
    QFETCH(int, offset);
    QFETCH(QByteArray, stored);
    QFETCH(QString, widget);
    QFETCH(QString, shownText);
    QFETCH(QString, entered);
    QFETCH(QByteArray, storedBack);
    Bench b(edition);
    PParam *p = b.settings();
    p->setU8(ParamOffset::useTcp, quint8(link));
    p->setBytes(offset, stored);
    // A device block that names its own Ethernet port leaves the port box to the operator.
    if (widget == QLatin1String("TELV_IP_Port_SB"))
        p->setU16(ParamOffset::mb_IMU_Port, 9571);
    const QByteArray before = p->bytes(0, 3072);
    b.open();
    QCOMPARE(shown(b, widget), shownText);
    if (!entered.isEmpty()) {
        enter(b, widget, entered);
        QCOMPARE(shown(b, widget), entered);
    }
    QSignalSpy changed(p, &PParam::changed);
    b.dialog->accept();
    QCOMPARE(b.dialog->result(), int(QDialog::Accepted));
    QCOMPARE(changed.count(), 1);
    QVERIFY(b.prompts.boxes.isEmpty());
    QCOMPARE(p->bytes(offset, storedBack.size()), storedBack);
    // Outside the fields the dialog edits, no byte moved.
    const QByteArray after = p->bytes(0, 3072);
    const QList<QPair<int, int>> edited{{2204, 1},  {2206, 40}, {2246, 4}, {2250, 2}, {2252, 1}, {2263, 1},
                                       {2279, 2},   {2447, 1},  {2448, 1}, {2449, 1}, {2451, 1}, {2452, 4},
                                       {2456, 2}};
    for (int i = 0; i < 3072; ++i) {
        bool inField = false;
        for (const auto &f : edited)
            inField = inField || (i >= f.first && i < f.first + f.second);
        if (!inField && before.at(i) != after.at(i))
            QFAIL(qPrintable(QStringLiteral("byte %1 changed").arg(i)));
    }
}

void TstOptionsTest::cancelStoresNothing()
{
    Bench b(ptTELV);
    PParam *p = b.settings();
    const QByteArray before = p->bytes(0, 3072);
    b.open();
    b.ui().odfTSS1->setChecked(true);
    b.ui().allowAutoStart->setChecked(true);
    b.ui().TELV_CommunicationTabs->setCurrentIndex(1);
    b.dialog->reject();
    QCOMPARE(b.dialog->result(), int(QDialog::Rejected));
    QCOMPARE(p->bytes(0, 3072), before);
}

// The port box shows the port the link will use: 9500, fixed and explained, while the device
// block names no port of its own; what the record held goes back unchanged.
void TstOptionsTest::tcpPortTheLinkUses_data()
{
    QTest::addColumn<int>("blockPort");
    QTest::addColumn<int>("tcpPort");
    QTest::addColumn<int>("shownPort");
    QTest::addColumn<bool>("editable");
    QTest::addColumn<int>("storedPort");
    QTest::newRow("block port 0, 9571 typed before") << 0 << 9571 << 9500 << false << 9571;
    QTest::newRow("block port 0, record 0") << 0 << 0 << 9500 << false << 9500;
    QTest::newRow("block port 9571") << 9571 << 9571 << 9571 << true << 9571;
}

void TstOptionsTest::tcpPortTheLinkUses()
{
    QFETCH(int, blockPort);
    QFETCH(int, tcpPort);
    QFETCH(int, shownPort);
    QFETCH(bool, editable);
    QFETCH(int, storedPort);
    Bench b(ptTELV);
    PParam *p = b.settings();
    p->setU8(ParamOffset::useTcp, 1);
    p->setU16(ParamOffset::mb_IMU_Port, quint16(blockPort));
    p->setU16(ParamOffset::tcpPort, quint16(tcpPort));
    b.open();
    QCOMPARE(b.ui().TELV_IP_Port_SB->value(), shownPort);
    QCOMPARE(b.ui().TELV_IP_Port_SB->isEnabled(), editable);
    auto *reason = b.dialog->findChild<QLabel *>(QStringLiteral("TELV_IP_PortReason_LB"));
    QVERIFY(reason);
    QCOMPARE(reason->isVisibleTo(b.dialog.get()), !editable);
    if (!editable)
        QVERIFY2(reason->text().contains(QLatin1String("9500")), qPrintable(reason->text()));
    b.dialog->accept();
    QCOMPARE(int(p->u16(ParamOffset::tcpPort)), storedPort);
    QCOMPARE(int(p->u16(ParamOffset::mb_IMU_Port)), blockPort);
}

void TstOptionsTest::warnings_data()
{
    QTest::addColumn<int>("fOut");
    QTest::addColumn<int>("com1Code");
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("verticalMode");
    QTest::addColumn<bool>("onRequest");
    QTest::addColumn<QStringList>("texts");
    const QString rate = QStringLiteral("Too high data rate is set for this\noutput data format!");
    const QString tss1 = QStringLiteral("Change Vertical position parameter to Heave,\notherwise all TSS1 data will be zero!");
    // 115200 / (11 x 100 bytes) = 104.7, cut to 100 Hz.
    QTest::newRow("OPVT at 200 Hz") << 200 << 7 << "odfTelvOPVTOutput" << 2 << false << QStringList{rate};
    QTest::newRow("OPVT at 100 Hz") << 100 << 7 << "odfTelvOPVTOutput" << 2 << false << QStringList();
    QTest::newRow("TSS1 on request, mode 0") << 10 << 7 << "odfTSS1" << 0 << true << QStringList{tss1};
    QTest::newRow("TSS1 on request, mode 1") << 10 << 7 << "odfTSS1" << 1 << true << QStringList{tss1};
    QTest::newRow("TSS1 continuous") << 10 << 7 << "odfTSS1" << 0 << false << QStringList();
    QTest::newRow("TSS1 with heave") << 10 << 7 << "odfTSS1" << 2 << true << QStringList();
    // 9600 / (11 x 27 bytes) = 32.3, cut to 30 Hz.
    QTest::newRow("both") << 50 << 2 << "odfTSS1" << 0 << true << QStringList{rate, tss1};
}

void TstOptionsTest::warnings()
{
    QFETCH(int, fOut);
    QFETCH(int, com1Code);
    QFETCH(QString, format);
    QFETCH(int, verticalMode);
    QFETCH(bool, onRequest);
    QFETCH(QStringList, texts);
    Bench b(ptTELV);
    PParam *p = b.settings();
    p->setU16(ParamOffset::f_out, quint16(fOut));
    p->setU8(ParamOffset::COM1_bps_TELV, quint8(com1Code));
    p->setU8(ParamOffset::h_bar_mode, quint8(verticalMode));
    b.open();
    enter(b, QStringLiteral("formats"), format);
    enter(b, QStringLiteral("operatingMode"), onRequest ? QStringLiteral("On request") : QStringLiteral("Continuous"));
    b.dialog->accept();
    QCOMPARE(b.prompts.texts(), texts);
    for (const Box &box : b.prompts.boxes)
        QCOMPARE(box.buttons, QStringList{"OK"});
    // A warning stops nothing.
    QCOMPARE(b.dialog->result(), int(QDialog::Accepted));
    QCOMPARE(p->outputDataFormat(), quint8(b.dialog->formatGroup()->checkedId()));
    QCOMPARE(p->u8(ParamOffset::outputMode), quint8(onRequest ? 1 : 0));
    QCOMPARE(p->u16(ParamOffset::f_out), quint16(fOut));
}

void TstOptionsTest::incompleteAddressKeepsTheDialogOpen()
{
    Bench b(ptTELV);
    PParam *p = b.settings();
    p->setU8(ParamOffset::useTcp, 1);
    p->setBytes(ParamOffset::ipAddress, QByteArray("\x0a\x00\x00\x07", 4));
    const QByteArray before = p->bytes(0, 3072);
    b.open();
    b.dialog->show();
    // The validator lets an empty octet through while the operator types.
    QTest::keyClicks(b.ui().TELV_IP_Address_LE, QString());
    b.ui().TELV_IP_Address_LE->setText(QStringLiteral("10.0..7"));
    b.ui().allowAutoStart->setChecked(true);
    b.dialog->accept();
    QCOMPARE(b.prompts.boxes.size(), 1);
    QVERIFY(b.prompts.boxes.first().text.contains(QStringLiteral("IP address")));
    QVERIFY(b.dialog->isVisible());
    QCOMPARE(p->bytes(0, 3072), before);
    // Completed, it goes through.
    b.ui().TELV_IP_Address_LE->setText(QStringLiteral("10.0.1.7"));
    b.dialog->accept();
    QVERIFY(!b.dialog->isVisible());
    QCOMPARE(p->bytes(ParamOffset::ipAddress, 4), QByteArray("\x0a\x00\x01\x07", 4));
    QCOMPARE(p->u8(ParamOffset::allowAutoStart), quint8(1));
}

void TstOptionsTest::portNameThatDoesNotFit()
{
    // 40 characters leave no room for the zero byte in the 40-byte field.
    const QString longName = QStringLiteral("/dev/serial/by-id/usb-0123456789abcdefgh");
    QCOMPARE(longName.size(), 40);
    Bench b(ptTELV, {QStringLiteral("ttyUSB1"), longName});
    PParam *p = b.settings();
    b.open();
    enter(b, QStringLiteral("krySerial"), longName);
    enter(b, QStringLiteral("vistrelSerialBps_CB"), QStringLiteral("57600"));
    // The search does not start on another port than the one shown.
    b.ui().checkCOM1bps_Btn->click();
    QVERIFY(!b.dialog->isDetecting());
    QCOMPARE(b.prompts.boxes.size(), 1);
    QCOMPARE(p->text(ParamOffset::portName, 40), QStringLiteral("ttyUSB1"));
    b.dialog->accept();
    QCOMPARE(b.prompts.boxes.size(), 2);
    QVERIFY(b.prompts.boxes.at(1).text.contains(longName));
    QCOMPARE(b.dialog->result(), int(QDialog::Accepted));
    QCOMPARE(p->bytes(ParamOffset::portName, 40), text("ttyUSB1"));
    QCOMPARE(p->u8(ParamOffset::portBaudCode), quint8(6));
}

void TstOptionsTest::portListPoll()
{
    Bench b(ptTELV, {QStringLiteral("ttyS0"), QStringLiteral("ttyUSB1")});
    b.open();
    b.dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(b.dialog.get()));
    QComboBox *box = b.ui().krySerial;
    QCOMPARE(box->currentText(), QStringLiteral("ttyUSB1"));

    // An unchanged set leaves an open drop-down open over a few polls, a second apart. A
    // repeating timer keeps its schedule, so a poll that came late on a busy machine is followed
    // by a shorter gap: the gaps are judged together, with room for a late first poll.
    box->showPopup();
    QTRY_VERIFY_WITH_TIMEOUT(box->view()->isVisible(), 5000);
    const int polls = g_polls;
    QTRY_VERIFY_WITH_TIMEOUT(g_polls >= polls + 2, 10000);
    QVERIFY(box->view()->isVisible());
    for (int i = polls; i < polls + 2; ++i) {
        const qint64 gap = g_pollTimes.at(i) - g_pollTimes.at(i - 1);
        QVERIFY2(gap <= 5000, qPrintable(QString::number(gap)));
    }
    const qint64 span = g_pollTimes.at(polls + 1) - g_pollTimes.at(polls - 1);
    QVERIFY2(span >= 1400, qPrintable(QString::number(span)));
    box->hidePopup();

    // A new port is listed within about a second, the selection kept.
    g_ports = QStringList{QStringLiteral("ttyS0"), QStringLiteral("ttyUSB1"), QStringLiteral("ttyACM0")};
    QTRY_COMPARE_WITH_TIMEOUT(box->count(), 3, 5000);
    QCOMPARE(box->currentText(), QStringLiteral("ttyUSB1"));

    // The selected port vanishes: no selection, and OK keeps the stored name.
    g_ports = QStringList{QStringLiteral("ttyS0")};
    QTRY_COMPARE_WITH_TIMEOUT(box->count(), 1, 5000);
    QCOMPARE(box->currentIndex(), -1);
    b.dialog->accept();
    QCOMPARE(b.settings()->text(ParamOffset::portName, 40), QStringLiteral("ttyUSB1"));
}

void TstOptionsTest::baudDetection_data()
{
    QTest::addColumn<int>("edition");
    QTest::addColumn<int>("link");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("baud");
    // The device answers at 9600: the search tries the chosen 115200 and then 4800 first.
    QTest::newRow("found at 9600") << int(ptINS) << 0 << "" << true
                                   << "Serial port baud rate 9600 was successfully determined!" << "9600";
    QTest::newRow("found while the record selects TCP") << int(ptTELV) << 1 << "" << true
                                                        << "Serial port baud rate 9600 was successfully determined!"
                                                        << "9600";
    QTest::newRow("silent device") << int(ptINS) << 0 << "0xC3:silence*always" << false
                                   << "Cannot determine serial port baud rate!" << "115200";
    QTest::newRow("port that does not open") << int(ptINS) << 0 << "no port" << false
                                             << "Cannot determine serial port baud rate!" << "115200";
}

void TstOptionsTest::baudDetection()
{
    QFETCH(int, edition);
    QFETCH(int, link);
    QFETCH(QString, fault);
    QFETCH(bool, ok);
    QFETCH(QString, message);
    QFETCH(QString, baud);
    kernelfixture::DeviceHosts hosts;
    bool started = false;
    TestDeviceHost *host = hosts.start(Transport::Pty, &started);
    QVERIFY(started);
    host->configure([](TestDeviceEngine &e) { e.setLineRateCode(2); });
    if (fault.startsWith(QLatin1String("0x"))) {
        QString error;
        QVERIFY2(kernelfixture::addFault(*host, fault, &error), qPrintable(error));
    }
    const QString port = fault == QLatin1String("no port") ? QStringLiteral("/dev/telv-no-such-port") : host->slaveName();
    Bench b(edition, {QStringLiteral("ttyS0"), port});
    // Each try opens the port afresh; the kernel's own tests time the port's settling pauses and
    // the 300 ms a try waits for its answer. A silent device answers no try, however long.
    b.window->kernel()->setSettleBound(kernelfixture::kShortSettleMs);
    OptionsTest::setPortPollBound(kShortPollMs);
    if (!ok)
        b.window->kernel()->setReplyBound(kSilentTryMs);
    PParam *p = b.settings();
    p->setU8(ParamOffset::useTcp, quint8(link));
    p->setU8(ParamOffset::portBaudCode, 9);
    b.open();
    b.dialog->show();
    enter(b, QStringLiteral("krySerial"), port);
    enter(b, QStringLiteral("vistrelSerialBps_CB"), QStringLiteral("115200"));

    b.ui().checkCOM1bps_Btn->click();
    // The port and the code are stored before the search.
    QCOMPARE(p->text(ParamOffset::portName, 40), port);
    Ui_OptionsTest &u = b.ui();
    const QList<QWidget *> searchWidgets{u.krySerialLabel, u.krySerial, u.vistrelSerialBps_LB, u.vistrelSerialBps_CB,
                                         u.checkCOM1bps_Btn, u.buttonBox};
    if (b.dialog->isDetecting()) {
        for (QWidget *w : searchWidgets)
            QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
        // Neither Escape nor the close button ends the dialog under the search.
        b.dialog->close();
        QVERIFY(b.dialog->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!b.dialog->isDetecting(), 30000);
    }
    QCOMPARE(b.prompts.boxes.size(), 1);
    QCOMPARE(b.prompts.boxes.first().title, ok ? QStringLiteral("Information") : QStringLiteral("Error"));
    QCOMPARE(b.prompts.boxes.first().text, message);
    QCOMPARE(u.vistrelSerialBps_CB->currentText(), baud);
    QCOMPARE(p->u8(ParamOffset::portBaudCode), PParam::baudCode(baud));
    QCOMPARE(p->u8(ParamOffset::useTcp), quint8(link));
    QVERIFY(!b.window->kernel()->isDeviceConnected());
    for (QWidget *w : searchWidgets)
        QVERIFY2(w->isEnabled(), qPrintable(w->objectName()));
    if (ok)
        QVERIFY(host->count(0xC3) >= 1);
    // The poll is back.
    g_ports << QStringLiteral("ttyACM0");
    QTRY_COMPARE_WITH_TIMEOUT(u.krySerial->count(), 3, 5000);
    // What the search stored stays when the operator cancels.
    b.dialog->reject();
    QCOMPARE(p->u8(ParamOffset::portBaudCode), PParam::baudCode(baud));
    hosts.release();
}

void TstOptionsTest::packetSelectorOnClick()
{
    Bench b(ptIMU);
    PParam *p = b.settings();
    p->setU8(ParamOffset::outputDataFormat, 74);
    p->setU8(ParamOffset::vapkPacketCode, 0xA4);
    b.open();
    b.dialog->show();
    // Loading checks the button without opening the selector.
    QVERIFY(b.ui().odfVAPK->isChecked());
    QVERIFY(b.prompts.dialogsShown.isEmpty());

    // Clicked while checked: the selector opens on the settings record; its OK stores there.
    b.prompts.dialogResults = {1};
    b.prompts.onDialog = [](QDialog *d) {
        auto *selector = qobject_cast<VAPK_PacketSelector *>(d);
        QVERIFY(selector);
        selector->form()->GyroHR_ChB->setChecked(true);
        selector->form()->Temperature_ChB->setChecked(true);
        selector->accept();
    };
    QTest::mouseClick(b.ui().odfVAPK, Qt::LeftButton);
    QCOMPARE(b.prompts.dialogsShown, QStringList{"VAPK_PacketSelector"});
    // Accelerometer (loaded from 0xA4), gyro and temperature: 0xAC + 1.
    QCOMPARE(p->u8(ParamOffset::vapkPacketCode), quint8(0xAD));

    // Another format and back: each click opens it again. Cancel keeps the code, even when
    // the test options are cancelled after the packet selector's OK.
    b.prompts.onDialog = nullptr;
    QTest::mouseClick(b.ui().odfIMUGAData, Qt::LeftButton);
    QCOMPARE(b.prompts.dialogsShown.size(), 1);
    QTest::mouseClick(b.ui().odfVAPK, Qt::LeftButton);
    QCOMPARE(b.prompts.dialogsShown.size(), 2);
    b.dialog->reject();
    QCOMPARE(p->u8(ParamOffset::vapkPacketCode), quint8(0xAD));
}

QTEST_MAIN(TstOptionsTest)
#include "tst_optionstest.moc"

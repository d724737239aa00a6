// The CAN message-set groups of the devices options dialog, driven by clicks against the test
// device over TCP: the type lists, the information lines, the standard sets, writing and
// reading each port's set, and ".ucan" files.

#include "decoding/pdata.h"
#include "dialogs/can_2_messagesetassistant.h"
#include "dialogs/optionsdevices.h"
#include "dialogs/optionsdevicesform.h"
#include "tests/dialogs/dialogfixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace appfixture;
using namespace dialogfixture;
using namespace kernelfixture;

namespace {

// One port's group of widgets, by its number.
struct Group
{
    // Devices::group() fills this struct by position, so the order here must match its two
    // initialiser lists. Write and read share one type, and so do the six tool buttons: swapping
    // two of them still compiles and makes a test click the wrong button.
    QComboBox *bps;
    QTreeWidget *tree;
    QListWidget *list;
    QGroupBox *box;
    QPushButton *write, *read;
    QToolButton *clear, *clearItem, *up, *down, *load, *save;
    QLabel *info;
    QCheckBox *standard;
};

// The options dialog of one device type, shown on its CAN tab, with the desk it runs on. Without a
// device host a case works on the widgets and files alone.
struct Devices
{
    // Declared before the dialog and so destroyed after it: the dialog is given the desk's kernel
    // and window and must not outlive them.
    Desk desk;
    std::unique_ptr<OptionsDevices> dialog;
    Devices(int type, TestDeviceHost *device = nullptr) : desk(type, device)
    {
        // This comes before the dialog is made, so that it is built with the setting already in
        // place.
        transmitOwnCanSets(*desk.settings());
        dialog = std::make_unique<OptionsDevices>(desk.kernel(), &desk.window);
        QObject::connect(dialog.get(), &OptionsDevices::info, &desk.window, &MainWindow::showInfo);
        dialog->show();
        Ui_OptionsDevices &u = *dialog->form();
        u.optionsDeviceTabs->setCurrentWidget(u.CAN_COM_Tab);
    }
    // Turns to the port's tab besides returning its widgets, so the group asked for last is the
    // one in front. An earlier Group stays usable, as it holds plain pointers into a form that
    // lives as long as the dialog. Any number but 2 gives CAN1.
    Group group(int port)
    {
        Ui_OptionsDevices &u = *dialog->form();
        if (port == 2) {
            u.CAN_Adapter_Tabs->setCurrentIndex(1);
            return {u.CAN_2_Bps_CB, u.CAN_2_MessSet_DataTypes_TW, u.CAN_2_MessSet_SelectedDataTypes_LW,
                    u.CAN_2_MessageSet_GB, u.CAN_2_MessSet_Write_PB, u.CAN_2_MessSet_Read_PB, u.CAN_2_MessSet_Clear_PB,
                    u.CAN_2_MessSet_ClearItem_PB, u.CAN_2_MessSet_Up_PB, u.CAN_2_MessSet_Down_PB,
                    u.CAN_2_MessSet_LoadFromFile_PB, u.CAN_2_MessSet_SaveToFile_PB, u.CAN_2_MessSet_Info_LB,
                    u.regular_CAN_2_Message_ChB};
        }
        u.CAN_Adapter_Tabs->setCurrentIndex(0);
        return {u.CAN_1_Bps_CB, u.CAN_1_MessSet_DataTypes_TW, u.CAN_1_MessSet_SelectedDataTypes_LW,
                u.CAN_1_MessageSet_GB, u.CAN_1_MessSet_Write_PB, u.CAN_1_MessSet_Read_PB, u.CAN_1_MessSet_Clear_PB,
                u.CAN_1_MessSet_ClearItem_PB, u.CAN_1_MessSet_Up_PB, u.CAN_1_MessSet_Down_PB,
                u.CAN_1_MessSet_LoadFromFile_PB, u.CAN_1_MessSet_SaveToFile_PB, u.CAN_1_MessSet_Info_LB,
                u.regular_CAN_1_Message_ChB};
    }
    // Both arms of the conditional need one type, hence the cast to the base. The pointer is
    // const: tests change a set through the widgets and use this to look at the outcome.
    const CAN_MessageSetAssistant *assistant(int port) const
    {
        return port == 2 ? static_cast<const CAN_MessageSetAssistant *>(dialog->can2Assistant())
                         : dialog->can1Assistant();
    }
};

// Sets the check state on the item directly, without a mouse click. The order of calls matters,
// because a newly ticked type goes to the end of the set: 10 and then 3 is written as 0A 03. A
// failing QVERIFY2 leaves only this function; the calling test runs on with the failure recorded.
void tick(const Group &g, quint8 type, bool on = true)
{
    QTreeWidgetItem *item = idItem(g.tree, type);
    QVERIFY2(item, qPrintable(QString("no row for type %1").arg(type)));
    item->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
}

} // namespace

// A slot with a _data twin runs once a row, and cleanup() follows each run. The dialog is a local
// of the slot while the device host is a member, which fixes the teardown: the dialog goes first,
// the host after it.
class TstCanMessageSetAssistant : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void typeList_data();
    void typeList();
    void informationLine_data();
    void informationLine();
    void standardSet_data();
    void standardSet();
    void listEditing();
    void writeAndRead_data();
    void writeAndRead();
    void failureSaysWhy_data();
    void failureSaysWhy();
    void secondClickInsideTheOpen_data();
    void secondClickInsideTheOpen();
    void saveAndLoad();
    void badFiles_data();
    void badFiles();

private:
    // Returns the state instead of checking it, so that the caller's own QVERIFY ends the test;
    // one in here would only leave this helper.
    bool startDevice();

    DeviceHosts m_hosts;
    // Points at a host held by m_hosts, so it is usable only from a start until the next
    // cleanup().
    TestDeviceHost *m_device = nullptr;
};

// Only the cases that talk to the device start one: a host is a thread and a server of its own.
bool TstCanMessageSetAssistant::startDevice()
{
    m_device = m_hosts.start(TestDeviceHost::Transport::Tcp);
    return m_device->isRunning();
}

// Qt Test calls this after a failed run too, so the counts, faults and sets of one row's device
// never reach the next row.
void TstCanMessageSetAssistant::cleanup()
{
    m_hosts.release();
    m_device = nullptr;
}

void TstCanMessageSetAssistant::typeList_data()
{
    QTest::addColumn<int>("type");
    // The name expected for type 9, the entry that differs between these device types.
    QTest::addColumn<QString>("ninth");
    QTest::newRow("TELV: altitude") << 117 << "Altitude";
    QTest::newRow("WS: heave") << 107 << "Heave";
    QTest::newRow("Ondrel: heave/altitude") << 226 << "Heave/Altitude";
    QTest::newRow("Solvane: none") << 173 << "";
}

void TstCanMessageSetAssistant::typeList()
{
    QFETCH(int, type);
    QFETCH(QString, ninth);
    Devices d(type);
    const Group g = d.group(1);
    QCOMPARE(g.tree->headerItem()->text(0), QStringLiteral("Description"));
    QCOMPARE(g.tree->headerItem()->text(1), QStringLiteral("Id"));
    // Flat: one checkable row a type, no categories.
    QTreeWidgetItem *orientation = idItem(g.tree, 3);
    // Ends the test on a missing row before the pointer is used.
    QVERIFY(orientation);
    QVERIFY(!orientation->parent());
    QCOMPARE(orientation->text(0), QStringLiteral("Orientation"));
    QCOMPARE(orientation->checkState(0), Qt::Unchecked);
    QVERIFY(idItem(g.tree, 10));
    QCOMPARE(idItem(g.tree, 10)->text(0), QStringLiteral("Time information"));
    QTreeWidgetItem *nine = idItem(g.tree, 9);
    // A missing row reads as an empty name here, and the id check below then passes by its
    // fallback. So this comparison alone decides whether the row may be absent.
    QCOMPARE(nine ? nine->text(0) : QString(), ninth);
    QCOMPARE(nine ? nine->text(1) : QString("0x09"), QStringLiteral("0x09"));
}

void TstCanMessageSetAssistant::informationLine_data()
{
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("bps");
    QTest::addColumn<QList<quint8>>("types");
    QTest::addColumn<QString>("line");
    // Each type takes 16 bytes, and the rate is the bit rate divided by 128 bits a type, rounded
    // down. Six types at 250K give 96 bytes and 250000 / 768 = 325Hz; thirteen at 1M give 208
    // bytes and 1000000 / 1664 = 600Hz. With nothing chosen the rate is 0Hz, not a division by
    // zero.
    QTest::newRow("CAN1, none at 250K") << 1 << "250K" << QList<quint8>{}
                                        << "Chosen 0 bytes. Max data rate is 0Hz at 250K";
    QTest::newRow("CAN1, six at 250K") << 1 << "250K" << QList<quint8>{0, 1, 2, 3, 4, 5}
                                       << "Chosen 96 bytes. Max data rate is 325Hz at 250K";
    QTest::newRow("CAN2, thirteen at 1M") << 2 << "1M" << QList<quint8>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}
                                          << "Chosen 208 bytes. Max data rate is 600Hz at 1M";
}

void TstCanMessageSetAssistant::informationLine()
{
    QFETCH(int, port);
    QFETCH(QString, bps);
    QFETCH(QList<quint8>, types);
    QFETCH(QString, line);
    Devices d(117);
    const Group g = d.group(port);
    // No row expects 10K, so choosing the row's bit rate later is a real change; a combo box does
    // not signal when its current entry is set again.
    g.bps->setCurrentText(QStringLiteral("10K"));
    for (quint8 t : types)
        tick(g, t);
    // A change of bit rate alone rebuilds the line.
    g.bps->setCurrentText(bps);
    QCOMPARE(g.info->text(), line);
}

void TstCanMessageSetAssistant::standardSet_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QList<quint8>>("set");
    QTest::newRow("Solvane") << 173 << QList<quint8>{0, 1, 2, 3, 10};
    QTest::newRow("TELV: all thirteen") << 117 << QList<quint8>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
}

void TstCanMessageSetAssistant::standardSet()
{
    QFETCH(int, type);
    QFETCH(QList<quint8>, set);
    Devices d(type);
    const Group g = d.group(1);
    // Starts from a free group, so that checking the box below is a change, and gives it a set of
    // its own that the standard one has to replace.
    g.standard->setChecked(false);
    tick(g, 1);
    g.bps->setCurrentText(QStringLiteral("500K"));
    g.standard->setChecked(true);
    // While the standard set is on, the group shows it but cannot be edited.
    QVERIFY(!g.box->isEnabled());
    QCOMPARE(d.assistant(1)->selection().ids(), set);
    QCOMPARE(checkedIds(g.tree), set);
    QCOMPARE(listed(g.list).size(), set.size());
    // Integer division, as in the line itself: five types give 80 bytes and 500000 / 640 = 781Hz,
    // thirteen give 208 bytes and 300Hz. Both sets have types, so the divisor is not zero.
    QCOMPARE(g.info->text(), QStringLiteral("Chosen %1 bytes. Max data rate is %2Hz at 500K")
                                 .arg(16 * set.size())
                                 .arg(500000 / (128 * set.size())));
    // Switching the standard set off frees the group and keeps the set for editing.
    g.standard->setChecked(false);
    QVERIFY(g.box->isEnabled());
    QCOMPARE(d.assistant(1)->selection().ids(), set);
    QVERIFY(d.desk.prompts.boxes.isEmpty());
}

void TstCanMessageSetAssistant::listEditing()
{
    Devices d(117);
    const Group g = d.group(2);
    tick(g, 3);
    tick(g, 0);
    tick(g, 10);
    // The list keeps the order of ticking, 3, 0, 10, not the order of the ids.
    QCOMPARE(listed(g.list), (QStringList{"Orientation", "Angular rates", "Time information"}));
    // Rows count from 0, so this picks "Angular rates", id 0, and Up then moves it above id 3.
    clickRow(g.list, 1);
    QTest::mouseClick(g.up, Qt::LeftButton);
    QCOMPARE(d.assistant(2)->selection().ids(), (QList<quint8>{0, 3, 10}));
    // No row is clicked again after Up. That 0 is the one removed shows that the selection moved
    // along with its entry.
    QTest::mouseClick(g.clearItem, Qt::LeftButton);
    QCOMPARE(d.assistant(2)->selection().ids(), (QList<quint8>{3, 10}));
    // The entry that follows the removed one becomes current, and the removed type loses its tick
    // in the tree.
    QCOMPARE(d.assistant(2)->selection().currentId(), quint8(3));
    QCOMPARE(checkedIds(g.tree), (QList<quint8>{3, 10}));
    QTest::mouseClick(g.clear, Qt::LeftButton);
    QVERIFY(d.assistant(2)->selection().ids().isEmpty());
    QVERIFY(checkedIds(g.tree).isEmpty());
    // The other port's group is its own.
    QVERIFY(d.assistant(1)->selection().ids().isEmpty());
    QVERIFY(d.desk.prompts.boxes.isEmpty());
}

void TstCanMessageSetAssistant::writeAndRead_data()
{
    QTest::addColumn<int>("port");
    QTest::addColumn<int>("writeCode");
    QTest::addColumn<int>("readCode");
    // The command a write to the other port would use; its count must stay at zero.
    QTest::addColumn<int>("otherWrite");
    QTest::newRow("CAN1") << 1 << 0x98 << 0x99 << 0xB9;
    QTest::newRow("CAN2") << 2 << 0xB9 << 0xBA << 0x98;
}

void TstCanMessageSetAssistant::writeAndRead()
{
    QFETCH(int, port);
    QFETCH(int, writeCode);
    QFETCH(int, readCode);
    QFETCH(int, otherWrite);
    QVERIFY(startDevice());
    Devices d(117, m_device);
    const Group g = d.group(port);
    tick(g, 10);
    tick(g, 3);
    QTest::mouseClick(g.write, Qt::LeftButton);
    // Waits for the exchange with the device, which goes on after the click. The whole list of
    // messages is compared, so an additional box fails the test as well.
    QTRY_COMPARE_WITH_TIMEOUT(d.desk.prompts.texts(),
                              QStringList{"CAN message configuration was successfully written to device!"}, 10000);
    // The device holds one byte a type in the order of ticking, 10 and then 3, without a count and
    // unsorted.
    QCOMPARE(port == 1 ? m_device->can1() : m_device->can2(), QByteArray::fromHex("0A03"));
    QCOMPARE(m_device->count(writeCode), 1);
    QCOMPARE(m_device->count(otherWrite), 0);
    // The dialog opened the link for this write and has closed it again; the read below opens its
    // own.
    QVERIFY(!d.desk.kernel()->isDeviceConnected());

    // The device's set replaces the group's on a read.
    m_device->configure([port](TestDeviceEngine &e) {
        if (port == 1)
            e.setCan1(QByteArray::fromHex("000C"));
        else
            e.setCan2(QByteArray::fromHex("000C"));
    });
    QTest::mouseClick(g.read, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(d.desk.prompts.texts().size(), 2, 10000);
    QCOMPARE(d.desk.prompts.texts().last(), QStringLiteral("CAN message configuration was successfully read from device!"));
    QCOMPARE(m_device->count(readCode), 1);
    // 00 0C are the types 0 and 12. Nothing of the written 10 and 3 is left in the set, the list
    // or the ticks.
    QCOMPARE(d.assistant(port)->selection().ids(), (QList<quint8>{0, 12}));
    QCOMPARE(listed(g.list), (QStringList{"Angular rates", "GNSS info"}));
    QCOMPARE(checkedIds(g.tree), (QList<quint8>{0, 12}));
}

void TstCanMessageSetAssistant::failureSaysWhy_data()
{
    QTest::addColumn<QString>("fault");  // a rule of the test device's
    QTest::addColumn<bool>("write");     // Write to device; otherwise Read from device
    // The port is known only once the device runs, so %1 is filled in when the texts are compared.
    QTest::addColumn<QString>("cause");  // the start of what follows the window's text; %1: the port
    QTest::addColumn<bool>("wentOut");   // the set reached the device: it may hold it
    QTest::newRow("read: silent device")
        << "0x99:silence" << false << "No answer from 127.0.0.1 port %1 within " << false;
    QTest::newRow("write: link closed within the acknowledgement")
        << "0x98:disconnect=3" << true << "The link to 127.0.0.1 port %1 was closed by the device" << true;
}

// A read or write that fails says why after the window's text, and a write whose set went out
// that the device may hold it all the same.
void TstCanMessageSetAssistant::failureSaysWhy()
{
    QFETCH(QString, fault);
    QFETCH(bool, write);
    QFETCH(QString, cause);
    QFETCH(bool, wentOut);
    QVERIFY(startDevice());
    QString error;
    // The rule is in place before the click, so the first request already meets it.
    QVERIFY2(addFault(*m_device, fault, &error), qPrintable(error));
    Devices d(117, m_device);
    const Group g = d.group(1);
    // Gives the group a set, which a failed read must leave as it was.
    tick(g, 5);
    QElapsedTimer clock;
    // Started before the click, so that time spent inside the click counts too.
    clock.start();
    QTest::mouseClick(write ? g.write : g.read, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(d.desk.prompts.texts().size(), 1, 15000);
    const QString text = d.desk.prompts.texts().first();
    const QString lead = write ? QStringLiteral("Cannot write CAN message configuration to device!")
                               : QStringLiteral("Cannot read CAN message configuration from device!");
    // Checks only the start of the cause; what follows, such as the length of the wait, is left
    // open.
    QVERIFY2(text.startsWith(lead + QLatin1Char('\n') + cause.arg(m_device->port())), qPrintable(text));
    // Works both ways: the warning has to appear when the set went out and has to be missing when
    // it did not.
    QCOMPARE(text.contains(QLatin1String("may hold the new list")), wentOut);
    QCOMPARE(d.desk.prompts.boxes.first().title, QStringLiteral("Error"));
    if (!write) {
        // A silent device is given up at the reply's bound, not sooner.
        QVERIFY2(clock.elapsed() >= 1000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(d.assistant(1)->selection().ids(), QList<quint8>{5});
    }
    // The kernel may still be busy when the message appears. Waiting here keeps the dialog from
    // being torn down in the middle of an exchange.
    QTRY_VERIFY_WITH_TIMEOUT(!d.desk.kernel()->isDeviceBusy(), 5000);
}

void TstCanMessageSetAssistant::secondClickInsideTheOpen_data()
{
    QTest::addColumn<QString>("second"); // "read": CAN1's again, "CAN2", "models": the GNSS list
    // The command the second button would send. For "read" it is the same as the first click's,
    // which changes how it is counted below.
    QTest::addColumn<int>("secondCode");
    QTest::newRow("Read from device twice") << "read" << 0x99;
    QTest::newRow("the other port's Read") << "CAN2" << 0xBA;
    QTest::newRow("the receiver models' list") << "models" << 0xA0;
}

// A second device button clicked while the serial link still opens for CAN1's read: the link is
// not opened again under the read's feet, which ends whole, and nothing of the second goes out.
void TstCanMessageSetAssistant::secondClickInsideTheOpen()
{
    QFETCH(QString, second);
    QFETCH(int, secondCode);
    // Not startDevice(), which starts a TCP device: this case needs the serial link.
    m_device = m_hosts.start(TestDeviceHost::Transport::Pty);
    QVERIFY2(m_device->isRunning(), qPrintable(m_device->errorString()));
    m_device->configure([](TestDeviceEngine &e) { e.setCan1(QByteArray::fromHex("000C")); });
    Devices d(117, m_device);
    const Group g = d.group(1);
    Ui_OptionsDevices &u = *d.dialog->form();
    // The buttons are cast to their common base to give the conditional one type. The CAN2 button
    // is clicked although CAN1's tab is in front.
    QAbstractButton *button = second == QLatin1String("read")   ? static_cast<QAbstractButton *>(g.read)
                              : second == QLatin1String("CAN2") ? static_cast<QAbstractButton *>(u.CAN_2_MessSet_Read_PB)
                                                                : static_cast<QAbstractButton *>(u.GNSSModelsList_Button);
    bool greyInside = false;
    QObject inside;
    // Runs while the link is opening. The grey state is taken before the second click, so it is
    // the work of the first click alone.
    const auto clicked = insideNextOpen(*d.desk.kernel(), &inside, [&] {
        greyInside = !button->isEnabled() && !u.GNSSModels_ComboBox->isEnabled() && !g.write->isEnabled();
        QTest::mouseClick(button, Qt::LeftButton);
    });
    QTest::mouseClick(g.read, Qt::LeftButton);
    // There is no wait before this check, so the opening has to happen within the mouseClick call.
    // Had the callback not run, the checks below would pass without a second click.
    QVERIFY(*clicked);
    QVERIFY(greyInside);
    QTRY_COMPARE_WITH_TIMEOUT(d.desk.prompts.texts(),
                              QStringList{"CAN message configuration was successfully read from device!"}, 15000);
    QTRY_VERIFY_WITH_TIMEOUT(!d.desk.kernel()->isDeviceBusy(), 5000);
    QCOMPARE(d.assistant(1)->selection().ids(), (QList<quint8>{0, 12}));
    // For the "read" row this is the check that the second click sent nothing: two requests would
    // count 2. The other rows need the zero count below.
    QCOMPARE(m_device->count(0x99), 1);
    if (secondCode != 0x99)
        QCOMPARE(m_device->count(secondCode), 0);
    QVERIFY(!d.desk.kernel()->isDeviceConnected());
    // The buttons and the models' list were grey only for the time of the read.
    QVERIFY(button->isEnabled());
    QVERIFY(u.GNSSModels_ComboBox->isEnabled());
}

void TstCanMessageSetAssistant::saveAndLoad()
{
    Devices d(117);
    const Group g2 = d.group(2);
    tick(g2, 7);
    tick(g2, 8);
    const QString file = d.desk.folder.file(QStringLiteral("set.ucan"));
    // Queues the answer to the next file dialog. With no name queued the dialog counts as
    // cancelled, which is used further down.
    d.desk.prompts.fileNames << file;
    QTest::mouseClick(g2.save, Qt::LeftButton);
    QCOMPARE(d.desk.prompts.texts(), QStringList{"CAN message configuration was successfully saved!"});
    const QString offered = d.desk.prompts.filePaths.first();
    const QString folder = PData::getDefaultDataFolder();
    // The offered name carries the time of saving, so its shape is checked and not its value. The
    // pattern is anchored at both ends: the name has no extension.
    QVERIFY2(QRegularExpression(QStringLiteral("^CAN2_Message_Config-\\d{4}-\\d\\d-\\d\\d-\\d\\d-\\d\\d-\\d\\d$"))
                 .match(offered.mid(folder.size()))
                 .hasMatch() && offered.startsWith(folder),
             qPrintable(offered));
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // A count of four bytes, highest first, then one byte a type: 00000002, 07, 08.
    QCOMPARE(f.readAll(), QByteArray::fromHex("000000020708"));

    // A set saved from one port loads into the other.
    const Group g1 = d.group(1);
    d.desk.prompts.fileNames << file;
    QTest::mouseClick(g1.load, Qt::LeftButton);
    QCOMPARE(d.desk.prompts.texts().last(), QStringLiteral("CAN message configuration was successfully loaded!"));
    // Loading offers the folder alone, without a file name.
    QCOMPARE(d.desk.prompts.filePaths.last(), folder);
    QCOMPARE(d.assistant(1)->selection().ids(), (QList<quint8>{7, 8}));
    QCOMPARE(checkedIds(g1.tree), (QList<quint8>{7, 8}));

    // A cancelled dialog does nothing; an unwritable place is told.
    QTest::mouseClick(g1.save, Qt::LeftButton);
    // Still the two boxes of the save and the load. The path checked next shows that the dialog
    // did open, for CAN1 this time.
    QCOMPARE(d.desk.prompts.boxes.size(), 2);
    QVERIFY(d.desk.prompts.filePaths.last().contains(QStringLiteral("CAN1_Message_Config-")));
    d.desk.prompts.fileNames << d.desk.folder.file(QStringLiteral("missing/folder/x.ucan"));
    QTest::mouseClick(g1.save, Qt::LeftButton);
    QCOMPARE(d.desk.prompts.texts().last(), QStringLiteral("Cannot save CAN message configuration!"));
}

void TstCanMessageSetAssistant::badFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Three bytes, so the file ends within its four-byte count.
    QTest::newRow("inside the count") << QByteArray::fromHex("000000");
    // The count says 3, but only the types 1 and 2 follow.
    QTest::newRow("count above its types") << QByteArray::fromHex("000000030102");
}

void TstCanMessageSetAssistant::badFiles()
{
    QFETCH(QByteArray, bytes);
    Devices d(117);
    const Group g = d.group(1);
    tick(g, 4);
    const QString file = d.desk.folder.file(QStringLiteral("bad.ucan"));
    // Without this check a file that was never written would also fail to load, and the test would
    // pass for the wrong reason.
    QVERIFY(writeFile(file, bytes));
    d.desk.prompts.fileNames << file;
    QTest::mouseClick(g.load, Qt::LeftButton);
    // The message, then why the file was refused.
    QCOMPARE(d.desk.prompts.texts().size(), 1);
    QVERIFY2(d.desk.prompts.texts().first().startsWith(QStringLiteral("Cannot load CAN message configuration!\n")),
             qPrintable(d.desk.prompts.texts().first()));
    // A refused file leaves the set as it was, without even the types that could be read from it.
    QCOMPARE(d.assistant(1)->selection().ids(), QList<quint8>{4});
}

QTEST_MAIN(TstCanMessageSetAssistant)
#include "tst_canmessagesetassistant.moc"

// The user-defined-data composer driven by clicks against the test device over TCP: ticking,
// the list buttons, the information line, writing and reading the list, and ".udd" files.

#include "decoding/pdata.h"
#include "dialogs/optionsuserdefineddata.h"
#include "dialogs/optionsuserdefineddataform.h"
#include "options/itemlistfile.h"
#include "tests/dialogs/dialogfixture.h"

#include <QAction>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace appfixture;
using namespace dialogfixture;
using namespace kernelfixture;

namespace {

// Said after a failed Write whose list went out.
const QString kMayHoldList = QStringLiteral(
    "The device did not confirm the write and may hold the new list, or part of it: read it back before "
    "relying on it.");

// Sizes of the catalogue: 7 "Orientation angles" 6, 8 "Orientation angles HR" 12, 9
// "Quaternion of orientation" 8, 16 "Position" 12, 21 "Heave velocity" 2, 32 "Gyro data" 6.
struct Composer
{
    Desk desk;
    std::unique_ptr<OptionsUserDefinedData> dialog;
    Composer(int type, TestDeviceHost *device = nullptr) : desk(type, device)
    {
        dialog = std::make_unique<OptionsUserDefinedData>(desk.kernel(), &desk.window);
        QObject::connect(dialog.get(), &OptionsUserDefinedData::info, &desk.window, &MainWindow::showInfo);
        dialog->show();
    }
    Ui_OptionsUserDefinedData &ui() { return *dialog->form(); }
    void tick(quint8 id, bool on = true)
    {
        QTreeWidgetItem *item = idItem(ui().dataTypes_TW, id);
        QVERIFY2(item, qPrintable(QString("no row for id %1").arg(id)));
        item->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
    }
    QList<quint8> ids() const { return dialog->selection().ids(); }
    QStringList names() { return listed(ui().selectedDataTypes_LW); }
};

} // namespace

class TstOptionsUserDefinedData : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void form();
    void treeOfEdition();
    void tickingBuildsTheList();
    void listButtons_data();
    void listButtons();
    void informationLine();
    void writeToDevice();
    void readFromDevice();
    void silentDevice_data();
    void silentDevice();
    void writeFailureSaysWhy_data();
    void writeFailureSaysWhy();
    void secondClickInsideTheOpen_data();
    void secondClickInsideTheOpen();
    void closedDuringItsExchange_data();
    void closedDuringItsExchange();
    void saveAndLoad_data();
    void saveAndLoad();
    void cancelledFileDialogs();
    void badFiles_data();
    void badFiles();
    void unwritableFolder();
    void commandOpensComposer();

private:
    bool startDevice();

    DeviceHosts m_hosts;
    TestDeviceHost *m_device = nullptr;
};

// Only the cases that talk to the device start one: a host is a thread and a server of its own.
bool TstOptionsUserDefinedData::startDevice()
{
    m_device = m_hosts.start(TestDeviceHost::Transport::Tcp);
    return m_device->isRunning();
}

void TstOptionsUserDefinedData::cleanup()
{
    m_hosts.release();
    m_device = nullptr;
}

void TstOptionsUserDefinedData::form()
{
    QVERIFY(startDevice());
    Composer c(117);
    QCOMPARE(c.dialog->windowTitle(), QStringLiteral("User defined data"));
    QCOMPARE(c.dialog->size(), QSize(750, 550));
    QCOMPARE(c.ui().write_PB->text(), QStringLiteral("Write to device"));
    QCOMPARE(c.ui().read_PB->text(), QStringLiteral("Read from device"));
    QCOMPARE(c.ui().dataTypes_TW->headerItem()->text(0), QStringLiteral("Description"));
    QCOMPARE(c.ui().dataTypes_TW->headerItem()->text(2), QStringLiteral("Bytes"));
    // The serial link's line shows; a TCP link has no baud rate to speak of.
    QVERIFY(c.ui().info_LB->isVisible());
    Composer tcp(117, m_device);
    QVERIFY(!tcp.ui().info_LB->isVisible());
    QCOMPARE(tcp.ui().info_LB->text(), QStringLiteral("Chosen 0 bytes. Max data rate is 200Hz at 115200bps"));
}

void TstOptionsUserDefinedData::treeOfEdition()
{
    Composer c(60);
    QTreeWidget *tree = c.ui().dataTypes_TW;
    QCOMPARE(topLevelTexts(tree), (QStringList{"Time data", "Orientation data", "Sensors data", "Service data"}));
    QTreeWidgetItem *angles = idItem(tree, 7);
    QVERIFY(angles);
    QCOMPARE(angles->parent()->text(0), QStringLiteral("Orientation data"));
    QCOMPARE(angles->text(0), QStringLiteral("Orientation angles"));
    QCOMPARE(angles->text(1), QStringLiteral("0x07"));
    QCOMPARE(angles->text(2), QStringLiteral("6"));
    QCOMPARE(angles->checkState(0), Qt::Unchecked);
    // Categories carry no check box and no id.
    QCOMPARE(tree->topLevelItem(0)->data(0, Qt::CheckStateRole), QVariant());
    // Position is navigation data, which the IMU edition does not offer.
    QVERIFY(!idItem(tree, 16));
}

void TstOptionsUserDefinedData::tickingBuildsTheList()
{
    Composer c(117);
    c.tick(8);
    c.tick(7);
    c.tick(32);
    QCOMPARE(c.ids(), (QList<quint8>{8, 7, 32}));
    QCOMPARE(c.names(), (QStringList{"Orientation angles HR", "Orientation angles", "Gyro data"}));
    QCOMPARE(c.dialog->selection().currentId(), quint8(32));
    QCOMPARE(c.ui().selectedDataTypes_LW->currentItem()->text(), QStringLiteral("Gyro data"));
    // Unticking takes the id out wherever it stands.
    c.tick(7, false);
    QCOMPARE(c.ids(), (QList<quint8>{8, 32}));
    QCOMPARE(c.names(), (QStringList{"Orientation angles HR", "Gyro data"}));
    QVERIFY(c.desk.prompts.boxes.isEmpty());
}

void TstOptionsUserDefinedData::listButtons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("row"); // row clicked first; -1 none (the last ticked is current)
    QTest::addColumn<QList<quint8>>("ids");
    QTest::addColumn<int>("current"); // 255 none
    QTest::newRow("up the middle") << "up_PB" << 1 << QList<quint8>{8, 7, 32} << 8;
    QTest::newRow("up the first") << "up_PB" << 0 << QList<quint8>{7, 8, 32} << 7;
    QTest::newRow("down the middle") << "down_PB" << 1 << QList<quint8>{7, 32, 8} << 8;
    QTest::newRow("down the last") << "down_PB" << 2 << QList<quint8>{7, 8, 32} << 32;
    QTest::newRow("remove the middle: its successor") << "clearItem_PB" << 1 << QList<quint8>{7, 32} << 32;
    QTest::newRow("remove the last: its predecessor") << "clearItem_PB" << 2 << QList<quint8>{7, 8} << 8;
    QTest::newRow("clear all") << "clear_PB" << -1 << QList<quint8>{} << 255;
}

void TstOptionsUserDefinedData::listButtons()
{
    QFETCH(QString, button);
    QFETCH(int, row);
    QFETCH(QList<quint8>, ids);
    QFETCH(int, current);
    Composer c(117);
    c.tick(7);
    c.tick(8);
    c.tick(32);
    if (row >= 0)
        clickRow(c.ui().selectedDataTypes_LW, row);
    QTest::mouseClick(c.dialog->findChild<QToolButton *>(button), Qt::LeftButton);
    QCOMPARE(c.ids(), ids);
    QCOMPARE(c.dialog->selection().currentId(), quint8(current));
    // The tree shows the list, whatever order it is in.
    QList<quint8> checked = checkedIds(c.ui().dataTypes_TW);
    std::sort(checked.begin(), checked.end());
    std::sort(ids.begin(), ids.end());
    QCOMPARE(checked, ids);
}

void TstOptionsUserDefinedData::informationLine()
{
    Composer c(117);
    c.desk.settings()->setU8(ParamOffset::portBaudCode, PParam::baudCode(QStringLiteral("9600")));
    QCOMPARE(PParam::baudRate(c.desk.settings()->u8(ParamOffset::portBaudCode)), 9600);
    // 12 + 12 + 8 + 6 + 2 = 40 bytes in 5 ids: 9600 / (11 x 54) = 16 -> 10 Hz.
    for (quint8 id : {8, 16, 9, 7, 21})
        c.tick(id);
    QCOMPARE(c.ui().info_LB->text(), QStringLiteral("Chosen 40 bytes. Max data rate is 10Hz at 9600bps"));
    // Order does not change sizes; nothing chosen: 9600 / (11 x 9) = 96 -> 90 Hz.
    clickRow(c.ui().selectedDataTypes_LW, 0);
    QTest::mouseClick(c.ui().down_PB, Qt::LeftButton);
    QCOMPARE(c.ui().info_LB->text(), QStringLiteral("Chosen 40 bytes. Max data rate is 10Hz at 9600bps"));
    QTest::mouseClick(c.ui().clear_PB, Qt::LeftButton);
    QCOMPARE(c.ui().info_LB->text(), QStringLiteral("Chosen 0 bytes. Max data rate is 90Hz at 9600bps"));
}

void TstOptionsUserDefinedData::writeToDevice()
{
    QVERIFY(startDevice());
    Composer c(117, m_device);
    c.tick(7);
    c.tick(32);
    c.tick(16);
    QTest::mouseClick(c.ui().write_PB, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(c.desk.prompts.texts(), QStringList{"UDD configuration was successfully written to device!"},
                              10000);
    QCOMPARE(c.desk.prompts.boxes.first().title, QStringLiteral("Information"));
    QCOMPARE(m_device->uddList(), QByteArray::fromHex("072010"));
    QCOMPARE(m_device->count(0x96), 1);
    QVERIFY(!c.desk.kernel()->isDeviceConnected());
}

void TstOptionsUserDefinedData::readFromDevice()
{
    QVERIFY(startDevice());
    m_device->configure([](TestDeviceEngine &e) { e.setUddList(QByteArray::fromHex("2007ee")); });
    Composer c(117, m_device);
    c.tick(8);
    QTest::mouseClick(c.ui().read_PB, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(c.desk.prompts.texts(), QStringList{"UDD configuration was successfully read from device!"},
                              10000);
    QCOMPARE(m_device->count(0x97), 1);
    // An id the catalogue does not hold is listed by the catalogue's name for it and weighs nothing.
    QCOMPARE(c.ids(), (QList<quint8>{0x20, 0x07, 0xEE}));
    QCOMPARE(c.names(), (QStringList{"Gyro data", "Orientation angles", "Not available"}));
    QList<quint8> checked = checkedIds(c.ui().dataTypes_TW);
    std::sort(checked.begin(), checked.end());
    QCOMPARE(checked, (QList<quint8>{0x07, 0x20}));
    QVERIFY(idItem(c.ui().dataTypes_TW, 7)->parent()->isExpanded());
    QVERIFY(idItem(c.ui().dataTypes_TW, 32)->parent()->isExpanded());
    QVERIFY(!topLevelTexts(c.ui().dataTypes_TW).isEmpty());
    QVERIFY(!c.ui().dataTypes_TW->topLevelItem(0)->isExpanded()); // time data: nothing ticked
    QCOMPARE(c.ui().info_LB->text(), QStringLiteral("Chosen 12 bytes. Max data rate is 200Hz at 115200bps"));
    QVERIFY(!c.desk.kernel()->isDeviceConnected());
}

void TstOptionsUserDefinedData::silentDevice_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("write");
    QTest::addColumn<QString>("text"); // %1: the device's port
    const QString silent = QStringLiteral("\nNo answer from 127.0.0.1 port %1 within 1000 ms");
    QTest::newRow("read") << "0x97:silence" << false << "Cannot read UDD configuration from device!" + silent;
    QTest::newRow("write") << "0x96:silence" << true
                           << "Cannot write UDD configuration to device!" + silent + QLatin1Char('\n') + kMayHoldList;
}

void TstOptionsUserDefinedData::silentDevice()
{
    QFETCH(QString, fault);
    QFETCH(bool, write);
    QFETCH(QString, text);
    QVERIFY(startDevice());
    QString error;
    QVERIFY2(addFault(*m_device, fault, &error), qPrintable(error));
    Composer c(117, m_device);
    c.tick(9);
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(write ? c.ui().write_PB : c.ui().read_PB, Qt::LeftButton);
    // The window's text, then what the link said; a list that went out may be the device's.
    QTRY_COMPARE_WITH_TIMEOUT(c.desk.prompts.texts(), QStringList{text.arg(m_device->port())}, 15000);
    // The reply time-out is 1000 ms (after the stop and the settle time before the command).
    QVERIFY2(clock.elapsed() >= 1000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(c.desk.prompts.boxes.first().title, QStringLiteral("Error"));
    QCOMPARE(c.ids(), QList<quint8>{9});
    QCOMPARE(checkedIds(c.ui().dataTypes_TW), QList<quint8>{9});
}

void TstOptionsUserDefinedData::writeFailureSaysWhy_data()
{
    QTest::addColumn<QString>("fault"); // a rule of the test device's; empty: none
    QTest::addColumn<int>("ids");       // the list's length, loaded from a file
    // After the window's text; %1: the device's port, %2: the word the acknowledgement was to carry.
    QTest::addColumn<QString>("cause");
    QTest::addColumn<bool>("wentOut");  // the list reached the device: it may hold it
    QTest::newRow("link closed within the acknowledgement")
        << "0x96:disconnect=3" << 3 << "The link to 127.0.0.1 port %1 was closed by the device" << true;
    QTest::newRow("acknowledgement of another list")
        << "0x96:wrongword=0x1234" << 3 << "Acknowledgement from 127.0.0.1 port %1 carries the word 0x1234, %2 expected"
        << true;
    QTest::newRow("list longer than its count byte says")
        << QString() << 300 << "The list holds 300 items; the device takes at most 255." << false;
}

// A Write that fails says why after the window's text, and, when its list went out, that the
// device may hold it all the same; a list the device cannot take is not sent.
void TstOptionsUserDefinedData::writeFailureSaysWhy()
{
    QFETCH(QString, fault);
    QFETCH(int, ids);
    QFETCH(QString, cause);
    QFETCH(bool, wentOut);
    QVERIFY(startDevice());
    QString error;
    if (!fault.isEmpty())
        QVERIFY2(addFault(*m_device, fault, &error), qPrintable(error));
    Composer c(117, m_device);
    QList<quint8> list;
    for (int i = 0; i < ids; ++i)
        list << quint8(QList<quint8>{7, 32, 16}.at(i % 3));
    const QString file = c.desk.folder.file(QStringLiteral("list.udd"));
    QVERIFY(writeItemListFile(list, file));
    c.desk.prompts.fileNames << file;
    QTest::mouseClick(c.ui().loadFromFile_PB, Qt::LeftButton);
    QCOMPARE(c.ids().size(), ids);
    c.desk.prompts.boxes.clear();
    QTest::mouseClick(c.ui().write_PB, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(c.desk.prompts.boxes.size(), 1, 15000);
    QString expected = QStringLiteral("Cannot write UDD configuration to device!");
    if (!cause.isEmpty())
        expected += QLatin1Char('\n')
                    + QString(cause)
                          .replace(QLatin1String("%1"), QString::number(m_device->port()))
                          .replace(QLatin1String("%2"), QStringLiteral("0x%1").arg(
                                                            QString::number(c.desk.kernel()->lastCommandChecksum(), 16).toUpper(),
                                                            4, QLatin1Char('0')));
    if (wentOut)
        expected += QLatin1Char('\n') + kMayHoldList;
    QCOMPARE(c.desk.prompts.boxes.first().text, expected);
    QCOMPARE(c.desk.prompts.boxes.first().title, QStringLiteral("Error"));
    QCOMPARE(m_device->count(0x96), wentOut ? 1 : 0);
    QTRY_VERIFY_WITH_TIMEOUT(!c.desk.kernel()->isDeviceBusy(), 5000);
    QVERIFY(!c.desk.kernel()->isDeviceConnected());
    QVERIFY(c.ui().write_PB->isEnabled());
}

void TstOptionsUserDefinedData::secondClickInsideTheOpen_data()
{
    QTest::addColumn<bool>("secondWrites");
    QTest::newRow("Read from device twice") << false;
    QTest::newRow("Read, then Write to device") << true;
}

// Over a serial line the link's open waits with the event loop turning: a second click then
// must neither open the link again under the first exchange's feet nor mix with it.
void TstOptionsUserDefinedData::secondClickInsideTheOpen()
{
    QFETCH(bool, secondWrites);
    m_device = m_hosts.start(TestDeviceHost::Transport::Pty);
    QVERIFY2(m_device->isRunning(), qPrintable(m_device->errorString()));
    m_device->configure([](TestDeviceEngine &e) { e.setUddList(QByteArray::fromHex("2007")); });
    Composer c(117, m_device);
    c.tick(9);
    QPushButton *second = secondWrites ? c.ui().write_PB : c.ui().read_PB;
    bool greyInside = false;
    bool busyInside = false;
    QObject inside;
    const auto clicked = insideNextOpen(*c.desk.kernel(), &inside, [&] {
        busyInside = c.desk.kernel()->isDeviceBusy();
        greyInside = !second->isEnabled();
        QTest::mouseClick(second, Qt::LeftButton);
    });
    QTest::mouseClick(c.ui().read_PB, Qt::LeftButton);
    QVERIFY(*clicked);
    QVERIFY(busyInside);
    QVERIFY(greyInside);
    // The first exchange whole, and nothing of a second.
    QTRY_COMPARE_WITH_TIMEOUT(c.desk.prompts.texts(), QStringList{"UDD configuration was successfully read from device!"},
                              15000);
    QCOMPARE(c.ids(), (QList<quint8>{0x20, 0x07}));
    QTRY_VERIFY_WITH_TIMEOUT(!c.desk.kernel()->isDeviceBusy(), 5000);
    QCOMPARE(m_device->count(0x97), 1);
    QCOMPARE(m_device->count(0x96), 0);
    QVERIFY(!c.desk.kernel()->isDeviceConnected());
    // Lit again once the exchange is over, and the next click is an exchange of its own.
    QVERIFY(c.ui().read_PB->isEnabled());
    QVERIFY(c.ui().write_PB->isEnabled());
    QTest::mouseClick(second, Qt::LeftButton);
    const QString secondText = secondWrites ? QStringLiteral("UDD configuration was successfully written to device!")
                                            : QStringLiteral("UDD configuration was successfully read from device!");
    QTRY_COMPARE_WITH_TIMEOUT(c.desk.prompts.texts().size(), 2, 15000);
    QCOMPARE(c.desk.prompts.texts().last(), secondText);
    QCOMPARE(m_device->count(secondWrites ? 0x96 : 0x97), secondWrites ? 1 : 2);
    QTRY_VERIFY_WITH_TIMEOUT(!c.desk.kernel()->isDeviceBusy(), 5000);
}

void TstOptionsUserDefinedData::closedDuringItsExchange_data()
{
    QTest::addColumn<bool>("insideOpen");
    QTest::newRow("inside the open's wait") << true;
    QTest::newRow("while the read runs") << false;
}

// The dialog closed while its exchange runs gives it up: nobody is left to take its result, and
// a link left held would keep every device button grey for good.
void TstOptionsUserDefinedData::closedDuringItsExchange()
{
    QFETCH(bool, insideOpen);
    m_device = m_hosts.start(TestDeviceHost::Transport::Pty);
    QVERIFY2(m_device->isRunning(), qPrintable(m_device->errorString()));
    Composer c(117, m_device);
    c.tick(9);
    QObject inside;
    const auto closed = insideNextOpen(*c.desk.kernel(), &inside, [&] {
        if (insideOpen)
            c.dialog->reject();
    });
    QTest::mouseClick(c.ui().read_PB, Qt::LeftButton);
    QVERIFY(*closed);
    if (!insideOpen) {
        QVERIFY(c.desk.kernel()->isStepArmed());
        c.dialog->reject();
    }
    QVERIFY(!c.dialog->isVisible());
    // The chain is over, unheard, and the link free.
    QVERIFY(!c.desk.kernel()->isStepArmed());
    QVERIFY(!c.desk.kernel()->isDeviceBusy());
    QVERIFY(!c.desk.kernel()->isDeviceConnected());
    QVERIFY(c.desk.prompts.boxes.isEmpty());
    if (insideOpen)
        QVERIFY(m_device->commands().isEmpty());
    QCOMPARE(c.ids(), QList<quint8>{9});
    QVERIFY(c.ui().read_PB->isEnabled());
}

void TstOptionsUserDefinedData::saveAndLoad_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("saved");
    QTest::newRow("its suffix") << "data/mine.udd" << "data/mine.udd";
    // The dialog's suffix, so that the load's file selector lists the file.
    QTest::newRow("no suffix") << "data/mine" << "data/mine.udd";
    QTest::newRow("another suffix kept") << "data/mine.txt" << "data/mine.txt";
}

void TstOptionsUserDefinedData::saveAndLoad()
{
    QFETCH(QString, typed);
    QFETCH(QString, saved);
    Composer c(117);
    c.tick(16);
    c.tick(7);
    const QString file = c.desk.folder.file(saved);
    c.desk.prompts.fileNames << c.desk.folder.file(typed);
    QTest::mouseClick(c.ui().saveToFile_PB, Qt::LeftButton);
    QCOMPARE(c.desk.prompts.texts(), QStringList{"UDD configuration was successfully saved!"});
    QCOMPARE(c.desk.prompts.fileCaptions, QStringList{"Save file"});
    // Offered in the data folder, the data folder made when missing.
    const QString offered = c.desk.prompts.filePaths.first();
    const QString folder = PData::getDefaultDataFolder();
    QVERIFY(QDir(folder).exists());
    QVERIFY2(offered.startsWith(folder), qPrintable(offered));
    QVERIFY2(QRegularExpression(QStringLiteral("^Udd_Config-\\d{4}-\\d\\d-\\d\\d-\\d\\d-\\d\\d-\\d\\d$"))
                 .match(offered.mid(folder.size()))
                 .hasMatch(),
             qPrintable(offered));
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray::fromHex("000000021007"));

    QTest::mouseClick(c.ui().clear_PB, Qt::LeftButton);
    QVERIFY(c.ids().isEmpty());
    c.desk.prompts.fileNames << file;
    QTest::mouseClick(c.ui().loadFromFile_PB, Qt::LeftButton);
    QCOMPARE(c.desk.prompts.texts().last(), QStringLiteral("UDD configuration was successfully loaded!"));
    QCOMPARE(c.desk.prompts.fileCaptions.last(), QStringLiteral("Open file"));
    QCOMPARE(c.ids(), (QList<quint8>{16, 7}));
    QCOMPARE(c.names(), (QStringList{"Position", "Orientation angles"}));
    QVERIFY(idItem(c.ui().dataTypes_TW, 16)->checkState(0) == Qt::Checked);
    QVERIFY(idItem(c.ui().dataTypes_TW, 16)->parent()->isExpanded());
    QCOMPARE(c.ui().info_LB->text(), QStringLiteral("Chosen 18 bytes. Max data rate is 200Hz at 115200bps"));
}

void TstOptionsUserDefinedData::cancelledFileDialogs()
{
    Composer c(117);
    c.tick(7);
    QTest::mouseClick(c.ui().saveToFile_PB, Qt::LeftButton); // no name queued: cancelled
    QTest::mouseClick(c.ui().loadFromFile_PB, Qt::LeftButton);
    QCOMPARE(c.desk.prompts.fileCaptions, (QStringList{"Save file", "Open file"}));
    QVERIFY(c.desk.prompts.boxes.isEmpty());
    QCOMPARE(c.ids(), QList<quint8>{7});
    QCOMPARE(QDir(PData::getDefaultDataFolder()).entryList(QDir::Files), QStringList());
}

void TstOptionsUserDefinedData::badFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("short") << QByteArray::fromHex("0000");
    QTest::newRow("count above its ids") << QByteArray::fromHex("000000050710");
    QTest::newRow("huge count") << QByteArray::fromHex("7FFFFFFF07");
}

void TstOptionsUserDefinedData::badFiles()
{
    QFETCH(QByteArray, bytes);
    Composer c(117);
    c.tick(9);
    c.tick(32);
    const QString file = c.desk.folder.file(QStringLiteral("bad.udd"));
    QVERIFY(writeFile(file, bytes));
    c.desk.prompts.fileNames << file;
    QTest::mouseClick(c.ui().loadFromFile_PB, Qt::LeftButton);
    // The message, then why the file was refused.
    QCOMPARE(c.desk.prompts.texts().size(), 1);
    QVERIFY2(c.desk.prompts.texts().first().startsWith(QStringLiteral("Cannot load UDD configuration!\n")),
             qPrintable(c.desk.prompts.texts().first()));
    QCOMPARE(c.desk.prompts.boxes.first().title, QStringLiteral("Error"));
    QCOMPARE(c.ids(), (QList<quint8>{9, 32}));
    QCOMPARE(c.ui().selectedDataTypes_LW->currentItem()->text(), QStringLiteral("Gyro data"));
}

void TstOptionsUserDefinedData::unwritableFolder()
{
    Composer c(117);
    c.tick(9);
    c.desk.prompts.fileNames << c.desk.folder.file(QStringLiteral("no/such/folder/x.udd"));
    QTest::mouseClick(c.ui().saveToFile_PB, Qt::LeftButton);
    QCOMPARE(c.desk.prompts.texts(), QStringList{"Cannot save UDD configuration!"});
}

void TstOptionsUserDefinedData::commandOpensComposer()
{
    QVERIFY(startDevice());
    Desk desk(117, m_device);
    bool actionsOff = false;
    desk.prompts.onDialog = [&](QDialog *d) {
        actionsOff = !desk.window.action(QStringLiteral("actionOptionsUserDefinedData"))->isEnabled();
        QVERIFY(qobject_cast<OptionsUserDefinedData *>(d));
    };
    desk.window.triggerAction(QStringLiteral("actionOptionsUserDefinedData"));
    QCOMPARE(desk.prompts.dialogsShown, QStringList{"OptionsUserDefinedData"});
    QVERIFY(actionsOff);
    QVERIFY(desk.window.action(QStringLiteral("actionOptionsUserDefinedData"))->isEnabled());
    // No parameter update precedes it.
    QCOMPARE(m_device->count(0x0B), 0);
}

QTEST_MAIN(TstOptionsUserDefinedData)
#include "tst_optionsuserdefineddata.moc"

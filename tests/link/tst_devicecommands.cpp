/*
 * Checks the table of device commands through its three ways in: by name, by code, and as a whole
 * array with its count. Chosen rows are compared with values written out here, so a changed size,
 * timeout or code shows up as a failure. A walk over the whole table then checks the rules that
 * tie a row's fields to one another, and the last tests cover two commands that share a code and
 * keys the table doesn't hold.
 */
#include "link/p_devicecommand.h"
#include "protocol/telvframe.h"

#include <QtTest>

// Qt Test keeps column values in a QVariant, so these types must be declared to the meta-type
// system before addColumn and QFETCH use them.
Q_DECLARE_METATYPE(P_CommandReply)
Q_DECLARE_METATYPE(P_CommandTimeout)
Q_DECLARE_METATYPE(P_CommandData)

class TstDeviceCommands : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test pairs this with rows() by the _data suffix: it fills the table once, then rows()
    // runs once for each entry, so one bad row doesn't hide the others.
    void rows_data();
    void rows();
    void tableIsConsistent();
    void sharedCode();
    void unknownCode();
};

void TstDeviceCommands::rows_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("code");
    QTest::addColumn<P_CommandData>("data");
    QTest::addColumn<P_CommandReply>("reply");
    QTest::addColumn<int>("replySize");
    QTest::addColumn<int>("shortReplySize");
    QTest::addColumn<P_CommandTimeout>("timeout");
    QTest::addColumn<int>("timeoutMs");

    using D = P_CommandData;
    using R = P_CommandReply;
    using T = P_CommandTimeout;
    // Values are streamed in the order of the columns above, and each must have its column's exact
    // type.
    QTest::newRow("adc data") << "cmdStartAdcData" << 0x06 << D::None << R::CommandAckThenData << 0 << 0 << T::Fixed << 1000;
    // A timeout kind other than Fixed and PerBaudRate goes with 0 milliseconds, a rule
    // tableIsConsistent() holds the whole table to.
    QTest::newRow("param read") << "cmdParamRead" << 0x0B << D::None << R::ReplyFrame << 2056 << 0 << T::ParamTimeout << 0;
    QTest::newRow("param load") << "cmdParamLoad" << 0x0E << D::ParamFrame << R::DataAck << 0 << 0 << T::ParamTimeout << 0;
    QTest::newRow("device info") << "cmdDevInfo" << 0x12 << D::None << R::ReplyFrame << 174 << 0 << T::Fixed << 1000;
    QTest::newRow("get bit waits 3 s") << "cmdGetBit" << 0x1A << D::None << R::ReplyFrame << 12 << 0 << T::Fixed << 3000;
    QTest::newRow("firmware") << "cmdFirmware" << 0x1F << D::None << R::ReplyFrame << 58 << 0 << T::Fixed << 1000;
    QTest::newRow("sub-block load") << "cmdParamLoadBlock" << 0x40 << D::SubBlockFrame << R::DataAck << 0 << 0 << T::Fixed << 1000;
    // The one entry here with two reply sizes, 68 and the shorter 58.
    QTest::newRow("sub-block read") << "cmdParamReadBlock" << 0x41 << D::None << R::ReplyFrame << 68 << 58 << T::Fixed << 1000;
    QTest::newRow("udd write") << "cmdWriteUDD_Config" << 0x96 << D::ListFrame << R::ListAck << 0 << 0 << T::Fixed << 1000;
    QTest::newRow("udd read") << "cmdReadUDD_Config" << 0x97 << D::None << R::AnyPackage << 0 << 0 << T::Fixed << 1000;
    QTest::newRow("gnss models") << "cmdGetNovatelGNSS_ValidModels" << 0xA0 << D::None << R::AnyPackage << 0 << 0 << T::Fixed << 3000;
    QTest::newRow("gnss text") << "cmdNovatelGNSS_Text" << 0xA1 << D::TextFrame << R::DataAck << 0 << 0 << T::Fixed << 1000;
    QTest::newRow("ublox boot jump") << "cmdUbloxBootJump" << 0xA2 << D::None << R::CommandAck << 0 << 0 << T::Fixed << 2000;
    QTest::newRow("wmm write") << "cmdWriteWmmCoeffs" << 0xB3 << D::CoefficientFrame << R::DataAck << 0 << 0 << T::Fixed << 1000;
    QTest::newRow("change baud") << "cmdChangeCOM1bps" << 0xC2 << D::None << R::CommandAck << 0 << 0 << T::BaudChangeTimeout << 0;
    QTest::newRow("check baud") << "cmdCheckCOM1bps" << 0xC3 << D::None << R::CommandAck << 0 << 0 << T::PerBaudRate << 300;
    QTest::newRow("boot jump") << "cmdBootJump" << 0xFF << D::None << R::CommandAck << 0 << 0 << T::Fixed << 2000;
    QTest::newRow("stop") << "cmdStop" << 0xFE << D::None << R::None << 0 << 0 << T::None << 0;
    QTest::newRow("gnss on") << "cmdGnssOn" << 0x71 << D::None << R::None << 0 << 0 << T::None << 0;
    QTest::newRow("low power off") << "cmdLowPowerOff" << 0xBA << D::None << R::None << 0 << 0 << T::None << 0;
    QTest::newRow("CAN2 read") << "cmdReadCAN2_Config" << 0xBA << D::None << R::AnyPackage << 0 << 0 << T::Fixed << 1000;
    QTest::newRow("heave stand") << "cmdHeaveStandParameters" << 0x22 << D::OwnFrame << R::DataAck << 0 << 0 << T::Fixed << 1000;
}

void TstDeviceCommands::rows()
{
    QFETCH(QString, name);
    QFETCH(int, code);
    QFETCH(P_CommandData, data);
    QFETCH(P_CommandReply, reply);
    QFETCH(int, replySize);
    QFETCH(int, shortReplySize);
    QFETCH(P_CommandTimeout, timeout);
    QFETCH(int, timeoutMs);

    // Looked up by name because a code can be shared: asking for 0xBA would give the CAN2 row for
    // "low power off" too. The temporary Latin-1 bytes live until the call returns.
    const P_DeviceCommandInfo *row = deviceCommandInfoByName(name.toLatin1().constData());
    QVERIFY(row);
    QCOMPARE(int(row->code), code);
    QCOMPARE(row->data, data);
    QCOMPARE(row->reply, reply);
    QCOMPARE(row->replySize, replySize);
    QCOMPARE(row->shortReplySize, shortReplySize);
    QCOMPARE(row->timeout, timeout);
    QCOMPARE(row->timeoutMs, timeoutMs);
}

// Rules every row keeps, so that the kernel and the test device can walk the table blind.
void TstDeviceCommands::tableIsConsistent()
{
    int count = 0;
    const P_DeviceCommandInfo *table = deviceCommandTable(&count);
    QVERIFY(count > 0);
    // Holds QByteArray, so names are compared by their text and not by pointer.
    QSet<QByteArray> names;
    // Counts waiting rows other than OwnFrame ones and doubles as the index the next one must
    // have. Were row 5 to wait for nothing and row 6 to wait, the counter would still be 5 at row
    // 6 and the comparison would fail.
    int waiting = 0;
    for (int i = 0; i < count; ++i) {
        const P_DeviceCommandInfo &row = table[i];
        QVERIFY2(!names.contains(row.name), row.name);
        names.insert(row.name);
        QVERIFY(row.sentBy && *row.sentBy);
        const bool waits = row.reply != P_CommandReply::None;
        QCOMPARE(waits, row.timeout != P_CommandTimeout::None);
        // An AnyPackage row waits too, but has no fixed size to check, so its size stays 0.
        QCOMPARE(row.replySize > 0, row.reply == P_CommandReply::ReplyFrame);
        if (row.timeout == P_CommandTimeout::Fixed || row.timeout == P_CommandTimeout::PerBaudRate)
            QVERIFY2(row.timeoutMs > 0, row.name);
        else
            QCOMPARE(row.timeoutMs, 0);
        // Data acknowledgements always follow a data frame; a command ack never does.
        if (row.reply == P_CommandReply::DataAck || row.reply == P_CommandReply::ListAck)
            QVERIFY2(row.data != P_CommandData::None, row.name);
        if (row.reply == P_CommandReply::CommandAck)
            QCOMPARE(row.data, P_CommandData::None);
        // The waiting commands come first in the table.
        if (waits && row.data != P_CommandData::OwnFrame)
            QCOMPARE(waiting++, i);
    }
    // A new command changes these totals: of 41 rows, 27 are counted above, and the other 14
    // either wait for nothing or carry OwnFrame data.
    QCOMPARE(waiting, 27);
    QCOMPARE(count, 27 + 13 + 1);
    // Only the parameter load waits longer when the device writes its flash.
    QCOMPARE(deviceCommandInfo(cmdParamLoad)->extendedTimeoutMs, 20000);
    QCOMPARE(deviceCommandInfo(cmdParamRead)->extendedTimeoutMs, 0);
}

void TstDeviceCommands::sharedCode()
{
    QCOMPARE(int(cmdReadCAN2_Config), 0xBA);
    QCOMPARE(int(cmdLowPowerOff), 0xBA);
    // By code the first row wins, the one that waits.
    const P_DeviceCommandInfo *byCode = deviceCommandInfo(0xBA);
    QVERIFY(byCode);
    QCOMPARE(QByteArray(byCode->name), QByteArray("cmdReadCAN2_Config"));
    // Both operations send the same nine bytes.
    QCOMPARE(buildTelvCommandFrame(cmdLowPowerOff), buildTelvCommandFrame(cmdReadCAN2_Config));
}

// A failed lookup gives a null pointer, and a null name is accepted as one more unknown key.
void TstDeviceCommands::unknownCode()
{
    QVERIFY(!deviceCommandInfo(0x52));
    QVERIFY(!deviceCommandInfo(0x00));
    QVERIFY(!deviceCommandInfoByName("cmdNothing"));
    QVERIFY(!deviceCommandInfoByName(nullptr));
}

QTEST_GUILESS_MAIN(TstDeviceCommands)
#include "tst_devicecommands.moc"

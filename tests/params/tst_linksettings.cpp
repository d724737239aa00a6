// The link part of the program settings as the test options read and store it.

#include "params/plinksettings.h"
#include "params/pparam.h"

#include <QtTest>

// Fills and inspects a PParam by byte position, so the place of each field is checked along with
// its value. read() takes the serial fields even when TCP is selected, while write() stores the
// link byte and the selected part alone.
class TstLinkSettings : public QObject
{
    Q_OBJECT

private slots:
    void readsTheFields();
    void writesTheSelectedPart_data();
    void writesTheSelectedPart();
    void portNameKeepsItsEnd_data();
    void portNameKeepsItsEnd();
};

void TstLinkSettings::readsTheFields()
{
    PParam p;
    p.setU8(2451, 1);
    // The length is given because the address holds zero bytes, at which a plain C string would
    // end.
    p.setBytes(2452, QByteArray("\x0a\x00\x00\x07", 4));
    p.setU16(2456, 4001);
    p.setText(2206, 20, QStringLiteral("ttyUSB0"));
    p.setU8(2448, 9);
    const PLinkSettings s = PLinkSettings::read(p);
    QVERIFY(s.useTcp);
    QCOMPARE(s.portName, QStringLiteral("ttyUSB0"));
    QCOMPARE(s.baudCode, quint8(9));
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(s.address), 4), QByteArray("\x0a\x00\x00\x07", 4));
    QCOMPARE(s.tcpPort, quint16(4001));
}

void TstLinkSettings::writesTheSelectedPart_data()
{
    QTest::addColumn<bool>("tcp");
    QTest::newRow("serial") << false;
    QTest::newRow("tcp") << true;
}

void TstLinkSettings::writesTheSelectedPart()
{
    QFETCH(bool, tcp);
    PParam p;
    // Old values in the serial fields and the port show whether write() touches the part that is
    // not selected. The address is not seeded; the serial row expects its zeros to stay.
    p.setText(2206, 20, QStringLiteral("old"));
    p.setU8(2448, 7);
    p.setU16(2456, 9500);
    PLinkSettings s;
    s.useTcp = tcp;
    s.portName = QStringLiteral("ttyS3");
    s.baudCode = 5;
    const quint8 a[4] = {192, 168, 1, 20};
    std::copy(a, a + 4, s.address);
    s.tcpPort = 7000;
    s.write(p);
    // Bytes by hand: link byte 2451, port name 2206.., baud code 2448, address 2452.., port 2456.
    QCOMPARE(p.u8(2451), quint8(tcp ? 1 : 0));
    QCOMPARE(p.text(2206, 20), tcp ? QStringLiteral("old") : QStringLiteral("ttyS3"));
    QCOMPARE(p.u8(2448), quint8(tcp ? 7 : 5));
    QCOMPARE(p.bytes(2452, 4), tcp ? QByteArray("\xc0\xa8\x01\x14", 4) : QByteArray(4, '\0'));
    QCOMPARE(p.u16(2456), quint16(tcp ? 7000 : 9500));
}

void TstLinkSettings::portNameKeepsItsEnd_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("stored");
    QTest::newRow("short") << "ttyUSB1" << "ttyUSB1";
    QTest::newRow("25 characters") << "/dev/serial/by-id/usb-abc" << "/dev/serial/by-id/usb-abc";
    QTest::newRow("39 characters") << "/dev/serial/by-id/usb-0123456789abcdefg"
                                   << "/dev/serial/by-id/usb-0123456789abcdefg";
    // The field has 40 bytes and the last one is for the zero byte, so 39 characters fit and this
    // name loses its last six.
    QTest::newRow("45 characters cut to 39") << "/dev/serial/by-id/usb-0123456789abcdefghijklm"
                                             << "/dev/serial/by-id/usb-0123456789abcdefg";
}

void TstLinkSettings::portNameKeepsItsEnd()
{
    QFETCH(QString, name);
    QFETCH(QString, stored);
    PParam p;
    // The 41 bytes fill the field and one byte beyond, so a lacking zero byte or a write past the
    // end would show.
    p.setBytes(2206, QByteArray(41, 'z'));
    PLinkSettings s;
    s.portName = name;
    // portNameFits() must be true exactly when the name comes back uncut.
    QCOMPARE(PLinkSettings::portNameFits(name), name == stored);
    s.writeSerial(p);
    QCOMPARE(p.text(2206, 40), stored);
    QCOMPARE(PLinkSettings::read(p).portName, stored);
    // The field (2206..2245) ends with its zero byte inside its 40 bytes.
    QCOMPARE(p.u8(2206 + 39), quint8(0));
    // Nothing beyond the field is touched.
    QCOMPARE(p.u8(2246), quint8('z'));
}

QTEST_MAIN(TstLinkSettings)
#include "tst_linksettings.moc"

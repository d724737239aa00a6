/*
 * Checks, string for string, the text that PData produces for three kinds of device reply: a
 * packed temperature and status word, a self-test word and an initial alignment record. Each test
 * builds a new PParam and PData for every row, fills in the reply, and compares the whole list, so
 * line order, count and spacing all matter. The first two replies go in through setters, while the
 * alignment test writes into the record PData holds, after choosing the program type that decides
 * the layout.
 */
#include "decoding/pdata.h"
#include "params/paramfields.h"
#include "params/pparam.h"

#include "params/pbegset.h"

#include <QtTest/QTest>

// Qt Test runs the private slots as tests and pairs each one with the slot of the same name plus
// _data, so renaming one means renaming both.
class TstReportTexts : public QObject
{
    Q_OBJECT

private slots:
    void getBit_data();
    void getBit();
    void selfTest_data();
    void selfTest();
    void begset_data();
    void begset();
};

void TstReportTexts::getBit_data()
{
    QTest::addColumn<int>("temperature");
    QTest::addColumn<int>("low");
    QTest::addColumn<int>("high");
    QTest::addColumn<QString>("temperatureLine");
    QTest::addColumn<QString>("uswLine");
    // Built from the code point, so the degree sign does not depend on the encoding of the source
    // file.
    const QString deg = QString(QChar(0xb0));
    QTest::newRow("hundredths") << 2537 << 1 << 128 << "Temperature = 25.37 (" + deg + "C)"
                                << "USW (L/H) = 00000001/10000000";
    QTest::newRow("negative") << -50 << 0 << 255 << "Temperature = -0.5 (" + deg + "C)"
                              << "USW (L/H) = 00000000/11111111";
    QTest::newRow("zero") << 0 << 0x5a << 3 << "Temperature = 0 (" + deg + "C)"
                          << "USW (L/H) = 01011010/00000011";
    // The lowest 16-bit value, 0x8000, shows that the sign survives unpacking; read as unsigned it
    // would give 327.68.
    QTest::newRow("coldest word") << -32768 << 0 << 0 << "Temperature = -327.68 (" + deg + "C)"
                                  << "USW (L/H) = 00000000/00000000";
}

void TstReportTexts::getBit()
{
    QFETCH(int, temperature);
    QFETCH(int, low);
    QFETCH(int, high);
    QFETCH(QString, temperatureLine);
    QFETCH(QString, uswLine);
    PParam param;
    PData data(&param, nullptr);
    P_GetBitPl reply;
    // The temperature passes through quint16 so that a negative value is not sign-extended over
    // the two upper bytes: -50 becomes 0xFFCE, not 0xFFFFFFCE. The first row packs to 0x800109E9.
    reply.word = quint32(quint16(qint16(temperature))) | quint32(low) << 16 | quint32(high) << 24;
    data.setGetBit(reply);
    QCOMPARE(data.getGetBitStrings(), QStringList({temperatureLine, uswLine}));
}

void TstReportTexts::selfTest_data()
{
    QTest::addColumn<quint32>("word");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("passed") << 0u << QStringList{"Device self test passed!"};
    QTest::newRow("bits 8 and 9") << 0x300u
                                  << QStringList{"Device self test error:", "  - Error of IMU Status Buffer read",
                                                 "  - Undefined GNSS receiver baud rate"};
    // A nonzero word with no named bit still yields the error heading, so only a zero word counts
    // as passed.
    QTest::newRow("bit 16 only") << 0x10000u << QStringList{"Device self test error:"};
    QTest::newRow("bit 0 and a high bit") << 0x80000001u
                                          << QStringList{"Device self test error:", "  - Device parameters are absent"};
    QTest::newRow("bits 0 to 9 in order")
        << 0x3ffu
        << QStringList{"Device self test error:",
                       "  - Device parameters are absent",
                       "  - Undefined IMU baud rate",
                       "  - Undefined IMU model",
                       "  - Undefined IMU firmware",
                       "  - Undefined IMU calibration date",
                       "  - Undefined IMU serial number",
                       "  - GNSS receiver initialization error",
                       "  - Error of IMU ID read",
                       "  - Error of IMU Status Buffer read",
                       "  - Undefined GNSS receiver baud rate"};
}

void TstReportTexts::selfTest()
{
    QFETCH(quint32, word);
    QFETCH(QStringList, lines);
    PParam param;
    PData data(&param, nullptr);
    P_DeviceSelfTestPl reply;
    reply.word = word;
    data.setDeviceSelfTestPayload(reply);
    QCOMPARE(data.getDeviceSelfTestStrings(), lines);
}

// The initial-alignment lines each edition shows, for a report of heading 12.5, roll -1.25,
// pitch 0.125 and status word 0x8001.
void TstReportTexts::begset_data()
{
    QTest::addColumn<int>("programType");
    QTest::addColumn<QStringList>("lines");
    const QString summary = "Initial alignment_______________________ Heading = 12.500  Roll = -1.250  "
                            "Pitch = 0.125  USW = 00000001 10000000";
    const QStringList report{
        "",
        "                       Initial alignment",
        "     Heading =     12.500        Roll =     -1.250       Pitch =      0.125         USW = 00000001 10000000",
        "    Udus_srX =      0.000    Udus_srY =      0.000    Udus_srZ =      0.000",
        "    Uaks_srX =      0.000    Uaks_srY =      0.000    Uaks_srZ =      0.000",
        "    Umag_srX =      0.000    Umag_srY =      0.000    Umag_srZ =      0.000",
        ""};
    QTest::newRow("TELV: the full report") << 117 << report;
    for (int type : {107, 173, 215, 222})
        QTest::newRow(qPrintable(QString("summary for %1").arg(type))) << type << QStringList{summary, ""};
    for (int type : {96, 98, 216, 226})
        QTest::newRow(qPrintable(QString("extension for %1").arg(type))) << type << QStringList{summary, ""};
    // The expected list holds one empty string, which is not equal to an empty list.
    QTest::newRow("IMU: an empty line") << 60 << QStringList{""};
    QTest::newRow("unknown type: an empty line") << 5 << QStringList{""};
}

void TstReportTexts::begset()
{
    QFETCH(int, programType);
    QFETCH(QStringList, lines);
    PParam param;
    param.setU8(ParamOffset::programType, quint8(programType));
    PData data(&param, nullptr);
    // QVERIFY leaves the test on failure, so a null result is never dereferenced below. This must
    // hold for types 60 and 5 too.
    QVERIFY(data.begset());
    P_Begset &r = data.begset()->record;
    r.heading = 12.5;
    r.roll = -1.25;
    r.pitch = 0.125;
    // The word and its two halves are separate fields, so keep them consistent: 0x8001 splits into
    // low 0x01 and high 0x80, and the text shows the low byte first.
    r.usw = 0x8001;
    r.uswLow = 0x01;
    r.uswHigh = 0x80;
    QCOMPARE(data.getBegsetStrings(), lines);
}

QTEST_GUILESS_MAIN(TstReportTexts)
#include "tst_reporttexts.moc"

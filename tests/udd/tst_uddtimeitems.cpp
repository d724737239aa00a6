#include "udditemcheck.h"

#include "decoding/p_data.h"
#include "udd/udd_gps_ins_time.h"
#include "udd/uddcatalog.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTranslator>
#include <QtTest/QTest>

using namespace udditemcheck;

namespace {

// Translates the three time heads of the context "UDD_Variable", as a language file would.
class TimeHeads : public QTranslator
{
public:
    QString translate(const char *context, const char *sourceText, const char *disambiguation,
                      int n) const override
    {
        Q_UNUSED(disambiguation)
        Q_UNUSED(n)
        if (qstrcmp(context, "UDD_Variable") != 0)
            return QString();
        if (qstrcmp(sourceText, "GPS_INS_Time_Round") == 0)
            return QStringLiteral("INS_Zeit_gerundet");
        if (qstrcmp(sourceText, "GPS_INS_Time") == 0)
            return QStringLiteral("INS_Zeit");
        if (qstrcmp(sourceText, "GPS_IMU_Time") == 0)
            return QStringLiteral("IMU_Zeit");
        return QString();
    }
    bool isEmpty() const override { return false; }
};

} // namespace

// Time (ids 1 to 4) and orientation (ids 7 to 9) items: record fields and texts.
class TstUddTimeItems : public QObject
{
    Q_OBJECT

private slots:
    void items_data();
    void items();
    void topBitTimeIsPositive();
    void translatedHeads_data();
    void translatedHeads();
};

void TstUddTimeItems::items_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Expects>("expects");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");

    // Id 1: an unsigned count; its 32 bits go into the record's signed field unchanged.
    QTest::newRow("1 all bits set") << 1 << hex("FFFFFFFF") << Expects{{"gpsTimeRound", -1}}
                                    << cols({"GPS_INS_Time_Round"})
                                    << QStringLiteral("          4294967295");
    QTest::newRow("1 small count") << 1 << hex("2A000000") << Expects{{"gpsTimeRound", 42}}
                                   << cols({"GPS_INS_Time_Round"}) << cols({"42"});

    // 1000000000 ns = 0x3B9ACA00.
    QTest::newRow("2 one second") << 2 << hex("00CA9A3B00000000") << Expects{{"gpsTime", 1.0}}
                                  << cols({"GPS_INS_Time"})
                                  << QStringLiteral("         1.000000000");
    // 1500000000 ns = 0x59682F00.
    QTest::newRow("3 one and a half seconds")
        << 3 << hex("002F685900000000") << Expects{{"gpsImuTime", 1.5}} << cols({"GPS_IMU_Time"})
        << cols({"1.500000000"});

    // 23:59:58.999 on 31 December 2026: 0x17 0x3B 0x3A, 999 = 0x03E7, 0x0C 0x1F, 2026 = 0x07EA.
    QTest::newRow("4 last second of the year")
        << 4 << hex("173B3AE7030C1FEA07")
        << Expects{{"gpsHours", 23}, {"gpsMinutes", 59}, {"gpsSeconds", 58},
                   {"gpsDSeconds", 999}, {"gpsMonth", 12}, {"gpsDay", 31}, {"gpsYear", 2026}}
        << cols({"UTC_Hours", "UTC_Minutes", "UTC_Seconds", "UTC_DSeconds", "UTC_Month",
                 "UTC_Day", "UTC_Year"})
        << cols({"23", "59", "58", "999", "12", "31", "2026"});
    // No range checks: hour 25 and month 0 are kept; fraction 0xFFFF stays unsigned.
    QTest::newRow("4 out of range as received")
        << 4 << hex("190000FFFF00000000")
        << Expects{{"gpsHours", 25}, {"gpsMinutes", 0}, {"gpsSeconds", 0},
                   {"gpsDSeconds", 65535}, {"gpsMonth", 0}, {"gpsDay", 0}, {"gpsYear", 0}}
        << cols({"UTC_Hours", "UTC_Minutes", "UTC_Seconds", "UTC_DSeconds", "UTC_Month",
                 "UTC_Day", "UTC_Year"})
        << cols({"25", "0", "0", "65535", "0", "0", "0"});

    // Heading FFFF is unsigned, pitch 0x8000 signed.
    QTest::newRow("7 heading FFFF")
        << 7 << hex("FFFF00800000")
        << Expects{{"heading", 655.35}, {"pitch", -327.68}, {"roll", 0.0}}
        << (QString(13, QLatin1Char(' ')) + QStringLiteral("Heading")
            + QString(15, QLatin1Char(' ')) + QStringLiteral("Pitch")
            + QString(16, QLatin1Char(' ')) + QStringLiteral("Roll"))
        << cols({"655.35", "-327.68", "0.00"});
    // 9000, -150 (0xFF6A), 4500 (0x1194).
    QTest::newRow("7 level turn")
        << 7 << hex("28236AFF9411")
        << Expects{{"heading", 90.0}, {"pitch", -1.5}, {"roll", 45.0}}
        << cols({"Heading", "Pitch", "Roll"}) << cols({"90.00", "-1.50", "45.00"});

    // All 32 bits of the heading set; pitch -1; roll 90000 = 0x00015F90.
    QTest::newRow("8 heading all bits set")
        << 8 << hex("FFFFFFFF" "FFFFFFFF" "905F0100")
        << Expects{{"heading", 4294967.295}, {"pitch", -0.001}, {"roll", 90.0}}
        << cols({"Heading_HR", "Pitch_HR", "Roll_HR"})
        << cols({"4294967.295", "-0.001", "90.000"});

    // 0x8000, 10000 (0x2710), 0, -10000 (0xD8F0); written as received, not normalised.
    QTest::newRow("9 quaternion")
        << 9 << hex("0080" "1027" "0000" "F0D8")
        << Expects{{"quaternion[0]", -3.2768}, {"quaternion[1]", 1.0}, {"quaternion[2]", 0.0},
                   {"quaternion[3]", -1.0}}
        << cols({"Lk0", "Lk1", "Lk2", "Lk3"}) << cols({"-3.2768", "1.0000", "0.0000", "-1.0000"});
}

void TstUddTimeItems::items()
{
    QFETCH(int, id);
    QFETCH(QByteArray, bytes);
    QFETCH(Expects, expects);
    QFETCH(QString, name);
    QFETCH(QString, value);
    checkItem(quint8(id), bytes, expects, name, value);
}

void TstUddTimeItems::topBitTimeIsPositive()
{
    // 2^63 ns read as unsigned is 9223372036.854775808 s, not a negative time; the double
    // product 2^63 x 1e-9 prints as below with nine decimals.
    P_Data record = patterned();
    UDD_Variables::GPS_INS_Time item(&record, 2, hex("0000000000000080"));
    QVERIFY(close(record.gpsTime, 9223372036.854776));
    QVERIFY(record.gpsTime > 0.0);
    QCOMPARE(item.valueText(), QStringLiteral("9223372036.854776382"));
}

void TstUddTimeItems::translatedHeads_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("name");

    // The heads of ids 1 and 2 are translated; that of id 3 is a plain literal.
    QTest::newRow("1") << 1 << cols({"INS_Zeit_gerundet"});
    QTest::newRow("2") << 2 << cols({"INS_Zeit"});
    QTest::newRow("3") << 3 << cols({"GPS_IMU_Time"});
    QTest::newRow("7") << 7 << cols({"Heading", "Pitch", "Roll"});
}

void TstUddTimeItems::translatedHeads()
{
    QFETCH(int, id);
    QFETCH(QString, name);

    TimeHeads heads;
    QVERIFY(QCoreApplication::installTranslator(&heads));
    P_Data record = patterned();
    const UddItemFactory factory(&record, nullptr, ptTELV);
    const std::unique_ptr<UDD_Variable> item(
        factory.create(quint8(id), QByteArray(UddCatalog::sizeOf(quint8(id)), '\0')));
    const QString head = item->nameText();
    QCoreApplication::removeTranslator(&heads);
    QCOMPARE(head, name);
}

QTEST_GUILESS_MAIN(TstUddTimeItems)
#include "tst_uddtimeitems.moc"

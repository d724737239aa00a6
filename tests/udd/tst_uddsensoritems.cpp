/*
 * Decodes sensor packets into a P_Data record and compares record fields, heading texts and value
 * texts with worked numbers. A table row supplies the bytes and two divisors; the divisors go into
 * a PParam, which the items consult while decoding. A second test changes a divisor between two
 * decodes of one item, and a third checks the magnitude calculation alone, without item or record.
 */
#include "udditemcheck.h"

#include "params/paramfields.h"
#include "params/pparam.h"
#include "udd/udd_magnetometerdata.h"

#include <QtTest/QTest>

#include <limits>
#include <memory>

using namespace udditemcheck;

// Sensor items (ids 32 to 42): record fields, texts and the divisors of the data parameters.
class TstUddSensorItems : public QObject
{
    Q_OBJECT

private slots:
    void items_data();
    void items();
    void divisorTakenAtDecode_data();
    void divisorTakenAtDecode();
    void magnitudeCountsNanAsZero_data();
    void magnitudeCountsNanAsZero();
};

// The two divisors matter only to the 16-bit rates of id 32 and accelerations of id 34. The other
// rows carry the defaults 100 and 10000 and use scales fixed by their id. An empty Expects marks
// an id whose values reach the texts but not the record. Multi-byte numbers are written low byte
// first.
void TstUddSensorItems::items_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("gyroDivisor");
    QTest::addColumn<int>("accelDivisor");
    QTest::addColumn<Expects>("expects");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");

    // Shared by the 16-bit rows only; the high-rate forms of the same quantities have headings
    // ending in _HR.
    const QString gyroHeads = cols({"Gyro_X", "Gyro_Y", "Gyro_Z"});
    const QString accHeads = cols({"Acc_X", "Acc_Y", "Acc_Z"});

    // 0x8000, 100, 0 over 100.
    QTest::newRow("32 divisor 100")
        << 32 << hex("008064000000") << 100 << 10000
        << Expects{{"gyro[0]", -327.68}, {"gyro[1]", 1.0}, {"gyro[2]", 0.0}} << gyroHeads
        << cols({"-327.68000", "1.00000", "0.00000"});
    // 1000 (0x03E8) over 500.
    QTest::newRow("32 divisor 500")
        << 32 << hex("E803E803E803") << 500 << 10000
        << Expects{{"gyro[0]", 2.0}, {"gyro[1]", 2.0}, {"gyro[2]", 2.0}} << gyroHeads
        << cols({"2.00000", "2.00000", "2.00000"});
    // 100000 = 0x000186A0, -1, 0.
    QTest::newRow("33 gyro HR")
        << 33 << hex("A0860100" "FFFFFFFF" "00000000") << 100 << 10000
        << Expects{{"gyro[0]", 1.0}, {"gyro[1]", -0.00001}, {"gyro[2]", 0.0}}
        << cols({"Gyro_X_HR", "Gyro_Y_HR", "Gyro_Z_HR"})
        << cols({"1.00000", "-0.00001", "0.00000"});
    // 10000 (0x2710) and -5000 (0xEC78) over 10000.
    QTest::newRow("34 divisor 10000")
        << 34 << hex("102778EC0000") << 100 << 10000
        << Expects{{"acc[0]", 1.0}, {"acc[1]", -0.5}, {"acc[2]", 0.0}} << accHeads
        << (QString(12, QLatin1Char(' ')) + QStringLiteral("1.000000")
            + cols({"-0.500000", "0.000000"}));
    // 1000 over 2000.
    QTest::newRow("34 divisor 2000")
        << 34 << hex("E80300000000") << 100 << 2000
        << Expects{{"acc[0]", 0.5}, {"acc[1]", 0.0}, {"acc[2]", 0.0}} << accHeads
        << cols({"0.500000", "0.000000", "0.000000"});
    // 1000000 (0x000F4240), -1 and -1000000 over a fixed 1000000. The accelerometer divisor of
    // 10000 plays no part, although the values land in the same acc fields as those of id 34.
    QTest::newRow("35 accelerometer HR")
        << 35 << hex("40420F00" "FFFFFFFF" "C0BDF0FF") << 100 << 10000
        << Expects{{"acc[0]", 1.0}, {"acc[1]", -0.000001}, {"acc[2]", -1.0}}
        << cols({"Acc_X_HR", "Acc_Y_HR", "Acc_Z_HR"})
        << cols({"1.000000", "-0.000001", "-1.000000"});

    // A 3-4-5 triangle scaled by 10 nT.
    QTest::newRow("36 magnetic triple 3 4 0")
        << 36 << hex("030004000000") << 100 << 10000
        << Expects{{"mag[0]", 30.0}, {"mag[1]", 40.0}, {"mag[2]", 0.0}, {"magModulus", 50.0}}
        << cols({"Mag_X", "Mag_Y", "Mag_Z"}) << cols({"30.0", "40.0", "0.0"});
    // -3, -4, 12: sqrt(900 + 1600 + 14400) = 130.
    QTest::newRow("36 magnetic triple -3 -4 12")
        << 36 << hex("FDFFFCFF0C00") << 100 << 10000
        << Expects{{"mag[0]", -30.0}, {"mag[1]", -40.0}, {"mag[2]", 120.0}, {"magModulus", 130.0}}
        << cols({"Mag_X", "Mag_Y", "Mag_Z"}) << cols({"-30.0", "-40.0", "120.0"});

    // Pressure 0xFFFF unsigned in steps of 2 Pa; height 10000 cm.
    QTest::newRow("37 pressure FFFF")
        << 37 << hex("FFFF" "10270000") << 100 << 10000
        << Expects{{"baroPressure", 131070.0}, {"baroHeight", 100.0}} << cols({"P_Bar", "H_Bar"})
        << (QString(14, QLatin1Char(' ')) + QStringLiteral("131070") + cols({"100.00"}));

    // Biases: -128 / 5000, 127 / 5000, 0; 127 / 50000, -128 / 50000, 0; status 200.
    QTest::newRow("38 biases texts only")
        << 38 << hex("807F007F8000C8") << 100 << 10000 << Expects{}
        << cols({"GyroBiasX", "GyroBiasY", "GyroBiasZ", "AccelBiasX", "AccelBiasY",
                 "AccelBiasZ", "StatusBias"})
        << cols({"-0.0256", "0.0254", "0.0000", "0.00254", "-0.00256", "0.00000", "200"});
    // 100000 and -100000 over 100000, a scale ten times coarser than that of id 35. The acc fields
    // of the record are left to ids 34 and 35.
    QTest::newRow("39 PV acceleration texts only")
        << 39 << hex("A0860100" "6079FEFF" "00000000") << 100 << 10000 << Expects{}
        << cols({"Acc_X_PV", "Acc_Y_PV", "Acc_Z_PV"}) << cols({"1.00000", "-1.00000", "0.00000"});
    // 12345 (0x3039) over 10000.
    QTest::newRow("40 differential pressure")
        << 40 << hex("39300000") << 100 << 10000 << Expects{{"diffPressure", 1.2345}}
        << cols({"Diff_P"}) << cols({"1.2345"});
    // Filtered rates land in their own fields, not in the rates.
    QTest::newRow("41 gyro filtered")
        << 41 << hex("A0860100" "FFFFFFFF" "00000000") << 100 << 10000
        << Expects{{"gyroFiltered[0]", 1.0}, {"gyroFiltered[1]", -0.00001},
                   {"gyroFiltered[2]", 0.0}}
        << cols({"Gyro_X_Filter", "Gyro_Y_Filter", "Gyro_Z_Filter"})
        << cols({"1.00000", "-0.00001", "0.00000"});
    // The status byte is shown as eight binary digits, highest bit first, with leading zeros. 12
    // blanks fill the column to 20.
    QTest::newRow("42 status 5") << 42 << hex("05") << 100 << 10000 << Expects{}
                                 << cols({"HG4930_Status"})
                                 << (QString(12, QLatin1Char(' ')) + QStringLiteral("00000101"));
    // The byte is taken as unsigned, so 255 gives exactly eight ones and no sign digits in front.
    QTest::newRow("42 status 255") << 42 << hex("FF") << 100 << 10000 << Expects{}
                                   << cols({"HG4930_Status"})
                                   << (QString(12, QLatin1Char(' ')) + QStringLiteral("11111111"));
}

void TstUddSensorItems::items()
{
    QFETCH(int, id);
    QFETCH(QByteArray, bytes);
    QFETCH(int, gyroDivisor);
    QFETCH(int, accelDivisor);
    QFETCH(Expects, expects);
    QFETCH(QString, name);
    QFETCH(QString, value);

    // The divisors must be in place before checkItem() runs, because an item applies them while it
    // decodes and not when a value is read later.
    PParam params;
    params.setU16(ParamOffset::gyroDataScale, quint16(gyroDivisor));
    params.setU16(ParamOffset::accelDataScale, quint16(accelDivisor));
    checkItem(quint8(id), bytes, expects, name, value, &params);
}

// Each row names the parameter by its offset, the record field to watch, and two divisors with the
// values they must give.
void TstUddSensorItems::divisorTakenAtDecode_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("firstDivisor");
    QTest::addColumn<double>("firstValue");
    QTest::addColumn<int>("laterDivisor");
    QTest::addColumn<double>("laterValue");

    // Raw 1000 on every axis.
    QTest::newRow("gyro 100 then 200") << 32 << int(ParamOffset::gyroDataScale)
                                       << "gyro[0]" << 100 << 10.0 << 200 << 5.0;
    // 1000 / 10000 = 0.1 and, after the change, 1000 / 2000 = 0.5.
    QTest::newRow("accel 10000 then 2000") << 34 << int(ParamOffset::accelDataScale)
                                           << "acc[0]" << 10000 << 0.1 << 2000 << 0.5;
    // A divisor of 0 (a record never loaded) falls back to the first code's divisor instead
    // of turning the rates into infinities.
    QTest::newRow("gyro 0 falls back to 10") << 32 << int(ParamOffset::gyroDataScale)
                                             << "gyro[0]" << 0 << 100.0 << 50 << 20.0;
    // The first decode uses 10000 in place of 0, giving 0.1. The fallback is not remembered: with
    // 500 set, the same item gives 1000 / 500 = 2.0.
    QTest::newRow("accel 0 falls back to 10000") << 34 << int(ParamOffset::accelDataScale)
                                                 << "acc[0]" << 0 << 0.1 << 500 << 2.0;
}

// Shows that an item looks up its divisor afresh at each decode. One that kept the value from its
// creation would still give the first result after the parameter changes.
void TstUddSensorItems::divisorTakenAtDecode()
{
    QFETCH(int, id);
    QFETCH(int, offset);
    QFETCH(QString, field);
    QFETCH(int, firstDivisor);
    QFETCH(double, firstValue);
    QFETCH(int, laterDivisor);
    QFETCH(double, laterValue);

    const QByteArray bytes = hex("E803E803E803");
    // The lookup by name can come back null, for instance after a field is renamed, so it is
    // checked before the pointer is used.
    const FieldAt *f = findField(field);
    QVERIFY(f);

    PParam params;
    params.setU16(offset, quint16(firstDivisor));
    P_Data record = patterned();
    // The factory gets pointers to the record and the parameters, not copies. Both are declared
    // before the item and so outlive it.
    const UddItemFactory factory(&record, &params, ptTELV);
    // create() decodes the bytes at once, which is why the record can be read straight after it.
    const std::unique_ptr<UDD_Variable> item(factory.create(quint8(id), bytes));
    QVERIFY(close(readField(record, *f), firstValue));

    // The new divisor reaches the record through the decode() that follows, with the same bytes as
    // before.
    params.setU16(offset, quint16(laterDivisor));
    item->decode(bytes);
    QVERIFY(close(readField(record, *f), laterValue));
}

// A NaN component counts as 0, so the magnitude stays a usable number; in a plain sum of squares a
// single NaN would spoil the whole result.
void TstUddSensorItems::magnitudeCountsNanAsZero_data()
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<double>("z");
    QTest::addColumn<double>("magnitude");

    QTest::newRow("3 4 0") << 3.0 << 4.0 << 0.0 << 5.0;
    // sqrt(0 + 9 + 16) = 5.
    QTest::newRow("x NaN") << nan << 3.0 << 4.0 << 5.0;
    QTest::newRow("z NaN") << 6.0 << 8.0 << nan << 10.0;
    // With nothing usable left the result is 0, not NaN.
    QTest::newRow("all NaN") << nan << nan << nan << 0.0;
}

void TstUddSensorItems::magnitudeCountsNanAsZero()
{
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(double, z);
    QFETCH(double, magnitude);
    // magnitudeOf() is static, so it needs neither an item nor a record.
    QCOMPARE(UDD_Variables::MagnetometerData::magnitudeOf(x, y, z), magnitude);
}

QTEST_GUILESS_MAIN(TstUddSensorItems)
#include "tst_uddsensoritems.moc"

// Unit status word, supply-voltage word, temperature, multiplexed slow data and the GNSS
// information blocks.
#include "decoding/pdata.h"
#include "params/pparam.h"

#include "pdatatestutil.h"

#include <QtTest/QTest>

// Each test passes words to a fresh PData and reads the outcome from its public currentData, so
// tests do not depend on each other. Where many fields matter, checkFields compares the listed
// "name=value" entries and returns an empty string when they agree, otherwise a text that becomes
// the failure message.
class TstPDataStatus : public QObject
{
    Q_OBJECT

private slots:
    void usw_data();
    void usw();
    void voltageWord_data();
    void voltageWord();
    void statusBlockSetsTheMasks();
    void multiplexedWord_data();
    void multiplexedWord();
    void sevenAdcRecordsCompleteTheSlots();
    void gnssFlags_data();
    void gnssFlags();
    void gnssInformation();
    void solutionClass_data();
    void solutionClass();
};

// The state depends on bits 15 and 7 alone: neither gives 0, bit 15 gives 1, both give 2 and bit 7
// alone gives 3. The 0x7F7F row sets all other bits and still expects 0.
void TstPDataStatus::usw_data()
{
    QTest::addColumn<int>("word");
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("high");
    QTest::addColumn<int>("low");
    QTest::newRow("bits 15 and 7") << 0x8080 << 2 << 0x80 << 0x80;
    QTest::newRow("bit 15 only") << 0x8000 << 1 << 0x80 << 0x00;
    QTest::newRow("bit 7 only") << 0x0080 << 3 << 0x00 << 0x80;
    QTest::newRow("neither") << 0x7F7F << 0 << 0x7F << 0x7F;
    QTest::newRow("all bits") << 0xFFFF << 2 << 0xFF << 0xFF;
    QTest::newRow("high byte without bit 15") << 0x1234 << 0 << 0x12 << 0x34;
}

void TstPDataStatus::usw()
{
    QFETCH(int, word);
    QFETCH(int, state);
    QFETCH(int, high);
    QFETCH(int, low);
    PParam param;
    PData data(&param, nullptr);
    data.setUSW(quint16(word));
    QCOMPARE(int(data.currentData.usw), word);
    QCOMPARE(int(data.currentData.uswState), state);
    QCOMPARE(int(data.currentData.uswHigh), high);
    QCOMPARE(int(data.currentData.uswLow), low);
}

// The two top bits name the supply; only the named one and the last voltage change.
void TstPDataStatus::voltageWord_data()
{
    // The low 14 bits are the value. Type 0 counts hundredths of a volt, so 0x04B0 = 1200 is 12 V;
    // type 1 counts thousandths, so 0x4CE4 = 0x4000 + 3300 is 3.3 V.
    QTest::addColumn<int>("word");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("type 0, 1200: Vinp 12 V")
        << 0x04B0 << QStringList{"voltageWord=1200", "voltageType=0", "vinp=12", "voltage=12", "vdd=9.5"};
    QTest::newRow("type 1, 3300: Vdd 3.3 V")
        << 0x4CE4 << QStringList{"voltageWord=19684", "voltageType=1", "vdd=3.3", "voltage=3.3", "vinp=9.5"};
    QTest::newRow("type 2 changes only the word and type")
        << 0x8123 << QStringList{"voltageWord=33059", "voltageType=2", "voltage=9.5", "vinp=9.5", "vdd=9.5"};
    QTest::newRow("type 3 changes only the word and type")
        << 0xFFFF << QStringList{"voltageWord=65535", "voltageType=3", "voltage=9.5", "vinp=9.5", "vdd=9.5"};
    // With all 14 value bits set the count is 16383, the top of the range for both scales.
    QTest::newRow("largest Vinp") << 0x3FFF << QStringList{"vinp=163.83", "voltage=163.83"};
    QTest::newRow("largest Vdd") << 0x7FFF << QStringList{"vdd=16.383", "voltage=16.383"};
}

void TstPDataStatus::voltageWord()
{
    QFETCH(int, word);
    QFETCH(QStringList, expected);
    PParam param;
    PData data(&param, nullptr);
    // 9.5 is a marker that no row decodes to, so a field still holding it was not written.
    data.currentData.voltage = data.currentData.vinp = data.currentData.vdd = 9.5;
    data.setVoltageWord(quint16(word));
    const QString mismatch = checkFields(data.currentData, expected);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
}

void TstPDataStatus::statusBlockSetsTheMasks()
{
    PParam param;
    PData data(&param, nullptr);
    // Words 0 and 1 name slots 0 and 1 in their low three bits, which sets mask bits 0 and 1 and
    // gives 3. This partial mask shows that the status block below replaces it.
    data.putMultiplexedWord(0);
    data.putMultiplexedWord(1);
    QCOMPARE(int(data.currentData.slowSlotMask), 3);
    data.set_USW_Vinp_Temper(P_USW_Vinp_Temper{0x8000, 0x04B0, -123});
    // The status block marks slots 0 to 6 as present at once, in the current and the previous mask
    // alike, so 127 does not build on the earlier 3.
    const QString mismatch = checkFields(data.currentData, {"temperature=-12.3", "slowSlotMask=127",
                                                            "slowSlotMaskPrev=127", "uswState=1", "vinp=12"});
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    // The block decoders count nothing: the payload slots do.
    QCOMPARE(quint32(data.currentData.packetCount), 0u);
}

void TstPDataStatus::multiplexedWord_data()
{
    QTest::addColumn<int>("word");
    QTest::addColumn<int>("maskBefore");
    QTest::addColumn<QStringList>("expected");
    // The low three bits are the slot number and are cleared in the stored value: 0xFFF9 is -7 as
    // a signed word, its slot is 1 and the rest is -8. The raw word keeps all its bits, and the
    // mask gains 1 << 1 = 2.
    QTest::newRow("0xFFF9: slot 1, value -8")
        << 0xFFF9 << 0
        << QStringList{"slowSlotIndex=1", "slowSlot[1]=-8", "slowWordRaw=-7", "slowSlotMask=2",
                       "slowSlotMaskPrev=0"};
    // 0x0106 is 262 raw and 256 without the slot bits. Bit 6 joins 63 to make 127; bit 7 stays
    // clear although slot 7 receives a copy.
    QTest::newRow("slot 6 is copied into slot 7 and the extra value")
        << (0x0100 | 6) << 63
        << QStringList{"slowSlotIndex=6", "slowSlot[6]=256", "slowSlot[7]=256", "slowSlotExtra=256",
                       "slowWordRaw=262", "slowSlotMask=127", "slowSlotMaskPrev=63"};
    QTest::newRow("slot 7 keeps no value of its own, but marks the mask")
        << 0x7FFF << 127
        << QStringList{"slowSlotIndex=7", "slowSlot[7]=0", "slowSlotExtra=0", "slowWordRaw=32767",
                       "slowSlotMask=255", "slowSlotMaskPrev=127"};
    QTest::newRow("most negative value in slot 0")
        << 0x8000 << 0 << QStringList{"slowSlot[0]=-32768", "slowWordRaw=-32768", "slowSlotMask=1"};
    // Slot 5 adds 32 to the mask of 16, giving 48, while the previous mask keeps the 16 from
    // before the call.
    QTest::newRow("largest value in slot 5")
        << (0x7FF8 | 5) << 16 << QStringList{"slowSlot[5]=32760", "slowSlotMask=48", "slowSlotMaskPrev=16"};
    QTest::newRow("an int beyond 16 bits is taken as its low word")
        << 0x1FFF9 << 0 << QStringList{"slowSlotIndex=1", "slowSlot[1]=-8", "slowWordRaw=-7"};
}

void TstPDataStatus::multiplexedWord()
{
    QFETCH(int, word);
    QFETCH(int, maskBefore);
    QFETCH(QStringList, expected);
    PParam param;
    PData data(&param, nullptr);
    // The mask has to be set before the word is put, because the call saves it as the previous
    // mask and then adds the new bit.
    data.currentData.slowSlotMask = quint8(maskBefore);
    data.putMultiplexedWord(word);
    const QString mismatch = checkFields(data.currentData, expected);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
}

// ADC run records whose slow words name slots 0 to 6 in turn: the mask grows 1, 3, ... 127
// and every slot holds its value, slot 7 and the extra value the one of slot 6.
void TstPDataStatus::sevenAdcRecordsCompleteTheSlots()
{
    PParam param;
    PData data(&param, nullptr);
    const int masks[7] = {1, 3, 7, 15, 31, 63, 127};
    for (int k = 0; k < 7; ++k) {
        P_RunAdcDataPl record{};
        record.rawGyro[0] = qint16(k);
        record.adcZero = -5;
        // A multiple of 8 leaves the low three bits free for the slot number. For k = 3 the word
        // is 824 | 3 = 827, which decodes to slot 3 with the value 824.
        record.multiplexedWord = qint16(8 * (100 + k) | k);
        data.setAdcData(record);
        QCOMPARE(int(data.currentData.slowSlotMask), masks[k]);
        // The previous mask trails by one record; the first record has no predecessor, so 0 is
        // expected and masks[-1] is never read.
        QCOMPARE(int(data.currentData.slowSlotMaskPrev), k == 0 ? 0 : masks[k - 1]);
        QCOMPARE(int(data.currentData.slowSlotIndex), k);
    }
    // The last record has k = 6, which accounts for the raw word 848 | 6 = 854 and rawGyro[0] = 6.
    // Unlike the block decoders, setAdcData counts its records, hence packetCount = 7. The raw
    // code stays out of gyro[0].
    const QString mismatch = checkFields(
        data.currentData,
        {"slowSlot[0]=800", "slowSlot[1]=808", "slowSlot[2]=816", "slowSlot[3]=824", "slowSlot[4]=832",
         "slowSlot[5]=840", "slowSlot[6]=848", "slowSlot[7]=848", "slowSlotExtra=848", "slowWordRaw=854",
         "packetCount=7", "rawGyro[0]=6", "adcZero=-5", "gyro[0]=0", "uswState=0"});
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
}

void TstPDataStatus::gnssFlags_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<int>("galBeiBefore");
    QTest::addColumn<int>("gpsGloBefore");
    QTest::addColumn<int>("solStatus");
    QTest::addColumn<int>("galBei");
    QTest::addColumn<int>("gpsGlo");
    QTest::addColumn<int>("extSol");
    // Bits 3 and 2 form the extended solution: in 0xB6 = 1011 0110 they are 01, giving 1, and in
    // 0x0C they are 11, giving 3.
    QTest::newRow("0xB6") << 0xB6 << 0 << 0 << 6 << 0x30 << 0x37 << 1;
    QTest::newRow("0x41: status 1, Galileo bit 0") << 0x41 << 0 << 0 << 1 << 0x01 << 0 << 0;
    // New satellite bits are ORed into the masks: 0x13 contributes 0x07, so 0x30 becomes 0x37, and
    // the 0x01 in the other mask survives.
    QTest::newRow("0x13 accumulates into earlier masks") << 0x13 << 0x01 << 0x30 << 7 << 0x01 << 0x37 << 0;
    QTest::newRow("0x0C: extended solution 3") << 0x0C << 0 << 0 << 0 << 0 << 0 << 3;
    QTest::newRow("no flags keep the masks") << 0x00 << 0x31 << 0x07 << 0 << 0x31 << 0x07 << 0;
}

void TstPDataStatus::gnssFlags()
{
    QFETCH(int, flags);
    QFETCH(int, galBeiBefore);
    QFETCH(int, gpsGloBefore);
    QFETCH(int, solStatus);
    QFETCH(int, galBei);
    QFETCH(int, gpsGlo);
    QFETCH(int, extSol);
    PParam param;
    PData data(&param, nullptr);
    // Both masks are preset because decodeGnssFlags adds to them; starting from zero could not
    // tell adding from overwriting.
    data.currentData.gnssGalBei = quint8(galBeiBefore);
    data.currentData.gnssGpsGlo = quint8(gpsGloBefore);
    data.decodeGnssFlags(quint8(flags));
    QCOMPARE(int(data.currentData.gnssSolStatus), solStatus);
    QCOMPARE(int(data.currentData.gnssGalBei), galBei);
    QCOMPARE(int(data.currentData.gnssGpsGlo), gpsGlo);
    QCOMPARE(int(data.currentData.gnssExtSol), extSol);
}

void TstPDataStatus::gnssInformation()
{
    PParam param;
    PData data(&param, nullptr);
    P_GNSS_Info info;
    // One input byte lands in several fields: 0x12 = 18 is both the time status and the solution
    // class, and the flags 0xB6 = 182 are stored three times as well as decoded.
    info.info.timeStatus = 0x12;
    info.info.flags = 0xB6;
    info.satellites = 9;
    // The latency word holds two bytes: the low one, 5, is for position and the high one, 10, for
    // velocity.
    info.latency = 0x0A05;
    data.setGNSS_Info(info);
    const QString mismatch = checkFields(
        data.currentData,
        {"gnssTimeStatus=18", "gnssSolutionClass=18", "gnssInfoFlags=182", "gnssInfoFlags2=182",
         "gnssInfoFlags3=182", "gnssSolStatus=6", "gnssExtSol=1", "gnssGpsGlo=55", "gnssSVs=9",
         "gnssSolnSVs=9", "gnssLatencyPos=5", "gnssLatencyVel=10", "packetCount=0"});
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));

    // The short block leaves the satellites and latencies alone.
    data.setGNSS_InfoShort(P_GNSS_InfoShort{0x03, 0x01});
    // This relies on the first block having been decoded into the same PData. The solution status
    // is replaced, 6 becoming 1, but gnssGpsGlo still holds 55 = 0x37 because the flag masks only
    // accumulate.
    const QString shortMismatch = checkFields(
        data.currentData, {"gnssTimeStatus=3", "gnssInfoFlags=1", "gnssSolStatus=1", "gnssSVs=9",
                           "gnssLatencyVel=10", "gnssGpsGlo=55"});
    QVERIFY2(shortMismatch.isEmpty(), qPrintable(shortMismatch));
}

// The low four bits of the result are a class looked up from the position type, with 6 for types
// not listed. Bits 3 to 1 of extSol move up to bits 6 to 4: type 50 with 0x0E gives 0x70 | 5 =
// 0x75.
void TstPDataStatus::solutionClass_data()
{
    QTest::addColumn<int>("posType");
    QTest::addColumn<int>("extSol");
    QTest::addColumn<int>("result");
    QTest::newRow("16") << 16 << 0 << 0x00;
    QTest::newRow("17") << 17 << 0 << 0x01;
    QTest::newRow("18") << 18 << 0 << 0x02;
    QTest::newRow("19 is no listed type") << 19 << 0 << 0x06;
    QTest::newRow("20") << 20 << 0 << 0x03;
    QTest::newRow("34") << 34 << 0x02 << 0x14;
    QTest::newRow("49 is no listed type") << 49 << 0 << 0x06;
    QTest::newRow("50, extended bits 3..1") << 50 << 0x0E << 0x75;
    QTest::newRow("68") << 68 << 0 << 0x07;
    QTest::newRow("69") << 69 << 0 << 0x08;
    QTest::newRow("77") << 77 << 0 << 0x09;
    // Of 0xFF only bits 3 to 1 are used, giving 0x70, and type 78 adds 0x0A.
    QTest::newRow("78, bit 7 stays clear") << 78 << 0xFF << 0x7A;
}

void TstPDataStatus::solutionClass()
{
    QFETCH(int, posType);
    QFETCH(int, extSol);
    QFETCH(int, result);
    // The non-zero start value shows that the function assigns the whole byte: ORing into 0xEE
    // could not yield 0x00 or 0x01. The call is static and needs no PData.
    quint8 r = 0xEE;
    PData::makeGnssSolutionClass(quint8(posType), quint8(extSol), r);
    QCOMPARE(int(r), result);
}

// The macro defines main() with a QCoreApplication, so no display is needed, and each test file
// has to be built as its own program. The moc include after it is required because the Q_OBJECT
// class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TstPDataStatus)
#include "tst_pdatastatus.moc"

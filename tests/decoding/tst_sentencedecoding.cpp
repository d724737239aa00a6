/*
 * Text sentences go through decodeSentence, which fills the decoded data and hands back the binary
 * record to be stored. Good packages are checked field by field, and the record is then fed to
 * decodePayload on a second decoder, which must reach the same bytes. Refused packages must leave
 * both the data and the caller's record as they were. Two further tests use seeded random damage
 * and random records to look for crashes and bad conversions rather than for values.
 */
#include "decoding/outputdataformats.h"
#include "decoding/pdata.h"
#include "params/pparam.h"
#include "pdatafieldreader.h"
#include "pdatatestutil.h"

#include <QtCore/QRandomGenerator>
#include <QtTest/QTest>

#include <cstring>

namespace {

// Appends the checksum and line end to a sentence body. The XOR starts at index 1 because the
// leading '$' is not part of the sum. For "$AB" it is 0x41 ^ 0x42 = 0x03, padded to two digits,
// giving "$AB*03\r\n".
QByteArray checked(const QByteArray &body)
{
    quint8 sum = 0;
    for (int i = 1; i < body.size(); ++i)
        sum ^= quint8(body.at(i));
    return body + '*' + QByteArray::number(sum, 16).rightJustified(2, '0').toUpper() + "\r\n";
}

const QByteArray kTss1Line = ":0A0002 -0010F+0123 -0045\r\n";
const QByteArray kSatcomLine = "AT_PROVX=55.125,-12.5,100,120,2024.05.17-12:34:56,1.25,-0.5,3.5,270,1.5,-2.5,"
                               "123.4,90,0.3,-0.25,1.5\r\n";

} // namespace

class TstSentenceDecoding : public QObject
{
    Q_OBJECT

private slots:
    void endToEnd_data();
    void endToEnd();
    void refused_data();
    void refused();
    void damagedPackages();
    void randomPayloads();
};

// Every sentence format from its text to the decoded record, with the record the record file
// stores and the extension of the raw packet file.
void TstSentenceDecoding::endToEnd_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QByteArray>("package");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<FieldChecks>("fields");

    // This format cuts surplus digits: -1.239 gives -1.23, 25.25 gives 25.2 and 12.125 gives
    // 12.12. The $PAPR rows round the same inputs to 25.3 and 12.13, so the two ways of converting
    // cannot be merged.
    QTest::newRow("4 $PAHR") << int(odfAHRS_NMEA) << checked("$PAHR,-1.239,2.5,350.75,25.25,12.125,00C0")
                             << "nmea"
                             << FieldChecks{{"roll", -1.23}, {"pitch", 2.5}, {"heading", 350.75},
                                            {"temperature", 25.2}, {"vinp", 12.12}, {"usw", 0xC0},
                                            {"uswState", 3}, {"slowSlotMask", 127}};
    QTest::newRow("18 $PAPR Tessary") << int(odfTessary_Nmea) << checked("$PAPR,12.5,b,1.5,-2.5,180,25.25,12.125,0080")
                                      << "nmea"
                                      << FieldChecks{{"heightOrHeave", 12.5}, {"sentenceB", 1}, {"roll", 1.5},
                                                     {"pitch", -2.5}, {"heading", 180}, {"temperature", 25.3},
                                                     {"vinp", 12.13}, {"usw", 0x80}};
    // Latitude is degrees and minutes run together: 5530.5 is 55 + 30.5 / 60 = 55.50833, negative
    // for S. The letter after the height selects sentenceB, 0 for a and 1 for b.
    QTest::newRow("20 $PAPR navigation")
        << int(odfTelvNmea) << checked("$PAPR,5530.5,S,03715.25,E,120.5,a,-1.239,2.5,90.125,4711,25.25,12.125,8000")
        << "nmea"
        << FieldChecks{{"latitude", -55.5083333}, {"longitude", 37.2541667}, {"heightOrHeave", 120.5},
                       {"height", 120.5}, {"sentenceB", 0}, {"roll", -1.24}, {"pitch", 2.5}, {"heading", 90.13},
                       {"timeStamp", 4711}, {"temperature", 25.3}, {"vinp", 12.13}, {"uswState", 1},
                       {"refLat", -55.5083333}, {"velEast", 0}};
    // A half rounds upwards, not away from zero: 0.125 becomes 0.13 but -0.125 becomes -0.12.
    // Accelerations keep more digits, so 0.0625 comes through unchanged.
    QTest::newRow("21 $PAPS")
        << int(odfINSSensorsNmea)
        << checked("$PAPS,5530.5,S,03715.25,E,120.5,a,-1.239,2.5,90.125,0.125,-0.125,1,0.0625,-0.0625,1,"
                   "4711,25.25,12.125,8000")
        << "nmea"
        << FieldChecks{{"latitude", -55.5083333}, {"gyro[0]", 0.13}, {"gyro[1]", -0.12}, {"gyro[2]", 1.0},
                       {"acc[0]", 0.0625}, {"acc[1]", -0.0625}, {"acc[2]", 1.0}, {"timeStamp", 4711},
                       {"gnssTimeMs", 4711}, {"heading", 90.13}};
    QTest::newRow("28 $PGAM")
        << int(odfIMUNmeaData)
        << checked("$PGAM,1.5,-2.5,0.25,0.5,-0.25,1,100,-200,300,101325,123456,25.25,12.125,8080") << "nmea"
        << FieldChecks{{"gyro[0]", 1.5}, {"gyro[1]", -2.5}, {"acc[1]", -0.25}, {"mag[2]", 300},
                       {"baroPressure", 101325}, {"timeStamp", 123456}, {"gnssTimeMs", 123456}, {"usw", 0x8080},
                       {"vinp", 12.13}, {"temperature", 25.3}};
    QTest::newRow("19 TSS1") << int(odfTSS1) << kTss1Line << "tss1"
                             << FieldChecks{{"horizontalAcc", 0.383}, {"verticalAcc", 0.00125}, {"heave", -10},
                                            {"roll", 1.23}, {"pitch", -0.45}, {"heading", 0}};
    QTest::newRow("33 TSS1 and $HEHDT") << int(odfTSS1_HEHDT) << QByteArray(kTss1Line + checked("$HEHDT,10.5,T"))
                                        << "tss1_hehdt"
                                        << FieldChecks{{"heave", -10}, {"roll", 1.23}, {"heading", 10.5}};
    QTest::newRow("34 Seatex 019") << int(odfSeatexCombined) << checked("$PSXN,10,019,0.1,-0.2,1.5,4711,,")
                                   << "seatex_019"
                                   << FieldChecks{{"seatexStatus", 10}, {"seatexStatus2", 19},
                                                  {"roll", 5.729577951308232}, {"pitch", -11.459155902616464},
                                                  {"heave", 1.5}, {"seatexTime", 4711}};
    // The sentence id 010 is read as decimal 10; taken as an octal number it would be 8.
    QTest::newRow("71 Seatex 010") << int(odfSeatex010) << checked("$PSXN,10,010,0.1,-0.2,1.5,4711,,")
                                   << "seatex_010" << FieldChecks{{"seatexStatus2", 10}, {"heave", 1.5}};
    QTest::newRow("52 Seatex 014") << int(odfSeatex014) << checked("$PSXN,23,014,-0.25,0.5,9.75,1,2,3")
                                   << "seatex_014"
                                   << FieldChecks{{"seatexStatus", 23}, {"heave", -0.25}, {"heaveVelocity", 0.5},
                                                  {"heaveAcceleration", 9.75}};
    QTest::newRow("75 Seatex PR") << int(odfSeatexPR) << checked("$PSXN,1,010,0.03,-0.04,7,8,9,0") << "seatex_pr"
                                  << FieldChecks{{"roll", 1.7188733853924696}, {"pitch", -2.291831180523293}};
    // Speeds are kept to two decimals and accelerations to three, with the same upward half:
    // -0.125 gives -0.12 and -0.0625 gives -0.062.
    QTest::newRow("48 $PSMCC")
        << int(odfPSMCC) << checked("$PSMCC,1.5,-2.5,325.25,0.01,-0.01,-1.50,0.125,-0.125,2,0.0625,-0.0625,0.25")
        << "psmcc"
        << FieldChecks{{"roll", 1.5}, {"pitch", -2.5}, {"heading", 325.25}, {"surge", 0.01}, {"heave", -1.5},
                       {"surgeVelocity", 0.13}, {"swayVelocity", -0.12}, {"acc[0]", 0.063}, {"acc[1]", -0.062},
                       {"acc[2]", 0.25}};
    // The last three numbers are rates with the first two crossed: 0.3 goes to gyro[1] and -0.25,
    // rounded to -0.2, to gyro[0]. The heading is 123.4, not the earlier 270.
    QTest::newRow("49 satcom") << int(odfCobhamUAV_200_Satcom) << kSatcomLine << "uav200"
                               << FieldChecks{{"latitude", 55.125}, {"longitude", -12.5}, {"satYear", 2024},
                                              {"satMinute", 34}, {"heading", 123.4}, {"gyro[1]", 0.3},
                                              {"gyro[0]", -0.2}, {"gyro[2]", 1.5}, {"velNorth", 1.3}};
    QTest::newRow("50 $PRDID") << int(odfPRDID) << checked("$PRDID,1.5,-2.25,3.5") << "prdid"
                               << FieldChecks{{"pitch", 1.5}, {"roll", -2.25}, {"heading", 3.5}};
}

void TstSentenceDecoding::endToEnd()
{
    QFETCH(int, format);
    QFETCH(QByteArray, package);
    QFETCH(QString, extension);
    QFETCH(FieldChecks, fields);
    PParam param;
    param.setU8(kOutputDataFormat, quint8(format));
    param.setU16(kOutputRate, 10);
    PData data(&param, nullptr);
    QByteArray record;
    QVERIFY(data.decodeSentence(format, package, &record));
    QCOMPARE(int(record.size()), odfRecordSize(format));
    QCOMPARE(odfRawExtension(format), extension);
    QCOMPARE(data.currentData.packetCount, 1u);
    const QString mismatch = pDataFieldMismatch(data.currentData, fields);
    if (!mismatch.isEmpty())
        QFAIL(qPrintable(mismatch));
    // The stored record replays to the same decoded values.
    PData replay(&param, nullptr);
    QVERIFY(replay.decodePayload(format, record));
    // The whole struct is compared, the package counter included, so live decoding and replay must
    // agree even in fields the row does not list. This works because values are rounded to the
    // stored resolution before they are used.
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(&replay.currentData), int(sizeof(P_Data))),
             QByteArray(reinterpret_cast<const char *>(&data.currentData), int(sizeof(P_Data))));
}

// Packages that must be dropped whole: nothing decoded, nothing counted, no record.
void TstSentenceDecoding::refused_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QByteArray>("package");
    QByteArray badSum = checked("$PRDID,1.5,-2.25,3.5");
    // The text ends in two checksum digits, \r and \n, so size - 3 is the last digit. Swapping it
    // for another valid digit keeps the form intact and leaves the sum as the one reason to
    // refuse.
    badSum[badSum.size() - 3] = badSum.at(badSum.size() - 3) == '0' ? '1' : '0';
    QTest::newRow("bad checksum") << int(odfPRDID) << badSum;
    QTest::newRow("wrong field count") << int(odfPRDID) << checked("$PRDID,1.5,-2.25");
    QTest::newRow("no * before the line end") << int(odfPRDID) << QByteArray("$PRDID,1.5,-2.25,3.5\r\n");
    QTest::newRow("no line end") << int(odfTessary_Nmea)
                                 << checked("$PAPR,12.5,b,1.5,-2.5,180,25.25,12.125,0080").chopped(2);
    QTest::newRow("other header") << int(odfTelvNmea) << checked("$PAHR,-1.239,2.5,350.75,25.25,12.125,00C0");
    // Both formats use the $PAPR header and this checksum is correct, so the field count has to
    // tell them apart.
    QTest::newRow("navigation fields in the Tessary format")
        << int(odfTessary_Nmea) << checked("$PAPR,5530.5,S,03715.25,E,120.5,a,-1.239,2.5,90.125,4711,25.25,12.125,8000");
    QTest::newRow("satcom without prefix") << int(odfCobhamUAV_200_Satcom) << QByteArray(kSatcomLine).mid(1);
    QTest::newRow("satcom without terminator") << int(odfCobhamUAV_200_Satcom) << kSatcomLine.chopped(2);
    QTest::newRow("TSS1 line shorter than its fields") << int(odfTSS1) << QByteArray(":0A0002 -0010F+01\r\n");
    QTest::newRow("TSS1 followed by a second line") << int(odfTSS1_HEHDT) << QByteArray(kTss1Line + kTss1Line);
    QTest::newRow("TSS1 alone in the pair format") << int(odfTSS1_HEHDT) << kTss1Line;
    QTest::newRow("Seatex ten fields") << int(odfSeatexCombined) << checked("$PSXN,10,019,0.1,-0.2,1.5,4711,,,");
    // Format, header, field count and checksum all fit; the id 014 alone is wrong, since format 34
    // expects 019. The next row does the same for format 75, which takes 010.
    QTest::newRow("Seatex 014 in format 34") << int(odfSeatexCombined) << checked("$PSXN,10,014,0.1,-0.2,1.5,4711,,");
    QTest::newRow("Seatex 019 in format 75") << int(odfSeatexPR) << checked("$PSXN,10,019,0.1,-0.2,1.5,4711,,");
    QTest::newRow("a binary format") << int(odfTelvOPVTOutput) << checked("$PRDID,1.5,-2.25,3.5");
    QTest::newRow("no format") << 5 << checked("$PRDID,1.5,-2.25,3.5");
}

void TstSentenceDecoding::refused()
{
    QFETCH(int, format);
    QFETCH(QByteArray, package);
    PParam param;
    param.setU8(kOutputDataFormat, quint8(format));
    PData data(&param, nullptr);
    const P_Data before = data.currentData;
    // A marker text instead of an empty array, so that clearing the caller's record on refusal
    // would also be noticed.
    QByteArray record = "untouched";
    QVERIFY(!data.decodeSentence(format, package, &record));
    QCOMPARE(record, QByteArray("untouched"));
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(&data.currentData), int(sizeof(P_Data))),
             QByteArray(reinterpret_cast<const char *>(&before), int(sizeof(P_Data))));
}

// Good sentences cut, stretched and overwritten at random: whatever comes of them, decoding
// ends, reads nothing outside the package and converts no number out of range (the sanitizer
// build turns any of these into a failure).
void TstSentenceDecoding::damagedPackages()
{
    const QList<QPair<int, QByteArray>> good = {
        {odfAHRS_NMEA, checked("$PAHR,-1.239,2.5,350.75,25.25,12.125,00C0")},
        {odfTessary_Nmea, checked("$PAPR,12.5,b,1.5,-2.5,180,25.25,12.125,0080")},
        {odfTelvNmea, checked("$PAPR,5530.5,S,03715.25,E,120.5,a,-1.239,2.5,90.125,4711,25.25,12.125,8000")},
        {odfIMUNmeaData, checked("$PGAM,1.5,-2.5,0.25,0.5,-0.25,1,100,-200,300,101325,123456,25.25,12.125,8080")},
        {odfTSS1, kTss1Line},
        {odfTSS1_HEHDT, QByteArray(kTss1Line + checked("$HEHDT,10.5,T"))},
        {odfSeatexCombined, checked("$PSXN,10,019,0.1,-0.2,1.5,4711,,")},
        {odfPSMCC, checked("$PSMCC,1.5,-2.5,325.25,0.01,-0.01,-1.50,0.125,-0.125,2,0.0625,-0.0625,0.25")},
        {odfCobhamUAV_200_Satcom, kSatcomLine},
        {odfPRDID, checked("$PRDID,1.5,-2.25,3.5")},
    };
    const QByteArray alphabet = "0123456789.,-+*eEnaif:$\r\nTSWA \0";
    // A fixed seed makes the damage the same on each run, so a failure can be repeated.
    QRandomGenerator random(42);
    PParam param;
    PData data(&param, nullptr);
    int decoded = 0;
    for (const auto &g : good) {
        for (int round = 0; round < 400; ++round) {
            QByteArray p = g.second;
            const int edits = 1 + int(random.bounded(4));
            // Truncation at position 0 can empty the package, and a further edit would then have
            // no valid index to draw, hence the check before each edit.
            for (int e = 0; e < edits && !p.isEmpty(); ++e) {
                const int at = int(random.bounded(p.size()));
                switch (random.bounded(3)) {
                case 0: p.truncate(at); break;
                case 1: p.insert(at, alphabet.at(int(random.bounded(alphabet.size())))); break;
                default: p[at] = alphabet.at(int(random.bounded(alphabet.size()))); break;
                }
            }
            // Half of them get a checksum that holds, so the parsers see the damage too.
            if (round % 2 == 0 && p.startsWith('$') && p.size() > 6) {
                // The sum is rebuilt over the damaged text up to the last '*', and checked() also
                // restores the line end. Without this, nearly all damage would stop at the
                // checksum.
                const int star = p.lastIndexOf('*');
                if (star > 0)
                    p = checked(p.left(star));
            }
            QByteArray record;
            if (data.decodeSentence(g.first, p, &record)) {
                ++decoded;
                QCOMPARE(int(record.size()), odfRecordSize(g.first));
            }
        }
    }
    // Guards against a run in which everything was refused, which would leave the record size
    // check above untested.
    QVERIFY(decoded > 0);
}

// Records of random bytes in every format of the navigation, wave and outside-device slots.
void TstSentenceDecoding::randomPayloads()
{
    QRandomGenerator random(4242);
    for (int i = 0; i < outputDataFormatCount(); ++i) {
        const OutputDataFormatInfo &f = outputDataFormats()[i];
        PParam param;
        param.setU8(kOutputDataFormat, f.id);
        // The rate is 0, 1 or 2, so the zero rate and the smallest ones are met while the data of
        // earlier rounds is still in place.
        param.setU16(kOutputRate, quint16(random.bounded(3)));
        PData data(&param, nullptr);
        for (int round = 0; round < 50; ++round) {
            // Formats without a fixed size get 0 to 63 bytes. The result of decodePayload is not
            // checked, since both answers are acceptable for random input.
            QByteArray record(f.recordSize > 0 ? f.recordSize : int(random.bounded(64)), '\0');
            for (char &c : record)
                c = char(random.bounded(256));
            data.decodePayload(f.id, record);
        }
    }
}

QTEST_GUILESS_MAIN(TstSentenceDecoding)
#include "tst_sentencedecoding.moc"

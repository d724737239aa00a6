/*
 * Checks the output data format table, the functions that look formats up by id or start code, and
 * the byte layout of the payload records. The expected values are written out here by hand, so a
 * change to a format, a record or a trait shows up as a mismatch until the matching row is changed
 * too. Most tests are pairs: a slot ending in _data fills a table of rows, and the slot without
 * that ending fetches one row at a time and compares it with what the decoding code returns. The
 * remaining tests walk the tables directly, checking order, uniqueness and shared start codes.
 */
#include "decoding/outputdataformats.h"
#include "decoding/payloadrecords.h"

#include <QtTest/QTest>

#include <QtCore/QList>

#include <cstddef>

// QtTest finds the tests through the private slots, so a new test has to be declared here. A data
// slot is tied to its test only by the name plus _data, and the test then runs once per row. A
// failing check returns from the slot, which ends that row and lets the remaining rows run.
class TstOutputDataFormats : public QObject
{
    Q_OBJECT

private slots:
    void recordSizes_data();
    void recordSizes();
    void idsWithoutFormat_data();
    void idsWithoutFormat();
    void sharedStartCodes();
    void vapkStartsWithTheSettingsCode();
    void displayNames_data();
    void displayNames();
    void rawExtensions_data();
    void rawExtensions();
    void fieldOffsets_data();
    void fieldOffsets();
    void traits_data();
    void traits();
    void traitsRowsNameFormats();
};

// Sizes as the format code table gives them; the table takes them from the records.
void TstOutputDataFormats::recordSizes_data()
{
    // Each row must stream its values in the order and with the types of these columns. The const
    // char pointers of the array below fit the QString columns because QtTest converts them while
    // streaming.
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("record");
    QTest::addColumn<int>("size");
    // Ids and format names are unique, but record names may repeat: 34 and 71 both use
    // P_Seatex_019_PL, and 38 and 70 share one record as well. Size 0 marks the two formats
    // without a fixed record, 46 and 74, whose record column holds a description instead of a type
    // name.
    const struct { int id; const char *name; const char *record; int size; } rows[] = {
        {0, "odfAHRS_ADC_Data", "P_FullOutputDataPl", 34},
        {2, "odfAHRS_QuaternionData", "P_QuaternionOfOrientationPl", 34},
        {3, "odfAHRS_CalibrData", "P_OrientSensorsOutputCPl", 34},
        {4, "odfAHRS_NMEA", "P_NMEA_PL", 16},
        {6, "odfMainData", "P_MainDataPl", 16},
        {11, "odfTelvSensorsOutput", "P_TELV_SensorsOutputDataPL", 84},
        {12, "odfTelvFullOutput", "P_TELV_FullOutputDataPL", 94},
        {13, "odfTelvOPVTOutput", "P_TELV_OPVTOutputDataPL", 92},
        {14, "odfTelvMinOutput", "P_TELV_MinOutputDataPL", 42},
        {15, "odfTessary_FullOutput", "P_Tessary_FullOutputDataPL", 52},
        {16, "odfTessary_CalibrOutput", "P_Tessary_CalibrOutputDataPL", 54},
        {17, "odfTessary_MinOutput", "P_Tessary_MinOutputDataPL", 34},
        {18, "odfTessary_Nmea", "P_Tessary_NMEA_PL", 24},
        {19, "odfTSS1", "P_TSS1_PL", 9},
        {20, "odfTelvNmea", "P_TELV_NMEA_PL", 36},
        {21, "odfINSSensorsNmea", "P_INS_Sensors_NMEA_PL", 60},
        {24, "odfTelvQPVTOutput", "P_TELV_QPVTOutputDataPL", 94},
        {25, "odfTessary_QuaternionOutput", "P_Tessary_QuaterOutputDataPL", 56},
        {26, "odfIMURawData", "P_IMU_ADC_DataPl", 30},
        {27, "odfIMUClbData", "P_IMUClbDataPl", 30},
        {28, "odfIMUNmeaData", "P_IMU_NMEA_PL", 50},
        {29, "odfTelvOPVT2AOutput", "P_TELV_OPVT2AOutputDataPL", 101},
        {30, "odfTelvOPVT2AHROutput", "P_TELV_OPVT2AHROutputDataPL", 129},
        {31, "odfTelvOPVT2AWOutput", "P_TELV_OPVT2AWOutputDataPL", 103},
        {32, "odfTelvOPVTHSSOutput", "P_TELV_OPVTHSSOutputDataPL", 145},
        {33, "odfTSS1_HEHDT", "P_TSS1_HEHDT_PL", 12},
        {34, "odfSeatexCombined", "P_Seatex_019_PL", 84},
        {35, "odfIMUGAData", "P_IMU_GA_DataPl", 32},
        {36, "odfTelvOPVTADOutput", "P_TELV_OPVTADOutputDataPL", 177},
        {37, "odfTelvOPVTHSSHROutput", "P_TELV_OPVTHSSHROutputDataPL", 151},
        {38, "odfTessary_CalibrHROutput", "P_Tessary_CalibrHROutputDataPL", 72},
        {39, "odfIMUOrientationData", "P_IMU_OrientationPL", 34},
        {40, "odfTelvOPVTShortOutput", "P_TELV_OPVT_ShortPL", 58},
        {41, "odfAHRS_CalibrHRData", "P_AHRS_CalibrHROutputDataPL", 52},
        {42, "odfTelvOPVTRawIMUOutput", "P_TELV_OPVT_Raw_IMU_PL", 90},
        {43, "odfTelvOPVTGNSSextOutput", "P_TELV_OPVT_GNSSext_PL", 186},
        {44, "odfIMUPlatformStabData", "P_IMU_PlatformStabPL", 22},
        {45, "odfSPANRawIMU", "SPAN_RawIMU_Extended_PL", 45},
        {46, "odfUDD", "the frame's payload", 0},
        {47, "odfIMUTGAData", "P_IMU_TGA_DataPl", 32},
        {48, "odfPSMCC", "P_PSMCC_PL", 48},
        {49, "odfCobhamUAV_200_Satcom", "P_COBHAM_UAV_200_SATCOM_PL", 72},
        {50, "odfPRDID", "P_PRDID_PL", 12},
        {51, "odfTelvMagAlignmentOutput", "P_TELV_MagAlignment_PL", 26},
        {52, "odfSeatex014", "P_Seatex_014_PL", 28},
        {53, "odfTelvOPVTGNSSext2Output", "P_TELV_OPVT_GNSSext2_PL", 188},
        {54, "odfWS_Data", "P_WS_PL", 113},
        {55, "odfSimrad_EM3000_Data", "P_Simrad_EM3000_PL", 10},
        {56, "odf_MRU_Normal_Data", "P_MRU_Normal_PL", 39},
        {57, "odfIMUGAmData", "P_IMU_GAm_DataPl", 32},
        {64, "odfNAV_440", "P_NAV440_PL", 32},
        {65, "odf_MRU_Normal_10_Data", "P_MRU_Normal_10_PL", 51},
        {66, "odfPelmar_Data", "P_Pelmar_PL", 192},
        {67, "odfHARVELGAData", "P_HARVEL_GA_PL", 12},
        {68, "odf_MRU_Normal_37_Data", "P_MRU_Normal_37_PL", 55},
        {69, "odf_MRU_Normal_0E_Data", "P_MRU_Normal_0E_PL", 39},
        {70, "odfSolvane_MRU_CalibrHRData", "P_Tessary_CalibrHROutputDataPL", 72},
        {71, "odfSeatex010", "P_Seatex_019_PL", 84},
        {72, "odfIMUGAMData", "P_IMU_GAM_DataPl", 38},
        {73, "odfABB_SmartWinchDriveOutput", "P_ABB_SmartWinchDrivePL", 80},
        {74, "odfVAPK", "the frame's identifier byte and payload", 0},
        {75, "odfSeatexPR", "P_Seatex_PR_PL", 20},
        {76, "odfIMUQuaternionData", "P_QuaternionOfOrientationPl", 34},
        {77, "odfAHRS_CalibrAndAidingData", "P_AHRS_Calibrated_And_AD_PL", 100},
        {78, "odfTriskel200Data", "P_TRISKEL_200_PL", 6},
    };
    // The count check works together with recordSizes(), which has to find each id. As the row ids
    // are distinct and the table ids strictly ascend, equal counts mean that both hold the same
    // set. A format added to the table alone makes the counts differ.
    for (const auto &r : rows)
        QTest::newRow(r.name) << r.id << r.name << r.record << r.size;
    // Every format of the table is one of the rows above, and no format is missing.
    QCOMPARE(outputDataFormatCount(), int(sizeof rows / sizeof rows[0]));
}

void TstOutputDataFormats::recordSizes()
{
    QFETCH(int, id);
    QFETCH(QString, name);
    QFETCH(QString, record);
    QFETCH(int, size);
    // The pointer is null for an id without a format. QVERIFY leaves the slot in that case, so the
    // comparisons below can read through it.
    const OutputDataFormatInfo *f = findOutputDataFormat(id);
    QVERIFY(f);
    QCOMPARE(int(f->id), id);
    QCOMPARE(QString::fromLatin1(f->name), name);
    QCOMPARE(QString::fromLatin1(f->recordName), record);
    QCOMPARE(f->recordSize, size);
    // The size is compared twice because callers can reach it in two ways, through the table entry
    // and through odfRecordSize(), and both must agree.
    QCOMPARE(odfRecordSize(id), size);
    // A size of 0 is accepted only for a format that takes frames of any length. The check runs in
    // one direction: a format with a fixed size is not asked here what its input kind is.
    if (size == 0)
        QCOMPARE(f->input, OdfInput::AnyLengthFrame);
}

void TstOutputDataFormats::idsWithoutFormat_data()
{
    QTest::addColumn<int>("id");
    // The values come from the gaps between the table's ids (1, 5, 7 to 10, 22 to 23, 58 to 63),
    // from above the last id, 78, and from below zero. The temporary string behind qPrintable
    // lives until the end of the statement, and newRow copies the tag.
    for (int id : {1, 5, 7, 10, 22, 23, 58, 63, 79, 200, 255, -1})
        QTest::newRow(qPrintable(QString::number(id))) << id;
}

// A code that names no format selects no decoder and starts like format 0.
void TstOutputDataFormats::idsWithoutFormat()
{
    QFETCH(int, id);
    QVERIFY(!findOutputDataFormat(id));
    // The settings code 0xA5 is passed on purpose: getting 0x80 back shows that an unknown id
    // ignores it, unlike odfVAPK, which returns the code it is given.
    QCOMPARE(odfStartCode(id, 0xA5), quint8(0x80));
    QCOMPARE(odfRecordSize(id), 0);
    QVERIFY(odfRawExtension(id).isEmpty());
}

void TstOutputDataFormats::sharedStartCodes()
{
    // Passing 0 as the settings code shows that these results come from the formats themselves.
    // The six checks prove that the three pairs do share a code; the loop below proves that no
    // other pair does.
    QCOMPARE(odfStartCode(odfAHRS_QuaternionData, 0), quint8(0x82));
    QCOMPARE(odfStartCode(odfIMUQuaternionData, 0), quint8(0x82));
    QCOMPARE(odfStartCode(odfTessary_MinOutput, 0), quint8(0x33));
    QCOMPARE(odfStartCode(odfIMUOrientationData, 0), quint8(0x33));
    QCOMPARE(odfStartCode(odfTessary_CalibrHROutput, 0), quint8(0x37));
    QCOMPARE(odfStartCode(odfSolvane_MRU_CalibrHRData, 0), quint8(0x37));
    // Those are the only codes two formats share.
    for (int i = 0; i < outputDataFormatCount(); ++i)
        for (int j = i + 1; j < outputDataFormatCount(); ++j) {
            const OutputDataFormatInfo &a = outputDataFormats()[i];
            const OutputDataFormatInfo &b = outputDataFormats()[j];
            // Checked for each pair, so the table has to be strictly ascending, which also rules
            // out duplicate ids. It further fixes the order inside a pair: the smaller id comes
            // first, so a match is compared as (2, 76) and never needs testing as (76, 2).
            QVERIFY(a.id < b.id);
            // odfVAPK is left out on either side because its start code is taken from the
            // settings, so the value stored in its table entry says nothing about a clash.
            if (a.startCode == b.startCode && a.id != odfVAPK && b.id != odfVAPK) {
                const QPair<int, int> pair(a.id, b.id);
                QVERIFY2(pair == qMakePair(2, 76) || pair == qMakePair(17, 39) || pair == qMakePair(38, 70),
                         qPrintable(QStringLiteral("%1 and %2").arg(a.id).arg(b.id)));
            }
        }
}

void TstOutputDataFormats::vapkStartsWithTheSettingsCode()
{
    // Both ends of the packet code range, 0xA4 and 0xAF, must come back unchanged. The
    // displayNames rows use the same two limits, with 0xB0 as the first code beyond them.
    QCOMPARE(odfStartCode(odfVAPK, 0xA4), quint8(0xA4));
    QCOMPARE(odfStartCode(odfVAPK, 0xAF), quint8(0xAF));
}

void TstOutputDataFormats::displayNames_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("programType");
    QTest::addColumn<QString>("text");
    // For the three start codes that two formats share, the code alone cannot pick a name, so the
    // program type decides. Code 0x37 gives the MRU name with type 173 and the Tessary name with
    // type 222. The type counts only together with its code: 173 with 0x33 gets the Tessary name,
    // like other types.
    QTest::newRow("0x37 Solvane") << 0x37 << 173 << "MRU Calibrated HR Data";
    QTest::newRow("0x37 other type") << 0x37 << 222 << "Tessary Calibrated HR Data";
    QTest::newRow("0x33 IMU") << 0x33 << 60 << "IMU Orientation";
    QTest::newRow("0x33 other type") << 0x33 << 173 << "Tessary Minimal Data";
    QTest::newRow("0x82 IMU") << 0x82 << 60 << "IMU Quaternion Data";
    QTest::newRow("0x82 other type") << 0x82 << 3 << "AHRS Quaternion Data";
    QTest::newRow("plain code") << 0x52 << 60 << "TELV OPVT Output";
    QTest::newRow("user-defined data") << 0x95 << 60 << "User Defined Data";
    QTest::newRow("main data has none") << 0x90 << 60 << "No Auto start";
    QTest::newRow("alignment has none") << 0x69 << 60 << "No Auto start";
    QTest::newRow("no start code") << 0x00 << 60 << "No Auto start";
    QTest::newRow("first packet code") << 0xA4 << 60 << "Selectable Data Packet";
    QTest::newRow("last packet code") << 0xAF << 60 << "Selectable Data Packet";
    QTest::newRow("past the packet codes") << 0xB0 << 60 << "No Auto start";
}

void TstOutputDataFormats::displayNames()
{
    QFETCH(int, code);
    QFETCH(int, programType);
    QFETCH(QString, text);
    QCOMPARE(odfDisplayName(quint8(code), programType), text);
}

void TstOutputDataFormats::rawExtensions_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("extension");
    // The extension depends on the format id and not on the record: 34 and 71 have the same record
    // type but get seatex_019 and seatex_010. Several ids may share an extension, as the five nmea
    // rows do. An empty string is expected for formats that have none; QString compares null and
    // empty as equal, so either passes.
    QTest::newRow("AHRS sentence") << 4 << "nmea";
    QTest::newRow("Tessary sentence") << 18 << "nmea";
    QTest::newRow("TELV sentence") << 20 << "nmea";
    QTest::newRow("INS sentence") << 21 << "nmea";
    QTest::newRow("IMU sentence") << 28 << "nmea";
    QTest::newRow("TSS1") << 19 << "tss1";
    QTest::newRow("TSS1 and heading") << 33 << "tss1_hehdt";
    QTest::newRow("Seatex 019") << 34 << "seatex_019";
    QTest::newRow("Seatex 010") << 71 << "seatex_010";
    QTest::newRow("Seatex 014") << 52 << "seatex_014";
    QTest::newRow("Seatex PR") << 75 << "seatex_pr";
    QTest::newRow("PSMCC") << 48 << "psmcc";
    QTest::newRow("satcom") << 49 << "uav200";
    QTest::newRow("PRDID") << 50 << "prdid";
    QTest::newRow("NovAtel") << 45 << "span";
    QTest::newRow("binary frame") << 13 << "";
    QTest::newRow("other maker's packet") << 56 << "";
    QTest::newRow("user-defined data") << 46 << "";
}

void TstOutputDataFormats::rawExtensions()
{
    QFETCH(int, id);
    QFETCH(QString, extension);
    QCOMPARE(odfRawExtension(id), extension);
}

// Offsets of fields deep inside the records, as the payload layouts give them.
void TstOutputDataFormats::fieldOffsets_data()
{
    QTest::addColumn<int>("actual");
    QTest::addColumn<int>("expected");
// The field argument is pasted into offsetof as written, so it can be a nested path such as
// full.shot or an array element such as spectrum[1].density. The same text becomes the row's tag,
// so a failure names the record and field.
#define OFF(Record, field, expected) \
    QTest::newRow(#Record "." #field) << int(offsetof(Record, field)) << expected
    OFF(P_TELV_SensorsOutputDataPL, gnssTimeMs, 62);
    OFF(P_TELV_SensorsOutputDataPL, latency, 76);
    OFF(P_TELV_SensorsOutputDataPL, newGps, 82);
    OFF(P_TELV_FullOutputDataPL, full.shot, 26);
    OFF(P_TELV_FullOutputDataPL, gnssInfo, 84);
    OFF(P_TELV_OPVTOutputDataPL, barometric, 85);
    OFF(P_TELV_QPVTOutputDataPL, status, 26);
    OFF(P_TELV_OPVT2AWOutputDataPL, gpsWeek, 80);
    OFF(P_TELV_OPVT2AWOutputDataPL, gnssAngles, 87);
    OFF(P_TELV_OPVTHSSOutputDataPL, gnssSolution, 88);
    OFF(P_TELV_OPVTHSSHROutputDataPL, gnssInfo, 130);
    OFF(P_TELV_OPVTADOutputDataPL, gnssPitchWord, 116);
    OFF(P_TELV_OPVTADOutputDataPL, aiding, 125);
    OFF(P_TELV_OPVT_ShortPL, gnssLat, 44);
    OFF(P_TELV_OPVT_Raw_IMU_PL, heading, 42);
    OFF(P_TELV_OPVT_Raw_IMU_PL, gnssTimeStatus, 86);
    // An offset moves when anything ahead of the field is added, removed, resized or padded, even
    // if the total size happens to stay the same. Fields near the end therefore cover most of a
    // record: newGps at 185 is the last byte of this 186-byte record, and at 187 it is the last of
    // the 188 bytes of P_TELV_OPVT_GNSSext2_PL.
    OFF(P_TELV_OPVT_GNSSext_PL, common.positionVelocities.velEast, 36);
    OFF(P_TELV_OPVT_GNSSext_PL, common.mag, 72);
    OFF(P_TELV_OPVT_GNSSext_PL, common.gnssEcef, 85);
    OFF(P_TELV_OPVT_GNSSext_PL, common.gnssLat, 113);
    OFF(P_TELV_OPVT_GNSSext_PL, common.gnssHeading, 146);
    OFF(P_TELV_OPVT_GNSSext_PL, common.dop, 151);
    OFF(P_TELV_OPVT_GNSSext_PL, common.gpsYear, 170);
    OFF(P_TELV_OPVT_GNSSext_PL, velocityLatency, 180);
    OFF(P_TELV_OPVT_GNSSext_PL, newGps, 185);
    OFF(P_TELV_OPVT_GNSSext2_PL, gpsWeek, 180);
    OFF(P_TELV_OPVT_GNSSext2_PL, latencyPosTime, 183);
    OFF(P_TELV_OPVT_GNSSext2_PL, newGps, 187);
    OFF(P_INS_Sensors_NMEA_PL, acc, 48);
    OFF(P_QuaternionOfOrientationPl, status, 28);
    OFF(P_IMU_NMEA_PL, usw, 44);
    OFF(P_AHRS_Calibrated_And_AD_PL, externalPosition, 62);
    OFF(P_AHRS_Calibrated_And_AD_PL, newAidingData, 88);
    OFF(P_ABB_SmartWinchDrivePL, rotationPoint, 62);
    OFF(P_ABB_SmartWinchDrivePL, barometric, 74);
    OFF(P_WS_PL, spectrumSlot, 64);
    // Using element 1 instead of 0 also pins the element size, because the offset includes one
    // whole element.
    OFF(P_WS_PL, spectrum[1].density, 73);
    OFF(P_Pelmar_PL, spectrum, 93);
    OFF(P_Pelmar_PL, gnssSolution, 141);
    OFF(P_Pelmar_PL, gnssAngles, 182);
    OFF(P_NAV440_PL, altitude, 26);
    OFF(P_COBHAM_UAV_200_SATCOM_PL, magneticHeading, 56);
    OFF(SPAN_RawIMU_Extended_PL, accZYX, 21);
    OFF(SPAN_RawIMU_Extended_PL, gyroZYX, 33);
    OFF(P_SeatexCombined_PL, gpvtg.groundSpeed.knots, 44);
    OFF(P_SeatexCombined_PL, gpvbw.water.longitudinal, 53);
    OFF(P_SeatexCombined_PL, gpvbw.ground.transverse, 66);
    OFF(P_SeatexCombined_PL, gpvhw.magneticHeading, 73);
    OFF(P_SeatexCombined_PL, gpvhw.waterSpeed.kph, 80);
    OFF(P_MRU_Normal_37_PL, time, 51);
    OFF(P_IMU_GAm_DataPl, time, 26);
    OFF(P_IMU_TGA_DataPl, time, 24);
#undef OFF
}

void TstOutputDataFormats::fieldOffsets()
{
    QFETCH(int, actual);
    QFETCH(int, expected);
    QCOMPARE(actual, expected);
}

// Each trait's formats, walked over every code a byte can hold: the position plot's lines, the
// marine live panel, the records that carry no TELV orientation of their own and the wave data.
enum class Trait { SystemAndGnss, System, Gnss, Marine, ThirdPartyOrUdd, WavesWithOption, WavesAlways };

// The position and wave traits compare against one value of an enum, so a format belongs to at
// most one group of each kind. The other two are independent yes or no answers and may overlap
// with them: 13 is in the system and GNSS, marine and optional wave groups at once.
static bool hasTrait(int id, Trait t)
{
    switch (t) {
    case Trait::SystemAndGnss: return odfPositionLines(id) == OdfPositionLines::SystemAndGnss;
    case Trait::System: return odfPositionLines(id) == OdfPositionLines::System;
    case Trait::Gnss: return odfPositionLines(id) == OdfPositionLines::Gnss;
    case Trait::Marine: return odfHasMarineLayout(id);
    case Trait::ThirdPartyOrUdd: return odfIsThirdPartyOrUdd(id);
    case Trait::WavesWithOption: return odfWaves(id) == OdfWaves::WithOption;
    case Trait::WavesAlways: return odfWaves(id) == OdfWaves::Always;
    }
    // Reached only if the int from the data table matches no enumerator. The switch has no
    // default, which lets the compiler warn when a new Trait is left without a case.
    return false;
}

void TstOutputDataFormats::traits_data()
{
    // The trait travels as a plain int, a type the data table handles directly, and traits() casts
    // it back.
    QTest::addColumn<int>("trait");
    QTest::addColumn<QList<int>>("formats");
    // The ids in these lists must be in ascending order, because traits() collects its matches
    // that way and QList comparison depends on order.
    QTest::newRow("system and GNSS positions")
        << int(Trait::SystemAndGnss) << QList<int>{11, 12, 13, 24, 29, 30, 31, 32, 36, 37, 40, 43, 53, 66};
    QTest::newRow("system position") << int(Trait::System) << QList<int>{14, 20, 21, 42, 49};
    QTest::newRow("GNSS position") << int(Trait::Gnss) << QList<int>{64};
    QTest::newRow("marine layout")
        << int(Trait::Marine)
        << QList<int>{11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34,
                      36, 37, 38, 40, 42, 43, 46, 48, 49, 52, 53, 54, 55, 56, 64, 65, 66, 68, 69, 70, 71, 73};
    QTest::newRow("third party or UDD") << int(Trait::ThirdPartyOrUdd) << QList<int>{19, 34, 45, 46, 52, 56, 71, 75};
    QTest::newRow("waves with the wave option")
        << int(Trait::WavesWithOption) << QList<int>{13, 16, 24, 25, 29, 30, 31, 32, 36, 37, 38, 70, 73};
    QTest::newRow("waves always") << int(Trait::WavesAlways) << QList<int>{54, 66};
}

void TstOutputDataFormats::traits()
{
    QFETCH(int, trait);
    QFETCH(QList<int>, formats);
    QList<int> found;
    // Ids without a format are asked as well, so a trait that wrongly answers yes for 5 or 200
    // adds an extra entry to the list and fails the comparison.
    for (int id = 0; id < 256; ++id)
        if (hasTrait(id, Trait(trait)))
            found << id;
    QCOMPARE(found, formats);
}

void TstOutputDataFormats::traitsRowsNameFormats()
{
    const OutputDataFormatTraits *rows = outputDataFormatTraits();
    // Without this check an empty table would skip the loop and the test would pass without having
    // compared anything.
    QVERIFY(outputDataFormatTraitsCount() > 0);
    for (int i = 0; i < outputDataFormatTraitsCount(); ++i) {
        QVERIFY2(findOutputDataFormat(rows[i].id), qPrintable(QString::number(rows[i].id)));
        // Strictly ascending ids mean that no format has two rows of traits. The first row has no
        // predecessor, hence the guard on i.
        if (i > 0)
            QVERIFY2(rows[i - 1].id < rows[i].id, qPrintable(QString::number(rows[i].id)));
    }
}

// Generates a main() that creates a QCoreApplication, so the test runs without a display. The moc
// include has to follow because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_GUILESS_MAIN(TstOutputDataFormats)
#include "tst_outputdataformats.moc"

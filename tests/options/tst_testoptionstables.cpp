// The test options' rules without widgets: which format buttons each edition is offered (the
// product's table of editions a button by button, against the program types' own format
// sets), the pages kept, the run duration as a time of day, and the two warnings.

#include "options/testoptionstables.h"
#include "params/pparam.h"

#include <QtTest>

using namespace TestOptionsTables;

namespace {

// The ten program types that offeredFor() tries for each button, and also the expected set of the
// odfUDD row. An edition left out of this list is never tried there, so a new one has to be added
// here and to the rows that should offer it.
const QList<int> kEditions{ptIMU, ptINS, ptBrevant, ptWS, ptTELV, ptSolvane, ptMRU, ptPelmar, ptTessary, ptOndrel};

} // namespace

// Qt Test pairs slots by name: a slot with the suffix _data fills a table, and the slot without
// the suffix then runs once per row. Renaming one of a pair breaks the link, and QFETCH then finds
// no data.
class TstTestOptionsTables : public QObject
{
    Q_OBJECT

private slots:
    void buttonsAreOneEach();
    void bindingNamesRealFields();
    void offeredFor_data();
    void offeredFor();
    void keptPages_data();
    void keptPages();
    void runDuration_data();
    void runDuration();
    void dataRateWarning_data();
    void dataRateWarning();
    void tss1Warning_data();
    void tss1Warning();
};

void TstTestOptionsTables::buttonsAreOneEach()
{
    // Sets drop duplicates, so a name or code used twice leaves its set smaller than the list, and
    // the size checks after the loop catch it.
    QSet<QString> names;
    QSet<int> codes;
    for (const FormatButton &b : formatButtons()) {
        names.insert(QString::fromLatin1(b.objectName));
        codes.insert(b.code);
        // Compares addresses, not contents: the lookup has to return the very element being
        // visited, and an equal copy would fail. Two buttons sharing a code would fail here too,
        // because one lookup cannot match both addresses.
        QCOMPARE(formatButton(b.code), &b);
    }
    // The list and both sets must agree on 64. Adding a button changes these three numbers, the
    // row count in bindingNamesRealFields() and the table in offeredFor_data().
    QCOMPARE(formatButtons().size(), 64);
    QCOMPARE(names.size(), 64);
    QCOMPARE(codes.size(), 64);
    // Formats that no button starts.
    for (int code : {1, 5, 6, 7, 10, 22, 23, 58, 63, 79, 255})
        QVERIFY2(!formatButton(code), qPrintable(QString::number(code)));
}

void TstTestOptionsTables::bindingNamesRealFields()
{
    // An empty list means that the check of the binding table found nothing to report; otherwise
    // the comparison fails.
    QCOMPARE(OptionBindings::tableErrors(bindings()), QStringList());
    // Every format button has its row.
    int formatRows = 0;
    // The field name is a C string, so qstrcmp compares the text; == would compare pointers.
    for (const OptionBinding &row : bindings())
        formatRows += qstrcmp(row.field, "outputDataFormat") == 0 ? 1 : 0;
    QCOMPARE(formatRows, 64);
}

void TstTestOptionsTables::offeredFor_data()
{
    // Column order and types must match the chain of << that fills each row, and the names must
    // match the QFETCH calls in offeredFor().
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("place");
    QTest::addColumn<QList<int>>("types");
    // Shared by many rows, so an edit here changes what is expected of each button that uses the
    // list. A button that differs for one edition needs its own list, as code 29 has without
    // ptBrevant.
    const QList<int> insFamily{ptINS, ptBrevant, ptTELV, ptOndrel};
    const QList<int> below{ptTELV, ptMRU, ptOndrel};
    // The types list works as a set: offeredFor() only asks whether it contains an edition, so its
    // order does not matter.
    struct Row
    {
        const char *name;
        int code;
        int place;
        QList<int> types;
    };
    // One row for each of the 64 buttons. ptTELV is in every row. Any other edition appears only
    // on a page that keptPages_data() keeps for it, or below the tabs: ptMRU has code 38 on
    // TessaryPage but not code 16, which goes to ptTessary.
    const Row rows[] = {
        {"odfTelvSensorsOutput", 11, TelvPage, insFamily},
        {"odfTelvOPVTOutput", 13, TelvPage, insFamily},
        {"odfTelvOPVT2AOutput", 29, TelvPage, {ptINS, ptTELV, ptOndrel}},
        {"odfTelvOPVT2AHROutput", 30, TelvPage, {ptINS, ptBrevant, ptTELV}},
        {"odfTelvOPVT2AWOutput", 31, TelvPage, {ptINS, ptTELV}},
        {"odfTelvOPVTHSSOutput", 32, TelvPage, {ptTELV}},
        {"odfTelvOPVTHSSHROutput", 37, TelvPage, {ptTELV, ptOndrel}},
        {"odfTelvOPVTADOutput", 36, TelvPage, {ptINS, ptBrevant, ptTELV}},
        {"odfTelvOPVTRawIMUOutput", 42, TelvPage, insFamily},
        {"odfTelvOPVTGNSSextOutput", 43, TelvPage, insFamily},
        {"odfTelvOPVTGNSSext2Output", 53, TelvPage, {ptTELV}},
        {"odfSPANRawIMU", 45, TelvPage, {ptINS, ptTELV, ptOndrel}},
        {"odfTelvOPVTShortOutput", 40, TelvPage, {ptTELV}},
        {"odfTelvQPVTOutput", 24, TelvPage, insFamily},
        {"odfTelvMinOutput", 14, TelvPage, insFamily},
        {"odfTelvFullOutput", 12, TelvPage, {ptTELV}},
        {"odfTelvMagAlignmentOutput", 51, TelvPage, {ptTELV}},
        {"odfNAV_440", 64, TelvPage, {ptINS, ptBrevant, ptTELV}},
        {"odfTelvNmea", 20, TelvPage, insFamily},
        {"odfINSSensorsNmea", 21, TelvPage, insFamily},
        {"odfCobhamUAV_200_Satcom", 49, TelvPage, {ptINS, ptBrevant, ptTELV}},
        {"odfAHRS_CalibrData", 3, AhrsPage, {ptTELV, ptSolvane}},
        {"odfAHRS_CalibrHRData", 41, AhrsPage, {ptTELV, ptSolvane}},
        {"odfSolvane_MRU_CalibrHRData", 70, AhrsPage, {ptTELV}},
        {"odfAHRS_QuaternionData", 2, AhrsPage, {ptTELV, ptSolvane}},
        {"odfAHRS_CalibrAndAidingData", 77, AhrsPage, {ptTELV, ptSolvane}},
        {"odfAHRS_ADC_Data", 0, AhrsPage, {ptTELV}},
        {"odfAHRS_NMEA", 4, AhrsPage, {ptTELV, ptSolvane}},
        {"odfTessary_CalibrOutput", 16, TessaryPage, {ptTELV, ptTessary}},
        {"odfTessary_CalibrHROutput", 38, TessaryPage, {ptTELV, ptMRU}},
        {"odfABB_SmartWinchDriveOutput", 73, TessaryPage, {ptTELV, ptMRU}},
        {"odfTessary_QuaternionOutput", 25, TessaryPage, {ptTELV, ptMRU, ptTessary}},
        {"odfTessary_MinOutput", 17, TessaryPage, {ptTELV, ptMRU, ptTessary}},
        {"odfTessary_FullOutput", 15, TessaryPage, {ptTELV}},
        {"odfTessary_Nmea", 18, TessaryPage, {ptTELV, ptMRU, ptTessary}},
        {"odfVAPK", 74, ImuPage, {ptIMU, ptTELV}},
        {"odfIMURawData", 26, ImuPage, {ptTELV}},
        {"odfIMUClbData", 27, ImuPage, {ptIMU, ptTELV}},
        {"odfIMUGAData", 35, ImuPage, {ptIMU, ptTELV}},
        {"odfIMUGAmData", 57, ImuPage, {ptIMU, ptTELV}},
        {"odfIMUGAMData", 72, ImuPage, {ptTELV}},
        {"odfIMUTGAData", 47, ImuPage, {ptTELV}},
        {"odfIMUOrientationData", 39, ImuPage, {ptIMU, ptTELV}},
        {"odfIMUPlatformStabData", 44, ImuPage, {ptIMU, ptTELV}},
        {"odfHARVELGAData", 67, ImuPage, {ptTELV}},
        {"odfIMUQuaternionData", 76, ImuPage, {ptIMU, ptTELV}},
        {"odfTriskel200Data", 78, ImuPage, {ptIMU, ptTELV}},
        {"odfIMUNmeaData", 28, ImuPage, {ptIMU, ptTELV}},
        {"odfWS_Data", 54, WsPage, {ptWS, ptTELV, ptPelmar}},
        {"odfPelmar_Data", 66, WsPage, {ptTELV, ptPelmar}},
        {"odfTSS1", 19, BelowTabs, below},
        {"odfTSS1_HEHDT", 33, BelowTabs, below},
        {"odfSeatex010", 71, BelowTabs, below},
        {"odfSeatex014", 52, BelowTabs, below},
        {"odfSeatexCombined", 34, BelowTabs, below},
        {"odfSeatexPR", 75, BelowTabs, below},
        {"odfPSMCC", 48, BelowTabs, below},
        {"odfPRDID", 50, BelowTabs, below},
        {"odfSimrad_EM3000_Data", 55, BelowTabs, below},
        {"odf_MRU_Normal_0E_Data", 69, BelowTabs, below},
        {"odf_MRU_Normal_10_Data", 65, BelowTabs, below},
        {"odf_MRU_Normal_37_Data", 68, BelowTabs, below},
        {"odf_MRU_Normal_Data", 56, BelowTabs, below},
        {"odfUDD", 46, BelowTabs, kEditions},
    };
    // The button name doubles as the row name, so a failure report says which button is wrong.
    for (const Row &r : rows)
        QTest::newRow(r.name) << QString::fromLatin1(r.name) << r.code << r.place << r.types;
}

void TstTestOptionsTables::offeredFor()
{
    QFETCH(QString, name);
    QFETCH(int, code);
    QFETCH(int, place);
    QFETCH(QList<int>, types);
    const FormatButton *b = formatButton(code);
    // Ends the test for this row when the code has no button, before the pointer is used below.
    QVERIFY(b);
    QCOMPARE(QString::fromLatin1(b->objectName), name);
    QCOMPARE(int(b->place), place);
    // One parameter set serves all editions; only the program-type byte changes between passes.
    PParam p;
    for (int type : kEditions) {
        p.setU8(ParamOffset::programType, quint8(type));
        // Equality checks both directions: a format offered to an edition outside the list fails
        // just as a missing one does. The message gives the number of the edition at fault.
        QVERIFY2(isFormatOffered(code, p) == types.contains(type), qPrintable(QString::number(type)));
    }
    // A program-type byte outside the editions offers nothing.
    p.setU8(ParamOffset::programType, 1);
    QVERIFY(!isFormatOffered(code, p));
}

void TstTestOptionsTables::keptPages_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QList<int>>("pages");
    QTest::addColumn<bool>("flashTimeout");
    QTest::addColumn<bool>("separator");
    // Order counts here, unlike in the edition lists: keptPages() compares whole lists, so the
    // pages must come back in this sequence.
    const QList<int> all{TelvPage, AhrsPage, TessaryPage, ImuPage, WsPage};
    // The casts to int are needed because the column is declared as int, and Qt Test checks the
    // type of each streamed value. The separator is expected for TELV, Ondrel and MRU, the same
    // three editions as the list "below" in offeredFor_data().
    QTest::newRow("TELV") << int(ptTELV) << all << true << true;
    QTest::newRow("INS") << int(ptINS) << QList<int>{TelvPage} << true << false;
    QTest::newRow("Brevant") << int(ptBrevant) << QList<int>{TelvPage} << false << false;
    QTest::newRow("Ondrel") << int(ptOndrel) << QList<int>{TelvPage} << false << true;
    QTest::newRow("Solvane") << int(ptSolvane) << QList<int>{AhrsPage} << false << false;
    QTest::newRow("MRU") << int(ptMRU) << QList<int>{TessaryPage} << false << true;
    QTest::newRow("Tessary") << int(ptTessary) << QList<int>{TessaryPage} << false << false;
    QTest::newRow("IMU") << int(ptIMU) << QList<int>{ImuPage} << true << false;
    QTest::newRow("WS") << int(ptWS) << QList<int>{WsPage} << false << false;
    QTest::newRow("Pelmar") << int(ptPelmar) << QList<int>{WsPage} << false << false;
}

void TstTestOptionsTables::keptPages()
{
    QFETCH(int, type);
    QFETCH(QList<int>, pages);
    QFETCH(bool, flashTimeout);
    QFETCH(bool, separator);
    // The pages are turned into ints to match the column type; order and length are kept for the
    // comparison.
    QList<int> kept;
    for (FormatPlace p : keptFormatPages(type))
        kept << int(p);
    QCOMPARE(kept, pages);
    QCOMPARE(showsFlashWritingTimeout(type), flashTimeout);
    QCOMPARE(showsBelowTabsSeparator(type), separator);
}

void TstTestOptionsTables::runDuration_data()
{
    // Stored seconds go in, a time of day comes out, and storedBack is what that time gives in
    // return. The two numbers agree only from 0 to 86399, since a QTime cannot hold a full day.
    QTest::addColumn<int>("stored");
    QTest::addColumn<QTime>("shown");
    QTest::addColumn<int>("storedBack");
    QTest::newRow("unlimited") << 0 << QTime(0, 0) << 0;
    QTest::newRow("one hour") << 3600 << QTime(1, 0) << 3600;
    QTest::newRow("1:02:03") << 3723 << QTime(1, 2, 3) << 3723;
    QTest::newRow("last second of a day") << 86399 << QTime(23, 59, 59) << 86399;
    // Whole days are lost: 86400 comes back as 0, the same value as the "unlimited" row, and 90000
    // - 86400 leaves 3600.
    QTest::newRow("a day wraps to midnight") << 86400 << QTime(0, 0) << 0;
    QTest::newRow("25 hours show 01:00:00") << 90000 << QTime(1, 0) << 3600;
    // Negative values wrap backwards: -1 + 86400 = 86399. A bare % in C++ would give -1, which is
    // no valid time.
    QTest::newRow("minus one second") << -1 << QTime(23, 59, 59) << 86399;
}

void TstTestOptionsTables::runDuration()
{
    QFETCH(int, stored);
    QFETCH(QTime, shown);
    QFETCH(int, storedBack);
    QCOMPARE(runDurationTime(stored), shown);
    // Converts the expected time rather than the result of the call above, so each direction is
    // tested on its own.
    QCOMPARE(int(runDurationSeconds(shown)), storedBack);
}

void TstTestOptionsTables::dataRateWarning_data()
{
    QTest::addColumn<int>("fOut");
    QTest::addColumn<int>("com1Code");
    QTest::addColumn<int>("format");
    QTest::addColumn<bool>("warns");
    // 115200 / (11 x 100 bytes) = 104.7, cut to 100 Hz.
    QTest::newRow("OPVT 200 Hz at 115200") << 200 << 7 << 13 << true;
    // The limit itself is still allowed. The next row, 101 Hz, is under the exact 104.7 and warns
    // only because of the cut to 100.
    QTest::newRow("OPVT 100 Hz at 115200") << 100 << 7 << 13 << false;
    QTest::newRow("OPVT 101 Hz at 115200") << 101 << 7 << 13 << true;
    // 460800 / 1100 = 418.9, cut to 410 Hz.
    QTest::newRow("OPVT 410 Hz at 460800") << 410 << 9 << 13 << false;
    QTest::newRow("OPVT 411 Hz at 460800") << 411 << 9 << 13 << true;
    // 9600 / (11 x 102 bytes) = 8.6: below 11 it is not cut.
    QTest::newRow("ADC data 8 Hz at 9600") << 8 << 2 << 12 << false;
    // With the row before, this brackets 8.6. If the cut to tens applied here too, the limit would
    // be 0 and 8 Hz would warn as well.
    QTest::newRow("ADC data 9 Hz at 9600") << 9 << 2 << 12 << true;
    // An unknown COM1 code counts as 115200; TSS1 is 27 bytes: 115200 / 297 = 387.9 -> 380.
    QTest::newRow("TSS1 380 Hz, unknown code") << 380 << 99 << 19 << false;
    QTest::newRow("TSS1 381 Hz, unknown code") << 381 << 99 << 19 << true;
}

void TstTestOptionsTables::dataRateWarning()
{
    QFETCH(int, fOut);
    QFETCH(int, com1Code);
    QFETCH(int, format);
    QFETCH(bool, warns);
    PParam p;
    // The setters follow the field widths: the rate takes 16 bits, as 410 would not fit in a byte,
    // while the port code and the format take 8.
    p.setU16(ParamOffset::f_out, quint16(fOut));
    p.setU8(ParamOffset::COM1_bps_TELV, quint8(com1Code));
    p.setU8(ParamOffset::outputDataFormat, quint8(format));
    QCOMPARE(isDataRateTooHigh(p), warns);
}

void TstTestOptionsTables::tss1Warning_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("verticalMode");
    QTest::addColumn<bool>("onRequest");
    QTest::addColumn<bool>("warns");
    // This row warns, and the last three each change one condition from it: the mode to 2, the
    // request flag to false, the format to 33. Any one of these is enough to silence the warning.
    QTest::newRow("TSS1, mode 0, on request") << 19 << 0 << true << true;
    QTest::newRow("TSS1, mode 1, on request") << 19 << 1 << true << true;
    QTest::newRow("TSS1, heave mode 2") << 19 << 2 << true << false;
    QTest::newRow("TSS1, mode 0, continuous") << 19 << 0 << false << false;
    QTest::newRow("TSS1+HEHDT, mode 0, on request") << 33 << 0 << true << false;
}

void TstTestOptionsTables::tss1Warning()
{
    QFETCH(int, format);
    QFETCH(int, verticalMode);
    QFETCH(bool, onRequest);
    QFETCH(bool, warns);
    PParam p;
    p.setU8(ParamOffset::outputDataFormat, quint8(format));
    p.setU8(ParamOffset::h_bar_mode, quint8(verticalMode));
    // The request flag is passed as an argument, while format and vertical mode are read from the
    // parameters.
    QCOMPARE(isTss1WithoutHeave(p, onRequest), warns);
}

// Runs the tests under QCoreApplication, so no display is needed. The moc include after it is
// required because a class with Q_OBJECT is defined in this .cpp.
QTEST_GUILESS_MAIN(TstTestOptionsTables)
#include "tst_testoptionstables.moc"

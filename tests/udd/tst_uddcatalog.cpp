/*
 * Pins down what UddCatalog says of each item: its name, its size and the editions that offer it.
 * The expected answers stand in tables written out by hand, kItems for names and sizes and
 * lists_data() for the offers, so that nothing is compared with values taken from the catalogue
 * itself. Names and sizes are checked against the shared catalogues of editionCatalogs(), while
 * the other tests build a catalogue of their own. The ids that carry no item and the search from
 * name back to id have their own rows.
 */
#include "udd/uddcatalog.h"

#include <QtTest/QTest>

#include <vector>

using Ids = QVector<quint8>;
// Lets a test column hold an Ids value. The macro specializes a Qt template, so it has to stand
// outside the unnamed namespace and before the first addColumn<Ids>.
Q_DECLARE_METATYPE(Ids)

namespace {

// first..last, both included.
Ids span(int first, int last)
{
    Ids ids;
    // The counter is an int, so a last of 255 still ends the loop; a quint8 would wrap to 0 and go
    // on. A first above last gives an empty list.
    for (int id = first; id <= last; ++id)
        ids.append(quint8(id));
    return ids;
}

// One expected row of the catalogue. The size is in bytes and the name is compared letter for
// letter, blanks included.
struct NamedItem
{
    int id;
    const char *name;
    int size;
};

// The item rows as the catalogue's users know them.
const NamedItem kItems[] = {
    {1, "GPS INS time (round)", 4}, {2, "GPS INS time", 8}, {3, "GPS IMU time", 8}, {4, "UTC", 9},
    {7, "Orientation angles", 6}, {8, "Orientation angles HR", 12},
    {9, "Quaternion of orientation", 8},
    {16, "Position", 12}, {17, "Position HR", 20}, {18, "Velocities", 12}, {19, "Heave", 4},
    {20, "Heave HR", 4}, {21, "Heave velocity", 2}, {22, "Surge, Sway", 4},
    {23, "Surge, Sway HR", 4}, {24, "Surge, Sway velocity", 4},
    {25, "Significant Wave Height", 2}, {26, "Altitude, Vertical velocity", 6},
    {27, "Velocities HR", 12},
    {32, "Gyro data", 6}, {33, "Gyro data HR", 12}, {34, "Accelerometer data", 6},
    {35, "Accelerometer data HR", 12}, {36, "Magnetometer data", 6}, {37, "Barometer data", 6},
    {38, "Sensors bias", 7}, {39, "Acceleration in PV measured point", 12},
    {40, "Differential pressure", 4}, {41, "Gyro data filtered", 12}, {42, "HG4930 IMU status", 1},
    {48, "GNSS Position", 12}, {49, "GNSS Position HR", 20},
    {50, "GNSS Velocity, Track over ground", 10}, {51, "GNSS Heading, GNSS Pitch", 4},
    {52, "GNSS position STD", 6}, {53, "GNSS Heading STD, GNSS Pitch STD", 4},
    {54, "GNSS info short", 2}, {55, "Full satellites info", 8}, {56, "GNSS Solution status", 1},
    {57, "GNSS Position or Velocity type", 1}, {58, "GNSS Angles position type", 1},
    {59, "Number of satellites used in solution", 1}, {60, "GPS week", 2},
    {61, "GNSS Velocity Latency", 2}, {62, "GNSS Position timestamp", 4},
    {63, "GNSS Velocity timestamp", 4}, {64, "GNSS Heading timestamp", 4}, {65, "New GPS", 1},
    {66, "Dilution of precision", 10}, {67, "GNSS Position and Speed accuracy", 4},
    {68, "GDOP, PDOP", 4}, {69, "GNSS Track over ground", 2}, {70, "GNSS receiver clock info", 9},
    {71, "GNSS diff age", 2}, {72, "GNSS ECEF Velocity STD", 6}, {73, "PPPSEED status", 2},
    {80, "Supply voltage", 2}, {81, "Stabilized voltage", 2}, {82, "Temperature", 2},
    {83, "Unit status word (USW)", 2}, {84, "Navigation solution status", 1},
    {85, "KF position covariance", 3}, {86, "KF heading covariance", 1},
    {87, "KF position covariance HR", 6}, {88, "KF velocity covariance", 3},
    {89, "Calculation time", 4},
    {96, "Odometer", 4}, {97, "Air speed", 2}, {98, "Wind data", 8}, {99, "External position", 20},
    {100, "Doppler shift from locator", 16}, {101, "New aiding data", 2},
    {102, "Heading external", 6}, {103, "DVL data", 24}, {104, "Sensors bias external", 7},
    {105, "Pitch and Roll external", 4}, {106, "GNSS antennas position", 12},
    {107, "Ambient Air Data", 8}, {108, "Altitude external", 6}, {109, "Date", 4},
    {112, "Wave Direction", 2}, {113, "Wave Period", 2}, {114, "Wave Height", 4},
    {115, "Wave Fourier Coefficients", 8}, {116, "Wave Characteristics", 10},
    {117, "Wave Energy Spectrum", 49}, {118, "Additional Wave Parameters", 6},
    {119, "Wave Direction Spectrum", 7}, {120, "Swell Wave Parameters", 6},
    {121, "Wind Wave Parameters", 6},
    {128, "Static pressure", 4}, {129, "Dynamic pressure ", 4},
    {130, "Static Pressure Over Total Pressure", 4}, {131, "Pressure altitude (Hp)", 4},
    {132, "Baro-corrected pressure altitude (BCHp)", 4}, {133, "Calibrated airspeed (CAS)", 2},
    {134, "True airspeed (TAS)", 2}, {135, "Mach number (M)", 2}, {136, "True angle of attack", 2},
    {137, "Rate of climb", 2}, {138, "Wind speed", 6}, {139, "Air density", 2},
    {140, "Outside air temperature (OAT)", 2},
};

// The same eleven codes as the rows of lists_data(), with 0 standing for no edition. A code added
// there is not picked up here by itself, and its names and sizes would then go unchecked.
const quint8 kProgramTypes[] = {0, 60, 96, 98, 107, 117, 173, 215, 216, 222, 226};

// One catalogue per edition, built once: the rows only read them, and each would build the
// same catalogue of the same edition again.
const std::vector<UddCatalog> &editionCatalogs()
{
    // The lambda fills the vector on the first call, and later calls return the same objects. The
    // reference is const, so one row can't change what the next one reads.
    static const std::vector<UddCatalog> catalogs = [] {
        std::vector<UddCatalog> list;
        for (quint8 type : kProgramTypes)
            list.emplace_back(type);
        return list;
    }();
    return catalogs;
}

} // namespace

// Qt Test pairs the slots by name: it runs the slot ending in _data once to fill the table and
// then the test slot once for each row. Renaming one of a pair without the other leaves the QFETCH
// lines with no data to fetch.
class TstUddCatalog : public QObject
{
    Q_OBJECT

private slots:
    void lists_data();
    void lists();
    void namesAndSizes_data();
    void namesAndSizes();
    void fillersAndUnknownIds_data();
    void fillersAndUnknownIds();
    void itemId_data();
    void itemId();
};

// The lists of every edition, worked out from the offer rules of each item.
void TstUddCatalog::lists_data()
{
    // Nine lists follow the code, one for each group of ids. They are all of one type, so lists
    // streamed in the wrong order would not be noticed when the table is filled, only as a failed
    // comparison later.
    QTest::addColumn<int>("programType");
    QTest::addColumn<Ids>("time");
    QTest::addColumn<Ids>("orientation");
    QTest::addColumn<Ids>("motion");
    QTest::addColumn<Ids>("sensors");
    QTest::addColumn<Ids>("gnss");
    QTest::addColumn<Ids>("status");
    QTest::addColumn<Ids>("aiding");
    QTest::addColumn<Ids>("waves");
    QTest::addColumn<Ids>("airData");

    // Every edition is offered these three, so each row uses the same list.
    const Ids orient = {7, 8, 9};
    // Id 70 is left out on purpose of the range: no row offers it, although kItems gives it a name
    // and a size. Being known to the catalogue and being offered are separate things.
    const Ids gnssAll = span(48, 69) + span(71, 73);
    const Ids none;

    // The only row whose time list starts at 2 and whose status list lacks 81; the other rows
    // offer id 1 and the whole run from 80 to 83.
    QTest::newRow("IMU") << 60 << Ids{2} << orient << span(16, 25) + Ids{27}
                         << span(32, 36) + Ids{41} << gnssAll << Ids{80, 82, 83}
                         << span(96, 103) + Ids{109} << none << none;
    // Motion here skips 19 to 26, the heave, surge, sway and altitude items, and 138 is the one
    // air-data item offered.
    QTest::newRow("INS") << 96 << span(1, 4) << orient << Ids{16, 17, 18, 27}
                         << span(32, 39) + Ids{41, 42} << gnssAll << span(80, 89)
                         << span(96, 107) + Ids{109} << none << Ids{138};
    // The GNSS list lacks 51, 53, 58 and 73, yet it keeps 64, the heading timestamp. The aiding
    // list starts at 97, so the odometer is missing too.
    QTest::newRow("Brevant") << 98 << span(1, 4) << orient << Ids{16, 17, 18, 27}
                             << span(32, 41)
                             << Ids{48, 49, 50, 52, 54, 55, 56, 57} + span(59, 69) + Ids{71, 72}
                             << span(80, 89) << span(97, 107) + Ids{109} << none
                             << span(128, 140);
    QTest::newRow("WS") << 107 << Ids{1} << orient << span(19, 25)
                        << span(32, 37) + Ids{39, 41} << none << span(80, 83)
                        << span(96, 103) + Ids{109} << span(112, 121) << none;
    // The fullest edition: each id found in some other row is in this one as well, and 108 is in
    // this one alone. That is why fillersAndUnknownIds() works with code 117.
    QTest::newRow("TELV") << 117 << span(1, 4) << orient << span(16, 27) << span(32, 42)
                          << gnssAll << span(80, 89) << span(96, 109) << span(112, 121)
                          << span(128, 140);
    QTest::newRow("Solvane") << 173 << Ids{1} << orient << span(19, 24)
                             << span(32, 36) + Ids{41} << gnssAll << span(80, 83)
                             << Ids{97, 98, 99, 101, 102, 109} << none << none;
    QTest::newRow("MRU") << 215 << Ids{1} << orient << span(19, 25) << span(32, 37) + Ids{41}
                         << none << span(80, 83) << Ids{97, 99, 101, 103, 107, 109} << none
                         << none;
    QTest::newRow("Pelmar") << 216 << span(1, 4) << orient << span(16, 25) + Ids{27}
                            << span(32, 36) + Ids{39, 41} << gnssAll << span(80, 89)
                            << span(96, 103) + Ids{109} << span(112, 121) << none;
    // Motion has just the wave height (25) and the altitude with vertical velocity (26), and the
    // GNSS list stops at 65 instead of going on to 73.
    QTest::newRow("Tessary") << 222 << Ids{1} << orient << Ids{25, 26}
                             << span(32, 37) + Ids{39, 41} << span(48, 65) << span(80, 83)
                             << Ids{97, 98, 99, 101, 102, 107, 109} << none << none;
    QTest::newRow("Ondrel") << 226 << span(1, 4) << orient << span(16, 25) + Ids{27}
                            << span(32, 37) + Ids{39, 41} << gnssAll << span(80, 89)
                            << Ids{97, 99, 101, 102, 103, 107, 109} << none << none;
    // A code of no edition gets every "all" and "all but" item and no "only" item.
    QTest::newRow("no edition (0)") << 0 << span(1, 4) << orient << span(16, 25) + Ids{27}
                                    << span(32, 37) + Ids{39, 41} << gnssAll << span(80, 89)
                                    << span(96, 103) + Ids{109} << none << none;
}

void TstUddCatalog::lists()
{
    QFETCH(int, programType);
    QFETCH(Ids, time);
    QFETCH(Ids, orientation);
    QFETCH(Ids, motion);
    QFETCH(Ids, sensors);
    QFETCH(Ids, gnss);
    QFETCH(Ids, status);
    QFETCH(Ids, aiding);
    QFETCH(Ids, waves);
    QFETCH(Ids, airData);

    const UddCatalog c{quint8(programType)};
    QCOMPARE(c.programType(), quint8(programType));
    // These comparisons look at the order as well as the content, so a list with the right ids in
    // another order fails.
    QCOMPARE(c.timeItems(), time);
    QCOMPARE(c.orientationItems(), orientation);
    QCOMPARE(c.motionItems(), motion);
    QCOMPARE(c.sensorItems(), sensors);
    QCOMPARE(c.gnssItems(), gnss);
    QCOMPARE(c.statusItems(), status);
    QCOMPARE(c.aidingItems(), aiding);
    QCOMPARE(c.waveItems(), waves);
    QCOMPARE(c.airDataItems(), airData);

    // Availability is what the lists show, and nothing outside them is offered.
    const Ids all = time + orientation + motion + sensors + gnss + status + aiding + waves
        + airData;
    // Walks over all 256 values a quint8 can take, so fillers such as 5 and unknown ids such as
    // 200 are asked for as well. The counter has to be an int, since a quint8 never reaches 256
    // and the loop would not end.
    for (int id = 0; id < 256; ++id)
        QCOMPARE(c.isAvailable(quint8(id)), all.contains(quint8(id)));
}

// Names and sizes are the same for every edition, whatever it is offered.
void TstUddCatalog::namesAndSizes_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("size");
    // The id becomes the name of the row, so a failure report tells at once which item is wrong.
    for (const NamedItem &item : kItems)
        QTest::addRow("%d", item.id) << item.id << QString::fromLatin1(item.name) << item.size;
}

void TstUddCatalog::namesAndSizes()
{
    QFETCH(int, id);
    QFETCH(QString, name);
    QFETCH(int, size);
    // Asks all eleven catalogues, also those that don't offer the id. A failed QCOMPARE leaves the
    // function at once, so the editions after the first bad one are not tried for that row.
    for (const UddCatalog &c : editionCatalogs()) {
        QCOMPARE(c.itemName(quint8(id)), name);
        QCOMPARE(int(c.itemSize(quint8(id))), size);
        // The way back from name to id works only if no two items share a name; a duplicate in the
        // catalogue would return the wrong id for one of them.
        QCOMPARE(c.itemId(name), id);
    }
    // sizeOf needs no catalogue object and has to agree with itemSize; the item tests take their
    // payload lengths from it.
    QCOMPARE(int(UddCatalog::sizeOf(quint8(id))), size);
}

void TstUddCatalog::fillersAndUnknownIds_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("name");

    // Two different answers for ids without an item: fillers up to 143 have the name Reserved, and
    // ids from 144 on are not available. The rows at 143 and 144 hold the border between the two.
    const QString reserved = QStringLiteral("Reserved");
    const QString missing = QStringLiteral("Not available");
    QTest::newRow("id 0") << 0 << reserved;
    QTest::newRow("5, end of time") << 5 << reserved;
    QTest::newRow("15, end of orientation") << 15 << reserved;
    QTest::newRow("44, sensors filler") << 44 << reserved;
    QTest::newRow("75, GNSS filler") << 75 << reserved;
    QTest::newRow("95, end of status") << 95 << reserved;
    QTest::newRow("110, aiding filler") << 110 << reserved;
    QTest::newRow("143, last known id") << 143 << reserved;
    QTest::newRow("144, first unknown id") << 144 << missing;
    QTest::newRow("200") << 200 << missing;
    QTest::newRow("255") << 255 << missing;
}

void TstUddCatalog::fillersAndUnknownIds()
{
    QFETCH(int, id);
    QFETCH(QString, name);
    // Code 117 is offered more than any other edition, so an id refused here is not refused just
    // because the edition is a small one.
    const UddCatalog c(117);
    QCOMPARE(c.itemName(quint8(id)), name);
    // Fillers and unknown ids alike have size 0, so a size of 0 alone doesn't tell which of the
    // two an id is.
    QCOMPARE(int(c.itemSize(quint8(id))), 0);
    QVERIFY(!c.isAvailable(quint8(id)));
}

void TstUddCatalog::itemId_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("id");
    // Many fillers share this name, and the search gives the lowest of them, id 0. An answer of 0
    // is therefore a hit; only -1 means that nothing was found.
    QTest::newRow("Reserved is id 0") << "Reserved" << 0;
    QTest::newRow("UTC") << "UTC" << 4;
    // The blank at the end belongs to the name of id 129, as in kItems. The search neither trims
    // nor ignores case, so the next two rows find nothing.
    QTest::newRow("trailing blank kept") << "Dynamic pressure " << 129;
    QTest::newRow("without the trailing blank") << "Dynamic pressure" << -1;
    QTest::newRow("other case") << "utc" << -1;
    QTest::newRow("no name") << "Something else" << -1;
    QTest::newRow("empty") << "" << -1;
}

void TstUddCatalog::itemId()
{
    QFETCH(QString, name);
    QFETCH(int, id);
    // Edition 60 offers neither id 4 nor id 129, yet both are found by name: the search covers all
    // known items and not just the offered ones.
    QCOMPARE(UddCatalog(60).itemId(name), id);
}

QTEST_GUILESS_MAIN(TstUddCatalog)
#include "tst_uddcatalog.moc"

/*
 * Holds the constant data behind the item catalogue: one row per named item, the id range of each
 * category and the mapping from program type codes to edition bits. Callers get the two tables as
 * plain pointers and the edition bit through a lookup; testing a row's offer rule and mask against
 * that bit is left to UddCatalog. A row does not store its category, which follows from its id, so
 * the ids in kRows and the bounds in kRanges have to agree. Sizes must equal the bytes an item
 * takes in a packet, because the next item starts where it ends.
 */
#include "udd/uddcatalogtable.h"

#include <QtCore/QtGlobal>

namespace {

// The kNo masks list editions to leave out and go with AllBut, while the Editions masks go with
// Only; pairing one with the other rule would invert the offer. Example: id 18 is AllBut this
// mask, so uINS, which is not in it, gets the item and uWS does not. uIMU is not part of the mask,
// so the rows that drop it too, ids 3, 4 and 84 to 89, add it themselves.
constexpr quint16 kNoTimeNav = uWS | uSolvane | uMRU | uTessary;
// Shared by ids 19 to 24. Id 25 spells out its own mask, with uSolvane in place of uTessary, so a
// change here does not reach it.
constexpr quint16 kNoMarine = uINS | uBrevant | uTessary;
// Every row from 48 to 73 leaves out at least these two editions, except id 70, which is offered
// to none. Some rows widen the mask: id 73 adds uBrevant and uTessary, which leaves six of the ten
// editions.
constexpr quint16 kNoGnss = uWS | uMRU;
// Used with Only. Id 107 widens it with uMRU, uTessary and uOndrel, and id 138 uses it among the
// air data rows, so editing it changes items in three categories.
constexpr quint16 kNavEditions = uINS | uBrevant | uTELV;
// The one mask of all wave rows, ids 112 to 121, so these items are offered together or not at
// all.
constexpr quint16 kWaveEditions = uWS | uTELV | uPelmar;
// Covers the air data rows except id 138, whose mask also admits uINS. Id 40 names the same two
// editions by hand and has to be edited separately.
constexpr quint16 kAirEditions = uBrevant | uTELV;

// Names are translated where the catalogue is built; "Dynamic pressure " ends with a blank.
const UddCatalogRow kRows[] = {
    // Time
    {1, QT_TRANSLATE_NOOP("UDD_Structure", "GPS INS time (round)"), 4, UddOffer::AllBut, uIMU},
    {2, QT_TRANSLATE_NOOP("UDD_Structure", "GPS INS time"), 8, UddOffer::AllBut, kNoTimeNav},
    {3, QT_TRANSLATE_NOOP("UDD_Structure", "GPS IMU time"), 8, UddOffer::AllBut, uIMU | kNoTimeNav},
    {4, QT_TRANSLATE_NOOP("UDD_Structure", "UTC"), 9, UddOffer::AllBut, uIMU | kNoTimeNav},
    // Orientation
    {7, QT_TRANSLATE_NOOP("UDD_Structure", "Orientation angles"), 6, UddOffer::All, 0},
    {8, QT_TRANSLATE_NOOP("UDD_Structure", "Orientation angles HR"), 12, UddOffer::All, 0},
    {9, QT_TRANSLATE_NOOP("UDD_Structure", "Quaternion of orientation"), 8, UddOffer::All, 0},
    // Motion
    {16, QT_TRANSLATE_NOOP("UDD_Structure", "Position"), 12, UddOffer::AllBut, kNoTimeNav},
    {17, QT_TRANSLATE_NOOP("UDD_Structure", "Position HR"), 20, UddOffer::AllBut, kNoTimeNav},
    {18, QT_TRANSLATE_NOOP("UDD_Structure", "Velocities"), 12, UddOffer::AllBut, kNoTimeNav},
    {19, QT_TRANSLATE_NOOP("UDD_Structure", "Heave"), 4, UddOffer::AllBut, kNoMarine},
    {20, QT_TRANSLATE_NOOP("UDD_Structure", "Heave HR"), 4, UddOffer::AllBut, kNoMarine},
    {21, QT_TRANSLATE_NOOP("UDD_Structure", "Heave velocity"), 2, UddOffer::AllBut, kNoMarine},
    {22, QT_TRANSLATE_NOOP("UDD_Structure", "Surge, Sway"), 4, UddOffer::AllBut, kNoMarine},
    {23, QT_TRANSLATE_NOOP("UDD_Structure", "Surge, Sway HR"), 4, UddOffer::AllBut, kNoMarine},
    {24, QT_TRANSLATE_NOOP("UDD_Structure", "Surge, Sway velocity"), 4, UddOffer::AllBut, kNoMarine},
    {25, QT_TRANSLATE_NOOP("UDD_Structure", "Significant Wave Height"), 2, UddOffer::AllBut,
     uINS | uBrevant | uSolvane},
    {26, QT_TRANSLATE_NOOP("UDD_Structure", "Altitude, Vertical velocity"), 6, UddOffer::Only,
     uTELV | uTessary},
    {27, QT_TRANSLATE_NOOP("UDD_Structure", "Velocities HR"), 12, UddOffer::AllBut, kNoTimeNav},
    // Sensors
    {32, QT_TRANSLATE_NOOP("UDD_Structure", "Gyro data"), 6, UddOffer::All, 0},
    {33, QT_TRANSLATE_NOOP("UDD_Structure", "Gyro data HR"), 12, UddOffer::All, 0},
    {34, QT_TRANSLATE_NOOP("UDD_Structure", "Accelerometer data"), 6, UddOffer::All, 0},
    {35, QT_TRANSLATE_NOOP("UDD_Structure", "Accelerometer data HR"), 12, UddOffer::All, 0},
    {36, QT_TRANSLATE_NOOP("UDD_Structure", "Magnetometer data"), 6, UddOffer::All, 0},
    {37, QT_TRANSLATE_NOOP("UDD_Structure", "Barometer data"), 6, UddOffer::AllBut,
     uIMU | uSolvane | uPelmar},
    {38, QT_TRANSLATE_NOOP("UDD_Structure", "Sensors bias"), 7, UddOffer::Only, kNavEditions},
    {39, QT_TRANSLATE_NOOP("UDD_Structure", "Acceleration in PV measured point"), 12,
     UddOffer::AllBut, uIMU | uSolvane | uMRU},
    {40, QT_TRANSLATE_NOOP("UDD_Structure", "Differential pressure"), 4, UddOffer::Only,
     uBrevant | uTELV},
    {41, QT_TRANSLATE_NOOP("UDD_Structure", "Gyro data filtered"), 12, UddOffer::All, 0},
    {42, QT_TRANSLATE_NOOP("UDD_Structure", "HG4930 IMU status"), 1, UddOffer::Only, uINS | uTELV},
    // GNSS
    {48, QT_TRANSLATE_NOOP("UDD_Structure", "GNSS Position"), 12, UddOffer::AllBut, kNoGnss},
    {49, QT_TRANSLATE_NOOP("UDD_Structure", "GNSS Position HR"), 20, UddOffer::AllBut, kNoGnss},
    {50, QT_TRANSLATE_NOOP("UDD_Structure", "GNSS Velocity, Track over ground"), 10,
     UddOffer::AllBut, kNoGnss},
    {51, QT_TRANSLATE_NOOP("UDD_Structure", "GNSS Heading, GNSS Pitch"), 4, UddOffer::AllBut,
     uBrevant | kNoGnss},
    {52, QT_TRANSLATE_NOOP("UDD_Structure", "GNSS position STD"), 6, UddOffer::AllBut, kNoGnss},
    {53, QT_TRANSLATE_NOOP("UDD_Structure", "GNSS Heading STD, GNSS Pitch STD"), 4,
     UddOffer::AllBut, uBrevant | kNoGnss},
    {54, QT_TRANSLATE_NOOP("UDD_Structure", "GNSS info short"), 2, UddOffer::AllBut, kNoGnss},
    {55, QT_TRANSLATE_NOOP("UDD_Structure", "Full satellites info"), 8, UddOffer::AllBut, kNoGnss},
    {56, QT_TRANSLATE_NOOP("UDD_Structure", "GNSS Solution status"), 1, UddOffer::AllBut, kNoGnss},
    {57, QT_TRANSLATE_NOOP("UDD_Structure", "GNSS Position or Velocity type"), 1, UddOffer::AllBut,
     kNoGnss},
    {58, QT_TRANSLATE_NOOP("UDD_Structure", "GNSS Angles position type"), 1, UddOffer::AllBut,
     uBrevant | kNoGnss},
    {59, QT_TRANSLATE_NOOP("UDD_Structure", "Number of satellites used in solution"), 1,
     UddOffer::AllBut, kNoGnss},
    {60, QT_TRANSLATE_NOOP("UDD_Structure", "GPS week"), 2, UddOffer::AllBut, kNoGnss},
    {61, QT_TRANSLATE_NOOP("UDD_Structure", "GNSS Velocity Latency"), 2, UddOffer::AllBut, kNoGnss},
    {62, QT_TRANSLATE_NOOP("UDD_Structure", "GNSS Position timestamp"), 4, UddOffer::AllBut,
     kNoGnss},
    {63, QT_TRANSLATE_NOOP("UDD_Structure", "GNSS Velocity timestamp"), 4, UddOffer::AllBut,
     kNoGnss},
    {64, QT_TRANSLATE_NOOP("UDD_Structure", "GNSS Heading timestamp"), 4, UddOffer::AllBut,
     kNoGnss},
    {65, QT_TRANSLATE_NOOP("UDD_Structure", "New GPS"), 1, UddOffer::AllBut, kNoGnss},
    {66, QT_TRANSLATE_NOOP("UDD_Structure", "Dilution of precision"), 10, UddOffer::AllBut,
     kNoGnss | uTessary},
    {67, QT_TRANSLATE_NOOP("UDD_Structure", "GNSS Position and Speed accuracy"), 4,
     UddOffer::AllBut, kNoGnss | uTessary},
    {68, QT_TRANSLATE_NOOP("UDD_Structure", "GDOP, PDOP"), 4, UddOffer::AllBut, kNoGnss | uTessary},
    {69, QT_TRANSLATE_NOOP("UDD_Structure", "GNSS Track over ground"), 2, UddOffer::AllBut,
     kNoGnss | uTessary},
    {70, QT_TRANSLATE_NOOP("UDD_Structure", "GNSS receiver clock info"), 9, UddOffer::None, 0},
    {71, QT_TRANSLATE_NOOP("UDD_Structure", "GNSS diff age"), 2, UddOffer::AllBut,
     kNoGnss | uTessary},
    {72, QT_TRANSLATE_NOOP("UDD_Structure", "GNSS ECEF Velocity STD"), 6, UddOffer::AllBut,
     kNoGnss | uTessary},
    {73, QT_TRANSLATE_NOOP("UDD_Structure", "PPPSEED status"), 2, UddOffer::AllBut,
     uBrevant | kNoGnss | uTessary},
    // Status
    {80, QT_TRANSLATE_NOOP("UDD_Structure", "Supply voltage"), 2, UddOffer::All, 0},
    {81, QT_TRANSLATE_NOOP("UDD_Structure", "Stabilized voltage"), 2, UddOffer::AllBut, uIMU},
    {82, QT_TRANSLATE_NOOP("UDD_Structure", "Temperature"), 2, UddOffer::All, 0},
    {83, QT_TRANSLATE_NOOP("UDD_Structure", "Unit status word (USW)"), 2, UddOffer::All, 0},
    {84, QT_TRANSLATE_NOOP("UDD_Structure", "Navigation solution status"), 1, UddOffer::AllBut,
     uIMU | kNoTimeNav},
    {85, QT_TRANSLATE_NOOP("UDD_Structure", "KF position covariance"), 3, UddOffer::AllBut,
     uIMU | kNoTimeNav},
    {86, QT_TRANSLATE_NOOP("UDD_Structure", "KF heading covariance"), 1, UddOffer::AllBut,
     uIMU | kNoTimeNav},
    {87, QT_TRANSLATE_NOOP("UDD_Structure", "KF position covariance HR"), 6, UddOffer::AllBut,
     uIMU | kNoTimeNav},
    {88, QT_TRANSLATE_NOOP("UDD_Structure", "KF velocity covariance"), 3, UddOffer::AllBut,
     uIMU | kNoTimeNav},
    {89, QT_TRANSLATE_NOOP("UDD_Structure", "Calculation time"), 4, UddOffer::AllBut,
     uIMU | kNoTimeNav},
    // Aiding
    {96, QT_TRANSLATE_NOOP("UDD_Structure", "Odometer"), 4, UddOffer::AllBut,
     uBrevant | uSolvane | uMRU | uTessary | uOndrel},
    {97, QT_TRANSLATE_NOOP("UDD_Structure", "Air speed"), 2, UddOffer::All, 0},
    {98, QT_TRANSLATE_NOOP("UDD_Structure", "Wind data"), 8, UddOffer::AllBut, uMRU | uOndrel},
    {99, QT_TRANSLATE_NOOP("UDD_Structure", "External position"), 20, UddOffer::All, 0},
    {100, QT_TRANSLATE_NOOP("UDD_Structure", "Doppler shift from locator"), 16, UddOffer::AllBut,
     uSolvane | uMRU | uTessary | uOndrel},
    {101, QT_TRANSLATE_NOOP("UDD_Structure", "New aiding data"), 2, UddOffer::All, 0},
    {102, QT_TRANSLATE_NOOP("UDD_Structure", "Heading external"), 6, UddOffer::AllBut, uMRU},
    {103, QT_TRANSLATE_NOOP("UDD_Structure", "DVL data"), 24, UddOffer::AllBut,
     uSolvane | uTessary},
    {104, QT_TRANSLATE_NOOP("UDD_Structure", "Sensors bias external"), 7, UddOffer::Only,
     kNavEditions},
    {105, QT_TRANSLATE_NOOP("UDD_Structure", "Pitch and Roll external"), 4, UddOffer::Only,
     kNavEditions},
    {106, QT_TRANSLATE_NOOP("UDD_Structure", "GNSS antennas position"), 12, UddOffer::Only,
     kNavEditions},
    {107, QT_TRANSLATE_NOOP("UDD_Structure", "Ambient Air Data"), 8, UddOffer::Only,
     kNavEditions | uMRU | uTessary | uOndrel},
    {108, QT_TRANSLATE_NOOP("UDD_Structure", "Altitude external"), 6, UddOffer::Only, uTELV},
    {109, QT_TRANSLATE_NOOP("UDD_Structure", "Date"), 4, UddOffer::All, 0},
    // Waves
    {112, QT_TRANSLATE_NOOP("UDD_Structure", "Wave Direction"), 2, UddOffer::Only, kWaveEditions},
    {113, QT_TRANSLATE_NOOP("UDD_Structure", "Wave Period"), 2, UddOffer::Only, kWaveEditions},
    {114, QT_TRANSLATE_NOOP("UDD_Structure", "Wave Height"), 4, UddOffer::Only, kWaveEditions},
    {115, QT_TRANSLATE_NOOP("UDD_Structure", "Wave Fourier Coefficients"), 8, UddOffer::Only,
     kWaveEditions},
    {116, QT_TRANSLATE_NOOP("UDD_Structure", "Wave Characteristics"), 10, UddOffer::Only,
     kWaveEditions},
    {117, QT_TRANSLATE_NOOP("UDD_Structure", "Wave Energy Spectrum"), 49, UddOffer::Only,
     kWaveEditions},
    {118, QT_TRANSLATE_NOOP("UDD_Structure", "Additional Wave Parameters"), 6, UddOffer::Only,
     kWaveEditions},
    {119, QT_TRANSLATE_NOOP("UDD_Structure", "Wave Direction Spectrum"), 7, UddOffer::Only,
     kWaveEditions},
    {120, QT_TRANSLATE_NOOP("UDD_Structure", "Swell Wave Parameters"), 6, UddOffer::Only,
     kWaveEditions},
    {121, QT_TRANSLATE_NOOP("UDD_Structure", "Wind Wave Parameters"), 6, UddOffer::Only,
     kWaveEditions},
    // Air data
    {128, QT_TRANSLATE_NOOP("UDD_Structure", "Static pressure"), 4, UddOffer::Only, kAirEditions},
    {129, QT_TRANSLATE_NOOP("UDD_Structure", "Dynamic pressure "), 4, UddOffer::Only, kAirEditions},
    {130, QT_TRANSLATE_NOOP("UDD_Structure", "Static Pressure Over Total Pressure"), 4,
     UddOffer::Only, kAirEditions},
    {131, QT_TRANSLATE_NOOP("UDD_Structure", "Pressure altitude (Hp)"), 4, UddOffer::Only,
     kAirEditions},
    {132, QT_TRANSLATE_NOOP("UDD_Structure", "Baro-corrected pressure altitude (BCHp)"), 4,
     UddOffer::Only, kAirEditions},
    {133, QT_TRANSLATE_NOOP("UDD_Structure", "Calibrated airspeed (CAS)"), 2, UddOffer::Only,
     kAirEditions},
    {134, QT_TRANSLATE_NOOP("UDD_Structure", "True airspeed (TAS)"), 2, UddOffer::Only,
     kAirEditions},
    {135, QT_TRANSLATE_NOOP("UDD_Structure", "Mach number (M)"), 2, UddOffer::Only, kAirEditions},
    {136, QT_TRANSLATE_NOOP("UDD_Structure", "True angle of attack"), 2, UddOffer::Only,
     kAirEditions},
    {137, QT_TRANSLATE_NOOP("UDD_Structure", "Rate of climb"), 2, UddOffer::Only, kAirEditions},
    {138, QT_TRANSLATE_NOOP("UDD_Structure", "Wind speed"), 6, UddOffer::Only, kNavEditions},
    {139, QT_TRANSLATE_NOOP("UDD_Structure", "Air density"), 2, UddOffer::Only, kAirEditions},
    {140, QT_TRANSLATE_NOOP("UDD_Structure", "Outside air temperature (OAT)"), 2, UddOffer::Only,
     kAirEditions},
};

// Indexed by UddCatalog::Category, so the order must follow that enum and there must be one pair
// for each category before CategoryCount. Both bounds are inclusive. The ranges join without gaps
// from 1 to 143, which leaves id 0 outside, and they are wider than the rows need: 7 to 15 holds
// rows for 7, 8 and 9 only, and the rest are fillers. Example: id 27 lies in 16 to 31, the pair at
// index 2, so it belongs to Motion. A new item gets its category from the range its id falls in,
// not from the section of kRows it is written under.
const UddCategoryRange kRanges[] = {
    {1, 6}, {7, 15}, {16, 31}, {32, 47}, {48, 79}, {80, 95}, {96, 111}, {112, 127}, {128, 143},
};

// Pairs a program type code with its mask bit. The codes run up to 226, too large to serve as bit
// positions in a 16-bit mask, so each edition has a small bit of its own.
struct EditionCode
{
    quint8 code;
    quint16 bit;
};

// Each code should appear once, since the lookup stops at the first match; the order has no other
// effect. A new edition needs a free bit in UddEditionBit and a pair here. It then gets every All
// and AllBut item at once, but an Only item not until its bit is added to that row's mask.
const EditionCode kEditions[] = {
    {60, uIMU}, {96, uINS}, {98, uBrevant}, {107, uWS}, {117, uTELV},
    {173, uSolvane}, {215, uMRU}, {216, uPelmar}, {222, uTessary}, {226, uOndrel},
};

} // namespace

// Points to static data that stays valid for the whole run; the length comes from
// uddCatalogRowCount. The catalogue stores rows by id, so a repeated id would let the later row
// overwrite the earlier one. Names are still source text here, and the translation is looked up by
// exactly that text, so rewording a name detaches it from its existing translations.
const UddCatalogRow *uddCatalogRows()
{
    return kRows;
}

int uddCatalogRowCount()
{
    // Follows the table when rows are added or removed. The division works only on the array
    // itself; on the pointer from uddCatalogRows it would divide the size of a pointer instead.
    return int(sizeof kRows / sizeof kRows[0]);
}

// Hands out no length: callers must check the category against CategoryCount before they index.
const UddCategoryRange *uddCategoryRanges()
{
    return kRanges;
}

// Searches the few pairs in turn. Example: code 117 gives uTELV, which is 16, and code 61 is not
// listed and gives 0.
quint16 uddEditionBit(quint8 programType)
{
    for (const EditionCode &e : kEditions) {
        if (e.code == programType)
            return e.bit;
    }
    return 0;
}

/*
 * Picks the data categories that the user-defined-data tree shows for a program type. columnOf
 * turns the type into a single bit, and uddTreeCategories keeps the table rows whose mask holds
 * that bit, in table order. The texts go out untranslated, so translating them is left to the
 * caller.
 */
#include "options/uddtreecategories.h"

#include "params/programtypes.h"

#include <QtCore/QCoreApplication>

namespace {

// The editions a category is offered to, one bit a column of the table below.
enum Column : quint16 {
    Imu = 1 << 0,      // 60
    Solvane = 1 << 1,  // 173
    Ws = 1 << 2,       // 107
    Mru = 1 << 3,      // 215
    Pelmar = 1 << 4,   // 216
    Telv = 1 << 5,     // 117
    InsBrevant = 1 << 6, // 96, 98
    Other = 1 << 7,    // 222, 226 and any other value
    // Covers the eight bits above. A ninth column needs a wider value here, or the rows marked
    // Every would leave it out.
    Every = 0xFF,
};

struct Row
{
    UddTreeCategory category;
    quint16 columns;
};

const Row kRows[] = {
    {{QT_TRANSLATE_NOOP("OptionsUserDefinedData", "Time data"), UddCatalog::Time}, Every},
    {{QT_TRANSLATE_NOOP("OptionsUserDefinedData", "Orientation data"), UddCatalog::Orientation}, Every},
    {{QT_TRANSLATE_NOOP("OptionsUserDefinedData", "Navigation data"), UddCatalog::Motion},
     Ws | Mru | Pelmar | Telv | InsBrevant | Other},
    {{QT_TRANSLATE_NOOP("OptionsUserDefinedData", "Sensors data"), UddCatalog::Sensors}, Every},
    {{QT_TRANSLATE_NOOP("OptionsUserDefinedData", "GNSS data"), UddCatalog::Gnss}, Pelmar | Telv | InsBrevant | Other},
    {{QT_TRANSLATE_NOOP("OptionsUserDefinedData", "Service data"), UddCatalog::Status}, Every},
    {{QT_TRANSLATE_NOOP("OptionsUserDefinedData", "External aiding data"), UddCatalog::Aiding},
     Solvane | Mru | Telv | InsBrevant | Other},
    {{QT_TRANSLATE_NOOP("OptionsUserDefinedData", "Wave sensor data"), UddCatalog::Waves}, Ws | Pelmar | Telv},
    {{QT_TRANSLATE_NOOP("OptionsUserDefinedData", "Air data"), UddCatalog::AirData}, Telv | InsBrevant},
};

quint16 columnOf(quint8 programType)
{
    switch (programType) {
    case ptIMU: return Imu;
    case ptSolvane: return Solvane;
    case ptWS: return Ws;
    case ptMRU: return Mru;
    case ptPelmar: return Pelmar;
    case ptTELV: return Telv;
    case ptINS:
    case ptBrevant: return InsBrevant;
    // Ends in a real column and not in 0, because 0 would match no row and leave the tree empty.
    default: return Other;
    }
}

} // namespace

QList<UddTreeCategory> uddTreeCategories(quint8 programType)
{
    const quint16 column = columnOf(programType);
    QList<UddTreeCategory> out;
    // ptIMU, for example, gets the time, orientation, sensors and service rows: they are marked
    // Every, and no other mask holds the Imu bit.
    for (const Row &r : kRows)
        if (r.columns & column)
            out.append(r.category);
    return out;
}

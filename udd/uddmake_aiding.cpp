/*
 * Turns an id from 96 to 109 into a new object of the matching aiding class, built on the
 * context's record with the id and bytes passed through. Another id yields null, which the factory
 * answers with a plain item. The data parameters and the program type in the context play no part
 * in the choice.
 */
#include "udd/udditemmakers.h"

#include "udd/airspeed.h"
#include "udd/altitudeexternal.h"
#include "udd/ambientairdata.h"
#include "udd/date.h"
#include "udd/dopplershift.h"
#include "udd/dvl_data.h"
#include "udd/externalposition.h"
#include "udd/gnss_antennasposition_data.h"
#include "udd/headingexternal.h"
#include "udd/newaidingdata.h"
#include "udd/odometer.h"
#include "udd/pitchandrollexternal.h"
#include "udd/sensorsbiasexternal.h"
#include "udd/udditemfactory.h"
#include "udd/winddata.h"

// The item classes of the aiding category by id; the fillers of the category have none.
UDD_Variable *makeUddAidingItem(const UddItemContext &context, quint8 id, const QByteArray &bytes)
{
    // The label alone ties an id to its class. The constructors take the same three arguments, so
    // two swapped classes would still compile and each would receive the other's bytes.
    switch (id) {
    case 96:
        return new UDD_Variables::Odometer(context.record, id, bytes);
    case 97:
        return new UDD_Variables::AirSpeed(context.record, id, bytes);
    case 98:
        return new UDD_Variables::WindData(context.record, id, bytes);
    case 99:
        return new UDD_Variables::ExternalPosition(context.record, id, bytes);
    case 100:
        return new UDD_Variables::DopplerShift(context.record, id, bytes);
    case 101:
        return new UDD_Variables::NewAidingData(context.record, id, bytes);
    case 102:
        return new UDD_Variables::HeadingExternal(context.record, id, bytes);
    case 103:
        return new UDD_Variables::DVL_Data(context.record, id, bytes);
    case 104:
        return new UDD_Variables::SensorsBiasExternal(context.record, id, bytes);
    case 105:
        return new UDD_Variables::PitchAndRollExternal(context.record, id, bytes);
    case 106:
        return new UDD_Variables::GNSS_AntennasPosition_Data(context.record, id, bytes);
    case 107:
        return new UDD_Variables::AmbientAirData(context.record, id, bytes);
    case 108:
        return new UDD_Variables::AltitudeExternal(context.record, id, bytes);
    case 109:
        return new UDD_Variables::Date(context.record, id, bytes);
    default:
        break;
    }
    // Null here is an ordinary answer, not an error: the factory's create() goes on to build a
    // UDD_Variable from the same id and bytes.
    return nullptr;
}

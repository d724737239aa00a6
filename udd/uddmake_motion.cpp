/*
 * Turns an id from 16 to 27 into a new object of the matching class for position, velocity or
 * heave, writing into the context's record. Each call allocates a fresh object that the caller
 * owns. Other ids give null and are left to the factory's plain item.
 */
#include "udd/udditemmakers.h"

#include "udd/udd_altitudeandverticalvelocity.h"
#include "udd/udd_heave.h"
#include "udd/udd_heavehr.h"
#include "udd/udd_heavevelocity.h"
#include "udd/udd_position.h"
#include "udd/udd_positionhr.h"
#include "udd/udd_significantwaveheight.h"
#include "udd/udd_surgesway.h"
#include "udd/udd_surgeswayhr.h"
#include "udd/udd_surgeswayvelocity.h"
#include "udd/udd_velocities.h"
#include "udd/udd_velocitieshr.h"
#include "udd/udditemfactory.h"

// The item classes of the position, velocity and heave ids; an id without a class is left
// to the factory.
UDD_Variable *makeUddMotionItem(const UddItemContext &context, quint8 id, const QByteArray &bytes)
{
    switch (id) {
    case 16:
        return new UDD_Variables::Position(context.record, id, bytes);
    case 17:
        return new UDD_Variables::PositionHR(context.record, id, bytes);
    case 18:
        return new UDD_Variables::Velocities(context.record, id, bytes);
    case 19:
        return new UDD_Variables::Heave(context.record, id, bytes);
    case 20:
        return new UDD_Variables::HeaveHR(context.record, id, bytes);
    case 21:
        return new UDD_Variables::HeaveVelocity(context.record, id, bytes);
    case 22:
        return new UDD_Variables::SurgeSway(context.record, id, bytes);
    case 23:
        return new UDD_Variables::SurgeSwayHR(context.record, id, bytes);
    case 24:
        return new UDD_Variables::SurgeSwayVelocity(context.record, id, bytes);
    case 25:
        return new UDD_Variables::SignificantWaveHeight(context.record, id, bytes);
    case 26:
        return new UDD_Variables::AltitudeAndVerticalVelocity(context.record, id, bytes);
    // This class stands apart from Velocities at 18, whereas the HR classes at 17, 20 and 23
    // directly follow their counterparts. The HR form of an id therefore cannot be found by adding
    // one.
    case 27:
        return new UDD_Variables::VelocitiesHR(context.record, id, bytes);
    default:
        return nullptr;
    }
}

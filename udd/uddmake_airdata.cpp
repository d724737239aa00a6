/*
 * Turns an id from 128 to 140 into a new object of the matching air-data class, which receives the
 * context's record, the id and the item's bytes. The object belongs to the caller, and the factory
 * passes it on unchanged. Ids outside the range give null.
 */
#include "udd/udditemmakers.h"

#include "udd/udd_airdensity.h"
#include "udd/udd_barocorrectedpressurealtitude.h"
#include "udd/udd_calibratedairspeed.h"
#include "udd/udd_dynamicpressure.h"
#include "udd/udd_machnumber.h"
#include "udd/udd_outsideairtemperature.h"
#include "udd/udd_pressurealtitude.h"
#include "udd/udd_rateclimb.h"
#include "udd/udd_staticpressure.h"
#include "udd/udd_staticpressureovertotalpressure.h"
#include "udd/udd_trueairspeed.h"
#include "udd/udd_trueangleattack.h"
#include "udd/udd_windspeed.h"
#include "udd/udditemfactory.h"

// The item classes of the air-data ids; an id without a class is left to the factory.
UDD_Variable *makeUddAirDataItem(const UddItemContext &context, quint8 id, const QByteArray &bytes)
{
    // These ids lie above 127, so the parameter has to stay an unsigned byte: held in a signed
    // 8-bit type, 128 would read as -128 and no label would match.
    switch (id) {
    case 128:
        return new UDD_Variables::StaticPressure(context.record, id, bytes);
    case 129:
        return new UDD_Variables::DynamicPressure(context.record, id, bytes);
    case 130:
        return new UDD_Variables::StaticPressureOverTotalPressure(context.record, id, bytes);
    case 131:
        return new UDD_Variables::PressureAltitude(context.record, id, bytes);
    case 132:
        return new UDD_Variables::BaroCorrectedPressureAltitude(context.record, id, bytes);
    case 133:
        return new UDD_Variables::CalibratedAirspeed(context.record, id, bytes);
    case 134:
        return new UDD_Variables::TrueAirspeed(context.record, id, bytes);
    case 135:
        return new UDD_Variables::MachNumber(context.record, id, bytes);
    case 136:
        return new UDD_Variables::TrueAngleAttack(context.record, id, bytes);
    case 137:
        return new UDD_Variables::RateClimb(context.record, id, bytes);
    case 138:
        return new UDD_Variables::WindSpeed(context.record, id, bytes);
    case 139:
        return new UDD_Variables::AirDensity(context.record, id, bytes);
    case 140:
        return new UDD_Variables::OutsideAirTemperature(context.record, id, bytes);
    default:
        // With id 141, for example, control ends here and the factory's create() falls through to
        // its plain item, so the packet still gets an object for that id.
        return nullptr;
    }
}

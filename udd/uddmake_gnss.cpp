/*
 * Turns an id from 48 to 73 into a new object of the matching GNSS class. The labels run without a
 * gap, and each case hands the context's record, the id and the bytes to one constructor. Nothing
 * is called on the object afterwards, so work on the bytes at creation has to start in that
 * constructor. An id outside the range comes back as null and gets a plain item from the factory.
 */
#include "udd/udditemmakers.h"

#include "udd/dilutionofprecision.h"
#include "udd/fullsatellitesinfo.h"
#include "udd/gdop_pdop.h"
#include "udd/gnss_anglespositiontype.h"
#include "udd/gnss_diffage.h"
#include "udd/gnss_ecef_velocity_std.h"
#include "udd/gnss_headingtimestamp.h"
#include "udd/gnss_hr_position.h"
#include "udd/gnss_infoshort.h"
#include "udd/gnss_orientationangles.h"
#include "udd/gnss_orientationangles_std.h"
#include "udd/gnss_position.h"
#include "udd/gnss_position_std.h"
#include "udd/gnss_positionandspeedaccuracy.h"
#include "udd/gnss_positiontimestamp.h"
#include "udd/gnss_positiontype.h"
#include "udd/gnss_receiverclockinfo.h"
#include "udd/gnss_solnsvs.h"
#include "udd/gnss_solutionstatus.h"
#include "udd/gnss_trackoverground.h"
#include "udd/gnss_velocity.h"
#include "udd/gnss_velocitylatency.h"
#include "udd/gnss_velocitytimestamp.h"
#include "udd/gps_week.h"
#include "udd/newgps.h"
#include "udd/pppseed_status.h"
#include "udd/udditemfactory.h"

// The item classes of the GNSS category by id; the fillers of the category have none.
UDD_Variable *makeUddGnssItem(const UddItemContext &context, quint8 id, const QByteArray &bytes)
{
    // A new class needs its include and a case here, but that alone is not enough: the factory
    // calls this maker only for ids that the catalogue places in this category.
    switch (id) {
    case 48:
        return new UDD_Variables::GNSS_Position(context.record, id, bytes);
    case 49:
        return new UDD_Variables::GNSS_HR_Position(context.record, id, bytes);
    case 50:
        return new UDD_Variables::GNSS_Velocity(context.record, id, bytes);
    case 51:
        return new UDD_Variables::GNSS_OrientationAngles(context.record, id, bytes);
    case 52:
        return new UDD_Variables::GNSS_Position_STD(context.record, id, bytes);
    case 53:
        return new UDD_Variables::GNSS_OrientationAngles_STD(context.record, id, bytes);
    case 54:
        return new UDD_Variables::GNSS_InfoShort(context.record, id, bytes);
    case 55:
        return new UDD_Variables::FullSatellitesInfo(context.record, id, bytes);
    case 56:
        return new UDD_Variables::GNSS_SolutionStatus(context.record, id, bytes);
    case 57:
        return new UDD_Variables::GNSS_PositionType(context.record, id, bytes);
    case 58:
        return new UDD_Variables::GNSS_AnglesPositionType(context.record, id, bytes);
    case 59:
        return new UDD_Variables::GNSS_SolnSVs(context.record, id, bytes);
    // The class names do not follow one pattern: this one, like those of ids 55, 65, 66, 68 and
    // 73, lacks the usual prefix. Go by the id, not by the name, when looking for a case.
    case 60:
        return new UDD_Variables::GPS_Week(context.record, id, bytes);
    case 61:
        return new UDD_Variables::GNSS_VelocityLatency(context.record, id, bytes);
    case 62:
        return new UDD_Variables::GNSS_PositionTimestamp(context.record, id, bytes);
    case 63:
        return new UDD_Variables::GNSS_VelocityTimestamp(context.record, id, bytes);
    case 64:
        return new UDD_Variables::GNSS_HeadingTimestamp(context.record, id, bytes);
    case 65:
        return new UDD_Variables::NewGPS(context.record, id, bytes);
    case 66:
        return new UDD_Variables::DilutionOfPrecision(context.record, id, bytes);
    case 67:
        return new UDD_Variables::GNSS_PositionAndSpeedAccuracy(context.record, id, bytes);
    case 68:
        return new UDD_Variables::GDOP_PDOP(context.record, id, bytes);
    case 69:
        return new UDD_Variables::GNSS_TrackOverGround(context.record, id, bytes);
    case 70:
        return new UDD_Variables::GNSS_ReceiverClockInfo(context.record, id, bytes);
    case 71:
        return new UDD_Variables::GNSS_DiffAge(context.record, id, bytes);
    case 72:
        return new UDD_Variables::GNSS_ECEF_Velocity_STD(context.record, id, bytes);
    case 73:
        return new UDD_Variables::PPPSEED_Status(context.record, id, bytes);
    // Leaves the switch for the single null return below, so every path through the function
    // returns a value.
    default:
        break;
    }
    // No object has been allocated on this path, so the caller has nothing to free.
    return nullptr;
}

/*
 * Turns an id from 80 to 89 into a new object of the matching status class, bound to the context's
 * record and given the id and bytes. Other ids give null, and the factory then supplies a plain
 * item.
 */
#include "udd/udditemmakers.h"

#include "udd/udd_calculationtime.h"
#include "udd/udd_ins_solutionstatus.h"
#include "udd/udd_kf_headingcovariance.h"
#include "udd/udd_kf_positioncovariance.h"
#include "udd/udd_kf_positioncovariancehr.h"
#include "udd/udd_kf_velocitycovariance.h"
#include "udd/udd_stabilizedvoltage.h"
#include "udd/udd_supplyvoltage.h"
#include "udd/udd_temperature.h"
#include "udd/udd_unitstatusword.h"
#include "udd/udditemfactory.h"

// The item classes of the status ids; an id without a class is left to the factory.
UDD_Variable *makeUddStatusItem(const UddItemContext &context, quint8 id, const QByteArray &bytes)
{
    switch (id) {
    case 80:
        return new UDD_Variables::SupplyVoltage(context.record, id, bytes);
    case 81:
        return new UDD_Variables::StabilizedVoltage(context.record, id, bytes);
    case 82:
        return new UDD_Variables::Temperature(context.record, id, bytes);
    case 83:
        return new UDD_Variables::UnitStatusWord(context.record, id, bytes);
    case 84:
        return new UDD_Variables::INS_SolutionStatus(context.record, id, bytes);
    case 85:
        return new UDD_Variables::KF_PositionCovariance(context.record, id, bytes);
    case 86:
        return new UDD_Variables::KF_HeadingCovariance(context.record, id, bytes);
    case 87:
        // The HR class for the position covariance sits two ids after its counterpart at 85, with
        // the heading covariance between them, so keep the labels explicit instead of computing
        // them.
        return new UDD_Variables::KF_PositionCovarianceHR(context.record, id, bytes);
    case 88:
        return new UDD_Variables::KF_VelocityCovariance(context.record, id, bytes);
    case 89:
        return new UDD_Variables::CalculationTime(context.record, id, bytes);
    default:
        // An id such as 90 ends here without an allocation.
        return nullptr;
    }
}

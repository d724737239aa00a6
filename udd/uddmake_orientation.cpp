#include "udd/udditemmakers.h"

#include "udd/udd_orientationangles.h"
#include "udd/udd_orientationhrangles.h"
#include "udd/udd_quaternionorientation.h"
#include "udd/udditemfactory.h"

// The item classes of the orientation ids; an id without a class is left to the factory.
UDD_Variable *makeUddOrientationItem(const UddItemContext &context, quint8 id,
                                     const QByteArray &bytes)
{
    switch (id) {
    case 7:
        return new UDD_Variables::OrientationAngles(context.record, id, bytes);
    case 8:
        return new UDD_Variables::OrientationHRAngles(context.record, id, bytes);
    case 9:
        return new UDD_Variables::QuaternionOrientation(context.record, id, bytes);
    default:
        return nullptr;
    }
}

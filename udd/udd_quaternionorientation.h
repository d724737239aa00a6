#ifndef UDD_QUATERNIONORIENTATION_H
#define UDD_QUATERNIONORIENTATION_H

#include "udd/uddtableitem.h"

namespace UDD_Variables {

// The orientation quaternion as received, not normalised.
class QuaternionOrientation : public UddTableItem
{
public:
    QuaternionOrientation(P_Data *record, int id, const QByteArray &bytes);
};

} // namespace UDD_Variables

#endif // UDD_QUATERNIONORIENTATION_H

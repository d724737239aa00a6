#ifndef UDD_TRUEANGLEATTACK_H
#define UDD_TRUEANGLEATTACK_H

#include "udd/uddtableitem.h"

namespace UDD_Variables {

// True angle of attack in hundredths of a degree.
class TrueAngleAttack : public UddTableItem
{
public:
    TrueAngleAttack(P_Data *record, int id, const QByteArray &bytes);
};

} // namespace UDD_Variables

#endif // UDD_TRUEANGLEATTACK_H

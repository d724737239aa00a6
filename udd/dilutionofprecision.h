#ifndef UDD_DILUTIONOFPRECISION_H
#define UDD_DILUTIONOFPRECISION_H

#include "udd/uddtableitem.h"

namespace UDD_Variables {

// Item 0x42, 10 bytes. The five dilutions of precision.
class DilutionOfPrecision : public UddTableItem
{
public:
    static constexpr int kSize = 10;

    DilutionOfPrecision(P_Data *record, int id, const QByteArray &bytes);
};

} // namespace UDD_Variables

#endif // UDD_DILUTIONOFPRECISION_H

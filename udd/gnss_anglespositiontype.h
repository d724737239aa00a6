#ifndef UDD_GNSS_ANGLESPOSITIONTYPE_H
#define UDD_GNSS_ANGLESPOSITIONTYPE_H

#include "udd/uddtableitem.h"

namespace UDD_Variables {

// Item 0x3a, 1 bytes. Position type code of the GNSS heading and pitch.
class GNSS_AnglesPositionType : public UddTableItem
{
public:
    static constexpr int kSize = 1;

    GNSS_AnglesPositionType(P_Data *record, int id, const QByteArray &bytes);
};

} // namespace UDD_Variables

#endif // UDD_GNSS_ANGLESPOSITIONTYPE_H

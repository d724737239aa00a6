#ifndef UDD_GNSS_ANTENNASPOSITION_DATA_H
#define UDD_GNSS_ANTENNASPOSITION_DATA_H

#include "udd/uddtableitem.h"

namespace UDD_Variables {

// Item 0x6a, 12 bytes. Positions of the primary and secondary GNSS antennas.
class GNSS_AntennasPosition_Data : public UddTableItem
{
public:
    static constexpr int kSize = 12;

    GNSS_AntennasPosition_Data(P_Data *record, int id, const QByteArray &bytes);
};

} // namespace UDD_Variables

#endif // UDD_GNSS_ANTENNASPOSITION_DATA_H

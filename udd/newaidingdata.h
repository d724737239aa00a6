#ifndef UDD_NEWAIDINGDATA_H
#define UDD_NEWAIDINGDATA_H

#include "udd/uddtableitem.h"

namespace UDD_Variables {

// Item 0x65, 2 bytes. Word of flags telling which aiding data are new; shown bit by bit.
class NewAidingData : public UddTableItem
{
public:
    static constexpr int kSize = 2;

    NewAidingData(P_Data *record, int id, const QByteArray &bytes);
    QString valueText() const override;
};

} // namespace UDD_Variables

#endif // UDD_NEWAIDINGDATA_H

#ifndef UDD_GNSS_INFOSHORT_H
#define UDD_GNSS_INFOSHORT_H

#include "udd/uddtableitem.h"

namespace UDD_Variables {

// Item 0x36, 2 bytes. The two GNSS information bytes; shown bit by bit.
class GNSS_InfoShort : public UddTableItem
{
public:
    static constexpr int kSize = 2;

    GNSS_InfoShort(P_Data *record, int id, const QByteArray &bytes);
    QString valueText() const override;
    void store() override;
};

} // namespace UDD_Variables

#endif // UDD_GNSS_INFOSHORT_H

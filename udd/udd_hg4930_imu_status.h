#ifndef UDD_HG4930_IMU_STATUS_H
#define UDD_HG4930_IMU_STATUS_H

#include "udd/uddtableitem.h"

namespace UDD_Variables {

// The status byte of an HG4930 IMU, shown bit by bit; it reaches no record field.
class HG4930_IMU_Status : public UddTableItem
{
public:
    HG4930_IMU_Status(P_Data *record, int id, const QByteArray &bytes);

    QString valueText() const override;

    quint8 status() const { return quint8(wholeValue(0)); }
};

} // namespace UDD_Variables

#endif // UDD_HG4930_IMU_STATUS_H

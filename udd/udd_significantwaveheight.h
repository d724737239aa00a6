#ifndef UDD_SIGNIFICANTWAVEHEIGHT_H
#define UDD_SIGNIFICANTWAVEHEIGHT_H

#include "udd/uddtableitem.h"

namespace UDD_Variables {

// Significant wave height in centimetres, unsigned.
class SignificantWaveHeight : public UddTableItem
{
public:
    SignificantWaveHeight(P_Data *record, int id, const QByteArray &bytes);
};

} // namespace UDD_Variables

#endif // UDD_SIGNIFICANTWAVEHEIGHT_H

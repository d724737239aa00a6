#ifndef UDD_SIGNIFICANTWAVEHEIGHT_H
#define UDD_SIGNIFICANTWAVEHEIGHT_H

#include "udd/uddfielditem.h"

namespace UDD_Variables {

// Significant wave height in centimetres, unsigned.
class SignificantWaveHeight : public UddFieldItem
{
public:
    SignificantWaveHeight(P_Data *record, int id, const QByteArray &bytes);
};

} // namespace UDD_Variables

#endif // UDD_SIGNIFICANTWAVEHEIGHT_H

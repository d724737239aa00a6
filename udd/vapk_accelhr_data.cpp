/*
 * Scales three 32-bit counts by 1e-6, so raw 1000000 is 1.0, and copies them into the record's acc
 * array.
 */
#include "udd/vapk_accelhr_data.h"

#include "decoding/p_data.h"

namespace {
const VAPK_HRTriple::Format kFormat = {1e-6, 6, {"Acc_X_HR", "Acc_Y_HR", "Acc_Z_HR"}};
}

VAPK_AccelHR_Data::VAPK_AccelHR_Data(P_Data *record, const QByteArray &bytes)
    : VAPK_HRTriple(record, bytes, kFormat)
{
    VAPK_AccelHR_Data::decode(bytes);
}

void VAPK_AccelHR_Data::store()
{
    if (!m_record)
        return;
    for (int i = 0; i < 3; ++i)
        m_record->acc[i] = m_values[i];
}

/*
 * Scales three 32-bit counts by 1e-5, so raw 1234567 is 12.34567, and copies them into the
 * record's gyro array.
 */
#include "udd/vapk_gyrohr_data.h"

#include "decoding/p_data.h"

namespace {
const VAPK_HRTriple::Format kFormat = {1e-5, 5, {"Gyro_X_HR", "Gyro_Y_HR", "Gyro_Z_HR"}};
}

VAPK_GyroHR_Data::VAPK_GyroHR_Data(P_Data *record, const QByteArray &bytes)
    : VAPK_HRTriple(record, bytes, kFormat)
{
    VAPK_GyroHR_Data::decode(bytes);
}

void VAPK_GyroHR_Data::store()
{
    if (!m_record)
        return;
    for (int i = 0; i < 3; ++i)
        m_record->gyro[i] = m_values[i];
}

#ifndef VAPK_GYROHR_DATA_H
#define VAPK_GYROHR_DATA_H

#include "udd/vapk_variable.h"

// High-rate angular rates in deg/s: three little-endian int32 scaled by 1e-5.
class VAPK_GyroHR_Data : public VAPK_Variable
{
public:
    static constexpr int kSize = 12;

    VAPK_GyroHR_Data(P_Data *record, const QByteArray &bytes);

    void decode(const QByteArray &bytes) override;
    QString nameText() const override;
    QString valueText() const override;
    int byteSize() const override;
    void store() override;

    double x() const { return m_values[0]; }
    double y() const { return m_values[1]; }
    double z() const { return m_values[2]; }

private:
    double m_values[3] = {0.0, 0.0, 0.0};
};

#endif // VAPK_GYROHR_DATA_H

#include "udd/vapk_gyrohr_data.h"

#include "decoding/p_data.h"

#include <QtCore/QtEndian>

VAPK_GyroHR_Data::VAPK_GyroHR_Data(P_Data *record, const QByteArray &bytes)
    : VAPK_Variable(record, bytes)
{
    VAPK_GyroHR_Data::decode(bytes);
}

void VAPK_GyroHR_Data::decode(const QByteArray &bytes)
{
    if (bytes.size() != kSize)
        return;
    m_bytes = bytes;
    for (int i = 0; i < 3; ++i)
        m_values[i] = double(qFromLittleEndian<qint32>(bytes.constData() + 4 * i)) * 1e-5;
    store();
}

QString VAPK_GyroHR_Data::nameText() const
{
    return column(QStringLiteral("Gyro_X_HR")) + column(QStringLiteral("Gyro_Y_HR"))
        + column(QStringLiteral("Gyro_Z_HR"));
}

QString VAPK_GyroHR_Data::valueText() const
{
    return column(m_values[0], 5) + column(m_values[1], 5) + column(m_values[2], 5);
}

int VAPK_GyroHR_Data::byteSize() const
{
    return kSize;
}

void VAPK_GyroHR_Data::store()
{
    if (!m_record)
        return;
    for (int i = 0; i < 3; ++i)
        m_record->gyro[i] = m_values[i];
}

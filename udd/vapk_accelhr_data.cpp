#include "udd/vapk_accelhr_data.h"

#include "decoding/p_data.h"

#include <QtCore/QtEndian>

VAPK_AccelHR_Data::VAPK_AccelHR_Data(P_Data *record, const QByteArray &bytes)
    : VAPK_Variable(record, bytes)
{
    VAPK_AccelHR_Data::decode(bytes);
}

void VAPK_AccelHR_Data::decode(const QByteArray &bytes)
{
    if (bytes.size() != kSize)
        return;
    m_bytes = bytes;
    for (int i = 0; i < 3; ++i)
        m_values[i] = double(qFromLittleEndian<qint32>(bytes.constData() + 4 * i)) * 1e-6;
    store();
}

QString VAPK_AccelHR_Data::nameText() const
{
    return column(QStringLiteral("Acc_X_HR")) + column(QStringLiteral("Acc_Y_HR"))
        + column(QStringLiteral("Acc_Z_HR"));
}

QString VAPK_AccelHR_Data::valueText() const
{
    return column(m_values[0], 6) + column(m_values[1], 6) + column(m_values[2], 6);
}

int VAPK_AccelHR_Data::byteSize() const
{
    return kSize;
}

void VAPK_AccelHR_Data::store()
{
    if (!m_record)
        return;
    for (int i = 0; i < 3; ++i)
        m_record->acc[i] = m_values[i];
}

/*
 * Decodes a signed 16-bit count into a temperature, prints it with one decimal and copies it to
 * the record.
 */
#include "udd/vapk_temperaturedata.h"

#include "decoding/p_data.h"

#include <QtCore/QtEndian>

VAPK_TemperatureData::VAPK_TemperatureData(P_Data *record, const QByteArray &bytes)
    : VAPK_Variable(record, bytes)
{
    VAPK_TemperatureData::decode(bytes);
}

void VAPK_TemperatureData::decode(const QByteArray &bytes)
{
    // A wrong size leaves the earlier value in place and skips store().
    if (bytes.size() != kSize)
        return;
    m_bytes = bytes;
    // The signed read keeps values below zero: raw -55 becomes -5.5.
    m_temperature = double(qFromLittleEndian<qint16>(bytes.constData())) * 0.1;
    store();
}

QString VAPK_TemperatureData::nameText() const
{
    return column(QStringLiteral("Temperature"));
}

QString VAPK_TemperatureData::valueText() const
{
    return column(m_temperature, 1);
}

int VAPK_TemperatureData::byteSize() const
{
    return kSize;
}

void VAPK_TemperatureData::store()
{
    if (m_record)
        m_record->temperature = m_temperature;
}

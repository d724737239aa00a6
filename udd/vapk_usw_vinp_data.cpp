/*
 * Splits four bytes into a status word and a voltage, prints both, and copies them to the record
 * together with figures derived from the word.
 */
#include "udd/vapk_usw_vinp_data.h"

#include "decoding/p_data.h"

#include <QtCore/QtEndian>

VAPK_USW_VINP_Data::VAPK_USW_VINP_Data(P_Data *record, const QByteArray &bytes)
    : VAPK_Variable(record, bytes)
{
    VAPK_USW_VINP_Data::decode(bytes);
}

void VAPK_USW_VINP_Data::decode(const QByteArray &bytes)
{
    if (bytes.size() != kSize)
        return;
    m_bytes = bytes;
    m_word = qFromLittleEndian<quint16>(bytes.constData());
    // The voltage follows the word at offset 2 and is signed: raw -250 becomes -2.50.
    m_voltage = double(qFromLittleEndian<qint16>(bytes.constData() + 2)) * 0.01;
    store();
}

quint8 VAPK_USW_VINP_Data::ofcStatus() const
{
    // Bit 15 picks the pair and bit 7 the member, which is not plain binary order: 0x0000 gives 0,
    // 0x8000 gives 1, 0x8080 gives 2 and 0x0080 gives 3.
    const bool bit15 = (m_word & 0x8000) != 0;
    const bool bit7 = (m_word & 0x0080) != 0;
    if (bit15)
        return bit7 ? 2 : 1;
    return bit7 ? 3 : 0;
}

QString VAPK_USW_VINP_Data::nameText() const
{
    return column(QStringLiteral("USW (L/H)")) + column(QStringLiteral("Vinp"));
}

QString VAPK_USW_VINP_Data::valueText() const
{
    // Both bytes in base 2 make a piece of 20 characters, as wide as its head.
    return QStringLiteral("   %1 %2")
               .arg(uint(lowByte()), 8, 2, QLatin1Char('0'))
               .arg(uint(highByte()), 8, 2, QLatin1Char('0'))
        + column(m_voltage, 2);
}

int VAPK_USW_VINP_Data::byteSize() const
{
    return kSize;
}

void VAPK_USW_VINP_Data::store()
{
    if (!m_record)
        return;
    m_record->usw = m_word;
    m_record->uswLow = lowByte();
    m_record->uswHigh = highByte();
    m_record->uswState = ofcStatus();
    m_record->vinp = m_voltage;
}

/*
 * Decodes and prints three scaled integers for both high-rate items, using a Format held by
 * reference, which must therefore outlive the item.
 */
#include "udd/vapk_hrtriple.h"

#include <QtCore/QtEndian>

VAPK_HRTriple::VAPK_HRTriple(P_Data *record, const QByteArray &bytes, const Format &format)
    : VAPK_Variable(record, bytes)
    , m_format(format)
{
}

void VAPK_HRTriple::decode(const QByteArray &bytes)
{
    // Input of another size leaves the earlier values and the record alone.
    if (bytes.size() != kSize)
        return;
    m_bytes = bytes;
    for (int i = 0; i < 3; ++i)
        m_values[i] = double(qFromLittleEndian<qint32>(bytes.constData() + 4 * i)) * m_format.scale;
    // Dispatches to the derived item, which copies m_values, so the loop must finish first.
    store();
}

QString VAPK_HRTriple::nameText() const
{
    return column(QString::fromLatin1(m_format.names[0])) + column(QString::fromLatin1(m_format.names[1]))
        + column(QString::fromLatin1(m_format.names[2]));
}

QString VAPK_HRTriple::valueText() const
{
    const int d = m_format.decimals;
    return column(m_values[0], d) + column(m_values[1], d) + column(m_values[2], d);
}

int VAPK_HRTriple::byteSize() const
{
    return kSize;
}

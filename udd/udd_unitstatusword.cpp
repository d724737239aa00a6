/*
 * Decodes the status word without a field table: decode checks the length, reads the word, derives
 * its state code and calls store, which copies all of it to the record.
 */
#include "udd/udd_unitstatusword.h"

#include "decoding/p_data.h"
#include "udd/uddcatalog.h"

namespace UDD_Variables {

namespace {
// The length is looked up under this id, not under the one passed to the constructor.
constexpr quint8 kId = 83;
}

UnitStatusWord::UnitStatusWord(P_Data *record, int id, const QByteArray &bytes)
    : UDD_Variable(record, id, bytes)
{
    decode(bytes);
}

// Examples: 0x8000 gives 1, 0x8080 gives 2, 0x0080 gives 3.
quint8 UnitStatusWord::stateOf(quint16 word)
{
    const bool bit15 = (word & 0x8000) != 0;
    const bool bit7 = (word & 0x0080) != 0;
    if (bit15)
        return bit7 ? 2 : 1;
    return bit7 ? 3 : 0;
}

void UnitStatusWord::decode(const QByteArray &bytes)
{
    // Bytes of another length leave the word, the state and the record unchanged.
    if (bytes.size() != int(UddCatalog::sizeOf(kId)))
        return;
    m_word = readU16(bytes, 0);
    m_state = stateOf(m_word);
    m_decoded = true;
    store();
}

QString UnitStatusWord::nameText() const
{
    return column(QStringLiteral("USW (L/H)"));
}

QString UnitStatusWord::valueText() const
{
    // Both bytes in base 2, low byte first, make a piece of 20 characters.
    return QStringLiteral("   %1 %2")
        .arg(uint(lowByte()), 8, 2, QLatin1Char('0'))
        .arg(uint(highByte()), 8, 2, QLatin1Char('0'));
}

void UnitStatusWord::store()
{
    // Until a word has been decoded, a call must not put zeros in the record.
    if (!m_record || !m_decoded)
        return;
    m_record->usw = m_word;
    m_record->uswHigh = highByte();
    m_record->uswLow = lowByte();
    m_record->uswState = m_state;
}

} // namespace UDD_Variables

#ifndef UDD_UNITSTATUSWORD_H
#define UDD_UNITSTATUSWORD_H

#include "udd/udd_variable.h"

namespace UDD_Variables {

// The unit status word (USW): the word, its two bytes and the state code that bits 15 and 7
// give (0 neither, 1 bit 15 only, 2 both, 3 bit 7 only).
class UnitStatusWord : public UDD_Variable
{
public:
    UnitStatusWord(P_Data *record, int id, const QByteArray &bytes);

    void decode(const QByteArray &bytes) override;
    QString nameText() const override;
    QString valueText() const override;
    void store() override;

    quint16 word() const { return m_word; }
    quint8 highByte() const { return quint8(m_word >> 8); }
    quint8 lowByte() const { return quint8(m_word & 0xFF); }
    quint8 stateCode() const { return m_state; }

    static quint8 stateOf(quint16 word);

private:
    bool m_decoded = false;
    quint16 m_word = 0;
    quint8 m_state = 0;
};

} // namespace UDD_Variables

#endif // UDD_UNITSTATUSWORD_H

#ifndef VAPK_USW_VINP_DATA_H
#define VAPK_USW_VINP_DATA_H

#include "udd/vapk_variable.h"

#include <QtCore/QtGlobal>

// The unit status word (uint16) and the input voltage (int16, hundredths of a volt).
class VAPK_USW_VINP_Data : public VAPK_Variable
{
public:
    static constexpr int kSize = 4;

    VAPK_USW_VINP_Data(P_Data *record, const QByteArray &bytes);

    void decode(const QByteArray &bytes) override;
    QString nameText() const override;
    QString valueText() const override;
    int byteSize() const override;
    void store() override;

    quint16 statusWord() const { return m_word; }
    quint8 lowByte() const { return quint8(m_word & 0xFF); }
    quint8 highByte() const { return quint8(m_word >> 8); }
    double inputVoltage() const { return m_voltage; }
    // 0 to 3 from bits 15 and 7 of the status word.
    quint8 ofcStatus() const;

private:
    quint16 m_word = 0;
    double m_voltage = 0.0;
};

#endif // VAPK_USW_VINP_DATA_H

/*
 * Declares an item that decodes in its constructor, keeps the value for its text and passes it to
 * the record through store().
 */
#ifndef VAPK_TEMPERATUREDATA_H
#define VAPK_TEMPERATUREDATA_H

#include "udd/vapk_variable.h"

// The temperature (int16, tenths of a degree Celsius).
class VAPK_TemperatureData : public VAPK_Variable
{
public:
    static constexpr int kSize = 2;

    VAPK_TemperatureData(P_Data *record, const QByteArray &bytes);

    void decode(const QByteArray &bytes) override;
    QString nameText() const override;
    QString valueText() const override;
    int byteSize() const override;
    void store() override;

    // Stays 0.0 until input of exactly kSize bytes is decoded.
    double temperature() const { return m_temperature; }

private:
    double m_temperature = 0.0;
};

#endif // VAPK_TEMPERATUREDATA_H

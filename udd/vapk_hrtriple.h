#ifndef VAPK_HRTRIPLE_H
#define VAPK_HRTRIPLE_H

#include "udd/vapk_variable.h"

// A high-rate x, y, z triple: three little-endian int32, each times one scale. The
// acceleration and angular-rate items are laid out alike and differ only in their scale,
// their decimals, their column names and the record field they fill (store()).
class VAPK_HRTriple : public VAPK_Variable
{
public:
    static constexpr int kSize = 12;

    void decode(const QByteArray &bytes) override;
    QString nameText() const override;
    QString valueText() const override;
    int byteSize() const override;

    double x() const { return m_values[0]; }
    double y() const { return m_values[1]; }
    double z() const { return m_values[2]; }

    // What tells the items apart, one constant of each item class.
    struct Format
    {
        double scale;
        int decimals;
        const char *names[3];
    };

protected:
    // The derived item decodes in its own constructor, so that store() is already its own.
    VAPK_HRTriple(P_Data *record, const QByteArray &bytes, const Format &format);

    double m_values[3] = {0.0, 0.0, 0.0};

private:
    const Format &m_format;
};

#endif // VAPK_HRTRIPLE_H

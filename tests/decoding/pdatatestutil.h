#ifndef PDATATESTUTIL_H
#define PDATATESTUTIL_H

// Helpers of the decoder tests: payloads written field by field in the device's byte order,
// and fields of a decoded record read by their names.

#include "decoding/p_data.h"
#include "decoding/pdatafields.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QtEndian>

#include <cmath>
#include <cstring>

// Offsets in the settings image of the data parameters the decoder tests set.
constexpr int kOutputRate = 18;
constexpr int kDeviceType = 644;
constexpr int kHssRes = 1505;
constexpr int kHBarMode = 1585;
constexpr int kOutputDataFormat = 2204;
constexpr int kGyroDataScale = 2254;
constexpr int kAccelDataScale = 2256;
constexpr int kMagDataScale = 2258;

// A packed record with every byte 0, and a record's bytes as they are stored.
template <typename Record>
Record zeroed()
{
    Record r;
    std::memset(static_cast<void *>(&r), 0, sizeof r);
    return r;
}

template <typename Record>
QByteArray bytesOf(const Record &r)
{
    return QByteArray(reinterpret_cast<const char *>(&r), int(sizeof r));
}

// Builds a little-endian payload: Bytes().u16(35999).i16(-1234) ...
class Bytes
{
public:
    Bytes &u8(quint8 v) { return put(v); }
    Bytes &i8(qint8 v) { return put(v); }
    Bytes &u16(quint16 v) { return put(v); }
    Bytes &i16(qint16 v) { return put(v); }
    Bytes &u32(quint32 v) { return put(v); }
    Bytes &i32(qint32 v) { return put(v); }
    Bytes &u64(quint64 v) { return put(v); }
    Bytes &i64(qint64 v) { return put(v); }
    Bytes &f32(float v)
    {
        quint32 bits;
        std::memcpy(&bits, &v, 4);
        return put(bits);
    }
    Bytes &f64(double v)
    {
        quint64 bits;
        std::memcpy(&bits, &v, 8);
        return put(bits);
    }
    Bytes &zeros(int n)
    {
        m_data.append(QByteArray(n, '\0'));
        return *this;
    }
    Bytes &raw(const QByteArray &b)
    {
        m_data.append(b);
        return *this;
    }
    QByteArray data() const { return m_data; }
    operator QByteArray() const { return m_data; }

private:
    template <typename T> Bytes &put(T v)
    {
        char b[sizeof(T)];
        qToLittleEndian<T>(v, b);
        m_data.append(b, int(sizeof(T)));
        return *this;
    }
    QByteArray m_data;
};

// The value of a field named "name" or "name[i]" of a record, widened to double; NaN with
// ok false when the record has no such field.
inline double pDataValue(const P_Data &d, const QString &fieldName, bool *ok = nullptr)
{
    QString name = fieldName.trimmed();
    int index = 0;
    const int open = name.indexOf(QLatin1Char('['));
    if (open > 0) {
        index = name.mid(open + 1, name.indexOf(QLatin1Char(']')) - open - 1).toInt();
        name = name.left(open);
    }
    const PDataField *f = findPDataField(name.toLatin1().constData());
    if (ok)
        *ok = f && index >= 0 && index < f->count;
    if (!f || index < 0 || index >= f->count)
        return std::nan("");
    const char *p = reinterpret_cast<const char *>(&d) + f->offset + index * pDataFieldTypeSize(f->type);
    switch (f->type) {
    case PDataFieldType::U8: { quint8 v; std::memcpy(&v, p, 1); return v; }
    case PDataFieldType::U16: { quint16 v; std::memcpy(&v, p, 2); return v; }
    case PDataFieldType::U32: { quint32 v; std::memcpy(&v, p, 4); return v; }
    case PDataFieldType::I32: { qint32 v; std::memcpy(&v, p, 4); return v; }
    case PDataFieldType::F32: { float v; std::memcpy(&v, p, 4); return v; }
    case PDataFieldType::F64: { double v; std::memcpy(&v, p, 8); return v; }
    }
    return std::nan("");
}

inline bool isFloatField(const QString &fieldName)
{
    QString name = fieldName.trimmed();
    const int open = name.indexOf(QLatin1Char('['));
    if (open > 0)
        name = name.left(open);
    const PDataField *f = findPDataField(name.toLatin1().constData());
    return f && f->type == PDataFieldType::F32;
}

// Checks "field=value" expectations; a value "nan" expects NaN. Single-precision fields are
// compared in single precision, doubles to a relative 1e-12 (the last bits of x0.01 and /100
// may differ). Returns the first mismatch as a sentence, empty when all match.
inline QString checkFields(const P_Data &d, const QStringList &expectations)
{
    for (const QString &e : expectations) {
        const int eq = e.indexOf(QLatin1Char('='));
        const QString field = e.left(eq).trimmed();
        const QString text = e.mid(eq + 1).trimmed();
        bool ok = false;
        const double actual = pDataValue(d, field, &ok);
        if (!ok)
            return QStringLiteral("no field %1").arg(field);
        if (text == QLatin1String("nan")) {
            if (!std::isnan(actual))
                return QStringLiteral("%1 is %2, expected NaN").arg(field).arg(actual, 0, 'g', 17);
            continue;
        }
        const double expected = text.toDouble(&ok);
        if (!ok)
            return QStringLiteral("bad expectation %1").arg(e);
        bool same;
        if (isFloatField(field))
            same = float(actual) == float(expected);
        else
            same = actual == expected || std::fabs(actual - expected) <= 1e-12 * std::fmax(1.0, std::fabs(expected));
        if (!same)
            return QStringLiteral("%1 is %2, expected %3").arg(field).arg(actual, 0, 'g', 17).arg(expected, 0, 'g', 17);
    }
    return QString();
}

#endif // PDATATESTUTIL_H

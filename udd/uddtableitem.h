#ifndef UDDTABLEITEM_H
#define UDDTABLEITEM_H

#include "udd/udd_variable.h"

#include <QtCore/QVector>

#include <cstddef>
#include <iterator>

class PParam;

// Width and signedness of one little-endian field inside an item.
enum class UddRaw : quint8 { U8, I8, U16, I16, U32, I32, U64, I64 };

// How an item forms and keeps a value from its raw field.
enum class UddHold : quint8 {
    Scaled,       // double: raw times the factor; text in fixed notation
    Divided,      // double: raw divided by the factor; text in fixed notation
    GyroDivided,  // double: raw divided by the gyro divisor of the data parameters in force at
                  // decoding (the factor is unused); text in fixed notation
    AccelDivided, // the same with the accelerometer divisor
    Single,       // float: raw times the factor rounded to single precision; text of the float
    Whole,        // integer: raw times the whole factor; text in the base of `digits`
    WholeLow32,   // integer: the low 32 bits of the 64-bit product raw times the whole factor
    Count         // double: the raw count unscaled; text in the shortest general notation
};

// What the record field that receives a value is, and so how the value is converted into it.
enum class UddTarget : quint8 {
    None,         // the value reaches only the texts
    Double,
    Float,        // the nearest single to the value
    U8,           // the low 8 bits of the integer
    U16,          // the low 16 bits of the integer
    I32Bits,      // the value's low 32 bits, so an unsigned value up to 2^32-1 survives unchanged
    U8Saturated   // 0 to 255, larger values become 255
};

// One value of an item: where it lies, how it is scaled, how it is shown and where it goes.
struct UddFieldDef
{
    const char *header;   // column head
    quint8 offset;        // first byte inside the item
    UddRaw raw;
    UddHold hold;
    double factor;        // multiplier, divisor or whole factor, by `hold`
    quint8 digits;        // decimals of a fixed text, base of an integer text
    quint8 width;         // column width of both texts
    UddTarget target;
    quint16 field;        // byte offset of the receiving field inside P_Data
    bool translated = false;   // header goes through the "UDD_Variable" translation context
};

// An item class described by a table of values: reads, keeps, shows and stores every value the
// same way, so a class states only its table (and overrides what its item does differently).
// The concrete class calls decode() in its own constructor, as every item class does.
class UddTableItem : public UDD_Variable
{
    friend struct UddTableSteps;

public:
    // When the kept values reach the record. InStore: decode() hands them to store(), and every
    // later store() writes them again. InDecode: only decode() writes them; store() is empty.
    // Either way nothing is written before a set of bytes of the right length was decoded.
    enum class Storing { InStore, InDecode };

    void decode(const QByteArray &bytes) override;
    QString nameText() const override;
    QString valueText() const override;
    void store() override;

    // The kept values, in table order: every value as a double, integers also whole (0 for an
    // index outside the table and before a successful decode).
    int valueCount() const { return int(m_values.size()); }
    double value(int index) const;
    qint64 wholeValue(int index) const;
    // The byte count this class accepts.
    int itemSize() const { return m_size; }
    // True once a set of bytes of the right length has been decoded.
    bool isDecoded() const { return m_decoded; }

    // The divisors in force when no parameter record is at hand or it holds 0, the codes'
    // first entries: a divisor of 0 would turn every rate into an infinity.
    static constexpr quint16 kDefaultGyroDivisor = 10;
    static constexpr quint16 kDefaultAccelDivisor = 10000;
    static quint16 gyroDivisor(const PParam *params);
    static quint16 accelDivisor(const PParam *params);

protected:
    // size is the one byte count the class decodes, whatever id the object was made with;
    // params are the data parameters the gyro and accelerometer divisors come from (may be
    // null).
    UddTableItem(P_Data *record, int id, const QByteArray &bytes, int size,
                 const UddFieldDef *fields, int fieldCount, Storing storing = Storing::InStore,
                 const PParam *params = nullptr);

    struct Value
    {
        double real = 0.0;
        qint64 whole = 0;
    };
    // The divisors of the data parameters in force for one decode.
    struct Divisors
    {
        double gyro = 0.0;
        double accel = 0.0;
    };
    // One row resolved when the item is made: a read that knows its width, scaling and target,
    // so a record costs one call a value instead of a branch on each of the three; `write` is
    // null where writeField would write nothing.
    using ReadFn = Value (*)(const char *raw, double factor, const Divisors &divisors);
    using ReadWriteFn = Value (*)(const char *raw, double factor, const Divisors &divisors, char *field);
    using WriteFn = void (*)(char *field, const Value &v);
    struct Step
    {
        ReadFn read;
        ReadWriteFn readWrite;
        WriteFn write;
        // Where the raw field lies in the item; a row whose field does not lie wholly inside
        // the item reads zeros.
        int offset;
        bool fits;
    };

    // Reads and keeps every value when the byte count is right; false (nothing kept) otherwise.
    bool readFields(const QByteArray &bytes);
    void setWholeValue(int index, qint64 whole);
    // The value text of one table row.
    QString valuePiece(int index) const;
    // Writes every kept value into its record field.
    void writeFields() const;
    // Writes a value into the record field at a byte offset as the target says; nothing
    // without a record or for a field that does not lie inside it.
    void writeField(std::size_t offset, UddTarget target, const Value &v) const;

private:
    Divisors divisors() const { return m_usesDivisors ? parameterDivisors() : Divisors(); }
    Divisors parameterDivisors() const;
    // Reads every value and writes it into its record field in one pass, as readFields and
    // writeFields in turn would; false (nothing kept, nothing written) for a wrong byte count.
    bool readAndWriteFields(const QByteArray &bytes);

protected:
    const UddFieldDef *m_fields;
    int m_fieldCount;
    int m_size;
    Storing m_storing;
    const PParam *m_params;
    bool m_decoded = false;
    QVector<Value> m_values;

private:
    QVector<Step> m_steps;
    bool m_usesDivisors = false;
};

// The byte offset of element `index` of an array field of P_Data.
#define UDD_FIELD_AT(member, index) \
    quint16(offsetof(P_Data, member) + (index) * sizeof(P_Data::member[0]))
#define UDD_FIELD(member) quint16(offsetof(P_Data, member))

#endif // UDDTABLEITEM_H

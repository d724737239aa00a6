#ifndef UDDTABLEITEM_H
#define UDDTABLEITEM_H

#include "udd/udd_variable.h"

#include <QtCore/QVector>

#include <cstddef>
#include <iterator>

// Width and signedness of one little-endian field inside an item.
enum class UddRaw : quint8 { U8, I8, U16, I16, U32, I32, I64 };

// How an item forms and keeps a value from its raw field.
enum class UddHold : quint8 {
    Scaled,      // double: raw times the factor; text in fixed notation
    Divided,     // double: raw divided by the factor; text in fixed notation
    Single,      // float: raw times the factor rounded to single precision; text of the float
    Whole,       // integer: raw times the whole factor; text in the base of `digits`
    WholeLow32,  // integer: the low 32 bits of the 64-bit product raw times the whole factor
    Count        // double: the raw count unscaled; text in the shortest general notation
};

// What the record field that receives a value is, and so how the value is converted into it.
enum class UddTarget : quint8 {
    None,         // the value reaches only the texts
    Double,
    Float,        // the nearest single to the value
    U8,
    U16,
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
public:
    UddTableItem(P_Data *record, int id, const QByteArray &bytes, int size,
                 const UddFieldDef *fields, int fieldCount);

    void decode(const QByteArray &bytes) override;
    QString nameText() const override;
    QString valueText() const override;
    void store() override;

    // The kept values, in table order: every value as a double, integers also whole.
    int valueCount() const { return int(m_values.size()); }
    double value(int index) const { return m_values.at(index).real; }
    qint64 wholeValue(int index) const { return m_values.at(index).whole; }
    // The byte count this class accepts.
    int itemSize() const { return m_size; }
    // True once a set of bytes of the right length has been decoded.
    bool isDecoded() const { return m_decoded; }

protected:
    struct Value
    {
        double real = 0.0;
        qint64 whole = 0;
    };

    // Reads and keeps every value when the byte count is right; false (nothing kept) otherwise.
    bool readFields(const QByteArray &bytes);
    void setWholeValue(int index, qint64 whole);
    // The value text of one table row.
    QString valuePiece(int index) const;
    // Writes a value into a record field as the row's target says.
    static void writeField(P_Data *record, std::size_t offset, UddTarget target, const Value &v);

    const UddFieldDef *m_fields;
    int m_fieldCount;
    int m_size;
    bool m_decoded = false;
    QVector<Value> m_values;
};

// The byte offset of element `index` of an array field of P_Data.
#define UDD_FIELD_AT(member, index) \
    quint16(offsetof(P_Data, member) + (index) * sizeof(P_Data::member[0]))
#define UDD_FIELD(member) quint16(offsetof(P_Data, member))

#endif // UDDTABLEITEM_H

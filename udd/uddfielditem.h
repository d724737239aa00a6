#ifndef UDDFIELDITEM_H
#define UDDFIELDITEM_H

#include "udd/udd_variable.h"

#include <QtCore/QtGlobal>

#include <cstddef>

class PParam;

// How one value of an item is laid out in its bytes, scaled, shown and stored.
struct UddItemField
{
    enum Raw : quint8 { U8, I8, U16, I16, U32, I32, U64, I64 };
    // The width of the record field that receives the value; None keeps it in the item.
    enum Slot : quint8 { None, Double, Byte, Word, Int32 };
    // Factor: double(raw) x scale. The divisors: double(raw) / divisor, where the gyro and
    // accelerometer divisors are the parameter record's at the moment of decoding.
    enum Scaling : quint8 { Factor, Divisor, GyroDivisor, AccelDivisor };

    quint8 offset;        // first byte inside the item
    Raw raw;
    Scaling scaling;
    double scale;         // the factor, or the constant divisor
    int decimals;         // fixed-notation decimals of the value piece; -1 prints the raw integer
    const char *header;   // the column head
    bool translated;      // head translated with the context "UDD_Variable"
    Slot slot;
    std::size_t recordOffset; // byte offset of the field inside P_Data
};

// An item whose values are rows of a table: each item class hands its rows to this base,
// which reads, scales, keeps, shows and stores them by one piece of code.
class UddFieldItem : public UDD_Variable
{
public:
    // Where the kept values reach the record: inside decode, through store, or not at all.
    enum class Storing { InDecode, InStore, Never };

    static constexpr int kMaxFields = 8;

    void decode(const QByteArray &bytes) override;
    QString nameText() const override;
    QString valueText() const override;
    void store() override;

    int fieldCount() const { return m_count; }
    // The value of a row as kept by the item (0 before a successful decode).
    double value(int index) const;
    // The raw integer of a row as read (0 before a successful decode).
    qint64 rawValue(int index) const;
    bool isDecoded() const { return m_decoded; }

    // The divisors in force when no parameter record is at hand or it holds 0, the codes'
    // first entries: a divisor of 0 would turn every rate into an infinity.
    static constexpr quint16 kDefaultGyroDivisor = 10;
    static constexpr quint16 kDefaultAccelDivisor = 10000;
    static quint16 gyroDivisor(const PParam *params);
    static quint16 accelDivisor(const PParam *params);

protected:
    // classId is the id of the class: its catalogue size is the only byte count it decodes,
    // whatever id the object was made with.
    UddFieldItem(P_Data *record, int id, const QByteArray &bytes, quint8 classId,
                 const UddItemField *fields, int count, Storing storing,
                 const PParam *params = nullptr);

    // Reads and keeps the values when the bytes have the catalogue size; false otherwise,
    // and then nothing changed.
    bool decodeFields(const QByteArray &bytes);
    // Copies the kept values into their record fields.
    void writeFields() const;
    // Writes raw bytes into the record at a field offset.
    void writeRecord(std::size_t offset, const void *data, std::size_t size) const;

    const PParam *m_params;

private:
    quint8 m_classId;
    const UddItemField *m_fields;
    int m_count;
    Storing m_storing;
    bool m_decoded = false;
    double m_values[kMaxFields] = {};
    qint64 m_raw[kMaxFields] = {};
};

// The byte offset of element index of an array field of P_Data.
#define UDD_RECORD_AT(member, index)                                                           \
    (offsetof(P_Data, member) + std::size_t(index) * sizeof(P_Data::member[0]))

#endif // UDDFIELDITEM_H

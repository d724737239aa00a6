#ifndef PDATAFIELDS_H
#define PDATAFIELDS_H

#include <QtCore/QtGlobal>

#include <initializer_list>

// The fields of P_Data as data: their place in the record and how the mean of a list of
// records treats each of them. PData::averageDataList walks this table once; the size test
// walks it to prove the record is covered without gap or overlap.

enum class PDataFieldType : quint8 { U8, U16, U32, I32, F32, F64 };

enum class PDataMeanRule : quint8 {
    Zero,         // not carried into a mean: 0 in the result
    Or,           // bitwise OR of every record
    Last,         // the last record's value
    Sum,          // floating mean (a float field stays in single precision)
    IntSum,       // integer mean: sum without wrap, divided truncating toward zero
    AngleDeg360,  // angle mean unwrapped against the first record, result in [0, 360)
    AngleDeg180,  // the same, result in [-180, 180]
    AngleRad2Pi,  // radians, result in [0, 2 pi)
    AngleRadPi,   // radians, result in [-pi, pi]
    SpectrumSlot  // each record copies the spectrum slot its spectrumSync names
};

// A set of output data format ids (0 to 127; the codes end at 78).
struct PDataFormatSet
{
    struct Range { int first; int last; };

    quint64 bits[2] = {0, 0};

    constexpr PDataFormatSet(std::initializer_list<Range> ranges)
    {
        for (const Range &r : ranges)
            for (int id = r.first; id <= r.last; ++id)
                bits[id / 64] |= quint64(1) << (id % 64);
    }

    constexpr bool contains(int id) const
    {
        return id >= 0 && id < 128 && ((bits[id / 64] >> (id % 64)) & 1u);
    }
};

struct PDataField
{
    const char *name;
    quint16 offset;
    PDataFieldType type;
    quint16 count;                  // elements of an array field, 1 for a scalar
    PDataMeanRule rule;
    const PDataFormatSet *formats;  // formats whose means carry the field; null: every format
};

int pDataFieldTypeSize(PDataFieldType type);

// The fields of P_Data in record order.
const PDataField *pDataFields();
int pDataFieldCount();

// The field of the given name, or null.
const PDataField *findPDataField(const char *name);

#endif // PDATAFIELDS_H

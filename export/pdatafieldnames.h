#ifndef PDATAFIELDNAMES_H
#define PDATAFIELDNAMES_H

#include "decoding/pdatafields.h"

#include <QtCore/QtGlobal>

struct P_Data;

// How the text export reads a field: the width and signedness its column tables give it. Where
// that differs from the record's own width the bits are read as the export says: the shock
// word is stored unsigned but shows -5, the GNSS time of week is stored signed but shows
// 4294967295.
enum class ExportType : quint8 { I8, U8, I16, U16, I32, U32, F32, F64 };

// One name of the text export's column tables and the record field (and element) it reads.
struct PDataFieldName
{
    const char *exportName;
    const char *recordName;
    quint8 index;
    ExportType type;
};

// A name resolved to its place in the record.
struct PDataFieldRef
{
    quint16 offset = 0;
    quint8 size = 0;  // bytes read
    PDataFieldType recordType = PDataFieldType::U8;
    ExportType type = ExportType::U8;
    bool valid = false;

    bool isFloating() const { return type == ExportType::F32 || type == ExportType::F64; }
    bool isSigned() const { return type == ExportType::I8 || type == ExportType::I16 || type == ExportType::I32; }
    // The field as the export reads it, widened.
    double toDouble(const P_Data &d) const;
    qint64 toInt(const P_Data &d) const;
};

const PDataFieldName *pDataFieldNames();
int pDataFieldNameCount();

// The field of an export name; not valid for a name the table does not hold.
PDataFieldRef resolvePDataFieldName(const char *exportName);

#endif // PDATAFIELDNAMES_H

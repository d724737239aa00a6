#ifndef PROGRAMTYPES_H
#define PROGRAMTYPES_H

#include "protocol/programtypecodes.h"

#include <QtGlobal>


struct ProgramTypeInfo
{
    quint8 code;
    const char *name;          // the code's name, ptIMU and so on
    const char *text;          // untranslated edition text
    int defaultFormat;         // output data format set when the current one is not allowed; -1 none
    quint8 colour[3];          // interface colour red, green, blue
    bool allowsAll;            // every output data format allowed
    const quint8 *allowed;     // allowed output data format codes, rising
    int allowedCount;

    bool allows(int format) const;
};

// The ten editions in code order.
const ProgramTypeInfo *programTypeInfos();
int programTypeCount();
// The row of a code, or null for any code outside the table (0 included).
const ProgramTypeInfo *findProgramType(int code);

#endif // PROGRAMTYPES_H

/*
 * Keeps one fixed table that ties each program edition to its texts, colour and permitted output
 * data formats. Callers walk it with the pointer and the count, or look a row up by code and then
 * ask that row whether a format is allowed. Everything is constant static data, so the returned
 * pointers stay valid and are never to be deleted.
 */
#include "params/programtypes.h"

#include <QCoreApplication>

namespace {

const quint8 kImuFormats[] = {27, 28, 35, 39, 44, 46, 57, 67, 74, 76, 78};
const quint8 kInsFormats[] = {11, 13, 14, 20, 21, 24, 29, 30, 31, 36, 42, 43, 45, 46, 49, 64};
const quint8 kBrevantFormats[] = {11, 13, 14, 20, 21, 24, 30, 36, 42, 43, 46, 49, 64};
const quint8 kWsFormats[] = {46, 54};
const quint8 kSolvaneFormats[] = {2, 3, 4, 41, 46, 70, 77};
const quint8 kMruFormats[] = {17, 18, 19, 25, 33, 34, 38, 46, 48, 50, 52, 55, 56, 65, 68, 69, 71, 73, 75};
const quint8 kPelmarFormats[] = {46, 54, 66};
const quint8 kTessaryFormats[] = {16, 17, 18, 25, 46};
const quint8 kOndrelFormats[] = {11, 13, 14, 19, 20, 21, 24, 29, 33, 34, 37, 42, 43, 45, 46,
                                 48, 50, 52, 55, 56, 65, 68, 69, 71, 75};

// Gives the pointer and the count of one row together. The argument must be a real array: on a
// pointer, sizeof would yield a wrong count.
#define FORMATS(a) a, int(sizeof(a) / sizeof(a[0]))

// The texts are translated under the "PParam" context with the disambiguation "ProgramType".
const ProgramTypeInfo kProgramTypes[] = {
    {ptIMU, "ptIMU", "IMU GUI", 27, {0, 119, 139}, false, FORMATS(kImuFormats)},
    {ptINS, "ptINS", "RIZ UZA", 13, {0, 90, 90}, false, FORMATS(kInsFormats)},
    {ptBrevant, "ptBrevant", "Brevant GUI", 13, {0, 90, 90}, false, FORMATS(kBrevantFormats)},
    {ptWS, "ptWS", "WS GUI", 54, {54, 100, 139}, false, FORMATS(kWsFormats)},
    {ptTELV, "ptTELV", "TELV GUI", -1, {81, 117, 154}, true, nullptr, 0},
    {ptSolvane, "ptSolvane", "Solvane GUI", 3, {16, 78, 139}, false, FORMATS(kSolvaneFormats)},
    {ptMRU, "ptMRU", "MRU GUI", 38, {54, 100, 139}, false, FORMATS(kMruFormats)},
    {ptPelmar, "ptPelmar", "Pelmar GUI", 66, {54, 100, 139}, false, FORMATS(kPelmarFormats)},
    {ptTessary, "ptTessary", "Tessary GUI", 16, {16, 78, 139}, false, FORMATS(kTessaryFormats)},
    {ptOndrel, "ptOndrel", "Ondrel GUI", 13, {54, 100, 139}, false, FORMATS(kOndrelFormats)},
};

#undef FORMATS

} // namespace

// Formats are compared as int, so -1 matches no list entry: ptWS accepts 46 and 54 and refuses -1,
// while ptTELV accepts any number.
bool ProgramTypeInfo::allows(int format) const
{
    if (allowsAll)
        return true;
    for (int i = 0; i < allowedCount; ++i) {
        if (allowed[i] == format)
            return true;
    }
    return false;
}

const ProgramTypeInfo *programTypeInfos()
{
    return kProgramTypes;
}

int programTypeCount()
{
    return int(sizeof(kProgramTypes) / sizeof(kProgramTypes[0]));
}

// The code is not narrowed to a byte first, so 256 or more cannot wrap onto a row.
const ProgramTypeInfo *findProgramType(int code)
{
    for (const ProgramTypeInfo &t : kProgramTypes) {
        if (t.code == code)
            return &t;
    }
    return nullptr;
}

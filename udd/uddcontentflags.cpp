/*
 * Turns the item ids of a packet into group flags through a table expanded once from id and flag
 * pairs. Several ids can share a flag: 7 and 8 both set flag 3. setFromSelection clears the set
 * before filling it, while setFromId only adds, so whoever calls setFromId directly has to reset
 * between packets.
 */
#include "udd/uddcontentflags.h"

#include "udd/uddselection.h"

namespace {

struct GroupRow
{
    quint8 id;
    qint8 flag;
};

// Ids with a data group; every other id sets no flag.
const GroupRow kGroups[] = {
    {1, 0},    {2, 1},    {3, 2},    {7, 3},    {8, 3},    {9, 4},    {32, 5},   {33, 5},
    {34, 6},   {35, 6},   {36, 7},   {37, 8},   {40, 9},   {41, 10},  {16, 11},  {17, 11},
    {18, 12},  {27, 12},  {19, 13},  {20, 13},  {21, 14},  {22, 15},  {23, 15},  {24, 16},
    {25, 17},  {26, 18},  {48, 19},  {49, 19},  {50, 20},  {51, 21},  {54, 22},  {55, 23},
    {59, 24},  {80, 25},  {81, 26},  {82, 27},  {83, 28},  {96, 29},  {97, 30},  {98, 31},
    {99, 32},  {100, 33}, {101, 34}, {102, 35}, {105, 36}, {107, 37}, {108, 38}, {112, 39},
    {113, 40}, {114, 41}, {118, 42}, {120, 43}, {121, 44}, {128, 45}, {129, 46}, {130, 47},
    {131, 48}, {132, 49}, {133, 50}, {134, 51}, {135, 52}, {136, 53}, {137, 54}, {138, 55},
    {139, 56}, {140, 57},
};

struct FlagOfId
{
    // One entry for each quint8 value, so no id needs a range check.
    qint8 flags[256];

    FlagOfId()
    {
        // Flag 0 is a real group, that of id 1, so ids without a group need -1.
        for (qint8 &f : flags)
            f = -1;
        for (const GroupRow &g : kGroups)
            flags[g.id] = g.flag;
    }
};

const FlagOfId &flagTable()
{
    static const FlagOfId table;
    return table;
}

} // namespace

UddContentFlags::UddContentFlags()
{
    reset();
}

void UddContentFlags::reset()
{
    m_flags.fill(false);
}

void UddContentFlags::setFromId(quint8 id)
{
    const int f = flagOfId(id);
    if (f >= 0)
        m_flags[f] = true;
}

void UddContentFlags::setFromSelection(const UddSelection &selection)
{
    reset();
    for (quint8 id : selection.ids())
        setFromId(id);
}

int UddContentFlags::flagOfId(quint8 id)
{
    return flagTable().flags[id];
}

bool UddContentFlags::isReadyForImuData() const
{
    // Example: ids 2, 33 and 34 set flags 1, 5 and 6, which is enough.
    return (m_flags[0] || m_flags[1] || m_flags[2]) && m_flags[5] && m_flags[6];
}

bool UddContentFlags::isReadyForDmrData() const
{
    return (m_flags[0] || m_flags[1] || m_flags[2]) && (m_flags[29] || m_flags[30]);
}

#include "decoding/pdataslots.h"

#include "decoding/pdata.h"

namespace {
// Filled as the slots of this group are written.
const PDataSlot kSlots[] = {
    {nullptr, nullptr},
};
} // namespace

PDataSlotTable navigationSlotTable()
{
    return {kSlots, int(sizeof kSlots / sizeof kSlots[0]) - 1};
}

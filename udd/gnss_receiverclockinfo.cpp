/*
 * Decodes the receiver's clock status and clock offset for display.
 */
#include "udd/gnss_receiverclockinfo.h"

#include "decoding/p_data.h"

namespace UDD_Variables {

namespace {

// The 8-byte offset starts right after the status byte, unaligned, giving nine bytes. It is
// signed: a raw -1500 gives -0.0000015.
const UddFieldDef kFields[] = {
    {"ClockModelStatus", 0, UddRaw::U8, UddHold::Whole, 1.0, 10, 20, UddTarget::None, 0},
    {"ReceiverClkOffset", 1, UddRaw::I64, UddHold::Scaled, 1e-9, 9, 20, UddTarget::None, 0},
};

} // namespace

GNSS_ReceiverClockInfo::GNSS_ReceiverClockInfo(P_Data *record, int id, const QByteArray &bytes)
    : UddTableItem(record, id, bytes, kSize, kFields, int(std::size(kFields)))
{
    decode(bytes);
}

} // namespace UDD_Variables

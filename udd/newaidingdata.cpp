#include "udd/newaidingdata.h"

#include "decoding/p_data.h"

namespace UDD_Variables {

namespace {

const UddFieldDef kFields[] = {
    {"New_Aiding_Data", 0, UddRaw::U16, UddHold::Whole, 1.0, 10, 20,
     UddTarget::U16, UDD_FIELD(newAidingData)},
};

} // namespace

NewAidingData::NewAidingData(P_Data *record, int id, const QByteArray &bytes)
    : UddTableItem(record, id, bytes, kSize, kFields, int(std::size(kFields)))
{
    decode(bytes);
}

// Every bit is a source of its own, so the word is shown as sixteen bits, bit 15 first.
QString NewAidingData::valueText() const
{
    return QStringLiteral("    %1").arg(quint16(wholeValue(0)), 16, 2, QLatin1Char('0'));
}

} // namespace UDD_Variables

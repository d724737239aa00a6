#include "udd/gnss_infoshort.h"

#include "decoding/p_data.h"

namespace UDD_Variables {

namespace {

const UddFieldDef kFields[] = {
    {"GNSS_info_1", 0, UddRaw::U8, UddHold::Whole, 1.0, 10, 20, UddTarget::None, 0},
    {"GNSS_info_2", 1, UddRaw::U8, UddHold::Whole, 1.0, 10, 20, UddTarget::None, 0},
};

} // namespace

GNSS_InfoShort::GNSS_InfoShort(P_Data *record, int id, const QByteArray &bytes)
    : UddTableItem(record, id, bytes, kSize, kFields, int(std::size(kFields)))
{
    decode(bytes);
}

// Both bytes are flag sets, so they are shown as eight bits each in the usual columns.
QString GNSS_InfoShort::valueText() const
{
    return QStringLiteral("            %1            %2")
        .arg(quint8(wholeValue(0)), 8, 2, QLatin1Char('0'))
        .arg(quint8(wholeValue(1)), 8, 2, QLatin1Char('0'));
}

// The record keeps the information bytes in several places: the time status and its copy,
// the flag byte, the copy the packet's own update decodes, and a further copy.
void GNSS_InfoShort::store()
{
    if (!m_decoded)
        return;
    const Value info1 = m_values.at(0);
    const Value info2 = m_values.at(1);
    writeField(UDD_FIELD(gnssTimeStatus), UddTarget::U8, info1);
    writeField(UDD_FIELD(gnssInfoFlags), UddTarget::U8, info2);
    writeField(UDD_FIELD(gnssInfoFlags2), UddTarget::U8, info2);
    writeField(UDD_FIELD(gnssSolutionClass), UddTarget::U8, info1);
    writeField(UDD_FIELD(gnssInfoFlags3), UddTarget::U8, info2);
}

} // namespace UDD_Variables

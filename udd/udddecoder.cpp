#include "udd/udddecoder.h"

#include "udd/udditemlist.h"

UddDecoder::UddDecoder(P_Data *record, const PParam *dataParams, quint8 programType)
    : m_factory(record, dataParams, programType), m_layout(programType)
{
}

UddItemList *UddDecoder::decode(const QByteArray &payload)
{
    auto *list = new UddItemList;
    if (!m_layout.parse(payload))
        return list;

    m_selection.clear();
    for (const UddPacketLayout::Item &item : m_layout.items()) {
        m_selection.append(item.id);
        list->append(m_factory.create(item.id, item.bytes));
    }
    return list;
}

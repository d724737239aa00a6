#include "udd/udddecoder.h"

#include "udd/udditemlist.h"

#include <QtCore/QCoreApplication>

UddDecoder::UddDecoder(P_Data *record, const PParam *dataParams, quint8 programType)
    : m_factory(record, dataParams, programType), m_layout(programType)
{
}

UddItemList *UddDecoder::decode(const QByteArray &payload)
{
    auto *list = new UddItemList;
    if (!m_layout.parse(payload)) {
        ++m_refused;
        return list;
    }

    m_selection.clear();
    for (const UddPacketLayout::Item &item : m_layout.items()) {
        m_selection.append(item.id);
        list->append(m_factory.create(item.id, item.bytes));
    }
    return list;
}

QString UddDecoder::refusal(const QByteArray &payload)
{
    const int n = payload.isEmpty() ? 0 : int(qint8(payload.at(0)));
    quint8 noItem = 0;
    if (n > 0 && n < payload.size() && UddPacketLayout::itemBytesOf(payload.constData() + 1, n, &noItem) < 0)
        return QCoreApplication::translate("UddDecoder", "its item id 0x%1 names no item of the catalogue.")
            .arg(noItem, 2, 16, QLatin1Char('0'));
    return QCoreApplication::translate("UddDecoder", "its %1 bytes are not a count, the ids it counts and their items.")
        .arg(payload.size());
}

#include "udd/udddecoder.h"

#include "udd/udd_variable.h"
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
    m_carried.fill(false);
    for (const UddPacketLayout::Item &item : m_layout.items()) {
        m_selection.append(item.id);
        m_carried[item.id] = true;
        list->append(m_factory.create(item.id, item.bytes));
    }
    m_contentFlags.setFromSelection(m_selection);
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

bool UddDecoder::decodeAgain(UddItemList &list, const QByteArray &payload)
{
    // A recording keeps one layout for thousands of records: its items decode each record in
    // place, where a list made anew would cost an object and a copy of the bytes per item.
    const int n = list.count();
    if (n == 0 || !m_layout.isValid() || payload.isEmpty() || int(qint8(payload.at(0))) != n
        || payload.size() != int(m_layout.recordLength()))
        return false;
    const char *ids = payload.constData() + 1;
    for (int i = 0; i < n; ++i)
        if (list.at(i)->id() != quint8(ids[i]))
            return false;
    // Each item holds the bytes of its id's size from the decode that made it.
    const char *item = ids + n;
    for (int i = 0; i < n; ++i) {
        UDD_Variable *v = list.at(i);
        const int size = int(v->bytes().size());
        v->decodeAgain(item, size);
        item += size;
    }
    return true;
}

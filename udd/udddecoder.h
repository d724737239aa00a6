#ifndef UDDDECODER_H
#define UDDDECODER_H

#include "udd/uddcontentflags.h"
#include "udd/udditemfactory.h"
#include "udd/uddpacketlayout.h"
#include "udd/uddselection.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include <array>

class PParam;
class UddItemList;
struct P_Data;

// Turns user-defined-data payloads into item objects that write into one record, and keeps
// the ids of the last valid packet. Built for the program type in force when it is made.
class UddDecoder
{
public:
    UddDecoder(P_Data *record, const PParam *dataParams, quint8 programType);

    UddDecoder(const UddDecoder &) = delete;
    UddDecoder &operator=(const UddDecoder &) = delete;

    // A new list (the caller owns it): the payload's items, or an empty list when the payload
    // is not valid, in which case the record and the selection stay as they were.
    UddItemList *decode(const QByteArray &payload);
    // The payload decoded into the items of list, the list decode made of the last valid
    // payload, when the payload has that one's ids and length: the record, the list and the
    // selection end as a decode of it would leave them, and nothing is made anew. False, with
    // nothing changed, when it has another layout (decode then learns it).
    bool decodeAgain(UddItemList &list, const QByteArray &payload);

    // Payloads refused since the decoder was made: damaged packages, which a run neither shows
    // nor records, as no reader could read them back.
    quint64 refusedCount() const { return m_refused; }
    // Why a payload is refused, for the operator.
    static QString refusal(const QByteArray &payload);

    const UddSelection &selection() const { return m_selection; }
    // Whether the selection holds the id: asked for a few ids at every payload, so answered
    // from a table made with the selection instead of a search of it.
    bool carries(quint8 id) const { return m_carried[id]; }
    // The content flags of the selection, worked out when it changes rather than per packet.
    const UddContentFlags &contentFlags() const { return m_contentFlags; }
    const UddItemFactory &factory() const { return m_factory; }

private:
    UddItemFactory m_factory;
    UddPacketLayout m_layout;
    UddSelection m_selection;
    UddContentFlags m_contentFlags;
    std::array<bool, 256> m_carried = {};
    quint64 m_refused = 0;
};

#endif // UDDDECODER_H

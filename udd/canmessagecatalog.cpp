/*
 * Turns a fixed table of message types into the names and offer flags of one program edition and
 * answers lookups from them. The constructor runs build(), which settles name and flag for each
 * row and passes them to add(), filling two maps keyed by type. Name lookups ignore the flags, so
 * a type that is not offered still has a name; availableMessages() goes by the flags.
 */
#include "udd/canmessagecatalog.h"

#include "params/programtypes.h"

#include <QtCore/QCoreApplication>

namespace {

// Who is offered a type: everyone, everyone but the editions without a navigation
// solution, or those less the Tessary edition, which has a vertical channel.
enum class CanOffer : quint8 { Always, NotWithoutNav, NotWithoutNavButTessary, VerticalChannel };

struct CanMessageRow
{
    quint8 type;
    const char *name; // translated in the context "QObject"; the vertical channel is named
                      // by the edition
    CanOffer offer;
};

const CanMessageRow kRows[] = {
    {0, QT_TRANSLATE_NOOP("QObject", "Angular rates"), CanOffer::Always},
    {1, QT_TRANSLATE_NOOP("QObject", "Accelerations"), CanOffer::Always},
    {2, QT_TRANSLATE_NOOP("QObject", "Magnetic field"), CanOffer::Always},
    {3, QT_TRANSLATE_NOOP("QObject", "Orientation"), CanOffer::Always},
    {4, QT_TRANSLATE_NOOP("QObject", "East velocity"), CanOffer::NotWithoutNav},
    {5, QT_TRANSLATE_NOOP("QObject", "North velocity"), CanOffer::NotWithoutNav},
    {6, QT_TRANSLATE_NOOP("QObject", "Vertical velocity"), CanOffer::NotWithoutNavButTessary},
    {7, QT_TRANSLATE_NOOP("QObject", "Longitude"), CanOffer::NotWithoutNav},
    {8, QT_TRANSLATE_NOOP("QObject", "Latitude"), CanOffer::NotWithoutNav},
    {9, nullptr, CanOffer::VerticalChannel},
    {10, QT_TRANSLATE_NOOP("QObject", "Time information"), CanOffer::Always},
    {11, QT_TRANSLATE_NOOP("QObject", "Nav. solution accuracy"), CanOffer::NotWithoutNav},
    {12, QT_TRANSLATE_NOOP("QObject", "GNSS info"), CanOffer::NotWithoutNav},
};

constexpr quint8 kFirstType = 0;
// availableMessages() stops here, so a new row with a higher type would have a name but not be
// listed until this is raised.
constexpr quint8 kLastType = 12;

// The name of the vertical channel (type 9); null for the edition that has none.
const char *verticalChannelName(quint8 programType)
{
    switch (programType) {
    case ptWS:
    case ptMRU:
    case ptPelmar:
        return QT_TRANSLATE_NOOP("QObject", "Heave");
    case ptOndrel:
        return QT_TRANSLATE_NOOP("QObject", "Heave/Altitude");
    case ptSolvane:
        return nullptr;
    default:
        return QT_TRANSLATE_NOOP("QObject", "Altitude");
    }
}

// For ptTessary, type 6 is offered but 4 and 5 are not; for ptWS none of the three is.
bool offered(CanOffer offer, quint8 programType)
{
    const bool withoutNav = programType == ptWS || programType == ptSolvane
        || programType == ptMRU;
    switch (offer) {
    case CanOffer::Always:
    // Needs no test of the edition: build() has already skipped the row when the channel has no
    // name.
    case CanOffer::VerticalChannel:
        return true;
    case CanOffer::NotWithoutNav:
        return !withoutNav && programType != ptTessary;
    case CanOffer::NotWithoutNavButTessary:
        return !withoutNav;
    }
    return false;
}

} // namespace

CanMessageCatalog::CanMessageCatalog(quint8 programType)
    : m_programType(programType)
{
    build();
}

void CanMessageCatalog::build()
{
    m_firstType = kFirstType;
    m_lastType = kLastType;
    for (const CanMessageRow &row : kRows) {
        const char *name = row.offer == CanOffer::VerticalChannel
            ? verticalChannelName(m_programType)
            : row.name;
        // For ptSolvane, type 9 gets no entry in either map, so messageName(9) gives the fallback
        // text.
        if (!name)
            continue;
        // The translated text is stored, so a later change of language shows only after another
        // build().
        add(row.type, QCoreApplication::translate("QObject", name),
            offered(row.offer, m_programType) ? 1 : 0);
    }
}

void CanMessageCatalog::add(quint8 type, const QString &name, quint8 availability)
{
    m_names.insert(type, name);
    m_availability.insert(type, availability);
}

QString CanMessageCatalog::messageName(quint8 type) const
{
    return m_names.value(type, QStringLiteral("Not available"));
}

int CanMessageCatalog::messageId(const QString &name) const
{
    // The map walks its keys in ascending order.
    for (auto it = m_names.cbegin(); it != m_names.cend(); ++it) {
        // The comparison is with the stored, translated name.
        if (it.value() == name)
            return it.key();
    }
    return -1;
}

QVector<quint8> CanMessageCatalog::availableMessages() const
{
    QVector<quint8> types;
    // The counter is an int because a quint8 would wrap at 255 and never pass a last type of 255.
    for (int type = m_firstType; type <= m_lastType; ++type) {
        if (m_availability.value(quint8(type), 0) == 1)
            types.append(quint8(type));
    }
    return types;
}

#ifndef CANMESSAGECATALOG_H
#define CANMESSAGECATALOG_H

#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QVector>
#include <QtCore/QtGlobal>

// The CAN message types 0 to 12 a device can send on its CAN ports, with their display names
// and whether the edition of the program offers them. The CAN message-set assistants list,
// name and look up the types through it.
class CanMessageCatalog
{
public:
    explicit CanMessageCatalog(quint8 programType);

    quint8 programType() const { return m_programType; }

    // Sets the range to 0..12 and adds the entries of the stored program type.
    void build();
    // Inserts an entry, replacing an earlier one of the same type.
    void add(quint8 type, const QString &name, quint8 availability);

    // "Not available" for a type without an entry.
    QString messageName(quint8 type) const;
    // The first type in ascending order whose name equals the text exactly; -1 when none does.
    int messageId(const QString &name) const;
    // The offered types from the first to the last, ascending.
    QVector<quint8> availableMessages() const;

    quint8 firstType() const { return m_firstType; }
    quint8 lastType() const { return m_lastType; }

private:
    quint8 m_programType;
    QMap<quint8, QString> m_names;
    QMap<quint8, quint8> m_availability;
    quint8 m_firstType = 0;
    quint8 m_lastType = 0;
};

#endif // CANMESSAGECATALOG_H

#ifndef UDDITEMFACTORY_H
#define UDDITEMFACTORY_H

#include <QtCore/QByteArray>
#include <QtCore/QtGlobal>

class PParam;
class UDD_Variable;
struct P_Data;

// What an item is made with: the record it writes into, the data parameters (the gyro and
// accelerometer items take their divisors from them; may be null, then those items fall
// back to their defaults) and the program type of the catalogue in force.
struct UddItemContext
{
    P_Data *record = nullptr;
    const PParam *dataParams = nullptr;
    quint8 programType = 0;
};

// Makes the item object of an id. Each catalogue category has one maker (udditemmakers.h);
// an id its maker has no class for becomes a plain UDD_Variable, so the layout of a packet
// never depends on which item classes exist.
class UddItemFactory
{
public:
    UddItemFactory(P_Data *record, const PParam *dataParams, quint8 programType);

    // A new item (the caller owns it) that has decoded its bytes into the record.
    UDD_Variable *create(quint8 id, const QByteArray &bytes) const;

    const UddItemContext &context() const { return m_context; }

private:
    UddItemContext m_context;
};

#endif // UDDITEMFACTORY_H

#ifndef UDDITEMMAKERS_H
#define UDDITEMMAKERS_H

#include <QtCore/QByteArray>
#include <QtCore/QtGlobal>

class UDD_Variable;
struct UddItemContext;

// One maker per catalogue category, each in its own source file beside the category's item
// classes. A maker returns a new item of the class of the id, or null when the category has
// no class for it (the factory then makes a plain item).
UDD_Variable *makeUddTimeItem(const UddItemContext &context, quint8 id, const QByteArray &bytes);
UDD_Variable *makeUddOrientationItem(const UddItemContext &context, quint8 id,
                                     const QByteArray &bytes);
UDD_Variable *makeUddMotionItem(const UddItemContext &context, quint8 id, const QByteArray &bytes);
UDD_Variable *makeUddSensorItem(const UddItemContext &context, quint8 id, const QByteArray &bytes);
UDD_Variable *makeUddGnssItem(const UddItemContext &context, quint8 id, const QByteArray &bytes);
UDD_Variable *makeUddStatusItem(const UddItemContext &context, quint8 id, const QByteArray &bytes);
UDD_Variable *makeUddAidingItem(const UddItemContext &context, quint8 id, const QByteArray &bytes);
UDD_Variable *makeUddWaveItem(const UddItemContext &context, quint8 id, const QByteArray &bytes);
UDD_Variable *makeUddAirDataItem(const UddItemContext &context, quint8 id,
                                 const QByteArray &bytes);

#endif // UDDITEMMAKERS_H

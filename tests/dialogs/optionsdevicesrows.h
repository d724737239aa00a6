#ifndef OPTIONSDEVICESROWS_H
#define OPTIONSDEVICESROWS_H

// What the devices options form must hold, written from its description and not from the
// code that builds it: one row a widget, or a widget and its device-family copies.

#include <QList>
#include <QString>
#include <QStringList>

namespace optionsdevicesrows {

// A row names its copies with %S, replaced by each of the space-separated families ("-" is
// the copy without suffix). The parent is the nearest group box, page or tab widget that holds
// the widget, with %S replaced the same way, or a space-separated list, one a family.
struct Row
{
    const char *name;
    const char *cls;
    const char *parent;
    const char *families = "-";
    int decimals = -1; // 0: QSpinBox; above 0: QDoubleSpinBox with that many decimals; -1: not a spin box
    double minimum = 0;
    double maximum = 0;
    double step = 0;
};

struct Widget
{
    QString name;
    QString cls;
    QString parent;
    const Row *row;
};

QList<Widget> expand(const Row &row);
const QList<Row> &rows();

// The combo boxes that have items of their own, with the items in order.
struct ComboItems
{
    const char *names; // space-separated; %S families as above
    const char *families;
    QStringList items;
};
const QList<ComboItems> &comboItems();

// The named layouts of the form.
QStringList layouts();

} // namespace optionsdevicesrows

#endif

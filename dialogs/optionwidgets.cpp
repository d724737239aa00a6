/*
 * Matches spin boxes to the integer fields they are bound to, and reads or sets a group of buttons
 * by index. limitedWalker() indexes the widget tree once and hands that index first to the walker
 * and then to limitEditorsToFields(), which works through the same binding table.
 */
#include "dialogs/optionwidgets.h"

#include "dialogs/optionbindingwalker.h"

#include "params/pparam.h"
#include "widgets/widgetindex.h"

#include <QAbstractButton>
#include <QDoubleSpinBox>
#include <QSpinBox>

#include <cmath>

namespace OptionWidgets {

namespace {

// Gives the limits of an integer field type through low and high. For other types it returns false
// with both untouched, and the caller then leaves that row's editor alone.
bool integerRange(FieldType type, double &low, double &high)
{
    switch (type) {
    case FieldType::U8: low = 0; high = 255; return true;
    case FieldType::I8: low = -128; high = 127; return true;
    case FieldType::U16: low = 0; high = 65535; return true;
    case FieldType::I16: low = -32768; high = 32767; return true;
    case FieldType::U32: low = 0; high = 4294967295.0; return true;
    case FieldType::I32: low = -2147483648.0; high = 2147483647.0; return true;
    default: return false;
    }
}

} // namespace

void limitEditorsToFields(const WidgetIndex &widgets, const OptionBindingTable &table)
{
    for (const OptionBinding &row : table) {
        if (row.conversion != BindConversion::Value && row.conversion != BindConversion::Scaled)
            continue;
        const ParamField *field = OptionBindings::field(row);
        double low = 0, high = 0;
        if (!field || !integerRange(field->type, low, high))
            continue;
        QWidget *w = widgets.find(QString::fromLatin1(row.widget));
        // The stored integer over the factor a store multiplies by (1 for unscaled fields).
        const double factor = row.conversion == BindConversion::Scaled ? OptionBindings::storeFactor(row) : 1.0;
        if (auto *d = qobject_cast<QDoubleSpinBox *>(w)) {
            d->setRange(qMax(d->minimum(), low / factor), qMin(d->maximum(), high / factor));
        } else if (auto *s = qobject_cast<QSpinBox *>(w)) {
            // Whole-number limits are rounded inwards, and an existing tighter limit is kept. An
            // I8 field with a store factor of 10 allows -12.8 to 12.7, so the box runs from -12 to
            // 12.
            s->setRange(int(std::ceil(qMax(double(s->minimum()), low / factor))),
                        int(std::floor(qMin(double(s->maximum()), high / factor))));
        }
    }
}

std::unique_ptr<OptionBindingWalker> limitedWalker(QWidget *root, const OptionBindingTable &table)
{
    const WidgetIndex widgets(root);
    auto walker = std::make_unique<OptionBindingWalker>(root, widgets, table);
    limitEditorsToFields(widgets, table);
    return walker;
}

void checkOne(const QList<QAbstractButton *> &buttons, int index)
{
    for (QAbstractButton *b : buttons) {
        // An auto-exclusive button ignores setChecked(false) while it is the checked one of its
        // group, so the flag is lifted for the call and then restored.
        const bool exclusive = b->autoExclusive();
        b->setAutoExclusive(false);
        b->setChecked(false);
        b->setAutoExclusive(exclusive);
    }
    if (index >= 0 && index < buttons.size())
        buttons.at(index)->setChecked(true);
}

int checkedOne(const QList<QAbstractButton *> &buttons)
{
    for (int i = 0; i < buttons.size(); ++i)
        if (buttons.at(i)->isChecked())
            return i;
    return -1;
}

} // namespace OptionWidgets

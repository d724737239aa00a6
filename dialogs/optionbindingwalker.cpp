/*
 * Moves settings between a record and a dialog's widgets as a table of bindings directs. The
 * constructor pairs each row with its widget; load() fills the widgets and keeps a snapshot of
 * what each then shows. isChanged() and store() compare the widgets with these snapshots, so a
 * load has to come first for either to recognise an untouched widget. Hooks can replace the
 * standard load or store of a widget, or run after its load.
 */
#include "dialogs/optionbindingwalker.h"

#include "params/pparam.h"
#include "widgets/widgetindex.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QStackedWidget>

OptionBindingWalker::OptionBindingWalker(QWidget *root, const OptionBindingTable &table)
    : OptionBindingWalker(root, WidgetIndex(root), table)
{
}

OptionBindingWalker::OptionBindingWalker(QWidget *root, const WidgetIndex &widgets, const OptionBindingTable &table)
    : m_root(root), m_table(table)
{
    // The maps are keyed by the addresses of the table's rows, so the rows must not move while the
    // walker lives.
    for (const OptionBinding &row : m_table) {
        // Hook rows get no widget here and are not counted as missing; loading and storing them is
        // up to their hooks.
        if (row.conversion == BindConversion::Hook)
            continue;
        QWidget *w = widgets.find(QString::fromLatin1(row.widget));
        if (w)
            m_widgets.insert(&row, w);
        else if (!m_missing.contains(QLatin1String(row.widget)))
            m_missing << QString::fromLatin1(row.widget);
    }
}

void OptionBindingWalker::setHooks(const char *widget, Hook load, Hook store)
{
    // Creates the entry if needed and leaves its after-load hook alone, so setHooks() and
    // setAfterLoad() may be called in either order.
    Hooks &h = m_hooks[QByteArray(widget)];
    h.load = std::move(load);
    h.store = std::move(store);
}

void OptionBindingWalker::setAfterLoad(const char *widget, Hook after)
{
    m_hooks[QByteArray(widget)].after = std::move(after);
}

QWidget *OptionBindingWalker::widget(const char *name) const
{
    if (const OptionBinding *row = m_table.find(name))
        return m_widgets.value(row);
    return nullptr;
}

QVariant OptionBindingWalker::widgetValue(const QWidget *w, const OptionBinding &row)
{
    // A combo box counts by its text in a Code row and by its index in other rows;
    // setWidgetValue() must make the same choice.
    if (auto box = qobject_cast<const QComboBox *>(w))
        return row.conversion == BindConversion::Code ? QVariant(box->currentText()) : QVariant(box->currentIndex());
    if (auto group = qobject_cast<const QGroupBox *>(w))
        return group->isChecked();
    if (auto button = qobject_cast<const QAbstractButton *>(w))
        return button->isChecked();
    if (auto spin = qobject_cast<const QSpinBox *>(w))
        return spin->value();
    if (auto spin = qobject_cast<const QDoubleSpinBox *>(w))
        return spin->value();
    if (auto edit = qobject_cast<const QDateEdit *>(w))
        return edit->date();
    if (auto edit = qobject_cast<const QLineEdit *>(w))
        return edit->text();
    if (auto label = qobject_cast<const QLabel *>(w))
        return label->text();
    return {};
}

void OptionBindingWalker::setWidgetValue(QWidget *w, const OptionBinding &row, const QVariant &value,
                                         const BindingContext &context)
{
    if (auto box = qobject_cast<QComboBox *>(w)) {
        if (row.codes && row.codes->items) {
            const QStringList items = row.codes->items(context);
            QStringList now;
            for (int i = 0; i < box->count(); ++i)
                now << box->itemText(i);
            // The list is refilled only when it differs, because clearing it loses the current
            // index and emits signals.
            if (items != now) {
                box->clear();
                box->addItems(items);
            }
        }
        if (row.conversion == BindConversion::Code) {
            // A text the list lacks takes the first item.
            box->setCurrentIndex(qMax(0, box->findText(value.toString())));
        } else {
            const int index = value.toInt();
            const int last = box->count() - 1;
            if (index >= 0 && index <= last)
                box->setCurrentIndex(index);
            else
                box->setCurrentIndex((row.flags & BindFlag::ClampIndex) && index > last ? last : 0);
        }
    } else if (auto group = qobject_cast<QGroupBox *>(w)) {
        group->setChecked(value.toBool());
    } else if (auto button = qobject_cast<QAbstractButton *>(w)) {
        button->setChecked(value.toBool());
    } else if (auto spin = qobject_cast<QSpinBox *>(w)) {
        // Bounded while still a double, because converting an out-of-range double to int is
        // undefined: 3000000000 becomes 2147483647.
        spin->setValue(int(qBound(double(INT_MIN), value.toDouble(), double(INT_MAX))));
    } else if (auto spin = qobject_cast<QDoubleSpinBox *>(w)) {
        spin->setValue(value.toDouble());
    } else if (auto edit = qobject_cast<QDateEdit *>(w)) {
        edit->setDate(value.toDate());
    } else if (auto edit = qobject_cast<QLineEdit *>(w)) {
        edit->setText(value.toString());
    } else if (auto label = qobject_cast<QLabel *>(w)) {
        label->setText(value.toString());
    }
}

// Climbs from the widget towards the root, so a hidden ancestor excludes everything inside it. The
// root itself is not tested, and a dialog that is not on screen does not exclude its widgets.
bool OptionBindingWalker::isExcluded(const QWidget *w, const QWidget *root)
{
    for (const QWidget *p = w; p && p != root; p = p->parentWidget()) {
        const QWidget *parent = p->parentWidget();
        if (!parent)
            return true; // taken out of the tree altogether
        if (auto stack = qobject_cast<const QStackedWidget *>(parent)) {
            // A stack hides its pages that are not current itself; only a page it no longer
            // holds is excluded.
            if (stack->indexOf(const_cast<QWidget *>(p)) < 0)
                return true;
            continue;
        }
        // Qt also marks widgets hidden that were never shown, so the hidden state counts only
        // together with an explicit show or hide call.
        if (p->testAttribute(Qt::WA_WState_ExplicitShowHide) && p->testAttribute(Qt::WA_WState_Hidden))
            return true;
    }
    return false;
}

void OptionBindingWalker::loadOne(const OptionBinding &row, const PParam &record, const BindingContext &context)
{
    if (!row.bindsFor(context.family))
        return;
    const auto hooks = m_hooks.constFind(lookupKey(row.widget));
    QWidget *w = m_widgets.value(&row);
    // A load hook replaces the standard load, while the after hook runs in both cases.
    if (hooks != m_hooks.cend() && hooks->load) {
        hooks->load(row);
    } else if (w) {
        setWidgetValue(w, row, OptionBindings::load(row, record, context), context);
    }
    if (hooks != m_hooks.cend() && hooks->after)
        hooks->after(row);
    // The snapshot is read back from the widget after the hooks, not taken from the record. If a
    // spin box limited to 100 is given 250, it holds 100, and 100 then counts as untouched.
    if (w)
        m_loaded.insert(&row, widgetValue(w, row));
}

void OptionBindingWalker::load(const PParam &record, const BindingContext &context)
{
    // Drops the snapshots of an earlier load, which may have been for another family with other
    // rows.
    m_loaded.clear();
    for (const OptionBinding &row : m_table)
        loadOne(row, record, context);
}

// Reloads just the rows of one widget and renews their snapshots; the other widgets keep theirs,
// and so keep their changed state.
void OptionBindingWalker::loadRow(const char *widget, const PParam &record, const BindingContext &context)
{
    for (const OptionBinding &row : m_table)
        if (qstrcmp(row.widget, widget) == 0)
            loadOne(row, record, context);
}

bool OptionBindingWalker::isChanged(const char *widget) const
{
    // A widget bound by one row per family has a snapshot only for the row that loaded it.
    for (const OptionBinding &row : m_table) {
        if (qstrcmp(row.widget, widget) != 0)
            continue;
        const auto w = m_widgets.value(&row);
        const auto loaded = m_loaded.constFind(&row);
        // The first row with both a widget and a snapshot decides. A widget that was never loaded
        // counts as unchanged.
        if (w && loaded != m_loaded.cend())
            return widgetValue(w, row) != *loaded;
    }
    return false;
}

void OptionBindingWalker::store(PParam &record, const BindingContext &context)
{
    for (const OptionBinding &row : m_table) {
        if (!row.bindsFor(context.family) || (row.flags & BindFlag::LoadOnly))
            continue;
        const auto hooks = m_hooks.constFind(lookupKey(row.widget));
        // A store hook is called whether or not the widget was touched, so it must decide by
        // itself what to write.
        if (hooks != m_hooks.cend() && hooks->store) {
            hooks->store(row);
            continue;
        }
        QWidget *w = m_widgets.value(&row);
        if (!w)
            continue;
        const QVariant shown = widgetValue(w, row);
        const auto loaded = m_loaded.constFind(&row);
        // A row without a snapshot counts as touched. An untouched spin box without StoreAlways is
        // skipped below, while an untouched combo box is stored unless it is excluded.
        const bool untouched = loaded != m_loaded.cend() && *loaded == shown;
        // What the operator can see is stored by its row's rule even untouched, because a combo
        // box's fallback or a StoreAlways row's limit or default may differ from the bytes
        // loaded. What he cannot see keeps its bytes.
        if (untouched && (isExcluded(w, m_root) || !(qobject_cast<QComboBox *>(w) || (row.flags & BindFlag::StoreAlways))))
            continue;
        // A changed value gets here even if its widget has been hidden since; exclusion matters
        // only for untouched ones.
        OptionBindings::store(row, shown, record, context);
    }
}

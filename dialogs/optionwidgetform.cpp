/*
 * Gives option hooks access to a dialog's widgets by object name, so that they need not know the
 * widget classes. install turns each table row into callbacks for the binding walker; when these
 * run, the hooks act on the widgets through the accessors here or call a named reaction that the
 * dialog registered. The accessors share one cached lookup. A name with no fitting widget yields a
 * neutral value or does nothing, so a misspelt name raises no error.
 */
#include "dialogs/optionwidgetform.h"

#include "widgets/hexspinbox.h"
#include "widgets/widgetfunctions.h"
#include "dialogs/optionbindingwalker.h"
#include "params/pparam.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimeEdit>

// The context is kept by pointer, so its owner can refresh it in place and later calls see the new
// content. Root, walker and context must outlive the form's use.
OptionWidgetForm::OptionWidgetForm(QWidget *root, OptionBindingWalker *walker, const BindingContext *context)
    : m_root(root), m_walker(walker), m_context(context)
{
}

// The name is copied into the key. Registering the same name again replaces the earlier reaction.
void OptionWidgetForm::setReaction(const char *name, std::function<void()> reaction)
{
    m_reactions.insert(QByteArray(name), std::move(reaction));
}

// The callbacks keep the addresses of the table row, the record and the context, so all three must
// live as long as the walker may call them. The context is dereferenced at call time, not at
// installation, so it may still be filled in after this.
void OptionWidgetForm::install(const OptionHookTable &hooks, PParam *record, BindingContext *context)
{
    using Row = const OptionBinding &;
    for (const OptionHook &h : hooks) {
        const OptionHook *hook = &h;
        OptionBindingWalker::Hook load, store, after;
        if (h.load)
            load = [this, hook, record, context](Row row) { hook->load({*this, row, *hook, *context}, *record); };
        if (h.store)
            store = [this, hook, record, context](Row row) { hook->store({*this, row, *hook, *context}, *record); };
        if (h.after)
            after = [this, hook, record, context](Row row) { hook->after({*this, row, *hook, *context}, *record); };
        // A row without a load or store hook passes an empty function for it.
        m_walker->setHooks(h.widget, std::move(load), std::move(store));
        if (after)
            m_walker->setAfterLoad(h.widget, std::move(after));
    }
}

// react() silently ignores an unknown name, so this is the way to find hooks whose reaction was
// never registered. A name used by several rows is listed once for each.
QStringList OptionWidgetForm::missingReactions(const OptionHookTable &hooks) const
{
    QStringList missing;
    for (const OptionHook &h : hooks)
        if ((h.load == OptionHooks::react || h.after == OptionHooks::react)
            && !m_reactions.contains(QByteArray(OptionHooks::reactionOf(h))))
            missing << QString::fromLatin1(OptionHooks::reactionOf(h));
    return missing;
}

// Asks the cache, then the walker, then the root's object tree. A failed search is cached as well,
// so a widget created after the first lookup of its name is not found later.
QWidget *OptionWidgetForm::widget(const char *name) const
{
    auto it = m_widgets.constFind(OptionBindingWalker::lookupKey(name));
    if (it != m_widgets.cend())
        return it->data();
    QWidget *w = m_walker->widget(name);
    if (!w)
        w = m_root->findChild<QWidget *>(QString::fromLatin1(name));
    m_widgets.insert(QByteArray(name), w);
    return w;
}

bool OptionWidgetForm::checked(const char *name) const
{
    QWidget *w = widget(name);
    if (auto group = qobject_cast<QGroupBox *>(w))
        return group->isChecked();
    if (auto button = qobject_cast<QAbstractButton *>(w))
        return button->isChecked();
    return false;
}

// The result is -1 both for a missing combo box and for one with no current item.
int OptionWidgetForm::index(const char *name) const
{
    auto box = qobject_cast<QComboBox *>(widget(name));
    return box ? box->currentIndex() : -1;
}

// For a tab widget this is the title of the current tab, and empty when it has no tabs.
QString OptionWidgetForm::text(const char *name) const
{
    QWidget *w = widget(name);
    if (auto box = qobject_cast<QComboBox *>(w))
        return box->currentText();
    if (auto label = qobject_cast<QLabel *>(w))
        return label->text();
    if (auto edit = qobject_cast<QLineEdit *>(w))
        return edit->text();
    if (auto tabs = qobject_cast<QTabWidget *>(w))
        return tabs->currentIndex() < 0 ? QString() : tabs->tabText(tabs->currentIndex());
    return {};
}

int OptionWidgetForm::count(const char *name) const
{
    auto box = qobject_cast<QComboBox *>(widget(name));
    return box ? box->count() : 0;
}

QStringList OptionWidgetForm::items(const char *name) const
{
    QStringList texts;
    if (auto box = qobject_cast<QComboBox *>(widget(name)))
        for (int i = 0; i < box->count(); ++i)
            texts << box->itemText(i);
    return texts;
}

int OptionWidgetForm::findText(const char *name, const QString &text) const
{
    auto box = qobject_cast<QComboBox *>(widget(name));
    return box ? box->findText(text) : -1;
}

// A time counts as seconds since midnight, so 01:02:03 gives 3723.
int OptionWidgetForm::value(const char *name) const
{
    QWidget *w = widget(name);
    if (auto time = qobject_cast<QTimeEdit *>(w))
        return QTime(0, 0).secsTo(time->time());
    auto spin = qobject_cast<QSpinBox *>(w);
    return spin ? spin->value() : 0;
}

// False as well when a parent of the widget is disabled, since Qt passes that state down.
bool OptionWidgetForm::enabled(const char *name) const
{
    QWidget *w = widget(name);
    return w && w->isEnabled();
}

bool OptionWidgetForm::changed(const char *name) const
{
    return m_walker->isChanged(name);
}

// A name with no widget counts as excluded.
bool OptionWidgetForm::excluded(const char *name) const
{
    QWidget *w = widget(name);
    return !w || OptionBindingWalker::isExcluded(w, m_root);
}

void OptionWidgetForm::setChecked(const char *name, bool on)
{
    QWidget *w = widget(name);
    if (auto group = qobject_cast<QGroupBox *>(w))
        group->setChecked(on);
    else if (auto button = qobject_cast<QAbstractButton *>(w)) {
        // A checked button of an exclusive group does not uncheck itself.
        const bool exclusive = button->autoExclusive();
        // Lifted only for unchecking and put back below, so that later clicks still act as in a
        // radio group.
        if (!on)
            button->setAutoExclusive(false);
        button->setChecked(on);
        button->setAutoExclusive(exclusive);
    }
}

void OptionWidgetForm::setIndex(const char *name, int index)
{
    if (auto box = qobject_cast<QComboBox *>(widget(name)))
        box->setCurrentIndex(index);
}

// Unlike text(), this leaves combo boxes alone; their item is chosen through setIndex or fill.
void OptionWidgetForm::setText(const char *name, const QString &text)
{
    QWidget *w = widget(name);
    if (auto label = qobject_cast<QLabel *>(w))
        label->setText(text);
    else if (auto edit = qobject_cast<QLineEdit *>(w))
        edit->setText(text);
    else if (auto tabs = qobject_cast<QTabWidget *>(w))
        setCurrentTab(tabs, text);
}

// The reverse of value(): 3723 sets 01:02:03. addSecs wraps at midnight, so 86400 gives 00:00:00.
// A spin box clamps the value to its range.
void OptionWidgetForm::setValue(const char *name, int value)
{
    QWidget *w = widget(name);
    if (auto time = qobject_cast<QTimeEdit *>(w))
        time->setTime(QTime(0, 0).addSecs(value));
    else if (auto spin = qobject_cast<QSpinBox *>(w))
        spin->setValue(value);
}

void OptionWidgetForm::setMinimum(const char *name, int minimum)
{
    if (auto spin = qobject_cast<QSpinBox *>(widget(name)))
        spin->setMinimum(minimum);
}

void OptionWidgetForm::setMaximum(const char *name, int maximum)
{
    // HexSpinBox widens its validator with the maximum: its own setMaximum, not the base's.
    QWidget *w = widget(name);
    // QSpinBox::setMaximum is not virtual, so the derived class has to be tried first.
    if (auto hex = qobject_cast<HexSpinBox *>(w))
        hex->setMaximum(maximum);
    else if (auto spin = qobject_cast<QSpinBox *>(w))
        spin->setMaximum(maximum);
}

void OptionWidgetForm::setEnabled(const char *name, bool on)
{
    if (QWidget *w = widget(name))
        w->setEnabled(on);
}

void OptionWidgetForm::setVisible(const char *name, bool on)
{
    if (QWidget *w = widget(name))
        w->setVisible(on);
}

void OptionWidgetForm::fill(const char *name, const QStringList &items, const QString &current)
{
    if (auto box = qobject_cast<QComboBox *>(widget(name))) {
        // Refilling moves the current index; with signals blocked, no handler reacts to the
        // half-filled list.
        const QSignalBlocker quiet(box);
        fillComboBox(items, current, box);
    }
}

// Reloads one row from the context's record, which must be set. The widget's signals are blocked,
// so whatever depends on its value has to be updated by the caller.
void OptionWidgetForm::loadQuietly(const OptionBinding &row)
{
    QWidget *w = widget(row.widget);
    if (!w)
        return;
    const QSignalBlocker quiet(w);
    OptionBindingWalker::setWidgetValue(w, row, OptionBindings::load(row, *m_context->record, *m_context), *m_context);
}

// Stores what the widget shows at this moment into the record passed in, with no check here for
// whether it is excluded or changed. Without a widget the record stays as it is.
void OptionWidgetForm::storeShown(const OptionBinding &row, PParam &record)
{
    if (QWidget *w = widget(row.widget))
        OptionBindings::store(row, OptionBindingWalker::widgetValue(w, row), record, *m_context);
}

// Does nothing for a name that is not registered or whose function is empty, as calling an empty
// std::function would throw.
void OptionWidgetForm::react(const char *reaction)
{
    const auto it = m_reactions.constFind(OptionBindingWalker::lookupKey(reaction));
    if (it != m_reactions.cend() && *it)
        (*it)();
}

#ifndef OPTIONBINDINGWALKER_H
#define OPTIONBINDINGWALKER_H

#include "options/optionbinding.h"

#include <QByteArray>
#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QVariant>

#include <functional>

class PParam;
class QWidget;
class WidgetIndex;

// Walks a dialog's binding table over its widgets: loads every row of the record's family into
// its widget in table order (reaction slots fire as they would for the operator), and stores
// back what the operator, or a reaction, changed.
//
// A widget still showing what it was loaded with leaves its field's bytes as they are, so OK
// never rewrites a parameter nobody touched: a hidden widget, one on a removed tab or page,
// and one whose range, decimals or list changed the value on loading all keep the record's
// bytes. Two kinds store even untouched while shown: combo boxes (their first-item fallback is
// the rule) and rows flagged StoreAlways.
class OptionBindingWalker
{
public:
    using Hook = std::function<void(const OptionBinding &row)>;

    // Finds every row's widget under root by object name. Build it before tabs and pages are
    // taken out of the tree, so that their widgets are found too.
    OptionBindingWalker(QWidget *root, const OptionBindingTable &table);
    // The same over an index of root's widgets made at that time, for a dialog that binds
    // several tables.
    OptionBindingWalker(QWidget *root, const WidgetIndex &widgets, const OptionBindingTable &table);

    // The dialog's own code for a Hook row (or in place of any row's conversion); an empty
    // function keeps the walker's own load or store.
    void setHooks(const char *widget, Hook load, Hook store);
    // Runs right after the row's widget is loaded, with the loaded value, whether or not the
    // widget's signal fired: the dialog's reaction to a value that the load itself set.
    void setAfterLoad(const char *widget, Hook after);

    void load(const PParam &record, const BindingContext &context);
    void store(PParam &record, const BindingContext &context);

    // One row again, for reactions that reload a widget; its snapshot follows.
    void loadRow(const char *widget, const PParam &record, const BindingContext &context);

    // The widget's value as the walker reads it for the row's conversion, and the same as set.
    static QVariant widgetValue(const QWidget *widget, const OptionBinding &row);
    static void setWidgetValue(QWidget *widget, const OptionBinding &row, const QVariant &value,
                               const BindingContext &context);

    // Hidden on purpose, or on a tab or page taken out of its tab or stacked widget (a page
    // merely not current counts as shown).
    static bool isExcluded(const QWidget *widget, const QWidget *root);

    // Whether the row's widget differs from what loading left in it.
    bool isChanged(const char *widget) const;

    QWidget *widget(const char *name) const;

    // A widget's name as a key to look up by, without a copy: loading, storing and the forms'
    // rules look names up many times a load. A key that a hash keeps must own its bytes.
    static QByteArray lookupKey(const char *name) { return QByteArray::fromRawData(name, int(qstrlen(name))); }
    // Rows whose widget does not exist under root (a test lists none).
    QStringList missingWidgets() const { return m_missing; }

private:
    struct Hooks
    {
        Hook load;
        Hook store;
        Hook after;
    };
    void loadOne(const OptionBinding &row, const PParam &record, const BindingContext &context);

    QWidget *m_root;
    OptionBindingTable m_table;
    QHash<const OptionBinding *, QPointer<QWidget>> m_widgets;
    QHash<const OptionBinding *, QVariant> m_loaded;
    QHash<QByteArray, Hooks> m_hooks;
    QStringList m_missing;
};

#endif

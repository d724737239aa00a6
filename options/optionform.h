#ifndef OPTIONFORM_H
#define OPTIONFORM_H

#include "options/optionbinding.h"

#include <QString>
#include <QStringList>

// What an options dialog's rules read and change of its form, by object name, so that a rule
// that completes a binding row (or reacts to a widget) is core code, tested against a form of
// plain values. The dialogs hand their widget tree behind it; a name that is not in the tree
// reads as empty and changes nothing.
class OptionForm
{
public:
    virtual ~OptionForm() = default;

    // Check boxes, radio buttons and checkable group boxes.
    virtual bool checked(const char *name) const = 0;
    // Combo boxes: the current index, the current text (a label's or a line edit's text too, a
    // tab widget's current tab title), the item count, the items and the index of an exact text
    // (-1: none).
    virtual int index(const char *name) const = 0;
    virtual QString text(const char *name) const = 0;
    virtual int count(const char *name) const = 0;
    virtual QStringList items(const char *name) const = 0;
    virtual int findText(const char *name, const QString &text) const = 0;
    // Spin boxes (a time edit: seconds after midnight).
    virtual int value(const char *name) const = 0;
    virtual bool enabled(const char *name) const = 0;
    // Whether a bound widget differs from what loading left in it.
    virtual bool changed(const char *name) const = 0;
    // Hidden on purpose, or on a tab or page the dialog took out.
    virtual bool excluded(const char *name) const = 0;

    // Unchecks a button of an exclusive group too (none of its group checked).
    virtual void setChecked(const char *name, bool on) = 0;
    virtual void setIndex(const char *name, int index) = 0;
    // A tab widget: selects the tab of that title.
    virtual void setText(const char *name, const QString &text) = 0;
    virtual void setValue(const char *name, int value) = 0;
    virtual void setMinimum(const char *name, int minimum) = 0;
    virtual void setMaximum(const char *name, int maximum) = 0;
    virtual void setEnabled(const char *name, bool on) = 0;
    virtual void setVisible(const char *name, bool on) = 0;
    // Fills a combo box and selects current (else the first item) without running its reactions.
    virtual void fill(const char *name, const QStringList &items, const QString &current) = 0;
    // The walker's own load of a row, its widget's reactions held back while it loads.
    virtual void loadQuietly(const OptionBinding &row) = 0;
    // The row's own store of what its widget shows, touched or not.
    virtual void storeShown(const OptionBinding &row, PParam &record) = 0;
    // Runs the dialog's reaction of that name (a widget's own slot with the value it shows).
    virtual void react(const char *reaction) = 0;
};

#endif

#ifndef OPTIONWIDGETFORM_H
#define OPTIONWIDGETFORM_H

#include "options/optionform.h"
#include "options/optionhook.h"

#include <QByteArray>
#include <QHash>
#include <QPointer>

#include <functional>

class OptionBindingWalker;
class PParam;
class QWidget;

// An options dialog's widget tree as the rules in options/ see it: widgets by object name,
// found once under the root (also on tabs and pages the dialog takes out later), and the
// dialog's reactions by name.
class OptionWidgetForm : public OptionForm
{
public:
    OptionWidgetForm(QWidget *root, OptionBindingWalker *walker, const BindingContext *context);

    // The reaction a rule runs by that name.
    void setReaction(const char *name, std::function<void()> reaction);
    // Hands every hook of the table to the walker, run against this form, the record and the
    // context the dialog keeps.
    void install(const OptionHookTable &hooks, PParam *record, BindingContext *context);
    // Reaction names of the table that have no reaction (a test lists none).
    QStringList missingReactions(const OptionHookTable &hooks) const;

    QWidget *widget(const char *name) const;

    bool checked(const char *name) const override;
    int index(const char *name) const override;
    QString text(const char *name) const override;
    int count(const char *name) const override;
    QStringList items(const char *name) const override;
    int findText(const char *name, const QString &text) const override;
    int value(const char *name) const override;
    bool enabled(const char *name) const override;
    bool changed(const char *name) const override;
    bool excluded(const char *name) const override;
    void setChecked(const char *name, bool on) override;
    void setIndex(const char *name, int index) override;
    void setText(const char *name, const QString &text) override;
    void setValue(const char *name, int value) override;
    void setMinimum(const char *name, int minimum) override;
    void setMaximum(const char *name, int maximum) override;
    void setEnabled(const char *name, bool on) override;
    void setVisible(const char *name, bool on) override;
    void fill(const char *name, const QStringList &items, const QString &current) override;
    void loadQuietly(const OptionBinding &row) override;
    void storeShown(const OptionBinding &row, PParam &record) override;
    void react(const char *reaction) override;

private:
    QWidget *m_root;
    OptionBindingWalker *m_walker;
    const BindingContext *m_context;
    mutable QHash<QByteArray, QPointer<QWidget>> m_widgets;
    QHash<QByteArray, std::function<void()>> m_reactions;
};

#endif

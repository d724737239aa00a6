#ifndef OPTIONSBINDER_H
#define OPTIONSBINDER_H

#include "options/sensoroptionbindings.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <functional>

class PParam;
class QAbstractButton;
struct ParamField;

// Walks an options dialog's binding table: loads its widgets from the record and stores them
// back. What the operator did not touch goes back to the record as it was loaded: an editor
// still showing its loaded value writes the loaded bytes (its range or decimals may have
// changed the value it shows), and so does a chooser that he cannot see or use. A visible
// chooser left alone stores what it shows, so an unknown code becomes the dialog's fallback.
// Changes made by the dialog's own reactions after a widget was loaded count as edits.
class OptionsBinder
{
public:
    using SpecialRule = std::function<void(const BindingRow &)>;

    OptionsBinder(QWidget *root, PParam *param);

    void load(const BindingTable &table, const SpecialRule &loadSpecial = {});
    void store(const BindingTable &table, const SpecialRule &storeSpecial = {});

    // For a special rule: remembers its widgets' states and the bytes of its fields, once its
    // widgets are loaded.
    void remember(const QString &key, const QList<QWidget *> &widgets, const QList<const ParamField *> &fields);
    void remember(const QString &key, const QList<QAbstractButton *> &buttons, const QList<const ParamField *> &fields);
    // Writes the remembered bytes back when the widgets still show what they showed after loading
    // and either the rule keeps loaded bytes or its first widget is not offered to the operator.
    bool restoreIfUntouched(const QString &key, bool keepWhenOffered);

    // Shown and usable in the dialog: no hidden widget, removed tab or page, or disabled widget on
    // the way to the dialog.
    bool isOffered(const QWidget *widget) const;
    // A spin box bound to an integer field offers no more than the field holds.
    static void limitToField(QWidget *widget, const ParamField &field);

    // Radio groups: checks the button at index, or none for an index outside the group; the
    // index of the checked button or -1.
    static void checkOne(const QList<QAbstractButton *> &buttons, int index);
    static int checkedOne(const QList<QAbstractButton *> &buttons);

    template <typename T> T *widget(const char *name) const { return m_root->findChild<T *>(QLatin1String(name)); }
    PParam *record() const { return m_param; }

private:
    struct Saved
    {
        QList<QPointer<QWidget>> widgets;
        QList<QVariant> states;
        QList<QPair<int, QByteArray>> bytes;
    };
    struct Element
    {
        QWidget *widget;
        const ParamField *field;
        int element;
    };

    QList<Element> elements(const BindingRow &row) const;
    void loadElement(const BindingRow &row, const Element &e);
    void storeElement(const BindingRow &row, const Element &e);
    static QVariant stateOf(const QWidget *widget);
    bool untouched(const Saved &saved) const;
    void restore(const Saved &saved);

    QWidget *m_root;
    PParam *m_param;
    QHash<QString, Saved> m_saved;
};

#endif

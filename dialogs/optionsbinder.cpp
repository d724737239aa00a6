/*
 * Moves values between a dialog's widgets and a settings record, row by row of a binding table.
 * load() turns each ordinary row into elements, a widget with its field and element number, fills
 * the widget and saves its state with the record bytes behind it under the widget's object name.
 * store() takes the same path back and either restores those bytes or converts what the widget now
 * shows. Special rows go to the caller's rule, which can join the scheme through remember() and
 * restoreIfUntouched(). A row stored without having been loaded has no saved entry, so its
 * widget's value is written.
 */
#include "dialogs/optionsbinder.h"

#include "params/pparam.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QSpinBox>
#include <QStackedWidget>

#include <cmath>
#include <limits>

namespace {

// The integer range of a field's element type; false for floats and texts.
bool integerRange(FieldType type, double &low, double &high)
{
    // A double holds both ends of the 32-bit ranges exactly, so one pair of doubles serves signed
    // and unsigned types alike. When the answer is false, low and high stay as the caller set
    // them.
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

// A name that exists in both places resolves to the block field. A null or unknown name gives
// null, which elements() turns into an empty list, so the row is skipped.
const ParamField *findField(const char *name)
{
    if (!name)
        return nullptr;
    if (const ParamField *f = PParam::blockField(name))
        return f;
    return PParam::programField(name);
}

// 10, 100, 1000 ... for a scale of 0.1, 0.01, 0.001: the stored integer is the shown value
// times this, which 1 / scale gives only nearly in binary floating point.
double unitsPerValue(const ParamField &field)
{
    // Callers ask hasScale() first and take a field without a scale at its plain value.
    return std::round(1.0 / field.scale);
}

// A checkable group box is not a QAbstractButton, hence the second cast; a widget of neither kind
// is left alone.
void setChecked(QWidget *w, bool on)
{
    if (auto *b = qobject_cast<QAbstractButton *>(w))
        b->setChecked(on);
    else if (auto *g = qobject_cast<QGroupBox *>(w))
        g->setChecked(on);
}

bool isChecked(const QWidget *w)
{
    if (auto *b = qobject_cast<const QAbstractButton *>(w))
        return b->isChecked();
    if (auto *g = qobject_cast<const QGroupBox *>(w))
        return g->isChecked();
    return false;
}

} // namespace

OptionsBinder::OptionsBinder(QWidget *root, PParam *param) : m_root(root), m_param(param)
{
}

// Load and store both go through here, so they agree on which widget stands for which element. An
// unknown field gives no elements, and an element whose widget does not exist is left out while
// the others stay.
QList<OptionsBinder::Element> OptionsBinder::elements(const BindingRow &row) const
{
    QList<Element> out;
    const ParamField *field = findField(row.field);
    if (!field)
        return out;
    const auto add = [&](const QString &name, int element) {
        if (QWidget *w = m_root->findChild<QWidget *>(name))
            out << Element{w, field, element};
    };
    switch (row.shape) {
    case Shape::Scalar: add(QLatin1String(row.widget), row.element); break;
    case Shape::Vector:
        for (int i = 0; i < field->count; ++i)
            add(QStringLiteral("%1_%2").arg(QLatin1String(row.widget)).arg(i), i);
        break;
    case Shape::Matrix:
        // Row by row, three columns wide: element 5 has 5 / 3 = 1 and 5 % 3 = 2, so its widget's
        // name ends in _12.
        for (int i = 0; i < field->count; ++i)
            add(QStringLiteral("%1_%2%3").arg(QLatin1String(row.widget)).arg(i / 3).arg(i % 3), i);
        break;
    }
    return out;
}

// Only narrows: a tighter range set on the box earlier stays. A U8 field with a scale of 0.1 has
// 10 units per shown value, so a decimal box ends at 255 / 10 = 25.5 at most.
void OptionsBinder::limitToField(QWidget *widget, const ParamField &field)
{
    double low = 0, high = 0;
    if (!integerRange(field.type, low, high))
        return;
    const double scale = field.hasScale() ? field.scale : 1.0;
    if (auto *d = qobject_cast<QDoubleSpinBox *>(widget)) {
        const double units = field.hasScale() ? unitsPerValue(field) : 1.0;
        d->setRange(qMax(d->minimum(), low / units), qMin(d->maximum(), high / units));
    } else if (auto *s = qobject_cast<QSpinBox *>(widget)) {
        const double lo = qMax(double(s->minimum()), low * scale);
        const double hi = qMin(double(s->maximum()), high * scale);
        // Rounds inwards: a top of 25.5 becomes 25, because 26 would need 260 units in a byte.
        // Bounding by the box's own int limits above keeps both casts in range, even for a U32
        // field.
        s->setRange(int(std::ceil(lo)), int(std::floor(hi)));
    }
}

void OptionsBinder::loadElement(const BindingRow &row, const Element &e)
{
    const ParamField &f = *e.field;
    switch (row.bind) {
    case Bind::Value:
        // Narrowing the range can move the box's current value, so it comes before the loaded
        // value is set.
        limitToField(e.widget, f);
        if (auto *d = qobject_cast<QDoubleSpinBox *>(e.widget)) {
            d->setValue(m_param->scaledFieldValue(f, e.element));
        } else if (auto *s = qobject_cast<QSpinBox *>(e.widget)) {
            // A whole-number box on a float field shows it cut towards zero.
            const double v = std::trunc(m_param->scaledFieldValue(f, e.element));
            // Converting a NaN or an oversized double to int is undefined, so NaN becomes 0 and
            // the value is bounded before the cast. A field of -2.7 shows as -2.
            s->setValue(int(qBound(double(s->minimum()), std::isnan(v) ? 0.0 : v, double(s->maximum()))));
        }
        break;
    // Any nonzero value checks the box. A stored 2 survives as long as the box ends up checked,
    // since store() then puts the loaded bytes back instead of writing 1.
    case Bind::Check: setChecked(e.widget, m_param->fieldValue(f, e.element) != 0); break;
    case Bind::CheckInverted: setChecked(e.widget, m_param->fieldValue(f, e.element) == 0); break;
    case Bind::Index:
    case Bind::IndexOrLast:
        if (auto *c = qobject_cast<QComboBox *>(e.widget)) {
            const int code = int(m_param->fieldValue(f, e.element));
            const int fallback = row.bind == Bind::Index ? 0 : c->count() - 1;
            // With four items, code 7 selects item 0 for Index and item 3 for IndexOrLast.
            c->setCurrentIndex(code < c->count() ? code : fallback);
        }
        break;
    case Bind::Special: break;
    }
}

void OptionsBinder::storeElement(const BindingRow &row, const Element &e)
{
    const ParamField &f = *e.field;
    switch (row.bind) {
    case Bind::Value:
        // setFieldValue() takes stored units, so the scale is undone here: 12.34 shown on a field
        // with a scale of 0.01 is passed on as 1234.
        if (auto *d = qobject_cast<QDoubleSpinBox *>(e.widget))
            m_param->setFieldValue(f, e.element, f.hasScale() ? d->value() * unitsPerValue(f) : d->value());
        else if (auto *s = qobject_cast<QSpinBox *>(e.widget))
            m_param->setFieldValue(f, e.element, f.hasScale() ? s->value() * unitsPerValue(f) : s->value());
        break;
    case Bind::Check: m_param->setFieldValue(f, e.element, isChecked(e.widget) ? 1 : 0); break;
    case Bind::CheckInverted: m_param->setFieldValue(f, e.element, isChecked(e.widget) ? 0 : 1); break;
    case Bind::Index:
    case Bind::IndexOrLast:
        if (auto *c = qobject_cast<QComboBox *>(e.widget))
            m_param->setFieldValue(f, e.element, qMax(0, c->currentIndex()));
        break;
    case Bind::Special: break;
    }
}

void OptionsBinder::load(const BindingTable &table, const SpecialRule &loadSpecial)
{
    for (const BindingRow &row : table) {
        if (row.bind == Bind::Special) {
            if (loadSpecial)
                loadSpecial(row);
            continue;
        }
        for (const Element &e : elements(row)) {
            loadElement(row, e);
            // Taken after loading, so the saved state is what the widget really shows once its
            // range and decimals have acted on the value.
            remember(e.widget->objectName(), {e.widget}, {});
            Saved &saved = m_saved[e.widget->objectName()];
            const int at = e.field->offset + e.element * e.field->elementSize();
            // Saves this element alone, not the whole field: restoring an untouched element must
            // not undo a neighbour that was edited and already stored. Element 2 of a field of
            // 4-byte elements at offset 100 lies at 108.
            saved.bytes = {{at, m_param->bytes(at, e.field->elementSize())}};
        }
    }
}

void OptionsBinder::store(const BindingTable &table, const SpecialRule &storeSpecial)
{
    // Rows are written in table order, so where two rows share a field the later one has the last
    // word, even if it only restores loaded bytes.
    for (const BindingRow &row : table) {
        if (row.bind == Bind::Special) {
            if (storeSpecial)
                storeSpecial(row);
            continue;
        }
        // Editors and check boxes left alone keep their bytes wherever they are; a combo box
        // only where the operator cannot reach it.
        const bool editor = row.bind != Bind::Index && row.bind != Bind::IndexOrLast;
        for (const Element &e : elements(row)) {
            if (!restoreIfUntouched(e.widget->objectName(), editor))
                storeElement(row, e);
        }
    }
}

QVariant OptionsBinder::stateOf(const QWidget *w)
{
    if (auto *d = qobject_cast<const QDoubleSpinBox *>(w))
        return d->value();
    if (auto *s = qobject_cast<const QSpinBox *>(w))
        return s->value();
    // The index alone would miss a list refilled by a reaction, so the text and the item count
    // belong to the state too.
    if (auto *c = qobject_cast<const QComboBox *>(w))
        return QVariantList{c->currentIndex(), c->currentText(), c->count()};
    if (qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QGroupBox *>(w))
        return isChecked(w);
    // Other kinds of widget have an empty state, which compares equal each time, so they do not
    // count as changed.
    return {};
}

void OptionsBinder::remember(const QString &key, const QList<QWidget *> &widgets,
                             const QList<const ParamField *> &fields)
{
    Saved saved;
    for (QWidget *w : widgets) {
        saved.widgets << w;
        saved.states << stateOf(w);
    }
    // Null fields are skipped, so a rule may pass the result of a field lookup unchecked.
    // Remembering under a key again replaces the earlier entry.
    for (const ParamField *f : fields)
        if (f)
            saved.bytes << qMakePair(int(f->offset), m_param->bytes(f->offset, f->byteSize()));
    m_saved.insert(key, saved);
}

void OptionsBinder::remember(const QString &key, const QList<QAbstractButton *> &buttons,
                             const QList<const ParamField *> &fields)
{
    // A QList of button pointers does not convert to a QList of widget pointers, so the list is
    // copied item by item.
    QList<QWidget *> widgets;
    for (QAbstractButton *b : buttons)
        widgets << b;
    remember(key, widgets, fields);
}

bool OptionsBinder::untouched(const Saved &saved) const
{
    // A widget destroyed since loading counts as touched, because its state can no longer be
    // compared.
    for (int i = 0; i < saved.widgets.size(); ++i)
        if (!saved.widgets.at(i) || stateOf(saved.widgets.at(i)) != saved.states.at(i))
            return false;
    return true;
}

void OptionsBinder::restore(const Saved &saved)
{
    for (const auto &b : saved.bytes)
        m_param->setBytes(b.first, b.second);
}

// True means that the loaded bytes are back in the record and nothing more is to be stored; false
// leaves the storing to the caller, also for an unknown key.
bool OptionsBinder::restoreIfUntouched(const QString &key, bool keepWhenOffered)
{
    const auto it = m_saved.constFind(key);
    if (it == m_saved.constEnd() || !untouched(*it))
        return false;
    if (!keepWhenOffered && !it->widgets.isEmpty() && it->widgets.first() && isOffered(it->widgets.first()))
        return false;
    restore(*it);
    return true;
}

bool OptionsBinder::isOffered(const QWidget *widget) const
{
    if (!widget->isEnabledTo(m_root))
        return false;
    // isHidden() is true only for a widget hidden itself, not for one whose window is closed, so
    // the answer holds even after the dialog has gone from the screen. isVisible() would not do
    // here.
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (w == m_root)
            return true;
        const QWidget *parent = w->parentWidget();
        if (auto *stack = qobject_cast<const QStackedWidget *>(parent)) {
            // Pages of a tab or stacked widget are hidden while not current; a removed one is gone.
            if (stack->indexOf(const_cast<QWidget *>(w)) < 0)
                return false;
        } else if (w->isHidden()) {
            return false;
        }
    }
    return false; // taken out of the dialog
}

void OptionsBinder::checkOne(const QList<QAbstractButton *> &buttons, int index)
{
    // An exclusive group cannot be emptied by unchecking; an unknown code checks no button.
    for (QAbstractButton *b : buttons) {
        // The loop clears every button, so checking the same one again still makes it emit toggled
        // twice, off and then on.
        const bool exclusive = b->autoExclusive();
        b->setAutoExclusive(false);
        b->setChecked(false);
        b->setAutoExclusive(exclusive);
    }
    if (index >= 0 && index < buttons.size())
        buttons.at(index)->setChecked(true);
}

int OptionsBinder::checkedOne(const QList<QAbstractButton *> &buttons)
{
    for (int i = 0; i < buttons.size(); ++i)
        if (buttons.at(i)->isChecked())
            return i;
    // The same -1 makes checkOne() leave the whole group unchecked.
    return -1;
}

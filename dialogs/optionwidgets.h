#ifndef OPTIONWIDGETS_H
#define OPTIONWIDGETS_H

#include "options/optionbinding.h"

#include <QList>

#include <memory>

class OptionBindingWalker;
class QAbstractButton;
class QWidget;
class WidgetIndex;

// Small widget helpers of the options dialogs that walk a binding table.
namespace OptionWidgets {

// Narrows every spin box bound to an integer field to what the field holds (times its scale),
// so that no editor offers a value the record would have to cut.
void limitEditorsToFields(const WidgetIndex &widgets, const OptionBindingTable &table);

// A walker of the table over root's widgets, with its spin boxes limited to their fields: one
// walk over the dialog's tree serves both.
std::unique_ptr<OptionBindingWalker> limitedWalker(QWidget *root, const OptionBindingTable &table);

// Checks the button at index of a radio group, or none for an index outside it (an unknown
// code); an exclusive group cannot be emptied by unchecking alone.
void checkOne(const QList<QAbstractButton *> &buttons, int index);
// The index of the checked button, or -1.
int checkedOne(const QList<QAbstractButton *> &buttons);

} // namespace OptionWidgets

#endif

#ifndef NAMEDWIDGET_H
#define NAMEDWIDGET_H

#include <QLatin1String>

class QWidget;

// A new widget of a hand-written form, named as a Designer form names its widgets: the
// dialogs' automatic slot connections and the tests find the widgets by these names.
template <typename T>
T *named(QWidget *parent, const char *name)
{
    auto *w = new T(parent);
    w->setObjectName(QLatin1String(name));
    return w;
}

#endif

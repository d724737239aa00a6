#ifndef WIDGETINDEX_H
#define WIDGETINDEX_H

#include <QHash>
#include <QString>

class QObject;
class QWidget;

// The widgets under a root by object name, gathered in one walk over the tree, for code that
// looks up many names while a window is built: a findChild a name walks the whole tree of a
// large dialog again for every name. A name gives the widget findChild<QWidget *> would give:
// the first in its search order (a level's children before their subtrees), so a name that two
// widgets carry finds the same one either way. Unnamed widgets and widgets made after the walk
// are not in it.
class WidgetIndex
{
public:
    explicit WidgetIndex(const QObject *root);
    QWidget *find(const QString &name) const { return m_byName.value(name); }

private:
    void gather(const QObject *parent);
    QHash<QString, QWidget *> m_byName;
};

#endif

/*
 * Walks the object tree once, in the constructor, into a hash that find() then reads.
 */
#include "widgets/widgetindex.h"

#include <QObject>
#include <QWidget>

WidgetIndex::WidgetIndex(const QObject *root)
{
    gather(root);
}

void WidgetIndex::gather(const QObject *parent)
{
    const QObjectList &children = parent->children();
    for (QObject *child : children) {
        if (!child->isWidgetType())
            continue;
        const QString name = child->objectName();
        if (!name.isEmpty() && !m_byName.contains(name))
            m_byName.insert(name, static_cast<QWidget *>(child));
    }
    // Objects that are no widgets are walked too, as their children may be.
    for (QObject *child : children)
        gather(child);
}

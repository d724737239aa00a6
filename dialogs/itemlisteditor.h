#ifndef ITEMLISTEDITOR_H
#define ITEMLISTEDITOR_H

#include "udd/uddselection.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class QListWidget;
class QListWidgetItem;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

// What the user-defined-data composer and the CAN message-set groups share: an ordered id
// list the operator builds by ticking items of a tree, shown in a list widget, reordered and
// kept in item-list files. The selection is the whole state; the tree and the list only show
// it. The owner names the ids, rebuilds its information line and reports results.
class ItemListEditor : public QObject
{
    Q_OBJECT

public:
    using NameOf = std::function<QString(quint8)>;
    using IdOf = std::function<int(const QString &)>;

    // The texts of one file kind, untranslated.
    struct FileKind
    {
        const char *filter;
        const char *saved;
        const char *cannotSave;
        const char *loaded;
        const char *cannotLoad;
    };

    // Texts are translated in the owner's context (its class name).
    ItemListEditor(const char *context, QTreeWidget *tree, QListWidget *list, NameOf nameOf, IdOf idOf,
                   QObject *parent);

    UddSelection &selection() { return m_selection; }
    const UddSelection &selection() const { return m_selection; }

    // Called whenever the chosen ids may have changed size: the owner's information line.
    std::function<void()> infoChanged;
    // The owner's way to the main window's message box.
    std::function<void(bool ok, const QString &text)> report;

    // A checkable, unchecked tree row: the name, and the id as "0x%1" in two hex digits.
    static QTreeWidgetItem *newIdItem(const QString &name, quint8 id);

    void connectTree();
    void disconnectTree();

    void fillSelectedList();
    void selectCurrentInList();
    void markSelectionInTree();
    void expandCheckedCategories();
    // Takes a list read from the device or a file: the tree's own reactions are held off
    // while it is ticked to match.
    void takeIds(const QList<quint8> &ids);

    void saveToFile(QWidget *dialogParent, const QString &baseName, const FileKind &kind);
    void loadFromFile(QWidget *dialogParent, const FileKind &kind);

public slots:
    void processItemChanged(QTreeWidgetItem *item, int column);
    void clearAll();
    void clearCurrent();
    void moveCurrentUp();
    void moveCurrentDown();
    void processItemClicked(QListWidgetItem *item);

private:
    void updateInfo();
    void tell(bool ok, const QString &text);

    const char *m_context;
    QTreeWidget *m_tree;
    QListWidget *m_list;
    NameOf m_nameOf;
    IdOf m_idOf;
    UddSelection m_selection;
    QMetaObject::Connection m_treeConnection;
};

#endif // ITEMLISTEDITOR_H

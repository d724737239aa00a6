/*
 * Keeps an ordered id selection in step with a checkable tree and a flat list. A tick travels from
 * the tree through processItemChanged() into the selection, and the list is then rebuilt from it.
 * In the other direction, takeIds() replaces the selection and ticks the tree to match, with the
 * tree's signal disconnected meanwhile. List clicks only set the current id, which the move and
 * clear actions work on. Names link the widgets to the ids, so the owner's two lookups must agree
 * with the tree's texts.
 */
#include "dialogs/itemlisteditor.h"

#include "widgets/prompts.h"
#include "decoding/pdata.h"
#include "options/itemlistfile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QListWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

ItemListEditor::ItemListEditor(const char *context, QTreeWidget *tree, QListWidget *list, NameOf nameOf, IdOf idOf,
                               QObject *parent)
    : QObject(parent), m_context(context), m_tree(tree), m_list(list), m_nameOf(std::move(nameOf)), m_idOf(std::move(idOf))
{
}

QTreeWidgetItem *ItemListEditor::newIdItem(const QString &name, quint8 id)
{
    auto *item = new QTreeWidgetItem;
    item->setText(0, name);
    item->setText(1, QStringLiteral("0x%1").arg(id, 2, 16, QLatin1Char('0')));
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, Qt::Unchecked);
    return item;
}

void ItemListEditor::connectTree()
{
    // A second call does nothing; a doubled connection would handle each tick twice.
    if (!m_treeConnection)
        m_treeConnection = connect(m_tree, &QTreeWidget::itemChanged, this, &ItemListEditor::processItemChanged);
}

void ItemListEditor::disconnectTree()
{
    disconnect(m_treeConnection);
    // Emptied so that the next connectTree() connects again.
    m_treeConnection = {};
}

void ItemListEditor::updateInfo()
{
    if (infoChanged)
        infoChanged();
}

void ItemListEditor::tell(bool ok, const QString &text)
{
    if (report)
        report(ok, text);
}

void ItemListEditor::processItemChanged(QTreeWidgetItem *item, int)
{
    bool ok = false;
    // Reads back the text made by newIdItem(): "0x1f" gives 31. Text that is no number or lies
    // beyond one byte is reported and leaves the selection alone.
    const int id = item->text(1).toInt(&ok, 16);
    if (!ok || id < 0 || id > 0xFF) {
        tell(false, QCoreApplication::translate(m_context, "Cannot convert id!"));
        return;
    }
    if (item->checkState(0) == Qt::Checked)
        m_selection.append(quint8(id));
    else
        m_selection.remove(quint8(id));
    fillSelectedList();
    updateInfo();
}

void ItemListEditor::fillSelectedList()
{
    m_list->clear();
    for (quint8 id : m_selection.ids())
        m_list->addItem(m_nameOf(id));
    // Clearing the list dropped its highlight, so the current id is looked up again.
    selectCurrentInList();
}

void ItemListEditor::selectCurrentInList()
{
    if (m_selection.currentId() == UddSelection::kNone)
        return;
    const QList<QListWidgetItem *> found =
        m_list->findItems(m_nameOf(m_selection.currentId()), Qt::MatchExactly | Qt::MatchRecursive);
    // The entry is found by name, so a name that is absent or shown twice gets no highlight.
    if (found.size() != 1)
        return;
    m_list->setCurrentItem(found.first());
    found.first()->setSelected(true);
    m_list->setFocus();
}

void ItemListEditor::markSelectionInTree()
{
    // The ticked rows are collected first, so that unticking does not alter what the filtering
    // iterator is walking over.
    QList<QTreeWidgetItem *> checked;
    for (QTreeWidgetItemIterator it(m_tree, QTreeWidgetItemIterator::Checked); *it; ++it)
        checked << *it;
    for (QTreeWidgetItem *item : checked)
        item->setCheckState(0, Qt::Unchecked);
    for (quint8 id : m_selection.ids()) {
        const QList<QTreeWidgetItem *> found =
            m_tree->findItems(m_nameOf(id), Qt::MatchExactly | Qt::MatchRecursive, 0);
        // Only the first row of that name is ticked. An id whose name the tree lacks stays in the
        // selection and is simply not shown there.
        if (!found.isEmpty())
            found.first()->setCheckState(0, Qt::Checked);
    }
}

void ItemListEditor::expandCheckedCategories()
{
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *category = m_tree->topLevelItem(i);
        for (int c = 0; c < category->childCount(); ++c) {
            if (category->child(c)->checkState(0) == Qt::Checked) {
                category->setExpanded(true);
                break;
            }
        }
    }
}

void ItemListEditor::takeIds(const QList<quint8> &ids)
{
    // Without this, unticking the old rows would edit the new selection. With 5 ticked and the ids
    // 5 and 7 taken, unticking 5 would remove it from the new list, and only 7 would be ticked
    // again.
    disconnectTree();
    m_selection.setIds(ids);
    markSelectionInTree();
    expandCheckedCategories();
    fillSelectedList();
    updateInfo();
    connectTree();
}

void ItemListEditor::clearAll()
{
    // Emptied before the tree is unticked: the signal is still connected here, and the removals it
    // causes then find nothing to drop.
    m_selection.clear();
    markSelectionInTree();
    fillSelectedList();
    updateInfo();
}

void ItemListEditor::clearCurrent()
{
    if (m_selection.currentId() == UddSelection::kNone)
        return;
    m_selection.remove(m_selection.currentId());
    disconnectTree();
    markSelectionInTree();
    fillSelectedList();
    updateInfo();
    connectTree();
}

void ItemListEditor::moveCurrentUp()
{
    if (m_selection.currentId() == UddSelection::kNone)
        return;
    // The tree shows no order and the number of ids is unchanged, so only the list is rebuilt.
    m_selection.moveUp(m_selection.currentId());
    fillSelectedList();
}

void ItemListEditor::moveCurrentDown()
{
    if (m_selection.currentId() == UddSelection::kNone)
        return;
    m_selection.moveDown(m_selection.currentId());
    fillSelectedList();
}

void ItemListEditor::processItemClicked(QListWidgetItem *item)
{
    // A null item or a name without an id gives a negative number, which leaves no current id.
    const int id = item ? m_idOf(item->text()) : -1;
    m_selection.setCurrentId(id < 0 ? UddSelection::kNone : quint8(id));
}

void ItemListEditor::saveToFile(QWidget *dialogParent, const QString &baseName, const FileKind &kind)
{
    const auto tr = [this](const char *text) { return QCoreApplication::translate(m_context, text); };
    const QString folder = PData::getDefaultDataFolder();
    QDir().mkpath(folder);
    const QString fileName = Prompts::instance()->getSaveFileName(
        dialogParent, tr("Save file"), itemListDefaultName(folder, baseName, QDateTime::currentDateTime()),
        tr(kind.filter));
    // An empty name means the dialog was cancelled, so nothing is reported.
    if (fileName.isEmpty())
        return;
    const bool ok = writeItemListFile(m_selection.ids(), fileName);
    tell(ok, ok ? tr(kind.saved) : tr(kind.cannotSave));
}

void ItemListEditor::loadFromFile(QWidget *dialogParent, const FileKind &kind)
{
    const auto tr = [this](const char *text) { return QCoreApplication::translate(m_context, text); };
    const QString folder = PData::getDefaultDataFolder();
    QDir().mkpath(folder);
    const QString fileName = Prompts::instance()->getOpenFileName(dialogParent, tr("Open file"), folder, tr(kind.filter));
    if (fileName.isEmpty())
        return;
    // Read into a local list, so a failed read cannot disturb the selection.
    QList<quint8> ids;
    QString why;
    const bool ok = readItemListFile(fileName, &ids, &why);
    tell(ok, ok ? tr(kind.loaded) : tr(kind.cannotLoad) + QLatin1Char('\n') + why);
    if (ok)
        takeIds(ids);
    else
        selectCurrentInList();
}

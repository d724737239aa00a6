/*
 * Finds and selects tabs by text, trims stacks, fills combo boxes and makes row buttons and icons.
 * tabExists() and setCurrentTab() both rest on tabIndex(), which gives the first match or -1. No
 * function here keeps state of its own.
 */
#include "widgets/widgetfunctions.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QPixmap>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>

int tabIndex(QTabWidget *tabWidget, const QString &text)
{
    for (int i = 0; i < tabWidget->count(); ++i)
        if (tabWidget->tabText(i) == text)
            return i;
    return -1;
}

bool tabExists(QTabWidget *tabWidget, const QString &text)
{
    return tabIndex(tabWidget, text) >= 0;
}

bool isCurrentTab(QTabWidget *tabWidget, const QString &text)
{
    const int i = tabWidget->currentIndex();
    // With no current tab the index is -1, and only an empty text matches.
    return i < 0 ? text.isEmpty() : tabWidget->tabText(i) == text;
}

bool setCurrentTab(QTabWidget *tabWidget, const QString &text)
{
    const int i = tabIndex(tabWidget, text);
    if (i < 0)
        return false;
    tabWidget->setCurrentIndex(i);
    return true;
}

void removeStackedWidgetsExcept(QStackedWidget *stack, int keep)
{
    if (keep < 0 || keep >= stack->count())
        return;
    // Runs downwards because removing a page renumbers those above it: with three pages and keep
    // 1, page 2 goes, then page 0.
    for (int i = stack->count() - 1; i >= 0; --i)
        if (i != keep)
            stack->removeWidget(stack->widget(i));
}

void fillComboBox(const QStringList &items, const QString &current, QComboBox *box)
{
    box->clear();
    box->addItems(items);
    const int i = items.indexOf(current);
    if (!items.isEmpty())
        box->setCurrentIndex(i < 0 ? 0 : i);
}

void refillComboBox(const QStringList &items, QComboBox *box)
{
    // currentText() returns a copy, so the text outlives the clear() in fillComboBox().
    fillComboBox(items, box->currentText(), box);
}

QPushButton *addRowButton(QBoxLayout *row, QWidget *parent, const QString &text, const char *name)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    row->addWidget(b);
    return b;
}

QIcon cachedIcon(const QString &path)
{
    const QPixmap pixmap(path);
    return pixmap.isNull() ? QIcon() : QIcon(pixmap);
}

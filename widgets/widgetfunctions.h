#ifndef WIDGETFUNCTIONS_H
#define WIDGETFUNCTIONS_H

#include <QIcon>
#include <QString>
#include <QStringList>

class QBoxLayout;
class QComboBox;
class QPushButton;
class QWidget;
class QStackedWidget;
class QTabWidget;

// Small helpers the windows and option dialogs share. A tab is named by its visible text,
// compared exactly.
bool tabExists(QTabWidget *tabWidget, const QString &text);
bool isCurrentTab(QTabWidget *tabWidget, const QString &text);
int tabIndex(QTabWidget *tabWidget, const QString &text);
bool setCurrentTab(QTabWidget *tabWidget, const QString &text);

// Takes every page but keep out of the stack (last first); the pages are not deleted.
// A keep outside the pages changes nothing.
void removeStackedWidgetsExcept(QStackedWidget *stack, int keep);

// Fills the box and selects the first item equal to current, else the first item.
void fillComboBox(const QStringList &items, const QString &current, QComboBox *box);
// The same keeping the box's current text where the new list still holds it.
void refillComboBox(const QStringList &items, QComboBox *box);

// A button of a window's button row, named as a Designer form names it, added to the row. It
// is never a default button: Enter in the window's value boxes must not press it.
QPushButton *addRowButton(QBoxLayout *row, QWidget *parent, const QString &text, const char *name);

// A picture of the program's resources as a button icon, decoded once: a pixmap loaded from a
// file stays in the pixmap cache, and the option dialogs, built again and again, carry a dozen
// such buttons each. A picture that does not load gives a null icon.
QIcon cachedIcon(const QString &path);

#endif

#ifndef MAINWINDOWCOMMANDS_H
#define MAINWINDOWCOMMANDS_H

#include "app/mainwindow.h"

#include <QList>
#include <QStringList>

class PKernel;
class Tabs;

// One menu command: what the action runs, and for the commands that talk to the device the
// kernel operation, its completion signal and how the result is shown.
struct CommandRow
{
    const char *action;
    // The window's command; null: not in this version.
    void (MainWindow::*run)(const CommandRow &row) = nullptr;
    // Device command: the kernel's starter and completion signal.
    void (PKernel::*start)() = nullptr;
    void (PKernel::*done)(bool) = nullptr;
    // The result: a message on success, or a text tab filled with lines; a message on failure.
    const char *success = nullptr;
    const char *failure = nullptr;
    void (Tabs::*tab)(const QStringList &) = nullptr;
    QStringList (*lines)(PKernel *kernel) = nullptr;
    // Another subsystem's window the command runs; needsWindow with no window: not in this version.
    // Only a window that reports its results by info() fits the column.
    bool needsWindow = false;
    InfoDialog *(*window)(MainWindow *) = nullptr;
    // Run on the settings record before the window opens.
    void (*beforeWindow)(MainWindow *) = nullptr;
    // Page kind of the tab the command opens.
    int tabKind = 0;
};

class MainWindowCommands
{
public:
    static const QList<CommandRow> &rows();
    static const CommandRow *find(const QString &action);

private:
    // The kinds of row.
    static CommandRow message(const char *action, void (PKernel::*start)(), void (PKernel::*done)(bool),
                              const char *success, const char *failure);
    static CommandRow textTab(const char *action, void (PKernel::*start)(), void (PKernel::*done)(bool),
                              void (Tabs::*tab)(const QStringList &), QStringList (*lines)(PKernel *),
                              const char *failure);
    static CommandRow special(const char *action, void (MainWindow::*run)(const CommandRow &),
                              bool needsWindow = false, InfoDialog *(*window)(MainWindow *) = nullptr,
                              void (*before)(MainWindow *) = nullptr);
    // A command that runs a window of another subsystem; without one it is not available.
    static CommandRow dialog(const char *action, void (MainWindow::*run)(const CommandRow &),
                             InfoDialog *(*window)(MainWindow *) = nullptr, void (*before)(MainWindow *) = nullptr);
    static CommandRow page(const char *action, int kind);
    // A command of a later part of the program: not available yet.
    static CommandRow later(const char *action);
};

#endif

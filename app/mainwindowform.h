#ifndef MAINWINDOWFORM_H
#define MAINWINDOWFORM_H

#include <QHash>
#include <QList>
#include <QString>

class QAction;
class QMainWindow;
class QMenu;
class QMenuBar;
class QStatusBar;
class QToolBar;
class QVBoxLayout;
class QWidget;

// Which editions show an action; a plug-in action also needs its library file.
enum class ShowFor {
    Every,
    Nobody,
    Telv,
    NotImu,
    NotImuNorSolvane,
    InsTelvBrevant,
    InsTelv,
    RawImuEditions // TELV, INS, Brevant, Ondrel, Pelmar
};

// One action of the main window's form.
struct ActionDef
{
    const char *menu;     // object name of its menu; null: in no menu
    const char *name;     // object name; null: a separator in the menu
    const char *text;
    const char *toolTip;  // null: none of its own
    const char *shortcut; // null: none
    const char *icon;     // file under ":/main-menu/main-menu/"; null: none
    const char *toolBar;  // object name of its tool bar; null: none
    ShowFor show;
    const char *plugin;   // library that must exist under "plugins/"; null: none
};

// The actions in menu order, separators included.
const QList<ActionDef> &mainWindowActions();
// The plug-in library file of a base name ("Embedded" -> "Embedded.so" here).
QString pluginFileName(const char *baseName);
bool isShownFor(ShowFor show, int programType);

// The main window's form: its actions, menus, tool bars and status bar, built from the table.
class Ui_MainWindow
{
public:
    QWidget *centralwidget = nullptr;
    QVBoxLayout *verticalLayout = nullptr;
    QMenuBar *menuBar = nullptr;
    QMenu *menuFile = nullptr;
    QMenu *menuRun = nullptr;
    QMenu *menuParam = nullptr;
    QMenu *menuPlugins = nullptr;
    QMenu *menuConvert = nullptr;
    QMenu *menuOptions = nullptr;
    QStatusBar *statusBar = nullptr;
    QToolBar *toolBarRun = nullptr;
    QToolBar *toolBarParam = nullptr;
    QToolBar *toolBarConvert = nullptr;
    QToolBar *toolBarOptions = nullptr;

    void setupUi(QMainWindow *window);
    void retranslateUi(QMainWindow *window);

    // An action by object name; null when the form has none of that name.
    QAction *action(const QString &name) const { return m_actions.value(name); }
    const QList<QAction *> &actions() const { return m_actionList; }
    QMenu *menu(const QString &name) const;
    QToolBar *toolBar(const QString &name) const;

private:
    QHash<QString, QAction *> m_actions;
    QList<QAction *> m_actionList;
};

#endif

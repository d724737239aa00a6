#ifndef RUNVISTRELTABFORM_H
#define RUNVISTRELTABFORM_H

#include <QList>

class QAction;
class QMainWindow;
class QToolBar;
class QWidget;

// One tool-bar action of a run tab's form: object name, text, tool tip, icon resource, checkable.
struct RunTabActionDef
{
    const char *name;
    const char *text;
    const char *toolTip;
    const char *icon;
    bool checkable;
};

// The actions of a table made on a run tab, named and with their icons; texts come from
// retranslateRunTabActions.
QList<QAction *> createRunTabActions(QMainWindow *tab, const RunTabActionDef *defs, int count);
void retranslateRunTabActions(const QList<QAction *> &actions, const char *context, const RunTabActionDef *defs,
                              int count);
// The tool bar both run tabs have: fixed in the left area.
QToolBar *createRunTabToolBar(QMainWindow *tab, Qt::Orientation orientation, bool floatable);

// The run tab's form: thirteen actions on a vertical tool bar and the central widget that
// holds the views and panels.
class Ui_RunVistrelTab
{
public:
    QAction *actionStart = nullptr;
    QAction *actionStop = nullptr;
    QAction *actionRequest = nullptr;
    QAction *actionWrite = nullptr;
    QAction *actionFire = nullptr;
    QAction *actionGNSSSwitchOn = nullptr;
    QAction *actionVG3DClb = nullptr;
    QAction *actionAidingDataImitation = nullptr;
    QAction *actionOdomClb = nullptr;
    QAction *actionPPPSEED_STORE = nullptr;
    QAction *actionPPPSEED_RESTORE = nullptr;
    QAction *actionPPPSEED_CLEAR = nullptr;
    QAction *actionStopMagAutoClb = nullptr;
    QWidget *centralwidget = nullptr;
    QToolBar *toolBar = nullptr;

    void setupUi(QMainWindow *tab);
    void retranslateUi(QMainWindow *tab);
    // In the form's order of creation.
    QList<QAction *> actions() const;
};

#endif // RUNVISTRELTABFORM_H

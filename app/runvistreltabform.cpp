/*
 * Builds the run tab's actions and tool bar from one constant table, and sets their texts apart
 * from their creation so that they can be translated again later. setupUi makes the actions in
 * table order, stores them in the form's fields, puts them on the bar in the bar's own order and
 * finishes with retranslateUi. That call gets the actions back in table order from actions() and
 * pairs them with the table by index. The helpers take the table and translation context as
 * parameters, so they aren't tied to this tab.
 */
#include "app/runvistreltabform.h"

#include "app/appresources.h"

#include <QAction>
#include <QCoreApplication>
#include <QIcon>
#include <QMainWindow>
#include <QToolBar>

namespace {

// Row order is the key that ties an action to its field and its texts: setupUi's field list and
// actions() must follow it. QT_TRANSLATE_NOOP only marks a string for extraction; the lookup comes
// later, under the same context. The last value makes an action checkable, as the four whose slots
// take a bool need.
const RunTabActionDef kActions[] = {
    {"actionStart", QT_TRANSLATE_NOOP("RunVistrelTab", "Start"), QT_TRANSLATE_NOOP("RunVistrelTab", "Start"),
     ":/tabs-buttons/tabs-buttons/01-start.png", false},
    {"actionStop", QT_TRANSLATE_NOOP("RunVistrelTab", "Stop"), QT_TRANSLATE_NOOP("RunVistrelTab", "Stop"),
     ":/tabs-buttons/tabs-buttons/02-stop.png", false},
    {"actionRequest", QT_TRANSLATE_NOOP("RunVistrelTab", "Request"), QT_TRANSLATE_NOOP("RunVistrelTab", "Request"),
     ":/tabs-buttons/tabs-buttons/05-request.png", false},
    {"actionWrite", QT_TRANSLATE_NOOP("RunVistrelTab", "Write"), QT_TRANSLATE_NOOP("RunVistrelTab", "Write"),
     ":/tabs-buttons/tabs-buttons/06-write.png", true},
    {"actionFire", QT_TRANSLATE_NOOP("RunVistrelTab", "Snapshot..."), QT_TRANSLATE_NOOP("RunVistrelTab", "Snapshot..."),
     ":/tabs-buttons/tabs-buttons/07-fire.png", false},
    {"actionGNSSSwitchOn", QT_TRANSLATE_NOOP("RunVistrelTab", "GNSS Switch On/Off"),
     QT_TRANSLATE_NOOP("RunVistrelTab", "GNSS Switch On/Off imitation"), ":/tabs-buttons/tabs-buttons/14-satelliteOn.png",
     true},
    {"actionVG3DClb", QT_TRANSLATE_NOOP("RunVistrelTab", "Start/Stop VG3D Clb"),
     QT_TRANSLATE_NOOP("RunVistrelTab", "Start/Stop VG3D Clb"), ":/tabs-buttons/tabs-buttons/10-vg3d-clb.png", true},
    {"actionAidingDataImitation", QT_TRANSLATE_NOOP("RunVistrelTab", "Aiding Data Imitation"),
     QT_TRANSLATE_NOOP("RunVistrelTab", "Aiding Data Imitation"), ":/tabs-buttons/tabs-buttons/12-change-clb-type.png",
     false},
    {"actionOdomClb", QT_TRANSLATE_NOOP("RunVistrelTab", "Start/Stop Odometer Clb"),
     QT_TRANSLATE_NOOP("RunVistrelTab", "Start/Stop Odometer Clb"), ":/tabs-buttons/tabs-buttons/16-bicycle-wheel.png",
     true},
    {"actionPPPSEED_STORE", QT_TRANSLATE_NOOP("RunVistrelTab", "S"),
     QT_TRANSLATE_NOOP("RunVistrelTab", "Send PPPSEED_STORE command"), ":/button-icons/button-icons/01-down.png", false},
    {"actionPPPSEED_RESTORE", QT_TRANSLATE_NOOP("RunVistrelTab", "R"),
     QT_TRANSLATE_NOOP("RunVistrelTab", "Send PPPSEED_RESTORE command"), ":/button-icons/button-icons/02-up.png", false},
    {"actionPPPSEED_CLEAR", QT_TRANSLATE_NOOP("RunVistrelTab", "C"),
     QT_TRANSLATE_NOOP("RunVistrelTab", "Send PPPSEED_CLEAR command"), ":/button-icons/button-icons/05-clear.png", false},
    {"actionStopMagAutoClb", QT_TRANSLATE_NOOP("RunVistrelTab", "Stop MagAutoClb"),
     QT_TRANSLATE_NOOP("RunVistrelTab", "Stop MagAutoClb"), ":/tabs-buttons/tabs-buttons/17-magnetometer.png", false},
};
constexpr int kActionCount = int(sizeof kActions / sizeof kActions[0]);

} // namespace

// The result keeps the table's order, and the tab, as parent, owns the actions. They have no text
// until retranslateRunTabActions runs.
QList<QAction *> createRunTabActions(QMainWindow *tab, const RunTabActionDef *defs, int count)
{
    QList<QAction *> actions;
    for (int i = 0; i < count; ++i) {
        auto *a = new QAction(tab);
        // Qt's by-name connection matches slots such as on_actionStart_triggered against this
        // name, so renaming a row means renaming its slot.
        a->setObjectName(QString::fromLatin1(defs[i].name));
        a->setCheckable(defs[i].checkable);
        a->setIcon(resourceIcon(QString::fromLatin1(defs[i].icon)));
        actions << a;
    }
    return actions;
}

// Looks up the table's source strings, not the texts now shown, so it can run again after a
// language change. It stops at the shorter of count and the list.
void retranslateRunTabActions(const QList<QAction *> &actions, const char *context, const RunTabActionDef *defs,
                              int count)
{
    for (int i = 0; i < count && i < actions.size(); ++i) {
        actions.at(i)->setText(QCoreApplication::translate(context, defs[i].text));
        actions.at(i)->setToolTip(QCoreApplication::translate(context, defs[i].toolTip));
    }
}

// Returns an empty bar, already docked at the left and owned by the tab; the caller adds the
// actions.
QToolBar *createRunTabToolBar(QMainWindow *tab, Qt::Orientation orientation, bool floatable)
{
    auto *bar = new QToolBar(tab);
    bar->setObjectName(QStringLiteral("toolBar"));
    bar->setMovable(false);
    bar->setOrientation(orientation);
    bar->setFloatable(floatable);
    tab->addToolBar(Qt::LeftToolBarArea, bar);
    return bar;
}

void Ui_RunVistrelTab::setupUi(QMainWindow *tab)
{
    if (tab->objectName().isEmpty())
        tab->setObjectName(QStringLiteral("RunVistrelTab"));
    tab->resize(500, 400);
    // Otherwise QMainWindow's own context menu would let the operator hide the tool bar.
    tab->setContextMenuPolicy(Qt::NoContextMenu);
    const QList<QAction *> a = createRunTabActions(tab, kActions, kActionCount);
    QAction **fields[] = {&actionStart, &actionStop, &actionRequest, &actionWrite, &actionFire, &actionGNSSSwitchOn,
                         &actionVG3DClb, &actionAidingDataImitation, &actionOdomClb, &actionPPPSEED_STORE,
                         &actionPPPSEED_RESTORE, &actionPPPSEED_CLEAR, &actionStopMagAutoClb};
    // Index 7, for example, is the aiding data action and 8 the odometer in both lists. The loop
    // runs to the table's count, so a new row needs its field at the same index.
    for (int i = 0; i < kActionCount; ++i)
        *fields[i] = a.at(i);
    centralwidget = new QWidget(tab);
    centralwidget->setObjectName(QStringLiteral("centralwidget"));
    tab->setCentralWidget(centralwidget);
    toolBar = createRunTabToolBar(tab, Qt::Vertical, true);
    toolBar->addAction(actionStart);
    toolBar->addAction(actionStop);
    toolBar->addSeparator();
    // The odometer stands before the aiding data on the bar, though it is made after it.
    for (QAction *x : {actionRequest, actionWrite, actionFire, actionGNSSSwitchOn, actionVG3DClb, actionOdomClb,
                       actionAidingDataImitation, actionPPPSEED_STORE, actionPPPSEED_RESTORE, actionPPPSEED_CLEAR,
                       actionStopMagAutoClb})
        toolBar->addAction(x);
    // Must follow the filling of the fields, because actions() reads them.
    retranslateUi(tab);
}

void Ui_RunVistrelTab::retranslateUi(QMainWindow *tab)
{
    tab->setWindowTitle(QCoreApplication::translate("RunVistrelTab", "MainWindow"));
    retranslateRunTabActions(actions(), "RunVistrelTab", kActions, kActionCount);
}

// Table order, not the bar's: a swap here would give two actions each other's text and tooltip.
QList<QAction *> Ui_RunVistrelTab::actions() const
{
    return {actionStart, actionStop, actionRequest, actionWrite, actionFire, actionGNSSSwitchOn, actionVG3DClb,
            actionAidingDataImitation, actionOdomClb, actionPPPSEED_STORE, actionPPPSEED_RESTORE,
            actionPPPSEED_CLEAR, actionStopMagAutoClb};
}

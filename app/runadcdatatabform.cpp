/*
 * Builds the actions, the tool bar and a first central widget of the ADC data tab. A single table
 * describes the actions, and both setupUi() and retranslateUi() work from it, the latter also
 * serving as the last step of the set-up.
 */
#include "app/runadcdatatabform.h"

#include <QAction>
#include <QCoreApplication>
#include <QMainWindow>
#include <QToolBar>

namespace {

// The row order matters: setupUi() picks the actions by position, 0 for Start, 1 for Stop and 2
// for Write.
const RunTabActionDef kActions[] = {
    {"actionStart", QT_TRANSLATE_NOOP("RunAdcDataTab", "Start"), QT_TRANSLATE_NOOP("RunAdcDataTab", "Start"),
     ":/tabs-buttons/tabs-buttons/01-start.png", false},
    {"actionStop", QT_TRANSLATE_NOOP("RunAdcDataTab", "Stop"), QT_TRANSLATE_NOOP("RunAdcDataTab", "Stop"),
     ":/tabs-buttons/tabs-buttons/02-stop.png", false},
    {"actionWrite", QT_TRANSLATE_NOOP("RunAdcDataTab", "Write"), QT_TRANSLATE_NOOP("RunAdcDataTab", "Write"),
     ":/tabs-buttons/tabs-buttons/06-write.png", true},
};
constexpr int kActionCount = int(sizeof kActions / sizeof kActions[0]);

} // namespace

void Ui_RunAdcDataTab::setupUi(QMainWindow *tab)
{
    if (tab->objectName().isEmpty())
        tab->setObjectName(QStringLiteral("RunAdcDataTab"));
    tab->resize(222, 176);
    tab->setContextMenuPolicy(Qt::NoContextMenu);
    const QList<QAction *> a = createRunTabActions(tab, kActions, kActionCount);
    actionStart = a.at(0);
    actionStop = a.at(1);
    actionWrite = a.at(2);
    // This widget only holds the place: RunAdcDataTab puts its plot there and points centralwidget
    // at it.
    centralwidget = new QWidget(tab);
    centralwidget->setObjectName(QStringLiteral("centralwidget"));
    tab->setCentralWidget(centralwidget);
    toolBar = createRunTabToolBar(tab, Qt::Horizontal, true);
    for (QAction *x : a)
        toolBar->addAction(x);
    // Comes last because it reads the action pointers assigned above.
    retranslateUi(tab);
}

void Ui_RunAdcDataTab::retranslateUi(QMainWindow *tab)
{
    tab->setWindowTitle(QCoreApplication::translate("RunAdcDataTab", "MainWindow"));
    retranslateRunTabActions(actions(), "RunAdcDataTab", kActions, kActionCount);
}

QList<QAction *> Ui_RunAdcDataTab::actions() const
{
    // Keeps the order of kActions, which retranslateUi() passes along with this list.
    return {actionStart, actionStop, actionWrite};
}

#ifndef RUNADCDATATABFORM_H
#define RUNADCDATATABFORM_H

#include "app/runvistreltabform.h"

// The ADC data tab's form: Start, Stop and Write on a tool bar beside the plot.
class Ui_RunAdcDataTab
{
public:
    QAction *actionStart = nullptr;
    QAction *actionStop = nullptr;
    QAction *actionWrite = nullptr;
    QWidget *centralwidget = nullptr;
    QToolBar *toolBar = nullptr;

    void setupUi(QMainWindow *tab);
    void retranslateUi(QMainWindow *tab);
    QList<QAction *> actions() const;
};

#endif // RUNADCDATATABFORM_H

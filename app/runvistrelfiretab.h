#ifndef RUNVISTRELFIRETAB_H
#define RUNVISTRELFIRETAB_H

#include <QWidget>

class PKernel;
class QComboBox;
class QLabel;
class QStackedWidget;
class RunVistrelFire;

// The "Snapshots" tab: one card a snapshot, picked by its number. Cards gather across runs,
// so a number can stand in the list more than once.
class RunVistrelFireTab : public QWidget
{
    Q_OBJECT
public:
    RunVistrelFireTab(PKernel *kernel, QWidget *parent = nullptr);

    QComboBox *fireNoComboBox() const { return m_numbers; }
    QStackedWidget *fires() const { return m_fires; }
    RunVistrelFire *newestCard() const { return m_newest; }

public slots:
    // A card for the kernel's snapshot record as it is now; its picture follows 100 ms later.
    void addFire();
    void saveFire();

private:
    PKernel *m_kernel;
    QLabel *m_label;
    QComboBox *m_numbers;
    QStackedWidget *m_fires;
    RunVistrelFire *m_newest = nullptr;
};

#endif // RUNVISTRELFIRETAB_H

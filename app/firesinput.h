#ifndef FIRESINPUT_H
#define FIRESINPUT_H

#include <QDialog>

class PKernel;
class QComboBox;
class QCheckBox;
class QDialogButtonBox;
class QDoubleSpinBox;
class QTabWidget;

// The target angles of a snapshot: a heading (plus a bias in degrees or mils), a pitch and a
// roll, each wanted or not. Accepting sends them to the kernel and starts the one-second
// measurement; an unwanted target is NaN. The run tab keeps one dialog, so the values carry
// over to the next snapshot.
class FiresInput : public QDialog
{
    Q_OBJECT
public:
    FiresInput(PKernel *kernel, QWidget *parent = nullptr);

    // Before each showing: the current angles, and for the first snapshot of a run the current
    // heading as target with no bias, else the bias from the target kept to the current heading.
    void prepare();
    // ms, the longest the measurement lasts (0: its own second).
    void setMeasureBound(int ms) { m_measureBound = ms; }

    // The spin box's value converted between degrees and mils (true = to mils), rounded to the
    // new unit's decimals.
    static void convertBiasUnits(QDoubleSpinBox *spinBox, bool toMils);
    // The target heading of a heading, a bias and its unit, within [0, 360).
    static double targetHeadingOf(double heading, double bias, bool biasInMils);

public slots:
    void on_targetHeadingBiasType_currentIndexChanged(int index);
    void on_buttonBox_accepted();
    void on_FireDataInputTabWidget_currentChanged(int index);

private:
    PKernel *m_kernel;
    QTabWidget *m_tabs;
    QCheckBox *m_headingCheck;
    QDoubleSpinBox *m_heading;
    QDoubleSpinBox *m_bias;
    QComboBox *m_biasType;
    QCheckBox *m_pitchCheck;
    QDoubleSpinBox *m_pitch;
    QCheckBox *m_rollCheck;
    QDoubleSpinBox *m_roll;
    QDialogButtonBox *m_buttons;
    int m_measureBound = 0;
};

#endif // FIRESINPUT_H

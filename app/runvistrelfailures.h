#ifndef RUNVISTRELFAILURES_H
#define RUNVISTRELFAILURES_H

#include "app/runvistrelballoon.h"

#include <array>

// The balloon of the failure bits 0 to 6 of the current sample's unit status word. It also
// raises keyFailureIsDetected while a gyro or accelerometer failure lasts, unless a TELV GUI
// program's settings switch stopping on failures off.
class RunVistrelFailures : public RunVistrelBalloon
{
    Q_OBJECT
public:
    RunVistrelFailures(PKernel *kernel, QWidget *parent);

    QStringList texts() const override;

signals:
    void enableFailuresIcon(bool enable);
    void keyFailureIsDetected(ushort usw);

public slots:
    void parseFailures();
    void storeFailures();

protected:
    void storeSet() override { storeFailures(); }

private:
    std::array<bool, 7> m_stored{};
    std::array<bool, 7> m_current{};
};

#endif // RUNVISTRELFAILURES_H

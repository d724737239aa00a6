#ifndef RUNVISTRELWARNINGS_H
#define RUNVISTRELWARNINGS_H

#include "app/runvistrelballoon.h"

// The balloon of the warning bits 8 to 14 of the current sample's unit status word, the
// package reader's count of skipped bytes and the unstable state of the Seatex sentences.
class RunVistrelWarnings : public RunVistrelBalloon
{
    Q_OBJECT
public:
    RunVistrelWarnings(PKernel *kernel, QWidget *parent);

    QStringList texts() const override;

signals:
    void enableWarningsIcon(bool enable);

public slots:
    void parseWarnings();
    void storeWarnings();

protected:
    void storeSet() override { storeWarnings(); }

private:
    struct Set
    {
        QString axes;
        bool largeField = false;
        bool temperature = false;
        bool highVoltage = false;
        bool lowVoltage = false;
        QString skips;
        bool unstable = false;

        bool operator==(const Set &o) const
        {
            return axes == o.axes && largeField == o.largeField && temperature == o.temperature
                   && highVoltage == o.highVoltage && lowVoltage == o.lowVoltage && skips == o.skips
                   && unstable == o.unstable;
        }
        bool any() const
        {
            return !axes.isEmpty() || largeField || temperature || highVoltage || lowVoltage || !skips.isEmpty()
                   || unstable;
        }
    };

    Set m_stored;
    Set m_current;
};

#endif // RUNVISTRELWARNINGS_H

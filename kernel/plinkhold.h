#pragma once

#include <QObject>

// Whether a device exchange holds the kernel's link (PKernel::isDeviceBusy), told as it
// changes: the windows grey the buttons that ask the device by it. An object of its own beside
// the kernel, so that the windows' ties to it stay whatever ties to the kernel's completion
// signals come and go.
class PLinkHold : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    bool isBusy() const { return m_busy; }
    void setBusy(bool busy)
    {
        if (busy == m_busy)
            return;
        m_busy = busy;
        emit busyChanged(busy);
    }

signals:
    void busyChanged(bool busy);

private:
    bool m_busy = false;
};

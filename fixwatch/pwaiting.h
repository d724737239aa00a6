#pragma once

#include <QElapsedTimer>
#include <QObject>

namespace fixwatch {

// Lets the GUI thread wait for a completion signal, or a time limit, while its events go on
// being processed.
class PWaiting : public QObject
{
    Q_OBJECT
public:
    explicit PWaiting(QObject *parent = nullptr);

    void reset();
    void wait(int milliseconds);

    bool isWaiting() const { return waiting; }
    bool result() const { return resultFlag; }
    bool isCompleted() const { return completed; }

public slots:
    void completeProcess(bool result);

private:
    bool waiting = false;
    bool resultFlag = false;
    bool completed = false;
    QElapsedTimer clock;
};

} // namespace fixwatch

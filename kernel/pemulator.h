#pragma once

#include <QString>
#include <QThread>

class PKernel;

// Replays a recording as if the device sent it, in its own thread. The kernel makes one with
// itself as parent and keeps it for its lifetime; the replay itself is not built in yet.
class PEmulator : public QThread
{
    Q_OBJECT
public:
    explicit PEmulator(QObject *kernel);
    ~PEmulator() override;

    PKernel *kernel() const { return m_kernel; }

signals:
    void startedEmulation();

private:
    PKernel *m_kernel = nullptr;
    QString m_fileName;
    QString m_basePath;
};

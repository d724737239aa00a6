#pragma once

#include <QObject>

// The host-side magnetometer calibration. One exists per kernel, made by the kernel's
// constructor as its child; the calibration run itself is not built in yet.
class PMagFieldClb : public QObject
{
    Q_OBJECT
public:
    explicit PMagFieldClb(QObject *parent = nullptr);
    ~PMagFieldClb() override;
};

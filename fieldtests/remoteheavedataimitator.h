#pragma once

#include <QObject>
#include <QString>

class PKernel;

// Sends the device the text commands that set the X, Y and Z values of its remote heave
// settings, into flash or into RAM: one command line per call, no reply awaited.
class RemoteHeaveDataImitator : public QObject
{
    Q_OBJECT
public:
    RemoteHeaveDataImitator(PKernel *kernel, QObject *parent = nullptr);

    // "01.50" for 1.5, "-00.25" for -0.25: two decimals, at least five characters.
    static QString valueText(double value);
    // The device checks this code in every command; it is a program setting, not a constant.
    static int defaultAccessCode() { return 2580; }
    int accessCode() const;

public slots:
    bool setX_Flash(double value);
    bool setY_Flash(double value);
    bool setZ_Flash(double value);
    bool setX_RAM(double value);
    bool setY_RAM(double value);
    bool setZ_RAM(double value);

private:
    bool send(const char *prefix, double value);

    PKernel *m_kernel;
};

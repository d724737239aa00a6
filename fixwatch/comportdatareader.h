#pragma once

#include "fixwatch/idatareader.h"

namespace fixwatch {

class PSerial;

// Passes on, in the GUI thread, every chunk the serial thread reads.
class ComPortDataReader : public IDataReader
{
    Q_OBJECT
public:
    ComPortDataReader(PSerial *serial, QObject *parent = nullptr);

private slots:
    void receiveData(QByteArray data);

private:
    PSerial *serial;
};

} // namespace fixwatch

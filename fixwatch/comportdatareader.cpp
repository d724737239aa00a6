/*
 * Relays each chunk from the serial object's signal to dataIsRead; MainWindow::takeChunksRead
 * delivers at once those still queued for this object.
 */
#include "fixwatch/comportdatareader.h"

#include "fixwatch/pserial.h"

namespace fixwatch {

ComPortDataReader::ComPortDataReader(PSerial *serial, QObject *parent)
    : IDataReader(parent)
    , serial(serial)
{
    connect(serial, &PSerial::serialReceived, this, &ComPortDataReader::receiveData);
}

void ComPortDataReader::receiveData(QByteArray data)
{
    emit dataIsRead(data);
}

} // namespace fixwatch

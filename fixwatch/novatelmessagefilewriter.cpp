/*
 * Binds the shared recorder to the .gps extension and hands each frame it is shown to writeMessage
 * unchanged.
 */
#include "fixwatch/novatelmessagefilewriter.h"

namespace fixwatch {

const char *const NovatelMessageFileWriter::extension = ".gps";

NovatelMessageFileWriter::NovatelMessageFileWriter(QObject *parent)
    : MessageFileWriter(QLatin1String(extension), parent)
{
}

void NovatelMessageFileWriter::showBinaryMessage(const QByteArray &message)
{
    writeMessage(message);
}

} // namespace fixwatch

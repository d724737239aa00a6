/*
 * Records Hemisphere frames: the presenter calls showBinaryMessage through the view interface, and
 * each frame goes unchanged to the base class's writeMessage.
 */
#include "fixwatch/hemispheremessagefilewriter.h"

namespace fixwatch {

const char *const HemisphereMessageFileWriter::extension = ".hsp";

HemisphereMessageFileWriter::HemisphereMessageFileWriter(QObject *parent)
    : MessageFileWriter(QLatin1String(extension), parent)
{
}

void HemisphereMessageFileWriter::showBinaryMessage(const QByteArray &message)
{
    writeMessage(message);
}

} // namespace fixwatch

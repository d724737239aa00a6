/*
 * Hands binary messages unchanged to the base class's writeMessage, and formats checksum
 * statistics as text lines for a separate file. A statistics line is written only while that file
 * is open, and closeFiles runs the base class's closing before closing it.
 */
#include "fixwatch/ubloxmessagefilewriter.h"

#include <QDateTime>
#include <QTextStream>

namespace fixwatch {

const char *const UbloxMessageFileWriter::extension = ".ubx";

UbloxMessageFileWriter::UbloxMessageFileWriter(QObject *parent)
    : MessageFileWriter(QLatin1String(extension), parent)
{
}

void UbloxMessageFileWriter::showBinaryMessage(const QByteArray &message)
{
    writeMessage(message);
}

QString UbloxMessageFileWriter::checksumErrorsLine(quint32 checksumErrors, quint64 rawxCount,
                                                   quint64 sfrbxCount, quint64 rawxBadCount,
                                                   quint64 sfrbxBadCount, qint64 elapsedMs)
{
    // The arg calls bind tighter than +, so each fills the lowest marker left in its own literal:
    // counts 12 and 1 give "UBX_RXM_RAWX : 12 (bad-1) ".
    return QStringLiteral("CS Errors: ") + QString::number(checksumErrors)
           + QStringLiteral("  UBX_RXM_RAWX : %1 (bad-%2) ").arg(rawxCount).arg(rawxBadCount)
           + QStringLiteral("  UBX_RXM_SFRBX: %1 (bad-%2) ").arg(sfrbxCount).arg(sfrbxBadCount)
           + QStringLiteral(" Time elapsed: %1 ms").arg(elapsedMs);
}

QString UbloxMessageFileWriter::checksumErrorsFileName() const
{
    // Local time to the second, so two calls within one second give the same name.
    return directory + QStringLiteral("/CS_Errors-")
           + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-HH-mm-ss"))
           + QStringLiteral(".txt");
}

void UbloxMessageFileWriter::showChecksumErrors(quint32 checksumErrors, quint64 rawxCount,
                                                quint64 sfrbxCount, quint64 rawxBadCount,
                                                quint64 sfrbxBadCount)
{
    if (!checksumErrorsFile.isOpen())
        return;
    QTextStream out(&checksumErrorsFile);
    // elapsed() is undefined on a timer that was never started, hence the 0.
    out << checksumErrorsLine(checksumErrors, rawxCount, sfrbxCount, rawxBadCount, sfrbxBadCount,
                              recordingTime.isValid() ? recordingTime.elapsed() : 0)
        << '\n';
}

void UbloxMessageFileWriter::closeFiles()
{
    MessageFileWriter::closeFiles();
    // Does nothing if the file is not open.
    checksumErrorsFile.close();
}

} // namespace fixwatch

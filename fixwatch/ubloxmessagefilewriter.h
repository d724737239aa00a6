#pragma once

#include "fixwatch/iubloxmessageparserview.h"
#include "fixwatch/messagefilewriter.h"

namespace fixwatch {

// Records validated u-blox RXM-RAWX and RXM-SFRBX frames, back to back, into ".ubx" files.
// It can also format the parser's checksum statistics as a line of a statistics file; the
// reader never opens that file, so those lines go nowhere unless a caller opens it.
class UbloxMessageFileWriter : public MessageFileWriter, public IUbloxMessageParserView
{
    Q_OBJECT
public:
    explicit UbloxMessageFileWriter(QObject *parent = nullptr);

    static const char *const extension;

    void showBinaryMessage(const QByteArray &message) override;
    void showChecksumErrors(quint32 checksumErrors, quint64 rawxCount, quint64 sfrbxCount,
                            quint64 rawxBadCount, quint64 sfrbxBadCount) override;

    // The statistics line, without its line feed.
    static QString checksumErrorsLine(quint32 checksumErrors, quint64 rawxCount, quint64 sfrbxCount,
                                      quint64 rawxBadCount, quint64 sfrbxBadCount, qint64 elapsedMs);
    // The name the statistics file would get in the current folder at this moment.
    QString checksumErrorsFileName() const;

protected:
    void closeFiles() override;

private:
    QFile checksumErrorsFile;
    QElapsedTimer recordingTime;
};

} // namespace fixwatch

#pragma once

#include "fixwatch/inovatelmessageparserview.h"
#include "fixwatch/messagefilewriter.h"

namespace fixwatch {

// Records validated Novatel frames, back to back, into ".gps" files.
class NovatelMessageFileWriter : public MessageFileWriter, public INovatelMessageParserView
{
    Q_OBJECT
public:
    explicit NovatelMessageFileWriter(QObject *parent = nullptr);

    static const char *const extension;

    void showBinaryMessage(const QByteArray &message) override;
};

} // namespace fixwatch

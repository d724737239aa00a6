#pragma once

#include "fixwatch/ihemispheremessageparserview.h"
#include "fixwatch/messagefilewriter.h"

namespace fixwatch {

// Records validated Hemisphere frames, back to back, into ".hsp" files.
class HemisphereMessageFileWriter : public MessageFileWriter, public IHemisphereMessageParserView
{
    Q_OBJECT
public:
    explicit HemisphereMessageFileWriter(QObject *parent = nullptr);

    static const char *const extension;

    void showBinaryMessage(const QByteArray &message) override;
};

} // namespace fixwatch

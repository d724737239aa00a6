#pragma once

#include <QByteArray>

namespace fixwatch {

// A receiver of validated Ublox frames; the presenter does not own its views.
class IUbloxMessageParserView
{
public:
    virtual void showBinaryMessage(const QByteArray &message) = 0;
    virtual void showChecksumErrors(quint32 checksumErrors, quint64 rawxCount, quint64 sfrbxCount,
                                    quint64 rawxBadCount, quint64 sfrbxBadCount) = 0;

protected:
    ~IUbloxMessageParserView() = default;
};

} // namespace fixwatch

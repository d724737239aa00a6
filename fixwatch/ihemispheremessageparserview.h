#pragma once

#include <QByteArray>

namespace fixwatch {

// A receiver of validated Hemisphere frames; the presenter does not own its views.
class IHemisphereMessageParserView
{
public:
    virtual void showBinaryMessage(const QByteArray &message) = 0;

protected:
    ~IHemisphereMessageParserView() = default;
};

} // namespace fixwatch

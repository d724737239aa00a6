#pragma once

#include <QByteArray>

namespace fixwatch {

// A receiver of validated Novatel frames; the presenter does not own its views.
class INovatelMessageParserView
{
public:
    virtual void showBinaryMessage(const QByteArray &message) = 0;

protected:
    ~INovatelMessageParserView() = default;
};

} // namespace fixwatch

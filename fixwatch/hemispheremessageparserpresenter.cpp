#include "fixwatch/hemispheremessageparserpresenter.h"

#include "fixwatch/hemispherebinarymessageparser.h"
#include "fixwatch/ihemispheremessageparserview.h"

namespace fixwatch {

HemisphereMessageParserPresenter::HemisphereMessageParserPresenter(HemisphereBinaryMessageParser *parser, QObject *parent)
    : QObject(parent)
    , parser(parser)
{
    connect(parser, &HemisphereBinaryMessageParser::parsingProcessIsFinished, this,
            &HemisphereMessageParserPresenter::parsingProcessIsFinished);
}

void HemisphereMessageParserPresenter::attachView(IHemisphereMessageParserView *view)
{
    if (view && !views.contains(view))
        views.append(view);
}

void HemisphereMessageParserPresenter::parsingProcessIsFinished()
{
    // A shared copy: a view that hands a chunk back to the parser cannot pull the frame away
    // from the views after it.
    const QByteArray frame = parser->lastMessage();
    for (IHemisphereMessageParserView *view : views)
        view->showBinaryMessage(frame);
}

} // namespace fixwatch

#include "fixwatch/novatelmessageparserpresenter.h"

#include "fixwatch/novatelbinarymessageparser.h"
#include "fixwatch/inovatelmessageparserview.h"

namespace fixwatch {

NovatelMessageParserPresenter::NovatelMessageParserPresenter(NovatelBinaryMessageParser *parser, QObject *parent)
    : QObject(parent)
    , parser(parser)
{
    connect(parser, &NovatelBinaryMessageParser::parsingProcessIsFinished, this,
            &NovatelMessageParserPresenter::parsingProcessIsFinished);
}

void NovatelMessageParserPresenter::attachView(INovatelMessageParserView *view)
{
    if (view && !views.contains(view))
        views.append(view);
}

void NovatelMessageParserPresenter::parsingProcessIsFinished()
{
    // A shared copy: a view that hands a chunk back to the parser cannot pull the frame away
    // from the views after it.
    const QByteArray frame = parser->lastMessage();
    for (INovatelMessageParserView *view : views)
        view->showBinaryMessage(frame);
}

} // namespace fixwatch

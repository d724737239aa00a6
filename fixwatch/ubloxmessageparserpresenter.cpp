#include "fixwatch/ubloxmessageparserpresenter.h"

#include "fixwatch/ubloxbinarymessageparser.h"
#include "fixwatch/iubloxmessageparserview.h"

namespace fixwatch {

UbloxMessageParserPresenter::UbloxMessageParserPresenter(UbloxBinaryMessageParser *parser, QObject *parent)
    : QObject(parent)
    , parser(parser)
{
    connect(parser, &UbloxBinaryMessageParser::parsingProcessIsFinished, this,
            &UbloxMessageParserPresenter::parsingProcessIsFinished);
}

void UbloxMessageParserPresenter::attachView(IUbloxMessageParserView *view)
{
    if (view && !views.contains(view))
        views.append(view);
}

void UbloxMessageParserPresenter::parsingProcessIsFinished()
{
    // A shared copy: a view that hands a chunk back to the parser cannot pull the frame away
    // from the views after it.
    const QByteArray frame = parser->lastMessage();
    for (IUbloxMessageParserView *view : views)
        view->showBinaryMessage(frame);
}

} // namespace fixwatch

#pragma once

#include <QList>
#include <QObject>

namespace fixwatch {

class UbloxBinaryMessageParser;
class IUbloxMessageParserView;

// Hands every frame its parser validates to the attached views, in attach order.
class UbloxMessageParserPresenter : public QObject
{
    Q_OBJECT
public:
    UbloxMessageParserPresenter(UbloxBinaryMessageParser *parser, QObject *parent = nullptr);

    void attachView(IUbloxMessageParserView *view);

private slots:
    void parsingProcessIsFinished();

private:
    QList<IUbloxMessageParserView *> views;
    UbloxBinaryMessageParser *parser;
};

} // namespace fixwatch

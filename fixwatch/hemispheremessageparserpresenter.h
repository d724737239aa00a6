#pragma once

#include <QList>
#include <QObject>

namespace fixwatch {

class HemisphereBinaryMessageParser;
class IHemisphereMessageParserView;

// Hands every frame its parser validates to the attached views, in attach order.
class HemisphereMessageParserPresenter : public QObject
{
    Q_OBJECT
public:
    HemisphereMessageParserPresenter(HemisphereBinaryMessageParser *parser, QObject *parent = nullptr);

    void attachView(IHemisphereMessageParserView *view);

private slots:
    void parsingProcessIsFinished();

private:
    QList<IHemisphereMessageParserView *> views;
    HemisphereBinaryMessageParser *parser;
};

} // namespace fixwatch

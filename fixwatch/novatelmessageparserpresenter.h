#pragma once

#include <QList>
#include <QObject>

namespace fixwatch {

class NovatelBinaryMessageParser;
class INovatelMessageParserView;

// Hands every frame its parser validates to the attached views, in attach order.
class NovatelMessageParserPresenter : public QObject
{
    Q_OBJECT
public:
    NovatelMessageParserPresenter(NovatelBinaryMessageParser *parser, QObject *parent = nullptr);

    void attachView(INovatelMessageParserView *view);

private slots:
    void parsingProcessIsFinished();

private:
    QList<INovatelMessageParserView *> views;
    NovatelBinaryMessageParser *parser;
};

} // namespace fixwatch

#pragma once

#include <QList>
#include <QMetaObject>

namespace fixwatch {

class BinaryMessageParser;
class IDataReader;

// Feeds every chunk of one byte source to the parsers added, in the order added.
class ParserConnector
{
public:
    explicit ParserConnector(IDataReader *source);
    ~ParserConnector();
    ParserConnector(const ParserConnector &) = delete;
    ParserConnector &operator=(const ParserConnector &) = delete;

    void addParser(BinaryMessageParser *parser);
    void removeParser(BinaryMessageParser *parser);
    QList<BinaryMessageParser *> parserList() const { return parsers; }

private:
    IDataReader *source;
    QList<BinaryMessageParser *> parsers;
    QList<QMetaObject::Connection> connections;
};

} // namespace fixwatch

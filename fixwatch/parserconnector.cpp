/*
 * Connects one reader's dataIsRead signal to each added parser and keeps the connection handles
 * for undoing. The two lists run in parallel: connections[i] belongs to parsers[i], so both must
 * change together.
 */
#include "fixwatch/parserconnector.h"

#include "fixwatch/binarymessageparser.h"
#include "fixwatch/idatareader.h"

#include <QObject>

namespace fixwatch {

ParserConnector::ParserConnector(IDataReader *source)
    : source(source)
{
}

ParserConnector::~ParserConnector()
{
    for (const QMetaObject::Connection &c : std::as_const(connections))
        QObject::disconnect(c);
}

void ParserConnector::addParser(BinaryMessageParser *parser)
{
    // A second connection would feed the same parser every chunk twice.
    if (!parser || parsers.lastIndexOf(parser) >= 0)
        return;
    parsers.append(parser);
    connections.append(QObject::connect(source, &IDataReader::dataIsRead, parser,
                                        &BinaryMessageParser::parseBinaryMessage));
}

void ParserConnector::removeParser(BinaryMessageParser *parser)
{
    const int i = parsers.indexOf(parser);
    if (i < 0)
        return;
    parsers.removeAt(i);
    QObject::disconnect(connections.takeAt(i));
}

} // namespace fixwatch

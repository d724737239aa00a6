#pragma once

// The check the three GNSS reader parsers share: the frames passed on do not depend on how the
// stream is cut, the checksum errors neither, and every frame passed on is whole by its own
// length field (wholeFrame says what that is for the family).

#include "fuzz/fuzzsupport.h"

#include <QObject>

namespace fuzz {

template<typename Parser>
QList<QByteArray> gnssFrames(const QList<QByteArray> &parts, quint32 *checksumErrors)
{
    Parser parser;
    QList<QByteArray> frames;
    QObject::connect(&parser, &Parser::parsingProcessIsFinished, &parser,
                     [&frames, &parser] { frames.append(parser.lastMessage()); });
    for (const QByteArray &part : parts)
        parser.parseBinaryMessage(part);
    *checksumErrors = parser.checksumErrorCount();
    return frames;
}

template<typename Parser, typename Whole>
int checkGnssParser(const uint8_t *data, size_t size, Whole wholeFrame)
{
    Input in(data, size);
    const quint8 seed = in.u8();
    const QByteArray stream = in.rest();
    quint32 errorsWhole = 0;
    quint32 errorsCut = 0;
    const QList<QByteArray> whole = gnssFrames<Parser>({stream}, &errorsWhole);
    const QList<QByteArray> cut = gnssFrames<Parser>(chunks(stream, seed), &errorsCut);
    check(whole == cut, "the frames do not depend on the cutting");
    check(errorsWhole == errorsCut, "the checksum errors do not depend on the cutting");
    for (const QByteArray &frame : whole)
        check(wholeFrame(frame), "a frame is whole by its own length field");
    return 0;
}

inline int wordAt(const QByteArray &b, int at)
{
    return b.size() > at + 1 ? int(quint8(b.at(at))) | (int(quint8(b.at(at + 1))) << 8) : -1;
}

} // namespace fuzz

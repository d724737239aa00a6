#pragma once

// Feeds a byte stream to a fresh parser in several cuttings and collects what it passes on.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QRandomGenerator>

namespace gnsstest {

// Ways of cutting one stream into chunks; every way must give the same frames.
inline QList<QList<QByteArray>> cuttings(const QByteArray &stream, quint32 seed = 1234)
{
    QList<QList<QByteArray>> ways;
    ways.append({stream});
    if (stream.size() <= 2000) {
        // Two chunks, cut at every position (an empty first or last chunk included).
        for (int cut = 0; cut <= stream.size(); ++cut)
            ways.append({stream.left(cut), stream.mid(cut)});
        QList<QByteArray> single;
        for (char c : stream)
            single.append(QByteArray(1, c));
        ways.append(single);
    }
    QRandomGenerator random(seed);
    QList<QByteArray> pieces;
    for (int at = 0; at < stream.size();) {
        const int n = int(random.bounded(1, 600));
        pieces.append(stream.mid(at, n));
        at += n;
    }
    ways.append(pieces);
    return ways;
}

// Runs one cutting through a fresh parser; the frame is taken while the signal is delivered.
template<typename Parser, typename Inspect>
void feed(const QList<QByteArray> &chunks, Inspect inspect)
{
    Parser parser;
    QList<QByteArray> frames;
    QObject::connect(&parser, &Parser::parsingProcessIsFinished,
                     [&]() { frames.append(parser.lastMessage()); });
    for (const QByteArray &chunk : chunks)
        parser.parseBinaryMessage(chunk);
    inspect(parser, frames);
}

} // namespace gnsstest

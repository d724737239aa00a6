#pragma once

// Feeds a byte stream to a fresh parser in several cuttings and collects what it passes on.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QRandomGenerator>
#include <QStringList>
#include <QTest>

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

// Feeds every cutting of the stream to a fresh parser. The test fails at the first cutting whose
// frames, or whose counts as countsOf reads them off the parser, are not the expected ones.
template<typename Parser, typename CountsOf>
void expectInEveryCutting(const QByteArray &stream, const QList<QByteArray> &expected,
                          const QList<quint64> &counts, CountsOf countsOf)
{
    const auto ways = cuttings(stream);
    for (int w = 0; w < ways.size(); ++w) {
        feed<Parser>(ways[w], [&](const Parser &parser, const QList<QByteArray> &got) {
            const QList<quint64> have = countsOf(parser);
            if (got != expected || have != counts) {
                QStringList numbers;
                for (quint64 n : have)
                    numbers << QString::number(n);
                QFAIL(qPrintable(QStringLiteral("cutting %1 of %2: %3 frames, counts %4")
                                     .arg(w)
                                     .arg(ways.size())
                                     .arg(got.size())
                                     .arg(numbers.join(QLatin1Char(' ')))));
            }
        });
        if (QTest::currentTestFailed())
            return;
    }
}

// The same for a parser whose only count is its checksum errors.
template<typename Parser>
void expectInEveryCutting(const QByteArray &stream, const QList<QByteArray> &expected, quint32 checksumErrors)
{
    expectInEveryCutting<Parser>(stream, expected, {checksumErrors}, [](const Parser &parser) {
        return QList<quint64>{parser.checksumErrorCount()};
    });
}

} // namespace gnsstest

#pragma once

// The check the three GNSS reader parsers share. On the input, and on the input cut into
// pieces of line noise with a good frame planted behind each: the frames passed on and the
// checksum errors do not depend on how the stream is cut, and every frame passed on is whole by
// its own length field and passes its check. Every planted frame comes out, but for one that a
// frame passing its check takes in (starting before it and reaching into it, or lying inside
// it). A good frame behind the whole input comes out by its own last byte, two more frames
// behind it; once finish() has run, nothing is held.
//
// A planted frame is known by its bytes, so no two planted frames are alike: with copies alike,
// a copy rightly taken in would take the credit of another that came back, and that one the
// blame. The frame behind the whole input is made unlike anything the input holds, as far as
// a few tries go; a copy of a planted frame in the line noise cannot be told from it.

#include "fuzz/fuzzsupport.h"

#include "fixwatch/binarymessageparser.h"

#include <QObject>
#include <QPair>
#include <QSet>

#include <utility>

namespace fuzz {

// What the check needs to know of a family, written apart from the parser.
struct GnssFamily
{
    // The size of a frame of the family whose check passes at s[at ..], or 0.
    int (*passingAt)(const QByteArray &s, int at);
    // A frame the parser passes on, around the body given.
    QByteArray (*goodFrame)(const QByteArray &body);
    // Whether a good frame is of a kind the parser passes on (every kind when null).
    bool (*kindPassedOn)(const QByteArray &frame) = nullptr;
};

struct GnssRun
{
    QList<QByteArray> frames;
    quint32 checksumErrors = 0;
};

template<typename Parser>
GnssRun gnssFrames(const QList<QByteArray> &parts)
{
    Parser parser;
    GnssRun run;
    QObject::connect(&parser, &Parser::parsingProcessIsFinished, &parser,
                     [&run, &parser] { run.frames.append(parser.lastMessage()); });
    for (const QByteArray &part : parts)
        parser.parseBinaryMessage(part);
    run.checksumErrors = parser.checksumErrorCount();
    return run;
}

// Whether a frame passing its check takes in the frame of `size` bytes at `at`: one that starts
// before it and reaches into it, or one that lies inside it.
inline bool takenIn(const GnssFamily &family, const QByteArray &stream, int at, int size)
{
    const int from = qMax(0, at - fixwatch::BinaryMessageParser::maxFrameSize);
    for (int q = from; q < at + size; ++q) {
        if (q == at)
            continue;
        const int n = family.passingAt(stream, q);
        if (n > 0 && (q < at ? q + n > at : q + n <= at + size))
            return true;
    }
    return false;
}

template<typename Parser>
GnssRun checkCuttings(const GnssFamily &family, const QByteArray &stream, quint8 seed)
{
    const GnssRun whole = gnssFrames<Parser>({stream});
    const GnssRun cut = gnssFrames<Parser>(chunks(stream, seed));
    check(whole.frames == cut.frames, "the frames do not depend on the cutting");
    check(whole.checksumErrors == cut.checksumErrors, "the checksum errors do not depend on the cutting");
    for (const QByteArray &frame : whole.frames) {
        check(family.passingAt(frame, 0) == frame.size(), "a frame passed on is whole and passes its check");
        check(!family.kindPassedOn || family.kindPassedOn(frame), "a frame passed on is of a kind passed on");
    }
    return whole;
}

template<typename Parser>
void checkPlantedFrames(const GnssFamily &family, const QByteArray &input, quint8 seed)
{
    QByteArray stream;
    QList<QPair<int, QByteArray>> planted;
    QSet<QByteArray> plantedBefore;
    quint16 number = 0;
    for (const QByteArray &noise : chunks(input, seed, 48)) {
        stream += noise;
        const QByteArray body = noise.left(noise.size() % 24);
        QByteArray frame = family.goodFrame(body);
        // Pieces alike plant frames alike: a later one carries a running number behind its body.
        while (plantedBefore.contains(frame)) {
            ++number;
            frame = family.goodFrame(body + char(number & 0xFF) + char(number >> 8));
        }
        plantedBefore.insert(frame);
        planted.append({int(stream.size()), frame});
        stream += frame;
    }
    const GnssRun run = checkCuttings<Parser>(family, stream, seed ^ 0x5A);
    QSet<QByteArray> given;
    for (const QByteArray &f : run.frames)
        given.insert(f);
    for (const auto &p : std::as_const(planted))
        check(given.contains(p.second) || takenIn(family, stream, p.first, int(p.second.size())),
              "a good frame behind line noise is found");
}

template<typename Parser>
void checkFrameAfterInput(const GnssFamily &family, const QByteArray &input, quint8 seed)
{
    // A body of no sync byte of any family: no frame starts inside the frame. Two of its bytes
    // are changed until the stream holds no other copy of the frame that could come back in its
    // place.
    QByteArray body(60, '\0');
    for (int i = 0; i < body.size(); ++i)
        body[i] = char(0x30 + (i * 7 + seed) % 16);
    const QByteArray first = body;
    QByteArray frame;
    QByteArray next;
    QByteArray stream;
    for (int variant = 0; variant < 256; ++variant) {
        body[2] = char(0x30 + (first.at(2) - 0x30 + variant % 16) % 16);
        body[3] = char(0x30 + (first.at(3) - 0x30 + variant / 16) % 16);
        frame = family.goodFrame(body);
        QByteArray nextBody = body;
        nextBody[1] = char(nextBody.at(1) ^ 0x01);
        next = family.goodFrame(nextBody);
        stream = input + frame + next + next;
        if (stream.indexOf(frame) == input.size() && stream.indexOf(frame, input.size() + 1) < 0)
            break;
    }
    Parser parser;
    QList<QByteArray> frames;
    QObject::connect(&parser, &Parser::parsingProcessIsFinished, &parser,
                     [&frames, &parser] { frames.append(parser.lastMessage()); });
    for (const QByteArray &part : chunks(stream, seed ^ 0xA5))
        parser.parseBinaryMessage(part);
    check(frames.contains(frame) || takenIn(family, stream, int(input.size()), int(frame.size())),
          "a good frame behind any input comes out within two frames");
    parser.finish();
    check(parser.heldBytes() == 0, "nothing held once the stream ends");
}

template<typename Parser>
int checkGnssParser(const uint8_t *data, size_t size, const GnssFamily &family)
{
    Input in(data, size);
    const quint8 seed = in.u8();
    const QByteArray stream = in.rest();
    checkCuttings<Parser>(family, stream, seed);
    checkPlantedFrames<Parser>(family, stream, seed);
    checkFrameAfterInput<Parser>(family, stream, seed);
    return 0;
}

inline int wordAt(const QByteArray &b, int at)
{
    return b.size() > at + 1 ? int(quint8(b.at(at))) | (int(quint8(b.at(at + 1))) << 8) : -1;
}

} // namespace fuzz

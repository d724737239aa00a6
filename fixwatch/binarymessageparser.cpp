#include "fixwatch/binarymessageparser.h"

#include <cstring>

namespace fixwatch {

namespace {
// Chunks are taken in slices, so that what is held beside a large chunk stays near the
// largest frame.
constexpr qsizetype kSlice = 64 * 1024;
} // namespace

BinaryMessageParser::BinaryMessageParser(const quint8 *sync, int length, QObject *parent)
    : QObject(parent)
    , syncBytes(sync)
    , syncLength(length)
{
}

void BinaryMessageParser::parseBinaryMessage(QByteArray chunk)
{
    pendingChunks.append({chunk, false});
    if (isParsing)
        return;
    isParsing = true;
    while (!pendingChunks.isEmpty()) {
        const Pending next = pendingChunks.takeFirst();
        if (next.finish) {
            run(true);
            continue;
        }
        for (qsizetype i = 0; i < next.chunk.size(); i += kSlice) {
            append(next.chunk.constData() + i, qMin(kSlice, next.chunk.size() - i));
            run(false);
        }
    }
    isParsing = false;
}

void BinaryMessageParser::finish()
{
    if (isParsing) {
        pendingChunks.append({QByteArray(), true});
        return;
    }
    isParsing = true;
    run(true);
    isParsing = false;
    // A receiver may have handed in chunks while the last frames went out.
    if (!pendingChunks.isEmpty())
        parseBinaryMessage(QByteArray());
}

void BinaryMessageParser::takeFrame(const char *frame, int size)
{
    passOn(frame, size);
}

void BinaryMessageParser::countFailure(const char *, int)
{
    ++checksumErrors;
}

void BinaryMessageParser::passOn(const char *frame, int size)
{
    message = QByteArray(frame, size);
    emit parsingProcessIsFinished();
}

void BinaryMessageParser::append(const char *p, qsizetype n)
{
    const qint64 at = windowEnd();
    window.append(p, n);
    quint32 *out = checks.grow(n);
    runChecks(reinterpret_cast<const uchar *>(p), n, at, out[-1], out);
    work += quint64(n);
}

void BinaryMessageParser::trimWindow()
{
    const qint64 dead = cursor - base;
    if (!windowTrimDue(dead, windowEnd() - cursor))
        return;
    window.remove(0, dead);
    checks.trim(dead);
    base = cursor;
}

int BinaryMessageParser::headerAt(qint64 start, qint64 limit) const
{
    const qint64 have = limit - start + 1;
    if (std::memcmp(ptr(start), syncBytes, size_t(qMin<qint64>(have, syncLength))) != 0)
        return kNoFrame;
    if (have < syncLength)
        return kSizeOpen;
    const int size = frameSize(reinterpret_cast<const uchar *>(ptr(start)), have);
    // A frame too long to count is none a receiver sends.
    return size > maxFrameSize ? kNoFrame : size;
}

void BinaryMessageParser::findHeaders()
{
    qint64 h = qMax(headerScan, cursor);
    const qint64 end = windowEnd();
    while (h < end) {
        const void *hit = std::memchr(ptr(h), syncBytes[0], size_t(end - h));
        if (!hit) {
            work += quint64(end - h);
            h = end;
            break;
        }
        const qint64 at = h + (static_cast<const char *>(hit) - ptr(h));
        work += quint64(at - h + 1);
        h = at;
        const int size = headerAt(at, end - 1);
        // The header is not all here yet; no frame behind it can end before its header does.
        if (size == kSizeOpen)
            break;
        ++h;
        if (size == kNoFrame)
            continue;
        headers.push({at, at + size - 1});
    }
    headerScan = h;
}

BinaryMessageParser::Verdict BinaryMessageParser::judge(qint64 start, qint64 limit, int *size)
{
    ++work;
    const int s = headerAt(start, limit);
    if (s == kNoFrame)
        return Verdict::Fails;
    if (s == kSizeOpen || start + s - 1 > limit)
        return Verdict::Open;
    *size = s;
    return checkHolds(start, s) ? Verdict::Passes : Verdict::FailsCheck;
}

void BinaryMessageParser::walk(qint64 limit, qint64 openBefore)
{
    const qint64 end = qMin(windowEnd(), limit + 1);
    while (cursor < end) {
        // Bytes that cannot start a frame are passed over in one run.
        const void *hit = std::memchr(ptr(cursor), syncBytes[0], size_t(end - cursor));
        const qint64 found = hit ? cursor + (static_cast<const char *>(hit) - ptr(cursor)) : end;
        if (found != cursor) {
            work += quint64(found - cursor);
            cursor = found;
            continue;
        }
        int size = 0;
        Verdict verdict = judge(cursor, limit, &size);
        if (verdict == Verdict::Open) {
            if (cursor >= openBefore)
                return;
            // A frame passing its check ended inside it, or no more bytes will come.
            verdict = Verdict::Fails;
        }
        const qint64 from = cursor;
        if (verdict == Verdict::Passes) {
            cursor += size;
            takeFrame(ptr(from), size);
            continue;
        }
        if (verdict == Verdict::FailsCheck)
            countFailure(ptr(from), size);
        ++cursor;
    }
}

void BinaryMessageParser::run(bool ending)
{
    findHeaders();
    // Frames passing their check, in the order their last bytes came: each one that lies
    // inside a start still open takes the place of that start.
    FrameEnd h;
    while (headers.popDueBefore(windowEnd(), &h)) {
        ++work;
        if (h.start < cursor || !checkHolds(h.start, int(h.end - h.start + 1)))
            continue;
        walk(h.end, -1);
        if (cursor <= h.start)
            walk(h.end, h.start);
    }
    walk(windowEnd() - 1, ending ? windowEnd() : -1);
    if (ending) {
        headers.clear();
        headerScan = windowEnd();
    }
    trimWindow();
}

} // namespace fixwatch

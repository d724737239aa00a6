#include "link/windowpackageparser.h"


WindowPackageParser::WindowPackageParser(QObject *parent)
    : BinaryPackageParser(parent)
{
}

void WindowPackageParser::reset()
{
    // The bytes held are counted as skipped here (the pending count covers them).
    BinaryPackageParser::reset();
    if (m_running) {
        // From inside a receiver: the search drops what had come by the package's moment and
        // searches what came after it afresh.
        m_resetInRun = true;
        return;
    }
    dropWindow(windowEnd());
}

void WindowPackageParser::dropWindow(qint64 from)
{
    m_window.resize(0);
    m_base = from;
    m_cursor = from;
    m_headerScan = from;
    m_clock = from - 1;
    m_headers.clear();
    m_pending = 0;
    m_state = 0;
    trimmed(-1);
    windowDropped();
}

void WindowPackageParser::append(const char *p, qsizetype n)
{
    m_window.append(p, n);
    appended(p, n);
    m_work += quint64(n);
}

void WindowPackageParser::trimWindow()
{
    const qint64 dead = m_cursor - m_base;
    if (!windowTrimDue(dead, windowEnd() - m_cursor))
        return;
    m_window.remove(0, dead);
    trimmed(dead);
    m_base = m_cursor;
}

void WindowPackageParser::addHeader(qint64 start, qint64 end)
{
    m_headers.push({start, end});
}

bool WindowPackageParser::walk(qint64 limit, qint64 openBefore)
{
    const qint64 end = qMin(windowEnd(), limit + 1);
    while (m_cursor < end) {
        // Bytes that start nothing are passed over in one run.
        const qint64 from = m_cursor;
        const qint64 found = findStart(from, end);
        if (found != from) {
            m_counters.bytesSkipped += quint64(found - from);
            m_work += quint64(found - from);
            m_clock = qMax(m_clock, found - 1);
            m_cursor = found;
            continue;
        }
        qint64 decidedAt = 0;
        int size = 0;
        ++m_work;
        Verdict verdict = judge(from, limit, &decidedAt, &size);
        if (verdict == Verdict::Open) {
            if (from >= openBefore)
                return true;
            // A package passing its check ended inside it: it is no package.
            verdict = Verdict::Fails;
            decidedAt = limit;
        }
        m_clock = qMax(m_clock, decidedAt);
        if (verdict != Verdict::Passes) {
            ++m_counters.bytesSkipped;
            m_cursor = from + 1;
            if (verdict == Verdict::FailsSum) {
                ++m_counters.sumErrors;
                failedCheck(from, size);
                if (m_resetInRun)
                    return false;
            }
            continue;
        }
        m_cursor = from + size;
        // Held, byte by byte, at the package's moment: the package and what came behind it.
        m_pending = quint64(m_clock + 1 - from);
        emitPackage(take(from, size));
        if (m_resetInRun)
            return false;
    }
    return true;
}

void WindowPackageParser::run(bool ending)
{
    m_running = true;
    for (;;) {
        findHeaders();
        bool settled = true;
        // Packages passing their check, in the order their last bytes came: each one that lies
        // inside a start still open takes the place of that start.
        FrameEnd h;
        while (settled && m_headers.popDueBefore(windowEnd(), &h)) {
            ++m_work;
            if (h.start < m_cursor || !packageHolds(h.start, int(h.end - h.start + 1)))
                continue;
            settled = walk(h.end, -1) && (m_cursor > h.start ? true : walk(h.end, h.start));
        }
        if (settled)
            settled = walk(windowEnd() - 1, ending ? windowEnd() : -1);
        if (settled)
            break;
        // A receiver reset the parser: what came after the package's moment comes afresh.
        m_resetInRun = false;
        const qint64 from = qMax(m_clock + 1, m_cursor);
        const QByteArray rest = m_window.mid(from - m_base);
        dropWindow(from);
        append(rest.constData(), rest.size());
    }
    m_running = false;
    if (ending) {
        m_headers.clear();
        m_headerScan = qMax(m_headerScan, windowEnd());
    }
    m_pending = quint64(windowEnd() - m_cursor);
    trimWindow();
    m_state = m_cursor == windowEnd() ? 0 : openState(m_cursor);
}

void WindowPackageParser::parse(const QByteArray &chunk)
{
    m_counters.bytesReceived += quint64(chunk.size());
    // A receiver that feeds us from inside the signal: its bytes come behind the ones being
    // searched.
    if (m_running) {
        m_later += chunk;
        return;
    }
    // Fed in slices, so that what is held beside a large chunk stays near the largest package.
    constexpr qsizetype kSlice = 64 * 1024;
    QByteArray bytes = chunk;
    while (!bytes.isEmpty()) {
        for (qsizetype i = 0; i < bytes.size(); i += kSlice) {
            append(bytes.constData() + i, qMin(kSlice, bytes.size() - i));
            run(false);
        }
        bytes.clear();
        bytes.swap(m_later);
    }
}

void WindowPackageParser::finish()
{
    if (m_running)
        return;
    run(true);
}

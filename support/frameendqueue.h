#pragma once

#include <QtGlobal>

#include <algorithm>
#include <deque>
#include <vector>

// What a stream parser waits on, each due at a stream position (the last byte of a frame, the
// byte that will tell more of a start), taken in the order of those positions and by their
// first byte (T::start) where two are due together, so that each is judged once, when its
// byte has come. What a stream's parser finds mostly falls due in the order it is found: that
// waits in a plain queue, the rest in a heap, so crafted headers of one length cost no more
// than a clean stream's.
template<typename T, qint64 T::*Due>
class DueQueue
{
public:
    void push(const T &t)
    {
        if (inOrder.empty() || later(t, inOrder.back())) {
            inOrder.push_back(t);
        } else {
            outOfOrder.push_back(t);
            std::push_heap(outOfOrder.begin(), outOfOrder.end(), later);
        }
    }

    // Takes the first one due, when it is due before `limit`.
    bool popDueBefore(qint64 limit, T *t)
    {
        const bool fromQueue = !inOrder.empty() && (outOfOrder.empty() || later(outOfOrder.front(), inOrder.front()));
        const T *first = fromQueue ? &inOrder.front() : outOfOrder.empty() ? nullptr : &outOfOrder.front();
        if (!first || (*first).*Due >= limit)
            return false;
        *t = *first;
        if (fromQueue) {
            inOrder.pop_front();
        } else {
            std::pop_heap(outOfOrder.begin(), outOfOrder.end(), later);
            outOfOrder.pop_back();
        }
        return true;
    }

    void clear()
    {
        inOrder.clear();
        outOfOrder.clear();
    }

private:
    static bool later(const T &a, const T &b) { return a.*Due != b.*Due ? a.*Due > b.*Due : a.start > b.start; }

    std::deque<T> inOrder;
    std::vector<T> outOfOrder;
};

// The frames a parser has seen headers of, by the position of their last bytes.
struct FrameEnd
{
    qint64 start;
    qint64 end; // stream position of its last byte
};
using FrameEndQueue = DueQueue<FrameEnd, &FrameEnd::end>;

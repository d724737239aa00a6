/*
 * Hands frames back in the order Later sets, from two stores. A frame later than the queue's tail
 * joins that sorted queue, any other goes to the heap, and popping takes the earlier of the two
 * fronts.
 */
#include "support/frameendqueue.h"

#include <algorithm>

void FrameEndQueue::push(qint64 start, qint64 end)
{
    const Frame frame{start, end};
    if (inOrder.empty() || Later()(frame, inOrder.back())) {
        inOrder.push_back(frame);
    } else {
        outOfOrder.push_back(frame);
        std::push_heap(outOfOrder.begin(), outOfOrder.end(), Later());
    }
}

bool FrameEndQueue::popEndingBefore(qint64 limit, Frame *frame)
{
    const bool fromQueue = !inOrder.empty() && (outOfOrder.empty() || Later()(outOfOrder.front(), inOrder.front()));
    const Frame *first = fromQueue ? &inOrder.front() : outOfOrder.empty() ? nullptr : &outOfOrder.front();
    // A frame ending exactly at limit stays stored, and *frame is left as it was.
    if (!first || first->end >= limit)
        return false;
    *frame = *first;
    if (fromQueue) {
        inOrder.pop_front();
    } else {
        std::pop_heap(outOfOrder.begin(), outOfOrder.end(), Later());
        outOfOrder.pop_back();
    }
    return true;
}

void FrameEndQueue::clear()
{
    inOrder.clear();
    outOfOrder.clear();
}

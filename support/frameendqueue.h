#pragma once

#include <QtGlobal>

#include <deque>
#include <vector>

// The frames a stream parser has seen headers of, taken in the order their last bytes come
// (and by their first byte where two end together), so that each is judged once, at its own
// last byte. Frames of one stream mostly end in the order they start: those wait in a plain
// queue, the others in a heap, so crafted headers of one length cost no more than a clean
// stream's.
class FrameEndQueue
{
public:
    struct Frame
    {
        qint64 start;
        qint64 end; // stream position of its last byte
    };

    void push(qint64 start, qint64 end);
    // Takes the frame that ends first, when it ends before `limit`.
    bool popEndingBefore(qint64 limit, Frame *frame);
    void clear();

private:
    struct Later
    {
        bool operator()(const Frame &a, const Frame &b) const
        {
            return a.end != b.end ? a.end > b.end : a.start > b.start;
        }
    };

    std::deque<Frame> inOrder;
    std::vector<Frame> outOfOrder;
};

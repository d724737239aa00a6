#ifndef VAPKCONTENTFLAGS_H
#define VAPKCONTENTFLAGS_H

#include <QtCore/QVector>
#include <QtCore/QtGlobal>

// Which item groups the last selectable data packet carried: flag k for item kind k
// (3 high-rate gyro, 2 high-rate accelerometer, 1 USW and Vinp, 0 temperature).
struct VapkContentFlags
{
    static constexpr int kCount = 4;

    quint8 flags[kCount] = {};

    void reset()
    {
        for (quint8 &f : flags)
            f = 0;
    }

    void setFromItemKinds(const QVector<int> &kinds)
    {
        reset();
        for (int k : kinds)
            if (k >= 0 && k < kCount)
                flags[k] = 1;
    }
};

#endif // VAPKCONTENTFLAGS_H

#pragma once
// Blending of premultiplied 32-bit pixels, rounded as the painter's own blending rounds, for the
// code that paints straight into an image's bits.

#include <QtGlobal>

// Each channel of a premultiplied pixel times a / 255, rounded.
inline quint32 pixelByteMul(quint32 x, quint32 a)
{
    quint32 t = (x & 0xff00ff) * a;
    t = (t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8;
    t &= 0xff00ff;
    x = ((x >> 8) & 0xff00ff) * a;
    x = x + ((x >> 8) & 0xff00ff) + 0x800080;
    x &= 0xff00ff00;
    return x | t;
}

// The source over the destination, both premultiplied.
inline quint32 pixelOver(quint32 src, quint32 dst)
{
    return src + pixelByteMul(dst, 255 - (src >> 24));
}

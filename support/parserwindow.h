#pragma once

#include <QtGlobal>

#include <vector>

// What the stream parsers that keep the bytes not settled yet in a window share.

// The running sum of n bytes going on from `sum`, wrapping at the width of T: out[i] is the sum
// after p[i].
template<typename T, typename Out>
void runningSums(T sum, const char *p, qsizetype n, Out *out)
{
    for (qsizetype i = 0; i < n; ++i)
        out[i] = sum = T(sum + quint8(p[i]));
}

// A running value over the bytes of a parser's window, for checks that cost one step whatever
// a package's length: [i] is the value over the window's bytes before index i.
template<typename T>
class WindowFold
{
public:
    T operator[](size_t i) const { return m_values[i]; }
    // Room for the values after n more bytes; the one before them is at [-1].
    T *grow(qsizetype n)
    {
        const size_t first = m_values.size();
        m_values.resize(first + size_t(n));
        return m_values.data() + first;
    }
    // The running sum of the bytes, wrapping at the width of T.
    void addSums(const char *p, qsizetype n)
    {
        T *out = grow(n);
        runningSums(out[-1], p, n, out);
    }
    // The running exclusive or of the bytes.
    void addXors(const char *p, qsizetype n)
    {
        T *out = grow(n);
        T x = out[-1];
        for (qsizetype i = 0; i < n; ++i)
            out[i] = x = T(x ^ quint8(p[i]));
    }
    // The window lost its first `dead` bytes, or all of them (dead < 0).
    void trim(qsizetype dead)
    {
        if (dead < 0)
            m_values.assign(1, T(0));
        else
            m_values.erase(m_values.begin(), m_values.begin() + dead);
    }

private:
    std::vector<T> m_values{T(0)};
};

// Whether a window whose first `settled` bytes are settled and whose other `held` bytes are not
// drops the settled ones now. Only once they outweigh what is held, so that bytes fed one by one
// behind a long open start do not move the window at each byte.
inline bool windowTrimDue(qint64 settled, qint64 held)
{
    return settled != 0 && (settled >= 4096 || held == 0) && settled >= held;
}

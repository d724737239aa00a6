#include "plugins/common/matrix.h"

#include <cmath>
#include <utility>

namespace {

// Indices are 16-bit in the device software these results are compared with.
constexpr int kMaxOrder = 65535;

// Rows of one length, within the index range; an empty matrix passes.
bool wellFormed(const TMatrix &a)
{
    if (a.size() > kMaxOrder)
        return false;
    const int cols = a.isEmpty() ? 0 : int(a.first().size());
    if (cols > kMaxOrder)
        return false;
    for (const TVector &row : a)
        if (row.size() != cols)
            return false;
    return true;
}

int columns(const TMatrix &a)
{
    return a.isEmpty() ? 0 : int(a.first().size());
}

bool square(const TMatrix &a)
{
    return !a.isEmpty() && wellFormed(a) && a.size() == columns(a);
}

// Reduces m by one order per pass, multiplying the pivots into the result.
double determinantByElimination(TMatrix m)
{
    double d = 1.0;
    for (;;) {
        const int n = int(m.size()) - 1;
        if (n == 0)
            return d * m[0][0];
        if (m[0][0] == 0.0) {
            int i = 1;
            while (i <= n && m[i][0] == 0.0)
                ++i;
            if (i > n)
                return 0.0;
            std::swap(m[0], m[i]);
            d = -d;
        }
        d *= m[0][0];
        const double r = 1.0 / m[0][0];
        TMatrix s(n, TVector(n));
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                const double from = m[i + 1][j + 1];
                double v = from - m[i + 1][0] * m[0][j + 1] * r;
                if (std::fabs(v) < 1e-10 * std::fabs(from))
                    v = 0.0;
                s[i][j] = v;
            }
        m = std::move(s);
    }
}

TMatrix minorOf(const TMatrix &a, int row, int col)
{
    const int n = int(a.size());
    TMatrix m;
    m.reserve(n - 1);
    for (int i = 0; i < n; ++i) {
        if (i == row)
            continue;
        TVector r;
        r.reserve(n - 1);
        for (int j = 0; j < n; ++j)
            if (j != col)
                r.append(a[i][j]);
        m.append(r);
    }
    return m;
}

} // namespace

void CreateVector(int n, TVector &v)
{
    v = TVector(qMax(0, n), 0.0);
}

void CreateMatrix(int rows, int cols, TMatrix &m)
{
    if (rows <= 0 || cols <= 0) {
        m = TMatrix();
        return;
    }
    m = TMatrix(rows, TVector(cols, 0.0));
}

void TransposeMatrix(const TMatrix &a, TMatrix &result)
{
    if (!wellFormed(a))
        return;
    if (a.isEmpty()) {
        result = a;
        return;
    }
    TMatrix t;
    CreateMatrix(columns(a), int(a.size()), t);
    for (int i = 0; i < a.size(); ++i)
        for (int j = 0; j < columns(a); ++j)
            t[j][i] = a[i][j];
    result = t;
}

void ScaleMatrix(const TMatrix &a, TMatrix &result, double x)
{
    if (a.isEmpty() || !wellFormed(a))
        return;
    TMatrix s = a;
    for (TVector &row : s)
        for (double &v : row)
            v *= x;
    result = s;
}

void MultiplyMatrix(const TMatrix &a, const TMatrix &b, TMatrix &result)
{
    if (a.isEmpty() || b.isEmpty() || !wellFormed(a) || !wellFormed(b) || columns(a) != b.size()
        || columns(b) == 0)
        return;
    TMatrix p;
    CreateMatrix(int(a.size()), columns(b), p);
    for (int i = 0; i < a.size(); ++i)
        for (int j = 0; j < columns(b); ++j) {
            double sum = 0.0;
            for (int k = 0; k < b.size(); ++k)
                sum += a[i][k] * b[k][j];
            p[i][j] = sum;
        }
    result = p;
}

double Determinant(const TMatrix &a)
{
    if (!square(a))
        return 0.0;
    return determinantByElimination(a);
}

void InverseMatrix(const TMatrix &a, TMatrix &result)
{
    if (!square(a))
        return;
    const double d = Determinant(a);
    if (d == 0.0)
        return;
    const int n = int(a.size());
    TMatrix inv;
    CreateMatrix(n, n, inv);
    if (n == 1) {
        inv[0][0] = 1.0 / d;
    } else {
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                const double cofactor = Determinant(minorOf(a, i, j));
                inv[j][i] = ((i + j) % 2 ? -cofactor : cofactor) / d;
            }
    }
    result = inv;
}

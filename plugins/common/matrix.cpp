/*
 * The operations that take a matrix check its shape first and assign any output last, so a refused
 * input leaves that output untouched. Transpose, scale and product pass through PMatrix and back.
 * The determinant is eliminated here on a copy, and the inverse calls it once for the whole matrix
 * and, from order 2 up, once per cofactor.
 */
#include "plugins/common/matrix.h"

#include "support/pmatrix.h"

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
        // A zero pivot is exchanged for the first lower row with a nonzero entry in column 0,
        // which flips the sign. Rows (0, 2) and (3, 4) are swapped, so d is -1, then -3 with the
        // pivot, and the last pass returns -3 * 2 = -6.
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
                // The bound follows the entry before the subtraction: 1.0 less 0.99999999999
                // leaves about 1e-11 and becomes 0. Where from is 0 the bound is 0 too, and v is
                // kept.
                if (std::fabs(v) < 1e-10 * std::fabs(from))
                    v = 0.0;
                s[i][j] = v;
            }
        m = std::move(s);
    }
}

// The matrix arithmetic is the program's own (PMatrix); these carry the plug-ins' row-of-rows
// form to it and back.
PMatrix toPMatrix(const TMatrix &a)
{
    PMatrix m(int(a.size()), columns(a));
    for (int i = 0; i < m.rows(); ++i)
        for (int j = 0; j < m.cols(); ++j)
            m(i, j) = a[i][j];
    return m;
}

TMatrix fromPMatrix(const PMatrix &m)
{
    TMatrix a;
    CreateMatrix(m.rows(), m.cols(), a);
    // Runs to a.size(), not m.rows(): CreateMatrix makes no rows at all when m has no columns.
    for (int i = 0; i < a.size(); ++i)
        for (int j = 0; j < m.cols(); ++j)
            a[i][j] = m(i, j);
    return a;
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
    result = a.isEmpty() ? a : fromPMatrix(toPMatrix(a).transposed());
}

void ScaleMatrix(const TMatrix &a, TMatrix &result, double x)
{
    if (a.isEmpty() || !wellFormed(a))
        return;
    // Rows without columns stay as they are: there is nothing in them to scale.
    result = columns(a) == 0 ? a : fromPMatrix(toPMatrix(a) * x);
}

void MultiplyMatrix(const TMatrix &a, const TMatrix &b, TMatrix &result)
{
    if (a.isEmpty() || b.isEmpty() || !wellFormed(a) || !wellFormed(b) || columns(a) != b.size()
        || columns(b) == 0)
        return;
    result = fromPMatrix(toPMatrix(a) * toPMatrix(b));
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
    const PMatrix m = toPMatrix(a);
    TMatrix inv;
    CreateMatrix(n, n, inv);
    // Order 1 stands apart because its cofactor is 1, while Determinant gives 0 for an empty
    // matrix.
    if (n == 1) {
        inv[0][0] = 1.0 / d;
    } else {
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                const double cofactor = Determinant(fromPMatrix(m.minor(i, j)));
                // Swapped indices transpose the cofactors. For rows (1, 2) and (3, 4), d is -2; i
                // = 0, j = 1 has minor 3, so inv[1][0] = -3 / -2 = 1.5.
                inv[j][i] = ((i + j) % 2 ? -cofactor : cofactor) / d;
            }
    }
    result = inv;
}

/*
 * Holds and computes with small matrices of doubles kept row by row in one vector. The sized
 * constructors fix the counts and zero the elements before values are copied in; matrix arithmetic
 * then goes through element access, which checks both indices. Compound operators change their
 * target, and the free operators apply them to a copy. Division multiplies by the inverse, and
 * inversion asks the determinant first, which recurses over minors. A matrix without an inverse
 * comes back as zeros, so a caller who must tell has to check.
 */
#include "pmatrix.h"

#include <QDebug>
#include <QString>
#include <QStringList>

#include <cmath>
#include <limits>
#include <utility>

PMatrix::PMatrix() = default;

// A negative count becomes 0: PMatrix(-2, 3) is empty, with 0 rows and 3 columns.
PMatrix::PMatrix(int rows, int cols)
    : rowCount(rows > 0 ? rows : 0), colCount(cols > 0 ? cols : 0)
{
    allocate();
}

// values must hold rows * cols floats, row by row; null leaves the zeros of allocate().
PMatrix::PMatrix(int rows, int cols, const float *values)
    : PMatrix(rows, cols)
{
    if (values)
        for (size_t i = 0; i < data.size(); ++i)
            data[i] = values[i];
}

PMatrix::PMatrix(int rows, int cols, const double *values)
    : PMatrix(rows, cols)
{
    if (values)
        for (size_t i = 0; i < data.size(); ++i)
            data[i] = values[i];
}

PMatrix::PMatrix(const PMatrix &other)
    : rowCount(other.rowCount), colCount(other.colCount), data(other.data)
{
}

PMatrix::~PMatrix()
{
    release();
}

void PMatrix::allocate()
{
    // The product is formed in size_t, as two large counts could overflow an int.
    data.assign(rowCount && colCount ? size_t(rowCount) * size_t(colCount) : 0, 0.0);
}

void PMatrix::release()
{
    data.clear();
    data.shrink_to_fit();
    rowCount = colCount = 0;
}

bool PMatrix::isEmpty() const
{
    return !hasStorage() || rowCount == 0 || colCount == 0;
}

double &PMatrix::outsideElement()
{
    Q_ASSERT_X(false, "PMatrix", "element outside the matrix");
    // Cleared on every call, so a value written through an earlier outside access is not read
    // back.
    outside = 0.0;
    return outside;
}

double PMatrix::outsideValue()
{
    Q_ASSERT_X(false, "PMatrix", "element outside the matrix");
    return 0.0;
}

PMatrix &PMatrix::setZero()
{
    std::fill(data.begin(), data.end(), 0.0);
    return *this;
}

PMatrix &PMatrix::setIdentity()
{
    setZero();
    for (int i = 0; i < rowCount && i < colCount; ++i)
        (*this)(i, i) = 1.0;
    return *this;
}

// Elements off the diagonal stay. values must hold as many floats as the smaller count: 2 for a
// 2x3 matrix.
void PMatrix::setDiagonal(const float *values)
{
    if (!values)
        return;
    for (int i = 0; i < rowCount && i < colCount; ++i)
        (*this)(i, i) = values[i];
}

bool PMatrix::operator==(const PMatrix &other) const
{
    // Two empty matrices compare unequal, as does a matrix holding a NaN with itself.
    if (isEmpty() || other.isEmpty())
        return false;
    if (rowCount != other.rowCount || colCount != other.colCount)
        return false;
    for (size_t i = 0; i < data.size(); ++i)
        if (!(data[i] == other.data[i]))
            return false;
    return true;
}

PMatrix &PMatrix::operator=(const PMatrix &other)
{
    // Equal elements need no copy. Empty matrices never compare equal, so their counts are still
    // taken over.
    if (this == &other || *this == other)
        return *this;
    rowCount = other.rowCount;
    colCount = other.colCount;
    data = other.data;
    return *this;
}

PMatrix &PMatrix::operator+=(double v)
{
    for (double &x : data)
        x += v;
    return *this;
}

PMatrix &PMatrix::operator-=(double v)
{
    for (double &x : data)
        x -= v;
    return *this;
}

PMatrix &PMatrix::operator*=(double v)
{
    for (double &x : data)
        x *= v;
    return *this;
}

PMatrix &PMatrix::operator/=(double v)
{
    for (double &x : data)
        x /= v;
    return *this;
}

PMatrix &PMatrix::operator+=(const PMatrix &b)
{
    // Only too few rows or columns are refused. Of a larger b the top left part counts: a 2x2
    // target takes (0, 0) to (1, 1) of a 3x3 b.
    if (b.rowCount < rowCount || b.colCount < colCount) {
        Q_ASSERT_X(false, "PMatrix::operator+=", "counts do not match");
        return *this;
    }
    for (int i = 0; i < rowCount; ++i)
        for (int j = 0; j < colCount; ++j)
            (*this)(i, j) += b(i, j);
    return *this;
}

PMatrix &PMatrix::operator-=(const PMatrix &b)
{
    if (b.rowCount < rowCount || b.colCount < colCount) {
        Q_ASSERT_X(false, "PMatrix::operator-=", "counts do not match");
        return *this;
    }
    for (int i = 0; i < rowCount; ++i)
        for (int j = 0; j < colCount; ++j)
            (*this)(i, j) -= b(i, j);
    return *this;
}

PMatrix &PMatrix::operator*=(const PMatrix &b)
{
    if (b.rowCount < colCount) {
        Q_ASSERT_X(false, "PMatrix::operator*=", "counts do not match");
        return *this;
    }
    // Collected apart, because each target row is read once per column of b and b may be the
    // target itself. The target takes b's column count: 2x3 times 3x1 gives 2x1.
    PMatrix result(rowCount, b.colCount);
    for (int i = 0; i < rowCount; ++i)
        for (int j = 0; j < b.colCount; ++j) {
            double sum = 0.0;
            for (int k = 0; k < colCount; ++k)
                sum += (*this)(i, k) * b(k, j);
            result(i, j) = sum;
        }
    *this = result;
    return *this;
}

PMatrix &PMatrix::operator/=(const PMatrix &b)
{
    return *this *= b.inverted();
}

// a arrives by value, so the caller's operand stays as it was.
PMatrix operator+(PMatrix a, double v) { return a += v; }
PMatrix operator-(PMatrix a, double v) { return a -= v; }
PMatrix operator*(PMatrix a, double v) { return a *= v; }
PMatrix operator/(PMatrix a, double v) { return a /= v; }
PMatrix operator+(PMatrix a, const PMatrix &b) { return a += b; }
PMatrix operator-(PMatrix a, const PMatrix &b) { return a -= b; }
PMatrix operator*(PMatrix a, const PMatrix &b) { return a *= b; }
PMatrix operator/(PMatrix a, const PMatrix &b) { return a /= b; }

PMatrix PMatrix::transposed() const
{
    PMatrix t(colCount, rowCount);
    for (int i = 0; i < rowCount; ++i)
        for (int j = 0; j < colCount; ++j)
            t(j, i) = (*this)(i, j);
    return t;
}

void PMatrix::transpose()
{
    *this = transposed();
}

PMatrix PMatrix::minor(int row, int col) const
{
    if (!inside(row, col))
        return PMatrix();
    PMatrix m(rowCount - 1, colCount - 1);
    // mi and mj count kept rows and columns only: with row 1 of 3 left out, rows 0 and 2 land in 0
    // and 1.
    int mi = 0;
    for (int i = 0; i < rowCount; ++i) {
        if (i == row)
            continue;
        int mj = 0;
        for (int j = 0; j < colCount; ++j) {
            if (j == col)
                continue;
            m(mi, mj++) = (*this)(i, j);
        }
        ++mi;
    }
    return m;
}

double PMatrix::determinant() const
{
    if (rowCount != colCount || rowCount == 0 || !hasStorage())
        return 0.0;
    if (rowCount == 1)
        return (*this)(0, 0);
    if (rowCount == 2)
        return (*this)(0, 0) * (*this)(1, 1) - (*this)(0, 1) * (*this)(1, 0);
    // Expands along the first row with alternating signs: rows (2 0 1), (0 3 0), (1 0 1) give 6 -
    // 0 + (-3) = 3. The work grows with the factorial of the size.
    double det = 0.0;
    for (int i = 0; i < colCount; ++i) {
        const double term = (*this)(0, i) * minor(0, i).determinant();
        det += (i % 2) ? -term : term;
    }
    return det;
}

PMatrix PMatrix::inverted() const
{
    PMatrix result(rowCount, colCount);
    if (rowCount != colCount || rowCount == 0 || !hasStorage() || determinant() == 0.0)
        return result;
    const int n = rowCount;
    if (n == 1) {
        result(0, 0) = 1.0 / (*this)(0, 0);
        return result;
    }
    if (n == 2) {
        // Rows (4 7), (2 6) have determinant 10 and give (0.6 -0.7), (-0.2 0.4).
        const double f = 1.0 / determinant();
        result(0, 0) = (*this)(1, 1) * f;
        result(0, 1) = -(*this)(0, 1) * f;
        result(1, 0) = -(*this)(1, 0) * f;
        result(1, 1) = (*this)(0, 0) * f;
        return result;
    }
    // Gauss-Jordan: each row step on w is repeated on result, so once w is the identity, result is
    // the inverse.
    PMatrix w(*this);
    result.setIdentity();
    auto swapRows = [n](PMatrix &m, int a, int b) {
        for (int c = 0; c < n; ++c)
            std::swap(m(a, c), m(b, c));
    };
    for (int j = 0; j < n; ++j) {
        // The pivot divides below, so it cannot be 0. Only lower rows are searched; those above
        // already served earlier columns.
        if (w(j, j) == 0.0) {
            int k = j + 1;
            while (k < n && w(k, j) == 0.0)
                ++k;
            if (k == n)                    // no usable pivot: treated as singular
                return PMatrix(rowCount, colCount);
            swapRows(w, j, k);
            swapRows(result, j, k);
        }
        for (int k = 0; k < n; ++k) {
            if (k == j) {
                // Copied first, since the loop overwrites w(j, j) while later columns still need
                // the divisor.
                const double c = w(j, j);
                for (int col = 0; col < n; ++col) {
                    w(j, col) /= c;
                    result(j, col) /= c;
                }
            } else if (w(k, j) != 0.0) {
                // Rows above j meet the pivot unscaled, rows below meet it as 1; dividing by w(j,
                // j) suits both.
                const double f = -w(k, j) / w(j, j);
                for (int col = 0; col < n; ++col) {
                    w(k, col) += f * w(j, col);
                    result(k, col) += f * result(j, col);
                }
            }
        }
    }
    return result;
}

void PMatrix::invert()
{
    *this = inverted();
}

// Angles are in degrees. On a column vector roll acts first, then pitch, then heading; heading 90
// alone turns (1, 0, 0) into (0, 1, 0).
PMatrix PMatrix::rotation(double heading, double pitch, double roll)
{
    const double h = heading * 3.141592653589793 / 180;
    const double p = pitch * 3.141592653589793 / 180;
    const double r = roll * 3.141592653589793 / 180;
    const double rz[9] = {std::cos(h), -std::sin(h), 0, std::sin(h), std::cos(h), 0, 0, 0, 1};
    const double rx[9] = {1, 0, 0, 0, std::cos(p), -std::sin(p), 0, std::sin(p), std::cos(p)};
    const double ry[9] = {std::cos(r), 0, std::sin(r), 0, 1, 0, -std::sin(r), 0, std::cos(r)};
    return (PMatrix(3, 3, rz) * PMatrix(3, 3, rx)) * PMatrix(3, 3, ry);
}

// Householder reflections give q * r equal to this matrix, r upper triangular up to rounding. q
// and r must be two objects, and q not this matrix, as it is overwritten before r is copied.
void PMatrix::qrDecomposition(PMatrix &q, PMatrix &r) const
{
    if (isEmpty() || rowCount != colCount) {
        Q_ASSERT_X(false, "PMatrix::qrDecomposition", "needs a square matrix");
        return;
    }
    q = PMatrix(rowCount, colCount);
    q.setIdentity();
    r = *this;
    for (int i = 0; i < rowCount - 1; ++i) {
        PMatrix x(rowCount, 1);
        for (int j = i; j < rowCount; ++j)
            x(j, 0) = r(j, i);
        double alpha = 0.0;
        for (int j = 0; j < rowCount; ++j)
            alpha += x(j, 0) * x(j, 0);
        alpha = std::sqrt(alpha);
        PMatrix u(x);
        // A column (3, 4) has alpha 5 and u = (8, 4); the reflection makes it (-5, 0).
        u(i, 0) += alpha;
        double norm = 0.0;
        for (int j = 0; j < rowCount; ++j)
            norm += u(j, 0) * u(j, 0);
        norm = std::sqrt(norm);
        // Nothing to reflect: the column is zero from row i down, or only its diagonal is set and
        // negative. Dividing by norm would give NaN.
        if (norm == 0.0)
            continue;
        const PMatrix v = u / norm;
        r = r - v * ((r.transposed() * v) * 2.0).transposed();
        q = q - ((q * v) * 2.0) * v.transposed();
    }
}

void PMatrix::print(int precision, char format) const
{
    if (isEmpty()) {
        qDebug() << "[]";
        return;
    }
    for (int i = 0; i < rowCount; ++i) {
        QString line;
        for (int j = 0; j < colCount; ++j)
            line += QStringLiteral("%1 ").arg((*this)(i, j), 0, format, precision);
        qDebug() << line.trimmed();
    }
    qDebug() << "";
}

bool finiteAsFloats(const PMatrix &m)
{
    // Written as a negated <= so that NaN, which fails every comparison, is refused too. An empty
    // matrix passes.
    for (int i = 0; i < m.rows(); ++i)
        for (int j = 0; j < m.cols(); ++j)
            if (!(std::fabs(m(i, j)) <= double(std::numeric_limits<float>::max())))
                return false;
    return true;
}

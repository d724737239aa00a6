#ifndef PMATRIX_H
#define PMATRIX_H

#include <cstddef>
#include <vector>

// Small dense matrix of doubles with value semantics: calibration and alignment matrices,
// sensor vectors, fits. Nothing here is tuned for large matrices.
//
// Counts that do not match leave the target unchanged (and assert in debug builds);
// element access outside the matrix never touches memory outside it.
class PMatrix
{
public:
    PMatrix();
    PMatrix(int rows, int cols);
    PMatrix(int rows, int cols, const float *values);
    PMatrix(int rows, int cols, const double *values);
    PMatrix(const PMatrix &other);
    ~PMatrix();

    int rows() const { return rowCount; }
    int cols() const { return colCount; }
    bool isEmpty() const;

    // Inline: the calibration of every sample reads a few hundred elements.
    double &operator()(int row, int col)
    {
        return inside(row, col) ? data[std::size_t(row) * colCount + col] : outsideElement();
    }
    double operator()(int row, int col) const
    {
        return inside(row, col) ? data[std::size_t(row) * colCount + col] : outsideValue();
    }
    double &at(int row, int col) { return (*this)(row, col); }
    double at(int row, int col) const { return (*this)(row, col); }

    PMatrix &setZero();
    PMatrix &setIdentity();
    void setDiagonal(const float *values);

    bool operator==(const PMatrix &other) const;
    bool operator!=(const PMatrix &other) const { return !(*this == other); }
    PMatrix &operator=(const PMatrix &other);

    PMatrix &operator+=(double v);
    PMatrix &operator-=(double v);
    PMatrix &operator*=(double v);
    PMatrix &operator/=(double v);
    PMatrix &operator+=(const PMatrix &b);
    PMatrix &operator-=(const PMatrix &b);
    PMatrix &operator*=(const PMatrix &b);
    PMatrix &operator/=(const PMatrix &b);

    PMatrix transposed() const;
    void transpose();
    PMatrix minor(int row, int col) const;
    double determinant() const;
    PMatrix inverted() const;
    void invert();
    static PMatrix rotation(double heading, double pitch, double roll);
    void qrDecomposition(PMatrix &q, PMatrix &r) const;
    void print(int precision = 6, char format = 'g') const;

private:
    void allocate();
    void release();
    double &outsideElement();
    static double outsideValue();
    bool hasStorage() const { return !data.empty(); }
    bool inside(int row, int col) const { return row >= 0 && row < rowCount && col >= 0 && col < colCount; }

    int rowCount = 0;
    int colCount = 0;
    std::vector<double> data; // row by row; empty exactly when a count is 0
    double outside = 0.0;     // what an access outside the matrix reaches instead of foreign memory
};

PMatrix operator+(PMatrix a, double v);
PMatrix operator-(PMatrix a, double v);
PMatrix operator*(PMatrix a, double v);
PMatrix operator/(PMatrix a, double v);
PMatrix operator+(PMatrix a, const PMatrix &b);
PMatrix operator-(PMatrix a, const PMatrix &b);
PMatrix operator*(PMatrix a, const PMatrix &b);
PMatrix operator/(PMatrix a, const PMatrix &b);

// Every element a number a 32-bit float holds: finite, and no infinity once stored as one (what
// a parameter block keeps of a matrix).
bool finiteAsFloats(const PMatrix &m);

#endif

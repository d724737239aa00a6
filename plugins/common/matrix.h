#ifndef PLUGIN_MATRIX_H
#define PLUGIN_MATRIX_H

#include <QVector>

// Dense matrices of doubles for the plug-ins: the sensor matrices of the parameter record and
// the accuracy results. Element (i, j) is row i, column j, from 0; the column count is that of
// row 0. An operation that cannot produce its result leaves the output as it was: a caller
// tests the output (an empty one stays empty) rather than a result code.
typedef QVector<double> TVector;
typedef QVector<TVector> TMatrix;

void CreateVector(int n, TVector &v);
void CreateMatrix(int rows, int cols, TMatrix &m);
void TransposeMatrix(const TMatrix &a, TMatrix &result);
void ScaleMatrix(const TMatrix &a, TMatrix &result, double x);
// result := a b when the column count of a equals the row count of b.
void MultiplyMatrix(const TMatrix &a, const TMatrix &b, TMatrix &result);
// By elimination; a difference that falls below 1e-10 of the value it came from counts as 0,
// so a matrix singular but for rounding has determinant 0. 0 for an empty or non-square matrix.
double Determinant(const TMatrix &a);
// The adjugate over the determinant; nothing for an empty, non-square or singular matrix.
void InverseMatrix(const TMatrix &a, TMatrix &result);

#endif

/*
 * Checks the matrix functions on small cases that can be worked out by hand. The functions write
 * their result through an output argument, except Determinant, which returns it. For input without
 * a result, the inverse, product and scaling tests fill the output with a marker matrix first and
 * expect to find it unchanged, while a determinant is then expected to be 0 and a transpose to be
 * empty.
 */
#include "plugins/common/matrix.h"

#include <QtTest>

#include <cmath>

Q_DECLARE_METATYPE(TMatrix)

namespace {

TMatrix rows(std::initializer_list<std::initializer_list<double>> r)
{
    TMatrix m;
    for (const auto &row : r)
        m.append(TVector(row));
    return m;
}

// Stands for "the output was not written". Its 1x1 shape and the value 42 match no real result in
// the rows below.
const TMatrix kUntouched = rows({{42}});

} // namespace

class TstPluginMatrix : public QObject
{
    Q_OBJECT
private slots:
    void create();
    void determinant_data();
    void determinant();
    void inverse_data();
    void inverse();
    void multiply_data();
    void multiply();
    void transposeAndScale();
};

void TstPluginMatrix::create()
{
    TMatrix m;
    CreateMatrix(2, 3, m);
    QCOMPARE(m, rows({{0, 0, 0}, {0, 0, 0}}));
    // Starts with another length and values other than zero, so the call must both resize and
    // clear it.
    TVector v{1, 2};
    CreateVector(3, v);
    QCOMPARE(v, TVector({0, 0, 0}));
}

void TstPluginMatrix::determinant_data()
{
    QTest::addColumn<TMatrix>("a");
    QTest::addColumn<double>("det");
    QTest::newRow("row exchange flips the sign") << rows({{0, 1}, {1, 0}}) << -1.0;
    QTest::newRow("dependent rows") << rows({{1, 2}, {2, 4}}) << 0.0;
    // Elimination leaves 1 x (1 + 1e-12 - 1), about 1e-12, as the second pivot, which must count
    // as zero. QCOMPARE's tolerance for doubles is relative, so against 0.0 only an exact zero
    // passes.
    QTest::newRow("difference under 1e-10") << rows({{1, 1}, {1, 1 + 1e-12}}) << 0.0;
    // 2^-20 is exact in a double and far above the cut: 1 x (1 + 2^-20 - 1).
    QTest::newRow("difference above the cut") << rows({{1, 1}, {1, 1 + std::ldexp(1.0, -20)}}) << std::ldexp(1.0, -20);
    QTest::newRow("3x3 by hand") << rows({{2, 0, 1}, {1, 3, 2}, {1, 1, 2}}) << 6.0; // 2(6-2) - 0 + 1(1-3)
    // No row offers a pivot for the first column, so the answer must be 0 without a division by
    // zero.
    QTest::newRow("zero first column") << rows({{0, 2}, {0, 3}}) << 0.0;
    // Two row exchanges bring this to the identity, and their sign changes cancel: +1, not -1.
    QTest::newRow("pivot from the third row") << rows({{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}) << 1.0;
    QTest::newRow("order one") << rows({{-4}}) << -4.0;
    QTest::newRow("2x3") << rows({{1, 2, 3}, {4, 5, 6}}) << 0.0;
    QTest::newRow("empty") << TMatrix() << 0.0;
    QTest::newRow("ragged") << rows({{1, 2}, {3}}) << 0.0;
}

void TstPluginMatrix::determinant()
{
    QFETCH(TMatrix, a);
    QFETCH(double, det);
    const TMatrix copy = a;
    QCOMPARE(Determinant(a), det);
    // The caller's matrix must survive the elimination unchanged.
    QCOMPARE(a, copy);
}

void TstPluginMatrix::inverse_data()
{
    QTest::addColumn<TMatrix>("a");
    QTest::addColumn<TMatrix>("inverse"); // kUntouched: no inverse
    QTest::newRow("diagonal") << rows({{2, 0}, {0, 4}}) << rows({{0.5, 0}, {0, 0.25}});
    QTest::newRow("exchange") << rows({{0, 1}, {1, 0}}) << rows({{0, 1}, {1, 0}});
    // Adjugate of [[1,2],[3,4]] over -2: element (0,1) is -2/-2 = 1 from cofactor (1,0).
    QTest::newRow("not symmetric") << rows({{1, 2}, {3, 4}}) << rows({{-2, 1}, {1.5, -0.5}});
    // Cofactors over the determinant 6, transposed.
    QTest::newRow("3x3 by hand") << rows({{2, 0, 1}, {1, 3, 2}, {1, 1, 2}})
                                 << rows({{4 / 6.0, 1 / 6.0, -3 / 6.0}, {0, 3 / 6.0, -3 / 6.0}, {-2 / 6.0, -2 / 6.0, 1}});
    QTest::newRow("order one") << rows({{4}}) << rows({{0.25}});
    QTest::newRow("singular") << rows({{1, 2}, {2, 4}}) << kUntouched;
    // Without the cut the determinant of about 1e-12 would give elements of about 1e12, made
    // mostly of rounding error.
    QTest::newRow("singular under the cut") << rows({{1, 1}, {1, 1 + 1e-12}}) << kUntouched;
    QTest::newRow("2x3") << rows({{1, 2, 3}, {4, 5, 6}}) << kUntouched;
    QTest::newRow("empty") << TMatrix() << kUntouched;
}

void TstPluginMatrix::inverse()
{
    QFETCH(TMatrix, a);
    QFETCH(TMatrix, inverse);
    TMatrix result = kUntouched;
    InverseMatrix(a, result);
    // Comes before the loops, which index the result by the expected shape. Where no inverse
    // exists, the expected matrix is the marker itself.
    QCOMPARE(result.size(), inverse.size());
    for (int i = 0; i < inverse.size(); ++i)
        for (int j = 0; j < inverse[i].size(); ++j)
            QVERIFY2(std::fabs(result[i][j] - inverse[i][j]) < 1e-12, qPrintable(QStringLiteral("(%1,%2)").arg(i).arg(j)));
}

void TstPluginMatrix::multiply_data()
{
    QTest::addColumn<TMatrix>("a");
    QTest::addColumn<TMatrix>("b");
    QTest::addColumn<TMatrix>("product");
    QTest::newRow("2x3 by 3x1") << rows({{1, 2, 3}, {4, 5, 6}}) << rows({{1}, {0}, {-1}}) << rows({{-2}, {-2}});
    // A diagonal matrix on the right scales columns. With the factors exchanged the rows would be
    // scaled instead: 2, 4 and 30, 40.
    QTest::newRow("column scaling") << rows({{1, 2}, {3, 4}}) << rows({{2, 0}, {0, 10}}) << rows({{2, 20}, {6, 40}});
    // Three columns meet two rows, so there is no product, though the matrices would fit the other
    // way round.
    QTest::newRow("3x3 by 2x3") << rows({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}) << rows({{1, 2, 3}, {4, 5, 6}}) << kUntouched;
    QTest::newRow("empty") << TMatrix() << rows({{1}}) << kUntouched;
}

void TstPluginMatrix::multiply()
{
    QFETCH(TMatrix, a);
    QFETCH(TMatrix, b);
    QFETCH(TMatrix, product);
    TMatrix result = kUntouched;
    MultiplyMatrix(a, b, result);
    QCOMPARE(result, product);
}

void TstPluginMatrix::transposeAndScale()
{
    TMatrix t;
    TransposeMatrix(rows({{1, 2, 3}, {4, 5, 6}}), t);
    QCOMPARE(t, rows({{1, 4}, {2, 5}, {3, 6}}));
    // The output still holds the 3x2 result from above; an empty input must clear it. ScaleMatrix
    // below differs: there an empty input leaves the output alone.
    TransposeMatrix(TMatrix(), t);
    QCOMPARE(t, TMatrix());
    TMatrix s = kUntouched;
    ScaleMatrix(rows({{1, -2}}), s, 2.5);
    QCOMPARE(s, rows({{2.5, -5}}));
    s = kUntouched;
    ScaleMatrix(TMatrix(), s, 2.5);
    QCOMPARE(s, kUntouched);
}

QTEST_GUILESS_MAIN(TstPluginMatrix)
#include "tst_pluginmatrix.moc"

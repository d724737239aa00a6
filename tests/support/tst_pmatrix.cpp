/*
 * Tests a matrix of doubles through its results: storage, comparison, arithmetic, determinant,
 * inverse, rotation and QR decomposition. A slot ending in _data fills a table of named rows, and
 * QtTest then runs the slot of the plain name once per row, which fetches its values with QFETCH.
 * Expected matrices are mostly written as literals through mat and compared through near, so that
 * rounding does not fail a test. The slots share no state, so their order does not matter.
 */
#include <QtTest>

#include "support/pmatrix.h"

#include <cmath>
#include <limits>

// Lets the meta-type system carry a PMatrix, which the PMatrix columns of the data tables and
// QFETCH need.
Q_DECLARE_METATYPE(PMatrix)

namespace {
// Values are given row by row: mat(2, 3, {1, 2, 3, 4, 5, 6}) has 4 at (1, 0). Only a pointer is
// passed on, without a count, so the list must hold rows * cols values.
PMatrix mat(int rows, int cols, std::initializer_list<double> v)
{
    return PMatrix(rows, cols, std::data(v));
}

// Different shapes are never near, whatever the values; the check also keeps the loops from
// reading b outside its bounds.
bool near(const PMatrix &a, const PMatrix &b, double tol = 1e-12)
{
    if (a.rows() != b.rows() || a.cols() != b.cols())
        return false;
    // The test is "not <= tol" instead of "> tol" because a comparison with NaN is false: written
    // this way, a NaN on either side fails the match.
    for (int i = 0; i < a.rows(); ++i)
        for (int j = 0; j < a.cols(); ++j)
            if (!(std::fabs(a(i, j) - b(i, j)) <= tol))
                return false;
    return true;
}
} // namespace

class TstPMatrix : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void storage();
    void equality();
    void identityAndDiagonal();
    void arithmetic();
    void mismatchLeavesTargetUnchanged();
    void outsideAccessIsContained();
    void determinant_data();
    void determinant();
    void inverse_data();
    void inverse();
    void rotation_data();
    void rotation();
    void qr_data();
    void qr();
};

void TstPMatrix::storage()
{
    PMatrix m(3, 0);
    QCOMPARE(m.rows(), 3);
    QCOMPARE(m.cols(), 0);
    QVERIFY(m.isEmpty());
    QVERIFY(PMatrix().isEmpty());

    // New elements start at zero. The inverse table relies on this when it uses PMatrix(2, 2) as
    // the zero matrix.
    PMatrix z(2, 2);
    QVERIFY(!z.isEmpty());
    QCOMPARE(z(1, 1), 0.0);

    // With three columns, element (1, 0) is number 1 * 3 + 0 = 3 of the array, the value 4.
    const float f[] = {1, 2, 3, 4, 5, 6};
    PMatrix fromFloats(2, 3, f);
    QCOMPARE(fromFloats(1, 0), 4.0);
    QCOMPARE(fromFloats(0, 2), 3.0);

    // Copies are deep.
    PMatrix copy(fromFloats);
    copy(0, 0) = 99;
    QCOMPARE(fromFloats(0, 0), 1.0);
    PMatrix assigned;
    assigned = fromFloats;
    assigned(0, 1) = 42;
    QCOMPARE(fromFloats(0, 1), 2.0);
}

void TstPMatrix::equality()
{
    // Empty matrices are unequal even to each other, so == cannot be used to recognise an empty
    // result; isEmpty does that.
    QVERIFY(!(PMatrix() == PMatrix()));
    QVERIFY(PMatrix() != PMatrix());
    QVERIFY(mat(2, 2, {1, 2, 3, 4}) == mat(2, 2, {1, 2, 3, 4}));
    QVERIFY(mat(2, 2, {1, 2, 3, 4}) != mat(1, 4, {1, 2, 3, 4}));

    PMatrix n = mat(1, 2, {1, std::numeric_limits<double>::quiet_NaN()});
    QVERIFY(!(n == n));
    n = *&n; // self-assignment of a matrix unequal to itself leaves it as it is
    QCOMPARE(n.rows(), 1);
    QCOMPARE(n(0, 0), 1.0);
    QVERIFY(std::isnan(n(0, 1)));
}

void TstPMatrix::identityAndDiagonal()
{
    PMatrix m(2, 3);
    // The 5 lies off the diagonal and has to be gone afterwards: setIdentity rewrites the whole
    // matrix, also when it is not square.
    m(0, 2) = 5;
    m.setIdentity();
    QVERIFY(near(m, mat(2, 3, {1, 0, 0, 0, 1, 0})));

    const float d[] = {7, 8, 9};
    PMatrix s(3, 3);
    // In contrast to setIdentity, setDiagonal leaves the other elements alone, so this 2 survives.
    s(0, 1) = 2;
    s.setDiagonal(d);
    QVERIFY(near(s, mat(3, 3, {7, 2, 0, 0, 8, 0, 0, 0, 9})));
}

void TstPMatrix::arithmetic()
{
    const PMatrix a = mat(2, 2, {1, 2, 3, 4});
    QVERIFY(near(a + 1.0, mat(2, 2, {2, 3, 4, 5})));
    QVERIFY(near(a - 1.0, mat(2, 2, {0, 1, 2, 3})));
    QVERIFY(near(a * 2.0, mat(2, 2, {2, 4, 6, 8})));
    QVERIFY(near(a / 2.0, mat(2, 2, {0.5, 1, 1.5, 2})));
    QVERIFY(near(a + a, mat(2, 2, {2, 4, 6, 8})));
    QVERIFY(near(a - a, mat(2, 2, {0, 0, 0, 0})));
    // This is the matrix product, not an elementwise one: the first row is 1*1 + 2*3 = 7 and 1*2 +
    // 2*4 = 10.
    QVERIFY(near(a * a, mat(2, 2, {7, 10, 15, 22})));
    // Dividing by a matrix means multiplying by its inverse, hence the identity; an elementwise
    // division would give four ones.
    QVERIFY(near(a / a, mat(2, 2, {1, 0, 0, 1})));
    QVERIFY(near(a.transposed(), mat(2, 2, {1, 3, 2, 4})));
    QVERIFY(near(mat(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9}).minor(1, 1), mat(2, 2, {1, 3, 7, 9})));

    PMatrix m = mat(3, 3, {1, 0, 0, 0, 2, 0, 0, 0, 3});
    // The target takes the shape of the product, here from 3x3 to 3x1.
    m *= mat(3, 1, {1, 1, 1});
    QCOMPARE(m.rows(), 3);
    QCOMPARE(m.cols(), 1);
    QVERIFY(near(m, mat(3, 1, {1, 2, 3})));

    PMatrix t = mat(2, 3, {1, 2, 3, 4, 5, 6});
    t.transpose();
    QVERIFY(near(t, mat(3, 2, {1, 4, 2, 5, 3, 6})));
}

void TstPMatrix::mismatchLeavesTargetUnchanged()
{
#ifndef QT_NO_DEBUG
    QSKIP("Debug builds assert on mismatched counts; the release behaviour is tested in the sanitizer build");
#endif
    const PMatrix before = mat(2, 2, {1, 2, 3, 4});
    PMatrix m = before;
    m += PMatrix(1, 1);
    QVERIFY(near(m, before));
    m -= PMatrix(2, 1);
    QVERIFY(near(m, before));
    m *= PMatrix(1, 3); // needs 2 rows
    QVERIFY(near(m, before));

    // The odd size and the 5 mark the outputs: if the 5 is still there, the decomposition of a 2x3
    // matrix has written no result.
    PMatrix q(7, 7), r(7, 7);
    q(0, 0) = 5;
    mat(2, 3, {1, 2, 3, 4, 5, 6}).qrDecomposition(q, r);
    QCOMPARE(q(0, 0), 5.0);
}

void TstPMatrix::outsideAccessIsContained()
{
#ifndef QT_NO_DEBUG
    QSKIP("Debug builds assert on mismatched counts; the release behaviour is tested in the sanitizer build");
#endif
    PMatrix m(2, 2);
    // The element reference returned for an outside index must not alias one of the four real
    // elements, so the matrix still compares as all zeros.
    m(5, 5) = 3.0; // must not write outside the storage
    QVERIFY(near(m, PMatrix(2, 2)));
    const PMatrix c(2, 2);
    QCOMPARE(c(-1, 0), 0.0);
    QCOMPARE(PMatrix(3, 3).minor(3, 0).rows(), 0);
}

void TstPMatrix::determinant_data()
{
    QTest::addColumn<PMatrix>("m");
    QTest::addColumn<double>("det");
    PMatrix id(3, 3);
    id.setIdentity();
    QTest::newRow("identity 3x3") << id << 1.0;
    // A matrix that is not square, or is empty, reports 0 as its determinant, the same value as a
    // singular one.
    QTest::newRow("2x3 is not square") << PMatrix(2, 3) << 0.0;
    QTest::newRow("0x0") << PMatrix() << 0.0;
    QTest::newRow("1x1") << mat(1, 1, {-4}) << -4.0;
    QTest::newRow("2x2") << mat(2, 2, {1, 2, 3, 4}) << -2.0;
    QTest::newRow("3x3") << mat(3, 3, {2, 0, 1, 1, 3, 2, 1, 1, 2}) << 6.0; // 2(6-2) - 0 + 1(1-3)
    QTest::newRow("4x4 diagonal") << mat(4, 4, {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 5}) << 120.0;
}

void TstPMatrix::determinant()
{
    QFETCH(PMatrix, m);
    QFETCH(double, det);
    // QCOMPARE allows doubles a relative error only, so the rows expecting 0.0 need an exact zero.
    QCOMPARE(m.determinant(), det);
}

void TstPMatrix::inverse_data()
{
    QTest::addColumn<PMatrix>("m");
    QTest::addColumn<PMatrix>("inv");
    // Without an inverse the result is a zero matrix of the input's shape. Here the determinant is
    // 1*4 - 2*2 = 0.
    QTest::newRow("singular 2x2") << mat(2, 2, {1, 2, 2, 4}) << PMatrix(2, 2);
    QTest::newRow("not square") << PMatrix(2, 3) << PMatrix(2, 3);
    QTest::newRow("1x1") << mat(1, 1, {4}) << mat(1, 1, {0.25});
    // The determinant is 4*6 - 7*2 = 10, so the inverse is {6, -7, -2, 4} / 10.
    QTest::newRow("2x2") << mat(2, 2, {4, 7, 2, 6}) << mat(2, 2, {0.6, -0.7, -0.2, 0.4});
    QTest::newRow("diagonal") << mat(3, 3, {2, 0, 0, 0, 4, 0, 0, 0, 8}) << mat(3, 3, {0.5, 0, 0, 0, 0.25, 0, 0, 0, 0.125});
    // Elimination has to swap rows here, as the first pivot is 0. The matrix exchanges two rows
    // and so is its own inverse.
    QTest::newRow("zero first pivot") << mat(3, 3, {0, 1, 0, 1, 0, 0, 0, 0, 1}) << mat(3, 3, {0, 1, 0, 1, 0, 0, 0, 0, 1});
    QTest::newRow("singular 3x3") << mat(3, 3, {1, 2, 3, 2, 4, 6, 1, 1, 1}) << PMatrix(3, 3);
    // adjugate / determinant, worked by cofactors
    QTest::newRow("general 3x3") << mat(3, 3, {2, 0, 1, 1, 3, 2, 1, 1, 2})
                                 << mat(3, 3, {4, 1, -3, 0, 3, -3, -2, -2, 6}) * (1.0 / 6);
}

void TstPMatrix::inverse()
{
    QFETCH(PMatrix, m);
    QFETCH(PMatrix, inv);
    const PMatrix got = m.inverted();
    QVERIFY2(near(got, inv, 1e-12), QTest::currentDataTag());
    PMatrix inPlace = m;
    inPlace.invert();
    QVERIFY(near(inPlace, inv, 1e-12));
}

void TstPMatrix::rotation_data()
{
    QTest::addColumn<double>("h");
    QTest::addColumn<double>("p");
    QTest::addColumn<double>("r");
    QTest::addColumn<PMatrix>("m");
    // Angles are in degrees. Heading turns about the z axis, pitch about x and roll about y.
    QTest::newRow("heading 90") << 90.0 << 0.0 << 0.0 << mat(3, 3, {0, -1, 0, 1, 0, 0, 0, 0, 1});
    QTest::newRow("pitch 90") << 0.0 << 90.0 << 0.0 << mat(3, 3, {1, 0, 0, 0, 0, -1, 0, 1, 0});
    QTest::newRow("roll 90") << 0.0 << 0.0 << 90.0 << mat(3, 3, {0, 0, 1, 0, 1, 0, -1, 0, 0});
    // (Rz Rx) Ry with heading 90 and roll 90: Rz Ry = [0 -1 0; 1 0 0; 0 0 1][0 0 1; 0 1 0; -1 0 0].
    QTest::newRow("heading and roll") << 90.0 << 0.0 << 90.0 << mat(3, 3, {0, -1, 0, 0, 0, 1, -1, 0, 0});
}

void TstPMatrix::rotation()
{
    QFETCH(double, h);
    QFETCH(double, p);
    QFETCH(double, r);
    QFETCH(PMatrix, m);
    QVERIFY(near(PMatrix::rotation(h, p, r), m, 1e-15));
}

void TstPMatrix::qr_data()
{
    QTest::addColumn<PMatrix>("a");
    PMatrix id(3, 3);
    id.setIdentity();
    QTest::newRow("identity") << id;
    QTest::newRow("general") << mat(3, 3, {12, -51, 4, 6, 167, -68, -4, 24, -41});
    // The first column has length zero, so a step that divides by that length would produce NaN
    // and fail the checks in qr().
    QTest::newRow("zero column") << mat(3, 3, {0, 1, 2, 0, 3, 4, 0, 5, 7});
}

// A QR decomposition is unique only up to signs, so its properties are tested: the product gives a
// back, q is orthogonal and r is zero below the diagonal.
void TstPMatrix::qr()
{
    QFETCH(PMatrix, a);
    PMatrix q, r;
    a.qrDecomposition(q, r);
    QVERIFY(near(q * r, a, 1e-9));
    PMatrix id(3, 3);
    id.setIdentity();
    QVERIFY(near(q.transposed() * q, id, 1e-12));
    QVERIFY(std::fabs(r(1, 0)) < 1e-9 && std::fabs(r(2, 0)) < 1e-9 && std::fabs(r(2, 1)) < 1e-9);
    // Only this row fixes the choice of signs, which the checks above leave open.
    if (QByteArray(QTest::currentDataTag()) == "identity") {
        const PMatrix expected = mat(3, 3, {-1, 0, 0, 0, -1, 0, 0, 0, 1});
        QVERIFY(near(q, expected));
        QVERIFY(near(r, expected));
    }
}

QTEST_GUILESS_MAIN(TstPMatrix)
#include "tst_pmatrix.moc"

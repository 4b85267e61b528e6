// Vectors, matrices, the dense product, the plane-geometry helpers and the real arrays, checked
// against independent computations (brute-force products, parametric points).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

#include "meta/mMat2d.h"
#include "meta/mMat3d.h"
#include "meta/mMat4d.h"
#include "meta/mMatrixProduct.h"
#include "meta/mPlaneGeometry.h"
#include "meta/mVec2d.h"
#include "meta/mVec3d.h"
#include "meta/realArray.h"
#include "meta/realMatrix.h"
#include "meta/vector2d.h"

namespace {

TEST(VectorAngleDeg, QuadrantsAndWrapNearZero) {
    // The expected values measure the angle counterclockwise from a to b in [0, 360): turning (1,
    // 0) to (0, -1) is 270, not -90, and (1, 1) to (1, 0) is 315.
    struct Case { mVec2dC a, b; double want; } cases[] = {
        {{1, 0}, {0, 1}, 90}, {{1, 0}, {0, -1}, 270}, {{1, 0}, {1, 0}, 0},
        {{1, 0}, {-1, 0}, 180}, {{0, 2}, {-3, 0}, 90}, {{1, 1}, {1, 0}, 315},
    };
    for (const auto& c : cases) EXPECT_NEAR(vectorAngleDeg(c.a, c.b), c.want, 1e-9);
    // Just below the +x axis: snapped to zero, so never 359.9999 or more.
    const double tiny = vectorAngleDeg({1, 0}, {1, -1e-9});
    EXPECT_LT(tiny, 359.9999);
    EXPECT_NEAR(tiny, 0.0, 1e-4);
    // A real angle just below a full turn is folded into [0, 0.0001].
    const double near = vectorAngleDeg({1, 0}, {std::cos(-1e-7), std::sin(-1e-7)});
    EXPECT_GE(near, 0.0);
    EXPECT_LE(near, 1e-4);
}

TEST(VectorAngleDeg, ZeroVectorGivesZeroNotNaN) {
    // Either argument being the zero vector must give exactly 0.0; the direction is undefined, and
    // a NaN would otherwise reach callers.
    EXPECT_EQ(vectorAngleDeg({0, 0}, {1, 0}), 0.0);
    EXPECT_EQ(vectorAngleDeg({1, 0}, {0, 0}), 0.0);
}

TEST(VectorAngleDeg, MatchesAtan2AllRound) {
    for (int deg = 0; deg < 360; deg += 7) {
        const double a = deg * kMetaPi / 180.0;
        // The start is at 0.3 radians, not on the x axis, so the result must be relative to from
        // rather than an absolute heading.
        const mVec2dC from{std::cos(0.3), std::sin(0.3)};
        // The target is scaled by 4 to show that the lengths of the two vectors do not affect the
        // angle.
        const mVec2dC to{std::cos(0.3 + a) * 4.0, std::sin(0.3 + a) * 4.0};
        EXPECT_NEAR(vectorAngleDeg(from, to), double(deg), 1e-7) << deg;
    }
}

TEST(Rotation, NinetyDegreesTurnsXIntoYInEveryForm) {
    // The argument is in degrees. The same quarter turn is checked on the 2x2 linear form, the 3x3
    // homogeneous form on 2D points and the 4x4 rotation about z, which must leave z = 5
    // unchanged.
    const mVec2dC p2 = mMat2dC::rotation(90).transform({1, 0});
    EXPECT_NEAR(p2.x, 0, 1e-15);
    EXPECT_NEAR(p2.y, 1, 1e-15);
    const mVec2dC p3 = mMat3dC::rotation(90).transformPoint({1, 0});
    EXPECT_NEAR(p3.x, 0, 1e-15);
    EXPECT_NEAR(p3.y, 1, 1e-15);
    const mVec3dC p4 = mMat4dC::rotationZ(90).transformPoint({1, 0, 5});
    EXPECT_NEAR(p4.x, 0, 1e-15);
    EXPECT_NEAR(p4.y, 1, 1e-15);
    EXPECT_NEAR(p4.z, 5, 1e-15);
}

TEST(Matrix3d, TranslationInElementsSixAndSevenAndCompositionOrder) {
    const mMat3dC t = mMat3dC::translation({10, 20});
    // The translation sits in the third column of the 3x3, which holds elements 6 and 7 when the
    // matrix is stored column by column.
    EXPECT_EQ(t.m[6], 10);
    EXPECT_EQ(t.m[7], 20);
    // rotate first, then translate: T R p
    const mVec2dC p = t.multiply(mMat3dC::rotation(90)).transformPoint({1, 0});
    EXPECT_NEAR(p.x, 10, 1e-12);
    EXPECT_NEAR(p.y, 21, 1e-12);
}

// Brute-force product with explicit row/column indexing, independent of multiplyMatrices.
void bruteProduct(const double* A, int rA, int cA, const double* B, int cB, double* C) {
    for (int r = 0; r < rA; ++r)
        for (int c = 0; c < cB; ++c) {
            double s = 0;
            // Both operands are read column-major, with element (r, k) of an rA-row matrix at r +
            // rA * k, the layout the tests assume for multiplyMatrices.
            for (int k = 0; k < cA; ++k) s += A[r + rA * k] * B[k + cA * c];
            C[r + rA * c] = s;
        }
}

TEST(MultiplyMatrices, MatchesBruteForceForRandomShapes) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> d(-5, 5);
    for (int trial = 0; trial < 50; ++trial) {
        // Shapes cycle through 1 to 5 rows, 1 to 4 inner columns and 1 to 6 result columns; trial
        // 7, for example, gives a 3x2 times 2x3 product.
        const int rA = 1 + trial % 5, cA = 1 + (trial / 5) % 4, cB = 1 + (trial / 3) % 6;
        // C is prefilled with 99, so any result element the product fails to write shows up as a
        // mismatch.
        std::vector<double> A(rA * cA), B(cA * cB), C(rA * cB, 99), W(rA * cB);
        for (double& v : A) v = d(rng);
        for (double& v : B) v = d(rng);
        // The argument order is each matrix's data followed by its columns and then its rows, so
        // B's row count equals A's column count. A return of 1 reports success.
        ASSERT_EQ(multiplyMatrices(A.data(), cA, rA, B.data(), cB, cA, C.data()), 1);
        bruteProduct(A.data(), rA, cA, B.data(), cB, W.data());
        for (int i = 0; i < rA * cB; ++i) EXPECT_NEAR(C[i], W[i], 1e-12);
    }
}

TEST(MultiplyMatrices, ColumnVectorAndMismatch) {
    const mMat3dC r = mMat3dC::rotation(30).multiply(mMat3dC::translation({2, 3}));
    const double p[3] = {4, 5, 1};
    double out[3] = {};
    // The point (4, 5) in homogeneous form is a 3-row, 1-column matrix, so the product must agree
    // with transformPoint and keep the third coordinate at 1.
    ASSERT_EQ(multiplyMatrices(r.m, 3, 3, p, 1, 3, out), 1);
    const mVec2dC want = r.transformPoint({4, 5});
    EXPECT_NEAR(out[0], want.x, 1e-12);
    EXPECT_NEAR(out[1], want.y, 1e-12);
    EXPECT_NEAR(out[2], 1.0, 1e-12);
    // 2x2 times 3x1: untouched, 0.
    const double m2[4] = {1, 2, 3, 4};
    double untouched[2] = {7, 8};
    // A 2-column matrix cannot multiply a 3-row one. The call must return 0 and leave the output
    // buffer as it was.
    EXPECT_EQ(multiplyMatrices(m2, 2, 2, p, 1, 3, untouched), 0);
    EXPECT_EQ(untouched[0], 7);
    EXPECT_EQ(untouched[1], 8);
}

TEST(Matrix4d, ProductTransposedRotationAndSetValues) {
    mMat4dC rigid = mMat4dC::rotationZ(37);
    rigid.setTranslation({1, 2, 3});
    // the transposed rotation undoes the rotation part
    mMat4dC inv = rigid.transposedRotation();
    inv.setTranslation({0, 0, 0});
    mMat4dC rot = rigid;
    rot.setTranslation({0, 0, 0});
    const mMat4dC id = inv.multiply(rot);
    // Indices 0, 5, 10 and 15 are the diagonal of a 4x4, so i % 5 == 0 selects the ones of the
    // identity.
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(id.m[i], i % 5 == 0 ? 1.0 : 0.0, 1e-12) << i;
    EXPECT_EQ(rigid.at(3, 0), 1.0);  // column 3, row 0 = element 12
    const mVec3dC p = rigid.transformPoint({1, 0, 0});
    // (1, 0, 0) rotates to (cos 37°, sin 37°, 0) and then shifts by (1, 2, 3); only x and z are
    // checked.
    EXPECT_NEAR(p.x, 1 + std::cos(37 * kMetaPi / 180), 1e-12);
    EXPECT_NEAR(p.z, 3, 1e-12);

    double vals[20];
    for (int i = 0; i < 20; ++i) vals[i] = i;
    mMat4dC m;
    // With 20 values offered, only 16 are taken, and the return value is that count.
    EXPECT_EQ(m.setValues(vals, 20), 16);
    EXPECT_EQ(m.entry(15), 15);
    mMat4dC few = mMat4dC::identity();
    // Fewer values than 16 overwrite only the leading entries: entry 2 takes the new value, and
    // entry 5 keeps its identity 1.
    EXPECT_EQ(few.setValues(vals, 3), 3);
    EXPECT_EQ(few.entry(2), 2);
    EXPECT_EQ(few.entry(5), 1);
}

TEST(Vectors, CrossSnapEqualsAndZeroNormalize) {
    const mVec3dC c = mVec3dC(1, 0, 0).cross({0, 1, 0});
    EXPECT_EQ(c.z, 1);
    const mVec3dC g = mVec3dC(2, 3, 4).cross({5, 6, 7});
    // These cases check each cross-product component against its written-out formula for
    // non-trivial operands.
    EXPECT_DOUBLE_EQ(g.x, 3 * 7 - 4 * 6);
    EXPECT_DOUBLE_EQ(g.y, 4 * 5 - 2 * 7);
    EXPECT_DOUBLE_EQ(g.z, 2 * 6 - 3 * 5);
    mVec2dC s{1e-9, -0.5};
    s.snapToZero(1e-8);
    EXPECT_EQ(s.x, 0.0);
    EXPECT_EQ(s.y, -0.5);
    // The tolerance sits just above 0.1 because 1.1 - 1 and 1 - 0.9 are not exactly 0.1 in binary.
    EXPECT_EQ(mVec2dC(1, 1).equalsWithin({1.1, 0.9}, 0.1000001), 1);
    EXPECT_EQ(mVec2dC(1, 1).equalsWithin({1.2, 1}, 0.1), 0);
    mVec2dC z;
    z.normalize();
    EXPECT_EQ(z.x, 0.0);
    // The zero vector2dC must normalise without producing NaN, like the mVec types.
    EXPECT_FALSE(std::isnan(vector2dC().normalized().x));
    EXPECT_NEAR(vector2dC(3, 4).normalized().y, 0.8, 1e-15);
    const mVec2dC perp = mVec2dC(2, 5).perpendicular();
    EXPECT_EQ(perp.x, -5);
    EXPECT_EQ(perp.y, 2);
}

// The unit vector of any finite non-zero vector, independently: the components brought near 1 by
// an exact power of two and divided by their root in long double.
template <int N>
void expectUnitOf(const double* v, const double* u, const char* what) {
    // The largest magnitude fixes the power of two that brings every component into a range where
    // squaring neither overflows nor underflows.
    double largest = 0.0;
    for (int i = 0; i < N; ++i) largest = std::max(largest, std::fabs(v[i]));
    long double w[N], squared = 0.0L;
    for (int i = 0; i < N; ++i) {
        // ldexp by minus ilogb(largest) puts the largest component in [1, 2) exactly; subnormal
        // inputs are also scaled exactly because ilogb reports their true exponent.
        w[i] = std::ldexp(static_cast<long double>(v[i]), -std::ilogb(largest));
        squared += w[i] * w[i];
    }
    for (int i = 0; i < N; ++i) {
        // The 4e-16 bound is a couple of double rounding units at 1, so the tested code must be
        // nearly correctly rounded at every scale.
        EXPECT_NEAR(u[i], static_cast<double>(w[i] / std::sqrt(squared)), 4e-16) << what << " " << i;
    }
}

// Length and unit vector hold at every size: random directions scaled over the whole range of the
// doubles, subnormal sizes included, where the squares overflow or underflow.
TEST(Vectors, LengthAndUnitAtEverySize) {
    std::mt19937_64 rng(4242);
    std::uniform_real_distribution<double> coordinate(-1.0, 1.0);
    std::uniform_int_distribution<int> exponent(-1070, 1020);
    for (int trial = 0; trial < 4000; ++trial) {
        // The scale is a mantissa in [0.5, 1.5] times 2 to an exponent from -1070 to 1020, which
        // covers subnormal sizes up to components whose squares overflow.
        const double scale = std::ldexp(1.0 + coordinate(rng) / 2.0, exponent(rng));
        const mVec3dC v(coordinate(rng) * scale, coordinate(rng) * scale, coordinate(rng) * scale);
        // Products at the bottom of the range can round to exactly zero; such vectors have no
        // direction and are skipped.
        if (v.x == 0.0 && v.y == 0.0 && v.z == 0.0) continue;
        const mVec3dC u = v.unit();
        expectUnitOf<3>(v.components(), u.components(), "3d");
        EXPECT_NEAR(u.length(), 1.0, 4e-16);
        // The length is the root of the sum of squares, as hypot gives it.
        EXPECT_NEAR(v.length() / std::hypot(v.x, v.y, v.z), 1.0, 4e-16);

        const mVec2dC a(v.x, v.y);
        // If x and y are both zero and only z is non-zero, the 2D checks have nothing to
        // normalise, so the rest of the trial is skipped.
        if (a.x == 0.0 && a.y == 0.0) continue;
        expectUnitOf<2>(a.components(), a.unit().components(), "2d");
        const vector2dC b = vector2dC(v.x, v.y).normalized();
        const double bc[2] = {b.x, b.y};
        expectUnitOf<2>(a.components(), bc, "vector2dC");
        EXPECT_NEAR(a.length() / std::hypot(a.x, a.y), 1.0, 4e-16);
    }
    // Written out: (3, 4) at 1e-300 and at 1e300, and the largest vector, whose length itself
    // overflows.
    for (double s : {1e-300, 1e300, 5e-324}) {
        EXPECT_NEAR(mVec2dC(3 * s, 4 * s).unit().y, 0.8, 1e-15) << s;
        EXPECT_NEAR(mVec3dC(3 * s, 0, -4 * s).unit().z, -0.8, 1e-15) << s;
    }
    const double big = std::numeric_limits<double>::max();
    // The length is max times the square root of 2, which is infinite. normalise quarters the
    // finite components and then divides, giving sqrt(0.5).
    const mVec3dC huge = mVec3dC(big, big, 0).unit();
    EXPECT_NEAR(huge.x, std::sqrt(0.5), 2e-16);
    EXPECT_EQ(mVec3dC(big, big, 0).length(), std::numeric_limits<double>::infinity());
}

// The zero vector has no direction and stays zero; infinite components give the direction of
// those alone; a NaN spreads to every component.
TEST(Vectors, UnitOfZeroInfiniteAndNaN) {
    const double inf = std::numeric_limits<double>::infinity();
    const mVec3dC zero = mVec3dC().unit();
    EXPECT_EQ(zero.x, 0.0);
    EXPECT_EQ(zero.y, 0.0);
    EXPECT_EQ(zero.z, 0.0);
    EXPECT_EQ(mVec2dC().unit().x, 0.0);
    EXPECT_EQ(vector2dC().normalized().y, 0.0);

    // Only infinite components count: (inf, 5, 0) becomes (1, 0, 0), and the finite 5 drops to
    // zero.
    const mVec3dC one = mVec3dC(inf, 5, 0).unit();
    EXPECT_EQ(one.x, 1.0);
    EXPECT_EQ(one.y, 0.0);
    // Even a huge finite 1e300 drops out beside infinities, leaving (-1, 0, 1) divided by the
    // square root of 2.
    const mVec3dC two = mVec3dC(-inf, 1e300, inf).unit();
    EXPECT_NEAR(two.x, -std::sqrt(0.5), 2e-16);
    EXPECT_EQ(two.y, 0.0);
    EXPECT_NEAR(two.z, std::sqrt(0.5), 2e-16);
    EXPECT_EQ(mVec2dC(3, -inf).unit().y, -1.0);

    // One NaN makes the length NaN, and dividing by it turns every component NaN, including the
    // finite 1 and 0.
    const mVec3dC nan = mVec3dC(std::nan(""), 1, 0).unit();
    EXPECT_TRUE(std::isnan(nan.x) && std::isnan(nan.y) && std::isnan(nan.z));
}

// Angles and the parallel test of vectors whose squares or length products overflow or underflow.
TEST(PlaneGeometry, TinyAndHugeVectors) {
    // 1e-320 is subnormal and 1e300 overflows when squared, so each helper is exercised beyond the
    // range of plain squaring.
    for (double s : {1e-200, 1e-320, 1e200, 1e300}) {
        EXPECT_NEAR(vectorAngleDeg({s, 0}, {0, s}), 90.0, 1e-9) << s;
        EXPECT_NEAR(vectorAngleDeg({s, s}, {-s, 0}), 135.0, 1e-9) << s;
        EXPECT_EQ(isParallel2d({s, 2 * s}, {-2 * s, -4 * s}), 1) << s;
        EXPECT_EQ(isParallel2d({s, 2 * s}, {2 * s, s}), 0) << s;
        // One vector small and one large: their length product leaves the range on its own.
        EXPECT_EQ(isParallel2d({s, 2 * s}, {1 / s, 2 / s}), std::isfinite(1 / s) ? 1 : 0) << s;
        // The line is the x axis through (-s, 0) and (s, 0), and the point lies 3s above it.
        // Dividing by s makes the tolerance relative at every scale.
        EXPECT_NEAR(pointLineDistance2d({0, 3 * s}, {-s, 0}, {s, 0}) / s, 3.0, 1e-12) << s;
    }
}

TEST(PlaneGeometry, IntersectionCircleDistanceParallel) {
    mVec2dC out{42, 42};
    // Both lines have slope 1 but different offsets, so they never meet: the call returns 0 and
    // out keeps its sentinel 42.
    EXPECT_EQ(lineIntersect2d({0, 0}, {1, 1}, {0, 1}, {1, 2}, out), 0);
    EXPECT_EQ(out.x, 42);
    ASSERT_EQ(lineIntersect2d({0, 0}, {2, 2}, {0, 2}, {2, 0}, out), 1);
    EXPECT_NEAR(out.x, 1, 1e-15);
    EXPECT_NEAR(out.y, 1, 1e-15);

    // Collinear points define no circle, and the tests expect the origin back instead of NaN or
    // infinity.
    const mVec2dC collinear = circleCentre2d({0, 0}, {1, 1}, {2, 2});
    EXPECT_EQ(collinear.x, 0);
    EXPECT_EQ(collinear.y, 0);
    // Three points of a known circle, centre (3, -2), radius 5.
    auto on = [](double deg) {
        // This lambda gives a parametric point on the circle with centre (3, -2) and radius 5, at
        // an angle in degrees.
        return mVec2dC{3 + 5 * std::cos(deg * kMetaPi / 180), -2 + 5 * std::sin(deg * kMetaPi / 180)};
    };
    const mVec2dC c = circleCentre2d(on(10), on(100), on(250));
    EXPECT_NEAR(c.x, 3, 1e-12);
    EXPECT_NEAR(c.y, -2, 1e-12);

    EXPECT_NEAR(pointLineDistance2d({3, 4}, {0, 0}, {10, 0}), 4, 1e-15);
    // The line through (1, 0) and (0, 1) is x + y = 1, whose distance from the origin is 1 over
    // the square root of 2.
    EXPECT_NEAR(pointLineDistance2d({0, 0}, {1, 0}, {0, 1}), std::sqrt(0.5), 1e-15);

    EXPECT_EQ(isParallel2d({1, 2}, {-2, -4}), 1);
    // A slope differing by 0.001 in 4 must count as not parallel, and the zero vector on the next
    // line is never parallel.
    EXPECT_EQ(isParallel2d({1, 2}, {2, 4.001}), 0);
    EXPECT_EQ(isParallel2d({0, 0}, {1, 0}), 0);
}

TEST(RealArray, ResizeCopyAndRelease) {
    const double v[3] = {1, 2, 3};
    realArrayC a(3, v);
    realArrayC b = a;
    // Changing the copy must leave the source intact, so the copy owns its own values.
    b.at(0) = 9;
    EXPECT_EQ(a.at(0), 1);
    // Growing keeps the existing prefix and fills new entries with zero, while shrinking keeps the
    // first entries.
    a.resize(5);
    EXPECT_EQ(a.count(), 5);
    EXPECT_EQ(a.at(2), 3);
    EXPECT_EQ(a.at(4), 0);
    a.resize(2);
    EXPECT_EQ(a.at(1), 2);
    realArrayC& self = a;
    a = self;  // self-assignment keeps the values
    EXPECT_EQ(a.at(1), 2);
    a.resize(0);
    EXPECT_EQ(a.data(), nullptr);
    // A positive count with a null source gives an empty array, and a zero count allocates
    // nothing.
    EXPECT_EQ(realArrayC(4, nullptr).count(), 0);
    EXPECT_EQ(realArrayC(0).data(), nullptr);
}

TEST(RealMatrix, ResizeKeepsCommonBlockRowMajor) {
    realMatrixC m(2, 2);
    m.set(0, 0, 1);
    m.set(0, 1, 2);
    m.set(1, 0, 3);
    m.set(1, 1, 4);
    // Storage is row-major, and growing to 3x3 keeps the old 2x2 block at the top left with zeros
    // elsewhere, as the expected array shows.
    m.resize(3, 3);
    const double want[9] = {1, 2, 0, 3, 4, 0, 0, 0, 0};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(m.data()[i], want[i]) << i;
    // Shrinking to one row keeps row 0 (1, 2, 0), and fill reports how many elements it wrote.
    m.resize(1, 3);
    EXPECT_EQ(m.at(0, 1), 2);
    EXPECT_EQ(m.fill(7), 3);
    EXPECT_EQ(m.at(0, 2), 7);
    realMatrixC empty;
    empty.resize(2, 1);
    EXPECT_EQ(empty.at(1, 0), 0);
    // A zero dimension empties the matrix entirely, even with a non-zero column count, and
    // releases its storage.
    empty.resize(0, 4);
    EXPECT_EQ(empty.elementCount(), 0);
    EXPECT_EQ(empty.data(), nullptr);
}

}  // namespace

#include "meta/metaObjPoint3d.h"
#include "meta/metaTree.h"
#include "meta/testing/metaTestTrees.h"
#include "meta/testing/metaTreeDump.h"

namespace {

// Real lists in the tree as vectors: found only for exactly the right number of reals.
TEST(RealListVectors, Point3dAndMatrixFoundOnlyForExactCounts) {
    // The nodes are siblings: a point with three reals, a point with only two, and a 16-real list
    // M laid out column-major with the translation (5, 6, 7) in its last column.
    const metaObjectC tree(metatesting::parseTree("POINT3D { 1 2 3 } POINT3D { 1 2 } M { 1 0 0 0 0 1 0 0 0 0 1 0 5 6 7 1 }"), 1);
    int found = 0;
    const mVec3dC p = metaObjPoint3dC(tree.node()).point(&found);
    EXPECT_EQ(found, 1);
    EXPECT_EQ(p.z, 3);
    // With two reals the lookup fails: found is reset to 0 and the zero vector is returned.
    const mVec3dC short2 = metaObjPoint3dC(tree.node()->nextSibling()).point(&found);
    EXPECT_EQ(found, 0);
    EXPECT_EQ(short2.x, 0);
    const mMat4dC m = metaObjRealListC(tree.node()->nthSibling(2)).matrix4d(&found);
    EXPECT_EQ(found, 1);
    // The identity rotation plus the translation maps (1, 1, 1) to (6, 7, 8).
    const mVec3dC moved = m.transformPoint({1, 1, 1});
    EXPECT_EQ(moved.x, 6);
    EXPECT_EQ(moved.z, 8);
    // Writing a point replaces the short two-real list with three reals, as the dump of the cloned
    // node confirms.
    metaObjPoint3dC(tree.node()->nextSibling()).setPoint({4, 5, 6});
    const metaObjectC alone(tree.node()->nextSibling()->cloneSubtree(), 1);  // without siblings
    EXPECT_EQ(metatesting::dumpTree(alone.node()), "POINT3D { 4 5 6 }");
}

}  // namespace

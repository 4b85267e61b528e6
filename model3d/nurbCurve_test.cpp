#include "model3d/nurbCurve.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "model3d/nurbVectorOps.h"
#include "model3d/testing/m3dExpectNear.h"
#include "model3d/testing/nurbTextbook.h"

namespace {

using m3dtesting::expectNear;

constexpr double kPi = 3.141592653589793;

// A rational cubic with uneven knots and an interior double knot.
nurbCurveC unevenCubic() {
  const double knots[] = {0, 0, 0, 0, 0.2, 0.5, 0.5, 0.9, 1, 1, 1, 1};
  const mVec3dC pts[] = {{0, 0, 0}, {1, 2, 0}, {2, 3, 1}, {4, 1, 2}, {5, -1, 0}, {6, 0, 3}, {7, 2, 1}, {8, 0, 0}};
  const double w[] = {1, 0.5, 2, 1, 0.7, 1.5, 1, 1};
  nurbCurveC c;
  EXPECT_EQ(c.build(3, knots, 12, pts, w, 8), 1);
  return c;
}

// Independent evaluation: every basis function from basisValue, no span search.
mVec3dC bruteForcePoint(const nurbCurveC& c, double u) {
  mVec4dC sum;
  for (std::int64_t i = 0; i < c.controlCount(); ++i) {
    addInPlace4(sum, times4(c.controlPoint(i), c.basisValue(u, i, c.degree())));
  }
  return projected(sum);
}

TEST(nurbCurve, FindSpanAtTheEndsAndInside) {
  const nurbCurveC c = unevenCubic();  // n = 12 - 3 = 9
  struct Case {
    double u;
    std::int64_t span;
  } cases[] = {{-1, 3}, {0, 3}, {0.1, 3}, {0.2, 4}, {0.3, 4}, {0.5, 6}, {0.95, 7}, {1, 7}, {2, 7}};
  for (const Case& k : cases) EXPECT_EQ(c.findSpan(k.u), k.span) << k.u;

  // Knots out of order still end the search, inside the valid span range.
  nurbKnotVectorC bad;
  const double knots[] = {0, 0, 5, 1, 3, 2, 4, 4};
  bad.setDegree(1);
  bad.setKnots(knots, 8);
  for (double u : {0.5, 1.5, 2.5, 3.5}) {
    const std::int64_t s = bad.findSpan(u);
    EXPECT_GE(s, 1);
    EXPECT_LE(s, 5);
  }
}

TEST(nurbCurve, BasisAndPointAgreeWithBruteForce) {
  const nurbCurveC c = unevenCubic();
  for (int i = 0; i <= 40; ++i) {
    const double u = i / 40.0;
    double N[4];
    const std::int64_t span = c.findSpan(u);
    c.basisFunctions(u, span, N);
    double sum = 0;
    for (int j = 0; j < 4; ++j) {
      EXPECT_NEAR(N[j], c.basisValue(u, span - 3 + j, 3), 1e-12) << u;
      sum += N[j];
    }
    EXPECT_NEAR(sum, 1.0, 1e-12);
    expectNear(c.pointAt(u), bruteForcePoint(c, u), 1e-12);
  }
  EXPECT_EQ(c.multiplicity(6), 2);  // the double knot 0.5
  EXPECT_EQ(c.multiplicity(5), 1);
}

// Bit for bit the textbook point (span, basis, homogeneous sum, division by w), for several
// degrees, uneven and repeated knots, weights, the ends and the knots themselves; a degree of 20
// takes the basis values' room from the heap.
TEST(nurbCurve, PointsAreTheTextbookPointsExactly) {
  for (int p : {1, 2, 3, 5, 20}) {
    const int n = 100;
    nurbtextbook::directionC d{p, {}};
    for (int i = 0; i <= p; ++i) d.U.push_back(0.0);
    for (int i = 1; i < n - p; ++i) d.U.push_back(i % 7 == 0 ? d.U.back() : d.U.back() + 0.5 + (i % 3));
    const double end = d.U.back() + 1.0;
    for (int i = 0; i <= p; ++i) d.U.push_back(end);
    std::vector<mVec3dC> pts;
    std::vector<double> w;
    std::vector<mVec4dC> P;
    for (int i = 0; i < n; ++i) {
      pts.push_back({std::sin(i * 0.37), i * 0.25, std::cos(i * 1.3)});
      w.push_back(i % 5 == 0 ? 1.0 : 0.5 + (i % 4) * 0.375);
      P.push_back(homogeneous(pts.back(), w.back()));
    }
    nurbCurveC c;
    ASSERT_EQ(c.build(p, d.U.data(), static_cast<std::int64_t>(d.U.size()), pts.data(), w.data(), n), 1);
    std::vector<double> params(d.U);
    for (int i = 0; i <= 997; ++i) params.push_back(end * i / 997.0);
    for (std::size_t i = 0; i < params.size(); i += 37) {  // the single basis functions agree
      const double u = params[i];
      const int span = d.findSpan(u);
      double N[nurbtextbook::maxDegree + 1];
      d.basis(u, span, N);
      for (int j = 0; j <= p; ++j) EXPECT_NEAR(c.basisValue(u, span - p + j, p), N[j], 1e-12) << p << " " << u;
    }
    for (double u : params) {
      const mVec3dC got = c.pointAt(u), want = nurbtextbook::curvePoint(d, P, u);
      ASSERT_EQ(got.x, want.x) << p << " " << u;
      ASSERT_EQ(got.y, want.y) << p << " " << u;
      ASSERT_EQ(got.z, want.z) << p << " " << u;
    }
  }
}

// An end knot repeated p + 2 times leaves the span next to it empty (and the end point without a
// basis function): the curve there is its limit from inside. Quadratic, points (1, 0, 0),
// (2, 1, 0), (3, 0, 0), (4, 1, 0), (5, 0, 0); with knots 0 0 0 0 1 2 2 2 the basis on [0, 1) is
// (1 - u)^2, 2u - 1.5u^2, u^2 / 2 for points 1 to 3, so C(0) = (2, 1, 0), C'(0) = 2 (P2 - P1) =
// (2, -2, 0), C''(0) = 2 P1 - 3 P2 + P3 = (-1, 3, 0). Mirrored (knots 0 0 0 1 2 2 2 2): C(2) = P3
// = (4, 1, 0), C'(2) = 2 (P3 - P2) = (2, 2, 0).
TEST(nurbCurve, DeviationEndKnotRepeatedBeyondPPlusOneEvaluatesToTheLimit) {
  const mVec3dC pts[] = {{1, 0, 0}, {2, 1, 0}, {3, 0, 0}, {4, 1, 0}, {5, 0, 0}};
  struct Case {
    std::vector<double> knots;
    double end;
    std::int64_t span, emptyIndex, fullIndex;  // span at the end; basis 0 and 1 there
    mVec3dC c, c1;
  } cases[] = {
      {{0, 0, 0, 0, 1, 2, 2, 2}, 0.0, 3, 0, 1, {2, 1, 0}, {2, -2, 0}},
      {{0, 0, 0, 1, 2, 2, 2, 2}, 2.0, 3, 4, 3, {4, 1, 0}, {2, 2, 0}},
  };
  for (const Case& k : cases) {
    nurbCurveC c;
    ASSERT_EQ(c.build(2, k.knots.data(), 8, pts, nullptr, 5), 1);
    EXPECT_EQ(c.findSpan(k.end), k.span) << k.end;
    EXPECT_EQ(c.basisValue(k.end, k.emptyIndex, 2), 0.0) << k.end;
    EXPECT_EQ(c.basisValue(k.end, k.fullIndex, 2), 1.0) << k.end;
    pagedArrayC<mVec3dC> d;
    ASSERT_EQ(c.derivatives(k.end, 1, d), 1);
    expectNear(d[0], k.c, 1e-12);
    expectNear(d[1], k.c1, 1e-12);
    expectNear(c.pointAt(k.end), k.c, 1e-12);
    expectNear(c.pointAt(k.end == 0.0 ? -5.0 : 5.0), k.c, 1e-12);  // clamped to the end first
  }

  nurbCurveC head;
  ASSERT_EQ(head.build(2, cases[0].knots.data(), 8, pts, nullptr, 5), 1);
  pagedArrayC<mVec3dC> d;
  ASSERT_EQ(head.derivatives(0.0, 2, d), 1);
  expectNear(d[2], {-1, 3, 0}, 1e-12);
  expectNear(head.pointAt(0.5), {2.875, 0.375, 0}, 1e-12);  // inside, as before
  // No false sample at the origin: the origin's nearest curve point is C(0), sqrt(5) away
  // (|C(u)|^2 grows on [0, 1]: x = 2 + 2u - u^2 / 2 grows from 2, y = (1 - u)^2 + u^2 / 2 <= 1).
  double u = -1, distance = -1;
  mVec3dC foot;
  ASSERT_EQ(head.closestPoint({0, 0, 0}, u, foot, distance, 1e-9, 50, 1e-9), 1);
  expectNear(foot, {2, 1, 0}, 1e-9);
  EXPECT_NEAR(distance, std::sqrt(5.0), 1e-9);
  EXPECT_EQ(u, 0.0);
}

TEST(nurbCurve, DerivativesMatchFiniteDifferences) {
  const nurbCurveC c = unevenCubic();
  const double h = 1e-5;
  for (double u : {0.1, 0.33, 0.7, 0.95}) {
    pagedArrayC<mVec3dC> d, dm, dp;
    ASSERT_EQ(c.derivatives(u, 4, d), 1);
    ASSERT_EQ(d.size(), 5u);
    expectNear(d[0], c.pointAt(u), 1e-12);
    c.derivatives(u - h, 1, dm);
    c.derivatives(u + h, 1, dp);
    const mVec3dC fd1 = divided(subtract(c.pointAt(u + h), c.pointAt(u - h)), 2 * h);
    const mVec3dC fd2 = divided(subtract(dp[1], dm[1]), 2 * h);
    expectNear(d[1], fd1, 1e-4 * (1 + length(d[1])));
    expectNear(d[2], fd2, 1e-4 * (1 + length(d[2])));
    expectNear(c.tangentAt(u), d[1], 1e-12);
  }
  // A polynomial curve of degree 1 has no second derivative.
  nurbCurveC line;
  line.makeLine({0, 0, 0}, {2, 0, 0});
  pagedArrayC<mVec3dC> d;
  line.derivatives(0.5, 3, d);
  expectNear(d[1], {2, 0, 0}, 1e-12);
  expectNear(d[2], {0, 0, 0}, 0);
  expectNear(d[3], {0, 0, 0}, 0);
}

TEST(nurbCurve, ClosedCurvesWrapOnceOpenOnesClamp) {
  nurbCurveC circle;
  circle.makeCircle(mMat4dC::identity(), 2.0);
  EXPECT_EQ(circle.closed(), 1);
  expectNear(circle.pointAt(1.25), circle.pointAt(0.25), 1e-12);
  expectNear(circle.pointAt(-0.25), circle.pointAt(0.75), 1e-12);
  nurbCurveC open = unevenCubic();
  EXPECT_EQ(open.closed(), 0);
  expectNear(open.pointAt(1.25), open.pointAt(1.0), 0);
  expectNear(open.pointAt(1.0), {8, 0, 0}, 1e-12);
  EXPECT_DOUBLE_EQ(open.clampParam(0.8, 0.1, 0.5), 0.5);
}

TEST(nurbCurve, CircleAndArcLieOnTheirCircle) {
  mMat4dC frame = mMat4dC::identity();
  frame.setTranslation({3, -2, 1});
  nurbCurveC circle;
  circle.makeCircle(frame, 2.0);
  for (double u : {0.0, 0.25, 0.5, 0.75}) {
    EXPECT_NEAR(length(subtract(circle.pointAt(u), {3, -2, 1})), 1.0, 1e-15) << u;
  }
  for (int i = 0; i <= 100; ++i) {
    EXPECT_NEAR(length(subtract(circle.pointAt(i / 100.0), {3, -2, 1})), 1.0, 1e-12);
  }

  struct Case {
    double start, end;
    std::int64_t points;
  } cases[] = {{0, kPi / 3, 3},          {0.2, 0.2 + kPi, 5},      {1, 1 + 4.0, 7},
               {0, 2 * kPi, 9},          {1.0, 0.5, 9},            {10.0, 0.0, 5},  // 4 pi - 10
               {1.8, 1.8 + 2 * kPi, 9},  // a full turn, though the sweep rounds one ulp above 2 pi
               {9.9e5, 9.9e5 + 4, 7}};   // a large start keeps its small steps
  for (const Case& k : cases) {
    nurbCurveC arc;
    ASSERT_EQ(arc.makeArc({1, 1, 0}, {1, 0, 0}, {0, 1, 0}, k.start, k.end, 2.5), 1);
    EXPECT_EQ(arc.controlCount(), k.points);
    for (std::size_t i = 0; i < arc.weights().size(); ++i) EXPECT_GT(arc.weights()[i], 0.0);
    expectNear(arc.pointAt(0), {1 + 2.5 * std::cos(k.start), 1 + 2.5 * std::sin(k.start), 0}, 1e-12);
    expectNear(arc.pointAt(1), {1 + 2.5 * std::cos(k.end), 1 + 2.5 * std::sin(k.end), 0}, 1e-12);
    for (int i = 0; i <= 50; ++i) {
      EXPECT_NEAR(length(subtract(arc.pointAt(i / 50.0), {1, 1, 0})), 2.5, 1e-12);
    }
  }
  // Raised by some 143,000 turns, the end stays where it was asked within the drift of the turns.
  nurbCurveC arc;
  ASSERT_EQ(arc.makeArc({1, 1, 0}, {1, 0, 0}, {0, 1, 0}, 9e5, 0.0, 2.5), 1);
  expectNear(arc.pointAt(1), {3.5, 1, 0}, 1e-9);
}

// A sweep beyond one turn, and angles that are not finite or too large to be stepped exactly,
// are refused and leave the curve as it was: built, they would have middle weights near zero or
// below it, NaN points or points off the circle.
TEST(nurbCurve, DeviationArcBeyondOneTurnOrWithHugeAnglesIsRefused) {
  const double inf = std::numeric_limits<double>::infinity();
  const double refused[][2] = {{0, 4 * kPi},      {0, 5 * kPi}, {0, 2 * kPi + 1e-9}, {-1e308, 1e308},
                               {1e20, 0},         {1e18, 0},    {1e6 + 1, 0},        {NAN, 0},
                               {0, inf},          {-inf, 0}};
  for (const auto& k : refused) {
    nurbCurveC line;
    line.makeLine({0, 0, 0}, {1, 0, 0});
    EXPECT_EQ(line.makeArc({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, k[0], k[1], 1.0), 0) << k[0] << " " << k[1];
    EXPECT_EQ(line.controlCount(), 2);
    expectNear(line.pointAt(1), {1, 0, 0}, 0);
  }
}

TEST(nurbCurve, ClosestPoint) {
  nurbCurveC circle;
  circle.makeCircle(mMat4dC::identity(), 2.0);
  double u = -1, distance = -1;
  mVec3dC foot;
  // A sample point (9 control points -> 9 samples at i / 8): distance 0 from the sampling step.
  ASSERT_EQ(circle.closestPoint(circle.pointAt(0.375), u, foot, distance, 1e-8, 50, 1e-8), 1);
  EXPECT_EQ(distance, 0.0);
  EXPECT_DOUBLE_EQ(u, 0.375);
  // Off the curve: the foot is the radial projection.
  const mVec3dC p(2.0 * std::cos(1.0), 2.0 * std::sin(1.0), 0.5);
  ASSERT_EQ(circle.closestPoint(p, u, foot, distance, 1e-9, 50, 1e-9), 1);
  expectNear(foot, {std::cos(1.0), std::sin(1.0), 0}, 1e-6);
  EXPECT_NEAR(distance, std::sqrt(1.0 + 0.25), 1e-6);
  expectNear(circle.pointAt(u), foot, 1e-12);

  // The quadratic line has a vanishing tangent at its ends: no NaN may come out.
  nurbCurveC q;
  q.makeLineQuadratic({0, 0, 0}, {4, 0, 0});
  q.closestPoint({-1, 1, 0}, u, foot, distance, 1e-9, 20, 1e-9);
  EXPECT_TRUE(std::isfinite(u));
  EXPECT_TRUE(std::isfinite(distance));
  q.closestPoint({3.1, 2, 0}, u, foot, distance, 1e-9, 50, 1e-9);
  expectNear(foot, {3.1, 0, 0}, 1e-6);
}

// One answer of closestPoint checked against the curve: u in the range, foot = C(u) and distance
// = |foot - point| whatever the result; a result of 1 also no farther than the nearest of the
// dense points (within `tolerance`). Returns the result.
int expectSoundClosestPoint(const nurbCurveC& c, const mVec3dC& p,
                            const std::vector<mVec3dC>& dense, double tolerance) {
  double u = -1, distance = -1;
  mVec3dC foot;
  const int found = c.closestPoint(p, u, foot, distance, 1e-9, 50, 1e-9);
  double u0, u1;
  c.paramRange(u0, u1);
  EXPECT_GE(u, u0);
  EXPECT_LE(u, u1);
  expectNear(c.pointAt(u), foot, 0);
  EXPECT_NEAR(distance, length(subtract(foot, p)), 1e-12 * (1 + distance));
  if (found == 1) {
    double least = std::numeric_limits<double>::infinity();
    for (const mVec3dC& q : dense) least = std::min(least, length(subtract(q, p)));
    EXPECT_LE(distance, least + tolerance) << p.x << " " << p.y << " " << p.z;
  }
  return found;
}

// The unit square traced as a closed polyline (0, 0), (1, 0), (1, 1), (0, 1), (0, 0) over the
// knots 0 0 .25 .5 .75 1 1, and the same square 1e300 times as large. From (0, -7) the nearest
// point is the corner (0, 0), 7 away (a Newton step from the last sample leaves the range by far
// more than one period); from (3, .6) and (5, .6) it is (1, .6) on the edge x = 1, 2 and 4 away
// (the search from the nearest sample, the corner (1, 1), ends on the far edge x = 0 or, by a step
// of exactly one period, back at that corner).
nurbCurveC closedSquare(double size) {
  const double knots[] = {0, 0, 0.25, 0.5, 0.75, 1, 1};
  const mVec3dC corners[] = {{0, 0, 0}, {size, 0, 0}, {size, size, 0}, {0, size, 0}, {0, 0, 0}};
  nurbCurveC square;
  EXPECT_EQ(square.build(1, knots, 7, corners, nullptr, 5), 1);
  EXPECT_EQ(square.closed(), 1);
  return square;
}

TEST(nurbCurve, ClosestPointOfAClosedSquareIsTheNearestPoint) {
  for (double size : {1.0, 1e300}) {
    const nurbCurveC square = closedSquare(size);
    struct Case {
      mVec3dC point, foot;
      double distance;
    } cases[] = {{{0, -7, 0}, {0, 0, 0}, 7},
                 {{3, 0.6, 0}, {1, 0.6, 0}, 2},
                 {{5, 0.6, 0}, {1, 0.6, 0}, 4}};
    for (const Case& k : cases) {
      double u = -1, distance = -1;
      mVec3dC foot;
      const mVec3dC point = scaleBy(k.point, size);
      ASSERT_EQ(square.closestPoint(point, u, foot, distance, 1e-9, 50, 1e-9), 1)
          << k.point.x << " " << size;
      expectNear(foot, scaleBy(k.foot, size), 1e-12 * size);
      EXPECT_NEAR(distance, k.distance * size, 1e-12 * size);
      EXPECT_GE(u, 0.0);
      EXPECT_LE(u, 1.0);
      expectNear(square.pointAt(u), foot, 0);
    }
  }
  // All round it: where the nearest point is a corner there is no foot of a perpendicular, and
  // the search may say so (0); every answer lies on the square all the same.
  const nurbCurveC square = closedSquare(1.0);
  std::vector<mVec3dC> dense;
  for (int i = 0; i <= 4000; ++i) dense.push_back(square.pointAt(i / 4000.0));
  for (int i = 0; i <= 20; ++i) {
    for (int j = 0; j <= 20; ++j) {
      expectSoundClosestPoint(square, {-3 + 7.0 * i / 20, -3 + 7.0 * j / 20, 0}, dense, 1e-9);
    }
  }
}

// A point so far off that the squares of its distance overflow: (1e300, .6, 0) from a polyline
// within [0, 2] x [0, 1] is 1e300 away from every point of it, and the search says so.
TEST(nurbCurve, ClosestPointOfAHugeButFinitePointHasAFiniteDistance) {
  const double knots[] = {0, 0, 1, 2, 3, 3};
  const mVec3dC pts[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {2, 1, 0}};
  nurbCurveC polyline;
  ASSERT_EQ(polyline.build(1, knots, 6, pts, nullptr, 4), 1);
  double u = -1, distance = -1;
  mVec3dC foot;
  EXPECT_EQ(polyline.closestPoint({1e300, 0.6, 0}, u, foot, distance, 1e-9, 50, 1e-9), 1);
  EXPECT_EQ(distance, 1e300);
  EXPECT_GE(u, 0.0);
  EXPECT_LE(u, 3.0);
  expectNear(polyline.pointAt(u), foot, 0);
}

// No curve point is nearest to a point that is not finite: on the open polyline (0, 0, 0),
// (1, 0, 0), (1, 1, 0) over 0 0 .5 1 1, a NaN or an infinity in any coordinate gives 0, with u in
// the range and the foot C(u).
TEST(nurbCurve, ClosestPointOfAPointThatIsNotFiniteIsNotFound) {
  const double knots[] = {0, 0, 0.5, 1, 1};
  const mVec3dC pts[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
  nurbCurveC polyline;
  ASSERT_EQ(polyline.build(1, knots, 5, pts, nullptr, 3), 1);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  for (double bad : {nan, inf, -inf}) {
    for (int axis = 0; axis < 3; ++axis) {
      mVec3dC p(0, 0, 0);
      p.components()[axis] = bad;
      double u = -1, distance = -1;
      mVec3dC foot(7, 7, 7);
      EXPECT_EQ(polyline.closestPoint(p, u, foot, distance, 1e-9, 50, 1e-9), 0)
          << bad << " in coordinate " << axis;
      EXPECT_GE(u, 0.0);
      EXPECT_LE(u, 1.0);
      expectNear(polyline.pointAt(u), foot, 0);
    }
  }
}

// Points all round a closed cubic (smooth where its ends meet) and a circle, in the plane and
// above it: every answer lies on the curve, and every foot found is the nearest point of 20,001
// dense ones. Each of these points has a perpendicular foot that is the nearest point, so the
// search finds one for each.
TEST(nurbCurve, ClosestPointAllRoundClosedCurvesIsTheNearestPoint) {
  const double knots[] = {0, 0, 0, 0, 0.2, 0.4, 0.6, 0.8, 1, 1, 1, 1};
  const mVec3dC pts[] = {{0, 0, 0},  {2, -1, 0}, {4, 1, 0},  {3, 4, 0},
                         {0, 5, 0},  {-3, 3, 0}, {-2, 1, 0}, {0, 0, 0}};
  nurbCurveC cubic;
  ASSERT_EQ(cubic.build(3, knots, 12, pts, nullptr, 8), 1);
  nurbCurveC circle;
  circle.makeCircle(mMat4dC::identity(), 2.0);
  struct Case {
    const nurbCurveC* curve;
    double low, high;  // the square of points around it
  } cases[] = {{&cubic, -5, 6}, {&circle, -3, 3}};
  for (const Case& k : cases) {
    ASSERT_EQ(k.curve->closed(), 1);
    std::vector<mVec3dC> dense;
    for (int i = 0; i <= 20000; ++i) dense.push_back(k.curve->pointAt(i / 20000.0));
    int found = 0, asked = 0;
    for (double z : {0.0, 0.5}) {
      for (int i = 0; i <= 24; ++i) {
        for (int j = 0; j <= 24; ++j) {
          const mVec3dC p(k.low + (k.high - k.low) * i / 24, k.low + (k.high - k.low) * j / 24, z);
          found += expectSoundClosestPoint(*k.curve, p, dense, 1e-9);
          ++asked;
        }
      }
    }
    EXPECT_EQ(found, asked);
  }
}

TEST(nurbCurve, RefineSplitAndElevateKeepTheShape) {
  const nurbCurveC c = unevenCubic();
  nurbCurveC r = c;
  const double x[] = {0.1, 0.5, 0.6, 0.6};
  ASSERT_EQ(r.refineKnots(x, 4), 1);
  EXPECT_EQ(r.controlCount(), c.controlCount() + 4);
  EXPECT_EQ(r.knotVector().count(), r.controlCount() + 4);
  const double outside[] = {0.5, 1.0};
  EXPECT_EQ(r.refineKnots(outside, 2), 0);
  const double unsorted[] = {0.6, 0.3};
  EXPECT_EQ(r.refineKnots(unsorted, 2), 0);

  nurbCurveC e = c;
  ASSERT_EQ(e.elevateDegree(2), 1);
  EXPECT_EQ(e.degree(), 5);
  EXPECT_EQ(e.isValid(), 1);
  for (int i = 0; i <= 50; ++i) {
    const double u = i / 50.0;
    expectNear(r.pointAt(u), c.pointAt(u), 1e-10);
    expectNear(e.pointAt(u), c.pointAt(u), 1e-10);
  }

  for (double at : {0.3, 0.5, 0.5000004}) {
    nurbCurveC a, b;
    ASSERT_EQ(c.split(at, a, b), 1) << at;
    ASSERT_EQ(a.isValid(), 1);
    ASSERT_EQ(b.isValid(), 1);
    double a0, a1, b0, b1;
    a.paramRange(a0, a1);
    b.paramRange(b0, b1);
    EXPECT_EQ(a1, b0);
    for (int i = 0; i <= 20; ++i) {
      const double ua = a0 + (a1 - a0) * i / 20, ub = b0 + (b1 - b0) * i / 20;
      expectNear(a.pointAt(ua), c.pointAt(ua), 1e-10);
      expectNear(b.pointAt(ub), c.pointAt(ub), 1e-10);
    }
  }
  nurbCurveC a, b;
  EXPECT_EQ(c.split(0.0, a, b), 0);
  EXPECT_EQ(c.split(1.0, a, b), 0);
  EXPECT_EQ(c.split(-3.0, a, b), 0);
}

// A parameter within 1e-6 above the first knot is inside the range like any other: a quadratic
// on [0, 1] and one on [0, 1e-6] split at 5e-7 into two pieces that meet there and trace the
// curve on each side.
TEST(nurbCurve, SplitJustAfterTheFirstKnot) {
  for (double end : {1.0, 1e-6}) {
    const double knots[] = {0, 0, 0, 0.9 * end, end, end, end};
    const mVec3dC pts[] = {{0, 0, 0}, {1, 2, 0}, {3, 1, 1}, {4, -1, 2}};
    const double w[] = {1, 0.5, 2, 1};
    nurbCurveC c;
    ASSERT_EQ(c.build(2, knots, 7, pts, w, 4), 1);
    nurbCurveC a, b;
    ASSERT_EQ(c.split(5e-7, a, b), 1) << end;
    double a0, a1, b0, b1;
    a.paramRange(a0, a1);
    b.paramRange(b0, b1);
    EXPECT_EQ(a0, 0.0);
    EXPECT_EQ(a1, 5e-7);
    EXPECT_EQ(b0, 5e-7);
    EXPECT_EQ(b1, end);
    for (int i = 0; i <= 20; ++i) {
      const double ua = a0 + (a1 - a0) * i / 20, ub = b0 + (b1 - b0) * i / 20;
      expectNear(a.pointAt(ua), c.pointAt(ua), 1e-12);
      expectNear(b.pointAt(ub), c.pointAt(ub), 1e-12);
    }
  }
}

// A cut is pulled down onto the interior knot below it only where the move is below 1e-6 and
// below 1e-6 of the range, so negligible for the curve however short; elsewhere, and from below
// the knot, the curve is cut where asked. Quadratics over [start, start + length] with the knot
// in the middle.
TEST(nurbCurve, SplitOfShortCurvesPullsTheCutOntoAKnotOnlyByANegligibleMove) {
  struct Case {
    double start, length, at, cut;
  } cases[] = {
      {0, 1e-6, 9e-7, 9e-7},                 // 40 % of the range above the knot
      {0, 1e-6, 5e-7 + 1e-13, 5e-7},         // 1e-7 of the range
      {0, 1e-6, 5e-7 + 5e-12, 5e-7 + 5e-12},  // 5e-6 of the range
      {0, 1e-6, 4.999e-7, 4.999e-7},         // below the knot
      {3, 1e-6, 3 + 9e-7, 3 + 9e-7},
      {0, 1e-3, 5e-4 + 5e-10, 5e-4},
      {0, 1e-3, 5e-4 + 5e-9, 5e-4 + 5e-9},
      {0, 1, 0.5000004, 0.5},                // ranges of 1 and more: within 1e-6
      {0, 1, 0.500002, 0.500002},
      {0, 100, 50 + 5e-7, 50},
      {0, 100, 50 + 5e-6, 50 + 5e-6},
  };
  for (const Case& k : cases) {
    const double a = k.start, b = k.start + k.length;
    const double knots[] = {a, a, a, a + k.length / 2, b, b, b};
    const mVec3dC pts[] = {{0, 0, 0}, {1, 2, 0}, {3, 1, 1}, {4, -1, 2}};
    const double w[] = {1, 0.5, 2, 1};
    nurbCurveC c;
    ASSERT_EQ(c.build(2, knots, 7, pts, w, 4), 1);
    nurbCurveC first, second;
    ASSERT_EQ(c.split(k.at, first, second), 1) << k.length << " " << k.at;
    double a0, a1, b0, b1;
    first.paramRange(a0, a1);
    second.paramRange(b0, b1);
    EXPECT_EQ(a0, a);
    EXPECT_EQ(a1, k.cut) << k.length << " " << k.at;
    EXPECT_EQ(b0, k.cut) << k.length << " " << k.at;
    EXPECT_EQ(b1, b);
    for (int i = 0; i <= 20; ++i) {
      const double ua = a0 + (a1 - a0) * i / 20, ub = b0 + (b1 - b0) * i / 20;
      expectNear(first.pointAt(ua), c.pointAt(ua), 1e-12);
      expectNear(second.pointAt(ub), c.pointAt(ub), 1e-12);
    }
  }
}

// Far away the nearest sample still leads: on the unit circle (0, 1e6, 0) is nearest to the
// sample C(0.25) = (0, 1, 0), where the tangent is already perpendicular.
TEST(nurbCurve, DeviationFarPointGetsItsNearestFoot) {
  nurbCurveC circle;
  circle.makeCircle(mMat4dC::identity(), 2.0);
  double u = -1, distance = -1;
  mVec3dC foot;
  ASSERT_EQ(circle.closestPoint({0, 1e6, 0}, u, foot, distance, 1e-9, 50, 1e-9), 1);
  expectNear(foot, {0, 1, 0}, 1e-12);
  EXPECT_EQ(distance, 999999.0);
  EXPECT_DOUBLE_EQ(u, 0.25);
}

// A knot value repeated p + 1 times or more parts the curve into pieces that share no basis
// function (p + 2 times leaves a point with none); elevation must keep every point off the
// knots and write nothing outside its buffers (the sanitizer build watches that). Each piece
// gains t points per span: two single-span pieces end with 2 (p + t + 1) points.
TEST(nurbCurve, ElevateDegreeAcrossKnotsRepeatedBeyondTheDegree) {
  struct Case {
    int p;
    std::vector<double> knots;
    int t;
    std::int64_t points;  // after elevation
  } cases[] = {
      {2, {0, 0, 0, 1, 1, 1, 2, 2, 2}, 1, 8},
      {2, {0, 0, 0, 1, 1, 1, 2, 2, 2}, 2, 10},
      {2, {0, 0, 0, 1, 1, 1, 1, 2, 2, 2}, 1, 8},
      {2, {0, 0, 0, 1, 1, 1, 1, 2, 2, 2}, 2, 10},
      {1, {0, 0, 1, 1, 2, 2}, 1, 6},
      {1, {0, 0, 1, 1, 2, 2}, 2, 8},
      {1, {0, 0, 1, 1, 1, 2, 2}, 1, 6},
      {1, {0, 0, 1, 1, 1, 2, 2}, 2, 8},
      {2, {0, 0, 0, 0.5, 1, 1, 1, 1.5, 2, 2, 2}, 1, 12},  // pieces of two spans each: 4 + 2 twice
      {0, {0, 1, 2, 3}, 2, 9},                           // degree 0: every knot parts the curve
      {2, {0, 0, 0, 0, 1, 2, 2, 2, 2}, 1, 6},             // ends repeated p + 2 times: 4 + 2
  };
  for (const Case& k : cases) {
    const std::int64_t n = static_cast<std::int64_t>(k.knots.size()) - k.p - 1;
    std::vector<mVec3dC> pts;
    std::vector<double> w;
    for (std::int64_t i = 0; i < n; ++i) {
      pts.push_back({static_cast<double>(i), 2.0 * std::sin(i), std::cos(0.7 * i)});
      w.push_back(1.0 + 0.3 * (i % 3));
    }
    nurbCurveC c;
    ASSERT_EQ(c.build(k.p, k.knots.data(), static_cast<std::int64_t>(k.knots.size()), pts.data(),
                      w.data(), n), 1);
    ASSERT_EQ(c.isValid(), 1);
    nurbCurveC e = c;
    ASSERT_EQ(e.elevateDegree(k.t), 1) << k.p << " " << k.knots.size() << " " << k.t;
    EXPECT_EQ(e.degree(), k.p + k.t);
    EXPECT_EQ(e.isValid(), 1);
    EXPECT_EQ(e.controlCount(), k.points) << k.p << " " << k.knots.size() << " " << k.t;
    const double u0 = k.knots.front(), u1 = k.knots.back();
    for (int i = 0; i < 20; ++i) {  // never on a knot (those lie at multiples of 0.5)
      const double u = u0 + (u1 - u0) * (i + 0.37) / 20.0;
      expectNear(e.pointAt(u), c.pointAt(u), 1e-9);
    }
  }
}

// A curve of the given degree on distinct knot values with their multiplicities (the ends
// repeated p + 1 times), control points spread over [-scale, scale]^3, weights 1 or between 0.3
// and 3.
nurbCurveC curveOnKnots(int p, const std::vector<std::pair<double, int>>& values, bool rational,
                        double scale) {
  std::vector<double> knots;
  for (const auto& [value, times] : values) knots.insert(knots.end(), times, value);
  const std::int64_t n = static_cast<std::int64_t>(knots.size()) - p - 1;
  std::vector<mVec3dC> pts;
  std::vector<double> w;
  for (std::int64_t i = 0; i < n; ++i) {
    pts.push_back(scaleBy({std::sin(1.7 * i + p), std::cos(2.3 * i), std::sin(0.9 * i + 1)}, scale));
    w.push_back(rational ? 1.65 + 1.35 * std::sin(3.1 * i) : 1.0);
  }
  nurbCurveC c;
  EXPECT_EQ(c.build(p, knots.data(), static_cast<std::int64_t>(knots.size()), pts.data(), w.data(), n), 1);
  return c;
}

// Raises c by t and checks the result against the original: degree, every knot value repeated t
// more times, and the points at 100 parameters over the range and 5 inside each short span
// (shorter than `shortSpan`) within 1e-9 of the size of the curve.
void expectElevatedKeepsTheCurve(const nurbCurveC& c, const std::vector<std::pair<double, int>>& values,
                                 int t, double size, double shortSpan) {
  const int p = c.degree();
  nurbCurveC e = c;
  ASSERT_EQ(e.elevateDegree(t), 1) << p << " " << t;
  EXPECT_EQ(e.degree(), p + t);
  EXPECT_EQ(e.isValid(), 1);
  std::vector<double> want;
  for (const auto& [value, times] : values) want.insert(want.end(), times + t, value);
  ASSERT_EQ(e.knotVector().count(), static_cast<std::int64_t>(want.size()));
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(e.knotVector().knot(i), want[i]);
  std::vector<double> params;
  for (int i = 0; i < 100; ++i) params.push_back(values.front().first + (values.back().first - values.front().first) * i / 99.0);
  for (std::size_t k = 0; k + 1 < values.size(); ++k) {
    const double a = values[k].first, b = values[k + 1].first;
    if (b - a < shortSpan) {
      for (int i = 1; i <= 5; ++i) params.push_back(a + (b - a) * i / 6.0);
    }
  }
  for (double u : params) {
    const double d = length(subtract(e.pointAt(u), c.pointAt(u)));
    ASSERT_LE(d, 1e-9 * size) << "p " << p << " t " << t << " u " << u;
  }
}

// Knots that nearly coincide: the standard knot removal steps across the short span with
// coefficients near the ratio of the spans, and its rounding grew to move the curve by its own
// size and more. The elevated curve must still be the original one everywhere.
TEST(nurbCurve, ElevateDegreeKeepsTheCurveWhereKnotsNearlyCoincide) {
  for (int p = 1; p <= 5; ++p) {
    for (double gap : {1e-6, 1e-9, 1e-12}) {
      for (bool rational : {false, true}) {
        // 0.4 repeated up to p - 1 times, then simple knots gap and 2 gap above it.
        const std::vector<std::pair<double, int>> values = {
            {0, p + 1}, {0.25, 1}, {0.4, std::max(1, p - 1)}, {0.4 + gap, 1}, {0.4 + 2 * gap, 1},
            {0.7, std::min(2, p)}, {1, p + 1}};
        const nurbCurveC c = curveOnKnots(p, values, rational, 1.0);
        for (int t : {1, 3}) expectElevatedKeepsTheCurve(c, values, t, 2.0, 1e-3);
      }
    }
  }
  // Degree 5 with 0.4 five times and 0.4 + 1e-9 once, and with 0.4 four times and 0.4 + 1e-6,
  // each raised by 1: the standard knot removal steps across a span of 1e-9 or 1e-6 next to
  // spans near 0.5, and the raised curve must still stay within 1e-9 of its size of the original.
  const std::vector<std::pair<double, int>> fivefold = {{0, 6}, {0.4, 5}, {0.4 + 1e-9, 1}, {1, 6}};
  expectElevatedKeepsTheCurve(curveOnKnots(5, fivefold, false, 1.0), fivefold, 1, 2.0, 1e-3);
  const std::vector<std::pair<double, int>> fourfold = {{0, 6}, {0.4, 4}, {0.4 + 1e-6, 1}, {1, 6}};
  expectElevatedKeepsTheCurve(curveOnKnots(5, fourfold, false, 1.0), fourfold, 1, 2.0, 1e-3);
  // A rational cubic with two simple knots 1e-12 apart and coordinates about 1e7, raised by 3.
  const std::vector<std::pair<double, int>> large = {{0, 4}, {0.3, 1}, {0.3 + 1e-12, 1}, {0.8, 1}, {1, 4}};
  expectElevatedKeepsTheCurve(curveOnKnots(3, large, true, 1e7), large, 3, 2e7, 1e-3);
}

// At degree 25 no way of raising the degree keeps the rounding of these points within its
// bound: the curve is refused and left as it was.
TEST(nurbCurve, ElevateDegreeRefusesWhereTheRoundingCannotBeBounded) {
  const std::vector<std::pair<double, int>> values = {{0, 26}, {0.5, 1}, {0.6, 1}, {1, 26}};
  const nurbCurveC c = curveOnKnots(25, values, false, 1.0);
  nurbCurveC e = c;
  EXPECT_EQ(e.elevateDegree(1), 0);
  EXPECT_EQ(e.degree(), 25);
  ASSERT_EQ(e.controlCount(), c.controlCount());
  for (std::int64_t i = 0; i < c.controlCount(); ++i) expectNear(projected(e.controlPoint(i)), projected(c.controlPoint(i)), 0);
}

// A raise whose result the arithmetic cannot carry is refused and leaves the curve as it was:
// the binomial coefficients of the raised degree overflow the doubles from about degree 1030 on
// (a cubic raised by 1100 came out as NaN points), and a degree p + t beyond the int range is no
// degree at all (a raise by INT_MAX aborted). Every raise either is refused so or keeps the
// curve, with finite points.
TEST(nurbCurve, ElevateDegreeRefusesRaisesTheArithmeticCannotCarry) {
  const double knots[] = {0, 0, 0, 0, 1, 1, 1, 1};
  const mVec3dC pts[] = {{0, 0, 0}, {1, 2, 0}, {3, 1, 1}, {4, -1, 2}};
  const double w[] = {1, 0.5, 2, 1};
  nurbCurveC c;
  ASSERT_EQ(c.build(3, knots, 8, pts, w, 4), 1);
  const int most = std::numeric_limits<int>::max();
  struct Case {
    int t;
    int expected;  // -1: either, as long as it is sound
  } cases[] = {{1000, 1},  {1015, -1}, {1017, -1}, {1018, -1}, {1020, -1},    {1024, -1},
               {1027, -1}, {1030, -1}, {1100, 0},  {50000, 0}, {most - 3, 0}, {most, 0}};
  for (const Case& k : cases) {
    nurbCurveC e = c;
    const int result = e.elevateDegree(k.t);
    if (k.expected >= 0) {
      EXPECT_EQ(result, k.expected) << k.t;
    }
    if (result == 0) {
      EXPECT_EQ(e.degree(), 3);
      ASSERT_EQ(e.controlCount(), 4);
      for (std::int64_t i = 0; i < 4; ++i) expectNear(projected(e.controlPoint(i)), pts[i], 0);
      continue;
    }
    EXPECT_EQ(e.degree(), 3 + k.t);
    ASSERT_EQ(e.controlCount(), 4 + k.t);
    for (std::int64_t i = 0; i < e.controlCount(); ++i) {
      const mVec4dC& q = e.controlPoint(i);
      const bool finite = std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) &&
                          std::isfinite(q.w);
      ASSERT_TRUE(finite) << k.t << " " << i;
    }
    for (int i = 0; i <= 10; ++i) expectNear(e.pointAt(i / 10.0), c.pointAt(i / 10.0), 1e-9);
  }
}

TEST(nurbCurve, ReverseTracesTheSameCurveBackwards) {
  const nurbCurveC c = unevenCubic();  // its knots are not symmetric
  nurbCurveC r = c;
  r.reverse();
  for (int i = 0; i <= 20; ++i) expectNear(r.pointAt(i / 20.0), c.pointAt(1.0 - i / 20.0), 1e-12);
}

TEST(nurbCurve, JoinTwoArcsInEveryOrientation) {
  const mVec3dC o(0, 0, 0), X(1, 0, 0), Y(0, 1, 0);
  nurbCurveC upper, lower;
  upper.makeArc(o, X, Y, 0, kPi, 1);            // (1, 0) -> (-1, 0)
  lower.makeArc(o, X, Y, kPi, 2 * kPi, 1);      // (-1, 0) -> (1, 0)
  nurbCurveC upperR = upper, lowerR = lower;
  upperR.reverse();
  lowerR.reverse();
  const nurbCurveC* pairs[][2] = {{&upper, &lower}, {&upperR, &lower}, {&upper, &lowerR}, {&upperR, &lowerR}};
  for (auto& pr : pairs) {
    nurbCurveC j;
    ASSERT_EQ(j.join(*pr[0], *pr[1]), 1);
    EXPECT_EQ(j.isValid(), 1);
    EXPECT_EQ(j.closed(), 1);
    EXPECT_EQ(j.controlCount(), 9);
    double u0, u1;
    j.paramRange(u0, u1);
    EXPECT_EQ(u1 - u0, 2.0);
    for (int i = 0; i <= 40; ++i) EXPECT_NEAR(length(j.pointAt(u0 + (u1 - u0) * i / 40)), 1.0, 1e-12);
  }
  nurbCurveC line, j;
  line.makeLine({1, 0, 0}, {2, 0, 0});
  EXPECT_EQ(j.join(upper, line), 0);  // degrees differ
  nurbCurveC far;
  far.makeArc({5, 0, 0}, X, Y, 0, 1, 1);
  EXPECT_EQ(j.join(upper, far), 0);
  EXPECT_EQ(j.controlCount(), 0);  // unchanged
}

// An end knot repeated p + 2 times leaves the control point beside it without a basis function:
// the curve ends at the next one. A join meets at those true ends: it refuses a second curve that
// starts at the dead point (a gap), and joins one that starts at the true end into one curve that
// is the first followed by the second.
TEST(nurbCurve, JoinAtTheTrueEndsOfEndKnotsRepeatedBeyondTheDegree) {
  const mVec3dC dead(9, 9, 0);
  const double deadEndKnots[] = {0, 0, 0, 0.5, 1, 1, 1, 1};
  const mVec3dC deadEndPoints[] = {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 0, 0}, dead};
  const double deadStartKnots[] = {0, 0, 0, 0, 0.5, 1, 1, 1};
  const mVec3dC deadStartPoints[] = {dead, {0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 0, 0}};
  nurbCurveC deadEnd, deadStart;
  ASSERT_EQ(deadEnd.build(2, deadEndKnots, 8, deadEndPoints, nullptr, 5), 1);
  ASSERT_EQ(deadStart.build(2, deadStartKnots, 8, deadStartPoints, nullptr, 5), 1);
  expectNear(deadEnd.pointAt(1.0), {3, 0, 0}, 1e-15);     // the limit, not the dead point
  expectNear(deadStart.pointAt(0.0), {0, 0, 0}, 1e-15);

  nurbCurveC fromDead, fromEnd, toStart;
  fromDead.makeLineQuadratic(dead, {9, 20, 0});
  fromEnd.makeLineQuadratic({3, 0, 0}, {3, 5, 0});
  toStart.makeLineQuadratic({0, -5, 0}, {0, 0, 0});
  nurbCurveC j;
  EXPECT_EQ(j.join(deadEnd, fromDead), 0);
  EXPECT_EQ(j.join(fromDead, deadStart), 0);
  EXPECT_EQ(j.controlCount(), 0);  // unchanged

  struct Case {
    const char* what;
    const nurbCurveC* first;
    const nurbCurveC* second;
  } cases[] = {{"dead end, then a line from its true end", &deadEnd, &fromEnd},
               {"a line to the true start, then the dead start", &toStart, &deadStart},
               {"dead start, then a line from its end", &deadStart, &fromEnd}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(j.join(*c.first, *c.second), 1);
    ASSERT_EQ(j.isValid(), 1);
    double u0, u1, a0, a1, b0, b1;
    j.paramRange(u0, u1);
    c.first->paramRange(a0, a1);
    c.second->paramRange(b0, b1);
    EXPECT_EQ(u1 - u0, (a1 - a0) + (b1 - b0));
    for (int i = 0; i <= 20; ++i) {
      const double t = i / 20.0;
      expectNear(j.pointAt(u0 + t * (a1 - a0)), c.first->pointAt(a0 + t * (a1 - a0)), 1e-12);
      expectNear(j.pointAt(u0 + (a1 - a0) + t * (b1 - b0)), c.second->pointAt(b0 + t * (b1 - b0)), 1e-12);
    }
    for (std::int64_t i = 0; i < j.controlCount(); ++i) {
      EXPECT_NE(projected(j.controlPoint(i)).x, 9.0) << "no dead point is kept";
    }
  }
}

TEST(nurbCurve, IsSameCurve) {
  const mVec3dC o(0, 0, 0), X(1, 0, 0), Y(0, 1, 0);
  nurbCurveC arc, sameArc, reversed, other;
  arc.makeArc(o, X, Y, 0, kPi, 1);
  sameArc.makeArc(o, X, Y, 0, kPi, 1);
  reversed = arc;
  reversed.reverse();
  other.makeArc(o, X, Y, 0, kPi, 1.2);
  EXPECT_EQ(arc.isSameCurve(sameArc, 20, 1e-6), 1);
  EXPECT_EQ(arc.isSameCurve(reversed, 20, 1e-6), -1);
  EXPECT_EQ(arc.isSameCurve(other, 20, 1e-6), 0);

  // A longer arc that shares only its first tenth with the short one: the samples must cover
  // the whole of the other curve, however many are asked for.
  nurbCurveC shortArc, longArc;
  shortArc.makeArc(o, X, Y, 0, 0.3, 1);
  longArc.makeArc(o, X, Y, 0, 3.0, 1);
  EXPECT_EQ(shortArc.isSameCurve(longArc, 100, 1e-6), 0);
  EXPECT_EQ(longArc.isSameCurve(shortArc, 1, 1e-6), 1);  // a count of 1 still samples both ends

  // Closed curves that lie on each other from other starts: the unit circle and the same circle
  // turned by 100 degrees, in both directions.
  nurbCurveC circle, turned;
  circle.makeCircle(mMat4dC::identity(), 2.0);
  turned.makeCircle(mMat4dC::rotationZ(100.0), 2.0);
  nurbCurveC turnedBack = turned;
  turnedBack.reverse();
  EXPECT_EQ(circle.isSameCurve(turned, 20, 1e-6), 1);
  EXPECT_EQ(circle.isSameCurve(turnedBack, 20, 1e-6), -1);
  EXPECT_EQ(turned.isSameCurve(circle, 20, 1e-6), 1);
}

nurbCurveC polyline(const std::vector<mVec3dC>& points) {
  const int n = static_cast<int>(points.size());
  std::vector<double> knots(1, 0.0);
  for (int i = 0; i < n; ++i) knots.push_back(i / (n - 1.0));
  knots.push_back(1.0);
  nurbCurveC c;
  EXPECT_EQ(c.build(1, knots.data(), n + 2, points.data(), nullptr, n), 1);
  return c;
}

// The curve with its knots mapped by t -> 7 t - 3: the same points, another parametrisation.
nurbCurveC reparametrised(const nurbCurveC& c) {
  std::vector<double> knots;
  for (std::int64_t i = 0; i < c.knotVector().count(); ++i) knots.push_back(7 * c.knotVector().knot(i) - 3);
  nurbCurveC r = c;
  r.setKnots(knots.data(), static_cast<std::int64_t>(knots.size()));
  return r;
}

nurbCurveC reversedCopy(const nurbCurveC& c) {
  nurbCurveC r = c;
  r.reverse();
  return r;
}

// The sense of two coincident curves is that of their tangents where both have one: zero
// tangents at the ends, corners and where the curves start decide nothing.
TEST(nurbCurve, DeviationIsSameCurveSenseFromTangentsInsideASpan) {
  const mVec3dC a(1, 2, 3), b(4, -2, 3);
  nurbCurveC line, lineQ, circle, turned, arc, arcPart;
  line.makeLine(a, b);
  lineQ.makeLineQuadratic(a, b);
  circle.makeCircle(mMat4dC::identity(), 2.0);
  turned.makeCircle(mMat4dC::rotationZ(100.0), 2.0);
  arc.makeArc({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 0, 3, 1);
  arcPart.makeArc({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 1, 2, 1);
  const nurbCurveC corner = polyline({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
  const nurbCurveC firstEdge = polyline({{0, 0, 0}, {1, 0, 0}});
  const nurbCurveC square = polyline({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}});
  const nurbCurveC fromOpposite = polyline({{1, 1, 0}, {0, 1, 0}, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
  const nurbCurveC fromNext = polyline({{1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}, {1, 0, 0}});
  ASSERT_EQ(square.closed(), 1);
  struct Case {
    const char* what;
    nurbCurveC A, B;
    int want;
  } cases[] = {
      {"quadratic line with itself", lineQ, lineQ, 1},
      {"line against quadratic line", line, lineQ, 1},
      {"quadratic line against line", lineQ, line, 1},
      {"line against reversed quadratic line", line, reversedCopy(lineQ), -1},
      {"reversed quadratic line against line", reversedCopy(lineQ), line, -1},
      {"polyline against its first edge", corner, firstEdge, 1},
      {"polyline against its first edge reversed", corner, reversedCopy(firstEdge), -1},
      {"first edge against the polyline", firstEdge, corner, 0},
      {"square from the opposite corner", square, fromOpposite, 1},
      {"square from the next corner", square, fromNext, 1},
      {"square from the opposite corner reversed", square, reversedCopy(fromOpposite), -1},
      {"line with itself", line, line, 1},
      {"line reversed", line, reversedCopy(line), -1},
      {"line reparametrised", line, reparametrised(line), 1},
      {"circle turned", circle, turned, 1},
      {"circle turned and reversed", circle, reversedCopy(turned), -1},
      {"circle reparametrised", circle, reparametrised(circle), 1},
      {"arc and a piece of it", arc, arcPart, 1},
      {"arc and a piece of it reversed", arc, reversedCopy(arcPart), -1},
      {"arc reversed and reparametrised", arc, reparametrised(reversedCopy(arc)), -1},
      {"piece of an arc against the arc", arcPart, arc, 0},
  };
  for (const Case& c : cases) {
    for (int n : {2, 3, 5, 20}) EXPECT_EQ(c.A.isSameCurve(c.B, n, 1e-6), c.want) << c.what << " " << n;
  }
}

// Random curves against copies of themselves reversed, reparametrised, both, and against pieces
// of themselves (split at a random parameter): 1 for the same sense, -1 for the opposite one.
TEST(nurbCurve, IsSameCurveOfRandomCurvesAndTheirCopies) {
  std::srand(2718);
  auto uniform = [](double a, double b) { return a + (b - a) * (std::rand() / double(RAND_MAX)); };
  for (int trial = 0; trial < 120; ++trial) {
    const int p = 1 + trial % 4, n = p + 1 + trial % 5;
    std::vector<double> knots(p + 1, 0.0);
    for (int i = 0; i < n - p - 1; ++i) knots.push_back((i + uniform(0.2, 0.8)) / (n - p));
    knots.insert(knots.end(), p + 1, 1.0);
    std::vector<mVec3dC> points;
    std::vector<double> w;
    for (int i = 0; i < n; ++i) {
      points.push_back({double(i), uniform(-2, 2), uniform(-2, 2)});
      w.push_back(uniform(0.5, 2.0));
    }
    nurbCurveC c;
    ASSERT_EQ(c.build(p, knots.data(), n + p + 1, points.data(), w.data(), n), 1);
    EXPECT_EQ(c.isSameCurve(c, 20, 1e-6), 1) << trial;
    EXPECT_EQ(c.isSameCurve(reversedCopy(c), 20, 1e-6), -1) << trial;
    EXPECT_EQ(c.isSameCurve(reparametrised(c), 20, 1e-6), 1) << trial;
    EXPECT_EQ(c.isSameCurve(reparametrised(reversedCopy(c)), 20, 1e-6), -1) << trial;
    EXPECT_EQ(reversedCopy(c).isSameCurve(c, 20, 1e-6), -1) << trial;
    // Pieces: where the nearest-point search finds every sample on this curve (it may stop at a
    // foot elsewhere on it, and the curves then count as not coincident), the sense is that of
    // the piece.
    nurbCurveC first, second;
    if (c.split(uniform(0.2, 0.8), first, second)) {
      EXPECT_NE(c.isSameCurve(second, 20, 1e-6), -1) << trial;
      EXPECT_NE(c.isSameCurve(first, 20, 1e-6), -1) << trial;
      EXPECT_NE(c.isSameCurve(reversedCopy(first), 20, 1e-6), 1) << trial;
      EXPECT_NE(c.isSameCurve(reversedCopy(second), 20, 1e-6), 1) << trial;
    }
  }
}

// The unit tangent where the derivative vanishes is its limit from inside the span: the ends of
// the quadratic line, and the doubled middle point of a quadratic, from either side.
TEST(nurbCurve, UnitTangentAtZeroDerivativesAndEverySize) {
  for (double s : {1e-300, 1e-100, 1.0, 1e100, 1e300}) {
    const mVec3dC a(s, 2 * s, 0), b(4 * s, -2 * s, 0);
    nurbCurveC lineQ;
    lineQ.makeLineQuadratic(a, b);
    for (double u : {0.0, 0.25, 0.5, 1.0}) expectNear(lineQ.unitTangentAt(u), {0.6, -0.8, 0}, 1e-15);
  }
  const double knots[] = {0, 0, 0, 0.5, 1, 1, 1};
  const mVec3dC pts[] = {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 2, 0}};
  nurbCurveC bent;
  ASSERT_EQ(bent.build(2, knots, 7, pts, nullptr, 4), 1);
  expectNear(bent.tangentAt(0.5), {0, 0, 0}, 0);
  expectNear(bent.unitTangentAt(0.5), {0, 1, 0}, 1e-15);        // from above: towards (1, 2)
  expectNear(bent.unitTangentAt(0.5 - 1e-12), {1, 0, 0}, 1e-9);  // from below: from (0, 0)
  expectNear(bent.unitTangentAt(1.0), {0, 1, 0}, 1e-15);
  nurbCurveC point;
  point.makeLine({1, 2, 3}, {1, 2, 3});
  expectNear(point.unitTangentAt(0.5), {0, 0, 0}, 0);
}

TEST(nurbCurve, UnusableCurvesGiveZerosAndBuildRefusesMismatches) {
  nurbCurveC c;
  expectNear(c.pointAt(0.5), {0, 0, 0}, 0);
  pagedArrayC<mVec3dC> d;
  EXPECT_EQ(c.derivatives(0.5, 2, d), 0);
  double u;
  mVec3dC foot;
  double dist;
  EXPECT_EQ(c.closestPoint({1, 1, 1}, u, foot, dist, 1e-6, 10, 1e-6), 0);
  const double knots[] = {0, 0, 1};
  const mVec3dC pts[] = {{0, 0, 0}, {1, 0, 0}};
  EXPECT_EQ(c.build(1, knots, 3, pts, nullptr, 2), 0);
  c.setDegree(1);
  c.resize(3);  // knots 0 ... 0: no range
  EXPECT_EQ(c.isValid(), 0);
  expectNear(c.pointAt(0.0), {0, 0, 0}, 0);
}

}  // namespace
// A rational polyline whose first span is shorter than the spacing of the even samples: a
// point on that span, and one just inside the end of a span, lie on the curve.
TEST(nurbCurve, ClosestPointOnShortSpansOfARationalPolyline) {
  const double knots[] = {0, 0, 0.15089544249274561, 0.34980288169803236, 0.4999417137820002,
                          0.6804298919813847, 1, 1};
  const mVec3dC pts[] = {{0, -0.87246381997711198, -1.3097469728951094},
                         {1, -0.2803584347853243, 1.8309674206334012},
                         {2, -0.54794047891532083, 0.70485151871333418},
                         {3, 1.6998247689101027, 1.0094213872260513},
                         {4, -0.54535059563133426, 1.0006322967822814},
                         {5, 0.36740328109236575, -0.16956443440614466}};
  const double w[] = {1.1530331697561933, 0.99232088983632671, 1.8881460551117297,
                      1.6424856850143921, 1.6661268911166707, 1.0069549551731698};
  nurbCurveC c;
  ASSERT_EQ(c.build(1, knots, 8, pts, w, 6), 1);
  for (double at : {0.12418, 0.49672}) {
    const mVec3dC onCurve = c.pointAt(at);
    double u = -1.0, distance = -1.0;
    mVec3dC foot;
    ASSERT_EQ(c.closestPoint(onCurve, u, foot, distance, 1e-8, 100, 1e-8), 1) << at;
    EXPECT_LT(distance, 1e-9) << at;
    EXPECT_NEAR(u, at, 1e-9);
  }
}

// Random rational curves of degrees 1 to 3 with uneven knots: a point reported found is never
// farther than the nearest of 20,001 points of the curve.
TEST(nurbCurve, ClosestPointFoundIsNoFartherThanDenseSamplingOfRandomCurves) {
  std::srand(12345);
  auto rnd = [] { return std::rand() / static_cast<double>(RAND_MAX); };
  int found = 0;
  for (int round = 0; round < 200; ++round) {
    const int p = 1 + std::rand() % 3;
    const int n = p + 1 + std::rand() % 6;
    std::vector<double> k(static_cast<std::size_t>(n + p + 1), 1.0);
    std::vector<double> inner;
    for (int i = p + 1; i < n; ++i) inner.push_back(rnd());
    std::sort(inner.begin(), inner.end());
    for (int i = 0; i <= p; ++i) k[static_cast<std::size_t>(i)] = 0.0;
    std::copy(inner.begin(), inner.end(), k.begin() + p + 1);
    std::vector<mVec3dC> pts;
    std::vector<double> w;
    for (int i = 0; i < n; ++i) {
      pts.emplace_back(i, 4 * rnd() - 2, 4 * rnd() - 2);
      w.push_back(0.5 + 1.5 * rnd());
    }
    nurbCurveC c;
    ASSERT_EQ(c.build(p, k.data(), n + p + 1, pts.data(), w.data(), n), 1);
    std::vector<mVec3dC> dense;
    for (int i = 0; i <= 20000; ++i) dense.push_back(c.pointAt(i / 20000.0));
    for (int q = 0; q < 10; ++q) {
      const mVec3dC on = c.pointAt(rnd());
      const double spread = q < 5 ? 0.0 : 0.6;
      const mVec3dC point(on.x + spread * (rnd() - 0.5), on.y + spread * (rnd() - 0.5),
                          on.z + spread * (rnd() - 0.5));
      double u = 0.0, distance = 0.0;
      mVec3dC foot;
      if (c.closestPoint(point, u, foot, distance, 1e-8, 100, 1e-8) != 1) continue;
      ++found;
      double least = std::numeric_limits<double>::infinity();
      for (const mVec3dC& d : dense) least = std::min(least, length(subtract(d, point)));
      EXPECT_LE(distance, least + 1e-9) << "round " << round << " query " << q;
    }
  }
  EXPECT_GT(found, 1500);
}

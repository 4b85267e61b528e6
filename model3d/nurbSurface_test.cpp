#include "model3d/nurbSurface.h"

#include <cmath>
#include <cstdlib>
#include <algorithm>
#include <limits>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "model3d/nurbVectorOps.h"
#include "model3d/testing/m3dExpectNear.h"
#include "model3d/testing/nurbTextbook.h"

namespace {

using m3dtesting::expectNear;

constexpr double kPi = 3.141592653589793;

// A rational bicubic-by-quadratic patch, 4 x 4 points, one interior u knot.
nurbSurfaceC wavyPatch() {
  const double ku[] = {0, 0, 0, 0.4, 1, 1, 1};           // degree 2, nu = 4
  const double kv[] = {0, 0, 0, 0, 1, 1, 1, 1};           // degree 3, nv = 4
  mVec3dC net[16];
  double w[16];
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      net[j + 4 * i] = {double(i), double(j), std::sin(i + 2.0 * j) * 0.5};
      w[j + 4 * i] = 1.0 + 0.25 * ((i + j) % 3);
    }
  }
  nurbSurfaceC s;
  EXPECT_EQ(s.build(2, 3, ku, 7, kv, 8, 0, 0, net, w, 4, 4), 1);
  return s;
}

mVec3dC bruteForcePoint(const nurbSurfaceC& s, double u, double v) {
  mVec4dC sum;
  for (int i = 0; i < s.nu(); ++i) {
    for (int j = 0; j < s.nv(); ++j) {
      const double b = s.knotsU().basisValue(u, i, s.knotsU().degree()) *
                       s.knotsV().basisValue(v, j, s.knotsV().degree());
      addInPlace4(sum, times4(s.controlPoint(i, j), b));
    }
  }
  return projected(sum);
}

TEST(nurbSurface, PointAndDerivativesAgreeWithIndependentComputations) {
  const nurbSurfaceC s = wavyPatch();
  const double h = 1e-5;
  for (double u : {0.0, 0.2, 0.55, 1.0}) {
    for (double v : {0.0, 0.3, 0.8, 1.0}) {
      expectNear(s.pointAt(u, v), bruteForcePoint(s, u, v), 1e-12);
    }
  }
  for (double u : {0.2, 0.55}) {
    for (double v : {0.3, 0.8}) {
      pagedArrayC<mVec3dC> d, du, dv;
      ASSERT_EQ(s.derivatives(u, v, 2, d), 1);  // index k * 3 + l
      s.derivatives(u + h, v, 1, du);           // index k * 2 + l
      pagedArrayC<mVec3dC> dum, dvm;
      s.derivatives(u - h, v, 1, dum);
      s.derivatives(u, v + h, 1, dv);
      s.derivatives(u, v - h, 1, dvm);
      expectNear(d[0], s.pointAt(u, v), 1e-12);
      expectNear(d[3], divided(subtract(du[0], dum[0]), 2 * h), 1e-5);   // Su
      expectNear(d[1], divided(subtract(dv[0], dvm[0]), 2 * h), 1e-5);   // Sv
      expectNear(d[6], divided(subtract(du[2], dum[2]), 2 * h), 1e-4);   // Suu
      expectNear(d[2], divided(subtract(dv[1], dvm[1]), 2 * h), 1e-4);   // Svv
      expectNear(d[4], divided(subtract(du[1], dum[1]), 2 * h), 1e-4);   // Suv
      const mVec3dC n = s.normalAt(u, v);
      EXPECT_NEAR(length(n), 1.0, 1e-12);
      EXPECT_NEAR(dot(n, d[3]), 0.0, 1e-9);
      EXPECT_NEAR(dot(n, d[1]), 0.0, 1e-9);
    }
  }
}

// Bit for bit the textbook point: for each v row of the span the u sum, then the v sum, divided
// by w; nets of several degrees with uneven knots and weights, a degree of 18 in v taking the
// basis values' room from the heap.
TEST(nurbSurface, PointsAreTheTextbookPointsExactly) {
  struct Case {
    int p, q, nu, nv;
  } cases[] = {{3, 3, 10, 10}, {2, 3, 12, 7}, {1, 18, 3, 20}};
  for (const Case& c : cases) {
    auto knots = [](int p, int n) {
      nurbtextbook::directionC d{p, {}};
      for (int i = 0; i <= p; ++i) d.U.push_back(0.0);
      for (int i = 1; i < n - p; ++i) d.U.push_back(d.U.back() + (i % 4 == 0 ? 0.0 : 0.25 * i));
      const double end = d.U.back() + 1.0;
      for (int i = 0; i <= p; ++i) d.U.push_back(end);
      return d;
    };
    const nurbtextbook::directionC du = knots(c.p, c.nu), dv = knots(c.q, c.nv);
    std::vector<mVec3dC> net;
    std::vector<double> w;
    std::vector<mVec4dC> P;
    for (int k = 0; k < c.nu * c.nv; ++k) {
      net.push_back({std::sin(k * 0.3), std::cos(k * 0.11), k * 0.01});
      w.push_back(k % 3 == 0 ? 1.0 : 0.75 + (k % 5) * 0.125);
      P.push_back(homogeneous(net.back(), w.back()));
    }
    nurbSurfaceC s;
    ASSERT_EQ(s.build(c.p, c.q, du.U.data(), static_cast<std::int64_t>(du.U.size()), dv.U.data(),
                      static_cast<std::int64_t>(dv.U.size()), 0, 0, net.data(), w.data(), c.nu,
                      c.nv),
              1);
    for (int i = 0; i <= 60; ++i) {
      for (int j = 0; j <= 60; ++j) {
        const double u = du.U.back() * i / 60.0, v = dv.U.back() * j / 60.0;
        const mVec3dC got = s.pointAt(u, v), want = nurbtextbook::surfacePoint(du, dv, c.nv, P, u, v);
        ASSERT_EQ(got.x, want.x) << c.p << " " << c.q << " " << u << " " << v;
        ASSERT_EQ(got.y, want.y) << c.p << " " << c.q << " " << u << " " << v;
        ASSERT_EQ(got.z, want.z) << c.p << " " << c.q << " " << u << " " << v;
      }
    }
  }
}

// u knots 0 0 0 1 1 of degree 1: the u span at 0 is empty and row 0 has no basis function, so
// the surface at u = 0 is row 1 (the limit), (1 - u) row 1 + u row 2 on [0, 1]. v: 0 0 1 1.
TEST(nurbSurface, DeviationEndKnotRepeatedBeyondPPlusOneEvaluatesToTheLimit) {
  const double ku[] = {0, 0, 0, 1, 1}, kv[] = {0, 0, 1, 1};
  const mVec3dC net[] = {{9, 9, 9}, {9, 9, 9}, {0, 0, 1}, {1, 0, 1}, {0, 1, 0}, {1, 1, 0}};
  nurbSurfaceC s;
  ASSERT_EQ(s.build(1, 1, ku, 5, kv, 4, 0, 0, net, nullptr, 3, 2), 1);
  ASSERT_EQ(s.isValid(), 1);
  expectNear(s.pointAt(0, 0), {0, 0, 1}, 1e-12);
  expectNear(s.pointAt(0, 1), {1, 0, 1}, 1e-12);
  expectNear(s.pointAt(0.5, 0.5), {0.5, 0.5, 0.5}, 1e-12);
  pagedArrayC<mVec3dC> d;  // index k * 2 + l
  ASSERT_EQ(s.derivatives(0, 0, 1, d), 1);
  expectNear(d[0], {0, 0, 1}, 1e-12);
  expectNear(d[2], {0, 1, -1}, 1e-12);  // Su = row 2 - row 1
  expectNear(d[1], {1, 0, 0}, 1e-12);   // Sv
}

TEST(nurbSurface, IsoCurvesAndReverseU) {
  nurbSurfaceC s = wavyPatch();
  const nurbCurveC cu = s.isoCurveAtV(0.3);
  const nurbCurveC cv = s.isoCurveAtU(0.55);
  for (int i = 0; i <= 10; ++i) {
    const double t = i / 10.0;
    expectNear(cu.pointAt(t), s.pointAt(t, 0.3), 1e-12);
    expectNear(cv.pointAt(t), s.pointAt(0.55, t), 1e-12);
  }
  const nurbSurfaceC before = s;
  s.reverseU();  // the u knots are uneven
  for (int i = 0; i <= 10; ++i) expectNear(s.pointAt(i / 10.0, 0.3), before.pointAt(1 - i / 10.0, 0.3), 1e-12);
}

TEST(nurbSurface, CylinderAndPatchShapes) {
  mMat4dC frame = mMat4dC::identity();
  frame.setTranslation({1, 2, 3});
  nurbSurfaceC cyl;
  cyl.makeCylinder(frame, 4.0, 5.0);
  EXPECT_EQ(cyl.nu(), 2);
  EXPECT_EQ(cyl.nv(), 9);
  EXPECT_EQ(cyl.knotsV().closed(), 1);
  for (double u : {0.0, 0.5, 1.0}) {
    for (int j = 0; j <= 16; ++j) {
      const mVec3dC p = cyl.pointAt(u, j / 16.0);
      EXPECT_NEAR(std::hypot(p.x - 1, p.y - 2), 2.0, 1e-12);
      EXPECT_NEAR(p.z, 3 + 5 * u, 1e-12);
    }
  }
  nurbSurfaceC patch;
  patch.makePlanarPatch(mMat4dC::identity(), 1, 2, 3, 4);
  expectNear(patch.pointAt(0, 0), {-1, 4, 0}, 0);
  expectNear(patch.pointAt(1, 1), {2, -3, 0}, 0);
  expectNear(patch.normalAt(0.5, 0.5), {0, 0, 1}, 1e-12);
  EXPECT_EQ(patch.boundingBox().maximum.y, 4);
  patch.cache().samples(patch);
  patch.setControlPoint(0, 0, {-1, 9, 0, 1});  // drops the cached box and samples
  EXPECT_EQ(patch.cache().sampleCount(), 0);
  EXPECT_EQ(patch.boundingBox().maximum.y, 9);
}

// A sphere of revolution: the half circle from the north pole (u = 0) to the south pole (u = 1)
// in u, five points, turned about z by the nine-point circle in v (closed); with `swap` the two
// directions change places. Both rows (columns) of the poles are drawn together into one point.
nurbSurfaceC revolvedSphere(const mVec3dC& centre, double r, bool swap) {
  const double h = std::sqrt(0.5);
  const double meridian[5][3] = {{0, 0, 1}, {1, 0, 1}, {1, 0, 0}, {1, 0, -1}, {0, 0, -1}};
  const double meridianW[5] = {1, h, 1, h, 1};
  const double circle[9][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}};
  const double circleW[9] = {1, h, 1, h, 1, h, 1, h, 1};
  const double kHalf[] = {0, 0, 0, 0.5, 0.5, 1, 1, 1};
  const double kCircle[] = {0, 0, 0, 0.25, 0.25, 0.5, 0.5, 0.75, 0.75, 1, 1, 1};
  mVec3dC net[45];
  double w[45];
  for (int i = 0; i < 5; ++i) {
    for (int j = 0; j < 9; ++j) {
      const int at = swap ? i + 5 * j : j + 9 * i;
      net[at] = {centre.x + r * meridian[i][0] * circle[j][0], centre.y + r * meridian[i][0] * circle[j][1],
                 centre.z + r * meridian[i][2]};
      w[at] = meridianW[i] * circleW[j];
    }
  }
  nurbSurfaceC s;
  if (swap) {
    EXPECT_EQ(s.build(2, 2, kCircle, 12, kHalf, 8, 1, 0, net, w, 9, 5), 1);
  } else {
    EXPECT_EQ(s.build(2, 2, kHalf, 8, kCircle, 12, 0, 1, net, w, 5, 9), 1);
  }
  return s;
}

// A surface of revolution about z from the meridian `points` (degree 1 or 2 in u, in the xz
// plane, weights 1) and the nine-point circle in v.
nurbSurfaceC revolved(const std::vector<mVec3dC>& points) {
  const double h = std::sqrt(0.5);
  const double circle[9][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}};
  const double kCircle[] = {0, 0, 0, 0.25, 0.25, 0.5, 0.5, 0.75, 0.75, 1, 1, 1};
  const int n = static_cast<int>(points.size());
  std::vector<double> ku(n, 0.0);
  ku.insert(ku.end(), n, 1.0);
  std::vector<mVec3dC> net;
  std::vector<double> w;
  for (const mVec3dC& m : points) {
    for (int j = 0; j < 9; ++j) {
      net.push_back({m.x * circle[j][0], m.x * circle[j][1], m.z});
      w.push_back(j % 2 == 0 ? 1.0 : h);
    }
  }
  nurbSurfaceC s;
  EXPECT_EQ(s.build(n - 1, 2, ku.data(), 2 * n, kCircle, 12, 0, 1, net.data(), w.data(), n, 9), 1);
  return s;
}

// Every normal of a sphere, the poles included, is the unit vector from the centre to the point
// (outwards; inwards with the directions swapped), whatever the sphere's size and place; at the
// poles it is the limit of the normals beside them: (0, 0, 1) at the north pole, (0, 0, -1) at
// the south pole.
TEST(nurbSurface, NormalsOfASphereAreUnitAndContinuousAtThePoles) {
  struct Case {
    mVec3dC centre;
    double r;
    bool swap;
  } cases[] = {{{0, 0, 0}, 1, false},  {{1000, -5, 2}, 0.3, false}, {{0, 0, 0}, 1e-100, false},
               {{0, 0, 0}, 1e150, false}, {{0, 0, 0}, 1e-300, false}, {{3, 4, 5}, 2, true}};
  for (const Case& c : cases) {
    const nurbSurfaceC s = revolvedSphere(c.centre, c.r, c.swap);
    const double outwards = c.swap ? -1.0 : 1.0;
    for (int i = 0; i <= 40; ++i) {
      for (int j = 0; j <= 36; ++j) {
        const double u = i / 40.0, v = j / 36.0;
        const mVec3dC n = c.swap ? s.normalAt(v, u) : s.normalAt(u, v);
        const mVec3dC p = c.swap ? s.pointAt(v, u) : s.pointAt(u, v);
        EXPECT_NEAR(length(n), 1.0, 1e-14) << c.r << " " << u << " " << v;
        expectNear(n, scaleBy(setLength(subtract(p, c.centre), 1.0), outwards), 1e-9);
      }
    }
    for (double v : {0.0, 0.3, 0.75, 1.0}) {
      for (double pole : {0.0, 1.0}) {
        const double beside = pole == 0.0 ? 1e-6 : 1.0 - 1e-6;
        const mVec3dC at = c.swap ? s.normalAt(v, pole) : s.normalAt(pole, v);
        const mVec3dC near = c.swap ? s.normalAt(v, beside) : s.normalAt(beside, v);
        expectNear(at, {0, 0, outwards * (pole == 0.0 ? 1.0 : -1.0)}, 1e-12);
        expectNear(at, near, 1e-5);
        // Just inside the pole, where Su x Sv is down to its rounding: the same limit.
        const double inside = pole == 0.0 ? 1e-13 : 1.0 - 1e-13;
        expectNear(c.swap ? s.normalAt(v, inside) : s.normalAt(inside, v), at, 1e-9);
      }
    }
  }
}

// Poles where the first derivatives of the normal vanish too: the apex of a cone, whose normal
// is the same all along a line of the cone, and a spike whose radius grows with the square of the
// distance from the tip (Su x Sv vanishes to second order): the normals beside them.
TEST(nurbSurface, NormalAtTheApexOfAConeAndASpike) {
  const nurbSurfaceC cone = revolved({{0, 0, 1}, {1, 0, 0}});
  const nurbSurfaceC spike = revolved({{0, 0, 1}, {0, 0, 0.5}, {1, 0, 0}});
  for (int j = 0; j <= 16; ++j) {
    const double v = j / 16.0;
    const mVec3dC apex = cone.normalAt(0, v);
    EXPECT_NEAR(length(apex), 1.0, 1e-14);
    expectNear(apex, cone.normalAt(0.5, v), 1e-12);
    const mVec3dC p = cone.pointAt(1, v);  // on the base circle: the normal is (x, y, 1) / sqrt(2)
    expectNear(apex, scaleBy(mVec3dC(p.x, p.y, 1.0), std::sqrt(0.5)), 1e-12);
    const mVec3dC tip = spike.normalAt(0, v);
    EXPECT_NEAR(length(tip), 1.0, 1e-14);
    expectNear(tip, spike.normalAt(1e-7, v), 1e-6);
  }
}

// A planar patch has the normal of its plane at every size: (0, 0, 1) for the frame's own, and
// the frame's z axis for a turned frame.
TEST(nurbSurface, NormalOfAPlanarPatchAtEverySize) {
  mMat4dC turned = rotationFromAxisAngle({1, 2, -0.5}, 37);
  for (int e = -300; e <= 300; e += 20) {
    const double a = std::pow(10.0, e);
    for (const mMat4dC& frame : {mMat4dC::identity(), turned}) {
      nurbSurfaceC patch;
      patch.makePlanarPatch(frame, a, 2 * a, a, 3 * a);
      for (double u : {0.0, 0.3, 1.0}) {
        for (double v : {0.0, 0.6, 1.0}) expectNear(patch.normalAt(u, v), axisZ(frame), 1e-15);
      }
    }
  }
}

// The side direction of a curve on a surface is of length 1 where the curve's tangent vanishes
// or the surface has a pole, and at any size: a meridian of the sphere through both poles, and the
// quadratic line (zero tangent at both ends) across planar patches from 1e-150 to 1e150.
TEST(nurbSurface, SideDirectionAtPolesZeroTangentsAndEverySize) {
  const nurbSurfaceC sphere = revolvedSphere({0, 0, 0}, 1, false);
  const nurbCurveC meridian = sphere.isoCurveAtV(0.3);
  for (double u : {0.0, 1.0}) {  // the poles, which are samples of the surface's search
    const mVec3dC side = meridian.sideDirection(u, sphere);
    EXPECT_NEAR(length(side), 1.0, 1e-12) << u;
    EXPECT_NEAR(dot(side, meridian.unitTangentAt(u)), 0.0, 1e-12) << u;
    EXPECT_NEAR(side.z, 0.0, 1e-12) << u;  // across the normal (0, 0, 1) or (0, 0, -1)
  }
  for (double a : {1e-150, 1e-50, 1.0, 1e50, 1e150}) {
    nurbSurfaceC patch;
    patch.makePlanarPatch(mMat4dC::identity(), a, a, a, a);
    nurbCurveC line;
    line.makeLineQuadratic({-a / 2, 0, 0}, {a / 2, 0, 0});
    // (1, 0, 0) x (0, 0, 1) = (0, -1, 0)
    for (double u : {0.0, 0.5, 1.0}) expectNear(line.sideDirection(u, patch), {0, -1, 0}, 1e-15);
  }
}

// Away from poles the normal is what it was: the unit cross product Su x Sv of the first
// derivatives, to the last bit, and so within the rounding of the cross product of the one
// worked out in long double; on random rational patches with weights from 1e-3 to 1e3.
TEST(nurbSurface, NormalOfRandomPatchesIsTheUnitCrossProduct) {
  std::srand(4711);
  auto uniform = [](double a, double b) { return a + (b - a) * (std::rand() / double(RAND_MAX)); };
  for (int trial = 0; trial < 60; ++trial) {
    const int p = 1 + trial % 3, q = 1 + (trial / 3) % 3, nu = p + 2, nv = q + 3;
    std::vector<double> ku(p + 1, 0.0), kv(q + 1, 0.0);
    for (int i = 0; i < nu - p - 1; ++i) ku.push_back((i + 1.0) / (nu - p));
    for (int i = 0; i < nv - q - 1; ++i) kv.push_back((i + 1.0) / (nv - q));
    ku.insert(ku.end(), p + 1, 1.0);
    kv.insert(kv.end(), q + 1, 1.0);
    std::vector<mVec3dC> net;
    std::vector<double> w;
    for (int i = 0; i < nu; ++i) {
      for (int j = 0; j < nv; ++j) {
        net.push_back({i + uniform(-0.3, 0.3), j + uniform(-0.3, 0.3), uniform(-1, 1)});
        w.push_back(std::pow(10.0, uniform(-3, 3)));
      }
    }
    nurbSurfaceC s;
    ASSERT_EQ(s.build(p, q, ku.data(), static_cast<std::int64_t>(ku.size()), kv.data(),
                      static_cast<std::int64_t>(kv.size()), 0, 0, net.data(), w.data(), nu, nv), 1);
    for (int k = 0; k < 10; ++k) {
      const double u = uniform(0, 1), v = uniform(0, 1);
      pagedArrayC<mVec3dC> d;
      ASSERT_EQ(s.derivatives(u, v, 1, d), 1);
      const mVec3dC a = d[2], b = d[1];
      const long double x = (long double)a.y * b.z - (long double)a.z * b.y;
      const long double y = (long double)a.z * b.x - (long double)a.x * b.z;
      const long double z = (long double)a.x * b.y - (long double)a.y * b.x;
      const long double len = std::sqrt(x * x + y * y + z * z);
      if (len == 0.0L) continue;
      const mVec3dC n = s.normalAt(u, v);
      expectNear(n, {double(x / len), double(y / len), double(z / len)}, 1e-11);
      const mVec3dC c = cross(a, b);
      expectNear(n, divided(c, std::sqrt(c.x * c.x + c.y * c.y + c.z * c.z)), 0.0);
    }
  }
}

TEST(nurbSurface, ClosestPoint) {
  std::srand(12345);
  const nurbSurfaceC s = wavyPatch();
  // From a point on the surface off the sample grid, and from one above it along the normal.
  for (auto uv : {std::pair{0.37, 0.61}, std::pair{0.81, 0.22}}) {
    const mVec3dC onSurface = s.pointAt(uv.first, uv.second);
    const mVec3dC above = plus(onSurface, scaleBy(s.normalAt(uv.first, uv.second), 0.05));
    for (const mVec3dC& p : {onSurface, above}) {
      double u = -1, v = -1;
      ASSERT_EQ(s.closestPoint(p, u, v, 100), 1);
      EXPECT_NEAR(u, uv.first, 1e-3);
      EXPECT_NEAR(v, uv.second, 1e-3);
    }
  }
  // A sample point: exact from the grid (cu = cv = 8).
  double u = -1, v = -1;
  ASSERT_EQ(s.closestPoint(s.pointAt(3.0 / 7, 5.0 / 7), u, v, 100), 1);
  EXPECT_DOUBLE_EQ(u, 3.0 / 7);
  EXPECT_DOUBLE_EQ(v, 5.0 / 7);

  // Beyond a corner of a flat patch the steps pin to the bounds and get perturbed; with the
  // same seed two runs agree, and the parameters never leave the bounds.
  nurbSurfaceC patch;
  patch.makePlanarPatch(mMat4dC::identity(), 1, 1, 1, 1);
  double u1, v1, u2, v2;
  std::srand(7);
  const int r1 = patch.closestPoint({5, 5, 1}, u1, v1, 20);
  std::srand(7);
  const int r2 = patch.closestPoint({5, 5, 1}, u2, v2, 20);
  EXPECT_EQ(r1, r2);
  EXPECT_EQ(u1, u2);
  EXPECT_EQ(v1, v2);
  for (double x : {u1, v1}) {
    EXPECT_GE(x, 0.0);
    EXPECT_LE(x, 1.0);
  }
}

// A point that is not finite has no nearest surface point: the search fails, and u and v stay
// inside the bounds.
TEST(nurbSurface, ClosestPointOfAPointThatIsNotFinite) {
  const nurbSurfaceC s = wavyPatch();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  for (const mVec3dC& p : {mVec3dC(nan, nan, nan), mVec3dC(nan, 1, 0), mVec3dC(1, 1, inf),
                           mVec3dC(-inf, inf, 0)}) {
    double u = -1, v = -1;
    EXPECT_EQ(s.closestPoint(p, u, v, 100), 0);
    EXPECT_GE(u, 0.0);
    EXPECT_LE(u, 1.0);
    EXPECT_GE(v, 0.0);
    EXPECT_LE(v, 1.0);
  }
}

// The surface point at (u, v) for the answer of closestPoint: (u, v) finite and in the ranges.
// A result of 1 is also no farther from p than the nearest of the dense points (within `tolerance`
// on top of the search's own 1e-4). Returns the result.
int expectSoundClosestPoint(const nurbSurfaceC& s, const mVec3dC& p,
                            const std::vector<mVec3dC>& dense, double tolerance) {
  double u = -1, v = -1;
  const int found = s.closestPoint(p, u, v, 100);
  double u0, u1, v0, v1;
  s.paramRanges(u0, u1, v0, v1);
  EXPECT_TRUE(u >= u0 && u <= u1 && v >= v0 && v <= v1) << u << " " << v;
  if (found == 1) {
    double least = std::numeric_limits<double>::infinity();
    for (const mVec3dC& q : dense) least = std::min(least, length(subtract(q, p)));
    EXPECT_LE(length(subtract(s.pointAt(u, v), p)), least + 1e-4 + tolerance)
        << p.x << " " << p.y << " " << p.z;
  }
  return found;
}

// n x n surface points evenly over both ranges.
std::vector<mVec3dC> densePoints(const nurbSurfaceC& s, int n) {
  double u0, u1, v0, v1;
  s.paramRanges(u0, u1, v0, v1);
  std::vector<mVec3dC> dense;
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      dense.push_back(s.pointAt(u0 + (u1 - u0) * i / (n - 1), v0 + (v1 - v0) * j / (n - 1)));
    }
  }
  return dense;
}

// The unit sphere about the origin: degree 2 x 2, a half circle from the pole (0, 0, -1) at
// u = 0 to the pole (0, 0, 1) at u = 1 turned about z by the nine-point circle in v (closed).
nurbSurfaceC unitSphere() {
  const double ku[] = {0, 0, 0, 0.5, 0.5, 1, 1, 1};
  const double kv[] = {0, 0, 0, 0.25, 0.25, 0.5, 0.5, 0.75, 0.75, 1, 1, 1};
  const double h = std::sqrt(0.5);
  const double radius[5] = {0, 1, 1, 1, 0}, height[5] = {-1, -1, 0, 1, 1}, wu[5] = {1, h, 1, h, 1};
  const double cx[9] = {1, 1, 0, -1, -1, -1, 0, 1, 1}, cy[9] = {0, 1, 1, 1, 0, -1, -1, -1, 0};
  mVec3dC net[45];
  double w[45];
  for (int i = 0; i < 5; ++i) {
    for (int j = 0; j < 9; ++j) {
      net[j + 9 * i] = {radius[i] * cx[j], radius[i] * cy[j], height[i]};
      w[j + 9 * i] = wu[i] * (j % 2 == 0 ? 1.0 : h);
    }
  }
  nurbSurfaceC s;
  EXPECT_EQ(s.build(2, 2, ku, 8, kv, 12, 0, 1, net, w, 5, 9), 1);
  return s;
}

// The unit square (v / 100, u / 100, 0) over the knots 0 0 100 100 in both directions.
nurbSurfaceC squareOverLongKnots() {
  const double knots[] = {0, 0, 100, 100};
  const mVec3dC net[4] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
  nurbSurfaceC s;
  EXPECT_EQ(s.build(1, 1, knots, 4, knots, 4, 0, 0, net, nullptr, 2, 2), 1);
  return s;
}

// Surfaces small in space or slow in their parameters make a small 2x2 system; it is no more
// singular for that. The 5 cm patch (-0.025 + 0.05 v, 0.025 - 0.05 u, 0) has its foot of
// (0, 0, 0.01) at (0.5, 0.5), 0.01 away; the square over the knots [0, 100] that of
// (0.5, 0.5, 1) at (50, 50), 1 away.
TEST(nurbSurface, ClosestPointOnSmallOrSlowSurfaces) {
  std::srand(3);
  nurbSurfaceC patch;
  patch.makePlanarPatch(mMat4dC::identity(), 0.025, 0.025, 0.025, 0.025);
  double u = -1, v = -1;
  ASSERT_EQ(patch.closestPoint({0, 0, 0.01}, u, v, 100), 1);
  EXPECT_NEAR(u, 0.5, 1e-9);
  EXPECT_NEAR(v, 0.5, 1e-9);
  const nurbSurfaceC square = squareOverLongKnots();
  ASSERT_EQ(square.closestPoint({0.5, 0.5, 1}, u, v, 100), 1);
  EXPECT_NEAR(u, 50, 1e-7);
  EXPECT_NEAR(v, 50, 1e-7);
  // The cylinder of diameter and height 0.02 (radius 0.01) and a point 4.1e-5 outside it at
  // 100 degrees, height 0.013: the foot found lies within the search's 1e-4 of the point.
  nurbSurfaceC cylinder;
  cylinder.makeCylinder(mMat4dC::identity(), 0.02, 0.02);
  const double angle = 100 * kPi / 180, r = 0.01 + 4.1e-5;
  const mVec3dC p(r * std::cos(angle), r * std::sin(angle), 0.013);
  ASSERT_EQ(cylinder.closestPoint(p, u, v, 100), 1);
  const double d = length(subtract(cylinder.pointAt(u, v), p));
  EXPECT_GE(d, 4.1e-5 - 1e-12);
  EXPECT_LT(d, 1e-4);
  // A line 0.01 above the 5 cm patch, projected at three points: feet (0.1, 0.1), (0.5, 0.5),
  // (0.9, 0.9).
  nurbCurveC line;
  line.makeLine({-0.02, 0.02, 0.01}, {0.02, -0.02, 0.01});
  pagedArrayC<mVec2dC> out;
  ASSERT_EQ(patch.projectCurve(line, 3, out), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(out[i].x, 0.1 + 0.4 * i, 1e-9);
    EXPECT_NEAR(out[i].y, 0.1 + 0.4 * i, 1e-9);
  }
}

// The bi-quadratic Bezier patch (2u, 2v, z(u, v)) of heights z = [[-2, -2, -2], [0, 2, -2],
// [-1, -2, 0]] (row i in u) and the point (0, 2, 2): the corner (0, 2, -2) at (0, 1) right
// below it is 4 away, and the nearest point is the corner (2, 2, 0) at (1, 1), sqrt(8) away
// (the nearest sample; no point of a 400 x 400 grid over the patch is nearer). No perpendicular
// meets the point there: the search says so (0) and gives that corner, the nearest point met.
TEST(nurbSurface, ClosestPointIsNoFartherThanAPointMet) {
  std::srand(5);
  const double knots[] = {0, 0, 0, 1, 1, 1};
  const double z[3][3] = {{-2, -2, -2}, {0, 2, -2}, {-1, -2, 0}};
  mVec3dC net[9];
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) net[j + 3 * i] = {double(i), double(j), z[i][j]};
  }
  nurbSurfaceC s;
  ASSERT_EQ(s.build(2, 2, knots, 6, knots, 6, 0, 0, net, nullptr, 3, 3), 1);
  double u = -1, v = -1;
  EXPECT_EQ(s.closestPoint({0, 2, 2}, u, v, 100), 0);
  EXPECT_NEAR(u, 1, 1e-9);
  EXPECT_NEAR(v, 1, 1e-9);
  for (const mVec3dC& q : densePoints(s, 401)) {
    EXPECT_GE(length(subtract(q, {0, 2, 2})), std::sqrt(8.0) - 1e-12);
  }
}

// A closed direction's step is wrapped into its range: a point 10 degrees either side of the
// seam of a cylinder (radius 1, height 2; the seam at (1, 0)) has its foot on the radius through
// it, 1 away, whichever side of the seam the search starts on.
TEST(nurbSurface, ClosestPointAcrossTheSeamOfAClosedDirection) {
  std::srand(9);
  nurbSurfaceC cylinder;
  cylinder.makeCylinder(mMat4dC::identity(), 2.0, 2.0);
  for (double degrees : {-10.0, 10.0, -2.0, 2.0, -0.5, 0.5}) {
    const double a = degrees * kPi / 180;
    double u = -1, v = -1;
    ASSERT_EQ(cylinder.closestPoint({1.5 * std::cos(a), 1.5 * std::sin(a), 0.7}, u, v, 100), 1)
        << degrees;
    expectNear(cylinder.pointAt(u, v), {std::cos(a), std::sin(a), 0.7}, 1e-7);
    EXPECT_TRUE(v >= 0.0 && v <= 1.0);
  }
}

// A point that is not finite has no nearest surface point: 0 with (u, v) in the ranges, whichever
// coordinate is not finite.
TEST(nurbSurface, ClosestPointOfAPointThatIsNotFiniteIsNotFound) {
  nurbSurfaceC patch;
  patch.makePlanarPatch(mMat4dC::identity(), 0.025, 0.025, 0.025, 0.025);
  const nurbSurfaceC square = squareOverLongKnots();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  for (const nurbSurfaceC* s : {static_cast<const nurbSurfaceC*>(&patch), &square}) {
    double u0, u1, v0, v1;
    s->paramRanges(u0, u1, v0, v1);
    for (double bad : {nan, inf, -inf}) {
      for (int axis = 0; axis < 3; ++axis) {
        mVec3dC p(0, 0, 0);
        p.components()[axis] = bad;
        double u = -1, v = -1;
        EXPECT_EQ(s->closestPoint(p, u, v, 100), 0) << bad << " in coordinate " << axis;
        EXPECT_TRUE(u >= u0 && u <= u1 && v >= v0 && v <= v1);
      }
    }
  }
}

// Points all round a surface, on a grid of n + 1 points a side over the box from low to high:
// every answer lies on the surface, and every foot found is the nearest point of the dense ones.
void expectSoundAllRound(const nurbSurfaceC& s, const mVec3dC& low, const mVec3dC& high, int n) {
  const std::vector<mVec3dC> dense = densePoints(s, 301);
  for (int i = 0; i <= n; ++i) {
    for (int j = 0; j <= n; ++j) {
      for (int l = 0; l <= n; ++l) {
        const mVec3dC p(low.x + (high.x - low.x) * i / n, low.y + (high.y - low.y) * j / n,
                        low.z + (high.z - low.z) * l / n);
        expectSoundClosestPoint(s, p, dense, 1e-12);
      }
    }
  }
}

// The sphere all round, its centre among the points, and on and beside its axis: a point there
// has its foot at the pole or beside it, | |p| - 1 | away, and the search finds it. Off the
// axis too, the steps converge wherever the point is less than the radius from the sphere; each
// point from 0.5 to 1.5 from the centre is found.
TEST(nurbSurface, ClosestPointAllRoundASphereIsTheNearestPoint) {
  std::srand(11);
  const nurbSurfaceC sphere = unitSphere();
  expectSoundAllRound(sphere, {-2, -2, -2}, {2, 2, 2}, 6);
  for (double z : {-1.5, -1.0, -0.5, 0.5, 1.0 + 1e-6, 1.5}) {
    for (double x : {0.0, 1e-9, 1e-4, 0.01}) {
      double u = -1, v = -1;
      ASSERT_EQ(sphere.closestPoint({x, 0, z}, u, v, 100), 1) << x << " " << z;
      const double exact = std::fabs(std::hypot(x, z) - 1);
      EXPECT_NEAR(length(subtract(sphere.pointAt(u, v), {x, 0, z})), exact,
                  exact < 1e-4 ? 1e-4 : 1e-9);
    }
  }
  std::mt19937 random(17);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  for (int q = 0; q < 200; ++q) {
    const mVec3dC direction(unit(random), unit(random), unit(random));
    const mVec3dC p = scaleBy(direction, (0.5 + 0.5 * (unit(random) + 1)) / length(direction));
    double u = -1, v = -1;
    ASSERT_EQ(sphere.closestPoint(p, u, v, 100), 1) << p.x << " " << p.y << " " << p.z;
    EXPECT_NEAR(length(subtract(sphere.pointAt(u, v), p)), std::fabs(length(p) - 1), 1e-9);
  }
}

TEST(nurbSurface, ClosestPointAllRoundACylinderIsTheNearestPoint) {
  std::srand(19);
  nurbSurfaceC cylinder;
  cylinder.makeCylinder(mMat4dC::identity(), 2.0, 2.0);
  expectSoundAllRound(cylinder, {-2, -2, -1}, {2, 2, 3}, 4);
}

TEST(nurbSurface, ClosestPointAllRoundSmallOrSlowSquaresIsTheNearestPoint) {
  std::srand(23);
  nurbSurfaceC patch;
  patch.makePlanarPatch(mMat4dC::identity(), 0.025, 0.025, 0.025, 0.025);
  expectSoundAllRound(patch, {-0.05, -0.05, -0.05}, {0.05, 0.05, 0.05}, 4);
  expectSoundAllRound(squareOverLongKnots(), {-1, -1, -1}, {2, 2, 1}, 4);
}

// Gentle random rational bicubic patches against dense sampling: no foot found is farther than
// the nearest dense point.
TEST(nurbSurface, ClosestPointOnRandomRationalPatchesIsTheNearestPoint) {
  std::srand(13);
  std::mt19937 random(42);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  const double knots[] = {0, 0, 0, 0, 1, 1, 1, 1};
  for (int patch = 0; patch < 20; ++patch) {
    mVec3dC net[16];
    double w[16];
    for (int i = 0; i < 4; ++i) {
      for (int j = 0; j < 4; ++j) {
        net[j + 4 * i] = {i + 0.3 * (unit(random) - 0.5), j + 0.3 * (unit(random) - 0.5),
                          unit(random) - 0.5};
        w[j + 4 * i] = 0.5 + 1.5 * unit(random);
      }
    }
    nurbSurfaceC s;
    ASSERT_EQ(s.build(3, 3, knots, 8, knots, 8, 0, 0, net, w, 4, 4), 1);
    const std::vector<mVec3dC> dense = densePoints(s, 201);
    for (int q = 0; q < 42; ++q) {
      const mVec3dC p(-0.5 + 4 * unit(random), -0.5 + 4 * unit(random), -1.5 + 3 * unit(random));
      expectSoundClosestPoint(s, p, dense, 1e-12);
    }
  }
}

TEST(nurbSurface, ProjectCurve) {
  std::srand(1);
  nurbSurfaceC patch;
  patch.makePlanarPatch(mMat4dC::identity(), 1, 1, 1, 1);  // (u, v) -> (-1 + 2 v, 1 - 2 u)
  nurbCurveC line;
  line.makeLine({-0.5, 0.2, 0.3}, {0.7, -0.4, 0.3});
  pagedArrayC<mVec2dC> out;
  ASSERT_EQ(patch.projectCurve(line, 5, out), 5);
  for (int i = 0; i < 5; ++i) {
    const mVec3dC p = line.pointAt(i / 4.0);
    EXPECT_NEAR(out[i].y, (p.x + 1) / 2, 1e-6);
    EXPECT_NEAR(out[i].x, (1 - p.y) / 2, 1e-6);
  }
  EXPECT_EQ(patch.projectCurve(line, 1, out), 1);  // a single parameter: the curve's start
  EXPECT_EQ(patch.projectCurve(line, 0, out), 0);
}

}  // namespace

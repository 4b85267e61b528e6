// Rational tensor-product B-spline surfaces: evaluation, closest points and shapes.

#include "model3d/nurbSurface.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

#include "model3d/nurbBinomialTable.h"
#include "model3d/nurbCurve.h"
#include "model3d/nurbFootSearch.h"
#include "model3d/nurbVectorOps.h"

namespace {
constexpr double kEpsilon = std::numeric_limits<double>::epsilon();

// The run-time's rand reduced to the 0..32767 range the perturbation is scaled for (the C
// libraries differ in RAND_MAX).
double rand15() { return static_cast<double>(std::rand() % 32768); }

const double kCircleKnots[12] = {0.0, 0.0, 0.0, 0.25, 0.25, 0.5, 0.5, 0.75, 0.75, 1.0, 1.0, 1.0};
}  // namespace

int nurbSurfaceC::build(int degreeU, int degreeV, const double* knotsU, std::int64_t knotCountU,
                        const double* knotsV, std::int64_t knotCountV, int closedU, int closedV,
                        const mVec3dC* net, const double* weights, int nu, int nv) {
  if (degreeU < 0 || degreeV < 0 || nu < 0 || nv < 0) return 0;
  if (knotCountU != nu + degreeU + 1 || knotCountV != nv + degreeV + 1) return 0;
  const std::int64_t total = static_cast<std::int64_t>(nu) * nv;
  if ((total > 0 && net == nullptr) || knotsU == nullptr || knotsV == nullptr) return 0;
  u_.setDegree(degreeU);
  u_.setKnots(knotsU, knotCountU);
  u_.setClosed(closedU);
  v_.setDegree(degreeV);
  v_.setKnots(knotsV, knotCountV);
  v_.setClosed(closedV);
  nu_ = nu;
  nv_ = nv;
  net_.reset();
  for (std::int64_t k = 0; k < total; ++k) {
    net_.append(homogeneous(net[k], weights == nullptr ? 1.0 : weights[k]));
  }
  cache_.clearCache();
  return 1;
}

void nurbSurfaceC::setControlPoint(int i, int j, const mVec4dC& point) {
  if (i < 0 || i >= nu_ || j < 0 || j >= nv_) return;
  net_[static_cast<std::size_t>(j) + static_cast<std::size_t>(i) * nv_] = point;
  cache_.clearCache();
}

int nurbSurfaceC::isValid() const {
  return u_.fits(nu_) && v_.fits(nv_) &&
         static_cast<std::int64_t>(net_.size()) == static_cast<std::int64_t>(nu_) * nv_;
}

void nurbSurfaceC::paramRanges(double& u0, double& u1, double& v0, double& v1) const {
  u0 = u_.first();
  u1 = u_.last();
  v0 = v_.first();
  v1 = v_.last();
}

mVec3dC nurbSurfaceC::pointAt(double u, double v) const {
  if (!isValid()) return {};
  u = u_.normalise(u);
  v = v_.normalise(v);
  const int p = u_.degree(), q = v_.degree();
  const std::int64_t su = u_.findSpan(u), sv = v_.findSpan(v);
  nurbBasisRoomC Nu(p), Nv(q);
  u_.basisFunctions(u, su, Nu.data());
  v_.basisFunctions(v, sv, Nv.data());
  mVec4dC s;
  for (int l = 0; l <= q; ++l) {
    mVec4dC t;
    for (int k = 0; k <= p; ++k) {
      addInPlace4(t, times4(controlPoint(static_cast<int>(su - p + k), static_cast<int>(sv - q + l)), Nu[k]));
    }
    addInPlace4(s, times4(t, Nv[l]));
  }
  return projected(s);
}

int nurbSurfaceC::derivatives(double u, double v, int order, pagedArrayC<mVec3dC>& out) const {
  out.reset();
  if (!isValid() || order < 0) return 0;
  u = u_.normalise(u);
  v = v_.normalise(v);
  const int p = u_.degree(), q = v_.degree();
  const int d = order;
  const int du = std::min(d, p), dv = std::min(d, q);
  const std::int64_t su = u_.findSpan(u), sv = v_.findSpan(v);
  std::vector<double> Nu, Nv;
  u_.basisDerivatives(u, su, du, Nu);
  v_.basisDerivatives(v, sv, dv, Nv);
  const int w = d + 1;
  std::vector<mVec4dC> A(static_cast<std::size_t>(w) * w);  // homogeneous; zero above the degrees
  std::vector<mVec4dC> temp(q + 1);
  for (int k = 0; k <= du; ++k) {
    for (int s = 0; s <= q; ++s) {
      temp[s] = mVec4dC();
      for (int r = 0; r <= p; ++r) {
        addInPlace4(temp[s], times4(controlPoint(static_cast<int>(su - p + r), static_cast<int>(sv - q + s)),
                                    Nu[static_cast<std::size_t>(k) * (p + 1) + r]));
      }
    }
    const int dd = std::min(d - k, dv);
    for (int l = 0; l <= dd; ++l) {
      for (int s = 0; s <= q; ++s) {
        addInPlace4(A[k * w + l], times4(temp[s], Nv[static_cast<std::size_t>(l) * (q + 1) + s]));
      }
    }
  }
  nurbBinomialTableC& bin = nurbBinomialTableC::forSurfaces();
  bin.ensure(w, w);
  const double w0 = A[0].w == 0.0 ? 1.0 : A[0].w;  // a point at infinity is kept as stored
  std::vector<mVec3dC> S(static_cast<std::size_t>(w) * w);
  for (int k = 0; k <= d; ++k) {
    for (int l = 0; l <= d - k; ++l) {
      mVec3dC x(A[k * w + l].x, A[k * w + l].y, A[k * w + l].z);
      for (int j = 1; j <= l; ++j) subtractInPlace(x, scaleBy(S[k * w + l - j], bin.at(l, j) * A[j].w));
      for (int i = 1; i <= k; ++i) {
        subtractInPlace(x, scaleBy(S[(k - i) * w + l], bin.at(k, i) * A[i * w].w));
        mVec3dC x2;
        for (int j = 1; j <= l; ++j) {
          addInPlace(x2, scaleBy(S[(k - i) * w + l - j], bin.at(l, j) * A[i * w + j].w));
        }
        subtractInPlace(x, scaleBy(x2, bin.at(k, i)));
      }
      S[k * w + l] = divided(x, w0);
    }
  }
  for (const mVec3dC& x : S) out.append(x);
  return 1;
}

mVec3dC nurbSurfaceC::normalAt(double u, double v) const {
  const double hu = u_.spanWidthAt(u), hv = v_.spanWidthAt(v);
  mVec3dC plain;
  std::vector<mVec3dC> alongU, alongV;
  double reference = 0.0;
  // The Taylor terms of f = Su x Sv along u and along v up to order K, from the derivatives up
  // to order K + 1; plain := the unit Su x Sv. -1 for an unusable surface; 0 where the
  // derivatives above the point are all zero or not finite (then only plain is set); else 1.
  auto taylor = [&](int K) {
    pagedArrayC<mVec3dC> d;
    if (derivatives(u, v, K + 1, d) == 0) return -1;
    const int w = K + 2;  // S(k, l) at index k * w + l
    // Su and Sv brought near 1 by powers of two, so that their product neither overflows nor
    // underflows: a unit normal at every size.
    plain = cross(powerOfTwoScaled(d[w]), powerOfTwoScaled(d[1])).unit();
    // The table on the scale of one knot span in each direction (S(k, l) hu^k hv^l), then one
    // power of two for all, so that the terms compare whatever the size and the parametrisation.
    std::vector<mVec3dC> T(static_cast<std::size_t>(w) * w);
    double largest = 0.0;
    for (int k = 0; k <= K + 1; ++k) {
      for (int l = 0; k + l <= K + 1; ++l) {
        mVec3dC x = d[static_cast<std::size_t>(k) * w + l];
        for (int i = 0; i < k; ++i) x = scaleBy(x, hu);
        for (int j = 0; j < l; ++j) x = scaleBy(x, hv);
        T[static_cast<std::size_t>(k) * w + l] = x;
        if (k + l > 0) largest = std::max({largest, std::fabs(x.x), std::fabs(x.y), std::fabs(x.z)});
      }
    }
    if (!(largest > 0.0) || !std::isfinite(largest)) return 0;
    for (mVec3dC& x : T) x = scaleBy(x, std::ldexp(1.0, -std::ilogb(largest)));
    auto at = [&](int k, int l) { return T[static_cast<std::size_t>(k) * w + l]; };
    // Leibniz: f^(k) / k! along u = sum over i of S(1 + i, 0) x S(k - i, 1) / (i! (k - i)!),
    // along v = sum over i of S(1, i) x S(0, k - i + 1) / (i! (k - i)!).
    std::vector<double> inverseFactorial(K + 1, 1.0);
    for (int k = 1; k <= K; ++k) inverseFactorial[k] = inverseFactorial[k - 1] / k;
    alongU.assign(K + 1, mVec3dC());
    alongV.assign(K + 1, mVec3dC());
    reference = 0.0;
    for (int k = 0; k <= K; ++k) {
      for (int i = 0; i <= k; ++i) {
        const double c = inverseFactorial[i] * inverseFactorial[k - i];
        addInPlace(alongU[k], scaleBy(cross(at(1 + i, 0), at(k - i, 1)), c));
        addInPlace(alongV[k], scaleBy(cross(at(1, i), at(0, k - i + 1)), c));
      }
      if (k > 0) reference = std::max({reference, length(alongU[k]), length(alongV[k])});
    }
    return 1;
  };
  // A normal that its first-order change over a span does not dwarf is the normal: the terms up
  // to order 1 decide, as they do at almost every point.
  const int first = taylor(1);
  if (first < 0) return {};
  if (first > 0 &&
      length(alongU[0]) > kNegligibleTerm * std::max(length(alongU[1]), length(alongV[1]))) {
    return plain;
  }
  // Else the point lies on a degenerate edge or corner (a pole), or within 1e-9 of a span of
  // one: the limit of the normal as the point is approached along u from inside the span, else
  // along v, from the terms up to an order enough for a pole of a surface of these degrees.
  const int K = std::min(8, 2 * std::max({u_.degree(), v_.degree(), 1}));
  if (taylor(K) <= 0) return plain;
  const mVec3dC limitU = leadingDirection(alongU.data(), K + 1, reference, u_.spanSideAt(u));
  if (limitU.x != 0.0 || limitU.y != 0.0 || limitU.z != 0.0) return limitU;
  return leadingDirection(alongV.data(), K + 1, reference, v_.spanSideAt(v));
}

nurbCurveC nurbSurfaceC::isoCurveAtV(double v) const {
  nurbCurveC c;
  if (!isValid()) return c;
  v = v_.normalise(v);
  const int q = v_.degree();
  const std::int64_t sv = v_.findSpan(v);
  std::vector<double> Nv(q + 1);
  v_.basisFunctions(v, sv, Nv.data());
  std::vector<mVec4dC> pts(nu_);
  for (int i = 0; i < nu_; ++i) {
    for (int l = 0; l <= q; ++l) addInPlace4(pts[i], times4(controlPoint(i, static_cast<int>(sv - q + l)), Nv[l]));
  }
  c.setDegree(u_.degree());
  std::vector<double> kn;
  for (std::int64_t i = 0; i < u_.count(); ++i) kn.push_back(u_.knot(i));
  c.setKnots(kn.data(), static_cast<std::int64_t>(kn.size()));
  c.setControlPoints(pts.data(), nu_);
  c.setClosed(u_.closed());
  return c;
}

nurbCurveC nurbSurfaceC::isoCurveAtU(double u) const {
  nurbCurveC c;
  if (!isValid()) return c;
  u = u_.normalise(u);
  const int p = u_.degree();
  const std::int64_t su = u_.findSpan(u);
  std::vector<double> Nu(p + 1);
  u_.basisFunctions(u, su, Nu.data());
  std::vector<mVec4dC> pts(nv_);
  for (int j = 0; j < nv_; ++j) {
    for (int k = 0; k <= p; ++k) addInPlace4(pts[j], times4(controlPoint(static_cast<int>(su - p + k), j), Nu[k]));
  }
  c.setDegree(v_.degree());
  std::vector<double> kn;
  for (std::int64_t i = 0; i < v_.count(); ++i) kn.push_back(v_.knot(i));
  c.setKnots(kn.data(), static_cast<std::int64_t>(kn.size()));
  c.setControlPoints(pts.data(), nv_);
  c.setClosed(v_.closed());
  return c;
}

void nurbSurfaceC::reverseU() {
  if (static_cast<std::int64_t>(net_.size()) != static_cast<std::int64_t>(nu_) * nv_) return;
  for (int i = 0; i < nu_ / 2; ++i) {
    for (int j = 0; j < nv_; ++j) {
      std::swap(net_[static_cast<std::size_t>(j) + static_cast<std::size_t>(i) * nv_],
                net_[static_cast<std::size_t>(j) + static_cast<std::size_t>(nu_ - 1 - i) * nv_]);
    }
  }
  const std::int64_t m = u_.count();
  if (m > 0) {
    const double sum = u_.first() + u_.last();
    std::vector<double> k(static_cast<std::size_t>(m));
    for (std::int64_t i = 0; i < m; ++i) k[static_cast<std::size_t>(i)] = sum - u_.knot(m - 1 - i);
    u_.setKnots(k.data(), m);
  }
  cache_.clearCache();
}

pagedArrayC<mVec3dC> nurbSurfaceC::controlPoints3d() const {
  pagedArrayC<mVec3dC> r(3);
  for (std::size_t i = 0; i < net_.size(); ++i) r.append(projected(net_[i]));
  return r;
}

namespace {
using footSearchC = nurbFootSearchC<mVec2dC>;

// The direction of a derivative shorter than this fraction of the other's is taken to vanish
// (a pole, a collapsed edge): the surface point does not move along it.
constexpr double kVanishing = 1e-8;
// Below this squared sine of the angle between Su and Sv the two run the same way and the 2x2
// system of the step is singular. The measure depends on neither the size of the surface nor the
// speed of its parameters.
constexpr double kSingular = 1e-8;
// A step shorter than this fraction of the distance (plus the rounding of the coordinates)
// ends the iteration: the point is stationary.
constexpr double kStationary = 1e-8;
// The distance from the point within which a surface point ends the search.
constexpr double kNear = 1e-4;

// The surface search's iteration from (u, v), at most maxIterations steps. Every point evaluated
// is met; when a stop rule is met, that point is offered as a foot and the result is true. A
// closed direction's parameter is wrapped into its range by whole periods, an open one's
// clamped; when a step leaves both where they were, the start is pushed aside by up to a tenth
// of each range with the C run-time's rand.
bool newtonSearch(const nurbSurfaceC& surface, const mVec3dC& P, double u, double v,
                  int maxIterations, footSearchC& search) {
  double u0 = 0.0, u1 = 0.0, v0 = 0.0, v1 = 0.0;
  surface.paramRanges(u0, u1, v0, v1);
  auto inRange = [&] {
    u = nurbIntoRange(surface.knotsU(), u);
    v = nurbIntoRange(surface.knotsV(), v);
  };
  double su = 1.0, sv = -1.0;
  double prevU = 0.0, prevV = 0.0;
  pagedArrayC<mVec3dC> d;
  for (int step = 0; step < maxIterations; ++step) {
    inRange();
    if (step > 0 && u == prevU && v == prevV) {
      // Stalled (typically pinned at a bound): push the start aside by up to a tenth of the range.
      su = -su;
      sv = -sv;
      u += su * (u1 - u0) / 10.0 * rand15() / 32767.0;
      v += sv * (v1 - v0) / 10.0 * rand15() / 32767.0;
      inRange();
    }
    prevU = u;
    prevV = v;
    surface.derivatives(u, v, 2, d);  // index k * 3 + l
    const mVec3dC S = d[0], Sv = d[1], Svv = d[2], Su = d[3], Suu = d[6];
    const mVec3dC diff = subtract(S, P);
    const double distance = length(diff);
    search.meet({u, v}, distance);
    auto stop = [&] {
      search.offer({u, v}, distance);
      return true;
    };
    if (distance < kNear) return stop();
    if (!std::isfinite(distance)) return false;
    // Everything below is taken over the lengths of Su, Sv and S - P, so that no product
    // overflows or underflows with the size of the surface.
    const double size = std::max({std::fabs(S.x), std::fabs(S.y), std::fabs(S.z),
                                  std::fabs(P.x), std::fabs(P.y), std::fabs(P.z)});
    const double rounding = 64.0 * kEpsilon * size;
    const double a = length(Su), b = length(Sv);
    const mVec3dC away = divided(diff, distance);
    if (a > kVanishing * b && b > kVanishing * a) {
      // Su and Sv as unit vectors eu, ev with c = eu . ev: the step (x eu, y ev) in space
      // solves [[1, c], [c, 1]] (x, y) = ((P - S) . eu, (P - S) . ev), of determinant
      // |eu x ev|^2.
      const mVec3dC eu = divided(Su, a), ev = divided(Sv, b);
      const double det = squaredLength(cross(eu, ev));
      if (det >= kSingular) {
        const double c = dot(eu, ev);
        const double ru = -dot(diff, eu), rv = -dot(diff, ev);
        const double x = (ru - c * rv) / det, y = (rv - c * ru) / det;
        if (std::max(std::fabs(x), std::fabs(y)) <= kStationary * distance + rounding / det) {
          return stop();
        }
        u += x / a;
        v += y / b;
        if (!std::isfinite(u) || !std::isfinite(v)) return false;
        continue;
      }
    }
    // One direction: the other vanishes beside it, or both run the same way. Newton's step
    // along the longer derivative; where the other vanishes, a step that stays put along it
    // is a stationary point of the surface too.
    if (a == 0.0 && b == 0.0) continue;  // no step leads on: pushed aside next time
    const bool alongU = a >= b;
    const mVec3dC& D1 = alongU ? Su : Sv;
    const mVec3dC& D2 = alongU ? Suu : Svv;
    const double l1 = alongU ? a : b, l2 = alongU ? b : a;
    const double delta = dot(D1, away) / (dot(D2, away) + l1 * (l1 / distance));
    if (!std::isfinite(delta)) return false;  // no Newton step exists here
    if (l2 <= kVanishing * l1 && std::fabs(delta) * l1 <= kStationary * distance + rounding) {
      return stop();
    }
    (alongU ? u : v) -= delta;
    if (!std::isfinite(u) || !std::isfinite(v)) return false;
  }
  return false;
}
}  // namespace

int nurbSurfaceC::closestPoint(const mVec3dC& point, double& u, double& v,
                               int maxIterations) const {
  if (!isValid()) return 0;
  const pagedArrayC<mVec3dC>& samples = cache_.samples(*this);
  int cu = 2 * nu_;
  int cv = 2 * nv_;
  if (cu < 3) cu = 4;
  if (cv < 3) cv = 4;
  double u0 = 0.0, u1 = 0.0, v0 = 0.0, v1 = 0.0;
  paramRanges(u0, u1, v0, v1);
  auto sampleParams = [&](std::size_t k) {
    const int i = static_cast<int>(k / cv), j = static_cast<int>(k % cv);
    return mVec2dC(std::min(u1, u0 + static_cast<double>(i) * (u1 - u0) / (cu - 1)),
                   std::min(v1, v0 + static_cast<double>(j) * (v1 - v0) / (cv - 1)));
  };
  auto finish = [&](const mVec2dC& at, int found) {
    u = at.x;
    v = at.y;
    return found;
  };
  if (!nurbIsFinite(point)) return finish(mVec2dC(u0, v0), 0);
  bool onSample = false;
  const std::size_t index = nurbNearestStart(cache_, point, onSample);
  if (onSample) return finish(sampleParams(index), 1);

  footSearchC search(kNear, samples, point, index, sampleParams);
  // Each sample's reach: the farthest control point of the patches between the samples around
  // it in the grid.
  const std::size_t m = samples.size();
  std::vector<double> reach(m, 0.0);
  for (std::size_t k = 0; k < m; ++k) {
    const int i = static_cast<int>(k / cv), j = static_cast<int>(k % cv);
    const mVec2dC below = sampleParams(static_cast<std::size_t>(std::max(i - 1, 0)) * cv +
                                       static_cast<std::size_t>(std::max(j - 1, 0)));
    const mVec2dC above = sampleParams(static_cast<std::size_t>(std::min(i + 1, cu - 1)) * cv +
                                       static_cast<std::size_t>(std::min(j + 1, cv - 1)));
    std::int64_t ulo = 0, uhi = 0, vlo = 0, vhi = 0;
    nurbControlsOver(u_, below.x, above.x, ulo, uhi);
    nurbControlsOver(v_, below.y, above.y, vlo, vhi);
    reach[k] = nurbHullReach(samples[k], [&](auto&& visit) {
      for (std::int64_t a = ulo; a <= uhi; ++a) {
        for (std::int64_t b = vlo; b <= vhi; ++b) {
          visit(controlPoint(static_cast<int>(a), static_cast<int>(b)));
        }
      }
    });
  }
  auto searchFrom = [&](const mVec2dC& start) {
    newtonSearch(*this, point, start.x, start.y, maxIterations, search);
  };
  search.fromSamples(reach, index, [&](std::size_t k) { searchFrom(sampleParams(k)); });
  // Points beside the nearest point met in u and in v, half a sample spacing away and closer
  // each time.
  const double spacingU = (u1 - u0) / (cu - 1), spacingV = (v1 - v0) / (cv - 1);
  search.closeIn(searchFrom, [&](const mVec2dC& at, int halving) {
    const double du = std::ldexp(spacingU, -halving), dv = std::ldexp(spacingV, -halving);
    std::vector<mVec2dC> around;
    for (const mVec2dC& step : {mVec2dC(-du, 0.0), mVec2dC(du, 0.0), mVec2dC(0.0, -dv),
                                mVec2dC(0.0, dv)}) {
      around.emplace_back(nurbIntoRange(u_, at.x + step.x), nurbIntoRange(v_, at.y + step.y));
    }
    return around;
  });
  return search.foundIsNearest() ? finish(search.best().at, 1) : finish(search.nearest().at, 0);
}

int nurbSurfaceC::projectCurve(const nurbCurveC& curve, int n, pagedArrayC<mVec2dC>& out) const {
  if (n <= 0 || !curve.isValid()) return 0;
  double t0 = 0.0, t1 = 0.0;
  curve.paramRange(t0, t1);
  int added = 0;
  for (int i = 0; i < n; ++i) {
    const double t = n == 1 ? t0 : (i + 1 == n ? t1 : t0 + i * (t1 - t0) / (n - 1));
    double u = 0.0, v = 0.0;
    if (closestPoint(curve.pointAt(t), u, v, 100)) {
      out.append(mVec2dC(u, v));
      ++added;
    }
  }
  return added;
}

void nurbSurfaceC::makeCylinder(const mMat4dC& frame, double diameter, double height) {
  static const double unit[9][2] = {{1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0},
                                    {-1, 1}, {0, 1}, {1, 1}, {1, 0}};
  const double knotsU[] = {0.0, 0.0, 1.0, 1.0};
  const double r = diameter / 2.0;
  mVec3dC net[18];
  double weights[18];
  for (int i = 0; i < 2; ++i) {
    for (int j = 0; j < 9; ++j) {
      net[j + 9 * i] = frame.transformPoint(mVec3dC(unit[j][0] * r, unit[j][1] * r, i == 0 ? 0.0 : height));
      weights[j + 9 * i] = j % 2 == 0 ? 1.0 : 0.70710678118655;
    }
  }
  build(1, 2, knotsU, 4, kCircleKnots, 12, 0, 1, net, weights, 2, 9);
}

void nurbSurfaceC::makePlanarPatch(const mMat4dC& frame, double a, double b, double d, double e) {
  const double knots[] = {0.0, 0.0, 1.0, 1.0};
  const mVec3dC net[4] = {frame.transformPoint(mVec3dC(-a, e, 0.0)), frame.transformPoint(mVec3dC(b, e, 0.0)),
                          frame.transformPoint(mVec3dC(-a, -d, 0.0)), frame.transformPoint(mVec3dC(b, -d, 0.0))};
  build(1, 1, knots, 4, knots, 4, 0, 0, net, nullptr, 2, 2);
}

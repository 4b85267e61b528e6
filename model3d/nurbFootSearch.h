#pragma once
// nurbFootSearchC: the bookkeeping of a closest-point search on a curve (Param = double, the
// parameter u) or a surface (Param = mVec2dC, the parameters (u, v)). Runs of Newton's iteration
// start from the samples of the curve or surface; every point a run evaluates is met, and a run
// that ends where a stop rule holds offers its last point as a foot. A foot counts as found only
// when it is no farther than every point met, within the margin (the search's tolerance plus the
// rounding of the coordinates): a run may end at a stationary point that is not the nearest.
// Plain value bookkeeping; the runs themselves belong to the curve and the surface.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

#include "foundation/pagedArray.h"
#include "meta/mVec3d.h"
#include "meta/mVec4d.h"
#include "model3d/m3dVectorOps.h"
#include "model3d/nurbKnotVector.h"
#include "model3d/nurbVectorOps.h"

// u brought into the direction's range [u0, u1]: a closed direction's by whole periods (as often
// as needed), an open one's clamped.
inline double nurbIntoRange(const nurbKnotVectorC& knots, double u) {
  const double u0 = knots.first(), u1 = knots.last();
  if (knots.closed() == 0 || (u >= u0 && u <= u1)) return knots.normalise(u);
  const double period = u1 - u0;
  double offset = std::fmod(u - u0, period);
  if (offset < 0.0) offset += period;
  return std::min(u0 + offset, u1);
}

// How far the curve or surface may stray from a sample over the parameters between the
// sample's neighbours, for fromSamples: the farthest of the control points that shape it there
// (`controls` lists them), since with positive weights it lies in their convex hull. Infinite
// where a weight is not positive or a point is not finite: then no hull holds it.
template <class Controls>
double nurbHullReach(const mVec3dC& sample, Controls controls) {
  double reach = 0.0;
  bool bounded = true;
  controls([&](const mVec4dC& c) {
    const double d = c.w > 0.0 ? length(subtract(projected(c), sample))
                               : std::numeric_limits<double>::infinity();
    if (!std::isfinite(d)) bounded = false;
    else reach = std::max(reach, d);
  });
  return bounded ? reach : std::numeric_limits<double>::infinity();
}

// The first and last index of the control points that shape a direction over [a, b], a <= b.
inline void nurbControlsOver(const nurbKnotVectorC& knots, double a, double b, std::int64_t& lo,
                             std::int64_t& hi) {
  lo = knots.findSpan(a) - knots.degree();
  hi = knots.findSpan(b);
}

// The index of the cache's sample nearest to `point`; `onIt` when that sample lies within 1e-10
// of the point, where a search needs to go no further.
template <class Cache>
std::size_t nurbNearestStart(Cache& cache, const mVec3dC& point, bool& onIt) {
  std::int64_t index = 0;
  double distance = 0.0;
  cache.nearestSample(point, distance, index, 1e-10);
  onIt = distance <= 1e-10;
  return static_cast<std::size_t>(index);
}

// No point of a curve or surface is nearest to a point that is not finite.
inline bool nurbIsFinite(const mVec3dC& p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

template <class Param>
class nurbFootSearchC {
public:
  // A point of the curve or surface: its parameters and its distance from the point searched.
  struct pointC {
    Param at{};
    double distance = std::numeric_limits<double>::infinity();
  };

  // The search for `point` among `samples`, sample i at the parameters paramOf(i), from sample
  // `first`. Distances closer than `tolerance` plus 64 roundings of the largest coordinate in
  // play (of the samples and the point) are equal. Every sample is met.
  template <class ParamOf>
  nurbFootSearchC(double tolerance, const pagedArrayC<mVec3dC>& samples, const mVec3dC& point,
                  std::size_t first, ParamOf paramOf)
      : away_(samples.size()) {
    double size = std::max({std::fabs(point.x), std::fabs(point.y), std::fabs(point.z)});
    for (std::size_t i = 0; i < samples.size(); ++i) {
      const mVec3dC& s = samples[i];
      away_[i] = length(subtract(s, point));
      size = std::max({size, std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    }
    margin_ = std::max(tolerance, 0.0) + 64.0 * std::numeric_limits<double>::epsilon() * size;
    nearest_ = {paramOf(first), away_[first]};
    for (std::size_t i = 0; i < samples.size(); ++i) meet(paramOf(i), away_[i]);
  }

  // Every point a run evaluates.
  void meet(const Param& at, double distance) {
    if (distance < nearest_.distance) nearest_ = {at, distance};
  }
  // The point where a run met a stop rule; it becomes the best foot when it is the first or
  // nearer than the best by more than the margin.
  void offer(const Param& at, double distance) {
    if (!found_ || distance < best_.distance - margin_) {
      best_ = {at, distance};
      found_ = true;
    }
  }
  // True when the best foot is no farther than every point met (within the margin).
  bool foundIsNearest() const { return found_ && best_.distance <= nearest_.distance + margin_; }
  const pointC& best() const { return best_; }
  const pointC& nearest() const { return nearest_; }

  // run(i) from sample `first`, then from the other samples, nearest first. reach[i] bounds
  // how far the curve or surface strays from sample i up to its neighbouring samples
  // (nurbHullReach): every point lies there for two samples at least, so a point nearer than d
  // has one of them no farther than d + reach. A sample is skipped when it can lead to no foot
  // nearer than the best (by the margin) or, before any foot is found, to none within the
  // margin of the nearest point met.
  template <class Run>
  void fromSamples(const std::vector<double>& reach, std::size_t first, Run run) {
    const std::vector<double>& away = away_;
    std::vector<std::size_t> starts(1, first);
    for (std::size_t i = 0; i < away.size(); ++i) {
      if (i != first) starts.push_back(i);
    }
    std::stable_sort(starts.begin() + 1, starts.end(),
                     [&](std::size_t a, std::size_t b) { return away[a] < away[b]; });
    for (std::size_t i : starts) {
      const double bound = found_ ? best_.distance - margin_ : nearest_.distance + margin_;
      if (away[i] - reach[i] < bound) run(i);
    }
  }
  // While no foot found is the nearest point met: run(start) from that point, then from the
  // points around(at, halving) lists about it for halving = 1..4, closer each time.
  template <class Run, class Around>
  void closeIn(Run run, Around around) {
    if (!foundIsNearest()) run(nearest_.at);
    for (int halving = 1; halving <= 4 && !foundIsNearest(); ++halving) {
      for (const Param& start : around(nearest_.at, halving)) {
        if (!foundIsNearest()) run(start);
      }
    }
  }

private:
  std::vector<double> away_;  // each sample's distance from the point
  double margin_ = 0.0;
  pointC nearest_;  // the nearest point met
  pointC best_;     // the nearest foot offered
  bool found_ = false;
};

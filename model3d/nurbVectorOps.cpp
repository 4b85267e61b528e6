// The small value operations of the NURBS code.

#include "model3d/nurbVectorOps.h"

#include <algorithm>
#include <cmath>

mVec3dC& divideInPlace(mVec3dC& v, double k) {
  v.x /= k;
  v.y /= k;
  v.z /= k;
  return v;
}

mVec3dC& addInPlace(mVec3dC& v, const mVec3dC& a) {
  v.x += a.x;
  v.y += a.y;
  v.z += a.z;
  return v;
}

mVec3dC& subtractInPlace(mVec3dC& v, const mVec3dC& a) {
  v.x -= a.x;
  v.y -= a.y;
  v.z -= a.z;
  return v;
}

mVec3dC divided(const mVec3dC& v, double k) { return {v.x / k, v.y / k, v.z / k}; }

double squaredLength(const mVec3dC& a) { return a.x * a.x + a.y * a.y + a.z * a.z; }

mVec3dC plus(const mVec3dC& a, const mVec3dC& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }

// Transposing swaps m[4c+r] with m[4r+c] only for r > c, so each off-diagonal pair swaps once and
// the diagonal stays. For example, c = 0, r = 1 swaps m[1] and m[4].
mMat4dC fromValues(const double* values, int transpose) {
  mMat4dC m;
  setValues16(m, values);
  if (transpose != 0) {
    for (int c = 0; c < 4; ++c) {
      for (int r = c + 1; r < 4; ++r) {
        const double t = m.m[4 * c + r];
        m.m[4 * c + r] = m.m[4 * r + c];
        m.m[4 * r + c] = t;
      }
    }
  }
  return m;
}

// Reads exactly 16 values, so `values` must hold at least that many.
void setValues16(mMat4dC& m, const double* values) {
  for (int i = 0; i < 16; ++i) m.m[i] = values[i];
}

// An empty array gets no writes and gives 0.
std::int64_t fill(realArrayC& array, double value) {
  for (std::int64_t i = 0; i < array.count(); ++i) array.at(i) = value;
  return array.count();
}

mVec2dC* appendPoint2d(pagedArrayC<mVec2dC>& pool, const mVec2dC& p) {
  mVec2dC* slot = pool.appendSlot();
  *slot = p;
  return slot;
}

mVec3dC* appendPoint3d(pagedArrayC<mVec3dC>& pool, const mVec3dC& p) {
  mVec3dC* slot = pool.appendSlot();
  *slot = p;
  return slot;
}

mVec3dC* lastPoint3d(const pagedArrayC<mVec3dC>& pool) { return pool.last(); }

// Uses Cramer's rule on the column-major layout. For m = 2 1 1 3 and p = (5, 10): det = 2*3 - 1*1
// = 5, x.x = (5*3 - 1*10) / 5 = 1, x.y = (2*10 - 5*1) / 5 = 3.
int solve2x2(const mMat2dC& M, const mVec2dC& p, mVec2dC& x, double tolerance) {
  const double* m = M.m;
  const double det = m[0] * m[3] - m[2] * m[1];
  if (std::fabs(det) < tolerance) return 0;
  x.x = (p.x * m[3] - m[2] * p.y) / det;
  x.y = (m[0] * p.y - p.x * m[1]) / det;
  if (std::fabs(x.x) < tolerance) x.x = 0.0;
  if (std::fabs(x.y) < tolerance) x.y = 0.0;
  return 1;
}

void snapToZero4(mMat2dC& m, double tolerance) {
  for (double& e : m.m) {
    if (std::fabs(e) < tolerance) e = 0.0;
  }
}

int closestPointOnLine(const mVec3dC& p, const mVec3dC& d1, const mVec3dC& q, const mVec3dC& d2,
                       mVec3dC& out) {
  // On the unit directions, so that the test is that of the angle alone: n . e2 = sin^2 of it.
  const double l1 = length(d1), l2 = length(d2);
  if (!(l1 > 0.0) || !(l2 > 0.0)) return 0;  // a line without a direction
  if (!std::isfinite(l1) || !std::isfinite(l2)) return 0;
  // unit() holds for subnormal lengths too, where 1 / l would overflow.
  const mVec3dC e1 = d1.unit(), e2 = d2.unit();
  const mVec3dC n = cross(cross(e1, e2), e1);
  const double ne2 = dot(n, e2);
  // Written as a negated >= so that a NaN product also counts as parallel.
  if (!(ne2 * ne2 >= 1e-7)) return 0;
  out = plus(q, scaleBy(e2, dot(subtract(p, q), n) / ne2));
  return 1;
}

mVec3dC powerOfTwoScaled(const mVec3dC& a) {
  const double largest = std::max({std::fabs(a.x), std::fabs(a.y), std::fabs(a.z)});
  if (largest == 0.0 || !std::isfinite(largest)) return a;
  // For largest = 12, ilogb gives 3, so e = -3 and 12 becomes 1.5.
  const int e = -std::ilogb(largest);
  return {std::ldexp(a.x, e), std::ldexp(a.y, e), std::ldexp(a.z, e)};
}

mVec3dC leadingDirection(const mVec3dC* terms, int count, double reference, double side) {
  double sign = 1.0;
  // The loop skips terms[0], the value itself. sign holds side^k, so with side = -1 a first term
  // at k = 2 keeps its sign.
  for (int k = 1; k < count; ++k) {
    sign *= side;
    if (length(terms[k]) > kNegligibleTerm * reference) return scaleBy(terms[k], sign).unit();
  }
  // This is also the result when count <= 1.
  return {};
}

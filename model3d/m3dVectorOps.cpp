// The plain vector and matrix functions of the 3D model.

#include "model3d/m3dVectorOps.h"

#include <cmath>

namespace {
constexpr double kPi = 3.141592653589793;
}

mVec3dC subtract(const mVec3dC& a, const mVec3dC& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

mVec3dC scaleBy(const mVec3dC& a, double k) { return {a.x * k, a.y * k, a.z * k}; }

mVec3dC setLength(const mVec3dC& a, double L) {
  const double len = length(a);
  // L / 0 would be infinite and turn every component into NaN, so the zero vector is returned as
  // it came.
  if (len == 0.0) return a;
  // For (3, 0, 4) and L = 2.5: len = 5 and factor = 0.5, which gives (1.5, 0, 2).
  const double factor = L / len;
  // Where the factor overflows or underflows (a very small or very large vector), the unit vector
  // first.
  if (std::isnormal(factor) || factor == 0.0) return scaleBy(a, factor);
  // For example, with (3e-320, 0, 4e-320) and L = 1, L / len overflows to infinity, so the unit
  // vector is scaled to L instead.
  return scaleBy(a.unit(), L);
}

double length(const mVec3dC& a) { return a.length(); }

mVec3dC cross(const mVec3dC& a, const mVec3dC& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

double dot(const mVec3dC& a, const mVec3dC& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

mVec3dC transformPoint(const mMat4dC& M, const mVec3dC& p) { return M.transformPoint(p); }

mVec3dC axisX(const mMat4dC& M) { return {M.m[0], M.m[1], M.m[2]}; }
mVec3dC axisY(const mMat4dC& M) { return {M.m[4], M.m[5], M.m[6]}; }
mVec3dC axisZ(const mMat4dC& M) { return {M.m[8], M.m[9], M.m[10]}; }
mVec3dC origin(const mMat4dC& M) { return {M.m[12], M.m[13], M.m[14]}; }

void setAxisY(mMat4dC& M, const mVec3dC& y) {
  M.m[4] = y.x;
  M.m[5] = y.y;
  M.m[6] = y.z;
}

// The identity gives (X x Y) . Z = 1, which is right-handed; negating its Y column (m[5] = -1)
// gives -1.
bool isLeftHanded(const mMat4dC& M) { return dot(cross(axisX(M), axisY(M)), axisZ(M)) < 0.0; }

mMat4dC rotationFromAxisAngle(const mVec3dC& axis, double degrees) {
  mMat4dC r = mMat4dC::identity();
  const double len = length(axis);
  // Here 1 / len would be infinite, so the identity is returned instead of a matrix full of NaN.
  if (len == 0.0) return r;
  const double inverse = 1.0 / len;
  // An axis so short that 1 / len is not a normal double, such as (0, 0, 1e-320), is normalised by
  // unit() instead.
  const mVec3dC u = std::isnormal(inverse) ? scaleBy(axis, inverse) : axis.unit();
  const double a = degrees * kPi / 180.0;
  const double c = std::cos(a);
  const double s = std::sin(a);
  const double x = u.x, y = u.y, z = u.z;
  // Elements 0-2 are the image of the x axis: about (0, 0, 1) by 90 degrees, c = 0 and s = 1 give
  // (0, 1, 0).
  r.m[0] = x * x + (1.0 - x * x) * c;
  r.m[1] = x * y * (1.0 - c) + z * s;
  r.m[2] = x * z * (1.0 - c) - y * s;
  r.m[4] = x * y * (1.0 - c) - z * s;
  r.m[5] = y * y + c * (1.0 - y * y);
  r.m[6] = y * z * (1.0 - c) + x * s;
  r.m[8] = x * z * (1.0 - c) + y * s;
  r.m[9] = y * z * (1.0 - c) - x * s;
  r.m[10] = z * z + c * (1.0 - z * z);
  return r;
}

mMat4dC invertRigidTransform(const mMat4dC& M) {
  mMat4dC r = M.transposedRotation();
  const mVec3dC t = origin(M);
  r.m[12] = r.m[13] = r.m[14] = 0.0;
  const mVec3dC rt = r.transformPoint(t);  // R^T t: the translation is cleared
  // This holds only while the upper 3x3 block is orthonormal: M maps p to R p + t, and the result
  // maps that back to R^T (R p + t) - R^T t = p.
  r.m[12] = -rt.x;
  r.m[13] = -rt.y;
  r.m[14] = -rt.z;
  return r;
}

mMat4dC translationMatrix(const mVec3dC& p) {
  mMat4dC r = mMat4dC::identity();
  r.setTranslation(p);
  return r;
}

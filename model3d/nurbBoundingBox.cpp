// Bounding boxes of point sets and their overlap test.

#include "model3d/nurbBoundingBox.h"

#include <algorithm>
#include <cmath>

#include "meta/mBox2d.h"

nurbBoundingBoxC nurbBoundingBoxC::ofPoints(const pagedArrayC<mVec3dC>& points) {
  nurbBoundingBoxC box;
  double* low = box.minimum.components();
  double* high = box.maximum.components();
  // An axis that takes in no number keeps these start values (low above high).
  bool seen[3] = {false, false, false};
  // Each axis starts with its low corner above its high one; seen[axis] records whether that axis
  // has taken in any number yet.
  for (int axis = 0; axis < 3; ++axis) {
    low[axis] = 1e10;
    high[axis] = -1e10;
  }
  for (std::size_t k = 0; k < points.size(); ++k) {
    const double* c = points[k].components();
    for (int axis = 0; axis < 3; ++axis) mWidenBoxAxis(c[axis], low[axis], high[axis], seen[axis]);
  }
  // Valid is set even for an empty set, whose box keeps the start values.
  box.valid = 1;
  return box;
}

int nurbBoundingBoxC::overlaps(const nurbBoundingBoxC& other, double f) const {
  const double* amin = minimum.components();
  const double* amax = maximum.components();
  const double* bmin = other.minimum.components();
  const double* bmax = other.maximum.components();
  for (int axis = 0; axis < 3; ++axis) {
    const double extent = std::max(std::fabs(amax[axis] - amin[axis]),
                                   std::fabs(bmax[axis] - bmin[axis]));
    // For example, extents 2 and 0.5 with f = 0.01 give t = 0.02, so [0, 2] and [2.01, 2.5] still
    // overlap; flat boxes still get 1e-6.
    const double t = std::max(f * extent, 1e-6);
    // A NaN corner fails both comparisons, so that axis never separates the boxes.
    if (amin[axis] - t > bmax[axis] || amax[axis] + t < bmin[axis]) return 0;
  }
  return 1;
}

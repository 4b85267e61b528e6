/*
 * Out-of-line mVec2dC members: length and normalisation hand the two contiguous components to the
 * shared mvector helpers, while comparison and snapping work coordinate by coordinate.
 */
#include "meta/mVec2d.h"

#include <cmath>

#include "meta/mVectorLength.h"

double mVec2dC::length() const { return mvector::length(components(), 2); }

void mVec2dC::normalize() { mvector::normalise(components(), 2); }

int mVec2dC::equalsWithin(const mVec2dC& o, double tolerance) const {
    return (std::fabs(x - o.x) <= tolerance && std::fabs(y - o.y) <= tolerance) ? 1 : 0;
}

void mVec2dC::snapToZero(double threshold) {
    if (std::fabs(x) < threshold) x = 0.0;
    if (std::fabs(y) < threshold) y = 0.0;
}

/*
 * Out-of-line mVec3dC members: length and normalisation pass the three contiguous components to
 * the shared mvector helpers, while comparison and snapping work coordinate by coordinate.
 */
#include "meta/mVec3d.h"

#include <cmath>

#include "meta/mVectorLength.h"

double mVec3dC::length() const { return mvector::length(components(), 3); }

void mVec3dC::normalize() { mvector::normalise(components(), 3); }

int mVec3dC::equalsWithin(const mVec3dC& o, double tolerance) const {
    return (std::fabs(x - o.x) <= tolerance && std::fabs(y - o.y) <= tolerance &&
            std::fabs(z - o.z) <= tolerance)
               ? 1
               : 0;
}

void mVec3dC::snapToZero(double threshold) {
    // The test is strict, so a magnitude exactly equal to the threshold is kept.
    if (std::fabs(x) < threshold) x = 0.0;
    if (std::fabs(y) < threshold) y = 0.0;
    if (std::fabs(z) < threshold) z = 0.0;
}

#pragma once
// mBox2dC: the axis-aligned box of 2D points taken in one at a time, as the shape lists, drawings
// and sketches report it: from the first point on, coordinate by coordinate. A plain value type.

#include <cmath>

#include "meta/mVec2d.h"

// One axis of a box taking in the number v: the first number (`seen` still false) sets both
// ends, a later one widens them; a NaN takes no part.
inline void mWidenBoxAxis(double v, double& low, double& high, bool& seen) {
    if (std::isnan(v)) return;
    low = seen ? std::fmin(low, v) : v;
    high = seen ? std::fmax(high, v) : v;
    seen = true;
}

struct mBox2dC {
    // An axis that has taken in no number keeps these start values (lower left above upper right).
    mVec2dC lowerLeft{1e10, 1e10};
    mVec2dC upperRight{-1e10, -1e10};

    // Widens the box by p; the first number on an axis sets both of its ends. A NaN coordinate
    // takes no part.
    void add(const mVec2dC& p) {
        mWidenBoxAxis(p.x, lowerLeft.x, upperRight.x, seenX_);
        mWidenBoxAxis(p.y, lowerLeft.y, upperRight.y, seenY_);
    }

private:
    bool seenX_ = false;
    bool seenY_ = false;
};

#pragma once
// The length and the normalisation shared by the vector types of meta/ (mVec2dC, mVec3dC,
// vector2dC), on two or three components held as doubles. Plain functions; no state.

#include <cmath>
#include <limits>

namespace mvector {

// Square root of the sum of squares of c[0..n), without overflow or underflow of the squares:
// the plain root where their sum is a normal number, else a scaled one. Finite for every finite
// vector whose length is finite; 0.0 only for the zero vector; infinite for infinite components,
// NaN for a NaN among finite ones.
inline double length(const double* c, int n) {
    double squared = 0.0;
    for (int i = 0; i < n; ++i) squared += c[i] * c[i];
    if (squared >= std::numeric_limits<double>::min() &&
        squared <= std::numeric_limits<double>::max()) {
        return std::sqrt(squared);
    }
    for (int i = 0; i < n; ++i) {
        if (std::isinf(c[i])) return std::numeric_limits<double>::infinity();
    }
    if (std::isnan(squared)) return squared;
    return n == 2 ? std::hypot(c[0], c[1]) : std::hypot(c[0], c[1], c[2]);
}

// In place, c[0..n) to length 1 (within a few units of rounding):
// - the zero vector stays the zero vector (it has no direction);
// - a vector of any finite size, however large or small, gets its direction;
// - a vector with infinite components gets the direction of those alone (the limit of ever
//   larger finite ones), e.g. (inf, 5, -inf) gives (1, 0, -1) / sqrt(2);
// - a NaN component makes every component NaN.
inline void normalise(double* c, int n) {
    double len = length(c, n);
    if (len == 0.0) return;
    if (len < std::numeric_limits<double>::min()) {
        // A subnormal length keeps too few digits to divide by: the components are raised by an
        // exact power of two first.
        for (int i = 0; i < n; ++i) c[i] = std::ldexp(c[i], 600);
        len = length(c, n);
    } else if (std::isinf(len)) {
        bool infinite = false;
        for (int i = 0; i < n; ++i) infinite = infinite || std::isinf(c[i]);
        // Only the infinite components count; finite ones whose length overflows are quartered
        // (exactly: they are far above the smallest numbers).
        for (int i = 0; i < n; ++i) {
            c[i] = infinite ? (std::isinf(c[i]) ? std::copysign(1.0, c[i]) : 0.0) : c[i] * 0.25;
        }
        len = length(c, n);
    }
    for (int i = 0; i < n; ++i) c[i] /= len;
}

}  // namespace mvector

/*
 * Computes length and unit copy by passing x and y as two consecutive doubles to the mvector
 * helpers.
 */
#include "meta/vector2d.h"

#include "meta/mVectorLength.h"

double vector2dC::length() const { return mvector::length(&x, 2); }

vector2dC vector2dC::normalized() const {
    vector2dC v = *this;
    mvector::normalise(&v.x, 2);
    return v;
}

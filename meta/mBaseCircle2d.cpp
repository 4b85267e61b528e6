/*
 * Views a CIRCLE node as a centre (POINT 0) and a RAD value, and gives the shape operations in
 * terms of those two. The registrar enters the class under its key in the shape registry.
 */
#include "meta/mBaseCircle2d.h"

#include "meta/mPlaneGeometry.h"
#include "meta/mShapeGeometry2d.h"
#include "meta/mShapePoints2d.h"
#include "meta/metaClassRegistrar.h"
#include "meta/metaTree.h"

namespace {
metaClassRegistrarC<mBaseCircle2dC, mBaseShape2dC> circleRegistrar(mBaseShape2dC::registry(),
                                                                   mBaseCircle2dC::classKey(),
                                                                   mBaseCircle2dC::classDepth);
}  // namespace

mBaseCircle2dC mBaseCircle2dC::create(int owns) {
    return mBaseCircle2dC(metaTreeC::createKeyNode(classKey()), owns);
}

mVec2dC mBaseCircle2dC::centre(int* found) const { return shapePoint2d(*this, 0, found); }
void mBaseCircle2dC::setCentre(const mVec2dC& c) const { setShapePoint2d(*this, 0, c); }
double mBaseCircle2dC::radius(int* found) const { return getAttrReal("RAD", found); }
void mBaseCircle2dC::setRadius(double r) const { setAttrReal("RAD", r); }

double mBaseCircle2dC::length() const {
    const double r = radius();
    // The circumference is 2 * pi * r: radius 3 gives 6 * pi.
    return (r + r) * kMetaPi;
}

int mBaseCircle2dC::getBoundingBox(mVec2dC& c1, mVec2dC& c2, mVec2dC& c3, mVec2dC& c4) const {
    mVec2dC corners[4];
    // The box corners are derived from the centre and radius; 1 is always returned.
    circleBox2d(centre(), radius(), corners);
    c1 = corners[0];
    c2 = corners[1];
    c3 = corners[2];
    c4 = corners[3];
    return 1;
}

int mBaseCircle2dC::transform(const mMat3dC& matrix) const {
    // Only the centre point is transformed; RAD is left as stored.
    transformShapePoint2d(*this, 0, matrix);
    return 1;
}

int mBaseCircle2dC::tessellate(mPointList2dC& points, double step) const {
    return int(tessellateCircle2d(centre(), radius(), step, points));
}

int mBaseCircle2dC::scale(double factor) const {
    // Both the centre and the radius are scaled: factor 1 / 25.4 turns radius 50.8 into 2 and
    // centre x 25.4 into 1.
    scaleShapePoint2d(*this, 0, factor);
    setRadius(radius() * factor);
    return 1;
}

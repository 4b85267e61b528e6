/*
 * Views an ARC node as three points (start, mid and end) and derives its centre, radius, angles,
 * sweep and length from them through the plane-geometry helpers. Every edit changes only those
 * points, so the derived values always follow the stored ones. The registrar enters the class
 * under "ARC" in the shape registry with its own depth.
 */
#include "meta/mBaseArc2d.h"

#include "meta/mPlaneGeometry.h"
#include "meta/mShapePoints2d.h"
#include "meta/metaClassRegistrar.h"
#include "meta/metaTree.h"

namespace {
metaClassRegistrarC<mBaseArc2dC, mBaseShape2dC> arcRegistrar(mBaseShape2dC::registry(),
                                                             mBaseArc2dC::classKey(),
                                                             mBaseArc2dC::classDepth);
}  // namespace

mBaseArc2dC mBaseArc2dC::create(int owns) {
    return mBaseArc2dC(metaTreeC::createKeyNode(classKey()), owns);
}

// Points 0, 1 and 2 of the node are the start, mid and end.
mVec2dC mBaseArc2dC::startPoint(int* found) const { return shapePoint2d(*this, 0, found); }
mVec2dC mBaseArc2dC::midPoint(int* found) const { return shapePoint2d(*this, 1, found); }
mVec2dC mBaseArc2dC::endPoint(int* found) const { return shapePoint2d(*this, 2, found); }

// All three points are written, since the circle is defined only by the three together.
void mBaseArc2dC::setPoints(const mVec2dC& start, const mVec2dC& mid, const mVec2dC& end) const {
    setShapePoint2d(*this, 0, start);
    setShapePoint2d(*this, 1, mid);
    setShapePoint2d(*this, 2, end);
}

mArcValues2dC mBaseArc2dC::values() const {
    mVec2dC p[3];
    shapePoints2d(*this, p);
    return arcValues2d(p[0], p[1], p[2]);
}

void mBaseArc2dC::getAngles(double& startDeg, double& endDeg) const {
    arcAngles2d(values(), startDeg, endDeg);
}

double mBaseArc2dC::sweep() const { return arcSweep2d(values()); }

double mBaseArc2dC::length() const {
    const mArcValues2dC arc = values();
    // A straight arc has no finite circle; its length is the chord from start to end.
    if (arc.straight) return endPoint().minus(startPoint()).length();
    // A sweep of 90 degrees with radius 2 gives 90 * 2 / 180 * pi = pi.
    return arcSweep2d(arc) * arc.radius / 180.0 * kMetaPi;
}

int mBaseArc2dC::getBoundingBox(mVec2dC& c1, mVec2dC& c2, mVec2dC& c3, mVec2dC& c4) const {
    mVec2dC p[3];
    shapePoints2d(*this, p);
    mVec2dC corners[4];
    // The corners come from all three points, so the mid point decides which side of the chord the
    // box covers.
    arcBox2d(p[0], p[1], p[2], corners);
    c1 = corners[0];
    c2 = corners[1];
    c3 = corners[2];
    c4 = corners[3];
    return 1;
}

int mBaseArc2dC::transform(const mMat3dC& matrix) const {
    // Transforming all three points carries the centre, radius and direction along with them.
    for (int n = 0; n < 3; ++n) transformShapePoint2d(*this, n, matrix);
    return 1;
}

int mBaseArc2dC::tessellate(mPointList2dC& points, double step) const {
    mVec2dC p[3];
    shapePoints2d(*this, p);
    return int(tessellateArc2d(p[0], p[1], p[2], step, points));
}

int mBaseArc2dC::scale(double factor) const {
    // Scaling the points scales the derived radius by the same factor; no radius is stored that
    // needs updating.
    for (int n = 0; n < 3; ++n) scaleShapePoint2d(*this, n, factor);
    return 1;
}

int mBaseArc2dC::getEndPoints(mVec2dC& start, mVec2dC& end) const {
    start = startPoint();
    end = endPoint();
    return 1;
}

int mBaseArc2dC::setEndPoints(const mVec2dC& start, const mVec2dC& end) const {
    setShapePoint2d(*this, 0, start);
    // Point 1 is not touched, so the new circle runs through the old mid point.
    setShapePoint2d(*this, 2, end);
    return 1;
}

int mBaseArc2dC::reverse() const {
    // Both ends are read before either is written; the swap reverses the order of (start, mid,
    // end).
    const mVec2dC s = startPoint(), e = endPoint();
    return setEndPoints(e, s);
}

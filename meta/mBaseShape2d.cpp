/*
 * Gives the shape base class bodies that forward each call to the prototype registered for the
 * node's key, bound to this node for that call, and return a fixed fallback when there is no other
 * prototype. The registry is a static pointer that registrars set through registry(). The default
 * approximation tessellates the shape into a temporary point curve and lets that curve build the
 * primitive nodes.
 */
#include "meta/mBaseShape2d.h"

#include "meta/mBaseIntCrv2d.h"
#include "meta/metaObjPoint2d.h"
#include "meta/metaPrototypeBinding.h"
#include "meta/metaTree.h"

// Returned by reference so each registrar can store into it.
metaClassRegistryC*& mBaseShape2dC::registry() {
    static metaClassRegistryC* shapes = nullptr;  // constant-initialised: safe at any load order
    return shapes;
}

mBaseShape2dC* mBaseShape2dC::findPrototype(const char* key) {
    return metaClassRegistryC::findAs<mBaseShape2dC>(registry(), key);
}

// Null for a node without a key, for an unregistered key, and when this object is itself the
// prototype, so a bound prototype reaching a base body does not forward to itself again.
mBaseShape2dC* mBaseShape2dC::forwardTarget() const {
    if (!isKeyNode()) return nullptr;
    mBaseShape2dC* prototype = findPrototype(keyName());
    return prototype == this ? nullptr : prototype;
}

// Each base body: forward to the registered prototype, bound to this node for the one call
// (the binding is restored also when the call throws), else the no-prototype result.
#define KX_FORWARD_OR(call, fallback)                           \
    if (mBaseShape2dC* prototype = forwardTarget()) {           \
        metaPrototypeBindingC binding(*prototype, node());      \
        return prototype->call;                                 \
    }                                                           \
    return fallback

double mBaseShape2dC::length() const { KX_FORWARD_OR(length(), 0.0); }

int mBaseShape2dC::getBoundingBox(mVec2dC& c1, mVec2dC& c2, mVec2dC& c3, mVec2dC& c4) const {
    KX_FORWARD_OR(getBoundingBox(c1, c2, c3, c4), 0);
}

int mBaseShape2dC::transform(const mMat3dC& matrix) const { KX_FORWARD_OR(transform(matrix), 0); }

// Written out because the fallback must also empty the caller's list: no prototype gives no points
// and 0.
int mBaseShape2dC::tessellate(mPointList2dC& points, double step) const {
    if (mBaseShape2dC* prototype = forwardTarget()) {
        metaPrototypeBindingC binding(*prototype, node());
        return prototype->tessellate(points, step);
    }
    points.clear();
    return 0;
}

// Without a prototype, scaling reports 1 though nothing changes.
int mBaseShape2dC::scale(double factor) const { KX_FORWARD_OR(scale(factor), 1); }

int mBaseShape2dC::approximate(double step, double tolerance,
                               const metaObjectVirtualDataBaseC& parent) const {
    KX_FORWARD_OR(approximate(step, tolerance, parent),
                  approximateByTessellation(step, tolerance, parent));
}

int mBaseShape2dC::getEndPoints(mVec2dC& start, mVec2dC& end) const {
    KX_FORWARD_OR(getEndPoints(start, end), 0);
}

int mBaseShape2dC::setEndPoints(const mVec2dC& start, const mVec2dC& end) const {
    KX_FORWARD_OR(setEndPoints(start, end), 0);
}

int mBaseShape2dC::reverse() const { KX_FORWARD_OR(reverse(), 0); }

#undef KX_FORWARD_OR

int mBaseShape2dC::approximateByTessellation(double step, double tolerance,
                                             const metaObjectVirtualDataBaseC& parent) const {
    mPointList2dC points;
    // Prototype forwarding applies here too; with no prototype the list comes back empty and the
    // curve makes no pieces.
    tessellate(points, step);
    const mBaseIntCrv2dC curve = mBaseIntCrv2dC::create(1);  // deleted with the view
    // One "POINT" per point, each linked after the one before it.
    metaTreeC* last = nullptr;
    for (std::int64_t i = 0; i < points.count(); ++i) {
        metaTreeC* point = metaTreeC::createKeyNode(metaObjPoint2dC::classKey());
        last = point->appendAsLastChild(curve.node(), last);
        metaObjPoint2dC(point, 0).setPoint(points.at(i));
    }
    // The pieces are new nodes under parent, so they remain when the temporary curve and its
    // points are deleted on return.
    return curve.convertToPrimitives(tolerance, parent);
}

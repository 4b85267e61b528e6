// Placement, axis, loops, geometry operations, measures and repairs of sketches.

#include "model3d/m3dSketchBase.h"

#include <algorithm>
#include <vector>

#include "meta/mBaseArc2d.h"
#include "meta/mBaseCircle2d.h"
#include "meta/mBaseShape2d.h"
#include "meta/mBox2d.h"
#include "meta/mPlaneGeometry.h"
#include "meta/metaObjKeyContainer.h"
#include "meta/metaObjPointList.h"
#include "meta/metaTree.h"
#include "model3d/m3dFeatBody.h"
#include "model3d/m3dPartItems.h"
#include "model3d/m3dShapeBase.h"
#include "model3d/m3dVectorOps.h"

namespace {

// Removes one node (with its subtree) from the tree.
void deleteSingleNode(metaTreeC* node) {
  // Unlinking first takes the node out of its parent's child chain, so the chain no longer points
  // at it once the subtree is freed.
  node->unlink();
  delete node;
}

// The sibling before / after `node` in its parent's child chain, wrapping round.
metaTreeC* previousWrapped(metaTreeC* node) {
  // The first child's predecessor is the last child, so a loop's elements read as a closed ring.
  if (metaTreeC* p = node->previousSibling()) return p;
  return node->lastSibling();
}
metaTreeC* nextWrapped(metaTreeC* node) {
  if (metaTreeC* n = node->nextSibling()) return n;
  return node->firstSibling();
}

}  // namespace

mMat3dC sketchYMirror() {
  mMat3dC m = mMat3dC::identity();
  m.m[4] = -1.0;
  return m;
}

// Only points 0 and 1 of "CENTER" are read, as the line's start and end.
int m3dSketchBaseC::axisEnds(mVec2dC& start, mVec2dC& end) const {
  metaTreeC* axis = findChild("CENTER");
  if (!axis) return 0;
  metaObjPointListC points(axis, 0);
  start = points.point(0).point();
  end = points.point(1).point();
  return 1;
}

// z = 0 lifts each axis point into the sketch plane before "MAT" places it. For example, with X =
// (1, 0, 0), Y = (0, 0, 1) and origin (0, 5, 0), the sketch point (0, 2) lands at (0, 5, 2).
int m3dSketchBaseC::axisEndsInModel(mVec3dC& start, mVec3dC& end) const {
  mVec2dC a, b;
  if (!axisEnds(a, b)) return 0;
  const mMat4dC m = getMatrix();
  start = transformPoint(m, mVec3dC(a.x, a.y, 0.0));
  end = transformPoint(m, mVec3dC(b.x, b.y, 0.0));
  return 1;
}

std::int64_t m3dSketchBaseC::loopCount() const {
  std::int64_t n = 0;
  for (metaTreeC* child = node() ? node()->firstChild() : nullptr; child;
       child = child->nextSibling()) {
    if (child->isKey("LOOP")) ++n;
  }
  return n;
}

// A negative n would never count down to 0 and would walk every child, so it returns unbound at
// once. Otherwise n = 2 gives the third "LOOP" child, and other children such as "CENTER" are
// skipped.
metaObjShapeListC m3dSketchBaseC::loop(std::int64_t n) const {
  if (n < 0) return metaObjShapeListC();
  for (metaTreeC* child = node() ? node()->firstChild() : nullptr; child;
       child = child->nextSibling()) {
    if (child->isKey("LOOP") && n-- == 0) return metaObjShapeListC(child, 0);
  }
  return metaObjShapeListC();
}

metaTreeC* m3dSketchBaseC::nextLoopNode(const metaTreeC* after) const {
  return metaObjKeyContainerC(node(), 0).nextByKey("LOOP", after);
}

// Every child of a loop counts, whatever its key.
std::int64_t m3dSketchBaseC::elementCount() const {
  std::int64_t n = 0;
  for (metaTreeC* child = node() ? node()->firstChild() : nullptr; child;
       child = child->nextSibling()) {
    if (child->isKey("LOOP")) n += child->childCount();
  }
  return n;
}

std::int64_t m3dSketchBaseC::loopElementCount(std::int64_t n) const {
  const metaObjShapeListC l = loop(n);
  return l.isBound() ? l.childCount() : 0;
}

metaObjectC m3dSketchBaseC::loopElement(std::int64_t n, std::int64_t j) const {
  return loop(n).childAt(j);
}

void m3dSketchBaseC::clearShapes(const metaObjShapeListC& list) { list.clearChildren(); }

// The walk takes count + 1 steps, so the last element is also paired with the first. When a line
// is parallel to the line before it, it takes over that line's start point and the earlier line is
// deleted. The kept direction `d` stays parallel. Example: A (0,0)-(1,0), B (1,0)-(3,0), C
// (3,0)-(3,2): B becomes (0,0)-(3,0) and A goes; C and the wrap back to B join nothing. Any
// element that is not a line ends a run.
void m3dSketchBaseC::mergeCollinear(const metaObjShapeListC& loop) {
  metaTreeC* loopNode = loop.node();
  if (!loopNode) return;
  const std::int64_t count = loopNode->childCount();
  if (count <= 1) return;
  metaTreeC* previousLine = nullptr;
  mVec2dC d;
  metaTreeC* current = loopNode->firstChild();
  for (std::int64_t step = 0; step < count + 1 && current; ++step) {
    if (isLineNode(current)) {
      const m3dLineC line(current, 0);
      // Once the walk has wrapped round to the line it just kept, that line is its own
      // predecessor: joining it to itself would delete it.
      if (previousLine && previousLine != current && isParallel2d(line.direction(), d)) {
        line.setStartPoint(m3dLineC(previousLine, 0).startPoint());
        deleteSingleNode(previousLine);
      }
      previousLine = current;
      d = line.direction();
    } else {
      previousLine = nullptr;
    }
    current = nextWrapped(current);
  }
}

void m3dSketchBaseC::mergeAllCollinear() const {
  for (metaTreeC* l = nextLoopNode(nullptr); l; l = nextLoopNode(l))
    mergeCollinear(metaObjShapeListC(l, 0));
}

// A line parallel to the axis whose start lies on it lies on it along its whole length, so only
// the start is measured.
bool m3dSketchBaseC::isOnAxis(const mBaseLine2dC& line) const {
  mVec2dC a0, a1;
  if (!axisEnds(a0, a1)) return false;
  const mVec2dC start = line.startPoint();
  const mVec2dC direction = line.endPoint().minus(start);
  return isParallel2d(direction, a1.minus(a0)) && pointLineDistance2d(start, a0, a1) <= 1e-8;
}

// `out` is emptied even when there is no axis, so a sketch without one yields an empty pool.
void m3dSketchBaseC::linesOnAxis(m3dLinePoolC& out) const {
  out.reset();
  if (!hasAxis()) return;
  for (metaTreeC* l = nextLoopNode(nullptr); l; l = nextLoopNode(l)) {
    for (metaTreeC* e = l->firstChild(); e; e = e->nextSibling()) {
      if (!isLineNode(e)) continue;
      const m3dLineC line(e, 0);
      if (isOnAxis(line)) *out.appendSlot() = line;
    }
  }
}

// Any loop count other than one, and any loop other than one circle or two arcs, gives 0.
int m3dSketchBaseC::circleProfile(mVec2dC* centre, double* radius) const {
  if (loopCount() != 1) return 0;
  const metaObjShapeListC l = loop(0);
  const std::int64_t n = l.childCount();
  if (n == 1 && isCircleNode(l.childNode(0))) {
    const mBaseCircle2dC circle(l.childNode(0), 0);
    if (centre) *centre = circle.centre();
    if (radius) *radius = circle.radius();
    return 1;
  }
  // Once the centres match, the radius is taken from the first arc alone.
  if (n == 2 && isArcNode(l.childNode(0)) && isArcNode(l.childNode(1))) {
    const mArcValues2dC first = mBaseArc2dC(l.childNode(0), 0).values();
    const mArcValues2dC second = mBaseArc2dC(l.childNode(1), 0).values();
    // Arcs through points with no circle (straight ones, no curve) make no circle either.
    if (first.straight || first.noCurve || second.straight || second.noCurve) return 0;
    if (!first.centre.equalsWithin(second.centre, 1e-6)) return 0;
    if (centre) *centre = first.centre;
    if (radius) *radius = first.radius;
    return 1;
  }
  return 0;
}

// The result is 1 whenever a loop exists, even if every loop was skipped.
int m3dSketchBaseC::boundingBox2d(mVec2dC& min, mVec2dC& max) const {
  if (!nextLoopNode(nullptr)) return 0;
  mBox2dC box;
  for (metaTreeC* l = nextLoopNode(nullptr); l; l = nextLoopNode(l)) {
    mVec2dC b, c;
    // A loop without a boxed shape reports the empty start box; it must not widen.
    if (!metaObjShapeListC(l, 0).getBoundingBox(b, c)) continue;
    box.add(b);
    box.add(c);
  }
  min = box.lowerLeft;
  max = box.upperRight;
  return 1;
}

// The strict comparison keeps the first of equal lengths in loop order. With lengths 3, 1, 1 the
// second element is returned.
double m3dSketchBaseC::minElement(mBaseShape2dC* element) const {
  double m = 1e8;
  for (metaTreeC* l = nextLoopNode(nullptr); l; l = nextLoopNode(l)) {
    for (metaTreeC* e = l->firstChild(); e; e = e->nextSibling()) {
      const double len = mBaseShape2dC(e, 0).length();
      if (len < m) {
        m = len;
        if (element) *element = mBaseShape2dC(e, 0);
      }
    }
  }
  return m;
}

// The shortest element is searched again after each removal, because moving the neighbours changes
// lengths. The loop stops once the shortest is longer than the threshold or no element is left.
// Each pass counts one removal.
int m3dSketchBaseC::closeGaps(double threshold) const {
  int removed = 0;
  for (;;) {
    mBaseShape2dC e;
    const double len = minElement(&e);
    // Written as "not within" so that a NaN threshold removes nothing.
    if (!(len <= threshold) || !e.isBound()) break;
    ++removed;
    metaTreeC* shortest = e.node();
    metaTreeC* p = previousWrapped(shortest);
    metaTreeC* n = nextWrapped(shortest);
    // Two lines meet at the crossing of their lines unless that point lies at least as far from
    // the previous end as the gap is wide; otherwise, or when no crossing is found, the previous
    // line stretches to the next start. Example: p (0,0)-(2,0), n (3,1)-(3,4): the crossing (3,0)
    // is 1 from (2,0), and the gap is 1.41, so both lines end at (3,0).
    if (isLineNode(p) && isLineNode(n)) {
      const m3dLineC pl(p, 0), nl(n, 0);
      const mVec2dC pEnd = pl.endPoint(), nStart = nl.startPoint();
      mVec2dC x;
      if (lineIntersect2d(pl.startPoint(), pEnd, nStart, nl.endPoint(), x)) {
        if (x.minus(pEnd).length() >= pEnd.minus(nStart).length()) {
          pl.setEndPoint(nStart);
        } else {
          pl.setEndPoint(x);
          nl.setStartPoint(x);
        }
      } else {
        pl.setEndPoint(nStart);
      }
    } else if (isLineNode(p) && isArcNode(n)) {
      const mBaseArc2dC arc(n, 0);
      arc.setEndPoints(m3dLineC(p, 0).endPoint(), arc.endPoint());
    } else if (isArcNode(p) && isLineNode(n)) {
      const mBaseArc2dC arc(p, 0);
      arc.setEndPoints(arc.startPoint(), m3dLineC(n, 0).startPoint());
    } else if (isArcNode(p) && isArcNode(n)) {
      const mBaseArc2dC arc(p, 0);
      arc.setEndPoints(arc.startPoint(), mBaseArc2dC(n, 0).startPoint());
    }
    deleteSingleNode(shortest);
  }
  return removed;
}

// Only a sketch whose parent is a part's "ITEMS" list is looked up, by its "NAME".
m3dFeatBodyC m3dSketchBaseC::bodyUsingSketch() const {
  metaTreeC* items = parent();
  if (!isPartItemsNode(items)) return m3dFeatBodyC();
  return m3dPartItemsC(items, 0).findBodyUsing(getName());
}

bool m3dSketchBaseC::mirrorsFrame(const mMat4dC& transform) const {
  return isLeftHanded(transform.multiply(getMatrix()));
}

// The loop nodes are gathered first, since nextLoopNode walks only forward.
void m3dSketchBaseC::scaleLoops(double factor) const {
  // Last loop first.
  std::vector<metaTreeC*> loops;
  for (metaTreeC* l = nextLoopNode(nullptr); l; l = nextLoopNode(l)) loops.push_back(l);
  for (auto l = loops.rbegin(); l != loops.rend(); ++l)
    metaObjShapeListC(*l, 0).scaleShapes(factor);
}

void m3dSketchBaseC::mirrorLoops() const {
  const mMat3dC mirror = sketchYMirror();
  for (metaTreeC* l = nextLoopNode(nullptr); l; l = nextLoopNode(l))
    metaObjShapeListC(l, 0).transformShapes(mirror);
}

// Only the placement origin moves; the axes of "MAT" and the loops are left as they are.
int m3dSketchBaseC::scaleGeometry(double factor) {
  scalePlacementOrigin(factor);
  if (hasAxis()) axisLine().scale(factor);
  // Only an existing record: scaling must not add an empty "SKETCHON" to every sketch.
  if (metaTreeC* on = findChild("SKETCHON")) m3dSketchOnC(on, 0).scaleGeometry(factor);
  return 1;
}

// Example: T mirrors x and "MAT" is the identity, giving X = (-1,0,0), Y = (0,1,0), Z = (0,0,1),
// which is left-handed. Negating Y gives (0,-1,0), so X x Y = Z again. The axis line is mirrored
// in y, so origin + x X + (-y)(-Y) keeps its model position.
int m3dSketchBaseC::transformGeometry(const mMat4dC& transform) {
  mMat4dC m = transform.multiply(getMatrix());
  if (isLeftHanded(m)) {
    setAxisY(m, scaleBy(axisY(m), -1.0));
    if (hasAxis()) axisLine().transform(sketchYMirror());
  }
  setMatrix(m);
  return 1;
}

/*
 * Tests for sketch geometry operations. Each test reads a sketch tree from text built by the small
 * string helpers below. It then runs one operation, either on the sketch itself or through its
 * feature or geometry-operation base views. Results are checked by model-space points, by 2D
 * element values or by the tree dump. The mirror and transform tests take every model point before
 * the operation, apply the same matrix to them, and compare the lists index by index afterwards.
 * Each test reads its own tree, so no tree state passes from one test to another.
 */
#include "model3d/m3dSketch.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "meta/mBaseCircle2d.h"
#include "meta/mBaseShape2d.h"
#include "meta/metaObjPoint2d.h"
#include "model3d/m3dArc.h"
#include "model3d/m3dCosSketch.h"
#include "model3d/m3dFeatBody.h"
#include "model3d/m3dShapeBase.h"
#include "model3d/m3dVectorOps.h"
#include "model3d/nurbCurve.h"
#include "model3d/testing/m3dExpectNear.h"
#include "model3d/testing/m3dTestTree.h"

namespace {

using namespace m3dtesting;

// Default closeness for expectNear in this file.
constexpr double kTol = 1e-9;
// Compares x and y separately, each within tol, so the check is per component rather than on the
// distance between the points.
void expectNear2(const mVec2dC& a, const mVec2dC& b, double tol = 1e-9) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
}

// std::to_string prints doubles with six decimals, so line(0, 0, 1, 0) gives "LINE { POINT {
// 0.000000 0.000000 } POINT { 1.000000 0.000000 } }". Any coordinate is therefore rounded to 1e-6
// before the tree reads it.
std::string line(double x0, double y0, double x1, double y1) {
  return "LINE { POINT { " + std::to_string(x0) + " " + std::to_string(y0) + " } POINT { " +
         std::to_string(x1) + " " + std::to_string(y1) + " } }";
}
// The three points are written in the order start, mid, end, which is the order the ARC dump in
// CenterLineDispatchesAsLineAndKeyTests shows.
std::string arc(mVec2dC s, mVec2dC m, mVec2dC e) {
  auto p = [](mVec2dC v) { return "POINT { " + std::to_string(v.x) + " " + std::to_string(v.y) + " } "; };
  return "ARC { " + p(s) + p(m) + p(e) + "}";
}
// An empty list gives "LOOP { }", which the empty-loop cases below rely on.
std::string loop(const std::vector<std::string>& elements) {
  std::string out = "LOOP {";
  for (const auto& e : elements) out += " " + e;
  return out + " }";
}
// Four lines running counterclockwise from (0, 0), each starting where the previous one ends, and
// the last ending at the first start.
const std::string kUnitSquare =
    loop({line(0, 0, 1, 0), line(1, 0, 1, 1), line(1, 1, 0, 1), line(0, 1, 0, 0)});

// Every "POINT" of every element under `list` (loops or cosmetic shapes, and the axis line),
// mapped into the model through the sketch placement.
std::vector<mVec3dC> modelPoints(const m3dSketchBaseC& sketch) {
  // Points are collected in the sketch's child order and, within each element, in POINT order. Two
  // calls on trees of the same shape therefore give lists paired by index. A CIRCLE contributes
  // only its centre POINT, not its RAD.
  std::vector<mVec3dC> out;
  const mMat4dC m = sketch.getMatrix();
  auto addPoints = [&](metaTreeC* element) {
    for (metaTreeC* c = element->firstChild(); c; c = c->nextSibling()) {
      if (!c->isKey("POINT")) continue;
      const mVec2dC p = metaObjPoint2dC(c, 0).point();
      out.push_back(transformPoint(m, {p.x, p.y, 0.0}));
    }
  };
  // The CENTER node holds the axis line; its two points are mapped like any loop point.
  for (metaTreeC* c = sketch.node()->firstChild(); c; c = c->nextSibling()) {
    if (c->isKey("CENTER")) addPoints(c);
    if (c->isKey("LOOP") || c->isKey("COSSHAPES")) {
      for (metaTreeC* e = c->firstChild(); e; e = e->nextSibling()) addPoints(e);
    }
  }
  return out;
}

// The dump with every "-0" written as "0": a number compared as a number.
std::string withoutNegativeZeros(std::string text) {
  // Only a "-0" with a space on each side matches, so "-0.5" is untouched because a '.' follows
  // the zero. Each erase removes the '-' at position at + 1, and the search then restarts from the
  // front of the text.
  for (std::size_t at; (at = text.find(" -0 ")) != std::string::npos;) text.erase(at + 1, 1);
  return text;
}

// Left unclosed: each test appends its loops and the closing " }". The MAT values put the origin
// (1, 2, 3) in the last four numbers and give unit x, y and z axes. The axis runs from (0, 0) to
// (4, 0).
const char* kSketchText =
    "SKETCH { NAME { \"S\" } MAT { 1 0 0 0 0 1 0 0 0 0 1 0 1 2 3 1 } "
    "CENTER { POINT { 0 0 } POINT { 4 0 } } "
    "SKETCHON { FACE { POINT3D { 1 1 1 } VEC3D { 0 0 1 } } } ";

// The mirror x -> 10 - x would turn the frame's x axis to (-1, 0, 0) and leave it left-handed. The
// sketch instead negates the frame's y axis and each 2D y. Traced for a point: before, (1 + px, 2
// + py, 3); after, (9, 2, 3) + px(-1, 0, 0) - py(0, -1, 0) = (9 - px, 2 + py, 3), which equals the
// mirrored point.
TEST(m3dSketch, MirrorKeepsFrameRightHandedAndEveryPointInPlace) {
  treeP tree = readTree(std::string(kSketchText) + kUnitSquare + " " +
                        loop({arc({3, 0}, {4, 1}, {5, 0}), line(5, 0, 3, 0)}) + " }");
  m3dSketchC sketch(tree.get(), 0);
  const std::string start = dump(tree.get());
  // Mirror in the plane x = 5 (determinant -1, its own inverse).
  const mMat4dC t = frame({-1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {10, 0, 0});
  std::vector<mVec3dC> expected;
  for (const mVec3dC& p : modelPoints(sketch)) expected.push_back(transformPoint(t, p));

  // Reached through the key dispatch, as a part's items list does.
  EXPECT_EQ(m3dGeomOpBaseC(tree.get(), 0).transformGeometry(t), 1);
  EXPECT_FALSE(isLeftHanded(sketch.getMatrix()));
  expectNear(axisY(sketch.getMatrix()), {0, -1, 0}, kTol);
  const std::vector<mVec3dC> moved = modelPoints(sketch);
  ASSERT_EQ(moved.size(), expected.size());
  for (std::size_t i = 0; i < moved.size(); ++i) expectNear(moved[i], expected[i], kTol);
  expectNear(sketch.sketchOn().facePoint(), {9, 1, 1}, kTol);
  expectNear(sketch.sketchOn().faceVector(), {0, 0, 1}, kTol);
  // The mirrored arc is still the same circle: centre (4, 0) in y-mirrored coordinates.
  expectNear2(mBaseArc2dC(sketch.loop(1).childNode(0), 0).centre(), {4, 0});

  // The feature side reaches the same operation; twice gives the start back.
  EXPECT_EQ(m3dFeatGenC(tree.get(), 0).transformGeometry(t), 1);
  // Negating the y of a point on y = 0 can write "-0" in the dump, so those tokens are normalised
  // before comparing with the starting text.
  EXPECT_EQ(withoutNegativeZeros(dump(tree.get())), start);
}

TEST(m3dSketch, RigidTransformMovesOnlyTheFrame) {
  treeP tree = readTree(std::string(kSketchText) + kUnitSquare + " }");
  m3dSketchC sketch(tree.get(), 0);
  const std::string loopBefore = dump(sketch.loop(0).node()->firstChild());
  // A quarter turn about z. The origin (1, 2, 3) goes to (-2, 1, 3), the x axis goes to (0, 1, 0),
  // and the face point (1, 1, 1) goes to (-1, 1, 1). The loop dump must stay byte for byte the
  // same.
  const mMat4dC t = rotationFromAxisAngle({0, 0, 1}, 90.0);
  EXPECT_EQ(sketch.transformGeometry(t), 1);
  EXPECT_EQ(dump(sketch.loop(0).node()->firstChild()), loopBefore);
  expectNear(axisX(sketch.getMatrix()), {0, 1, 0}, kTol);
  expectNear(origin(sketch.getMatrix()), {-2, 1, 3}, kTol);
  expectNear(sketch.sketchOn().facePoint(), {-1, 1, 1}, kTol);
}

TEST(m3dSketch, ScaleDoublesOriginLoopsAxisAndFaceButNotAxes) {
  treeP tree = readTree(std::string(kSketchText) + kUnitSquare + " }");
  m3dSketchC sketch(tree.get(), 0);
  // Scaling by 2 sends the origin (1, 2, 3) to (2, 4, 6), the axis end (4, 0) to (8, 0), the
  // square corner (1, 1) to (2, 2) and the face point to (2, 2, 2). The frame axes and the face
  // vector keep unit length.
  EXPECT_EQ(m3dFeatGenC(tree.get(), 0).scaleGeometry(2.0), 1);
  const mMat4dC m = sketch.getMatrix();
  expectNear(origin(m), {2, 4, 6}, kTol);
  expectNear(axisX(m), {1, 0, 0}, kTol);
  mVec2dC a, b;
  ASSERT_EQ(sketch.axisEnds(a, b), 1);
  expectNear2(b, {8, 0});
  mVec2dC lo, hi;
  ASSERT_EQ(sketch.boundingBox2d(lo, hi), 1);
  expectNear2(lo, {0, 0});
  expectNear2(hi, {2, 2});
  expectNear(sketch.sketchOn().facePoint(), {2, 2, 2}, kTol);
  expectNear(sketch.sketchOn().faceVector(), {0, 0, 1}, kTol);

  // The feature side of a sketch object runs the same override; as a feature a sketch is of
  // kind 2 and has no axes.
  m3dFeatGenC& feature = sketch;
  // Scaling back by 0.5 must return the origin to (1, 2, 3) and the square's second line end to
  // (1, 1).
  EXPECT_EQ(feature.scaleGeometry(0.5), 1);
  expectNear(origin(sketch.getMatrix()), {1, 2, 3}, kTol);
  expectNear2(m3dLineC(sketch.loop(0).childNode(1), 0).endPoint(), {1, 1});
  EXPECT_EQ(feature.featureKind(), m3dFeatGenC::neither);
  m3dAxisPoolC axes;
  EXPECT_EQ(feature.collectFeatureAxes(axes), 0);
}

// The sketch has no MAT, CENTER, loop or SKETCHON. Both operations still return 1, and they must
// not create an axis or a SKETCHON record.
TEST(m3dSketch, EmptySketchScalesAndTransformsWithoutAddingRecords) {
  treeP tree = readTree("SKETCH { }");
  m3dSketchC sketch(tree.get(), 0);
  EXPECT_EQ(sketch.scaleGeometry(3.0), 1);
  EXPECT_EQ(sketch.transformGeometry(frame({1, 0, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, 0})), 1);
  EXPECT_FALSE(sketch.hasAxis());
  EXPECT_FALSE(sketch.hasChild("SKETCHON"));
  EXPECT_FALSE(isLeftHanded(sketch.getMatrix()));
}

TEST(m3dCosSketch, MirrorMovesCosmeticShapesAndAddsNoSketchOn) {
  treeP tree = readTree(
      "COSSKETCH { NAME { \"S_COSMETIC\" } MAT { 0 1 0 0 -1 0 0 0 0 0 1 0 5 0 0 1 } "
      "CENTER { POINT { 0 0 } POINT { 1 0 } } COSSHAPES { " + line(0, 4, 20, 4) +
      " CIRCLE { POINT { 2 3 } RAD { 1 } } } }");
  m3dCosSketchC sketch(tree.get(), 0);
  // Mirrors z about z = 3.5. The frame again stays right-handed, so 2D y is negated: the circle
  // centre (2, 3) becomes (2, -3).
  const mMat4dC t = frame({1, 0, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 7});
  std::vector<mVec3dC> expected;
  for (const mVec3dC& p : modelPoints(sketch)) expected.push_back(transformPoint(t, p));
  EXPECT_EQ(m3dGeomOpBaseC(tree.get(), 0).transformGeometry(t), 1);
  EXPECT_FALSE(isLeftHanded(sketch.getMatrix()));
  const std::vector<mVec3dC> moved = modelPoints(sketch);
  ASSERT_EQ(moved.size(), expected.size());
  for (std::size_t i = 0; i < moved.size(); ++i) expectNear(moved[i], expected[i], kTol);
  EXPECT_FALSE(sketch.hasChild("SKETCHON"));

  // Scaling then doubles the mirrored centre (2, -3) to (4, -6) and the radius 1 to 2.
  EXPECT_EQ(m3dGeomOpBaseC(tree.get(), 0).scaleGeometry(2.0), 1);
  expectNear2(mBaseCircle2dC(sketch.cosShapes().childNode(1), 0).centre(), {4, -6});
  EXPECT_DOUBLE_EQ(mBaseCircle2dC(sketch.cosShapes().childNode(1), 0).radius(), 2.0);
}

TEST(m3dSketch, CircleProfile) {
  const std::string half1 = arc({5, 0}, {0, 5}, {-5, 0});
  const std::string half2 = arc({-5, 0}, {0, -5}, {5, 0});
  struct {
    std::string loops;
    int result;
    mVec2dC centre;
    double radius;
  } cases[] = {
      {loop({"CIRCLE { POINT { 1 2 } RAD { 5 } }"}), 1, {1, 2}, 5.0},
      {loop({half1, half2}), 1, {0, 0}, 5.0},
      {loop({half1, arc({-5, 0}, {1, -6}, {7, 0})}), 0, {}, 0},  // centres apart
      {loop({half1, line(-5, 0, 5, 0)}), 0, {}, 0},
      // two arcs through collinear points, there and back: a flat loop, no circle
      {loop({arc({-5, 0}, {0, 0}, {5, 0}), arc({5, 0}, {0, 0}, {-5, 0})}), 0, {}, 0},
      {loop({half1, half2, line(5, 0, 5, 0)}), 0, {}, 0},
      {loop({"CIRCLE { POINT { 1 2 } RAD { 5 } }"}) + " " + kUnitSquare, 0, {}, 0},
      {loop({"TEXT { }"}), 0, {}, 0},
      {"", 0, {}, 0},
  };
  // The outputs start at -7 so that a result of 0 can be checked to leave them unwritten. The
  // cases that must give 0 are: two arcs whose centres differ, an arc closed by a line, flat arcs,
  // an extra zero-length line, two loops, a TEXT element, and no loop at all.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.loops);
    treeP tree = readTree("SKETCH { " + c.loops + " }");
    mVec2dC centre(-7, -7);
    double radius = -7;
    EXPECT_EQ(m3dSketchC(tree.get(), 0).circleProfile(&centre, &radius), c.result);
    if (c.result) {
      expectNear2(centre, c.centre);
      EXPECT_NEAR(radius, c.radius, 1e-9);
    } else {
      expectNear2(centre, {-7, -7});
      EXPECT_EQ(radius, -7);
    }
  }
  // A null centre pointer is accepted, and only the radius is written.
  treeP tree = readTree("SKETCH { " + loop({half1, half2}) + " }");
  double radius = 0;
  EXPECT_EQ(m3dSketchC(tree.get(), 0).circleProfile(nullptr, &radius), 1);
  EXPECT_NEAR(radius, 5.0, 1e-9);
}

TEST(m3dSketch, BoundingBoxOverLoops) {
  treeP square = readTree("SKETCH { " + kUnitSquare + " }");
  mVec2dC lo(9, 9), hi(9, 9);
  ASSERT_EQ(m3dSketchC(square.get(), 0).boundingBox2d(lo, hi), 1);
  expectNear2(lo, {0, 0});
  expectNear2(hi, {1, 1});

  // The circle about (3, -1) with radius 1 spans [2, 4] by [-2, 0]. Its union with the unit square
  // gives lo (0, -2) and hi (4, 1).
  treeP two = readTree("SKETCH { " + kUnitSquare + " " +
                       loop({"CIRCLE { POINT { 3 -1 } RAD { 1 } }"}) + " }");
  ASSERT_EQ(m3dSketchC(two.get(), 0).boundingBox2d(lo, hi), 1);
  expectNear2(lo, {0, -2});
  expectNear2(hi, {4, 1});

  // Cosmetic shapes are not loops, so there is nothing to box. The result is 0 and lo and hi keep
  // their 9s.
  treeP none = readTree("SKETCH { COSSHAPES { " + line(0, 0, 5, 5) + " } }");
  lo.set(9, 9);
  hi.set(9, 9);
  EXPECT_EQ(m3dSketchC(none.get(), 0).boundingBox2d(lo, hi), 0);
  expectNear2(lo, {9, 9});
  expectNear2(hi, {9, 9});
}

// The box is that of the loops' shapes alone: shapes all beyond 1e10 keep no corner at 1e10, and
// a loop without a boxed shape does not stretch the box to +-1e10.
TEST(m3dSketch, DeviationBoundingBoxStartsFromTheFirstCornerAndSkipsEmptyLoops) {
  // to_string writes 2e10 as "20000000000.000000", so these coordinates reach the tree exactly.
  treeP far = readTree("SKETCH { " + loop({line(2e10, 3e10, 2.5e10, 4e10)}) + " " +
                       loop({line(-5e10, -4e10, -4.5e10, -3e10)}) + " }");
  mVec2dC lo, hi;
  ASSERT_EQ(m3dSketchC(far.get(), 0).boundingBox2d(lo, hi), 1);
  expectNear2(lo, {-5e10, -4e10});
  expectNear2(hi, {2.5e10, 4e10});
  // The empty LOOP comes first; the box must still start from the square's corners.
  treeP withEmpty = readTree("SKETCH { LOOP { } " + kUnitSquare + " }");
  ASSERT_EQ(m3dSketchC(withEmpty.get(), 0).boundingBox2d(lo, hi), 1);
  expectNear2(lo, {0, 0});
  expectNear2(hi, {1, 1});
}

TEST(m3dSketch, MinElementFindsTheShortest) {
  // The second loop's lines have lengths 0.25 and sqrt(0.0625 + 0.25), about 0.559. The square's
  // lines have length 1, so the shortest is loop 1, child 0.
  treeP tree = readTree("SKETCH { " + kUnitSquare + " " + loop({line(0, 0, 0.25, 0), line(0.25, 0, 0, 0.5)}) + " }");
  m3dSketchC sketch(tree.get(), 0);
  mBaseShape2dC element;
  EXPECT_DOUBLE_EQ(sketch.minElement(&element), 0.25);
  EXPECT_EQ(element.node(), sketch.loop(1).childNode(0));

  treeP empty = readTree("SKETCH { LOOP { } }");
  mBaseShape2dC untouched;
  // With no element found, the result is 1e8 and the output shape is left unbound.
  EXPECT_EQ(m3dSketchC(empty.get(), 0).minElement(&untouched), 1e8);
  EXPECT_FALSE(untouched.isBound());
}

TEST(m3dSketch, CloseGapsJoinsLinesAtTheirIntersection) {
  // The unit square with its corner (1, 1) cut off by a segment of length 0.1.
  const double c = 0.1 / std::sqrt(2.0);
  // to_string rounds c to 0.070711, so the cut corners are at 0.929289. The short segment, of
  // length about 0.1, is under the 0.5 threshold. Its neighbours x = 1 and y = 1 still meet
  // exactly at (1, 1).
  treeP tree = readTree("SKETCH { " +
                        loop({line(0, 0, 1, 0), line(1, 0, 1, 1 - c), line(1, 1 - c, 1 - c, 1),
                              line(1 - c, 1, 0, 1), line(0, 1, 0, 0)}) +
                        " }");
  m3dSketchC sketch(tree.get(), 0);
  EXPECT_EQ(sketch.closeGaps(0.5), 1);
  ASSERT_EQ(sketch.loopElementCount(0), 4);
  expectNear2(m3dLineC(sketch.loop(0).childNode(1), 0).endPoint(), {1, 1});
  expectNear2(m3dLineC(sketch.loop(0).childNode(2), 0).startPoint(), {1, 1});
  // After the cut is removed, no element is shorter than 0.5, so a second call changes nothing and
  // returns 0.
  EXPECT_EQ(sketch.closeGaps(0.5), 0);
  // A NaN threshold removes nothing.
  EXPECT_EQ(sketch.closeGaps(std::nan("")), 0);
  EXPECT_EQ(sketch.elementCount(), 4);
  EXPECT_EQ(m3dSketchC(readTree("SKETCH { }").get(), 0).closeGaps(1e9), 0);
}

TEST(m3dSketch, CloseGapsMovesArcEnds) {
  // line, short gap line, arc: the arc's start follows the line's end; and the first element's
  // predecessor is the last one (wrap round).
  treeP tree = readTree("SKETCH { " +
                        loop({line(-5, 0, 4.9, 0), line(4.9, 0, 5, 0), arc({5, 0.01}, {0, 5}, {-5, 0})}) +
                        " }");
  m3dSketchC sketch(tree.get(), 0);
  // Only the middle line, of length 0.1, is under 0.2. It is removed, and the arc's start moves
  // from (5, 0.01) to the first line's end (4.9, 0) while its mid point stays at (0, 5).
  EXPECT_EQ(sketch.closeGaps(0.2), 1);
  ASSERT_EQ(sketch.loopElementCount(0), 2);
  const mBaseArc2dC a(sketch.loop(0).childNode(1), 0);
  expectNear2(a.startPoint(), {4.9, 0});
  expectNear2(a.midPoint(), {0, 5});

  treeP wrap = readTree("SKETCH { " +
                        loop({line(5, 0, 5.05, 0), arc({5.05, 0}, {0, 5}, {-5, 0}),
                              arc({-5, 0}, {0, -5}, {5.1, 0.1})}) + " }");
  m3dSketchC w(wrap.get(), 0);
  // The first line, of length 0.05, is under 0.1. Its predecessor is the last arc, whose end moves
  // from (5.1, 0.1) to the next element's start (5.05, 0).
  EXPECT_EQ(w.closeGaps(0.1), 1);
  ASSERT_EQ(w.loopElementCount(0), 2);
  expectNear2(mBaseArc2dC(w.loop(0).childNode(1), 0).endPoint(), {5.05, 0});
}

TEST(m3dSketch, MergeCollinearJoinsRunsAcrossTheWrap) {
  const std::string a = line(0, 0, 1, 0), b = line(1, 0, 2, 0), c = line(2, 0, 3, 0);
  const std::string d = line(3, 0, 0, 3), e = line(0, 3, 0, 0);
  // The second order starts at b, so the run a, b, c is split across the end of the loop and must
  // be joined across the wrap.
  for (const auto& elements : {std::vector<std::string>{a, b, c, d, e},
                               std::vector<std::string>{b, c, d, e, a}}) {
    treeP tree = readTree("SKETCH { " + loop(elements) + " " + loop({a}) + " }");
    m3dSketchC sketch(tree.get(), 0);
    sketch.mergeAllCollinear();
    ASSERT_EQ(sketch.loopElementCount(0), 3);
    int merged = 0;
    for (int j = 0; j < 3; ++j) {
      const m3dLineC l(sketch.loop(0).childNode(j), 0);
      // The coordinates are integers that to_string writes exactly, so an exact comparison with
      // tolerance 0 is enough.
      if (l.startPoint().equalsWithin({0, 0}, 0) && l.endPoint().equalsWithin({3, 0}, 0)) ++merged;
    }
    EXPECT_EQ(merged, 1);
    EXPECT_EQ(sketch.loopElementCount(1), 1);
  }
  // Two parallel lines join into one; the walk that wraps round to it does not delete it.
  treeP pair = readTree("SKETCH { " + loop({line(0, 0, 1, 0), line(1, 0, 0, 0)}) + " }");
  m3dSketchC(pair.get(), 0).mergeAllCollinear();
  EXPECT_EQ(m3dSketchC(pair.get(), 0).loopElementCount(0), 1);
  // An arc between parallel lines keeps them apart.
  treeP split = readTree("SKETCH { " + loop({a, arc({1, 0}, {1.5, 0.5}, {2, 0}), c, d, e}) + " }");
  m3dSketchC(split.get(), 0).mergeAllCollinear();
  EXPECT_EQ(m3dSketchC(split.get(), 0).loopElementCount(0), 5);
}

TEST(m3dSketch, LinesOnAxis) {
  // The axis is the line y = 0. The TEXT element is skipped. In loop 1, the closing line to (9,
  // 1e-5) starts only 1e-5 off the axis and is not listed.
  treeP tree = readTree("SKETCH { CENTER { POINT { 0 0 } POINT { 1 0 } } " +
                        loop({line(-2, 0, 6, 0), line(6, 0, 6, 2), line(6, 2, -2, 2),
                              "TEXT { POINT { 0 0 } POINT { 1 0 } }", line(-2, 2, -2, 0)}) +
                        " " + loop({line(8, 0, 9, 0), line(9, 0, 9, 1e-5), line(9, 1e-5, 8, 0)}) + " }");
  m3dSketchC sketch(tree.get(), 0);
  m3dLinePoolC pool;
  sketch.linesOnAxis(pool);
  ASSERT_EQ(pool.size(), 2u);
  EXPECT_EQ(pool[0].node(), sketch.loop(0).childNode(0));
  EXPECT_EQ(pool[1].node(), sketch.loop(1).childNode(0));
  EXPECT_FALSE(sketch.isOnAxis(m3dLineC(sketch.loop(0).childNode(2), 0)));  // parallel, off

  treeP noAxis = readTree("SKETCH { " + kUnitSquare + " }");
  // The pool still holds two lines from the call above, so a size of 0 shows the call empties it
  // first.
  m3dSketchC(noAxis.get(), 0).linesOnAxis(pool);
  EXPECT_EQ(pool.size(), 0u);
}

TEST(m3dSketch, ManyLoopsAreEachVisitedOnceInOrder) {
  // Loop k: a line along the axis from (k, 0) to (k + 1, 0), then a line from (k, 1) up by
  // 2 + (k * 7919 mod 3001) / 1000, the shortest at k = 0 only; every other child of the sketch
  // between the loops is no loop.
  constexpr int kLoops = 3000;
  std::string text = "SKETCH { CENTER { POINT { 0 0 } POINT { 1 0 } }";
  for (int k = 0; k < kLoops; ++k) {
    // For k = 0, up is 2. The mod keeps up between 2 and 5, so the highest rising end is 1 + 5 = 6
    // and the box's hi is (3000, 6). k * 7919 stays below 24 million, which fits in int.
    const double up = 2 + (k * 7919 % 3001) / 1000.0;
    text += " " + loop({line(k, 0, k + 1, 0), line(k, 1, k, 1 + up)});
    if (k % 5 == 0) text += " COSSHAPES { " + line(-9, -9, -9, 9) + " }";
  }
  treeP tree = readTree(text + " }");
  ASSERT_TRUE(tree);
  m3dSketchC sketch(tree.get(), 0);
  std::vector<metaTreeC*> loops;
  for (metaTreeC* n = tree->firstChild(); n; n = n->nextSibling())
    if (n->isKey("LOOP")) loops.push_back(n);
  ASSERT_EQ(loops.size(), static_cast<std::size_t>(kLoops));

  m3dLinePoolC pool;
  sketch.linesOnAxis(pool);
  ASSERT_EQ(pool.size(), static_cast<std::size_t>(kLoops));
  for (int k = 0; k < kLoops; ++k) ASSERT_EQ(pool[k].node(), loops[k]->firstChild()) << k;

  mBaseShape2dC shortest;
  // Every along-axis line has length 1.0. The expected node shows that the first of these equal
  // lengths is the one returned.
  EXPECT_DOUBLE_EQ(sketch.minElement(&shortest), 1.0);  // the first line along the axis
  EXPECT_EQ(shortest.node(), loops[0]->firstChild());

  mVec2dC lo, hi;
  ASSERT_EQ(sketch.boundingBox2d(lo, hi), 1);
  expectNear2(lo, {0, 0});
  expectNear2(hi, {kLoops, 1 + 2 + 3000 / 1000.0});

  ASSERT_EQ(m3dFeatGenC(tree.get(), 0).scaleGeometry(2.0), 1);
  // A mirrored frame: the loops are mirrored in y.
  ASSERT_EQ(sketch.transformGeometry(frame({-1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0})), 1);
  for (int k = 0; k < kLoops; ++k) {
    const double up = 2 + (k * 7919 % 3001) / 1000.0;
    const m3dLineC along(loops[k]->firstChild(), 0);
    const m3dLineC rising(loops[k]->firstChild()->nextSibling(), 0);
    expectNear2(along.startPoint(), {2.0 * k, 0});
    expectNear2(along.endPoint(), {2.0 * k + 2, 0});
    expectNear2(rising.endPoint(), {2.0 * k, -2 * (1 + up)});
  }
}

TEST(m3dSketchOn, FaceAndPlane) {
  treeP tree = readTree("SKETCH { SKETCHON { FACE { POINT3D { 1 2 3 } VEC3D { 0 0 1 } } } }");
  const m3dSketchOnC on = m3dSketchC(tree.get(), 0).sketchOn();
  EXPECT_TRUE(on.hasFace());
  EXPECT_STREQ(on.planeName(), "");
  // Setting a plane name replaces the FACE record with PLANE. The face point and vector then read
  // as zero, and a view bound to no node returns 0.
  EXPECT_EQ(on.setPlaneName("TOP"), 1);
  EXPECT_FALSE(on.hasFace());
  EXPECT_STREQ(on.planeName(), "TOP");
  expectNear(on.facePoint(), {0, 0, 0}, kTol);
  expectNear(on.faceVector(), {0, 0, 0}, kTol);
  EXPECT_EQ(dump(tree.get()), "SKETCH { SKETCHON { PLANE { \"TOP\" } } }");
  EXPECT_EQ(m3dSketchOnC().setPlaneName("X"), 0);
}

TEST(m3dSketchShapes, CenterLineDispatchesAsLineAndKeyTests) {
  treeP center = readTree("CENTER { POINT { 0 0 } POINT { 3 4 } }");
  // CENTER is measured as a line: from (0, 0) to (3, 4) gives length 5.
  EXPECT_DOUBLE_EQ(mBaseShape2dC(center.get(), 0).length(), 5.0);

  // The built line is not attached under any parent.
  const m3dLineC l = makeSketchLine({1, 2}, {3, 4}, 1);
  EXPECT_EQ(l.node()->parent(), nullptr);
  EXPECT_EQ(dump(l.node()), "LINE { POINT { 1 2 } POINT { 3 4 } }");
  const m3dArcC a = makeSketchArc({1, 0}, {0, 1}, {-1, 0}, 1);
  EXPECT_EQ(dump(a.node()), "ARC { POINT { 1 0 } POINT { 0 1 } POINT { -1 0 } }");
  EXPECT_NEAR(a.radius(), 1.0, 1e-12);

  EXPECT_EQ(isLineNode(l.node()), 1);
  EXPECT_EQ(isArcNode(l.node()), 0);
  EXPECT_EQ(isArcNode(a.node()), 1);
  EXPECT_EQ(isLineNode(nullptr), 0);
  treeP cos = readTree("COSSKETCH { } ITEMS { } CIRCLE { }");
  EXPECT_EQ(isCosSketchNode(cos.get()), 1);
  EXPECT_EQ(isPartItemsNode(cos->nextSibling()), 1);
  EXPECT_EQ(isCircleNode(cos->nextSibling()->nextSibling()), 1);
}



TEST(m3dSketch, BodyUsingSketchSearchesThePartItems) {
  treeP part = readTree(
      "PART { ITEMS { SKETCH { NAME { \"A\" } } SKETCH { NAME { \"B\" } } "
      "BASE { NAME { \"b1\" } USED { \"B\" } } CUT { NAME { \"c1\" } USED { \"A\" } } } }");
  metaTreeC* items = part->firstChild();
  // Sketch A is used by CUT c1, the fourth item, and sketch B by BASE b1, the third. The match
  // goes by the USED name, not by position.
  EXPECT_EQ(m3dSketchC(items->firstChild(), 0).bodyUsingSketch().node(),
            items->firstChild()->nextSibling()->nextSibling()->nextSibling());
  EXPECT_EQ(m3dSketchC(items->firstChild()->nextSibling(), 0).bodyUsingSketch().node(),
            items->firstChild()->nextSibling()->nextSibling());
  treeP loose = readTree("LIST { SKETCH { NAME { \"A\" } } BASE { USED { \"A\" } } }");
  // Without a PART holding ITEMS, nothing is found, even though a BASE names "A".
  EXPECT_FALSE(m3dSketchC(loose->firstChild(), 0).bodyUsingSketch().isBound());
}



// Samples of the curve over its parameter range.
std::vector<mVec3dC> samples(const nurbCurveC& curve, int n) {
  double u0 = 0, u1 = 0;
  curve.paramRange(u0, u1);
  std::vector<mVec3dC> out;
  // Gives n + 1 points, including both ends of the parameter range. n must be positive, since it
  // is a divisor.
  for (int i = 0; i <= n; ++i) out.push_back(curve.pointAt(u0 + (u1 - u0) * i / n));
  return out;
}

TEST(m3dSketch, LoopToNurbsCurveTracesTheLoop) {
  // Square: degree 1, every sample on the boundary, all four corners reached.
  treeP square = readTree("SKETCH { " + kUnitSquare + " }");
  // All elements are lines, so the curve is built with degree 1. The first and last samples both
  // fall on the start corner, so corners counts at least four.
  const nurbCurveC s = m3dSketchC(square.get(), 0).loopToNurbsCurve(0);
  EXPECT_EQ(s.degree(), 1);
  EXPECT_EQ(s.closed(), 1);
  int corners = 0;
  for (const mVec3dC& p : samples(s, 400)) {
    const double dx = std::min(std::fabs(p.x), std::fabs(p.x - 1));
    const double dy = std::min(std::fabs(p.y), std::fabs(p.y - 1));
    EXPECT_LT(std::min(dx, dy), 1e-9);
    EXPECT_EQ(p.z, 0.0);
    if (dx < 1e-9 && dy < 1e-9) ++corners;
  }
  EXPECT_GE(corners, 4);

  // Half disc: degree 2; samples lie on the diameter or on the circle of radius 5.
  treeP half = readTree("SKETCH { " + loop({line(-5, 0, 5, 0), arc({5, 0}, {0, 5}, {-5, 0})}) + " }");
  const nurbCurveC h = m3dSketchC(half.get(), 0).loopToNurbsCurve(0);
  // The line with the arc forces degree 2 for the whole loop. With 200 samples the top point (0,
  // 5) may fall between samples, hence the 1e-3 on highest.
  EXPECT_EQ(h.degree(), 2);
  double highest = 0;
  for (const mVec3dC& p : samples(h, 200)) {
    const double onCircle = std::fabs(std::hypot(p.x, p.y) - 5.0);
    EXPECT_LT(std::min(std::fabs(p.y), onCircle), 1e-9);
    EXPECT_GE(p.y, -1e-9);
    highest = std::max(highest, p.y);
  }
  EXPECT_NEAR(highest, 5.0, 1e-3);

  // The same half disc with the right half of its diameter an arc through collinear points: that
  // arc is its chord, and the half circle after it still joins on.
  treeP flat = readTree("SKETCH { " +
                        loop({line(-5, 0, 0, 0), arc({0, 0}, {2, 0}, {5, 0}),
                              arc({5, 0}, {0, 5}, {-5, 0})}) + " }");
  // The arc (0, 0), (2, 0), (5, 0) has collinear points with its mid point between its ends, so it
  // is built as its chord. The following half circle must still join onto it.
  const nurbCurveC f = m3dSketchC(flat.get(), 0).loopToNurbsCurve(0);
  EXPECT_EQ(f.degree(), 2);
  int onRightHalf = 0;
  double top = 0;
  for (const mVec3dC& p : samples(f, 300)) {
    const double onCircle = std::fabs(std::hypot(p.x, p.y) - 5.0);
    EXPECT_LT(std::min(std::fabs(p.y), onCircle), 1e-9);
    EXPECT_GE(p.y, -1e-9);
    if (std::fabs(p.y) < 1e-9 && p.x > 0.5 && p.x < 4.5) ++onRightHalf;
    top = std::max(top, p.y);
  }
  EXPECT_GT(onRightHalf, 5);
  EXPECT_NEAR(top, 5.0, 1e-3);

  // Circle of radius 2 about (1, 1): every sample at distance 2.
  treeP circle = readTree("SKETCH { " + loop({"CIRCLE { POINT { 1 1 } RAD { 2 } }"}) + " }");
  // The circle builder takes the diameter: a radius of 2 is built with diameter 4, and every
  // sample must lie at distance 2 from (1, 1).
  for (const mVec3dC& p : samples(m3dSketchC(circle.get(), 0).loopToNurbsCurve(0), 100)) {
    EXPECT_NEAR(std::hypot(p.x - 1, p.y - 1), 2.0, 1e-9);
  }
}

}  // namespace

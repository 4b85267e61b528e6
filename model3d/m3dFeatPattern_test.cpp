#include "model3d/m3dFeatPattern.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "meta/metaObjRealList.h"
#include "model3d/m3dFeatExtrude.h"
#include "model3d/m3dPlane.h"
#include "model3d/m3dVectorOps.h"
#include "model3d/testing/m3dExpectNear.h"
#include "model3d/testing/m3dTestTree.h"

namespace {

using namespace m3dtesting;

constexpr double kPi = 3.141592653589793;

// Default closeness for expectNear in this file.
constexpr double kTol = 1e-9;

const mMat4dC kIdentity = mMat4dC::identity();

// A part with the "XY" plane, sketch "S" (one circle, frame `sketchFrame`, drawn on `sketchOn`),
// its cosmetic sketch, extruded body "B" and pattern "P1" with the given pattern sketch frame,
// reference point and point children.
treeP patternPart(const mMat4dC& sketchFrame, const std::string& sketchOn,
                  const mMat4dC& patternFrame, const std::string& ref, const std::string& points,
                  const std::string& extra = "") {
  return readTree(
      "PART { ITEMS { PLANE { NAME { \"Plane XY\" } TYP { XY } " + matText(kIdentity) + " } "
      "SKETCH { NAME { \"S\" } " + matText(sketchFrame) + " SKETCHON { " + sketchOn + " } "
      "LOOP { CIRCLE { POINT { 0 0 } RAD { 1 } } } } "
      "BASE { NAME { \"B\" } TYP { EXTRUDE } USED { \"S\" } PARAM { 5 0 0 } } "
      "FEATPATTERN { NAME { \"P1\" } FPBASEFEAT { NAME { \"B\" } POINT3D { " + ref + " } } "
      "FPSKETCH { " + matText(patternFrame) + " SKETCHON { PLANE { \"Plane XY\" } } "
      "FPSKETCHPOINTS { " + points + " } " + extra + " } } } "
      "COSDRAW { COSSKETCH { NAME { \"S_COSMETIC\" } " + matText(sketchFrame) +
      " SKETCHON { PLANE { \"Plane XY\" } } } } }");
}

std::vector<std::string> itemNames(const m3dPartC& part) {
  std::vector<std::string> names;
  const m3dPartItemsC items = part.items();
  for (std::int64_t i = 0; i < items.count(); ++i)
    names.push_back(std::string(items.item(i).keyName()) + ":" + items.item(i).getName());
  return names;
}

// The axes of every item, sorted, for comparing two roads to the same segments.
std::vector<std::vector<double>> axesOf(const m3dPartC& part) {
  m3dAxisPoolC pool(3);
  const_cast<m3dPartC&>(part).collectAxisLines(kIdentity, pool, 1);
  std::vector<std::vector<double>> out;
  for (std::size_t i = 0; i < pool.size(); ++i)
    out.push_back({pool[i].start.x, pool[i].start.y, pool[i].start.z, pool[i].end.x,
                   pool[i].end.y, pool[i].end.z});
  std::sort(out.begin(), out.end());
  return out;
}

// The sketch copy `n` of the pattern named `pattern`.
m3dSketchC sketchCopy(const m3dPartItemsC& items, const std::string& pattern, int n) {
  const std::string name = pattern + "_SKETCH_" + std::to_string(n);
  return m3dSketchC(items.findByName(name.c_str()).node(), 0);
}

// `plane` is an offset plane of "Plane XY" (the identity frame) with the given "PARAM", standing
// at `at` with the normal (0, 0, 1).
void expectOffsetOfPlaneXY(const m3dPlaneC& plane, int reverse, double distance,
                           const mVec3dC& at) {
  ASSERT_TRUE(plane.isOffsetPlane());
  int readReverse = -1;
  double readDistance = -1;
  str base;
  ASSERT_EQ(plane.readOffsetParam(readReverse, readDistance, base), 1);
  EXPECT_EQ(readReverse, reverse);
  EXPECT_DOUBLE_EQ(readDistance, distance);
  EXPECT_STREQ(base.text(), "Plane XY");
  expectNear(origin(plane.placement()), at, kTol);
  expectNear(axisZ(plane.placement()), {0, 0, 1}, kTol);
}

const char* kThreePoints = "POINT { 0 0 } POINT { 10 0 } POINT { 20 5 }";

TEST(m3dFeatPattern, ParallelPatternReplacesItselfByItsCopies) {
  treeP tree = patternPart(kIdentity, "PLANE { \"Plane XY\" }", kIdentity, "0 0 0", kThreePoints);
  m3dPartC part(tree.get(), 0);
  const auto axesBefore = axesOf(part);  // through the pattern's scratch expansion
  ASSERT_EQ(axesBefore.size(), 4u);

  EXPECT_EQ(expandPartPatterns(part), 1);
  const std::vector<std::string> expected = {
      "PLANE:Plane XY", "SKETCH:S", "BASE:B", "SKETCH:P1_SKETCH_1", "SKETCH:P1_SKETCH_2",
      "SKETCH:P1_SKETCH_3", "BASE:B_1", "BASE:B_2", "BASE:B_3"};
  EXPECT_EQ(itemNames(part), expected);
  const m3dPartItemsC items = part.items();
  const mVec3dC origins[3] = {{0, 0, 0}, {10, 0, 0}, {20, 5, 0}};
  for (int n = 1; n <= 3; ++n) {
    SCOPED_TRACE(n);
    const std::string sketchName = "P1_SKETCH_" + std::to_string(n);
    const m3dFeatGenC body = items.findByName(("B_" + std::to_string(n)).c_str());
    EXPECT_STREQ(body.getUsed(), sketchName.c_str());
    const m3dSketchC sketch(items.findByName(sketchName.c_str()).node(), 0);
    expectNear(origin(sketch.getMatrix()), origins[n - 1], kTol);
    EXPECT_STREQ(sketch.sketchOn().planeName(), "Plane XY");
    const m3dCosSketchC cosmetic = part.cosmeticDraws().findByName((sketchName + "_COSMETIC").c_str());
    ASSERT_TRUE(cosmetic.node());
    expectNear(origin(cosmetic.getMatrix()), origins[n - 1], kTol);
  }
  EXPECT_EQ(part.cosmeticDraws().count(), 4);
  // The expanded part yields the axes the pattern promised before.
  EXPECT_EQ(axesOf(part), axesBefore);
  // Nothing is left to expand.
  EXPECT_EQ(expandPartPatterns(part), 0);
}

TEST(m3dFeatPattern, FacePlacedSketchNeedsAParallelPattern) {
  const mMat4dC standing = frame({1, 0, 0}, {0, 0, 1}, {0, -1, 0}, {0, 0, 0});
  treeP tree = patternPart(kIdentity, "FACE { POINT3D { 0 0 0 } VEC3D { 0 0 1 } }", standing,
                           "0 0 0", kThreePoints);
  const std::string before = dump(tree.get());
  m3dPartC part(tree.get(), 0);
  EXPECT_EQ(expandPartPatterns(part), 0);
  EXPECT_EQ(dump(tree.get()), before);
  m3dAxisPoolC pool(3);
  EXPECT_EQ(m3dFeatGenC(part.items().childNode(3), 0).collectFeatureAxes(pool), 0);
}

TEST(m3dFeatPattern, DeviationCrossingPatternMakesOffsetPlanesNamedAfterTheirCopies) {
  // Pattern plane is the x-z plane (normal -y): its point (x, y) lies at (x, 0, y).
  const mMat4dC upright = frame({1, 0, 0}, {0, 0, 1}, {0, -1, 0}, {0, 0, 0});
  treeP tree = patternPart(kIdentity, "PLANE { \"Plane XY\" }", upright, "0 0 0",
                           "POINT { 0 0 } POINT { 4 3 } POINT { 0 -2 }");
  m3dPartC part(tree.get(), 0);
  ASSERT_EQ(expandPartPatterns(part), 1);
  const m3dPartItemsC items = part.items();
  struct Case { const char* plane; int reverse; double distance; mVec3dC planeOrigin, sketchOrigin; } cases[] = {
      {"Plane XYP1_SKETCH_1", 0, 0.0, {0, 0, 0}, {0, 0, 0}},
      {"Plane XYP1_SKETCH_2", 0, 3.0, {0, 0, 3}, {4, 0, 3}},
      {"Plane XYP1_SKETCH_3", 1, 2.0, {0, 0, -2}, {0, 0, -2}},
  };
  EXPECT_EQ(items.count(), 4 + 9 - 1);
  for (int i = 0; i < 3; ++i) {
    const auto& c = cases[i];
    SCOPED_TRACE(c.plane);
    const m3dPlaneC plane(items.findByName(c.plane).node(), 0);
    expectOffsetOfPlaneXY(plane, c.reverse, c.distance, c.planeOrigin);
    EXPECT_EQ(items.childNode(3 + i), plane.node());  // the planes come first
    const m3dSketchC sketch(items.findByName(("P1_SKETCH_" + std::to_string(i + 1)).c_str()).node(), 0);
    EXPECT_STREQ(sketch.sketchOn().planeName(), c.plane);
    expectNear(origin(sketch.getMatrix()), c.sketchOrigin, kTol);
    const m3dCosSketchC cosmetic =
        part.cosmeticDraws().findByName(("P1_SKETCH_" + std::to_string(i + 1) + "_COSMETIC").c_str());
    EXPECT_STREQ(cosmetic.sketchOn().planeName(), c.plane);
  }
}

// The pattern sketch lies on the standard "ZX" frame: its point (x, y) is (x, 0, -y). The new
// planes sit where the copies are, whichever way the base sketch faces on "Plane XY": the offset
// is measured along the plane's normal, not along the sketch's.
TEST(m3dFeatPattern, DeviationOffsetPlanesFollowThePlaneNormalNotTheSketchNormal) {
  const mMat4dC zx = frame({1, 0, 0}, {0, 0, -1}, {0, 1, 0}, {0, 0, 0});
  const struct Facing {
    const char* what;
    mMat4dC sketchFrame;
  } facings[] = {{"with the plane", kIdentity},
                 {"against the plane", frame({1, 0, 0}, {0, -1, 0}, {0, 0, -1}, {0, 0, 0})}};
  const struct Copy {
    double distance;
    mVec3dC at;
  } copies[] = {{3, {2, 0, -3}}, {6, {5, 0, -6}}, {1, {-4, 0, -1}}};
  for (const Facing& f : facings) {
    SCOPED_TRACE(f.what);
    treeP tree = patternPart(f.sketchFrame, "PLANE { \"Plane XY\" }", zx, "0 0 0",
                             "POINT { 2 3 } POINT { 5 6 } POINT { -4 1 }");
    m3dPartC part(tree.get(), 0);
    ASSERT_EQ(expandPartPatterns(part), 1);
    const m3dPartItemsC items = part.items();
    for (int n = 1; n <= 3; ++n) {
      SCOPED_TRACE(n);
      const Copy& c = copies[n - 1];
      const m3dSketchC sketch = sketchCopy(items, "P1", n);
      expectNear(origin(sketch.getMatrix()), c.at, kTol);
      expectNear(axisZ(sketch.getMatrix()), axisZ(f.sketchFrame), kTol);
      const m3dPlaneC plane(items.findByName(sketch.sketchOn().planeName()).node(), 0);
      expectOffsetOfPlaneXY(plane, 1, c.distance, {0, 0, c.at.z});
    }
  }
}

// A random right-handed unit frame at `at`.
mMat4dC randomFrame(std::mt19937& random, const mVec3dC& at) {
  std::normal_distribution<double> gauss;
  const auto randomUnit = [&] {
    for (;;) {
      const mVec3dC v(gauss(random), gauss(random), gauss(random));
      if (length(v) > 1e-3) return v.unit();
    }
  };
  const mVec3dC z = randomUnit();
  mVec3dC x = cross(randomUnit(), z);
  while (length(x) < 1e-3) x = cross(randomUnit(), z);
  x = x.unit();
  return frame(x, cross(z, x), z, at);
}

std::string numbers(std::initializer_list<double> values) {
  std::string out;
  for (double v : values) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g ", v);
    out += buf;
  }
  return out;
}

// Random parts: a base plane anywhere, the base sketch on it facing with it or against it, turned
// and shifted within it, and two patterns of its body across it (each with or without a rotation
// centre, each with its own reference point). Every copy, cosmetic copies too, must lie on the
// plane it names, facing along its normal, and no two planes may share a name.
TEST(m3dFeatPattern, EveryCopyLiesOnThePlaneItNames) {
  std::mt19937 random(44);
  std::uniform_real_distribution<double> coord(-10.0, 10.0);
  const auto point = [&] { return mVec3dC(coord(random), coord(random), coord(random)); };
  for (int trial = 0; trial < 200; ++trial) {
    SCOPED_TRACE(trial);
    const mMat4dC plane = randomFrame(random, point());
    const double turn = coord(random) * kPi / 10.0;
    const mVec3dC x =
        scaleBy(axisX(plane), std::cos(turn)).plus(scaleBy(axisY(plane), std::sin(turn)));
    mVec3dC z = axisZ(plane);
    if (trial % 2) z = scaleBy(z, -1.0);  // the sketch faces against its plane
    const mVec3dC sketchAt = origin(plane)
                                 .plus(scaleBy(axisX(plane), coord(random)))
                                 .plus(scaleBy(axisY(plane), coord(random)));
    const mMat4dC sketch = frame(x, cross(z, x), z, sketchAt);
    int count[2] = {};
    std::string patterns;
    for (int k = 0; k < 2; ++k) {
      mMat4dC across = randomFrame(random, point());
      while (std::fabs(dot(axisZ(across), z)) > 0.99) across = randomFrame(random, point());
      const mVec3dC ref = point();
      std::string points;
      count[k] = 1 + (trial + k) % 4;
      for (int i = 0; i < count[k]; ++i)
        points += "POINT { " + numbers({coord(random), coord(random)}) + "} ";
      std::string centre;
      if ((trial + k) % 3)
        centre = "FPSKETCHROTCP { " + numbers({coord(random), coord(random)}) + "}";
      patterns += "FEATPATTERN { NAME { \"P" + std::to_string(k + 1) +
                  "\" } FPBASEFEAT { NAME { \"B\" } POINT3D { " + numbers({ref.x, ref.y, ref.z}) +
                  "} } FPSKETCH { " + matText(across) +
                  " SKETCHON { PLANE { \"Base\" } } FPSKETCHPOINTS { " + points + "} " + centre +
                  " } } ";
    }
    treeP tree = readTree(
        "PART { ITEMS { PLANE { NAME { \"Base\" } TYP { ABS_PLANE } " + matText(plane) + " } "
        "SKETCH { NAME { \"S\" } " + matText(sketch) + " SKETCHON { PLANE { \"Base\" } } "
        "LOOP { CIRCLE { POINT { 0 0 } RAD { 1 } } } } "
        "BASE { NAME { \"B\" } TYP { EXTRUDE } USED { \"S\" } PARAM { 5 0 0 } } " +
        patterns + "} COSDRAW { COSSKETCH { NAME { \"S_COSMETIC\" } " + matText(sketch) +
        " SKETCHON { PLANE { \"Base\" } } } } }");
    ASSERT_TRUE(tree);
    m3dPartC part(tree.get(), 0);
    ASSERT_EQ(expandPartPatterns(part), 2);
    const m3dPartItemsC items = part.items();
    std::set<std::string> planeNames;
    for (std::int64_t i = 0; i < items.count(); ++i) {
      if (!items.item(i).hasKey("PLANE")) continue;
      EXPECT_TRUE(planeNames.insert(items.item(i).getName()).second);
    }
    EXPECT_EQ(planeNames.size(), 1u + count[0] + count[1]);
    // The copy lies on a plane item of that name, facing along or against its normal.
    const auto expectOnItsPlane = [&](const std::string& name, const m3dSketchBaseC& copy) {
      const mMat4dC u = copy.getMatrix();
      const m3dPlaneC on(items.findByName(copy.sketchOn().planeName()).node(), 0);
      ASSERT_TRUE(on.isOffsetPlane()) << name;
      const mMat4dC m = on.placement();
      EXPECT_NEAR(dot(subtract(origin(u), origin(m)), axisZ(m)), 0.0, 1e-9) << name;
      EXPECT_NEAR(std::fabs(dot(axisZ(u), axisZ(m))), 1.0, 1e-12) << name;
    };
    for (int k = 0; k < 2; ++k) {
      for (int n = 1; n <= count[k]; ++n) {
        const std::string name = "P" + std::to_string(k + 1) + "_SKETCH_" + std::to_string(n);
        const m3dSketchC copy = sketchCopy(items, "P" + std::to_string(k + 1), n);
        ASSERT_TRUE(copy.node()) << name;
        expectOnItsPlane(name, copy);
        const m3dCosSketchC cosmetic =
            part.cosmeticDraws().findByName((name + "_COSMETIC").c_str());
        ASSERT_TRUE(cosmetic.node()) << name;
        EXPECT_STREQ(cosmetic.sketchOn().planeName(), copy.sketchOn().planeName()) << name;
        expectOnItsPlane(name + "_COSMETIC", cosmetic);
      }
    }
  }
}

// Two patterns of one body, both across "Plane XY" on the standard "ZX" frame (point (x, y) at
// (x, 0, -y)): each copy's plane is its own, at the copy's height.
TEST(m3dFeatPattern, DeviationTwoPatternsOfOneBodyNameTheirPlanesApart) {
  const std::string zx = matText(frame({1, 0, 0}, {0, 0, -1}, {0, 1, 0}, {0, 0, 0}));
  const auto pattern = [&](const char* name, const char* points) {
    return std::string("FEATPATTERN { NAME { \"") + name +
           "\" } FPBASEFEAT { NAME { \"B\" } POINT3D { 0 0 0 } } FPSKETCH { " + zx +
           " SKETCHON { PLANE { \"Plane ZX\" } } FPSKETCHPOINTS { " + points + " } } } ";
  };
  treeP tree = readTree(
      "PART { ITEMS { PLANE { NAME { \"Plane XY\" } TYP { XY } " + matText(kIdentity) + " } "
      "SKETCH { NAME { \"S\" } " + matText(kIdentity) + " SKETCHON { PLANE { \"Plane XY\" } } "
      "LOOP { CIRCLE { POINT { 0 0 } RAD { 1 } } } } "
      "BASE { NAME { \"B\" } TYP { EXTRUDE } USED { \"S\" } PARAM { 5 0 0 } } " +
      pattern("P1", "POINT { 0 3 } POINT { 4 1 }") +
      pattern("P2", "POINT { 0 -2 } POINT { -1 5 }") +
      "} COSDRAW { COSSKETCH { NAME { \"S_COSMETIC\" } " + matText(kIdentity) +
      " SKETCHON { PLANE { \"Plane XY\" } } } } }");
  m3dPartC part(tree.get(), 0);
  ASSERT_EQ(expandPartPatterns(part), 2);
  const m3dPartItemsC items = part.items();
  const struct Case {
    const char* pattern;
    int n;
    const char* plane;
    int reverse;
    double distance;
    mVec3dC at;
  } cases[] = {{"P1", 1, "Plane XYP1_SKETCH_1", 1, 3, {0, 0, -3}},
               {"P1", 2, "Plane XYP1_SKETCH_2", 1, 1, {4, 0, -1}},
               {"P2", 1, "Plane XYP2_SKETCH_1", 0, 2, {0, 0, 2}},
               {"P2", 2, "Plane XYP2_SKETCH_2", 1, 5, {-1, 0, -5}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.plane);
    const m3dSketchC sketch = sketchCopy(items, c.pattern, c.n);
    expectNear(origin(sketch.getMatrix()), c.at, kTol);
    EXPECT_STREQ(sketch.sketchOn().planeName(), c.plane);
    const std::string cosmeticName =
        std::string(c.pattern) + "_SKETCH_" + std::to_string(c.n) + "_COSMETIC";
    EXPECT_STREQ(part.cosmeticDraws().findByName(cosmeticName.c_str()).sketchOn().planeName(),
                 c.plane);
    expectOffsetOfPlaneXY(m3dPlaneC(items.findByName(c.plane).node(), 0), c.reverse, c.distance,
                          {0, 0, c.at.z});
  }
}

TEST(m3dFeatPattern, CircularPatternTurnsEachCopyAboutItsPoint) {
  // Sketch origin and reference at (5, 0, 0); rotation centre at the origin.
  treeP tree = patternPart(translation(5, 0, 0), "PLANE { \"Plane XY\" }", kIdentity, "5 0 0",
                           "POINT { 5 0 } POINT { -5 0 } POINT { 0 5 }",
                           "FPSKETCHROTCP { 0 0 }");
  m3dPartC part(tree.get(), 0);
  ASSERT_EQ(expandPartPatterns(part), 1);
  const m3dPartItemsC items = part.items();
  struct Case { mVec3dC origin, x; } cases[] = {
      {{5, 0, 0}, {1, 0, 0}}, {{-5, 0, 0}, {-1, 0, 0}}, {{0, 5, 0}, {0, 1, 0}}};
  for (int n = 1; n <= 3; ++n) {
    SCOPED_TRACE(n);
    const m3dSketchC sketch(items.findByName(("P1_SKETCH_" + std::to_string(n)).c_str()).node(), 0);
    const mMat4dC u = sketch.getMatrix();
    expectNear(origin(u), cases[n - 1].origin, kTol);
    expectNear(axisX(u), cases[n - 1].x, kTol);
    expectNear(axisZ(u), {0, 0, 1}, kTol);
  }
}

// The copies' world frames depend on the pattern's world points and world centre alone, not on
// how its sketch is placed: same-facing or opposite-facing (y and z turned over), turned about its
// normal, shifted. Each copy is the base sketch (origin and reference (5, 0, 0), x axis (1, 0, 0))
// turned about the world origin until it reaches its point.
TEST(m3dFeatPattern, DeviationCircularPatternGivesTheSameWorldFramesOnEveryFacing) {
  const mVec3dC c30(std::cos(kPi / 6), std::sin(kPi / 6), 0), s30(-std::sin(kPi / 6), std::cos(kPi / 6), 0);
  const struct Facing {
    const char* what;
    mMat4dC frame;
  } facings[] = {{"same-facing", kIdentity},
                 {"opposite-facing", frame({1, 0, 0}, {0, -1, 0}, {0, 0, -1}, {0, 0, 0})},
                 {"same-facing turned and shifted", frame(c30, s30, {0, 0, 1}, {2, 1, 0})},
                 {"opposite-facing turned and shifted",
                  frame(c30, scaleBy(s30, -1), {0, 0, -1}, {-3, 4, 0})}};
  const mVec3dC world[] = {{5, 0, 0}, {-5, 0, 0}, {0, 5, 0}, {0, -5, 0}, {3, 4, 0}, {-4, -3, 0}};
  for (const Facing& f : facings) {
    SCOPED_TRACE(f.what);
    const mMat4dC back = invertRigidTransform(f.frame);
    auto local = [&](const mVec3dC& p) {
      const mVec3dC l = transformPoint(back, p);
      char buf[80];
      std::snprintf(buf, sizeof buf, "%.17g %.17g", l.x, l.y);
      return std::string(buf);
    };
    std::string points;
    for (const mVec3dC& w : world) points += "POINT { " + local(w) + " } ";
    treeP tree = patternPart(translation(5, 0, 0), "PLANE { \"Plane XY\" }", f.frame, "5 0 0",
                             points, "FPSKETCHROTCP { " + local({0, 0, 0}) + " }");
    m3dPartC part(tree.get(), 0);
    ASSERT_EQ(expandPartPatterns(part), 1);
    const m3dPartItemsC items = part.items();
    for (int n = 1; n <= 6; ++n) {
      SCOPED_TRACE(n);
      const mVec3dC w = world[n - 1];
      const double angle = std::atan2(w.y, w.x);
      const m3dSketchC sketch(items.findByName(("P1_SKETCH_" + std::to_string(n)).c_str()).node(), 0);
      const mMat4dC u = sketch.getMatrix();
      expectNear(origin(u), w, kTol);
      expectNear(axisX(u), {std::cos(angle), std::sin(angle), 0}, kTol);
      expectNear(axisY(u), {-std::sin(angle), std::cos(angle), 0}, kTol);
      expectNear(axisZ(u), {0, 0, 1}, kTol);
    }
  }
}

// "KEY:NAME" of each node of the chain from `first`, in order. On the way it expects every node
// to carry `parent` and to link back to the node before it, and the chain to end there.
std::vector<std::string> chainNames(const metaTreeC* first, const metaTreeC* parent) {
  std::vector<std::string> names;
  const metaTreeC* before = nullptr;
  for (const metaTreeC* n = first; n; before = n, n = n->nextSibling()) {
    EXPECT_EQ(n->parent(), parent);
    EXPECT_EQ(n->previousSibling(), before);
    const metaObjectC view(const_cast<metaTreeC*>(n), 0);
    names.push_back(std::string(view.keyName()) + ":" + view.getAttrString("NAME"));
  }
  return names;
}

TEST(m3dFeatPattern, EveryKindPutsTheCopiesInPointOrder) {
  // Pattern plane x-z (normal -y) across the base sketch's x-y plane: every copy gets a plane.
  const mMat4dC upright = frame({1, 0, 0}, {0, 0, 1}, {0, -1, 0}, {0, 0, 0});
  const std::vector<std::string> planes = {
      "PLANE:Plane XYP1_SKETCH_1", "PLANE:Plane XYP1_SKETCH_2", "PLANE:Plane XYP1_SKETCH_3"};
  const struct Case {
    const char* kind;
    mMat4dC patternFrame;
    const char* extra;
    bool newPlanes;
  } cases[] = {{"parallel", kIdentity, "", false},
               {"crossing", upright, "", true},
               {"rotating", kIdentity, "FPSKETCHROTCP { 0 0 }", false},
               {"rotating crossing", upright, "FPSKETCHROTCP { 0 0 }", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    treeP tree = patternPart(translation(5, 0, 0), "PLANE { \"Plane XY\" }", c.patternFrame,
                             "5 0 0", "POINT { 5 0 } POINT { -5 0 } POINT { 0 5 }", c.extra);
    m3dPartC part(tree.get(), 0);
    std::vector<std::string> copies = c.newPlanes ? planes : std::vector<std::string>();
    for (const char* name : {"SKETCH:P1_SKETCH_1", "SKETCH:P1_SKETCH_2", "SKETCH:P1_SKETCH_3",
                             "BASE:B_1", "BASE:B_2", "BASE:B_3"})
      copies.push_back(name);

    // The scratch chain of the copies: planes, sketches, bodies, each in point order.
    m3dFeatPatternListsC lists;
    ASSERT_EQ(m3dFeatPatternC(part.items().childNode(3), 0).expand(part, lists), 1);
    const m3dPartItemsC chain(lists.mergeLists(nullptr, 0), 1);
    EXPECT_EQ(chainNames(chain.node(), nullptr), copies);

    // In the part they stand where the pattern stood; the cosmetic copies follow the draws'
    // own sketch.
    ASSERT_EQ(expandPartPatterns(part), 1);
    std::vector<std::string> items = {"PLANE:Plane XY", "SKETCH:S", "BASE:B"};
    items.insert(items.end(), copies.begin(), copies.end());
    EXPECT_EQ(chainNames(part.items().node()->firstChild(), part.items().node()), items);
    const std::vector<std::string> cosmetics = {
        "COSSKETCH:S_COSMETIC", "COSSKETCH:P1_SKETCH_1_COSMETIC",
        "COSSKETCH:P1_SKETCH_2_COSMETIC", "COSSKETCH:P1_SKETCH_3_COSMETIC"};
    EXPECT_EQ(chainNames(part.cosmeticDraws().node()->firstChild(), part.cosmeticDraws().node()),
              cosmetics);
  }
}

TEST(m3dFeatPattern, NoPointsLeavesThePatternInPlace) {
  treeP tree = patternPart(kIdentity, "PLANE { \"Plane XY\" }", kIdentity, "0 0 0", "");
  m3dPartC part(tree.get(), 0);
  const std::string before = dump(tree.get());
  m3dFeatPatternC pattern(part.items().childNode(3), 0);
  m3dFeatPatternListsC lists;
  EXPECT_EQ(pattern.expand(part, lists), 1);
  EXPECT_EQ(lists.list(m3dFeatPatternListsC::sketches)->firstChild(), nullptr);
  EXPECT_EQ(pattern.expandIntoPart(), 1);
  EXPECT_EQ(dump(tree.get()), before);
}

TEST(m3dFeatPattern, PatternOfAPatternIsRefused) {
  // The base feature names the pattern itself: expanding it would never end.
  treeP tree = readTree(
      "PART { ITEMS { FEATPATTERN { NAME { \"P\" } USED { \"P\" } FPBASEFEAT { NAME { \"P\" } } "
      "FPSKETCH { FPSKETCHPOINTS { POINT { 0 0 } } } } } }");
  m3dPartC part(tree.get(), 0);
  EXPECT_EQ(expandPartPatterns(part), 0);
  m3dAxisPoolC pool(3);
  part.collectAxisLines(kIdentity, pool, 1);
  EXPECT_EQ(pool.size(), 0u);
}

TEST(m3dFeatPattern, ScaleReachesReferencePointAndPatternPoints) {
  treeP tree = patternPart(kIdentity, "PLANE { \"Plane XY\" }", translation(1, 1, 1), "1 2 3",
                           "POINT { 4 5 }", "FPSKETCHROTCP { 6 7 }");
  m3dPartC part(tree.get(), 0);
  EXPECT_EQ(part.scaleGeometry(2.0), 1);
  const m3dFeatPatternC pattern(part.items().childNode(3), 0);
  expectNear(pattern.baseFeature().referencePoint(), {2, 4, 6}, kTol);
  const m3dFeatPatternSketchC sketch = pattern.patternSketch();
  expectNear(origin(sketch.getMatrix()), {2, 2, 2}, kTol);
  const mVec2dC c = sketch.rotationCentre();
  EXPECT_DOUBLE_EQ(c.x, 12.0);
  EXPECT_DOUBLE_EQ(c.y, 14.0);
  const realArrayC p = metaObjRealListC(sketch.pointsNode()->firstChild(), 0).getReals();
  EXPECT_DOUBLE_EQ(p.at(0), 8.0);
  EXPECT_DOUBLE_EQ(p.at(1), 10.0);
  EXPECT_DOUBLE_EQ(m3dFeatExtrudeC(part.items().childNode(2), 0).depth(), 10.0);
}

TEST(m3dFeatPattern, ViewCosmeticsComeFromTheExpandedCopy) {
  treeP tree = patternPart(kIdentity, "PLANE { \"Plane XY\" }", kIdentity, "0 0 0", kThreePoints);
  const std::string before = dump(tree.get());
  treeP out = readTree("OUT { }");
  m3dPartC part(tree.get(), 0);
  EXPECT_NE(part.collectViewCosmetics(kIdentity, metaObjectC(out.get(), 0)), 0);
  EXPECT_EQ(dump(tree.get()), before);
  EXPECT_EQ(out->childCount(), 4);
}

}  // namespace

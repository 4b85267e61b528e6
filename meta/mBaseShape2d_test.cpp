// The 2D geometry views over tree nodes: each shape's own bodies, forwarding through the shape
// registry, the transforms checked against transformed tessellations, the curve approximation's
// output nodes and the shape list operations.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "meta/mBaseArc2d.h"
#include "meta/mBaseCircle2d.h"
#include "meta/mBaseEllipse2d.h"
#include "meta/mBaseEllipseArc2d.h"
#include "meta/mBaseIntCrv2d.h"
#include "meta/mBaseLine2d.h"
#include "meta/mBasePoint2d.h"
#include "meta/mPlaneGeometry.h"
#include "meta/mShapeGeometry2d.h"
#include "meta/metaObjPoint2d.h"
#include "meta/metaObjShapeList.h"
#include "meta/metaTree.h"
#include "meta/testing/metaTestTrees.h"
#include "meta/testing/metaTreeDump.h"

namespace {

using metatesting::dumpTree;
using metatesting::parseTree;
using metatesting::Tree;

void expectNear(const mVec2dC& got, const mVec2dC& want, double tol = 1e-9) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
}

TEST(Line, LengthBoxTessellationReverse) {
    Tree t("LINE { POINT { 0 0 } POINT { 3 4 } }");
    const mBaseLine2dC line(t.node());
    EXPECT_DOUBLE_EQ(line.length(), 5.0);
    mVec2dC k[4];
    ASSERT_EQ(line.getBoundingBox(k[0], k[1], k[2], k[3]), 1);
    expectNear(k[0], {0, 4});
    expectNear(k[2], {3, 0});
    mPointList2dC pts;
    EXPECT_EQ(line.tessellate(pts, 0), 2);
    ASSERT_EQ(line.reverse(), 1);
    EXPECT_EQ(dumpTree(t.node()), "LINE { POINT { 3 4 } POINT { 0 0 } }");
    ASSERT_EQ(line.scale(2), 1);
    expectNear(line.startPoint(), {6, 8});
}

TEST(Line, MissingPointsAreCreatedEmpty) {
    Tree t("LINE");
    const mBaseLine2dC line(t.node());
    int found = 1;
    expectNear(line.endPoint(&found), {0, 0});
    EXPECT_EQ(found, 0);
    EXPECT_EQ(dumpTree(t.node()), "LINE { POINT POINT }");
}

TEST(Arc, ValuesLengthAndDirection) {
    struct Case { const char* text; int cw; } cases[] = {
        {"ARC { POINT { 1 0 } POINT { 0 1 } POINT { -1 0 } }", 0},
        {"ARC { POINT { -1 0 } POINT { 0 1 } POINT { 1 0 } }", 1},
    };
    for (const auto& c : cases) {
        Tree t(c.text);
        const mBaseArc2dC arc(t.node());
        expectNear(arc.centre(), {0, 0});
        EXPECT_NEAR(arc.radius(), 1, 1e-15);
        EXPECT_EQ(arc.isClockwise(), c.cw);
        EXPECT_NEAR(arc.sweep(), 180, 1e-9);
        EXPECT_NEAR(arc.length(), kMetaPi, 1e-12);
        double s, e;
        arc.getAngles(s, e);
        EXPECT_NEAR(s, 0, 1e-9);
        EXPECT_NEAR(e, 180, 1e-9);
    }
}

// The arc's points are its first three "POINT" children wherever they stand; missing ones are
// appended empty at the end.
TEST(Arc, PointsAreTheFirstThreePointChildren) {
    Tree t("ARC { POINT { 1 0 } X { 7 7 } POINT { 0 1 } \"POINT\" POINT { -1 0 } POINT { 9 9 } }");
    const mBaseArc2dC arc(t.node());
    expectNear(arc.values().centre, {0, 0});
    EXPECT_NEAR(arc.values().radius, 1, 1e-15);
    Tree one("ARC { POINT { 1 0 } }");
    mBaseArc2dC(one.node()).values();
    EXPECT_EQ(dumpTree(one.node()), "ARC { POINT { 1 0 } POINT POINT }");
}

TEST(Arc, SetEndPointsKeepsMidAndReverseSwapsEnds) {
    Tree t("ARC { POINT { 1 0 } POINT { 0 1 } POINT { -1 0 } }");
    const mBaseArc2dC arc(t.node());
    arc.reverse();
    EXPECT_EQ(dumpTree(t.node()), "ARC { POINT { -1 0 } POINT { 0 1 } POINT { 1 0 } }");
    arc.setEndPoints({5, 5}, {6, 6});
    EXPECT_EQ(dumpTree(t.node()), "ARC { POINT { 5 5 } POINT { 0 1 } POINT { 6 6 } }");
}

TEST(Circle, LengthScaleBox) {
    Tree t("CIRCLE { POINT { 4 -2 } RAD { 2 } }");
    const mBaseCircle2dC circle(t.node());
    EXPECT_DOUBLE_EQ(circle.length(), 4 * 3.141592653589793);
    mVec2dC k[4];
    circle.getBoundingBox(k[0], k[1], k[2], k[3]);
    expectNear(k[0], {2, 0});
    expectNear(k[2], {6, -4});
    circle.scale(0.5);
    EXPECT_EQ(dumpTree(t.node()), "CIRCLE { POINT { 2 -1 } RAD { 1 } }");
    // a transform moves the centre and keeps the radius
    circle.transform(mMat3dC::translation({1, 1}));
    EXPECT_EQ(dumpTree(t.node()), "CIRCLE { POINT { 3 0 } RAD { 1 } }");
}

// A rigid transform applied to the shape gives the same polygon as the transform applied to the
// shape's polygon: an independent check of the ellipse and elliptical-arc transforms.
template <class View>
void expectRigidTransformCommutes(const char* text, const mMat3dC& m) {
    Tree t(text);
    const View shape(t.node());
    mPointList2dC before, after;
    shape.tessellate(before, degToRad(10));
    ASSERT_EQ(shape.transform(m), 1);
    shape.tessellate(after, degToRad(10));
    ASSERT_EQ(before.count(), after.count()) << text;
    for (std::int64_t i = 0; i < before.count(); ++i)
        expectNear(after.at(i), m.transformPoint(before.at(i)), 1e-9);
}

TEST(Ellipse, TransformMatchesTransformedTessellation) {
    const mMat3dC m = mMat3dC::translation({7, -3}).multiply(mMat3dC::rotation(110));
    expectRigidTransformCommutes<mBaseEllipse2dC>(
        "ELLIPSE { POINT { 1 2 } RAD1 { 5 } RAD2 { 2 } ANGLE { 20 } }", m);
    expectRigidTransformCommutes<mBaseEllipseArc2dC>(
        "ELLIPSEARC { POINT { 1 2 } RAD1 { 5 } RAD2 { 2 } ANGLE { 20 } ANGLE1 { 30 } ANGLE2 { 200 } }", m);
}

// A transform keeps an elliptical arc's sweep, which its end points cannot tell for a full turn:
// the arc then starts at the image of its start point (of its end point under a mirror, which
// reverses its direction) and ends at the image of the other end.
TEST(EllipseArc, TransformKeepsTheSweep) {
    struct Case { double first, last, sweep; };
    const Case cases[] = {{0, 360, 360}, {90, 450, 360}, {30, 200, 170}, {300, 60, 120}, {45, 45, 0}};
    mMat3dC mirror = mMat3dC::identity();
    mirror.m[4] = -1.0;
    struct Matrix { mMat3dC m; bool mirrored; };
    const Matrix matrices[] = {
        {mMat3dC::identity(), false},
        {mMat3dC::translation({7, -3}).multiply(mMat3dC::rotation(110)), false},
        {mMat3dC::translation({7, -3}).multiply(mirror), true}};
    for (const Case& c : cases) {
        for (const Matrix& m : matrices) {
            const std::string text =
                "ELLIPSEARC { POINT { 1 2 } RAD1 { 10 } RAD2 { 5 } ANGLE { 30 } ANGLE1 { " +
                std::to_string(c.first) + " } ANGLE2 { " + std::to_string(c.last) + " } }";
            Tree t(text.c_str());
            const mBaseEllipseArc2dC arc(t.node());
            const mVec2dC from = m.m.transformPoint(arc.pointAt(m.mirrored ? c.last : c.first));
            const mVec2dC to = m.m.transformPoint(arc.pointAt(m.mirrored ? c.first : c.last));
            ASSERT_EQ(arc.transform(m.m), 1);
            const double a1 = arc.startAngle(), a2 = arc.endAngle();
            EXPECT_NEAR(a1 > a2 ? a2 - a1 + 360.0 : a2 - a1, c.sweep, 1e-9) << c.first << ".." << c.last;
            expectNear(arc.pointAt(a1), from, 1e-6);
            expectNear(arc.pointAt(a2), to, 1e-6);
        }
    }
}

TEST(Ellipse, AxesRatioAndScale) {
    Tree t("ELLIPSE { POINT { 1 1 } RAD1 { 4 } RAD2 { 2 } ANGLE { 90 } }");
    const mBaseEllipse2dC e(t.node());
    mVec2dC major, minor;
    e.getAxes(major, minor);
    expectNear(major, {0, 4});
    expectNear(minor, {-2, 0});
    expectNear(e.majorAxisEnd(), {1, 5});
    EXPECT_DOUBLE_EQ(e.radiusRatio(), 2.0);
    e.scale(2);
    EXPECT_EQ(dumpTree(t.node()), "ELLIPSE { POINT { 2 2 } RAD1 { 8 } RAD2 { 4 } ANGLE { 90 } }");
    // no end points, no box and no length of its own
    mVec2dC s, en;
    EXPECT_EQ(e.getEndPoints(s, en), 0);
    EXPECT_EQ(e.length(), 0.0);
}

TEST(BaseShape, ForwardsByKeyAndFallsBackWithoutPrototype) {
    Tree line("LINE { POINT { 0 0 } POINT { 3 4 } }");
    const mBaseShape2dC asShape(line.node());
    EXPECT_DOUBLE_EQ(asShape.length(), 5.0);
    mVec2dC s, e;
    ASSERT_EQ(asShape.getEndPoints(s, e), 1);
    expectNear(e, {3, 4});
    // the prototype is unbound again after the call
    EXPECT_FALSE(mBaseShape2dC::findPrototype("LINE")->isBound());

    Tree other("FOO { POINT { 1 1 } }");
    const mBaseShape2dC unknown(other.node());
    EXPECT_EQ(unknown.length(), 0.0);
    EXPECT_EQ(unknown.scale(3), 1);
    EXPECT_EQ(unknown.transform(mMat3dC::identity()), 0);
    mVec2dC k[4] = {{9, 9}, {9, 9}, {9, 9}, {9, 9}};
    EXPECT_EQ(unknown.getBoundingBox(k[0], k[1], k[2], k[3]), 0);
    expectNear(k[0], {9, 9});
}

TEST(BaseShape, RegistryHoldsEveryShapeKey) {
    for (const char* key : {"LINE", "ARC", "CIRCLE", "ELLIPSE", "ELLIPSEARC", "ICRV2D", "SPOINT"})
        EXPECT_NE(mBaseShape2dC::findPrototype(key), nullptr) << key;
    EXPECT_EQ(mBaseShape2dC::registry()->depthOf("ELLIPSE"), mBaseShape2dC::classDepth + 2);
    EXPECT_EQ(mBaseShape2dC::registry()->depthOf("LINE"), mBaseShape2dC::classDepth + 1);
}

TEST(IntCrv, CircleCurveBecomesOneCircleNode) {
    const mBaseIntCrv2dC curve = mBaseIntCrv2dC::create(1);
    for (int d = 0; d < 360; d += 15) curve.appendPoint({2 + 3 * std::cos(degToRad(d)), 3 * std::sin(degToRad(d))});
    curve.appendPoint({5, 1e-9});  // closes within 1e-8
    EXPECT_EQ(curve.isClosed(), 1);
    const metaObjectC parent = createKeyNodeObj("tmp", 1);
    ASSERT_EQ(curve.convertToPrimitives(0.001, parent), 1);
    const mBaseCircle2dC circle(parent.node()->firstChild());
    ASSERT_TRUE(circle.hasKey("CIRCLE"));
    expectNear(circle.centre(), {2, 0}, 1e-6);
    EXPECT_NEAR(circle.radius(), 3, 1e-6);
}

TEST(IntCrv, PiecesAppendAfterExistingChildrenAndShortCurvesMakeNothing) {
    Tree t("ICRV2D { POINT { 0 0 } POINT { 1 0 } POINT { 2 0 } }");
    const mBaseIntCrv2dC curve(t.node());
    EXPECT_EQ(curve.isClosed(), 0);
    Tree parentTree("tmp { KEEP }");
    const metaObjectC parent(parentTree.node(), 0);
    EXPECT_EQ(curve.approximate(123.0, 0.01, parent), 2);
    EXPECT_EQ(dumpTree(parentTree.node()),
              "tmp { KEEP LINE { POINT { 0 0 } POINT { 1 0 } } LINE { POINT { 1 0 } POINT { 2 0 } } }");
    Tree one("ICRV2D { POINT { 0 0 } }");
    EXPECT_EQ(mBaseIntCrv2dC(one.node()).convertToPrimitives(0.01, parent), 0);
    EXPECT_EQ(mBaseIntCrv2dC().convertToPrimitives(0.01, parent), 0);
}

// Every link of the child chain of `parent` agrees with its neighbours; returns its length.
long expectSoundChildren(const metaTreeC* parent) {
    long count = 0;
    const metaTreeC* previous = nullptr;
    for (const metaTreeC* n = parent->firstChild(); n; n = n->nextSibling(), ++count) {
        EXPECT_EQ(n->parent(), parent);
        EXPECT_EQ(n->previousSibling(), previous);
        previous = n;
    }
    return count;
}

// A zigzag of n points, (k, k mod 2): no three of them on one line or four on one circle, so
// each pair of neighbours is a LINE piece of its own.
TEST(IntCrv, EveryPieceOfALongCurveFollowsThePreviousOneInOrder) {
    const long n = 30000;
    std::string text = "ICRV2D { ";
    for (long k = 0; k < n; ++k)
        text += "POINT { " + std::to_string(k) + (k % 2 ? " 1 } " : " 0 } ");
    Tree curveTree((text + "}").c_str());
    const mBaseIntCrv2dC curve(curveTree.node());
    Tree parentTree("tmp { KEEP }");
    const metaObjectC parent(parentTree.node(), 0);
    ASSERT_EQ(curve.convertToPrimitives(0.001, parent), n - 1);
    ASSERT_EQ(expectSoundChildren(parentTree.node()), n);
    const metaTreeC* piece = parentTree.node()->firstChild();
    EXPECT_TRUE(piece->isKey("KEEP"));
    for (long k = 0; k + 1 < n; ++k) {
        piece = piece->nextSibling();
        ASSERT_TRUE(piece->isKey("LINE")) << k;
        const mBaseLine2dC line(const_cast<metaTreeC*>(piece));
        ASSERT_EQ(line.startPoint().x, double(k));
        ASSERT_EQ(line.startPoint().y, double(k % 2));
        ASSERT_EQ(line.endPoint().x, double(k + 1));
        ASSERT_EQ(line.endPoint().y, double((k + 1) % 2));
    }
}

// Random curves of runs of lines, arcs and closed circles: the nodes under the parent are the
// pieces of the approximation, in its order, after what the parent held.
TEST(IntCrv, RandomCurvesGiveThePiecesOfTheirApproximationInOrder) {
    std::mt19937 random(45);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int trial = 0; trial < 40; ++trial) {
        std::vector<mVec2dC> points{{0, 0}};
        while (points.size() < 400) {
            const mVec2dC at = points.back();
            const int kind = int(unit(random) * 3);
            const int steps = 1 + int(unit(random) * 12);
            if (kind == 0) {  // a straight run
                const double a = unit(random) * 6.28;
                for (int s = 1; s <= steps; ++s)
                    points.push_back({at.x + s * std::cos(a), at.y + s * std::sin(a)});
            } else {  // an arc about a centre beside the last point, or a whole turn
                const double r = 1 + unit(random) * 5;
                const double a0 = unit(random) * 6.28;
                const mVec2dC c{at.x - r * std::cos(a0), at.y - r * std::sin(a0)};
                const int count = kind == 2 ? 24 : steps;
                for (int s = 1; s <= count; ++s) {
                    const double a = a0 + 6.283185307179586 * s / 24;
                    points.push_back(s == 24 ? at : mVec2dC{c.x + r * std::cos(a), c.y + r * std::sin(a)});
                }
            }
        }
        const std::vector<mCurvePiece2dC> want = approximateCurve2d(points, 0.001);
        const mBaseIntCrv2dC curve = mBaseIntCrv2dC::create(1);
        for (const mVec2dC& p : points) curve.appendPoint(p);
        Tree parentTree("tmp { A B }");
        ASSERT_EQ(curve.convertToPrimitives(0.001, metaObjectC(parentTree.node(), 0)), int(want.size()));
        ASSERT_EQ(expectSoundChildren(parentTree.node()), long(want.size()) + 2);
        metaTreeC* node = parentTree.node()->firstChild()->nextSibling();
        for (const mCurvePiece2dC& piece : want) {
            node = node->nextSibling();
            const char* keys[] = {"LINE", "ARC", "CIRCLE"};
            ASSERT_TRUE(node->isKey(keys[piece.kind])) << trial;
            if (piece.kind == 0) {
                const mBaseLine2dC line(node);
                ASSERT_EQ(line.startPoint().x, piece.points[0].x);
                ASSERT_EQ(line.endPoint().y, piece.points[1].y);
            } else if (piece.kind == 1) {
                const mBaseArc2dC arc(node);
                ASSERT_EQ(arc.startPoint().y, piece.points[0].y);
                ASSERT_EQ(arc.midPoint().x, piece.points[1].x);
                ASSERT_EQ(arc.endPoint().x, piece.points[2].x);
            } else {
                const mBaseCircle2dC circle(node);
                ASSERT_EQ(circle.centre().x, piece.centre.x);
                ASSERT_EQ(circle.radius(), piece.radius);
            }
        }
    }
}

// A fine step tessellates a shape into thousands of points (the step is still coarse enough for
// three neighbours not to count as collinear): the temporary curve holds them all in order, and
// the shape still comes back as one piece after the parent's children.
TEST(DefaultApproximation, FineTessellationStillGivesOnePiece) {
    Tree circleTree("CIRCLE { POINT { 3 -2 } RAD { 2 } }");
    Tree arcTree("ARC { POINT { 10 0 } POINT { 0 10 } POINT { -10 0 } }");
    const struct {
        metaTreeC* shape;
        const char* key;
    } cases[] = {{circleTree.node(), "CIRCLE"}, {arcTree.node(), "ARC"}};
    for (const auto& c : cases) {
        Tree parentTree("out { KEEP }");
        ASSERT_EQ(mBaseShape2dC(c.shape).approximate(5e-4, 0.001, metaObjectC(parentTree.node(), 0)), 1)
            << c.key;
        ASSERT_EQ(expectSoundChildren(parentTree.node()), 2);
        const metaTreeC* piece = parentTree.node()->firstChild()->nextSibling();
        ASSERT_TRUE(piece->isKey(c.key));
        if (std::string(c.key) == "CIRCLE") {
            const mBaseCircle2dC circle(const_cast<metaTreeC*>(piece));
            expectNear(circle.centre(), {3, -2}, 1e-6);
            EXPECT_NEAR(circle.radius(), 2, 1e-6);
        } else {
            const mBaseArc2dC arc(const_cast<metaTreeC*>(piece));
            expectNear(arc.startPoint(), {10, 0});
            expectNear(arc.endPoint(), {-10, 0});
        }
    }
}

TEST(DefaultApproximation, ArcTessellatedIntoOneArc) {
    Tree t("ARC { POINT { 10 0 } POINT { 0 10 } POINT { -10 0 } }");
    const mBaseArc2dC arc(t.node());
    const metaObjectC parent = createKeyNodeObj("out", 1);
    ASSERT_EQ(arc.approximate(degToRad(5), 0.001, parent), 1);
    const mBaseArc2dC piece(parent.node()->firstChild());
    ASSERT_TRUE(piece.hasKey("ARC"));
    expectNear(piece.startPoint(), {10, 0});
    expectNear(piece.endPoint(), {-10, 0});
    EXPECT_NEAR(piece.radius(), 10, 1e-9);
    // the temporary curve is gone: only the piece hangs under the parent
    EXPECT_EQ(parent.childCount(), 1);
}

// A full-turn arc (start and end one point) is the circle on its start and mid point as a
// diameter: length 2 pi r, and its default approximation is that one circle.
TEST(DefaultApproximation, FullTurnArcBecomesItsCircle) {
    Tree t("ARC { POINT { 11 0 } POINT { 9 0 } POINT { 11 0 } }");
    const mBaseArc2dC arc(t.node());
    expectNear(arc.centre(), {10, 0});
    EXPECT_NEAR(arc.length(), 2 * kMetaPi, 1e-12);
    const metaObjectC parent = createKeyNodeObj("out", 1);
    ASSERT_EQ(arc.approximate(degToRad(5), 0.001, parent), 1);
    const mBaseCircle2dC piece(parent.node()->firstChild());
    ASSERT_TRUE(piece.hasKey("CIRCLE"));
    expectNear(piece.centre(), {10, 0});
    EXPECT_NEAR(piece.radius(), 1, 1e-9);
    // Turned about the origin by 30 degrees, both ends move alike: still a full turn, about the
    // turned centre (10 cos 30, 10 sin 30).
    ASSERT_EQ(arc.transform(mMat3dC::rotation(30)), 1);
    EXPECT_EQ(arc.values().fullTurn, 1);
    expectNear(arc.centre(), {5 * std::sqrt(3.0), 5});
    EXPECT_NEAR(arc.radius(), 1, 1e-12);
}

// An arc through collinear points with its mid point between its ends is its chord: length 5,
// and its default approximation the one LINE from (1, 1) to (4, 5). One whose mid point lies
// outside its ends is no curve: length 0 and no piece.
TEST(DefaultApproximation, StraightArcIsItsChordAndNoCurveGivesNothing) {
    Tree t("ARC { POINT { 1 1 } POINT { 2.5 3 } POINT { 4 5 } }");
    const mBaseArc2dC arc(t.node());
    EXPECT_EQ(arc.values().straight, 1);
    EXPECT_NEAR(arc.length(), 5, 1e-12);
    EXPECT_EQ(arc.sweep(), 0.0);
    const metaObjectC parent = createKeyNodeObj("out", 1);
    ASSERT_EQ(arc.approximate(degToRad(5), 0.001, parent), 1);
    ASSERT_EQ(parent.childCount(), 1);
    const mBaseLine2dC piece(parent.node()->firstChild());
    ASSERT_TRUE(piece.hasKey("LINE"));
    expectNear(piece.startPoint(), {1, 1});
    expectNear(piece.endPoint(), {4, 5});

    Tree none("ARC { POINT { 1 1 } POINT { 7 9 } POINT { 4 5 } }");
    const mBaseArc2dC outside(none.node());
    EXPECT_EQ(outside.values().noCurve, 1);
    EXPECT_EQ(outside.length(), 0.0);
    const metaObjectC empty = createKeyNodeObj("out", 1);
    EXPECT_EQ(outside.approximate(degToRad(5), 0.001, empty), 0);
    EXPECT_EQ(empty.childCount(), 0);
}

TEST(ShapeList, TransformScaleBoxAndSelectiveApproximation) {
    Tree t("FIGURITEMS { SHAPEATTR { SHAPEWIDTH { 1 } } LINE { POINT { 0 0 } POINT { 2 0 } } "
           "CIRCLE { POINT { 5 5 } RAD { 1 } } TEXT { POINT { 9 9 } } ELLIPSE { POINT { 0 0 } RAD1 { 2 } RAD2 { 1 } ANGLE { 0 } } }");
    const metaObjShapeListC list(t.node());
    list.rotate(90);
    list.translate({1, 0});
    const mBaseLine2dC line(t.node()->nthSibling(0)->firstChild()->nextSibling());
    expectNear(line.endPoint(), {1, 2});
    // the text has no shape class: untouched
    EXPECT_NE(dumpTree(t.node()).find("TEXT { POINT { 9 9 } }"), std::string::npos);
    list.scaleShapes(0);  // nothing
    expectNear(line.endPoint(), {1, 2});

    mVec2dC ll, ur;
    ASSERT_EQ(list.getBoundingBox(ll, ur), 1);
    expectNear(ll, {-5, 0});  // the circle's centre went to (-4, 5)
    expectNear(ur, {1, 6});

    const metaObjectC out = createKeyNodeObj("FIGURITEMS", 1);
    const int n = list.approximateShapes(0, {"CIRCLE"}, degToRad(10), 0.001, out);
    EXPECT_EQ(n, 1);
    // the others copied whole, in order; the circle rebuilt from its polygon
    const char* keys[] = {"SHAPEATTR", "LINE", "CIRCLE", "TEXT", "ELLIPSE"};
    ASSERT_EQ(out.childCount(), 5);
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(metaObjectC(out.childAt(i)).hasKey(keys[i])) << i;
    const mBaseCircle2dC rebuilt(out.childAt(2));
    expectNear(rebuilt.centre(), {-4, 5}, 1e-9);
    EXPECT_NEAR(rebuilt.radius(), 1, 1e-9);
    EXPECT_NE(out.childAt(1), line.node());  // a copy, not the item itself
}

// Many items, some approximated and some copied: the output follows the parent's children in
// the items' order, each item's pieces together.
TEST(ShapeList, ManyItemsComeOutInTheirOrder) {
    const int n = 6000;
    std::string text = "FIGURITEMS { ";
    for (int i = 0; i < n; ++i) {
        const std::string x = std::to_string(i);
        text += i % 3 == 2 ? "TEXT { POINT { " + x + " 0 } } "
                           : "LINE { POINT { " + x + " 0 } POINT { " + x + " 1 } } ";
    }
    text += "}";
    Tree items(text.c_str());
    Tree out("FIGURITEMS { KEEP }");
    EXPECT_EQ(metaObjShapeListC(items.node()).approximateShapes(0, {"LINE"}, 0.01, 0.001,
                                                                metaObjectC(out.node(), 0)),
              n - n / 3);
    ASSERT_EQ(expectSoundChildren(out.node()), n + 1);
    metaTreeC* node = out.node()->firstChild();
    for (int i = 0; i < n; ++i) {
        node = node->nextSibling();
        if (i % 3 == 2) {
            ASSERT_TRUE(node->isKey("TEXT")) << i;
            expectNear(metaObjPoint2dC(node->firstChild()).point(), {double(i), 0});
        } else {
            ASSERT_TRUE(node->isKey("LINE")) << i;
            expectNear(mBaseLine2dC(node).startPoint(), {double(i), 0});
            expectNear(mBaseLine2dC(node).endPoint(), {double(i), 1});
        }
    }
}

// Random lists of every kind of item, random key lists and modes: the output is what each item
// gives on its own, one after the other, after what the parent held (a selected item's
// approximation straight under the parent, any other item copied whole).
TEST(ShapeList, RandomListsGiveEachItemsOutputInTurn) {
    const char* items[] = {
        "LINE { POINT { 0 0 } POINT { 3 4 } }",
        "ARC { POINT { 10 0 } POINT { 0 10 } POINT { -10 0 } }",
        "CIRCLE { POINT { 1 2 } RAD { 3 } }",
        "ELLIPSE { POINT { 0 0 } RAD1 { 4 } RAD2 { 1 } ANGLE { 30 } }",
        "ICRV2D { POINT { 0 0 } POINT { 1 1 } POINT { 2 0 } POINT { 3 1 } }",
        "TEXT { POINT { 9 9 } }",
        "SHAPEATTR { SHAPEWIDTH { 1 } }",
    };
    const char* keys[] = {"LINE", "ARC", "CIRCLE", "ELLIPSE", "ICRV2D", "TEXT"};
    std::mt19937 random(45);
    for (int trial = 0; trial < 40; ++trial) {
        std::string text = "FIGURITEMS {";
        for (int i = int(random() % 30); i > 0; --i) text += std::string(" ") + items[random() % 7];
        Tree list((text + " }").c_str());
        std::vector<std::string> chosen;
        for (const char* k : keys)
            if (random() % 2) chosen.push_back(k);
        const int mode = int(random() % 2);
        Tree got("OUT { KEEP }"), want("OUT { KEEP }");
        const metaObjectC wantParent(want.node(), 0);
        int wantMade = 0;
        for (metaTreeC* c = list.node()->firstChild(); c; c = c->nextSibling()) {
            const mBaseShape2dC shape(c);
            const bool listed =
                std::find(chosen.begin(), chosen.end(), shape.keyName()) != chosen.end();
            if (listed == (mode == 0))
                wantMade += shape.approximate(0.3, 0.01, wantParent);
            else
                wantParent.appendChild(c, 1);
        }
        EXPECT_EQ(metaObjShapeListC(list.node()).approximateShapes(mode, chosen, 0.3, 0.01,
                                                                   metaObjectC(got.node(), 0)),
                  wantMade);
        EXPECT_EQ(dumpTree(got.node()), dumpTree(want.node())) << trial;
        expectSoundChildren(got.node());
    }
}

TEST(ShapeList, ApproximatingIntoItselfTerminates) {
    Tree t("LIST { ICRV2D { POINT { 0 0 } POINT { 1 0 } } }");
    const metaObjShapeListC list(t.node());
    EXPECT_EQ(list.approximateShapes(1, {}, 0, 0.01, list), 1);
    EXPECT_EQ(list.childCount(), 2);
}

}  // namespace

// The shapes' plane arithmetic: arc values, sweep and box, tessellation against the parametric
// form, and the curve approximation's classification.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "meta/mPlaneGeometry.h"
#include "meta/mShapeGeometry2d.h"

namespace {

mVec2dC onCircle(mVec2dC c, double r, double deg) {
    return {c.x + r * std::cos(degToRad(deg)), c.y + r * std::sin(degToRad(deg))};
}

TEST(ArcValues, DirectionSweepAndAngles) {
    struct Case { mVec2dC s, m, e; int cw; double sweep, start, end; } cases[] = {
        {{1, 0}, {0, 1}, {-1, 0}, 0, 180, 0, 180},
        {{-1, 0}, {0, 1}, {1, 0}, 1, 180, 0, 180},
        // counterclockwise across the +x axis: 300 deg -> 60 deg through 0
        {onCircle({2, 3}, 4, 300), onCircle({2, 3}, 4, 0), onCircle({2, 3}, 4, 60), 0, 120, 300, 420},
        // clockwise three-quarter turn from 90 down through 0 to 180
        {onCircle({0, 0}, 2, 90), onCircle({0, 0}, 2, 315), onCircle({0, 0}, 2, 180), 1, 270, 180, 450},
    };
    for (const auto& c : cases) {
        const mArcValues2dC a = arcValues2d(c.s, c.m, c.e);
        EXPECT_EQ(a.clockwise, c.cw);
        EXPECT_NEAR(arcSweep2d(a), c.sweep, 1e-9);
        double s, e;
        arcAngles2d(a, s, e);
        EXPECT_NEAR(s, c.start, 1e-9);
        EXPECT_NEAR(e, c.end, 1e-9);
    }
    const mArcValues2dC half = arcValues2d({1, 0}, {0, 1}, {-1, 0});
    EXPECT_NEAR(half.centre.x, 0, 1e-15);
    EXPECT_NEAR(half.radius, 1, 1e-15);
}

// An arc whose start and end are one point goes a full turn round the circle on which its start
// and mid point are a diameter: (11, 0) through (9, 0) is the circle about (10, 0) of radius 1,
// from 0 degrees round to 360; (1, 3) through (1, -1) the circle about (1, 1) of radius 2 from
// 90 degrees. Three equal points stay no full turn.
TEST(ArcValues, FullTurnIsTheCircleOnStartAndMidAsADiameter) {
    struct Case { mVec2dC s, m; mVec2dC centre; double radius, start; } cases[] = {
        {{11, 0}, {9, 0}, {10, 0}, 1, 0},
        {{1, 3}, {1, -1}, {1, 1}, 2, 90},
        {{-2, -2}, {0, 0}, {-1, -1}, std::sqrt(2.0), 225},
    };
    for (const auto& c : cases) {
        const mArcValues2dC a = arcValues2d(c.s, c.m, c.s);
        EXPECT_EQ(a.fullTurn, 1);
        EXPECT_EQ(a.clockwise, 0);
        EXPECT_NEAR(a.centre.x, c.centre.x, 1e-12);
        EXPECT_NEAR(a.centre.y, c.centre.y, 1e-12);
        EXPECT_NEAR(a.radius, c.radius, 1e-12);
        EXPECT_NEAR(a.startAngle, c.start, 1e-9);
        EXPECT_EQ(a.endAngle, a.startAngle);
        EXPECT_EQ(arcSweep2d(a), 360.0);
        double s, e;
        arcAngles2d(a, s, e);
        EXPECT_NEAR(s, c.start, 1e-9);
        EXPECT_NEAR(e, c.start + 360, 1e-9);
    }
    EXPECT_EQ(arcValues2d({3, 4}, {3, 4}, {3, 4}).fullTurn, 0);
    EXPECT_EQ(arcValues2d({1, 0}, {0, 1}, {-1, 0}).fullTurn, 0);
}

// Ends apart by rounding alone (at most a billionth of the chord from start to mid point) still
// close the turn round the circle on start and mid point as a diameter, at any size; ends
// farther apart give the circle through the three points. A full turn whose circle is not
// finite is no curve; a huge one that is finite stays a full turn.
TEST(ArcValues, EndsApartByRoundingCloseTheTurnAndNonFiniteOnesAreNoCurve) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case { mVec2dC s, m, e; int fullTurn, noCurve; double cx, cy, r; } cases[] = {
        {{1, 0}, {-1, 0}, {1 + 2.220446049250313e-16, 0}, 1, 0, 0, 0, 1},
        {{1, 0}, {-1, 0}, {1 + 1e-13, 1e-13}, 1, 0, 0, 0, 1},
        {{1e9, 0}, {-1e9, 0}, {1e9 + 1, 1}, 1, 0, 0, 0, 1e9},
        {{1e-9, 0}, {-1e-9, 0}, {1e-9, 1e-19}, 1, 0, 0, 0, 1e-9},
        {{1, 0}, {-1, 0}, {1, 1e-6}, 0, 0, 0, 5e-7, 1},  // the circle through all three
        {{1e308, 0}, {1.5e308, 0}, {1e308, 0}, 1, 0, 1.25e308, 0, 0.25e308},
        {{1e308, 0}, {-1.5e308, 0}, {1e308, 0}, 0, 1, 0, 0, 0},  // the diameter overflows
        {{1, 0}, {inf, 0}, {1, 0}, 0, 1, 0, 0, 0},
        {{1, 0}, {nan, 0}, {1, 0}, 0, 1, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.m.x) + " " + std::to_string(c.e.x));
        const mArcValues2dC a = arcValues2d(c.s, c.m, c.e);
        EXPECT_EQ(a.fullTurn, c.fullTurn);
        EXPECT_EQ(a.noCurve, c.noCurve);
        if (c.noCurve) continue;
        EXPECT_NEAR(a.centre.x, c.cx, 1e-12 * c.r);
        EXPECT_NEAR(a.centre.y, c.cy, 1e-12 * c.r);
        EXPECT_NEAR(a.radius, c.r, 1e-9 * c.r);
        if (!c.fullTurn) continue;
        EXPECT_EQ(a.endAngle, a.startAngle);
        EXPECT_EQ(arcSweep2d(a), 360.0);
    }
}

// A full turn's box is its circle's; its tessellation goes once round from the start point and
// ends there.
TEST(ArcValues, FullTurnBoxAndTessellation) {
    mVec2dC k[4];
    arcBox2d({11, 0}, {9, 0}, {11, 0}, k);
    const mVec2dC box[4] = {{9, 1}, {11, 1}, {11, -1}, {9, -1}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(k[i].x, box[i].x, 1e-12) << i;
        EXPECT_NEAR(k[i].y, box[i].y, 1e-12) << i;
    }
    mPointList2dC pts;
    ASSERT_EQ(tessellateArc2d({11, 0}, {9, 0}, {11, 0}, degToRad(90), pts), 5);
    const mVec2dC want[5] = {{11, 0}, {10, 1}, {9, 0}, {10, -1}, {11, 0}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(pts.at(i).x, want[i].x, 1e-12) << i;
        EXPECT_NEAR(pts.at(i).y, want[i].y, 1e-12) << i;
    }
}

// Random full turns: the circle's centre is the mid point of start and mid point, the
// tessellation runs once round it from the start back to the start inside the box, and its
// approximation is that one circle. Random curves of three points on a circle and the first
// again are that circle (centre by the determinant formula).
TEST(ArcValues, RandomFullTurnsAndClosingCurves) {
    std::mt19937 random(45);
    std::uniform_real_distribution<double> coordinate(-500.0, 500.0);
    std::uniform_real_distribution<double> degrees(0.0, 360.0);
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const mVec2dC S{coordinate(random), coordinate(random)};
        const mVec2dC M{coordinate(random), coordinate(random)};
        const mVec2dC c{(S.x + M.x) / 2, (S.y + M.y) / 2};
        const double r = std::hypot(S.x - M.x, S.y - M.y) / 2;
        const double scale = 1.0 + std::hypot(c.x, c.y) + r;
        const mArcValues2dC a = arcValues2d(S, M, S);
        ASSERT_EQ(a.fullTurn, 1);
        EXPECT_NEAR(a.centre.x, c.x, 1e-12 * scale);
        EXPECT_NEAR(a.centre.y, c.y, 1e-12 * scale);
        EXPECT_NEAR(a.radius, r, 1e-12 * scale);
        EXPECT_EQ(arcSweep2d(a), 360.0);

        mPointList2dC pts;
        tessellateArc2d(S, M, S, 0.0, pts);
        ASSERT_EQ(pts.count(), 73);
        EXPECT_NEAR(pts.at(0).x, S.x, 1e-9 * scale);
        EXPECT_NEAR(pts.at(0).y, S.y, 1e-9 * scale);
        EXPECT_NEAR(pts.at(72).x, S.x, 1e-9 * scale);
        EXPECT_NEAR(pts.at(72).y, S.y, 1e-9 * scale);
        mVec2dC k[4];
        arcBox2d(S, M, S, k);
        for (const mVec2dC& p : pts.points()) {
            EXPECT_NEAR(std::hypot(p.x - c.x, p.y - c.y), r, 1e-9 * scale);
            EXPECT_GE(p.x, k[0].x - 1e-9 * scale);
            EXPECT_LE(p.x, k[1].x + 1e-9 * scale);
            EXPECT_GE(p.y, k[2].y - 1e-9 * scale);
            EXPECT_LE(p.y, k[1].y + 1e-9 * scale);
        }

        // Three points on a random circle, at least 30 degrees apart, and the first again.
        const mVec2dC centre{coordinate(random), coordinate(random)};
        const double radius = 1.0 + std::fabs(coordinate(random));
        const double t0 = degrees(random);
        const double t1 = t0 + 30.0 + degrees(random) / 3.0;
        const double t2 = t1 + 30.0 + degrees(random) / 3.0;
        const mVec2dC A = onCircle(centre, radius, t0), B = onCircle(centre, radius, t1),
                      C = onCircle(centre, radius, t2);
        const double d = 2 * (A.x * (B.y - C.y) + B.x * (C.y - A.y) + C.x * (A.y - B.y));
        const double a2 = A.x * A.x + A.y * A.y, b2 = B.x * B.x + B.y * B.y,
                     c2 = C.x * C.x + C.y * C.y;
        const mVec2dC want{(a2 * (B.y - C.y) + b2 * (C.y - A.y) + c2 * (A.y - B.y)) / d,
                           (a2 * (C.x - B.x) + b2 * (A.x - C.x) + c2 * (B.x - A.x)) / d};
        const auto pieces = approximateCurve2d({A, B, C, A}, 0.001);
        ASSERT_EQ(pieces.size(), 1u);
        EXPECT_EQ(pieces[0].kind, 2);
        const double s2 = 1.0 + std::hypot(centre.x, centre.y) + radius;
        EXPECT_NEAR(pieces[0].centre.x, want.x, 1e-9 * s2);
        EXPECT_NEAR(pieces[0].centre.y, want.y, 1e-9 * s2);
        EXPECT_NEAR(pieces[0].radius, radius, 1e-9 * s2);
    }
}

// Points with no finite circle through them: distinct and collinear with the mid point between
// the ends is the segment start to end (its two points as tessellation, its flat box from start
// to end, no sweep); every other such layout is no curve (no point, the flat box over its points).
// Large and tiny coordinates are classified alike.
TEST(ArcValues, PointsWithoutACircleAreStraightOrNoCurve) {
    struct Case {
        mVec2dC s, m, e;
        int straight;
        mVec2dC lo, hi;  // the box's corners 0 and 1
    } cases[] = {
        {{0, 0}, {5, 5}, {10, 10}, 1, {0, 0}, {10, 10}},
        {{10, 10}, {9, 9}, {0, 0}, 1, {10, 10}, {0, 0}},
        {{-3, 2}, {-3, 7}, {-3, 8}, 1, {-3, 2}, {-3, 8}},
        {{1e9, 1e9}, {1e9 + 1, 1e9 + 2}, {1e9 + 3, 1e9 + 6}, 1, {1e9, 1e9}, {1e9 + 3, 1e9 + 6}},
        {{1e-9, 0}, {2e-9, 1e-9}, {3e-9, 2e-9}, 1, {1e-9, 0}, {3e-9, 2e-9}},
        {{3, 4}, {3, 4}, {3, 4}, 0, {3, 4}, {3, 4}},              // three equal points
        {{20, 0}, {20, 0}, {25, 0}, 0, {20, 0}, {25, 0}},         // mid point is the start
        {{20, 0}, {25, 0}, {25, 0}, 0, {20, 0}, {25, 0}},         // mid point is the end
        {{30, 0}, {28, 0}, {34, 0}, 0, {28, 0}, {34, 0}},         // mid point before the start
        {{0, 0}, {3, -3}, {2, -2}, 0, {0, 0}, {3, -3}},           // mid point past the end
        {{1e9, 0}, {1e9 + 7, 0}, {1e9 + 1, 0}, 0, {1e9, 0}, {1e9 + 7, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.s.x) + " " + std::to_string(c.m.x) + " " +
                     std::to_string(c.e.y));
        const mArcValues2dC a = arcValues2d(c.s, c.m, c.e);
        EXPECT_EQ(a.straight, c.straight);
        EXPECT_EQ(a.noCurve, 1 - c.straight);
        EXPECT_EQ(a.fullTurn, 0);
        EXPECT_EQ(arcSweep2d(a), 0.0);
        double start = 1, end = 1;
        arcAngles2d(a, start, end);
        EXPECT_EQ(start, 0.0);
        EXPECT_EQ(end, 0.0);
        mVec2dC k[4];
        arcBox2d(c.s, c.m, c.e, k);
        const mVec2dC want[4] = {c.lo, c.hi, c.hi, c.lo};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(k[i].x, want[i].x) << i;
            EXPECT_EQ(k[i].y, want[i].y) << i;
        }
        mPointList2dC pts;
        pts.append({99, 99});
        const std::int64_t n = tessellateArc2d(c.s, c.m, c.e, degToRad(5), pts);
        ASSERT_EQ(n, c.straight ? 2 : 0);
        ASSERT_EQ(pts.count(), n);
        if (n == 2) {
            EXPECT_EQ(pts.at(0).x, c.s.x);
            EXPECT_EQ(pts.at(0).y, c.s.y);
            EXPECT_EQ(pts.at(1).x, c.e.x);
            EXPECT_EQ(pts.at(1).y, c.e.y);
        }
    }
}

// Points merely close to collinear still have their circle: (0, 0), (1, 1e-6), (2, 0) lie on the
// circle about (1, -499999.9999995) of radius 500000.0000005, clockwise, at every scale and far
// from the origin.
TEST(ArcValues, NearlyCollinearPointsKeepTheirHugeCircle) {
    for (double scale : {1e-9, 1e-3, 1.0, 1e3, 1e9}) {
        for (double shift : {0.0, 1e6}) {
            SCOPED_TRACE(std::to_string(scale) + " " + std::to_string(shift));
            const mVec2dC at{shift * scale, -shift * scale};
            const mVec2dC S = at, M = at.plus(mVec2dC{1, 1e-6}.times(scale)),
                          E = at.plus(mVec2dC{2, 0}.times(scale));
            const mArcValues2dC a = arcValues2d(S, M, E);
            ASSERT_EQ(a.straight, 0);
            ASSERT_EQ(a.noCurve, 0);
            EXPECT_EQ(a.clockwise, 1);
            const double tolerance = (shift == 0.0 ? 1e-9 : 1e-3) * 500000.0 * scale;
            EXPECT_NEAR(a.radius, 500000.0000005 * scale, tolerance);
            EXPECT_NEAR(a.centre.x, at.x + 1 * scale, tolerance);
            EXPECT_NEAR(a.centre.y, at.y - 499999.9999995 * scale, tolerance);
        }
    }
}

// Random layouts on an integer grid scaled by a power of two (so every coordinate is exact and
// collinearity is decided exactly in integers): the mid point and end a whole number of steps
// along one direction from the start, and sometimes moved off that line. The kind follows from
// the integers alone; an arc off the line has the circle of the determinant formula.
TEST(ArcValues, RandomLayoutsAgainstIntegerClassification) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> step(-4, 4), along(-5, 5), power(-60, 60), coin(0, 2);
    std::uniform_int_distribution<int> coordinate(-1000, 1000);
    for (int round = 0; round < 4000; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const long long sx = coordinate(random), sy = coordinate(random);
        const long long dx = step(random), dy = step(random);
        const long long a = along(random), b = along(random);
        long long mx = sx + a * dx, my = sy + a * dy;
        const long long ex = sx + b * dx, ey = sy + b * dy;
        if (coin(random) == 0) {  // off the line, or not, as the integers say
            mx += step(random);
            my += step(random);
        }
        const double f = std::ldexp(1.0, power(random));
        const mVec2dC S{double(sx) * f, double(sy) * f}, M{double(mx) * f, double(my) * f},
            E{double(ex) * f, double(ey) * f};
        const mArcValues2dC arc = arcValues2d(S, M, E);

        const long long cross = (mx - sx) * (ey - sy) - (my - sy) * (ex - sx);
        const bool sEqualsE = sx == ex && sy == ey, sEqualsM = sx == mx && sy == my,
                   mEqualsE = mx == ex && my == ey;
        if (sEqualsE && !sEqualsM) {
            EXPECT_EQ(arc.fullTurn, 1);
            continue;
        }
        EXPECT_EQ(arc.fullTurn, 0);
        if (cross != 0) {
            EXPECT_EQ(arc.straight, 0);
            EXPECT_EQ(arc.noCurve, 0);
            // The centre relative to S, from the determinant of the two chords.
            const double px = double(mx - sx), py = double(my - sy), qx = double(ex - sx),
                         qy = double(ey - sy);
            const double d = 2.0 * double(cross);
            const double ux = (qy * (px * px + py * py) - py * (qx * qx + qy * qy)) / d;
            const double uy = (px * (qx * qx + qy * qy) - qx * (px * px + py * py)) / d;
            const double r = std::hypot(ux, uy) * f;
            EXPECT_NEAR(arc.centre.x, (double(sx) + ux) * f, 1e-9 * (r + std::fabs(S.x)));
            EXPECT_NEAR(arc.centre.y, (double(sy) + uy) * f, 1e-9 * (r + std::fabs(S.y)));
            EXPECT_NEAR(arc.radius, r, 1e-9 * (r + std::hypot(S.x, S.y)));
            continue;
        }
        const bool between = !sEqualsM && !mEqualsE && !sEqualsE &&
                             (mx - sx) * (ex - mx) + (my - sy) * (ey - my) > 0;
        EXPECT_EQ(arc.straight, between ? 1 : 0);
        EXPECT_EQ(arc.noCurve, between ? 0 : 1);
    }
}

// Every tessellated point of the arc lies inside the arc's box (checked in the box's own frame).
TEST(ArcBox, EnclosesTheArc) {
    const mVec2dC c{5, -1};
    for (double startDeg : {0.0, 40.0, 200.0}) {
        for (double sweep : {30.0, 100.0, 179.0, 260.0, 350.0}) {
            const mVec2dC S = onCircle(c, 3, startDeg), M = onCircle(c, 3, startDeg + sweep / 2),
                          E = onCircle(c, 3, startDeg + sweep);
            mVec2dC k[4];
            arcBox2d(S, M, E, k);
            const mVec2dC ax = k[0].minus(k[1]), ay = k[1].minus(k[2]);
            mPointList2dC pts;
            tessellateArc2d(S, M, E, degToRad(1), pts);
            for (const mVec2dC& p : pts.points()) {
                const double u = p.minus(k[1]).dot(ax) / ax.dot(ax);
                const double v = p.minus(k[2]).dot(ay) / ay.dot(ay);
                EXPECT_GE(u, -1e-9) << startDeg << " " << sweep;
                EXPECT_LE(u, 1 + 1e-9) << startDeg << " " << sweep;
                EXPECT_GE(v, -1e-9) << startDeg << " " << sweep;
                EXPECT_LE(v, 1 + 1e-9) << startDeg << " " << sweep;
            }
        }
    }
}

TEST(Tessellation, CircleEveryFiveDegreesClosedAtTwoPi) {
    mPointList2dC pts;
    const std::int64_t n = tessellateCircle2d({1, 2}, 3, 0.0, pts);
    ASSERT_EQ(n, pts.count());
    ASSERT_EQ(n, 73);
    for (std::int64_t k = 0; k < 72; ++k) {
        const mVec2dC w = onCircle({1, 2}, 3, 5.0 * double(k));
        EXPECT_NEAR(pts.at(k).x, w.x, 1e-12);
        EXPECT_NEAR(pts.at(k).y, w.y, 1e-12);
    }
    EXPECT_NEAR(pts.at(n - 1).x, pts.at(0).x, 1e-12);
    EXPECT_NEAR(pts.at(n - 1).y, pts.at(0).y, 1e-12);
}

TEST(Tessellation, ArcEndsOnItsEndPointInItsDirection) {
    // clockwise from 90 to 0 degrees: the points run from the end (0 deg) to the start
    mPointList2dC pts;
    const std::int64_t n = tessellateArc2d({0, 1}, onCircle({0, 0}, 1, 45), {1, 0}, degToRad(10), pts);
    EXPECT_EQ(n, 10);  // 0, 10, ..., 80, then the end at 90 even though the steps land on it
    EXPECT_NEAR(pts.at(0).x, 1, 1e-12);
    EXPECT_NEAR(pts.at(n - 1).y, 1, 1e-12);
    for (const mVec2dC& p : pts.points()) EXPECT_NEAR(p.length(), 1, 1e-12);
}

TEST(Tessellation, EllipseAndEllipticArcMatchParametricForm) {
    const mVec2dC c{2, -1};
    mPointList2dC pts;
    tessellateEllipse2d(c, 4, 1, 30, degToRad(15), pts);
    EXPECT_EQ(pts.count(), 25);
    for (std::int64_t k = 0; k < pts.count(); ++k) {
        // undo the rotation and check the implicit equation
        const mVec2dC d = pts.at(k).minus(c);
        const double a = degToRad(-30);
        const double x = d.x * std::cos(a) - d.y * std::sin(a), y = d.x * std::sin(a) + d.y * std::cos(a);
        EXPECT_NEAR(x * x / 16 + y * y, 1.0, 1e-12);
    }
    // start parameter above the end: the start is taken one turn lower (300 -> -60 .. 30)
    tessellateEllipseArc2d(c, 4, 1, 0, 300, 30, degToRad(10), pts);
    EXPECT_EQ(pts.count(), 10);
    const mVec2dC first = ellipsePoint2d(c, 4, 1, 0, degToRad(300));
    const mVec2dC last = ellipsePoint2d(c, 4, 1, 0, degToRad(30));
    EXPECT_NEAR(pts.at(0).x, first.x, 1e-12);
    EXPECT_NEAR(pts.at(9).y, last.y, 1e-12);
}

TEST(Tessellation, NegativeOrTinyStepsStayBounded) {
    mPointList2dC pts;
    EXPECT_EQ(tessellateCircle2d({0, 0}, 1, -1.0, pts), tessellateCircle2d({0, 0}, 1, 0.0, pts));
    EXPECT_LE(tessellateCircle2d({0, 0}, 1, 1e-300, pts), kMaxTessellationPoints + 2);
}

TEST(CurveApproximation, ClosedCircleBecomesOneCircle) {
    std::vector<mVec2dC> P;
    for (int d = 0; d < 360; d += 10) P.push_back(onCircle({3, 4}, 2, d));
    P.push_back(P.front());
    const auto pieces = approximateCurve2d(P, 0.001);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].kind, 2);
    EXPECT_NEAR(pieces[0].centre.x, 3, 1e-9);
    EXPECT_NEAR(pieces[0].centre.y, 4, 1e-9);
    EXPECT_NEAR(pieces[0].radius, 2, 1e-9);
}

// Three points on a circle and the first again: the curve closes on the point after its first
// arc, and is that circle, not an arc that ends where it starts. The same after a line.
TEST(CurveApproximation, CurveClosingAfterThreePointsIsOneCircle) {
    const auto pieces = approximateCurve2d({{70, 0}, {60, 10}, {50, 0}, {70, 0}}, 0.001);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].kind, 2);
    EXPECT_NEAR(pieces[0].centre.x, 60, 1e-12);
    EXPECT_NEAR(pieces[0].centre.y, 0, 1e-12);
    EXPECT_NEAR(pieces[0].radius, 10, 1e-12);

    const auto after = approximateCurve2d({{1, -5}, {1, 0}, {0, 1}, {-1, 0}, {1, 0}}, 0.001);
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0].kind, 0);
    EXPECT_EQ(after[1].kind, 2);
    EXPECT_NEAR(after[1].centre.x, 0, 1e-12);
    EXPECT_NEAR(after[1].centre.y, 0, 1e-12);
    EXPECT_NEAR(after[1].radius, 1, 1e-12);
}

// Runs whose first three points have no circle, or whose arc would end on its own mid point,
// are no arc: the curve (0,0), (1,0), (-1,0), (0,1) turns back on its line (its fourth point is
// as far from the origin as the second, but no circle passes through the first three), and
// (0,0), (1,1), (2,0), (1,1) returns to its second point. Both are lines point to point.
TEST(CurveApproximation, RunsWithoutACircleAreLines) {
    const std::vector<std::vector<mVec2dC>> curves = {
        {{0, 0}, {1, 0}, {-1, 0}, {0, 1}},
        {{0, 0}, {1, 1}, {2, 0}, {1, 1}},
    };
    for (const auto& P : curves) {
        const auto pieces = approximateCurve2d(P, 0.001);
        ASSERT_EQ(pieces.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(pieces[i].kind, 0) << i;
            EXPECT_EQ(pieces[i].points[0].x, P[i].x) << i;
            EXPECT_EQ(pieces[i].points[0].y, P[i].y) << i;
            EXPECT_EQ(pieces[i].points[1].x, P[i + 1].x) << i;
            EXPECT_EQ(pieces[i].points[1].y, P[i + 1].y) << i;
        }
    }
}

TEST(CurveApproximation, CollinearRunsAndShortCurves) {
    auto line = [](int n) {
        std::vector<mVec2dC> P;
        for (int k = 0; k < n; ++k) P.push_back({double(k), 0});
        return P;
    };
    EXPECT_TRUE(approximateCurve2d(line(0), 0.01).empty());
    EXPECT_TRUE(approximateCurve2d(line(1), 0.01).empty());
    const auto three = approximateCurve2d(line(3), 0.01);
    ASSERT_EQ(three.size(), 2u);
    const auto five = approximateCurve2d(line(5), 0.01);
    ASSERT_EQ(five.size(), 3u);
    const double want[3][2] = {{0, 2}, {2, 3}, {3, 4}};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(five[k].kind, 0);
        EXPECT_EQ(five[k].points[0].x, want[k][0]);
        EXPECT_EQ(five[k].points[1].x, want[k][1]);
    }
}

TEST(CurveApproximation, ArcThenLineStaysWithinTolerance) {
    std::vector<mVec2dC> P;
    for (int d = 0; d <= 90; d += 10) P.push_back(onCircle({0, 0}, 5, d));
    P.push_back({-3, 5});
    P.push_back({-6, 5});
    const auto pieces = approximateCurve2d(P, 0.001);
    ASSERT_FALSE(pieces.empty());
    EXPECT_EQ(pieces[0].kind, 1);
    // the arc starts at the first point and ends at 90 degrees; its mid point is on the circle
    EXPECT_NEAR(pieces[0].points[0].x, 5, 1e-12);
    EXPECT_NEAR(pieces[0].points[2].y, 5, 1e-12);
    EXPECT_NEAR(pieces[0].points[1].length(), 5, 1e-12);
    EXPECT_EQ(pieces.back().kind, 0);
    EXPECT_NEAR(pieces.back().points[1].x, -6, 1e-12);
    // pieces join end to start
    for (std::size_t k = 1; k < pieces.size(); ++k) {
        const mVec2dC& prevEnd = pieces[k - 1].points[pieces[k - 1].kind == 0 ? 1 : 2];
        EXPECT_TRUE(prevEnd.equalsWithin(pieces[k].points[0], 1e-12));
    }
}

TEST(CurveApproximation, RepeatedPointsNeverMakeAnArc) {
    // Coinciding points have no direction: no arc is tried through them however loose the
    // tolerance.
    const std::vector<mVec2dC> P = {{0, 0}, {0, 0}, {0, 0}, {5, 5}};
    const auto pieces = approximateCurve2d(P, 100.0);
    ASSERT_EQ(pieces.size(), 3u);
    for (const auto& piece : pieces) EXPECT_EQ(piece.kind, 0);
}

}  // namespace

namespace {

// Parameters straight from a file: huge, infinite or NaN angles end with a bounded output.
TEST(Tessellation, HostileParametersStayBounded) {
    mPointList2dC pts;
    EXPECT_LE(tessellateEllipseArc2d({0, 0}, 2, 1, 0, 0, 1e300, 0, pts), kMaxTessellationPoints + 1);
    EXPECT_EQ(tessellateEllipseArc2d({0, 0}, 2, 1, 0, 0, INFINITY, 0, pts), 0);
    EXPECT_EQ(tessellateEllipseArc2d({0, 0}, 2, 1, 0, NAN, 10, 0, pts), 0);
    // a start so large that one step does not move it
    EXPECT_LE(tessellateEllipseArc2d({0, 0}, 2, 1, 0, 1e20, 1e20 + 1e6, 0, pts), kMaxTessellationPoints + 1);
}

// A long curve whose points are nearly all removed: the removals cost one step each, and the
// result is checked against the shape it came from.
TEST(CurveApproximation, LongCurvesCollapse) {
    auto arcPoints = [](int count, double sweepDeg) {
        std::vector<mVec2dC> P;
        for (int k = 0; k <= count; ++k) {
            const double a = degToRad(sweepDeg * k / count);
            P.push_back({7 * std::cos(a), 7 * std::sin(a)});
        }
        return P;
    };
    const auto coarse = arcPoints(3000, 170);
    const auto one = approximateCurve2d(coarse, 0.001);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].kind, 1);
    EXPECT_TRUE(one[0].points[2].equalsWithin(coarse.back(), 1e-12));
    EXPECT_NEAR(one[0].points[1].length(), 7, 1e-9);

    // So dense that three neighbours count as collinear: the runs merge into lines that still
    // follow the arc end to end.
    const auto dense = arcPoints(200000, 170);
    const auto lines = approximateCurve2d(dense, 0.001);
    ASSERT_GT(lines.size(), 1u);
    EXPECT_LT(lines.size(), 1000u);
    EXPECT_TRUE(lines.front().points[0].equalsWithin(dense.front(), 0));
    EXPECT_TRUE(lines.back().points[1].equalsWithin(dense.back(), 0));
    for (std::size_t k = 0; k < lines.size(); ++k) {
        EXPECT_EQ(lines[k].kind, 0);
        EXPECT_NEAR(lines[k].points[1].length(), 7, 1e-9);
        if (k) EXPECT_TRUE(lines[k].points[0].equalsWithin(lines[k - 1].points[1], 0));
    }
}

}  // namespace

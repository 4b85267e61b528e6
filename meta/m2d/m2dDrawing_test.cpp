// The 2D documents: attribute reads that create keys, the group flag, unit-base changes, extents,
// item approximation and the registry dispatch, plus every demo part walked through the views.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "meta/m2d/m2dDrawing.h"
#include "meta/m2d/m2dFigure.h"
#include "meta/m2d/m2dHatchList.h"
#include "meta/mBaseCircle2d.h"
#include "meta/mBaseLine2d.h"
#include "meta/mBaseShape2d.h"
#include "meta/metaObjShapeList.h"
#include "meta/metaTree.h"
#include "meta/metaTreeReader.h"
#include "meta/testing/metaTestTrees.h"
#include "meta/testing/metaTreeDump.h"

namespace {

using metatesting::dumpTree;
using metatesting::parseTree;
using metatesting::Tree;

TEST(m2dDocument, ReadingAbsentNameAddsItAndGroupIsCaseSensitive) {
    Tree t("FIGURE { GROUP { \"yes\" } }");
    const m2dFigureC figure(t.node());
    // found starts at 1 so that the check shows name() really set it to 0.
    int found = 1;
    EXPECT_STREQ(figure.name(&found), "");
    EXPECT_EQ(found, 0);
    // Reading the absent NAME appended an empty NAME key at the end of the figure.
    EXPECT_EQ(dumpTree(t.node()), "FIGURE { GROUP { \"yes\" } NAME }");
    // Lower-case "yes" is not a group, because isGroup compares with "YES" exactly.
    EXPECT_EQ(figure.isGroup(), 0);
    Tree g("FIGURE { GROUP { \"YES\" } ANSICHTNO { 2.9 } }");
    EXPECT_EQ(m2dFigureC(g.node()).isGroup(), 1);
    // ANSICHTNO 2.9 reads as view 2: it is cut down, not rounded to 3.
    EXPECT_EQ(m2dFigureC(g.node()).viewNumber(), 2);
    // hasHatches and hasSettings test without creating
    EXPECT_FALSE(m2dFigureC(g.node()).hasHatches());
    EXPECT_FALSE(m2dFigureC(g.node()).hasSettings());
    // The dump is unchanged, so the two has-checks and the reads of present keys added nothing.
    EXPECT_EQ(dumpTree(g.node()), "FIGURE { GROUP { \"YES\" } ANSICHTNO { 2.9 } }");
}

// Every part that carries lengths is present: the insert point, DXF insert offsets, shapes, hatch
// distance and hatch lines, all at unit base 1.
const char* kScalable =
    "FIGURE { INSERTPOINT { POINT { 10 20 } ROTATION { 30 } } "
    "SETTINGS { DXFSETTINGS { DXFINSERTX { 10 } DXFINSERTY { 3 } } } "
    "FIGURITEMS { LINE { POINT { 0 0 } POINT { 4 8 } } CIRCLE { POINT { 2 2 } RAD { 6 } } TEXT { POINT { 8 8 } HEIGHT { 4 } } } "
    "M2DHATCHES { M2DHATCH { DISTANCE { 5 } M2DHATCHLINES { LINE { POINT { 2 0 } POINT { 0 2 } } } } } "
    "FIGUREPREFS { UNITBASE { 1 } } }";

TEST(m2dFigure, ChangeUnitBaseScalesEveryLengthOnce) {
    Tree t(kScalable);
    const m2dFigureC figure(t.node());
    // Base 1 to 2 gives factor 1 / 2: the insert point 10,20 becomes 5,10, the line end 4,8
    // becomes 2,4, and the circle radius 6 becomes 3. The rotation and the TEXT item are expected
    // unchanged.
    ASSERT_EQ(figure.changeUnitBase(2.0), 1);  // factor 0.5
    const std::string want =
        "FIGURE { INSERTPOINT { POINT { 5 10 } ROTATION { 30 } } "
        "SETTINGS { DXFSETTINGS { DXFINSERTX { 5 } DXFINSERTY { 1 } } } "
        "FIGURITEMS { LINE { POINT { 0 0 } POINT { 2 4 } } CIRCLE { POINT { 1 1 } RAD { 3 } } TEXT { POINT { 8 8 } HEIGHT { 4 } } } "
        "M2DHATCHES { M2DHATCH { DISTANCE { 2.5 } M2DHATCHLINES { LINE { POINT { 1 0 } POINT { 0 1 } } } } } "
        "FIGUREPREFS { UNITBASE { 2 } } }";
    EXPECT_EQ(dumpTree(t.node()), want);
    // A second call at the same base returns 1 and the dump stays equal, showing the early return.
    ASSERT_EQ(figure.changeUnitBase(2.0), 1);  // same unit base: nothing changes
    EXPECT_EQ(dumpTree(t.node()), want);
}

TEST(m2dFigure, AbsentUnitBaseCountsAsOneAndZeroIsRefused) {
    Tree t("FIGURE { FIGURITEMS { CIRCLE { POINT { 25.4 0 } RAD { 50.8 } } } }");
    const m2dFigureC figure(t.node());
    // Zero and negative bases are refused with 0 before anything is read or written.
    EXPECT_EQ(figure.changeUnitBase(0.0), 0);
    EXPECT_EQ(figure.changeUnitBase(-1.0), 0);
    // With no FIGUREPREFS the old base counts as 1, so the factor is 1 / 25.4: radius 50.8 becomes
    // 2 and centre x 25.4 becomes 1.
    ASSERT_EQ(figure.changeUnitBase(25.4), 1);
    const mBaseCircle2dC circle(figure.itemList().childNode(0));
    EXPECT_NEAR(circle.radius(), 2.0, 1e-12);
    EXPECT_NEAR(circle.centre().x, 1.0, 1e-12);
    EXPECT_DOUBLE_EQ(figure.prefsObj().unitBase(), 25.4);
    // The stored base is now 25.4, so repeating the call changes nothing.
    ASSERT_EQ(figure.changeUnitBase(25.4), 1);
    EXPECT_NEAR(circle.radius(), 2.0, 1e-12);
}

TEST(m2dDrawing, ChangeUnitBaseReachesFiguresAndOwnSettings) {
    Tree t("DRAWING { SETTINGS { DXFSETTINGS { DXFINSERTX { 7 } } } DRAWINGITEMS { "
           "FIGURE { FIGURITEMS { LINE { POINT { 0 0 } POINT { 10 0 } } } } "
           "FIGURE { FIGURITEMS { LINE { POINT { 0 0 } POINT { 0 30 } } } FIGUREPREFS { UNITBASE { 3 } } } } }");
    const m2dDrawingC drawing(t.node());
    // Figure 0 has no base (1) and scales by 1 / 2, so its line of 10 becomes 5. Figure 1 has base
    // 3 and scales by 3 / 2, so 30 becomes 45. The drawing's own DXF insert X is rescaled too.
    ASSERT_EQ(drawing.changeUnitBase(2.0), 1);
    EXPECT_NEAR(mBaseLine2dC(drawing.figure(0).itemList().childNode(0)).length(), 5, 1e-12);
    EXPECT_NEAR(mBaseLine2dC(drawing.figure(1).itemList().childNode(0)).length(), 45, 1e-12);
    EXPECT_EQ(drawing.settingsObj().dxfSettingsObj().insertX(), 3);
    EXPECT_DOUBLE_EQ(drawing.prefsObj().unitBase(), 2.0);
}

// Many figures, hatches and hatch lines: every one is reached once and in order although each
// step edits the tree (a unit change rewrites values; numbering writes a mark on each target).
TEST(m2dDrawing, ManyFiguresHatchesAndLinesAreEachReachedOnce) {
    // Three thousand figures make any walk that restarts from the first item, or skips one, show
    // up in the sampled values.
    const int n = 3000;
    // Figure f holds one line (0,0)-(f,0).
    std::string text = "DRAWING { DRAWINGITEMS { ";
    for (int f = 0; f < n; ++f)
        text += "FIGURE { FIGURITEMS { LINE { POINT { 0 0 } POINT { " + std::to_string(f) +
                " 0 } } } } ";
    text += "} }";
    Tree drawingTree(text.c_str());
    const m2dDrawingC drawing(drawingTree.node());
    // The drawing has no base, so 1 / 0.5 gives factor 2.
    ASSERT_EQ(drawing.changeUnitBase(0.5), 1);  // factor 2
    mVec2dC low, high;
    drawing.getExtents(low, high);
    // The last figure's line ends at (2999, 0); doubled, that is 5998. The values are whole
    // numbers, so exact equality holds.
    EXPECT_EQ(high.x, 2.0 * (n - 1));
    for (int f : {0, 1, n / 2, n - 1})
        EXPECT_EQ(mBaseLine2dC(drawing.figure(f).itemList().childNode(0)).length(), 2.0 * f) << f;

    // Hatch h refers to line n-1-h: LINE k is node 3 + 7k counted depth-first from 1 (FIGURE 1,
    // FIGURITEMS 2, each LINE subtree 7 nodes).
    std::string figureText = "FIGURE { FIGURITEMS { ";
    // n identical lines (0,0)-(1,0), each a subtree of 7 nodes.
    for (int k = 0; k < n; ++k) figureText += "LINE { POINT { 0 0 } POINT { 1 0 } } ";
    figureText += "} M2DHATCHES { ";
    // Hatch h has one loop reference, distance 1 and two hatch lines: (0,0)-(0,h) and (0,0)-(1,1).
    for (int h = 0; h < n; ++h)
        figureText += "M2DHATCH { M2DHATCHLOOPS { M2DHATCHLOOP { M2DHATCHLOOPSHREFS { MOREF { "
                      "REFTRG { " + std::to_string(3 + 7 * (n - 1 - h)) + " } } } } } "
                      "DISTANCE { 1 } M2DHATCHLINES { LINE { POINT { 0 0 } POINT { 0 " +
                      std::to_string(h) + " } } LINE { POINT { 0 0 } POINT { 1 1 } } } } ";
    figureText += "} FIGUREPREFS { UNITBASE { 1 } } }";
    Tree figureTree(figureText.c_str(), 1);
    const m2dFigureC figure(figureTree.node());
    // numberHatches returns the hatch count and writes each hatch's index as HATCHIDX on the
    // shapes it refers to.
    EXPECT_EQ(figure.hatchList().numberHatches(), n);
    for (int k = 0; k < n; k += 7)
        EXPECT_EQ(metaObjectC(figure.itemList().childNode(k)).getAttrInt("HATCHIDX"), n - 1 - k);
    // Base 1 to 0.25 is factor 4: the distance becomes 4, the first line's end y becomes 4h, and
    // the second line's end x becomes 4.
    ASSERT_EQ(figure.changeUnitBase(0.25), 1);  // factor 4
    for (int h = 0; h < n; h += 11) {
        const m2dHatchC hatch = figure.hatchList().item(h);
        EXPECT_EQ(hatch.distance(), 4.0) << h;
        EXPECT_EQ(hatch.line(0).endPoint().y, 4.0 * h) << h;
        EXPECT_EQ(hatch.line(1).endPoint().x, 4.0) << h;
    }
}

TEST(m2dDrawing, ExtentsCoverBoxedShapesOnly) {
    Tree empty("DRAWING");
    mVec2dC ll, ur;
    EXPECT_EQ(m2dDrawingC(empty.node()).getExtents(ll, ur), 0);
    // A drawing without figures returns the start box as it is.
    EXPECT_EQ(ll.x, 1e10);
    EXPECT_EQ(ll.y, 1e10);
    EXPECT_EQ(ur.x, -1e10);
    EXPECT_EQ(ur.y, -1e10);

    // A figure with nothing that has a box must not blow the extents up to +-1e10.
    Tree t("DRAWING { DRAWINGITEMS { FIGURE { FIGURITEMS { TEXT { POINT { 99 99 } } } } "
           "FIGURE { FIGURITEMS { LINE { POINT { 1 2 } POINT { -3 5 } } CIRCLE { POINT { 0 0 } RAD { 1 } } } } } }");
    // The TEXT figure has no box and is skipped. The line (1,2)-(-3,5) and the circle of radius 1
    // at the origin give x from -3 to 1 and y from -1 to 5.
    m2dDrawingC(t.node()).getExtents(ll, ur);
    EXPECT_DOUBLE_EQ(ll.x, -3);
    EXPECT_DOUBLE_EQ(ll.y, -1);
    EXPECT_DOUBLE_EQ(ur.x, 1);
    EXPECT_DOUBLE_EQ(ur.y, 5);
}

// Extents of shapes that lie all beyond 1e10, or all below -1e10, are theirs: the start values
// are no corner of the box.
TEST(m2dDrawing, DeviationExtentsStartFromTheFirstCorner) {
    // Every coordinate lies beyond 1e10. The minima are x 2e10 and y 3e10, and the maxima are x
    // 3e10 and y 5e10, so the start values take no part.
    Tree t("DRAWING { DRAWINGITEMS { FIGURE { FIGURITEMS { LINE { POINT { 2e10 3e10 } POINT { 3e10 4e10 } } } } "
           "FIGURE { FIGURITEMS { LINE { POINT { 2.5e10 5e10 } POINT { 2.2e10 3.5e10 } } } } } }");
    mVec2dC ll, ur;
    m2dDrawingC(t.node()).getExtents(ll, ur);
    EXPECT_EQ(ll.x, 2e10);
    EXPECT_EQ(ll.y, 3e10);
    EXPECT_EQ(ur.x, 3e10);
    EXPECT_EQ(ur.y, 5e10);
    // The same holds for a shape list alone below -1e10: it returns 1, with x from -5e10 to -4e10
    // and y from -4.5e10 to -4e10.
    Tree below("FIGURITEMS { LINE { POINT { -5e10 -4e10 } POINT { -4e10 -4.5e10 } } }");
    ASSERT_EQ(metaObjShapeListC(below.node()).getBoundingBox(ll, ur), 1);
    EXPECT_EQ(ll.x, -5e10);
    EXPECT_EQ(ll.y, -4.5e10);
    EXPECT_EQ(ur.x, -4e10);
    EXPECT_EQ(ur.y, -4e10);
}

TEST(m2dFigure, ApproximateItemsReplacesSelectedItemsAndEmptiesHatchLoops) {
    Tree t("FIGURE { FIGURITEMS { LINE { POINT { 0 0 } POINT { 1 0 } } "
           "ICRV2D { POINT { 1 0 } POINT { 2 0 } POINT { 3 0 } } } "
           "M2DHATCHES { M2DHATCH { M2DHATCHLOOPS { M2DHATCHLOOP { M2DHATCHLOOPSHREFS { MOREF } } } } } }");
    const m2dFigureC figure(t.node());
    // The three-point ICRV2D becomes two lines, so 2 is returned. The unselected LINE stays first,
    // and the hatch loop list is left empty.
    ASSERT_EQ(figure.approximateItems(0, {"ICRV2D"}), 2);
    EXPECT_EQ(dumpTree(t.node()),
              "FIGURE { FIGURITEMS { LINE { POINT { 0 0 } POINT { 1 0 } } LINE { POINT { 1 0 } POINT { 2 0 } } "
              "LINE { POINT { 2 0 } POINT { 3 0 } } } M2DHATCHES { M2DHATCH { M2DHATCHLOOPS } } }");
    // nothing selected: nothing changes
    const std::string before = dumpTree(t.node());
    // A key that matches no item returns 0 before any edit, so the hatch loops are kept too.
    EXPECT_EQ(figure.approximateItems(0, {"ELLIPSE"}), 0);
    EXPECT_EQ(dumpTree(t.node()), before);
}

TEST(m2dDocument, BaseSlotsDispatchThroughTheDocumentRegistry) {
    Tree t("DRAWING { DRAWINGITEMS { FIGURE { FIGURITEMS { ICRV2D { POINT { 0 0 } POINT { 1 1 } } } } } }");
    const m2dDocumentC document(t.node());
    // A document-class view on a DRAWING node reaches the drawing, then the figure, then the
    // two-point curve, which gives one line.
    EXPECT_EQ(document.approximateItems(1, {}), 1);  // drawing -> figure -> curve: one line
    Tree other("PART");
    // PART is not registered, so both base slots return 0.
    EXPECT_EQ(m2dDocumentC(other.node()).approximateItems(1, {}), 0);
    EXPECT_EQ(m2dDocumentC(other.node()).changeUnitBase(2), 0);
    // DRAWING is registered with the document depth rather than its own classDepth.
    EXPECT_EQ(m2dDocumentC::registry()->depthOf("DRAWING"), m2dDocumentC::classDepth);
    // FIGURE is registered with the same document depth, written here as the object depth plus 2.
    EXPECT_EQ(m2dDocumentC::registry()->depthOf("FIGURE"), metaObjectC::classDepth + 2);
}

// Every demo part loads, its root selects its view, and every figure item of a shape key is
// handled by its registered class with a finite length; the washer's extents are known.
TEST(m2dDrawing, DemoPartsWalkThroughTheViews) {
    const std::string here = __FILE__;
    // The parts folder is found from this source file's own path, cut at its last "/meta/".
    const std::string parts = here.substr(0, here.rfind("/meta/")) + "/examples/parts/";
    for (const char* name : {"bracket", "clamp", "flange", "nut", "plate", "shaft", "washer", "screw-blind"}) {
        const metaObjectC root = loadMetaTreeFile((parts + name + ".ps2").c_str(), 1);
        ASSERT_TRUE(root.isBound()) << name;
        std::vector<m2dFigureC> figures;
        // A DRAWING root yields all its figures; any other root must itself be a FIGURE.
        if (root.hasKey("DRAWING")) {
            // Built with owns 0, so the view does not own the root's node.
            const m2dDrawingC drawing(root.node(), 0);
            for (std::int64_t f = 0; f < drawing.figureCount(); ++f) figures.push_back(drawing.figure(f));
        } else {
            ASSERT_TRUE(root.hasKey("FIGURE")) << name;
            figures.emplace_back(root.node(), 0);
        }
        ASSERT_FALSE(figures.empty()) << name;
        int shapes = 0;
        for (const m2dFigureC& figure : figures) {
            const metaObjShapeListC items = figure.itemList();
            for (std::int64_t i = 0; i < items.childCount(); ++i) {
                const mBaseShape2dC shape(items.childNode(i), 0);
                // Items whose key has no registered prototype are skipped, so only registered
                // shape classes are counted and measured.
                if (!mBaseShape2dC::findPrototype(shape.keyName())) continue;
                ++shapes;
                EXPECT_TRUE(std::isfinite(shape.length())) << name << " " << shape.keyName();
            }
        }
        EXPECT_GT(shapes, 0) << name;
        if (std::string(name) == "washer") {
            mVec2dC ll, ur;
            // The washer's first figure is expected to reach from x = -12 on the left to y = 12 at
            // the top.
            ASSERT_EQ(figures[0].itemList().getBoundingBox(ll, ur), 1);
            EXPECT_DOUBLE_EQ(ll.x, -12);
            EXPECT_DOUBLE_EQ(ur.y, 12);
        }
    }
}

}  // namespace

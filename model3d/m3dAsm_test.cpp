#include "model3d/m3dAsm.h"

#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "meta/metaObjListContainer.h"
#include "model3d/m3dCosSketch.h"
#include "model3d/m3dCosSketchRet.h"
#include "model3d/m3dMateTransZ.h"
#include "model3d/m3dMates.h"
#include "model3d/m3dMemberAsm.h"
#include "model3d/m3dPart.h"
#include "model3d/m3dVectorOps.h"
#include "model3d/testing/m3dExpectNear.h"
#include "model3d/testing/m3dTestAxesFeature.h"
#include "model3d/testing/m3dTestTree.h"

namespace {

using namespace m3dtesting;

// Default closeness for expectNear in this file.
constexpr double kTol = 1e-12;

// A part with one connection point "c" of the given placement.
std::string part(const char* name, const mMat4dC& connection = translation(1, 2, 3),
                 const std::string& extra = "") {
  return std::string("PART { NAME { \"") + name + "\" } " + extra +
         " CONNECT { CONNPOINT { NAME { \"c\" } " + matText(connection) + " } } }";
}

std::string member(const mMat4dC& placement, const std::string& document) {
  return "MEMBER { " + matText(placement) + " " + document + " }";
}

std::string mate(const char* endA, const char* endB, const char* key = "TRANSZ") {
  return std::string(key) + " { MEMBER { \"" + endA + "\" \"" + endB + "\" } VALUE { 3 } }";
}

mVec3dC connOrigin(metaTreeC* partNode) {
  return origin(m3dPartC(partNode, 0).connections().findByName("c").getMatrix());
}

TEST(m3dAsm, ScaleReachesPlacementsPartsAndMates) {
  const mMat4dC turned = frame({0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {10, 20, 30});
  treeP assembly = readTree("ASSEMBLY { " + member(turned, part("a")) + " MATES { " +
                            mate("c@1", "c@1") + " } }");
  m3dAsmC view(assembly.get(), 0);
  const std::string before = dump(assembly.get());
  EXPECT_EQ(view.scaleGeometry(1.0), 1);
  EXPECT_EQ(dump(assembly.get()), before);

  EXPECT_EQ(view.scaleGeometry(2.0), 1);
  const mMat4dC m = view.members().item(0).getMatrix();
  expectNear(origin(m), {20, 40, 60}, kTol);
  expectNear(axisX(m), {0, 1, 0}, kTol);
  expectNear(connOrigin(view.members().item(0).findChild("PART")), {2, 4, 6}, kTol);
  EXPECT_EQ(m3dMateTransZC(view.mates().item(0).node(), 0).getValue(), 6.0);
}

TEST(m3dAsm, ListsOwnNodeThenPartsInMemberOrder) {
  treeP assembly = readTree("ASSEMBLY { " + member(translation(0, 0, 0), part("p1")) + " " +
                            member(translation(0, 0, 0),
                                   "ASSEMBLY { " + member(translation(0, 0, 0), part("p2")) + " " +
                                       member(translation(0, 0, 0), part("p3")) + " }") +
                            " }");
  m3dNodeListC list = makeNodeList();
  m3dAsmC(assembly.get(), 0).listDocumentNodes(list);
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[0], assembly.get());
  const char* names[] = {"p1", "p2", "p3"};
  for (int i = 0; i < 3; ++i) EXPECT_STREQ(m3dPartC(list[i + 1], 0).getName(), names[i]);
  m3dAsmC(assembly.get(), 0).listPartNodes(list);
  EXPECT_EQ(list.size(), 3u);
}

// Top assembly: members 1, 2, 3; member 1 holds a sub-assembly of two members.
std::string pathFixture(const std::string& mates) {
  const mMat4dC id = translation(0, 0, 0);
  return "ASSEMBLY { " +
         member(id, "ASSEMBLY { " + member(id, part("sub1")) + " " + member(id, part("sub2")) + " }") +
         " " + member(id, part("top2")) + " " + member(id, part("top3")) + " MATES { " + mates + " } }";
}

TEST(m3dAsm, MemberPathsResolveInnermostFirst) {
  struct Case {
    const char* end;
    const char* partName;  // null: the path leads nowhere
  } cases[] = {{"c@2@1", "sub2"}, {"c@1@1", "sub1"}, {"c@3", "top3"}, {"c@0", nullptr},
               {"c@9", nullptr},  {"c@x", nullptr},  {"c@99999999999999999999", nullptr}};
  for (const Case& c : cases) {
    treeP assembly = readTree(pathFixture(mate(c.end, "c@2")));
    const m3dMateC view = m3dAsmC(assembly.get(), 0).mates().item(0);
    m3dMemberC a, b;
    EXPECT_EQ(view.resolveMembers(a, b), c.partName ? 1 : 0) << c.end;
    EXPECT_STREQ(b.memberDocumentName(), "top2");
    if (c.partName) {
      EXPECT_STREQ(a.memberDocumentName(), c.partName) << c.end;
    }
  }
  // An end without an at sign stops the resolution at once.
  treeP assembly = readTree(pathFixture(mate("c2", "c@2")));
  const m3dMateC view = m3dAsmC(assembly.get(), 0).mates().item(0);
  memberPathC a, b;
  EXPECT_EQ(view.endPaths(a, b), 0);
  str nameA, nameB;
  EXPECT_EQ(view.endNames(nameA, nameB), 0);
}

TEST(m3dAsm, MatingSenseComparesPlacedConnectionAxes) {
  const mMat4dC up = translation(0, 0, 0);
  const mMat4dC down = frame({1, 0, 0}, {0, -1, 0}, {0, 0, -1}, {0, 0, 0});
  const mMat4dC sideways = frame({0, 0, 1}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 0});
  struct Case {
    mMat4dC connectionB, placementB;
    int sense;
  } cases[] = {
      {down, up, 1},        // opposite connection axes
      {up, up, 2},          // the same way
      {sideways, up, 2},    // perpendicular
      {up, down, 1},        // opposite only once member B is placed
  };
  for (const Case& c : cases) {
    treeP assembly = readTree("ASSEMBLY { " + member(up, part("a", up)) + " " +
                              member(c.placementB, part("b", c.connectionB)) + " MATES { " +
                              mate("c@1", "c@2") + " } }");
    EXPECT_EQ(m3dAsmC(assembly.get(), 0).mates().item(0).matingSense(), c.sense);
  }
  // A connection point name that the part lacks resolves to nothing.
  treeP assembly = readTree("ASSEMBLY { " + member(up, part("a")) + " " + member(up, part("b")) +
                            " MATES { " + mate("c@1", "nosuch@2") + " } }");
  const m3dMateC view = m3dAsmC(assembly.get(), 0).mates().item(0);
  m3dConnPointC pa, pb;
  EXPECT_EQ(view.resolveConnections(pa, pb), 0);
  EXPECT_EQ(view.matingSense(), 0);
}

TEST(m3dAsm, MemberTransformComposesNestedPlacements) {
  // Member M1 of the top turns by 90 degrees about z and moves by (10, 0, 0); inside it member m
  // moves by (1, 0, 0). A point p of m's part lies at M1 (m p) in the top assembly.
  const mMat4dC outer = frame({0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {10, 0, 0});
  const mMat4dC inner = translation(1, 0, 0);
  treeP assembly = readTree("ASSEMBLY { " + member(outer, "ASSEMBLY { " + member(inner, part("x")) + " }") + " }");
  metaTreeC* innerMember = m3dAsmC(assembly.get(), 0).members().item(0).findChild("ASSEMBLY")->firstChild();
  mMat4dC out;
  ASSERT_EQ(m3dMemberC(innerMember, 0).memberTransform(m3dAsmC(assembly.get(), 0), out), 1);
  const mVec3dC p{0, 0, 5};
  expectNear(transformPoint(out, p), transformPoint(outer, transformPoint(inner, p)), kTol);
  expectNear(transformPoint(out, p), {10, 1, 5}, kTol);
  // A member outside the top assembly does not reach it.
  treeP other = readTree("ASSEMBLY { }");
  EXPECT_EQ(m3dMemberC(innerMember, 0).memberTransform(m3dAsmC(other.get(), 0), out), 0);
}

TEST(m3dAsm, MatesJoiningTheSameEndsShareAGroup) {
  treeP assembly = readTree(pathFixture(mate("c@1@1", "c@2") + " " + mate("c@1@1", "c@2", "OTHER") +
                                        " " + mate("c@2@1", "c@2")));
  m3dMateC::groupPoolC groups(3);
  m3dMateC::groupMates(m3dAsmC(assembly.get(), 0).mates(), groups);
  ASSERT_EQ(groups.size(), 2u);
  ASSERT_EQ(groups[0].size(), 2u);
  ASSERT_EQ(groups[1].size(), 1u);
  const m3dMatesC mates = m3dAsmC(assembly.get(), 0).mates();
  EXPECT_EQ(groups[0][0].node(), mates.childNode(0));
  EXPECT_EQ(groups[0][1].node(), mates.childNode(1));
  EXPECT_EQ(groups[1][0].node(), mates.childNode(2));
}

TEST(m3dAsm, ManyMatesGroupAsAPairwiseComparisonGroupsThem) {
  // Random ends, resolved and not ("x@3" and "y@3" name no point: both read as no name on path
  // 3), grouped by a pairwise comparison of the four texts in first-seen order.
  const char* ends[] = {"c@2@1", "c@1@1", "c@3", "c@2", "c@9", "x@3", "y@3"};
  std::mt19937 random(7);
  std::string text;
  constexpr int kMates = 3000;
  for (int i = 0; i < kMates; ++i)
    text += " " + mate(ends[random() % 7], ends[random() % 7], i % 2 ? "TRANSZ" : "OTHER");
  treeP assembly = readTree(pathFixture(text));
  ASSERT_TRUE(assembly);
  const m3dMatesC mates = m3dAsmC(assembly.get(), 0).mates();
  std::vector<std::vector<std::string>> keys;
  std::vector<metaTreeC*> nodes;
  for (metaTreeC* n = mates.node()->firstChild(); n; n = n->nextSibling()) {
    const m3dMateC view(n, 0);
    m3dConnPointC a, b;
    view.resolveConnections(a, b);
    memberPathC pathA, pathB;
    const bool paths = view.endPaths(pathA, pathB);
    keys.push_back({paths ? pathA.whole().text() : "", paths ? pathB.whole().text() : "",
                    a.isBound() ? a.getName() : "", b.isBound() ? b.getName() : ""});
    nodes.push_back(n);
  }
  ASSERT_EQ(nodes.size(), static_cast<std::size_t>(kMates));
  std::vector<std::vector<metaTreeC*>> expected;
  std::vector<std::size_t> firsts;  // the first mate of each expected group
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    std::size_t g = 0;
    while (g < firsts.size() && keys[firsts[g]] != keys[i]) ++g;
    if (g == firsts.size()) {
      firsts.push_back(i);
      expected.emplace_back();
    }
    expected[g].push_back(nodes[i]);
  }
  m3dMateC::groupPoolC groups(3);
  m3dMateC::groupMates(mates, groups);
  ASSERT_EQ(groups.size(), expected.size());
  EXPECT_LT(expected.size(), 49u);  // "x@3" and "y@3" fall together
  for (std::size_t g = 0; g < expected.size(); ++g) {
    ASSERT_EQ(groups[g].size(), expected[g].size()) << g;
    for (std::size_t k = 0; k < expected[g].size(); ++k)
      ASSERT_EQ(groups[g][k].node(), expected[g][k]) << g << " " << k;
  }
}

TEST(m3dAsm, AxisLinesAreFilteredInTheMemberFrameAndMappedOut) {
  // The member turns its part by 90 degrees about y and moves it by (10, 0, 0). The part's two
  // axes run along its own x and y. Seen along the top's z, its x axis (which the member turns
  // onto -z) lies along the view and is dropped; its y axis is kept and mapped out.
  const mMat4dC turned = frame({0, 0, -1}, {0, 1, 0}, {1, 0, 0}, {10, 0, 0});
  treeP assembly = readTree("ASSEMBLY { " +
                            member(turned, "PART { PARTNR { 2 } ITEMS { TESTAXES { SEGS { 0 0 0 4 0 0 "
                                           "0 0 0 0 4 0 } } } }") +
                            " }");
  m3dAxisPoolC pool(3);
  m3dAsmC(assembly.get(), 0).collectAxisLines(translation(0, 0, 0), pool, 0);
  ASSERT_EQ(pool.size(), 1u);
  expectNear(pool[0].start, {10, 0, 0}, kTol);
  expectNear(pool[0].end, {10, 4, 0}, kTol);
  EXPECT_EQ(pool[0].tag, 2);

  m3dAxisPoolC all(3);
  m3dAsmC(assembly.get(), 0).collectAxisLines(translation(0, 0, 0), all, 1);
  ASSERT_EQ(all.size(), 2u);
  expectNear(all[0].end, {10, 0, -4}, kTol);
}

TEST(m3dAsm, CosmeticsArePlacedByTheMember) {
  const mMat4dC placement = translation(10, 0, 0);
  treeP assembly = readTree("ASSEMBLY { " +
                            member(placement, "PART { PARTNR { 3 } COSDRAW { COSSKETCH { NAME { \"s\" } " +
                                                  matText(translation(0, 1, 0)) + " } } }") +
                            " }");
  treeP out = readTree("OUT { COSSKETCH { NAME { \"before\" } } }");
  EXPECT_NE(m3dAsmC(assembly.get(), 0).collectViewCosmetics(translation(0, 0, 0), metaObjectC(out.get(), 0)), 0);
  ASSERT_EQ(out->childCount(), 2);
  // The earlier child is left alone; the new one is placed by the member.
  expectNear(origin(m3dCosSketchC(out->firstChild(), 0).getMatrix()), {0, 0, 0}, kTol);
  expectNear(origin(m3dCosSketchC(out->firstChild()->nextSibling(), 0).getMatrix()), {10, 1, 0}, kTol);
}

TEST(m3dAsm, ManyMembersCosmeticsFollowInMemberOrderEachPlacedByItsMembers) {
  // Member i stands at (100 i, 0, 0) and holds a part numbered i with three sketches at
  // (0, k, 0), k = 0..2; every seventh member holds instead a sub-assembly of two such parts
  // placed at (0, 0, 1) and (0, 0, 2) in it (part numbers 100000 + 2 i + j). The view is the
  // identity, so every sketch faces it and lands at the sum of the placements over it.
  constexpr int kMembers = 3000;
  struct expectedC {
    int partNumber;
    mVec3dC origin;
  };
  std::vector<expectedC> expected;
  const auto partText = [](int number) {
    std::string text = "PART { PARTNR { " + std::to_string(number) + " } COSDRAW {";
    for (int k = 0; k < 3; ++k)
      text += " COSSKETCH { NAME { \"s\" } " + matText(translation(0, k, 0)) + " }";
    return text + " } }";
  };
  std::string text = "ASSEMBLY {";
  for (int i = 0; i < kMembers; ++i) {
    if (i % 7 == 3) {
      std::string sub = "ASSEMBLY {";
      for (int j = 0; j < 2; ++j) {
        const int number = 100000 + 2 * i + j;
        sub += " " + member(translation(0, 0, j + 1), partText(number));
        for (int k = 0; k < 3; ++k) expected.push_back({number, {100.0 * i, 1.0 * k, j + 1.0}});
      }
      text += " " + member(translation(100 * i, 0, 0), sub + " }");
    } else {
      text += " " + member(translation(100 * i, 0, 0), partText(i));
      for (int k = 0; k < 3; ++k) expected.push_back({i, {100.0 * i, 1.0 * k, 0}});
    }
  }
  treeP assembly = readTree(text + " }");
  ASSERT_TRUE(assembly);
  treeP out = readTree("OUT { COSSKETCH { NAME { \"before\" } " + matText(translation(5, 5, 5)) +
                       " } }");
  EXPECT_EQ(m3dAsmC(assembly.get(), 0).collectViewCosmetics(translation(0, 0, 0),
                                                            metaObjectC(out.get(), 0)),
            1);
  ASSERT_EQ(out->childCount(), static_cast<std::int64_t>(1 + expected.size()));
  metaTreeC* node = out->firstChild();
  expectNear(origin(m3dCosSketchC(node, 0).getMatrix()), {5, 5, 5}, 0.0);
  for (const expectedC& e : expected) {
    node = node->nextSibling();
    const m3dCosSketchRetC copy(node, 0);
    ASSERT_EQ(copy.ownerPartNumber(), e.partNumber);
    const mMat4dC m = copy.getMatrix();
    ASSERT_EQ(origin(m).x, e.origin.x) << e.partNumber;
    ASSERT_EQ(origin(m).y, e.origin.y) << e.partNumber;
    ASSERT_EQ(origin(m).z, e.origin.z) << e.partNumber;
    expectNear(axisZ(m), {0, 0, 1}, 0.0);
  }
}

TEST(m3dAsm, UnitChangeScalesEveryPlacementOfALongMemberList) {
  constexpr int kMembers = 5000;
  std::string text = "ASSEMBLY { ASMPREFS { UNITBASE { 1.0 } }";
  for (int i = 0; i < kMembers; ++i)
    text += " " + member(translation(i, 2 * i, 0), "PART { }") + (i % 3 == 0 ? " NOTE { }" : "");
  treeP assembly = readTree(text + " }");
  ASSERT_TRUE(assembly);
  ASSERT_EQ(m3dAsmC(assembly.get(), 0).setDocumentUnitValue(0.5), 1);
  int seen = 0;
  for (metaTreeC* n = assembly->firstChild(); n; n = n->nextSibling()) {
    if (!n->isKey("MEMBER")) continue;
    const mVec3dC o = origin(m3dMemberC(n, 0).getMatrix());
    ASSERT_EQ(o.x, 2.0 * seen) << seen;
    ASSERT_EQ(o.y, 4.0 * seen) << seen;
    ++seen;
  }
  EXPECT_EQ(seen, kMembers);
}

TEST(m3dAsm, RemoveNegativePartsWalksSubAssemblies) {
  const mMat4dC id = translation(0, 0, 0);
  treeP assembly = readTree(
      "ASSEMBLY { " + member(id, part("keep1")) + " " + member(id, part("neg1", id, "MTYP { NEG }")) +
      " " +
      member(id, "ASSEMBLY { " + member(id, part("neg2", id, "MTYP { NEG }")) + " " +
                     member(id, part("keep2")) + " }") +
      " }");
  EXPECT_EQ(m3dAsmC(assembly.get(), 0).removeNegativeParts(), 2);
  m3dNodeListC list = makeNodeList();
  m3dAsmC(assembly.get(), 0).listPartNodes(list);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_STREQ(m3dPartC(list[0], 0).getName(), "keep1");
  EXPECT_STREQ(m3dPartC(list[1], 0).getName(), "keep2");
  EXPECT_EQ(m3dAsmC(assembly.get(), 0).memberCount(), 2);
}

// The two end texts of a mate.
std::pair<std::string, std::string> endsOf(metaTreeC* mate) {
  const metaObjListContainerC ends(metaObjectC(mate, 0).findChild("MEMBER"), 0);
  return {ends.childTextAt(0), ends.childTextAt(1)};
}

TEST(m3dAsm, RemovedMembersTakeTheirMatesAlongAndLaterOnesMoveUp) {
  // m1 is negative: m2, m3, m4 become members 1, 2, 3.
  const mMat4dC id = translation(0, 0, 0);
  treeP assembly = readTree("ASSEMBLY { " + member(id, part("m1", id, "MTYP { NEG }")) + " " +
                            member(id, part("m2")) + " " + member(id, part("m3")) + " " +
                            member(id, part("m4")) + " MATES { " + mate("c0@2", "c0@4") + " " +
                            mate("c0@1", "c0@3") + " } }");
  m3dAsmC view(assembly.get(), 0);
  EXPECT_EQ(view.removeNegativeParts(), 1);
  ASSERT_EQ(view.mates().count(), 1);
  const m3dMateC kept = view.mates().item(0);
  EXPECT_EQ(endsOf(kept.node()), std::make_pair(std::string("c0@1"), std::string("c0@3")));
  m3dMemberC a, b;
  ASSERT_EQ(kept.resolveMembers(a, b), 1);
  EXPECT_STREQ(a.memberDocumentName(), "m2");
  EXPECT_STREQ(b.memberDocumentName(), "m4");
}

TEST(m3dAsm, RemovalRenumbersMatePathsThroughSubAssemblies) {
  // Top: 1 = a sub-assembly of s1 (negative), s2, s3; 2 = n2 (negative); 3 = t3; 4 = t4.
  // Afterwards: top 1 = the sub-assembly of s2, s3 (now 1, 2); 2 = t3; 3 = t4.
  struct Case {
    const char* a;
    const char* b;
    const char* afterA;  // null: the mate is deleted
    const char* afterB;
  } top[] = {
      {"c@3@1", "c@4", "c@2@1", "c@3"},    // both levels move up
      {"c@1@1", "c@3", nullptr, nullptr},  // s1 goes
      {"c@2@1", "c@2", nullptr, nullptr},  // n2 goes
      {"c@1", "c@3", "c@1", "c@2"},        // the sub-assembly keeps its number
      {"c@2@1", "c@9", "c@1@1", "c@9"},    // a number that leads nowhere is kept as written
      {"c@03@1", "c@0", "c@2@1", "c@0"},   // a number read as atoi reads it
      {"c4", "c@4", "c4", "c@3"},          // an end without an at sign is left alone
      {"c@1@3", "c@1", "c@1@2", "c@1"},    // past a part member nothing is renumbered
  }, sub[] = {
      {"c@2", "c@3", "c@1", "c@2"},
      {"c@1", "c@3", nullptr, nullptr},
  };
  const auto matesText = [](const Case* cases, std::size_t n) {
    std::string text = "MATES { ";
    for (std::size_t i = 0; i < n; ++i) text += mate(cases[i].a, cases[i].b) + " ";
    return text + "}";
  };
  const mMat4dC id = translation(0, 0, 0);
  const std::string subText = "ASSEMBLY { " + member(id, part("s1", id, "MTYP { NEG }")) + " " +
                              member(id, part("s2")) + " " + member(id, part("s3")) + " " +
                              matesText(sub, std::size(sub)) + " }";
  treeP assembly = readTree("ASSEMBLY { " + member(id, subText) + " " +
                            member(id, part("n2", id, "MTYP { NEG }")) + " " +
                            member(id, part("t3")) + " " + member(id, part("t4")) + " " +
                            matesText(top, std::size(top)) + " }");
  m3dAsmC view(assembly.get(), 0);
  EXPECT_EQ(view.removeNegativeParts(), 2);
  const m3dAsmC subView(view.members().item(0).findChild("ASSEMBLY"), 0);
  const auto expectMates = [](const m3dAsmC& owner, const Case* cases, std::size_t n) {
    metaTreeC* m = owner.findChild("MATES")->firstChild();
    for (std::size_t i = 0; i < n; ++i) {
      if (!cases[i].afterA) continue;
      ASSERT_NE(m, nullptr) << cases[i].a << " " << cases[i].b;
      const std::pair<std::string, std::string> after(cases[i].afterA, cases[i].afterB);
      EXPECT_EQ(endsOf(m), after) << cases[i].a << " " << cases[i].b;
      m = m->nextSibling();
    }
    EXPECT_EQ(m, nullptr);
  };
  expectMates(view, top, std::size(top));
  expectMates(subView, sub, std::size(sub));

  // The renumbered ends reach the parts they reached before.
  m3dMemberC a, b;
  ASSERT_EQ(view.mates().item(0).resolveMembers(a, b), 1);
  EXPECT_STREQ(a.memberDocumentName(), "s3");
  EXPECT_STREQ(b.memberDocumentName(), "t4");
  ASSERT_EQ(subView.mates().item(0).resolveMembers(a, b), 1);
  EXPECT_STREQ(a.memberDocumentName(), "s2");
  EXPECT_STREQ(b.memberDocumentName(), "s3");
}

// Every assembly node at or under `node`.
std::vector<metaTreeC*> assembliesIn(metaTreeC* node) {
  std::vector<metaTreeC*> out, pending{node};
  while (!pending.empty()) {
    metaTreeC* n = pending.back();
    pending.pop_back();
    if (isAssemblyNode(n)) out.push_back(n);
    for (metaTreeC* c = n->firstChild(); c; c = c->nextSibling()) pending.push_back(c);
  }
  return out;
}

TEST(m3dAsm, RemovalKeepsEveryOtherMateOnItsMembersRandomly) {
  // Random nested assemblies with random negative parts and random mates on every level, each
  // end a path to any member below its assembly. Model: before the removal every mate resolves
  // to two members; afterwards exactly the mates with no end on a negative part remain, and each
  // resolves to the members (known by their documents' unique names) it resolved to before.
  std::mt19937 rng(44);
  const auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  for (int round = 0; round < 200; ++round) {
    int names = 0;
    int negatives = 0;
    std::function<std::string(int)> assemblyText = [&](int depth) {
      std::string text = "ASSEMBLY { NAME { \"a" + std::to_string(names++) + "\" } ";
      const int count = 1 + pick(5);
      for (int i = 0; i < count; ++i) {
        std::string document;
        if (depth > 0 && pick(3) == 0) {
          document = assemblyText(depth - 1);
        } else {
          const bool negative = pick(3) == 0;
          negatives += negative;
          document = part(("p" + std::to_string(names++)).c_str(), translation(0, 0, 0),
                          negative ? "MTYP { NEG }" : "");
        }
        text += member(translation(0, 0, 0), document) + " ";
      }
      return text + "}";
    };
    treeP tree = readTree(assemblyText(3));
    // A random path from `owner` down to one of the members under it, innermost first.
    const auto randomPath = [&](metaTreeC* owner) {
      std::string path;
      for (metaTreeC* a = owner;;) {
        const m3dAsmC level(a, 0);
        const int i = pick(static_cast<int>(level.memberCount()));
        path = path.empty() ? std::to_string(i + 1) : std::to_string(i + 1) + "@" + path;
        metaTreeC* sub = level.members().item(i).findChild("ASSEMBLY");
        if (!sub || pick(2) == 0) return path;
        a = sub;
      }
    };
    struct expectC {
      std::string nameA, nameB;
      bool stays;
    };
    std::vector<expectC> expected;
    const auto isNegative = [](const m3dMemberC& m) {
      metaTreeC* p = m.findChild("PART");
      return p && m3dPartC(p, 0).isNegative();
    };
    for (metaTreeC* owner : assembliesIn(tree.get())) {
      metaTreeC* list = m3dAsmC(owner, 0).mates().node();
      for (int k = pick(6); k > 0; --k) {
        const std::string a = "c@" + randomPath(owner), b = "c@" + randomPath(owner);
        treeP m = readTree("TRANSZ { MEMBER { \"" + a + "\" \"" + b + "\" } VALUE { " +
                           std::to_string(expected.size()) + " } }");
        m3dMemberC ma, mb;
        ASSERT_EQ(m3dMateC(m.get(), 0).resolveMembers(ma, mb), 0);  // no owner yet
        m.get()->appendAsLastChild(list);
        const m3dMateC placed(m.release(), 0);
        ASSERT_EQ(placed.resolveMembers(ma, mb), 1) << a << " " << b;
        expected.push_back({ma.memberDocumentName(), mb.memberDocumentName(),
                            !isNegative(ma) && !isNegative(mb)});
      }
    }
    ASSERT_EQ(m3dAsmC(tree.get(), 0).removeNegativeParts(), negatives);
    std::vector<int> seen(expected.size(), 0);
    for (metaTreeC* owner : assembliesIn(tree.get())) {
      const m3dMatesC mates = m3dAsmC(owner, 0).mates();
      for (std::int64_t k = 0; k < mates.count(); ++k) {
        const m3dMateTransZC m(mates.item(k).node(), 0);
        const auto id = static_cast<std::size_t>(m.getValue());
        ASSERT_LT(id, expected.size());
        ++seen[id];
        m3dMemberC ma, mb;
        ASSERT_EQ(m.resolveMembers(ma, mb), 1) << endsOf(m.node()).first;
        EXPECT_EQ(ma.memberDocumentName(), expected[id].nameA);
        EXPECT_EQ(mb.memberDocumentName(), expected[id].nameB);
      }
    }
    for (std::size_t id = 0; id < expected.size(); ++id)
      EXPECT_EQ(seen[id], expected[id].stays ? 1 : 0) << round << " " << id;
  }
}

TEST(m3dAsm, SetMemberDocumentReplacesAndRefusesLoops) {
  const mMat4dC id = translation(0, 0, 0);
  treeP assembly = readTree("ASSEMBLY { " +
                            member(id, "ASSEMBLY { " + member(id, part("inner")) + " }") + " }");
  m3dMemberC top = m3dAsmC(assembly.get(), 0).members().item(0);
  metaTreeC* sub = top.findChild("ASSEMBLY");
  metaTreeC* innerMember = sub->firstChild();
  // The member itself or an ancestor would close the tree into a loop.
  EXPECT_EQ(m3dMemberC(innerMember, 0).setMemberDocument(sub, 0), 0);
  EXPECT_EQ(m3dMemberC(innerMember, 0).setMemberDocument(assembly.get(), 0), 0);
  EXPECT_EQ(top.setMemberDocument(top.node(), 0), 0);

  // A node inside the document being replaced is taken out before that document goes.
  metaTreeC* innerPart = m3dMemberC(innerMember, 0).findChild("PART");
  EXPECT_EQ(top.setMemberDocument(innerPart, 0), 1);
  EXPECT_STREQ(top.memberDocumentName(), "inner");
  EXPECT_FALSE(top.hasChild("ASSEMBLY"));

  // With the copy flag the given node stays where it is.
  treeP spare = readTree(part("spare"));
  EXPECT_EQ(top.setMemberDocument(spare.get(), 1), 1);
  EXPECT_STREQ(top.memberDocumentName(), "spare");
  EXPECT_STREQ(m3dPartC(spare.get(), 0).getName(), "spare");
  EXPECT_NE(top.findChild("PART"), spare.get());
}

// `levels` assemblies, each with one member placed by (1, 0, 0) and one "TRANSZ" mate of value
// 3; each member holds the next assembly, the last one's member holds `bottom` (a document).
treeP deepChain(int levels, const std::string& bottom) {
  treeP top;
  metaTreeC* holder = nullptr;  // the member that takes the next level
  for (int i = 0; i < levels; ++i) {
    treeP level = readTree("ASSEMBLY { MEMBER { " + matText(translation(1, 0, 0)) +
                           " } MATES { TRANSZ { VALUE { 3 } } } }");
    metaTreeC* next = level->firstChild();
    if (holder) {
      level.release()->appendAsLastChild(holder);
    } else {
      top = std::move(level);
    }
    holder = next;
  }
  readTree(bottom).release()->appendAsLastChild(holder);
  return top;
}

// The assembly nodes of a chain made by deepChain, the top first.
std::vector<metaTreeC*> chainLevels(metaTreeC* top) {
  std::vector<metaTreeC*> out;
  for (metaTreeC* a = top; isAssemblyNode(a);
       a = m3dMemberC(a->firstChild(), 0).findChild("ASSEMBLY"))
    out.push_back(a);
  return out;
}

// Many levels: every walk must reach the bottom of them all.
constexpr int kDeep = 3000;

TEST(m3dAsm, DeepNestingIsScaledToTheBottom) {
  treeP top = deepChain(kDeep, part("p", translation(1, 2, 3)));
  EXPECT_EQ(m3dAsmC(top.get(), 0).scaleGeometry(2.0), 1);
  const std::vector<metaTreeC*> levels = chainLevels(top.get());
  ASSERT_EQ(levels.size(), static_cast<std::size_t>(kDeep));
  for (metaTreeC* level : levels) {
    const m3dAsmC view(level, 0);
    ASSERT_EQ(origin(view.members().item(0).getMatrix()).x, 2.0);
    ASSERT_EQ(m3dMateTransZC(view.mates().item(0).node(), 0).getValue(), 6.0);
  }
  const m3dMemberC last = m3dAsmC(levels.back(), 0).members().item(0);
  expectNear(connOrigin(last.findChild("PART")), {2, 4, 6}, 0.0);
}

TEST(m3dAsm, DeepNestingTakesAUnitValueAtEveryLevelOrNowhere) {
  treeP top = deepChain(kDeep, part("p", translation(1, 2, 3)));
  m3dAsmC view(top.get(), 0);
  const std::string before = dump(top.get());
  EXPECT_EQ(view.setDocumentUnitValue(0.0), 0);
  EXPECT_EQ(dump(top.get()), before);

  // Every unit is absent (1): the value 10 scales by 1 / 10 at every level and in the part.
  EXPECT_EQ(view.setDocumentUnitValue(10.0), 1);
  const std::vector<metaTreeC*> levels = chainLevels(top.get());
  for (metaTreeC* level : levels) {
    const m3dAsmC a(level, 0);
    ASSERT_EQ(a.preferences().getAttrReal("UNITBASE"), 10.0);
    ASSERT_EQ(origin(a.members().item(0).getMatrix()).x, 0.1);
    ASSERT_DOUBLE_EQ(m3dMateTransZC(a.mates().item(0).node(), 0).getValue(), 0.3);
  }
  metaTreeC* partNode = m3dAsmC(levels.back(), 0).members().item(0).findChild("PART");
  EXPECT_EQ(m3dPartC(partNode, 0).preferences().getAttrReal("UNITBASE"), 10.0);
  expectNear(connOrigin(partNode), {0.1, 0.2, 0.3}, 1e-15);
}

TEST(m3dAsm, DeepNestingIsListedAndCollectedToTheBottom) {
  treeP top = deepChain(
      kDeep, part("p", translation(1, 2, 3),
                  "PARTNR { 4 } ITEMS { TESTAXES { SEGS { 0 0 0 0 4 0 } } } COSDRAW { COSSKETCH "
                  "{ NAME { \"s\" } " + matText(translation(0, 1, 0)) + " } }"));
  m3dAsmC view(top.get(), 0);
  m3dNodeListC list = makeNodeList();
  view.listDocumentNodes(list);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0], top.get());
  EXPECT_STREQ(m3dPartC(list[1], 0).getName(), "p");

  // kDeep placements by (1, 0, 0) lie between the part and the top.
  m3dAxisPoolC pool(3);
  view.collectAxisLines(translation(0, 0, 0), pool, 0);
  ASSERT_EQ(pool.size(), 1u);
  expectNear(pool[0].start, {kDeep, 0, 0}, 0.0);
  expectNear(pool[0].end, {kDeep, 4, 0}, 0.0);
  EXPECT_EQ(pool[0].tag, 4);

  treeP out = readTree("OUT { }");
  EXPECT_EQ(view.collectViewCosmetics(translation(0, 0, 0), metaObjectC(out.get(), 0)), 1);
  ASSERT_EQ(out->childCount(), 1);
  expectNear(origin(m3dCosSketchC(out->firstChild(), 0).getMatrix()), {kDeep, 1, 0}, 0.0);
}

TEST(m3dAsm, DeepNestingLosesItsNegativePartsWithTheirMates) {
  // The bottom assembly holds a negative part and then the part p; the top's mate names p
  // through every level: member 1 of each level, then member 2 of the bottom.
  const mMat4dC id = translation(0, 0, 0);
  treeP top = deepChain(kDeep, "ASSEMBLY { " + member(id, part("n", id, "MTYP { NEG }")) + " " +
                                   member(id, part("p")) + " }");
  std::string through;
  for (int i = 0; i < kDeep; ++i) through += "@1";
  metaTreeC* mateNode = m3dAsmC(top.get(), 0).mates().item(0).node();
  readTree(std::string("MEMBER { \"c@2") + through + "\" \"c@1\" }")
      .release()
      ->appendAsLastChild(mateNode);
  EXPECT_EQ(m3dAsmC(top.get(), 0).removeNegativeParts(), 1);
  m3dNodeListC list = makeNodeList();
  m3dAsmC(top.get(), 0).listPartNodes(list);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_STREQ(m3dPartC(list[0], 0).getName(), "p");
  const m3dMateC mate(mateNode, 0);
  const metaObjListContainerC ends(mate.findChild("MEMBER"), 0);
  EXPECT_TRUE(std::string(ends.childTextAt(0)) == "c@1" + through);  // thousands of characters
  m3dMemberC a, b;
  ASSERT_EQ(mate.resolveMembers(a, b), 1);
  EXPECT_STREQ(a.memberDocumentName(), "p");
}

TEST(m3dAsm, MemberAsmKnowsItsMember) {
  treeP assembly = readTree("ASSEMBLY { MEMBER { ASSEMBLY { } } }");
  metaTreeC* memberNode = assembly->firstChild();
  const m3dMemberAsmC sub(memberNode->firstChild(), 0);
  EXPECT_TRUE(sub.isAssembly());
  EXPECT_EQ(sub.memberOf().node(), memberNode);
  EXPECT_TRUE(sub.memberOf().isMember());
}

}  // namespace

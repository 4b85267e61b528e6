#include "meta/metaObjectRef.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "meta/metaObjectCustomCopy.h"
#include "meta/metaObjectCustomStorage.h"
#include "meta/metaObject.h"
#include "meta/metaTree.h"
#include "meta/testing/metaTestTrees.h"
#include "meta/testing/metaTreeDump.h"

namespace {

using metatesting::dumpTree;
using metatesting::parseTree;

metaTreeC* firstRef(metaTreeC* tree) { return metaTreeC::findKey(tree, "MOREF", -1); }

metaTreeC* target(metaTreeC* tree) { return metaObjectRefC(firstRef(tree), 0).targetNode(); }

// Ordinals are 1-based, depth first, counted over the tree as loaded.
TEST(metaObjectRef, PostLoadPassResolvesOrdinalsToNodes) {
  struct caseT {
    const char* reftrg;
    const char* targetKey;  // null: no target
  } cases[] = {
      {"1", "FIGURE"}, {"4", "ARC"}, {"3", "LINE"}, {"7", "REFTRG"},
      {"9", nullptr}, {"0", nullptr}, {"-1", nullptr},
  };
  for (const caseT& c : cases) {
    const std::string text = std::string("FIGURE { FIGURITEMS { LINE ARC } M2DHATCHES { MOREF { "
                                         "REFTRG { ") + c.reftrg + " } } } }";
    metaObjectC tree(parseTree(text.c_str(), 1), 1);
    metaTreeC* found = target(tree.node());
    if (!c.targetKey) {
      EXPECT_EQ(found, nullptr) << c.reftrg;
    } else {
      ASSERT_NE(found, nullptr) << c.reftrg;
      EXPECT_TRUE(found->isKey(c.targetKey)) << c.reftrg;
    }
  }
}

// The first reference's pass gives its empty REFTRG a value node; the second reference's ordinal
// still counts the tree as it was loaded (A 1, MOREF 2, REFTRG 3, B 4).
TEST(metaObjectRef, AnEmptyTargetShiftsNoOrdinalAfterIt) {
  metaObjectC tree(parseTree("A { MOREF { REFTRG { } } B MOREF { REFTRG { 4 } } }", 1), 1);
  metaTreeC* first = firstRef(tree.node());
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(metaObjectRefC(first, 0).targetNode(), nullptr);
  metaTreeC* second = first->nextSibling()->nextSibling();
  ASSERT_TRUE(second && second->isKey("MOREF"));
  metaTreeC* found = metaObjectRefC(second, 0).targetNode();
  ASSERT_NE(found, nullptr);
  EXPECT_TRUE(found->isKey("B"));
}

TEST(metaObjectRef, ANumberIsNeverTakenForAnAddress) {
  // Without the post-load pass REFTRG still holds the file's ordinal.
  metaObjectC tree(parseTree("D { MOREF { REFTRG { 1 } } }", 0), 1);
  metaObjectRefC ref(firstRef(tree.node()), 0);
  EXPECT_EQ(ref.targetNode(), nullptr);
  int found = 0;
  EXPECT_EQ(ref.targetOrdinal(&found), 1);
  EXPECT_EQ(found, 1);
}

const char* const hatchedFigure =
    "FIGURE { FIGURITEMS { LINE { POINT { 0 0 } POINT { 1 0 } } ARC } M2DHATCHES { M2DHATCH { "
    "M2DHATCHLOOPS { M2DHATCHLOOP { M2DHATCHLOOPSHREFS { MOREF { REFTRG { 3 } } MOREF { REFTRG "
    "{ 10 } } } } } } } }";

TEST(metaObjectRef, CopyReferencesTheCopiedShape) {
  metaObjectC source(parseTree(hatchedFigure, 1), 1);
  metaTreeC* line = metaTreeC::findKey(source.node(), "LINE", -1);
  metaTreeC* arc = metaTreeC::findKey(source.node(), "ARC", -1);
  ASSERT_EQ(target(source.node()), line);

  for (int viaView : {1, 0}) {
    metaObjectC copy = viaView ? metaObjectC(source) : metaObjectC(source.cloneNode(1, 1), 1);
    ASSERT_NE(copy.node(), source.node());
    EXPECT_EQ(dumpTree(copy.node()), dumpTree(source.node()));
    metaTreeC* copiedLine = metaTreeC::findKey(copy.node(), "LINE", -1);
    metaTreeC* copiedArc = metaTreeC::findKey(copy.node(), "ARC", -1);
    metaTreeC* firstCopyRef = firstRef(copy.node());
    EXPECT_EQ(metaObjectRefC(firstCopyRef, 0).targetNode(), copiedLine);
    EXPECT_EQ(metaObjectRefC(metaTreeC::findKey(firstCopyRef->nextSibling(), "MOREF", 0), 0)
                  .targetNode(),
              copiedArc);
  }
  // The source still names its own shapes.
  EXPECT_EQ(target(source.node()), line);
  EXPECT_EQ(metaObjectRefC(firstRef(source.node())->nextSibling(), 0).targetNode(), arc);
}

TEST(metaObjectRef, ATargetOutsideTheCopyIsDropped) {
  metaObjectC tree(parseTree("D { S { 1 } F { MOREF { REFTRG { 2 } } } }", 1), 1);
  ASSERT_NE(target(tree.node()), nullptr);
  metaObjectC f(tree.findChild("F"), 0);
  metaObjectC copy(f.cloneNode(1, 1), 1);
  EXPECT_EQ(target(copy.node()), nullptr);
}

// A node that is itself an earlier copy of the target carries the target's identity as its copy
// mark; the copy must still re-point the reference at the copy of the real target.
TEST(metaObjectRef, MarksLeftFromEarlierCopiesDoNotMisleadTheCopy) {
  metaObjectC tree(
      parseTree("D { S1 S2 S3 S4 S5 TARGET S6 S7 MOREF { REFTRG { 7 } } }", 1), 1);
  metaTreeC* real = target(tree.node());
  ASSERT_TRUE(real && real->isKey("TARGET"));
  for (metaTreeC* n = tree.node()->firstChild(); n; n = n->nextSibling()) {
    if (!n->isKey("MOREF")) n->setCopyMark(real->identity());
  }
  metaObjectC copy(tree.cloneNode(1, 1), 1);
  metaTreeC* copied = target(copy.node());
  ASSERT_NE(copied, nullptr);
  EXPECT_TRUE(copied->isKey("TARGET"));
  EXPECT_EQ(copied->parent(), copy.node());
}

// FIGURE { MOREF SHAPE }: the reference points at SHAPE, SHAPE is deleted and a new node is made
// (with pooled memory it usually takes SHAPE's storage). The reference, a hooked copy of it and a
// plain copy of it name no node, and the copy leaves the new node alone.
TEST(metaObjectRef, ADeletedTargetIsNoTarget) {
  metaObjectC figure(parseTree("FIGURE { MOREF SHAPE }"), 1);
  metaObjectRefC ref(figure.findChild("MOREF"), 0);
  metaTreeC* shape = figure.findChild("SHAPE");
  ref.setTargetNode(shape);
  ASSERT_EQ(ref.targetNode(), shape);
  const std::int64_t shapeIdentity = shape->identity();
  EXPECT_EQ(metaTreeC::byIdentity(shapeIdentity), shape);
  shape->unlink();
  delete shape;
  metaObjectC fresh(metaTreeC::createKeyNode("NEW"), 1);
  EXPECT_EQ(ref.targetNode(), nullptr);
  EXPECT_EQ(metaTreeC::byIdentity(shapeIdentity), nullptr);
  EXPECT_NE(fresh.node()->identity(), shapeIdentity);  // identities are never given twice

  metaObjectC hooked(figure.cloneNode(1, 1), 1);
  EXPECT_EQ(target(hooked.node()), nullptr);
  EXPECT_EQ(fresh.node()->copyMark(), 0);
  metaObjectC plain(figure.cloneNode(1, 0), 1);
  EXPECT_EQ(target(plain.node()), nullptr);
  EXPECT_EQ(ref.targetNode(), nullptr);
}

// A hooked copy changes the copy marks of no node outside what it copies, whether the target lies
// in another tree, beside the copied node, or after it in a chain copied alone.
TEST(metaObjectRef, ACopyLeavesTargetsOutsideItAlone) {
  metaObjectC tree(parseTree("D { F { MOREF } S }"), 1);
  metaObjectC elsewhere(parseTree("E"), 1);
  metaTreeC* f = tree.findChild("F");
  metaTreeC* s = tree.findChild("S");
  metaObjectRefC ref(metaTreeC::findKey(f, "MOREF", -1), 0);
  for (metaTreeC* outside : {elsewhere.node(), s}) {
    ref.setTargetNode(outside);
    outside->setCopyMark(-3);
    metaObjectC copy(metaObjectC(f, 0).cloneNode(1, 1), 1);
    EXPECT_EQ(target(copy.node()), nullptr);
    EXPECT_EQ(outside->copyMark(), -3);
    EXPECT_EQ(ref.targetNode(), outside);
  }
  // F with its following sibling S: S is inside the copy, and the copy names S's copy.
  metaObjectC both(metaObjectC(f, 0).cloneNode(0, 1), 1);
  metaTreeC* copiedS = both.node()->nextSibling();
  ASSERT_TRUE(copiedS && copiedS->isKey("S"));
  EXPECT_EQ(target(both.node()), copiedS);
}

// A hook called on its own after its tree was deleted indexes the new tree, even when that tree
// took the old root's storage, and after its tree was edited indexes it as it now stands.
TEST(metaObjectRef, AHookOnItsOwnIndexesANewTreeAfresh) {
  metaTreeC* old = parseTree("D { X Y Z MOREF { REFTRG { 4 } } }", 1);
  ASSERT_TRUE(target(old)->isKey("Z"));
  delete old;
  metaObjectC tree(parseTree("D { Y MOREF { REFTRG { 2 } } }", 1), 1);
  metaObjectRefC ref(firstRef(tree.node()), 0);
  ASSERT_TRUE(ref.targetNode()->isKey("Y"));
  metaObjectRefC saved(ref.forSave(tree.node()), 1);
  EXPECT_EQ(dumpTree(saved.node()), "MOREF { REFTRG { 2 } }");

  // The same tree edited since its pass: ordinals count the tree as it now stands.
  metaObjectC edited(parseTree("D { X Y MOREF { REFTRG { 3 } } }", 1), 1);
  metaObjectRefC again(firstRef(edited.node()), 0);
  ASSERT_TRUE(again.targetNode()->isKey("Y"));
  metaTreeC* x = edited.findChild("X");
  x->unlink();
  delete x;
  again.setTargetOrdinal(2);
  again.afterLoad(edited.node());
  ASSERT_NE(again.targetNode(), nullptr);
  EXPECT_TRUE(again.targetNode()->isKey("Y"));
}

TEST(metaObjectRef, TreeWithoutReferencesIsCopiedPlainly) {
  metaObjectC tree(parseTree("D { A { 1 } B }"), 1);
  tree.findChild("A")->setCopyMark(77);  // a hooked copy would have cleared it
  metaObjectC copy(tree.cloneNode(0, 1), 1);
  EXPECT_EQ(dumpTree(copy.node()), "D { A { 1 } B }");
  EXPECT_EQ(copy.findChild("A")->copyMark(), 77);
  EXPECT_EQ(tree.findChild("A")->copyMark(), 77);
}

TEST(metaObjectRef, ForSaveWritesTheOrdinal) {
  metaObjectC tree(parseTree("D { X Y MOREF { REFTRG { 3 } } }", 1), 1);
  metaObjectRefC ref(firstRef(tree.node()), 0);
  ASSERT_TRUE(ref.targetNode()->isKey("Y"));
  metaObjectRefC saved(ref.forSave(tree.node()), 1);
  EXPECT_EQ(dumpTree(saved.node()), "MOREF { REFTRG { 3 } }");

  metaObjectC elsewhere(parseTree("E"), 1);
  ref.setTargetNode(elsewhere.node());
  ref.thirdHook(0);
  metaObjectRefC notInTree(ref.forSave(tree.node()), 1);
  EXPECT_EQ(dumpTree(notInTree.node()), "MOREF { REFTRG { 0 } }");

  ref.setTargetNode(nullptr);
  metaObjectRefC none(ref.forSave(tree.node()), 1);
  EXPECT_EQ(dumpTree(none.node()), "MOREF { REFTRG { -1 } }");
}

TEST(metaObjectRef, BaseBodiesForwardToTheRegisteredHandler) {
  metaObjectCustomStorageC* handler = metaObjectCustomStorageC::findHandler("MOREF");
  ASSERT_NE(handler, nullptr);
  EXPECT_NE(metaObjectCustomCopyC::findHandler("MOREF"), nullptr);
  EXPECT_EQ(metaObjectCustomStorageC::findHandler("LINE"), nullptr);

  metaObjectC tree(parseTree("D { MOREF { REFTRG { 1 } } LINE }"), 1);
  metaObjectCustomStorageC refView(firstRef(tree.node()), 0);
  EXPECT_EQ(refView.preLoadPassHook(tree.node()), 1);
  EXPECT_EQ(refView.afterLoad(tree.node()), 1);
  EXPECT_EQ(target(tree.node()), tree.node());
  EXPECT_FALSE(handler->isBound());  // the prototype was bound for the call only
  EXPECT_EQ(refView.fourthHook(0), 0);  // the handler has no body of its own for it

  metaObjectCustomStorageC lineView(tree.findChild("LINE"), 0);
  EXPECT_EQ(lineView.afterLoad(tree.node()), 0);
  EXPECT_EQ(lineView.forSave(tree.node()), nullptr);
}

// Trees built by code may be far deeper than a file allows: the passes and copies do not recurse.
TEST(metaObjectRef, DeepTreesArePassedAndCopiedWithoutRecursion) {
  constexpr int depth = 200000;
  metaTreeC* root = metaTreeC::createKeyNode("ROOT");
  metaTreeC* bottom = root;
  for (int i = 0; i < depth; ++i) {
    metaTreeC* child = metaTreeC::createKeyNode("N");
    child->insertAsFirstChild(bottom);
    bottom = child;
  }
  metaObjectC owner(root, 1);
  metaObjectRefC ref(metaTreeC::createKeyNode("MOREF"), 0);
  ref.node()->insertAsFirstChild(bottom);
  ref.setTargetOrdinal(2);
  EXPECT_EQ(metaObjectCustomStorageC::runPostLoadPass(root, 1), 1);
  EXPECT_EQ(ref.targetNode(), root->firstChild());

  metaObjectC copy(owner.cloneNode(1, 1), 1);
  metaTreeC* copiedRef = firstRef(copy.node());
  ASSERT_NE(copiedRef, nullptr);
  EXPECT_EQ(metaObjectRefC(copiedRef, 0).targetNode(), copy.node()->firstChild());
}

// --- random sequences against a model ---------------------------------------------------------
// A small model of a forest: every node's parent and ordered children, the top-level chains and
// every reference's target, kept by rules written from the operations' contracts. Random
// sequences of edits, unlinks, deletes, plain and hooked copies and reference changes run on real
// nodes and on the model, and after every step the real forest must match the model link for
// link, every reference must name its modelled target (none once that node is deleted), and a
// hooked copy must have left the copy marks of every node outside what it copied as they were.
// Deletions are followed by new nodes, so the pooled memory hands deleted nodes' storage out again.

struct modelNodeT {
  bool alive = true;
  bool isRef = false;
  int parent = -1;            // -1: top level
  std::vector<int> children;  // a reference's REFTRG attribute is not modelled
  int target = -1;            // references: the target, -1 for none
  metaTreeC* real = nullptr;
};

class forestModelC {
public:
  std::vector<modelNodeT> nodes;
  std::vector<std::vector<int>> chains;  // the top-level chains

  int add(metaTreeC* real, bool isRef, int parent) {
    modelNodeT n;
    n.isRef = isRef;
    n.parent = parent;
    n.real = real;
    nodes.push_back(n);
    return static_cast<int>(nodes.size()) - 1;
  }
  std::vector<int>* chainOf(int id) {
    for (auto& c : chains)
      if (std::find(c.begin(), c.end(), id) != c.end()) return &c;
    return nullptr;
  }
  std::vector<int>& siblingsOf(int id) {
    return nodes[id].parent >= 0 ? nodes[nodes[id].parent].children : *chainOf(id);
  }
  // Out of its chain; the nodes before and after it close up, as unlink does.
  void takeOut(int id) {
    std::vector<int>& sibs = siblingsOf(id);
    sibs.erase(std::find(sibs.begin(), sibs.end(), id));
    if (nodes[id].parent < 0 && sibs.empty()) {
      chains.erase(std::find_if(chains.begin(), chains.end(),
                                [](const std::vector<int>& c) { return c.empty(); }));
    }
    nodes[id].parent = -1;
  }
  bool isAncestorOrSelf(int a, int b) const {
    for (int n = b; n >= 0; n = nodes[n].parent)
      if (n == a) return true;
    return false;
  }
  void subtree(int id, std::vector<int>& out) const {
    out.push_back(id);
    for (int c : nodes[id].children) subtree(c, out);
  }
  void kill(int id) {
    std::vector<int> all;
    subtree(id, all);
    for (int n : all) {
      nodes[n].alive = false;
      nodes[n].real = nullptr;
    }
  }
  // A copy of the subtree of `id` under `parent`; `copies` maps each source to its copy.
  int copy(int id, int parent, std::map<int, int>& copies) {
    const int made = add(nullptr, nodes[id].isRef, parent);
    copies[id] = made;
    nodes[made].target = nodes[id].target;
    const std::vector<int> children = nodes[id].children;
    for (int c : children) {
      const int childCopy = copy(c, made, copies);  // `nodes` may move: index it afterwards
      nodes[made].children.push_back(childCopy);
    }
    return made;
  }
  // After a hooked copy a reference names the copy of a target copied with it, else none.
  void repoint(const std::map<int, int>& copies) {
    for (const auto& [from, to] : copies) {
      if (!nodes[to].isRef) continue;
      const auto found = copies.find(nodes[from].target);
      nodes[to].target = found == copies.end() ? -1 : found->second;
    }
  }
  metaTreeC* targetOf(int id) const {
    const int t = nodes[id].target;
    return t >= 0 && nodes[t].alive ? nodes[t].real : nullptr;
  }
  std::vector<int> live(bool refs) const {
    std::vector<int> out;
    for (int i = 0; i < static_cast<int>(nodes.size()); ++i)
      if (nodes[i].alive && (refs || !nodes[i].isRef)) out.push_back(i);
    return out;
  }
};

// Binds the model nodes of a copy to the real nodes, walking both together.
void bindCopy(forestModelC& m, int id, metaTreeC* real) {
  ASSERT_NE(real, nullptr);
  m.nodes[id].real = real;
  if (m.nodes[id].isRef) return;
  metaTreeC* child = real->firstChild();
  for (int c : m.nodes[id].children) {
    ASSERT_NE(child, nullptr);
    bindCopy(m, c, child);
    if (testing::Test::HasFatalFailure()) return;
    child = child->nextSibling();
  }
  ASSERT_EQ(child, nullptr);
}

void checkChain(const forestModelC& m, const std::vector<int>& ids, const metaTreeC* parent) {
  const metaTreeC* before = nullptr;
  if (parent) {
    ASSERT_EQ(parent->firstChild(), ids.empty() ? nullptr : m.nodes[ids[0]].real);
  }
  for (int id : ids) {
    const modelNodeT& n = m.nodes[id];
    ASSERT_TRUE(n.alive) << id;
    const metaTreeC* real = n.real;
    ASSERT_EQ(real->parent(), parent) << id;
    ASSERT_EQ(real->previousSibling(), before) << id;
    if (before) {
      ASSERT_EQ(before->nextSibling(), real) << id;
    }
    before = real;
    if (n.isRef) {
      const metaTreeC* attribute = real->firstChild();
      ASSERT_TRUE(attribute && attribute->isKey("REFTRG") && !attribute->nextSibling()) << id;
      const metaTreeC* value = attribute->firstChild();
      ASSERT_TRUE(value && !value->nextSibling() && !value->firstChild()) << id;
      ASSERT_EQ(metaObjectRefC(const_cast<metaTreeC*>(real), 0).targetNode(), m.targetOf(id))
          << id;
    } else {
      checkChain(m, n.children, real);
      if (testing::Test::HasFatalFailure()) return;
    }
  }
  if (before) {
    ASSERT_EQ(before->nextSibling(), nullptr);
  }
}

void checkForest(const forestModelC& m) {
  for (const auto& chain : m.chains) {
    checkChain(m, chain, nullptr);
    if (testing::Test::HasFatalFailure()) return;
  }
}

void runModelSequence(unsigned seed, int steps) {
  std::mt19937 rng(seed);
  auto below = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  forestModelC m;
  auto pick = [&](const std::vector<int>& from) { return from[below(static_cast<int>(from.size()))]; };
  auto newNode = [&](bool isRef) {
    const int id = static_cast<int>(m.nodes.size());
    metaTreeC* real =
        metaTreeC::createKeyNode(isRef ? "MOREF" : ("N" + std::to_string(id)).c_str());
    m.add(real, isRef, -1);
    m.chains.push_back({id});
    if (isRef) metaObjectRefC(real, 0).setTargetNode(nullptr);
    return id;
  };
  auto setTarget = [&](int ref) {
    const std::vector<int> all = m.live(true);
    const int t = below(5) == 0 ? -1 : pick(all);
    m.nodes[ref].target = t;
    metaObjectRefC(m.nodes[ref].real, 0).setTargetNode(t < 0 ? nullptr : m.nodes[t].real);
  };
  // The copy marks of every live node outside `copied`, to compare after a hooked copy.
  auto marksOutside = [&](const std::vector<int>& copied) {
    std::map<int, std::int64_t> marks;
    for (int id : m.live(true))
      if (std::find(copied.begin(), copied.end(), id) == copied.end())
        marks[id] = m.nodes[id].real->copyMark();
    return marks;
  };
  auto checkMarks = [&](const std::map<int, std::int64_t>& marks) {
    for (const auto& [id, mark] : marks)
      if (m.nodes[id].alive) {
        ASSERT_EQ(m.nodes[id].real->copyMark(), mark) << id;
      }
  };
  // Links the copy of the chain from `id` (its first node only with `single`) as a new chain.
  auto copyChain = [&](int id, int single, int hooks) {
    std::vector<int> from = m.siblingsOf(id);
    from.erase(from.begin(), std::find(from.begin(), from.end(), id));
    if (single) from.resize(1);
    std::vector<int> copied;
    for (int f : from) m.subtree(f, copied);
    const auto marks = marksOutside(copied);
    metaTreeC* real = metaObjectC(m.nodes[id].real, 0).cloneNode(single, hooks);
    std::map<int, int> copies;
    std::vector<int> chain;
    for (int f : from) chain.push_back(m.copy(f, -1, copies));
    if (hooks) m.repoint(copies);
    m.chains.push_back(chain);
    for (int c : chain) {
      bindCopy(m, c, real);
      if (testing::Test::HasFatalFailure()) return;
      real = real->nextSibling();
    }
    ASSERT_EQ(real, nullptr);
    if (hooks) checkMarks(marks);
  };

  for (int i = 0; i < 6; ++i) newNode(i % 3 == 2);
  for (int step = 0; step < steps; ++step) {
    SCOPED_TRACE("seed " + std::to_string(seed) + " step " + std::to_string(step));
    const std::vector<int> all = m.live(true);
    const std::vector<int> plain = m.live(false);
    const bool crowded = all.size() > 120;
    int op = below(14);
    if (crowded && below(2) == 0) op = 7 + below(3);  // unlink+delete, delete the rest, clear
    if (all.size() < 4 || plain.empty()) op = below(2);
    SCOPED_TRACE("operation " + std::to_string(op));
    switch (op) {
      case 0:
        newNode(false);
        break;
      case 1:
        setTarget(newNode(true));
        break;
      case 2:
      case 3: {  // a node (a detached chain head takes its followers) under P, or under P's new K
        const int x = pick(all);
        const bool head = m.nodes[x].parent < 0 && (*m.chainOf(x))[0] == x;
        const std::vector<int> moving = head ? *m.chainOf(x) : std::vector<int>{x};
        // Half of the time the receiver lies below what would go in, where a cycle threatens.
        std::vector<int> inside;
        for (int n : moving) m.subtree(n, inside);
        inside.erase(std::remove_if(inside.begin(), inside.end(),
                                    [&](int n) { return m.nodes[n].isRef; }),
                     inside.end());
        const int p = !inside.empty() && below(2) == 0 ? pick(inside) : pick(plain);
        const bool refused = std::any_of(moving.begin(), moving.end(),
                                         [&](int n) { return m.isAncestorOrSelf(n, p); });
        const metaObjectC view(m.nodes[p].real, 0);
        metaTreeC* got = op == 2 ? view.appendChild(m.nodes[x].real, 0)
                                 : view.addChild("K", m.nodes[x].real, 0);
        if (refused) {
          ASSERT_EQ(got, nullptr);
          break;
        }
        ASSERT_NE(got, nullptr);
        int under = p;
        if (op == 3) {
          under = m.add(got, false, p);
          m.nodes[p].children.push_back(under);
        } else {
          ASSERT_EQ(got, m.nodes[x].real);
        }
        for (int n : moving) {
          m.takeOut(n);
          m.nodes[n].parent = under;
          m.nodes[under].children.push_back(n);
        }
        break;
      }
      case 4:
      case 13: {  // a hooked copy of X under P, or under P's new K
        const int p = pick(plain);
        const int x = pick(all);
        const metaObjectC view(m.nodes[p].real, 0);
        int under = p;
        metaTreeC* made = nullptr;
        std::vector<int> copied;
        std::map<int, std::int64_t> marks;
        if (op == 13) {
          // The key node goes in first, so a copy of one of P's ancestors holds it.
          m.subtree(x, copied);
          marks = marksOutside(copied);
          metaTreeC* key = view.addChild("K", m.nodes[x].real, 1);
          ASSERT_NE(key, nullptr);
          under = m.add(key, false, p);
          m.nodes[p].children.push_back(under);
          made = key->firstChild();
        } else {
          m.subtree(x, copied);
          marks = marksOutside(copied);
          made = view.appendChild(m.nodes[x].real, 1);
        }
        std::map<int, int> copies;
        const int c = m.copy(x, under, copies);
        m.repoint(copies);
        m.nodes[under].children.push_back(c);
        bindCopy(m, c, made);
        if (testing::Test::HasFatalFailure()) return;
        checkMarks(marks);
        break;
      }
      case 5:
      case 6:
        copyChain(pick(all), below(2), op == 5 ? 1 : 0);
        break;
      case 7: {
        const int x = pick(all);
        m.nodes[x].real->unlink();
        m.takeOut(x);
        m.chains.push_back({x});
        break;
      }
      case 8: {  // a single node goes: unlinked first
        const int x = pick(all);
        m.nodes[x].real->unlink();
        delete m.nodes[x].real;
        m.takeOut(x);
        m.kill(x);
        break;
      }
      case 9: {  // deleted where it stands: it takes its following siblings with it
        const int x = pick(all);
        std::vector<int>& sibs = m.siblingsOf(x);
        const auto at = std::find(sibs.begin(), sibs.end(), x);
        delete m.nodes[x].real;
        for (auto n = at; n != sibs.end(); ++n) m.kill(*n);
        sibs.erase(at, sibs.end());
        if (sibs.empty() && m.nodes[x].parent < 0) {
          m.chains.erase(std::find_if(m.chains.begin(), m.chains.end(),
                                      [](const std::vector<int>& c) { return c.empty(); }));
        }
        break;
      }
      case 10: {
        const int p = pick(plain);
        m.nodes[p].real->deleteChildren();
        for (int c : m.nodes[p].children) m.kill(c);
        m.nodes[p].children.clear();
        break;
      }
      case 11: {
        std::vector<int> refs;
        for (int id : all)
          if (m.nodes[id].isRef) refs.push_back(id);
        if (!refs.empty()) setTarget(pick(refs));
        break;
      }
      case 12: {  // two top-level chains joined
        if (m.chains.size() < 2) break;
        const int a = below(static_cast<int>(m.chains.size()));
        int b = below(static_cast<int>(m.chains.size()) - 1);
        if (b >= a) ++b;
        m.nodes[m.chains[b][0]].real->appendSibling(m.nodes[m.chains[a][0]].real);
        std::vector<int> moved = m.chains[b];
        m.chains[a].insert(m.chains[a].end(), moved.begin(), moved.end());
        m.chains.erase(m.chains.begin() + b);
        break;
      }
    }
    if (testing::Test::HasFatalFailure()) return;
    checkForest(m);
    if (testing::Test::HasFatalFailure()) return;
  }
  for (const auto& chain : m.chains) delete m.nodes[chain[0]].real;
}

TEST(metaObjectRef, RandomEditsCopiesAndDeletesMatchAModel) {
  for (unsigned seed : {1u, 2u, 3u}) {
    runModelSequence(seed, 3000);
    if (HasFatalFailure()) return;
  }
}

}  // namespace

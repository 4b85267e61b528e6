/*
 * Tests for metaObjectC views over trees built from text by the test parser and checked through
 * the dumped text form. They cover attribute reads and writes, number conversion, unbound views
 * and node ownership (checked with the memory manager's leak counter). They also cover copying and
 * moving, navigation, adding and appending children with cycle refusal, detaching, and the "C"
 * locale guard. Most views take their parsed tree with owns set to 1, so the view frees it when
 * the test ends.
 */
#include "meta/metaObject.h"

#include <clocale>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "foundation/memManCheckLeak.h"
#include "meta/cLocaleGuard.h"
#include "meta/metaTree.h"
#include "meta/testing/metaTestTrees.h"
#include "meta/testing/metaTreeDump.h"

namespace {

using metatesting::dumpTree;

// Returns a new detached tree that the caller owns until a view or a tree takes it over.
metaTreeC* parse(const char* text) { return metatesting::parseTree(text); }

// Getters reach the attribute through findOrAddChild, so the first read adds a childless RAD key
// and the second read finds it instead of adding another.
TEST(metaObject, ReadingAnAbsentAttributeAddsOneEmptyKeyChild) {
  metaObjectC line(parse("LINE { LAYER { \"0\" } }"), 1);
  int found = 1;
  EXPECT_EQ(line.getAttrReal("RAD", &found), 0.0);
  EXPECT_EQ(found, 0);
  EXPECT_EQ(dumpTree(line.node()), "LINE { LAYER { \"0\" } RAD }");
  line.getAttrReal("RAD", &found);
  EXPECT_EQ(dumpTree(line.node()), "LINE { LAYER { \"0\" } RAD }");
  EXPECT_STREQ(line.getAttrString("LAYER", &found), "0");
  EXPECT_EQ(found, 1);
}

TEST(metaObject, SettersReplaceOnlyAValueOfTheirOwnType) {
  metaObjectC node(parse("A { S { \"text\" } R { 1.5 } K { WORD } E }"), 1);
  node.setAttrReal("S", 2.0);       // string stays
  node.setAttrKeyWord("R", "X");    // real stays
  node.setAttrString("K", "t");     // key word stays
  node.setAttrReal("R", 7.25);      // replaced
  node.setAttrKeyWord("K", "NEW");  // replaced
  node.setAttrReal("E", 3.0);       // childless: added
  node.setAttrInt("I", 42);         // absent: attribute and value added
  EXPECT_EQ(dumpTree(node.node()),
            "A { S { \"text\" } R { 7.25 } K { NEW } E { 3 } I { 42 } }");
}

TEST(metaObject, ReplacingAValueKeepsItsSourcePosition) {
  metaObjectC node(parse("A {\nR { 1.5 } }"), 1);
  node.setAttrReal("R", 2.5);
  const metaTreeC* value = node.findChild("R")->firstChild();
  EXPECT_EQ(value->value().getReal(), 2.5);
  EXPECT_EQ(value->value().position().line, 2);
}

// Each case gives an expected result and an expected found flag. -2.9 gives -2, not -3, so values
// are truncated rather than floored. Out-of-range reals clamp to the int limits. A text value or a
// missing value gives 0 with found 0.
TEST(metaObject, IntegersTruncateTowardZeroAndSaturate) {
  struct caseT {
    const char* text;
    int expected;
    int found;
  } cases[] = {
      {"N { 2.9 }", 2, 1},
      {"N { -2.9 }", -2, 1},
      {"N { 1e300 }", 2147483647, 1},
      {"N { -1e300 }", -2147483647 - 1, 1},
      {"N { \"7\" }", 0, 0},
      {"N", 0, 0},
  };
  for (const caseT& c : cases) {
    metaObjectC n(parse(c.text), 1);
    int found = -1;
    EXPECT_EQ(n.getInt(&found), c.expected) << c.text;
    EXPECT_EQ(found, c.found) << c.text;
  }
  // This value is beyond int range, and getInt64 must return it exactly.
  metaObjectC big(parse("N { 4503599627370496 }"), 1);
  EXPECT_EQ(big.getInt64(), 4503599627370496LL);
}

// Every call here must work on a view that holds no node. The setters at the end must not bind one
// either.
TEST(metaObject, UnboundViewsAnswerEmptyAndChangeNothing) {
  metaObjectC view;
  int found = 1;
  EXPECT_EQ(view.getReal(&found), 0.0);
  EXPECT_EQ(found, 0);
  EXPECT_STREQ(view.getString(), "");
  EXPECT_STREQ(view.keyName(), "");
  EXPECT_EQ(view.findOrAddChild("X"), nullptr);
  EXPECT_EQ(view.cloneNode(1, 1), nullptr);
  EXPECT_EQ(view.detach(1), 0);
  view.setReal(1.0);
  view.setAttrString("A", "b");
  EXPECT_FALSE(view.isBound());
}

// The non-owning view leaves the allocation count unchanged and the tree intact. The owning view
// then frees A, its subtree and its following sibling C, so the difference drops below zero.
TEST(metaObject, OwningViewDeletesItsTreeAndNonOwningViewLeavesIt) {
  metaTreeC* tree = parse("A { B { 1 } } C");
  memManCheckLeakC leak;
  { metaObjectC shared(tree, 0); }
  EXPECT_EQ(leak.difference(), 0);
  EXPECT_EQ(dumpTree(tree), "A { B { 1 } } C");
  { metaObjectC owner(tree, 1); }
  EXPECT_LT(leak.difference(), 0);  // the nodes (and their texts) went back to the manager
}

// Without the same-node check in reset, release would delete the tree and then bind the freed
// pointer.
TEST(metaObject, RebindingTheNodeHeldKeepsIt) {
  metaObjectC view(parse("A { B }"), 1);
  view.reset(view.node(), 1);  // e.g. two bases that both bind the handle
  EXPECT_EQ(dumpTree(view.node()), "A { B }");
  EXPECT_TRUE(view.ownsItsNode());
}

// The copy is a hooked deep copy that includes the following sibling B. Changing the copy's X
// leaves the original at 1.
TEST(metaObject, CopyOfAnOwningViewIsAnIndependentTree) {
  metaObjectC first(parse("A { X { 1 } } B"), 1);
  metaObjectC second(first);
  ASSERT_NE(second.node(), first.node());
  EXPECT_TRUE(second.ownsItsNode());
  EXPECT_EQ(dumpTree(second.node()), "A { X { 1 } } B");  // following siblings copied too
  second.setAttrReal("X", 2.0);
  EXPECT_EQ(first.getAttrReal("X"), 1.0);

  metaObjectC shared(first.node(), 0);
  metaObjectC alias(shared);
  EXPECT_EQ(alias.node(), first.node());
  EXPECT_FALSE(alias.ownsItsNode());

  // Copy assignment releases the target first. The self-assignment check in assign keeps that
  // release from deleting the tree that is about to be copied.
  metaObjectC assigned;
  assigned = first;
  EXPECT_NE(assigned.node(), first.node());
  EXPECT_EQ(dumpTree(assigned.node()), "A { X { 1 } } B");
  metaObjectC& same = assigned;
  assigned = same;  // self-assignment keeps the tree
  EXPECT_EQ(dumpTree(assigned.node()), "A { X { 1 } } B");

  metaObjectC moved(std::move(assigned));
  EXPECT_FALSE(assigned.isBound());
  EXPECT_EQ(dumpTree(moved.node()), "A { X { 1 } } B");
}

// A's children are B, D, 1.5 and D, so childAt(2) is the real and index 4 is out of range.
// findChild returns the first D.
TEST(metaObject, HandleNavigationAndKeys) {
  metaObjectC root(parse("A { B { C { X } } D 1.5 D }"), 1);
  EXPECT_TRUE(root.isKeyNode());
  EXPECT_TRUE(root.hasKey("A"));
  EXPECT_FALSE(root.hasKey(nullptr));
  EXPECT_EQ(root.childCount(), 4);
  EXPECT_EQ(root.childAt(2)->value().getReal(), 1.5);
  EXPECT_EQ(root.childAt(4), nullptr);
  EXPECT_EQ(root.findChild("D"), root.childAt(1));
  EXPECT_EQ(root.findChild("X"), nullptr);  // direct children only

  metaObjectC x(metaTreeC::findKey(root.node(), "X", -1), 0);
  EXPECT_EQ(x.findAncestor("B"), root.childAt(0));
  EXPECT_EQ(x.findAncestor("X"), nullptr);  // starts at the parent

  // The do-while reads the first child before the first advance. When next fails, the cursor stays
  // on the last child, and calling next again still returns 0.
  metaNodeCursorC cursor = root.firstChild();
  int keys = 0;
  do {
    keys += cursor.isKey("D");
  } while (cursor.next());
  EXPECT_EQ(keys, 2);
  EXPECT_EQ(cursor.next(), 0);
  EXPECT_EQ(cursor.node(), root.childAt(3));
}

// With copy set, value stays with the caller. The later appendChild without copy hands it to the
// tree, which then frees it with the root.
TEST(metaObject, AddAndAppendChild) {
  metaObjectC root(parse("ROOT"), 1);
  metaTreeC* value = parse("INNER { 1 }");
  metaTreeC* added = root.addChild("ATTR", value, 1);  // a copy goes in
  EXPECT_EQ(dumpTree(root.node()), "ROOT { ATTR { INNER { 1 } } }");
  EXPECT_NE(added->firstChild(), value);
  root.appendChild(value, 0);  // the tree takes it over
  EXPECT_EQ(dumpTree(root.node()), "ROOT { ATTR { INNER { 1 } } INNER { 1 } }");
  EXPECT_EQ(root.appendChild(nullptr, 0), nullptr);
}

// X is still linked under A, so takeOut cuts it out alone before it goes under B, and A is left
// childless.
TEST(metaObject, AppendChildMovesALinkedNodeAndRefusesCycles) {
  metaObjectC root(parse("ROOT { A { X } B }"), 1);
  metaObjectC a(root.findChild("A"), 0);
  metaObjectC b(root.findChild("B"), 0);
  metaTreeC* x = a.findChild("X");
  EXPECT_EQ(b.appendChild(x, 0), x);  // moved, not linked twice
  EXPECT_EQ(dumpTree(root.node()), "ROOT { A B { X } }");

  // ROOT is B's parent and B is itself, so both calls would close a cycle and must change nothing.
  EXPECT_EQ(b.appendChild(root.node(), 0), nullptr);  // would put the root under its child
  EXPECT_EQ(b.appendChild(b.node(), 0), nullptr);
  EXPECT_EQ(dumpTree(root.node()), "ROOT { A B { X } }");
}

// A detached node goes in with its following siblings: when one of them is the receiving node or
// one of its ancestors, nothing goes in and nothing is added (the chain is left as it was).
TEST(metaObject, AChainThatHoldsAnAncestorIsRefusedWhole) {
  // Each receiver lies inside the chain. A and E belong to the chain itself, and B, C and D have B
  // as their top ancestor, whose chain head is A. addChild checks before creating its key node, so
  // nothing is added.
  struct caseT {
    const char* receiver;  // key of the node that is given the chain "A B { C { D } } E"
    bool refused;
  } cases[] = {{"A", true}, {"B", true}, {"C", true}, {"D", true}, {"E", true}};
  for (const caseT& c : cases) {
    for (int viaAdd : {0, 1}) {
      metaTreeC* chain = parse("A B { C { D } } E");
      metaObjectC owner(chain, 1);
      metaObjectC receiver(metaTreeC::findKey(chain, c.receiver, -1), 0);
      ASSERT_TRUE(receiver.isBound()) << c.receiver;
      metaTreeC* result = viaAdd ? receiver.addChild("K", chain, 0) : receiver.appendChild(chain, 0);
      EXPECT_EQ(result == nullptr, c.refused) << c.receiver << " via add " << viaAdd;
      EXPECT_EQ(dumpTree(chain), "A B { C { D } } E") << c.receiver << " via add " << viaAdd;
    }
  }
  // A copy never closes a cycle; a node linked into a tree goes in alone, so its following
  // siblings do not count.
  metaObjectC chain(parse("A B { C }"), 1);
  metaObjectC c(metaTreeC::findKey(chain.node(), "C", -1), 0);
  // The single hooked copy takes A with its subtree but without B, giving C { A }.
  ASSERT_NE(c.appendChild(chain.node(), 1), nullptr);
  EXPECT_EQ(dumpTree(chain.node()), "A B { C { A } }");
  metaObjectC tree(parse("ROOT { X Y { Z } }"), 1);
  metaTreeC* x = tree.findChild("X");
  metaObjectC z(metaTreeC::findKey(tree.node(), "Z", -1), 0);
  // X is linked into the tree, so it goes in alone. Its sibling Y, which is Z's ancestor, is not
  // checked.
  metaTreeC* k = z.addChild("K", x, 0);
  EXPECT_EQ(k, z.findChild("K"));
  EXPECT_EQ(dumpTree(tree.node()), "ROOT { Y { Z { K { X } } } }");
  // A detached chain beside the receiving tree goes in whole.
  metaTreeC* loose = parse("P Q");
  // Z's top ancestor ROOT heads its own chain, which is not P, so P goes in and brings Q with it.
  EXPECT_EQ(z.appendChild(loose, 0), loose);
  EXPECT_EQ(dumpTree(tree.node()), "ROOT { Y { Z { K { X } P Q } } }");
}

TEST(metaObject, DetachTakesTheNodeOutAndOwnsIt) {
  metaObjectC root(parse("ROOT { A { X } B }"), 1);
  {
    metaObjectC a(root.findChild("A"), 0);
    // A is cut out of ROOT and is now owned by this view, so A and X are freed at the end of the
    // block.
    EXPECT_EQ(a.detach(1), 1);
    EXPECT_TRUE(a.ownsItsNode());
    EXPECT_EQ(a.parent(), nullptr);
  }
  EXPECT_EQ(dumpTree(root.node()), "ROOT { B }");
}

TEST(metaObject, CreateKeyNodeObjMakesADetachedKeyNode) {
  // The returned view owns a new detached key node with no children.
  metaObjectC made = createKeyNodeObj("FIGURE", 1);
  EXPECT_TRUE(made.hasKey("FIGURE"));
  EXPECT_TRUE(made.ownsItsNode());
  EXPECT_EQ(made.parent(), nullptr);
  EXPECT_EQ(made.childCount(), 0);
}

// The outer guard switches every category to "C". The nested guard restores "C" when it ends, and
// the outer guard restores the earlier locale. If the test changed the locale first, it puts back
// the locale it found.
TEST(cLocaleGuard, SelectsCAndRestoresTheLocaleBeforeIt) {
  const std::string before = std::setlocale(LC_ALL, nullptr);
  // A locale other than "C" when the machine has one; the test holds either way.
  const bool changed = std::setlocale(LC_NUMERIC, "C.UTF-8") != nullptr;
  const std::string outer = std::setlocale(LC_ALL, nullptr);
  {
    cLocaleGuardC guard;
    EXPECT_STREQ(std::setlocale(LC_ALL, nullptr), "C");
    {
      cLocaleGuardC nested;
      EXPECT_STREQ(std::setlocale(LC_ALL, nullptr), "C");
    }
    EXPECT_STREQ(std::setlocale(LC_ALL, nullptr), "C");
  }
  EXPECT_EQ(outer, std::setlocale(LC_ALL, nullptr));
  if (changed) std::setlocale(LC_ALL, before.c_str());
}

}  // namespace

#include "meta/metaObjPointList.h"

#include "meta/metaTree.h"

namespace {

// Walks the "POINT" children of list up to the n-th, handing each one to `seen` with its index;
// appends empty ones at the end while fewer than n + 1 exist. Returns the n-th.
template <class Seen>
metaTreeC* walkPoints(metaTreeC* list, std::int64_t n, Seen seen) {
  const char* key = metaObjPoint2dC::classKey();
  std::int64_t have = 0;
  metaTreeC* last = nullptr;  // the list's last child once the walk has ended
  for (metaTreeC* child = list->firstChild(); child; child = child->nextSibling()) {
    last = child;
    if (!child->isKey(key)) continue;
    seen(have, child);
    if (have++ == n) return child;
  }
  metaTreeC* made = nullptr;
  for (; have <= n; ++have) {
    made = metaTreeC::createKeyNode(key);
    last = made->appendAsLastChild(list, last);
    seen(have, made);
  }
  return made;
}

}  // namespace

void metaObjPointListC::pointNodes(metaTreeC* list, std::int64_t count, metaTreeC** nodes) {
  if (!list || count < 1) return;
  walkPoints(list, count - 1, [nodes](std::int64_t i, metaTreeC* node) { nodes[i] = node; });
}

metaTreeC* metaObjPointListC::pointNode(metaTreeC* list, std::int64_t n) {
  if (!list || n < 0) return nullptr;
  return walkPoints(list, n, [](std::int64_t, metaTreeC*) {});
}

metaObjPoint2dC metaObjPointListC::point(std::int64_t n) const {
  metaTreeC* found = pointNode(node(), n);
  return found ? metaObjPoint2dC(found, 0) : metaObjPoint2dC();
}

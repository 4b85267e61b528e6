/*
 * Counts and indexed lookups go through the cached child scan, while nextByKey walks siblings
 * directly without touching that cache.
 */
#include "meta/metaObjKeyContainer.h"

#include "meta/metaTree.h"

std::int64_t metaObjKeyContainerC::countByKey(const char* key) const {
  if (!key) return 0;
  return cache_.count(node(), key);
}

metaTreeC* metaObjKeyContainerC::childByKey(const char* key, std::int64_t n) const {
  // A negative n is rejected before the cast, which would turn -1 into the largest unsigned index.
  if (!key || n < 0) return nullptr;
  return cache_.lookup(node(), static_cast<std::uint64_t>(n), key);
}

metaTreeC* metaObjKeyContainerC::nextByKey(const char* key, const metaTreeC* after) const {
  if (!key || !node()) return nullptr;
  // The walk starts after `after`, so `after` itself is never returned.
  metaTreeC* n = after ? after->nextSibling() : node()->firstChild();
  while (n && !n->isKey(key)) n = n->nextSibling();
  return n;
}

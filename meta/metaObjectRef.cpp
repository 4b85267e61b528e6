#include "meta/metaObjectRef.h"

#include <cstdint>

#include "meta/metaClassRegistrar.h"
#include "meta/metaNodeIndex.h"
#include "meta/metaTree.h"

namespace {

const char* const targetKey = "REFTRG";

// The index the reference passes look nodes up in, the root it was last set for (null when
// forgotten) and the tree generation as the last hook that used it left the tree. The passes
// forget the root before they start, so an index is never reused for another tree. Within a
// pass the hooks' own edits (a reference gets a value node) leave the index as it was built;
// any other edit or deletion between two hooks (a hook called on its own, after the tree
// changed or was deleted and another took its storage) moves the generation, and the next hook
// indexes the tree afresh: the index never hands out a deleted node.
struct refStateC {
  metaNodeIndexC index;
  metaTreeC* rememberedRoot = nullptr;
  std::uint32_t settled = 0;
};

refStateC& refState() {
  static refStateC state;
  return state;
}

// A new root gets its index built at once, before the first hook of the pass changes the tree
// (a reference without a target still gets a value node): the ordinals and marks a pass looks
// up are those of the tree as it stood when the pass began.
void useRoot(metaTreeC* root) {
  refStateC& state = refState();
  if (root != state.rememberedRoot || metaTreeC::generation() != state.settled) {
    state.index.setRoot(root);
    state.index.rebuild(0);
    state.rememberedRoot = root;
    state.settled = metaTreeC::generation();
  }
}

// Taken at the start of a hook that uses the index: the hook's own edits do not count as a
// change of the indexed tree.
struct settleOnExitC {
  settleOnExitC() = default;
  settleOnExitC(const settleOnExitC&) = delete;
  settleOnExitC& operator=(const settleOnExitC&) = delete;
  ~settleOnExitC() { refState().settled = metaTreeC::generation(); }
};

void forgetRoot() { refState().rememberedRoot = nullptr; }

// The identity REFTRG holds in memory (0 when it holds none or still holds a file ordinal).
std::int64_t heldIdentity(const metaObjectRefC& ref) {
  const metaTreeC* attribute = ref.findOrAddChild(targetKey);
  const metaTreeC* value = attribute ? attribute->firstChild() : nullptr;
  if (!value || value->value().type() != metaNodeValueC::typePointer) return 0;
  return static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(value->value().getPointer()));
}

// Sets the first child of `attribute` to `value`, whatever it held before (its position kept).
void setFirstValue(metaTreeC* attribute, metaNodeValueC value) {
  if (!attribute) return;
  if (metaTreeC* child = attribute->firstChild()) {
    value.setPosition(child->value().position());
    child->setValue(value);
  } else {
    (new metaTreeC(value))->insertAsFirstChild(attribute);
  }
}

metaClassRegistrarC<metaObjectRefC, metaObjectCustomStorageC> storageRegistration(
    metaObjectCustomStorageC::registry(), "MOREF", metaObjectRefC::classDepth);
metaClassRegistrarC<metaObjectRefC, metaObjectCustomCopyC> copyRegistration(
    metaObjectCustomCopyC::registry(), "MOREF", metaObjectRefC::classDepth);

}  // namespace

metaTreeC* metaObjectRefC::targetNode() const {
  return metaTreeC::byIdentity(heldIdentity(*this));
}

void metaObjectRefC::setTargetNode(metaTreeC* target) const {
  const std::int64_t identity = target ? target->identity() : 0;
  setFirstValue(findOrAddChild(targetKey),
                metaNodeValueC(metaNodeValueC::typePointer, metaSourcePosC{},
                               static_cast<std::intptr_t>(identity)));
}

std::int64_t metaObjectRefC::targetOrdinal(int* found) const {
  return metaObjectCustomStorageC::getAttrInt64(targetKey, found);
}

void metaObjectRefC::setTargetOrdinal(std::int64_t ordinal) const {
  setFirstValue(findOrAddChild(targetKey),
                metaNodeValueC(metaNodeValueC::typeReal, metaSourcePosC{},
                               static_cast<double>(ordinal)));
}

int metaObjectRefC::afterLoad(metaTreeC* root) {
  useRoot(root);
  const settleOnExitC settle;
  if (!isBound()) return 1;
  int found = 0;
  const std::int64_t ordinal = targetOrdinal(&found);
  // A reference already resolved holds a node, not a number: it stays as it is.
  if (!found && targetNode()) return 1;
  metaTreeC* target = found && ordinal > 0 ? refState().index.nodeByOrdinal(ordinal, 0) : nullptr;
  setTargetNode(target);
  return 1;
}

metaTreeC* metaObjectRefC::forSave(metaTreeC* root) {
  useRoot(root);
  const settleOnExitC settle;
  if (!isBound()) return nullptr;
  const metaTreeC* target = targetNode();
  const std::int64_t ordinal = target ? refState().index.ordinalOfNode(target, 0) : -1;
  metaTreeC* copy = node()->cloneSubtree();
  metaObjectRefC(copy, 0).setTargetOrdinal(ordinal);
  return copy;
}

int metaObjectRefC::thirdHook(int) {
  forgetRoot();
  return 1;
}

int metaObjectRefC::preLoadPassHook(metaTreeC*) {
  forgetRoot();
  return 1;
}

metaTreeC* metaObjectRefC::copyNode(metaTreeC*) { return nullptr; }

int metaObjectRefC::beforeCopy(metaTreeC*) {
  forgetRoot();
  metaTreeC* target = isBound() ? targetNode() : nullptr;
  // A target outside the source (in another tree, or beside the part copied) is left alone: the
  // copy of the reference then names no node.
  const std::int64_t inSource = metaObjectCustomCopyC::sourceMark();
  if (target && inSource != 0 && target->copyMark() == inSource) {
    target->setCopyMark(target->identity());
  }
  return 1;
}

int metaObjectRefC::afterCopy(metaTreeC* root) {
  useRoot(root);
  const settleOnExitC settle;
  if (!isBound()) return 1;
  const std::int64_t oldTarget = heldIdentity(*this);
  setTargetNode(oldTarget > 0 ? refState().index.nodeByMark(oldTarget, 0) : nullptr);
  return 1;
}

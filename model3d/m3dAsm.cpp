// Assemblies: the walks that carry the document operations down to the parts.

#include "model3d/m3dAsm.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "meta/metaClassRegistrar.h"
#include "meta/metaObjListContainer.h"
#include "meta/metaTree.h"
#include "model3d/m3dCosSketch.h"
#include "model3d/m3dMates.h"
#include "model3d/m3dPart.h"
#include "model3d/m3dVectorOps.h"
#include "model3d/memberPath.h"

namespace {

metaClassRegistrarC<m3dAsmC, m3dGeomOpBaseC> registerAsmClass(m3dClassRegistry, "ASSEMBLY",
                                                               m3dAsmC::classDepth);
metaClassRegistrarC<m3dAsmC, m3dDocumentC> registerAsmDocument(m3dDocumentRegistry, "ASSEMBLY",
                                                                m3dAsmC::classDepth);

// The first "MEMBER" node of the sibling chain from `node` on (`node` itself included).
metaTreeC* memberFrom(metaTreeC* node) {
  while (node && !node->isKey("MEMBER")) node = node->nextSibling();
  return node;
}

// The member's document node when that is an assembly, else null. The walks below go into a
// sub-assembly themselves; only the other documents (the parts) get the operation forwarded.
metaTreeC* subAssemblyOf(metaTreeC* member) {
  metaTreeC* document = m3dMemberC(member, 0).memberDocument().node();
  return isAssemblyNode(document) ? document : nullptr;
}

// Visits every member under the assembly node `top`, depth first and in member order: enter
// (member node, its sub-assembly node or null) before the walk goes into the member's
// sub-assembly, leave (the same two) after it. The open members are kept in a work list, so any
// depth of nesting is walked to the bottom. The callbacks may change what lies under a member
// but must not unlink a member.
template <class Enter, class Leave>
void walkMembers(metaTreeC* top, Enter&& enter, Leave&& leave) {
  if (!top) return;
  struct openC {
    metaTreeC* member;
    metaTreeC* sub;
  };
  std::vector<openC> open;  // entered and not yet left, outermost first
  metaTreeC* next = memberFrom(top->firstChild());
  while (next || !open.empty()) {
    if (next) {
      metaTreeC* sub = subAssemblyOf(next);
      enter(next, sub);
      open.push_back({next, sub});
      next = sub ? memberFrom(sub->firstChild()) : nullptr;
    } else {
      const openC done = open.back();
      open.pop_back();
      leave(done.member, done.sub);
      next = memberFrom(done.member->nextSibling());
    }
  }
}

void leaveNothing(metaTreeC*, metaTreeC*) {}

// walkMembers for the view operations, which carry a view down the placements: each member's
// document that is not an assembly gets atDocument (the document, the view in its coordinates:
// the inverse of every placement on the way down applied to `view`, the outermost first). The
// mark is taken when the walk enters a member, before anything under it is visited; leave (the
// member's placement, that mark) runs once the member and everything under it are done.
template <class MarkT, class Mark, class AtDocument, class Leave>
void walkPlacedMembers(metaTreeC* top, const mMat4dC& view, Mark&& mark, AtDocument&& atDocument,
                       Leave&& leave) {
  struct openC {
    mMat4dC placement;
    mMat4dC view;  // in the coordinates of the member's document
    MarkT mark;
  };
  std::vector<openC> open;  // as walkMembers' open members
  walkMembers(
      top,
      [&](metaTreeC* member, metaTreeC* sub) {
        const m3dMemberC m(member, 0);
        const mMat4dC placement = m.getMatrix();
        const mMat4dC outer = open.empty() ? view : open.back().view;
        open.push_back({placement, invertRigidTransform(placement).multiply(outer), mark()});
        if (!sub) atDocument(m.memberDocument(), open.back().view);
      },
      [&](metaTreeC*, metaTreeC*) {
        const openC done = open.back();
        open.pop_back();
        leave(done.placement, done.mark);
      });
}

// One assembly level as the negative parts leave it: its members in order and the 1-based
// number each keeps (0 for a member that goes).
struct levelC {
  std::vector<metaTreeC*> members;
  std::vector<std::int64_t> numbers;
};
using levelMapC = std::unordered_map<const metaTreeC*, levelC>;

bool isNegativeMember(metaTreeC* member) {
  metaTreeC* document = m3dMemberC(member, 0).memberDocument().node();
  return isPartNode(document) && m3dPartC(document, 0).isNegative();
}

// `path`, a mate end's member path from the assembly `owner` (1-based numbers joined by at signs,
// innermost first, taken from the end as the resolution takes them), with every number that
// reaches a member renumbered for the members that remain. False when it reaches a member that
// goes. A number that leads nowhere, and what stands before it, is kept as written; so is a number
// whose member keeps it.
bool renumberPath(std::string& path, metaTreeC* owner, const levelMapC& levels) {
  std::size_t end = path.size();  // the rest still to be read is path[0, end)
  metaTreeC* assembly = owner;
  while (true) {
    const auto found = levels.find(assembly);
    if (found == levels.end()) return true;
    const levelC& level = found->second;
    const std::size_t at = end == 0 ? std::string::npos : path.rfind('@', end - 1);
    const std::size_t begin = at == std::string::npos ? 0 : at + 1;
    const std::int64_t n = memberPathC(str(path.substr(begin, end - begin).c_str())).next();
    if (n < 1 || n > static_cast<std::int64_t>(level.members.size())) return true;
    const std::int64_t kept = level.numbers[static_cast<std::size_t>(n - 1)];
    if (kept == 0) return false;
    if (kept != n) path.replace(begin, end - begin, std::to_string(kept));
    if (at == std::string::npos || at == 0) return true;  // the path ends at this member
    end = at;
    // The resolution goes on into the member's "ASSEMBLY" child (a part member included); one
    // that the removal did not walk keeps its numbers.
    metaTreeC* member = level.members[static_cast<std::size_t>(n - 1)];
    assembly = metaObjectC(member, 0).findChild("ASSEMBLY");
  }
}

// Renumbers both ends of every mate of the assembly `owner`, and deletes the mates that name a
// member that goes. An end without an at sign is left alone.
void renumberMates(metaTreeC* owner, const levelMapC& levels) {
  metaTreeC* list = metaObjectC(owner, 0).findChild("MATES");
  if (!list) return;
  for (metaTreeC* mate = list->firstChild(); mate;) {
    metaTreeC* following = mate->nextSibling();
    metaTreeC* ends = metaObjectC(mate, 0).findChild("MEMBER");
    const metaObjListContainerC endList(ends, 0);
    metaTreeC* endNodes[2] = {endList.childNode(0), endList.childNode(1)};
    std::string texts[2];
    bool keep = true;
    for (int e = 0; e < 2 && keep; ++e) {
      if (!endNodes[e] || !endNodes[e]->value().isText()) continue;
      texts[e] = endNodes[e]->value().textOrEmpty();
      const std::size_t at = texts[e].find('@');
      if (at == std::string::npos) continue;
      std::string path = texts[e].substr(at + 1);
      keep = renumberPath(path, owner, levels);
      texts[e] = texts[e].substr(0, at + 1) + path;
    }
    if (!keep) {
      mate->unlink();
      delete mate;
    } else {
      for (int e = 0; e < 2; ++e) {
        if (!endNodes[e] || !endNodes[e]->value().isText()) continue;
        if (texts[e] != endNodes[e]->value().textOrEmpty())
          endNodes[e]->value().setText(endNodes[e]->value().type(), texts[e].c_str());
      }
    }
    mate = following;
  }
}

}  // namespace

m3dMatesC m3dAsmC::mates() const { return m3dMatesC(findOrAddChild("MATES"), 0); }

int m3dAsmC::removeNegativeParts() {
  if (!node()) return 0;
  levelMapC levels;
  std::vector<metaTreeC*> order;  // the assembly levels, this one first
  const auto addLevel = [&levels, &order](metaTreeC* assembly) {
    levelC& level = levels[assembly];
    std::int64_t kept = 0;
    for (metaTreeC* m = memberFrom(assembly->firstChild()); m; m = memberFrom(m->nextSibling())) {
      level.members.push_back(m);
      level.numbers.push_back(isNegativeMember(m) ? 0 : ++kept);
    }
    order.push_back(assembly);
  };
  addLevel(node());
  walkMembers(
      node(), [&addLevel](metaTreeC*, metaTreeC* sub) { if (sub) addLevel(sub); }, leaveNothing);
  // The mates are read against the members as they stand, so they are renumbered first. A member
  // that goes holds a part, never one of the levels, so every level outlives the deletions.
  for (metaTreeC* assembly : order) renumberMates(assembly, levels);
  int removed = 0;
  for (metaTreeC* assembly : order) {
    const levelC& level = levels.at(assembly);
    for (std::size_t i = 0; i < level.members.size(); ++i) {
      if (level.numbers[i] != 0) continue;
      level.members[i]->unlink();
      delete level.members[i];
      ++removed;
    }
  }
  return removed;
}

void m3dAsmC::scalePlacements(double factor) {
  if (factor == 1.0) return;
  if (node()) {
    for (metaTreeC* m = memberFrom(node()->firstChild()); m; m = memberFrom(m->nextSibling()))
      m3dMemberC(m, 0).scalePlacement(factor);
  }
  mates().scaleChildren(factor, nullptr);
}

int m3dAsmC::scaleGeometry(double factor) {
  if (factor == 1.0) return 1;
  // Every level's placements and mates, and every part once: the scaled nodes of one step are
  // none of another's, so the order is free.
  scalePlacements(factor);
  walkMembers(
      node(),
      [factor](metaTreeC* member, metaTreeC* sub) {
        if (sub)
          m3dAsmC(sub, 0).scalePlacements(factor);
        else
          m3dMemberC(member, 0).memberDocument().scaleGeometry(factor);
      },
      leaveNothing);
  return 1;
}

m3dNodeListC& m3dAsmC::listPartNodes(m3dNodeListC& list) {
  list.reset();
  walkMembers(
      node(),
      [&list](metaTreeC* member, metaTreeC* sub) {
        if (sub) return;
        m3dNodeListC parts = makeNodeList();
        m3dMemberC(member, 0).memberDocument().listPartNodes(parts);
        list.appendAll(parts);
      },
      leaveNothing);
  return list;
}

m3dNodeListC& m3dAsmC::listDocumentNodes(m3dNodeListC& list) {
  m3dNodeListC parts = makeNodeList();
  listPartNodes(parts);
  list.reset();
  if (node()) list.append(node());
  list.appendAll(parts);
  return list;
}

int m3dAsmC::collectViewCosmetics(const mMat4dC& view, const metaObjectC& output) {
  metaTreeC* out = output.node();
  // The output's last child, kept as the members append: each member's mark and each part's
  // appending start from it instead of walking the output from its first child.
  metaTreeC* tail = out && out->firstChild() ? out->firstChild()->lastSibling() : nullptr;
  walkPlacedMembers<metaTreeC*>(
      node(), view, [&tail] { return tail; },
      // The walk goes into sub-assemblies itself, so a document here is a part or none.
      [&output, &tail](m3dDocumentC document, const mMat4dC& inner) {
        if (isPartNode(document.node()))
          tail = m3dPartC(document.node(), 0).collectViewCosmeticsAfter(inner, output, tail);
      },
      [out](const mMat4dC& placement, metaTreeC* lastBefore) {
        if (!out) return;
        metaTreeC* added = lastBefore ? lastBefore->nextSibling() : out->firstChild();
        for (; added; added = added->nextSibling()) {
          const m3dCosSketchC sketch(added, 0);
          sketch.setMatrix(placement.multiply(sketch.getMatrix()));
        }
      });
  return 1;
}

void m3dAsmC::collectAxisLines(const mMat4dC& view, m3dAxisPoolC& pool, int allDirections) {
  walkPlacedMembers<std::size_t>(
      node(), view, [&pool] { return pool.size(); },
      [&pool, allDirections](m3dDocumentC document, const mMat4dC& inner) {
        document.collectAxisLines(inner, pool, allDirections);
      },
      [&pool](const mMat4dC& placement, std::size_t first) {
        for (std::size_t k = first; k < pool.size(); ++k) {
          m3dAxisSegmentC& segment = pool[k];
          segment.start = placement.transformPoint(segment.start);
          segment.end = placement.transformPoint(segment.end);
        }
      });
}

int m3dAsmC::takeUnitValue(double value) {
  double factor = 1.0;
  bool changed = false;
  if (!unitChange("ASMPREFS", value, factor, changed)) return 0;
  if (changed) {
    scalePlacements(factor);
    storeUnitValue("ASMPREFS", value);
  }
  return 1;
}

int m3dAsmC::setDocumentUnitValue(double value) {
  // The value is refused here, before anything changes, or not at all: every document below
  // takes the same value, which none of them refuses once this one has taken it.
  if (!takeUnitValue(value)) return 0;
  // Every document under this one is reached exactly once and takes the value itself: a part
  // scales its geometry, a sub-assembly its own placements and mates. Each is so scaled by its own
  // old / new ratio, and the placements of every level change with the parts they place.
  int done = 1;
  walkMembers(
      node(),
      [value, &done](metaTreeC* member, metaTreeC* sub) {
        if (sub) {
          if (!m3dAsmC(sub, 0).takeUnitValue(value)) done = 0;
          return;
        }
        m3dDocumentC document = m3dMemberC(member, 0).memberDocument();
        if (document.isBound() && !document.setDocumentUnitValue(value)) done = 0;
      },
      leaveNothing);
  return done;
}

/*
 * Gives a FIGURE node its operations on the shapes under FIGURITEMS, its hatches, its insert
 * point, its settings and its preferences. It also registers the class under its key in the
 * document registry.
 */
#include "meta/m2d/m2dFigure.h"

#include <cmath>
#include <cstring>

#include "meta/metaClassRegistrar.h"
#include "meta/metaTree.h"

namespace {
// Both document classes register with the depth of m2dDocumentC, so neither outranks the other.
metaClassRegistrarC<m2dFigureC, m2dDocumentC> figureRegistrar(m2dDocumentC::registry(),
                                                              m2dFigureC::classKey(),
                                                              m2dDocumentC::classDepth);
}  // namespace

// The comparison is case-sensitive: only exactly "YES" marks a group.
int m2dFigureC::isGroup() const { return std::strcmp(getAttrString("GROUP"), "YES") == 0 ? 1 : 0; }

int m2dFigureC::approximateItems(int mode, const std::vector<std::string>& keys) const {
    if (!isBound()) return 0;
    // The temporary FIGURITEMS list that collects the approximated pieces is owned by this view.
    const metaObjShapeListC pieces(metaTreeC::createKeyNode("FIGURITEMS"), 1);  // deleted here
    const metaObjShapeListC items = itemList();
    const int n = items.approximateShapes(mode, keys, 0.01, 0.01, pieces);
    // When nothing is approximated, 0 is returned before any edit, so the items and hatch loops
    // stay as they were.
    if (n == 0) return 0;
    if (hasHatches()) {
        const m2dHatchListC hatches = hatchList();
        for (metaTreeC* h = hatches.nextItemNode(nullptr); h; h = hatches.nextItemNode(h))
            m2dHatchC(h, 0).loopList().clearChildren();
    }
    items.clearChildren();
    // Move the pieces over in order, keeping the tail so that each append is one step.
    metaTreeC* tail = nullptr;
    // The first child is taken until none is left; each piece is unlinked before it is appended.
    while (metaTreeC* piece = pieces.node()->firstChild()) {
        piece->unlink();
        tail = piece->appendAsLastChild(items.node(), tail);
    }
    return n;
}

int m2dFigureC::changeUnitBase(double unitBase) const {
    if (!isBound() || !(unitBase > 0.0) || !std::isfinite(unitBase)) return 0;
    const mBasePrefsC prefs = prefsObj();
    const double old = prefs.effectiveUnitBase();
    // Equal bases return 1 at once, so repeating a call never scales twice.
    if (old == unitBase) return 1;
    const double factor = old / unitBase;
    itemList().scaleShapes(factor);
    insertPointObj().pointObj().scale(factor);
    if (hasSettings()) settingsObj().dxfSettingsObj().rescale(factor);
    if (hasHatches()) {
        const m2dHatchListC hatches = hatchList();
        for (metaTreeC* h = hatches.nextItemNode(nullptr); h; h = hatches.nextItemNode(h))
            m2dHatchC(h, 0).scale(factor);
    }
    // The base is written last, after every length has been scaled by the factor from the old
    // base.
    prefs.setUnitBase(unitBase);
    return 1;
}

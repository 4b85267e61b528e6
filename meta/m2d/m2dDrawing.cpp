/*
 * Gives a DRAWING node its operations by running each one over the figures under its DRAWINGITEMS
 * list. Item approximation sums what each figure reports. A unit-base change rescales every figure
 * and the drawing's own DXF settings, then stores the new base. Extents join the boxes of the
 * figures' shapes. The registrar enters the class under its key in the document registry, with the
 * document depth.
 */
#include "meta/m2d/m2dDrawing.h"

#include <cmath>

#include "meta/mBox2d.h"
#include "meta/metaClassRegistrar.h"

namespace {
metaClassRegistrarC<m2dDrawingC, m2dDocumentC> drawingRegistrar(m2dDocumentC::registry(),
                                                                m2dDrawingC::classKey(),
                                                                m2dDocumentC::classDepth);
}  // namespace

int m2dDrawingC::approximateItems(int mode, const std::vector<std::string>& keys) const {
    const m2dDrawingItemListC figures = itemList();
    int made = 0;
    for (metaTreeC* f = figures.nextItemNode(nullptr); f; f = figures.nextItemNode(f))
        made += m2dFigureC(f, 0).approximateItems(mode, keys);
    return made;
}

int m2dDrawingC::changeUnitBase(double unitBase) const {
    // The negated comparison also refuses NaN; zero, negative and infinite bases return 0 as well.
    if (!isBound() || !(unitBase > 0.0) || !std::isfinite(unitBase)) return 0;
    const mBasePrefsC prefs = prefsObj();
    const double old = prefs.effectiveUnitBase();
    // Equal bases return 1 and leave everything untouched, so a repeated call never scales twice.
    if (old == unitBase) return 1;
    const double factor = old / unitBase;
    const m2dDrawingItemListC figures = itemList();
    for (metaTreeC* f = figures.nextItemNode(nullptr); f; f = figures.nextItemNode(f))
        m2dFigureC(f, 0).changeUnitBase(unitBase);
    // hasSettings is tested first so that no settings node is created just to be rescaled.
    if (hasSettings()) settingsObj().dxfSettingsObj().rescale(factor);
    prefs.setUnitBase(unitBase);
    return 1;
}

int m2dDrawingC::getExtents(mVec2dC& lowerLeft, mVec2dC& upperRight) const {
    mBox2dC box;
    const m2dDrawingItemListC figures = itemList();
    for (metaTreeC* f = figures.nextItemNode(nullptr); f; f = figures.nextItemNode(f)) {
        mVec2dC a, b;
        // A figure without any boxed shape reports the empty start box; it must not widen.
        if (!m2dFigureC(f, 0).itemList().getBoundingBox(a, b)) continue;
        box.add(a);
        box.add(b);
    }
    // When no figure contributes a box, the start values of mBox2dC are returned unchanged.
    lowerLeft = box.lowerLeft;
    upperRight = box.upperRight;
    return 0;
}

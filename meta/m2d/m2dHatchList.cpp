#include "meta/m2d/m2dHatchList.h"

std::int64_t m2dHatchListC::numberHatches() const {
    // Along the chains: each mark written is an edit, which would send a lookup by position back
    // to the first hatch, loop or reference.
    std::int64_t h = 0;
    for (metaTreeC* hn = nextItemNode(nullptr); hn; hn = nextItemNode(hn), ++h) {
        const m2dHatchLoopListC loops = m2dHatchC(hn, 0).loopList();
        for (metaTreeC* ln = loops.nextItemNode(nullptr); ln; ln = loops.nextItemNode(ln)) {
            const m2dHatchLoopRefListC refs = m2dHatchLoopC(ln, 0).shapeRefList();
            for (metaTreeC* rn = refs.nextItemNode(nullptr); rn; rn = refs.nextItemNode(rn)) {
                const m2dShapeBaseC target = m2dHatchLoopRefListEntryC(rn, 0).targetShape();
                if (target.isBound()) target.setAttrInt("HATCHIDX", h);
            }
        }
    }
    return h;
}

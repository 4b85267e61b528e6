#include "meta/m2d/m2dHatch.h"

void m2dHatchC::scale(double factor) const {
    setDistance(distance() * factor);
    const m2dHatchLineListC lines = lineList();
    // Along the chain: each scale rewrites values, which would send a lookup by position back
    // to the first line.
    for (metaTreeC* l = lines.nextItemNode(nullptr); l; l = lines.nextItemNode(l))
        m2dLineC(l, 0).scale(factor);
}

// Curve approximation into pieces under a parent node. BM_CurveToPrimitives/N converts an
// interpolated curve of N points, a zigzag whose every pair of neighbours becomes a LINE piece of
// its own (N - 1 pieces, the most a curve of N points gives), under a parent that already holds
// one child; the pieces are deleted after each run, outside the timed region. BM_ShapesApproximate/N
// approximates a list of N LINE items into one parent (each item one piece). Items are points
// and items: the time per item stays flat from 10^3 to 10^5 when every piece is linked in one
// step.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "meta/mBaseIntCrv2d.h"
#include "meta/mBaseLine2d.h"
#include "meta/metaObjPoint2d.h"
#include "meta/metaObjShapeList.h"
#include "meta/metaObject.h"
#include "meta/metaTree.h"

namespace {

// The zigzag (k, k mod 2), k = 0 .. n - 1, as an owned "ICRV2D".
mBaseIntCrv2dC zigzag(long n) {
  mBaseIntCrv2dC curve = mBaseIntCrv2dC::create(1);
  metaTreeC* last = nullptr;
  for (long k = 0; k < n; ++k) {
    metaTreeC* point = metaTreeC::createKeyNode(metaObjPoint2dC::classKey());
    last = point->appendAsLastChild(curve.node(), last);
    metaObjPoint2dC(point, 0).setPoint({double(k), double(k % 2)});
  }
  return curve;
}

void BM_CurveToPrimitives(benchmark::State& state) {
  const long n = state.range(0);
  const mBaseIntCrv2dC curve = zigzag(n);
  const metaObjectC parent = createKeyNodeObj("tmp", 1);
  parent.addChild("KEEP", nullptr, 0);
  for (auto _ : state) {
    const int made = curve.convertToPrimitives(0.001, parent);
    benchmark::DoNotOptimize(made);
    state.PauseTiming();
    if (made != n - 1) state.SkipWithError("unexpected piece count");
    parent.node()->deleteChildren();
    parent.addChild("KEEP", nullptr, 0);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_CurveToPrimitives)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);

void BM_ShapesApproximate(benchmark::State& state) {
  const long n = state.range(0);
  const metaObjShapeListC items(metaTreeC::createKeyNode("FIGURITEMS"), 1);
  metaTreeC* last = nullptr;
  for (long k = 0; k < n; ++k) {
    const mBaseLine2dC line = mBaseLine2dC::create(0);
    line.setEndPoints({double(k), 0.0}, {double(k), 1.0});
    last = line.node()->appendAsLastChild(items.node(), last);
  }
  for (auto _ : state) {
    const metaObjectC parent = createKeyNodeObj("FIGURITEMS", 1);
    const int made = items.approximateShapes(1, {}, 0.01, 0.001, parent);
    benchmark::DoNotOptimize(made);
    state.PauseTiming();
    if (made != n) state.SkipWithError("unexpected piece count");
    parent.node()->deleteChildren();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ShapesApproximate)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);

}  // namespace

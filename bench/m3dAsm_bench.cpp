// An assembly's view cosmetics collected into one output node. BM_AsmViewCosmeticsMembers/N
// collects from a flat assembly of N members, each holding a part with one cosmetic sketch;
// BM_AsmViewCosmeticsOnePart/N from an assembly of one member whose part holds N sketches. The
// output already holds one child; the copies are deleted after each run, outside the timed region.
// Items are cosmetic sketches: the time per sketch stays flat from 10^3 to 10^5 when each copy is
// linked after the one before it instead of after a walk over the output.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "meta/metaObject.h"
#include "meta/metaTree.h"
#include "meta/metaTreeReader.h"
#include "model3d/m3dAsm.h"

namespace {

const char* const kIdentityMat = "MAT { 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1 }";

std::string placedAt(long x) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "MAT { 1 0 0 0 0 1 0 0 0 0 1 0 %ld 0 0 1 }", x);
  return buf;
}

std::string sketches(long count) {
  std::string text = "COSDRAW {";
  for (long k = 0; k < count; ++k) text += std::string(" COSSKETCH { ") + kIdentityMat + " }";
  return text + " }";
}

// An owned assembly of `members` members, each at its own place and holding a part with
// `perPart` cosmetic sketches facing the view along z.
metaTreeC* assembly(long members, long perPart) {
  std::string text = "ASSEMBLY {";
  const std::string part = "PART { PARTNR { 1 } " + sketches(perPart) + " }";
  for (long m = 0; m < members; ++m) text += " MEMBER { " + placedAt(m) + " " + part + " }";
  text += " }";
  std::istringstream in(text);
  metaTreeReaderC reader;
  reader.setInput(&in);
  return reader.read(1);
}

void collect(benchmark::State& state, long members, long perPart) {
  const long n = members * perPart;
  metaTreeC* top = assembly(members, perPart);
  if (!top) {
    state.SkipWithError("assembly not read");
    return;
  }
  m3dAsmC view(top, 1);
  const metaObjectC output = createKeyNodeObj("OUT", 1);
  output.addChild("KEEP", nullptr, 0);
  for (auto _ : state) {
    const int done = view.collectViewCosmetics(mMat4dC::identity(), output);
    benchmark::DoNotOptimize(done);
    state.PauseTiming();
    if (output.node()->childCount() != n + 1) state.SkipWithError("unexpected sketch count");
    output.node()->deleteChildren();
    output.addChild("KEEP", nullptr, 0);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_AsmViewCosmeticsMembers(benchmark::State& state) { collect(state, state.range(0), 1); }
BENCHMARK(BM_AsmViewCosmeticsMembers)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond);

void BM_AsmViewCosmeticsOnePart(benchmark::State& state) { collect(state, 1, state.range(0)); }
BENCHMARK(BM_AsmViewCosmeticsOnePart)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond);

}  // namespace

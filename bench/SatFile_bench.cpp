// SAT file reading as the host's import checks it. BM_SatParseStrings/N parses a file of a body
// and N string records, each with a counted string of 15 bytes that holds blanks and a '#', and
// no tab anywhere but in the last line (so that a search for a tab from any string would run to
// the end of the file); BM_SatBodyLines/N writes the body's solid, which reaches every record.
// Items are records: the time per record stays flat from 10^3 to 10^5 when each string is read
// by its own bytes.

#include <benchmark/benchmark.h>

#include <string>

#include "host/SatFile.h"

namespace {

std::string stringRecords(long n) {
  std::string text = "700 0 1 0\n@4 prod @4 acis @4 date\n1 1e-06 1e-10\nbody $1 #\n";
  for (long k = 1; k <= n; ++k) {
    std::string number = std::to_string(k % 1000);
    number.resize(4, ' ');
    text += "string_attrib $" + (k < n ? std::to_string(k + 1) : std::string("-1")) +
            " @15 part #" + number + " name" + (k < n ? " #\n" : "\t#\n");
  }
  return text + "End-of-ACIS-data\n";
}

void BM_SatParseStrings(benchmark::State& state) {
  const long n = state.range(0);
  const std::string text = stringRecords(n);
  for (auto _ : state) {
    kxhost::SatFile file;
    std::string error;
    if (!file.parse(text, error)) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(file.bodyCount());
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_SatParseStrings)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);

void BM_SatBodyLines(benchmark::State& state) {
  const long n = state.range(0);
  kxhost::SatFile file;
  std::string error;
  if (!file.parse(stringRecords(n), error)) state.SkipWithError(error.c_str());
  for (auto _ : state) {
    const auto lines = file.bodyLines(0);
    if (lines.size() != static_cast<std::size_t>(n) + 5) state.SkipWithError("unexpected solid");
    benchmark::DoNotOptimize(lines.data());
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_SatBodyLines)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);

}  // namespace

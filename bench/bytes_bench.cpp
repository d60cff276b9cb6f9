#include <benchmark/benchmark.h>

#include <vector>

#include "util/bytes.hpp"

namespace {

// Bounds-checked reads sit on the engine's hot path; this keeps their cost in view.
void BM_ReadWordsAcrossSegment(benchmark::State& state) {
  std::vector<std::uint8_t> segment(0x10000, 0x5A);
  for (auto _ : state) {
    unsigned sum = 0;
    for (std::size_t offset = 0; offset < segment.size(); offset += 2) sum += nivolt::read_u16(segment, offset).value_or(0);
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 0x10000);
}
BENCHMARK(BM_ReadWordsAcrossSegment);

}  // namespace

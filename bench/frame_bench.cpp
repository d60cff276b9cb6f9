#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "render/bmp.hpp"
#include "render/frame.hpp"

namespace {

nivolt::Frame sample_frame() {
  nivolt::Frame frame{};
  for (std::size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<std::uint8_t>((i ^ (i >> 7)) & 3);
  return frame;
}

// --shot-every can write a picture on every tick; this is the cost of one.
void BM_WriteBmp(benchmark::State& state) {
  const nivolt::Frame frame = sample_frame();
  const auto path = std::filesystem::temp_directory_path() / ("nivolt-bench-" + std::to_string(::getpid()) + ".bmp");
  for (auto _ : state) {
    const auto written = nivolt::write_bmp(path, frame, nivolt::palette_1);
    if (!written) state.SkipWithError(written.error().c_str());
  }
  std::filesystem::remove(path);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * nivolt::bmp_file_bytes);
}
BENCHMARK(BM_WriteBmp);

void BM_BuildBmp(benchmark::State& state) {
  const nivolt::Frame frame = sample_frame();
  for (auto _ : state) benchmark::DoNotOptimize(nivolt::build_bmp(frame, nivolt::palette_1));
}
BENCHMARK(BM_BuildBmp);

// A round frame is packed and unpacked several times while its panels are painted.
void BM_PackUnpackFrame(benchmark::State& state) {
  nivolt::Frame frame = sample_frame();
  for (auto _ : state) {
    frame = nivolt::unpack_frame(nivolt::pack_frame(frame));
    benchmark::DoNotOptimize(frame);
  }
}
BENCHMARK(BM_PackUnpackFrame);

}  // namespace

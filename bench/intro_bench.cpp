#include <benchmark/benchmark.h>

#include <algorithm>
#include <iterator>

#include "intro/intro_data.hpp"
#include "intro/intro_layout.hpp"
#include "intro/intro_state.hpp"
#include "sandbox/sandbox.hpp"

namespace {

// The sandbox intro with every script running commands 1..4 and 6, so the scene never ends on
// its own and a seek steps all the way to the last frame.
nivolt::IntroState endless_sandbox_intro() {
  nivolt::Bytes exe = nivolt::sandbox::make_intro_exe();
  const std::uint8_t commands[] = {1, 3, 2, 4, 6, 1, 3, 0};
  for (const std::uint16_t script : nivolt::intro_at::scripts) {
    std::copy(std::begin(commands), std::end(commands),
              exe.begin() + static_cast<std::ptrdiff_t>(nivolt::intro_data_file_offset + script));
  }
  auto data = nivolt::check_intro_files(
      exe, nivolt::sandbox::make_card_picture(), nivolt::sandbox::make_title_picture(),
      {nivolt::sandbox::make_text_page(1), nivolt::sandbox::make_text_page(2), nivolt::sandbox::make_text_page(3)});
  return nivolt::make_intro_state(data ? std::move(*data) : nivolt::IntroData{});
}

// A headless run asks for one frame; it is prepared from scratch every time.
void BM_SeekToLastIntroFrame(benchmark::State& state) {
  nivolt::IntroState intro = endless_sandbox_intro();
  for (auto _ : state) {
    const std::uint32_t reached = nivolt::seek_intro(intro, nivolt::intro_last_frame);
    if (reached != nivolt::intro_last_frame) state.SkipWithError("the scene ended early");
    benchmark::DoNotOptimize(intro.screen.data());
  }
}
BENCHMARK(BM_SeekToLastIntroFrame)->Unit(benchmark::kMillisecond);

void BM_RenderIntroFrame(benchmark::State& state) {
  nivolt::IntroState intro = endless_sandbox_intro();
  nivolt::seek_intro(intro, 600);
  for (auto _ : state) benchmark::DoNotOptimize(nivolt::render_intro(intro));
}
BENCHMARK(BM_RenderIntroFrame);

}  // namespace

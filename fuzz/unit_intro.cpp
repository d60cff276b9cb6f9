// The intro's six files through the checks, seeking to a frame and rendering it; and the scene
// stepped on from any point with its working memory patched.

#include <array>
#include <vector>

#include "fuzz/fuzz_input.hpp"
#include "fuzz/units.hpp"
#include "intro/intro_data.hpp"
#include "intro/intro_script.hpp"
#include "intro/intro_state.hpp"
#include "sandbox/sandbox.hpp"

namespace nivolt::fuzz {

namespace {

// vantortitl.exe, QUOR.PIC, TITLE.DAT, TEXT1..3.DAT.
constexpr std::size_t intro_file_count = 6;
using IntroFiles = std::array<Bytes, intro_file_count>;

// Frames stepped in one execution at most; a step costs some microseconds, the whole scene
// tens of milliseconds.
constexpr std::uint32_t steps_per_run = 32;

const IntroFiles& base_intro_files() {
  static const IntroFiles files = {sandbox::make_intro_exe(),   sandbox::make_card_picture(),
                                   sandbox::make_title_picture(), sandbox::make_text_page(1),
                                   sandbox::make_text_page(2),  sandbox::make_text_page(3)};
  return files;
}

// The sandbox scene at frames 1, 32, 64, ... up to its end. Stepping reads nothing but the
// working memory and the script position, so a patched copy of one of these, stepped on a
// little, reaches whatever patched files seeked that far would.
const std::vector<IntroState>& scene_checkpoints() {
  static const std::vector<IntroState> checkpoints = [] {
    const IntroFiles& f = base_intro_files();
    auto checked = check_intro_files(f[0], f[1], f[2], {f[3], f[4], f[5]});
    std::vector<IntroState> states;
    if (!checked) return states;
    IntroState state = make_intro_state(std::move(*checked));
    seek_intro(state, 1);
    states.push_back(state);
    while (step_intro(state)) {
      if (state.frame % steps_per_run == 0) states.push_back(state);
    }
    return states;
  }();
  return checkpoints;
}

void show(const IntroState& state) {
  render_intro(state);
  intro_palette_flag(state);
  intro_slot_count(state);
}

// Header: a frame (2), a mask of files cut short and a length (2) for each of those; then
// patches, each led by the index of the file it changes.
void run_from_files(FuzzInput& in) {
  const std::uint32_t frame = in.u16() % steps_per_run;
  IntroFiles files = base_intro_files();
  const std::uint8_t cut = in.u8();
  for (std::size_t f = 0; f < intro_file_count; ++f) {
    if (in.flag(cut, static_cast<int>(f))) files[f].resize(in.u16());
  }
  while (!in.empty()) {
    Bytes& file = files[in.u8() % intro_file_count];
    apply_patch(in, file);
  }

  auto checked = check_intro_files(std::move(files[0]), std::move(files[1]), std::move(files[2]),
                                   {std::move(files[3]), std::move(files[4]), std::move(files[5])});
  if (!checked) return;
  IntroState state = make_intro_state(std::move(*checked));
  seek_intro(state, frame);
  show(state);
}

// Header: the frame (2, any frame of the scene after the card); then patches to the
// working memory at the checkpoint before that frame, which is stepped on to it.
void run_mid_scene(FuzzInput& in) {
  const std::vector<IntroState>& checkpoints = scene_checkpoints();
  if (checkpoints.empty()) return;
  const std::uint32_t frame = 1 + in.u16() % intro_last_frame;
  IntroState state = checkpoints[std::min<std::size_t>(frame / steps_per_run, checkpoints.size() - 1)];
  apply_patches(in, state.memory);
  while (state.frame < frame && step_intro(state)) {
  }
  show(state);
}

}  // namespace

// The first byte's bit 0 picks the mode: 0 the files, 1 mid-scene.
void run_intro(ByteView input) {
  FuzzInput in{input};
  if (in.flag(in.u8(), 0)) {
    run_mid_scene(in);
  } else {
    run_from_files(in);
  }
}

std::vector<Bytes> intro_seeds() {
  std::vector<Bytes> seeds;
  for (std::uint8_t frame : {0, 1, 2, 10, 31}) seeds.push_back(Bytes{0, frame, 0, 0});
  seeds.push_back(Bytes{0, 5, 0, 0x3F, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});  // every file empty
  for (std::uint16_t frame : {0, 200, 900, 1839, 1840}) {  // frames 1, 201, 901, 1840, 1841
    seeds.push_back(Bytes{1, static_cast<std::uint8_t>(frame), static_cast<std::uint8_t>(frame >> 8)});
  }
  return seeds;
}

}  // namespace nivolt::fuzz

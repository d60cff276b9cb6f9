/*
 * Loads the intro, moves it to one frame and turns the resulting state into files. The picture and
 * the JSON line are made from that same state, so they show the same moment, and either may be
 * left out. The picture is written first, and a failure there returns before the state line is
 * tried.
 */
#include "app/headless_intro.hpp"

#include <algorithm>
#include <cstdio>

#include <fmt/format.h>

#include "app/console.hpp"
#include "intro/intro_layout.hpp"
#include "originals/data_dir.hpp"
#include "render/palette.hpp"
#include "render/picture_file.hpp"
#include "util/files.hpp"
#include "util/native_file.hpp"

namespace nivolt {

int intro_strip_code(ByteView memory) {
  const auto counter = read_u16(memory, intro_at::strip_counter);
  if (!counter) return 1;
  // The cast wraps the sum to 16 bits: a counter of 0xFFFF becomes 0 and gives code 0, where the
  // plain int sum 65536 would fall to the default. A counter of 2 becomes 3 and gives code 2.
  switch (static_cast<std::uint16_t>(*counter + 1)) {
    case 0:
    case 2:
    case 4:
      return 0;
    case 1:
      return 1;
    case 3:
      return 2;
    default:
      return 3;
  }
}

std::string intro_line(std::uint32_t frame, const IntroState& state) {
  const int palette = intro_palette_flag(state);
  // In a fmt string a doubled brace prints one brace, which gives the JSON object its own pair.
  return fmt::format("{{\"frame\":{},\"scene\":\"{}\",\"slots\":{},\"strip\":{},\"palette\":{}}}\n", frame,
                     palette == 0 ? "intro-card" : "intro-frostal", intro_slot_count(state),
                     intro_strip_code(state.memory), palette);
}

namespace {

// Without the title file the folder is not a copy of the game at all, so say what is missing
// rather than what the engine thought of the files.
void report_load_failure(const std::filesystem::path& folder, const std::string& error, const ConsoleMode& console) {
  if (look_at(folder / "TITLE.DAT").kind != FileKind::missing) {
    print_text(stderr, "cannot run the intro engine: {}\n", error);
    return;
  }
  const UserEnvironment environment = read_user_environment();
  const std::filesystem::path looked_in[] = {folder};
  report2(console, not_found_console_text(environment, looked_in), not_found_box_text(environment, looked_in));
}

}  // namespace

int run_headless_intro(const Options& options, const std::filesystem::path& originals_folder,
                       const ConsoleMode& console) {
  auto state = load_intro(originals_folder);
  if (!state) {
    report_load_failure(originals_folder, state.error(), console);
    return 3;
  }
  seek_intro(*state, std::min(options.frame, intro_last_frame));
  const HeadlessOutputs& outputs = options.outputs;
  if (outputs.shot) {
    const Palette& palette = intro_palette_flag(*state) == 0 ? palette_0 : palette_1;
    if (auto written = write_picture(*outputs.shot, render_intro(*state), palette); !written) {
      print_text(stderr, "{}\n", written.error());
      return 4;
    }
  }
  if (outputs.state) {
    // The line carries the frame asked for, not the one reached: past the end, the state is that
    // of the last frame but the number is still the larger one.
    if (auto written = write_file(*outputs.state, intro_line(options.frame, *state)); !written) {
      print_text(stderr, "{}\n", written.error());
      return 4;
    }
  }
  return 0;
}

}  // namespace nivolt

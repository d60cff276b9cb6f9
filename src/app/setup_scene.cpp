/*
 * Runs the selector without a window: it loads the pictures, steps a SelectorState through the
 * named keys, and writes the outputs that were asked for. The same one-line formatter serves the
 * trace, which has a line per applied key, and the state file, which has only the final line. A
 * default state is drawn before any key is applied, so unusable game files are reported before an
 * output is written. The first failure ends the run with its own exit status.
 */
#include "app/setup_scene.hpp"

#include <cstdio>
#include <optional>

#include <fmt/format.h>

#include "app/console.hpp"
#include "frontend/game_files.hpp"
#include "frontend/selector_view.hpp"
#include "render/palette.hpp"
#include "render/picture_file.hpp"
#include "render/selector_draw.hpp"
#include "util/files.hpp"
#include "util/utf8_path.hpp"

namespace nivolt {

namespace {

constexpr int exit_output_failed = 4;
constexpr int exit_selector_failed = 5;

char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string without_trailing_space(std::string text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\n' || text.back() == '\r')) {
    text.pop_back();
  }
  return text;
}

int selector_failure(const std::filesystem::path& folder, std::string_view error, const ConsoleMode& console) {
  // The folder stands first, as the interactive start-up words the same failure.
  report2(console, fmt::format("{}\n(the selector is drawn from vantor.exe + TRAP.PIC: {})", path_text(folder), error),
          fmt::format("nivolt could not draw the setup screen.\n\n{}", error));
  return exit_selector_failed;
}

// The lines of the keys applied one by one, each the state after its key.
std::string apply_keys(SelectorState& state, const Options& options) {
  // Stops after `upto` keys when that is set: with keys "up,down,f1" and upto 2, the first two are
  // applied and give two lines, and upto 0 applies none. Without --keys the text is empty and the
  // state stays as it started.
  std::string lines;
  if (!options.keys) return lines;
  std::uint64_t applied = 0;
  for (const std::string& key : setup_key_names(*options.keys)) {
    if (options.outputs.upto && applied >= *options.outputs.upto) break;
    apply_key(state, key);
    ++applied;
    // The formatted line already ends in a line end; trimming first and adding one back leaves
    // exactly one per key, with no blank lines between.
    lines += without_trailing_space(format_setup_line(state)) + "\n";
  }
  return lines;
}

bool written(const std::expected<void, std::string>& result) {
  if (result) return true;
  print_text(stderr, "{}\n", result.error());
  return false;
}

}  // namespace

std::string format_setup_line(const SelectorState& state) {
  // Island and difficulty count from 0 in the state and from 1 in the output, so a stored island 0
  // and difficulty 2 print as 1 and 3. The cast makes the zone print as a number, and doubled
  // braces are how fmt writes a single one.
  return fmt::format(
      "{{\"scene\":\"setup\",\"island\":{},\"launch\":\"{}\",\"players\":{},\"difficulty\":{},\"cursor_zone\":{},"
      "\"started\":{},\"demo\":{},\"panel_frames\":{}}}\n",
      state.island + 1, state.launch_show ? "show" : "hide", state.two_players ? 2 : 1, state.difficulty + 1,
      static_cast<unsigned>(state.cursor_zone), state.started, state.demo, state.panel_frames);
}

std::vector<std::string> setup_key_names(std::string_view keys) {
  std::vector<std::string> names;
  std::string name;
  for (char c : keys) {
    if (c == ',' || c == ' ') {
      // A moved-from string has no specified content, so the clear below is needed before the next
      // name is collected. "Up, F1" gives "up" and "f1": the space after the comma finds an empty
      // name and adds nothing.
      if (!name.empty()) names.push_back(std::move(name));
      name.clear();
    } else {
      name += ascii_lower(c);
    }
  }
  if (!name.empty()) names.push_back(std::move(name));
  return names;
}

int run_setup_scene(const Options& options, const std::filesystem::path& originals_folder, const ConsoleMode& console,
                    std::optional<Bytes> executable) {
  const auto inputs = load_selector_inputs(originals_folder, std::move(executable));
  if (!inputs) return selector_failure(originals_folder, inputs.error(), console);
  if (!draw_selector(*inputs, SelectorState{})) {
    return selector_failure(originals_folder, "the selector's own draw code refused the default state", console);
  }

  SelectorState state = initial_selector_state(options.selector);
  const std::string lines = apply_keys(state, options);
  const HeadlessOutputs& outputs = options.outputs;
  // The trace goes out before the final state is drawn, so it is there to consult even when that
  // draw fails. With no keys it is written as an empty file.
  if (outputs.trace && !written(write_file(*outputs.trace, lines))) return exit_output_failed;

  const auto picture = draw_selector(*inputs, state);
  if (!picture)
    return selector_failure(originals_folder, "the selector's own draw code refused the chosen state", console);
  if (outputs.shot && !written(write_picture(*outputs.shot, *picture, palette_1))) return exit_output_failed;
  if (outputs.state && !written(write_file(*outputs.state, format_setup_line(state)))) return exit_output_failed;
  return 0;
}

}  // namespace nivolt

#pragma once
// The headless setup scene: the selector driven by a list of key names, its state written as
// JSON lines, and its picture written as a BMP file, without a window.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/console.hpp"
#include "app/options.hpp"
#include "frontend/selector_state.hpp"
#include "util/bytes.hpp"

namespace nivolt {

// The selector's state as one JSON line, ending in a line end.
std::string format_setup_line(const SelectorState& state);

// The key names of --keys: split at every ',' and ' ', empty names skipped, ASCII letters
// lowered.
std::vector<std::string> setup_key_names(std::string_view keys);

// Loads the selector's pictures from the folder (vantor.exe only when not handed over), checks
// that the default state draws, applies the keys, writes --trace, --shot and --state, and
// returns the exit status: 0, 4 when an output file cannot be written, 5 when the selector
// cannot be drawn. Messages go to standard error.
int run_setup_scene(const Options& options, const std::filesystem::path& originals_folder, const ConsoleMode& console,
                    std::optional<Bytes> executable = std::nullopt);

}  // namespace nivolt

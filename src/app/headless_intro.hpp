#pragma once
// The headless intro: one intro frame rendered without a window, written as a BMP picture and/or
// a JSON state line.

#include <cstdint>
#include <filesystem>
#include <string>

#include "app/console.hpp"
#include "app/options.hpp"
#include "intro/intro_state.hpp"

namespace nivolt {

// The strip code of the intro line: which picture the intro program's text-strip counter has put
// into the top strip (0 text, 1 nothing shown yet, 2 the title, 3 past the last page).
int intro_strip_code(ByteView memory);

// {"frame":..,"scene":..,"slots":..,"strip":..,"palette":..} and a line end; `frame` as asked for.
std::string intro_line(std::uint32_t frame, const IntroState& state);

// Loads the intro, runs it to --frame (at most the last frame), and writes --shot and --state.
// Exit status: 0, 3 when the intro cannot be loaded, 4 when an output cannot be written.
int run_headless_intro(const Options& options, const std::filesystem::path& originals_folder,
                       const ConsoleMode& console);

}  // namespace nivolt

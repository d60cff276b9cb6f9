#pragma once
// The program's main sequence: parse, set up the console, install or locate and
// check the game files, then hand over to the mode that does the work.

#include <span>
#include <string>

#include "frontend/platform.hpp"

namespace nivolt {

// Runs the whole start-up for the arguments after the program name and returns
// the process's exit status. Interactive play opens its window and speaker through
// `platform`.
int run_startup(std::span<const std::string> args, const Platform& platform);

}  // namespace nivolt

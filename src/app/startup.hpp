#pragma once
// The program's main sequence: parse, set up the console, install or locate and
// check the game files, then hand over to the mode that does the work.

#include <span>
#include <string>

namespace nivolt {

// Runs the whole start-up for the arguments after the program name and returns
// the process's exit status.
int run_startup(std::span<const std::string> args);

}  // namespace nivolt

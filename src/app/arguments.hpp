#pragma once
// The program's arguments as UTF-8 text (from the wide command line on Windows).

#include <expected>
#include <string>
#include <vector>

namespace nivolt {

// The arguments after the program's name; fails on one that is not valid text.
std::expected<std::vector<std::string>, std::string> program_arguments(int argc, char** argv);

}  // namespace nivolt

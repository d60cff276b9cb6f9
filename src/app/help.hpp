#pragma once
// What --help and --version print.

#include <span>
#include <string>
#include <string_view>

namespace nivolt {

enum class HelpGroup { playing, installing, files, headless, fidelity };

// One line of the help: the options it covers (comma-separated), what they take, and what they do.
struct HelpLine {
  HelpGroup group;
  std::string_view options;
  std::string_view argument;
  std::string_view text;
};

std::span<const HelpLine> help_lines();

// The whole help, grouped, one line per entry of help_lines().
std::string help_text();

// "nivolt {version}\n".
std::string version_text();

// The version alone, e.g. "0.3.0".
std::string program_version();

}  // namespace nivolt

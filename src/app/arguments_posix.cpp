/*
 * Copies argv as given, without its first entry, and never returns an error.
 */
#include "app/arguments.hpp"

namespace nivolt {

std::expected<std::vector<std::string>, std::string> program_arguments(int argc, char** argv) {
  // With argc 0, argv + 1 would start past the range's end.
  if (argc < 1) return std::vector<std::string>{};
  return std::vector<std::string>(argv + 1, argv + argc);
}

}  // namespace nivolt

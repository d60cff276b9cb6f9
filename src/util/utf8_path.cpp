/*
 * Absence is carried through; a present but empty text still gives a path.
 */
#include "util/utf8_path.hpp"

namespace nivolt {

std::optional<std::filesystem::path> as_path(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  return utf8_path(*text);
}

}  // namespace nivolt

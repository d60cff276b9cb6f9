/*
 * Finds a file under its listed name or the ASCII upper-case form of it.
 */
#include "originals/find_release_file.hpp"

#include <string>

#include "util/native_file.hpp"

namespace nivolt {

std::string ascii_upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

bool regular_file_exists(const std::filesystem::path& path) { return is_regular_file_at(path); }

std::optional<std::filesystem::path> find_release_file(const std::filesystem::path& folder, std::string_view name) {
  // The listed name wins when both exist: "vantor.exe" is tried before "VANTOR.EXE", and the path
  // returned keeps the spelling that matched.
  for (const std::filesystem::path& candidate : {folder / name, folder / ascii_upper(name)}) {
    if (regular_file_exists(candidate)) return candidate;
  }
  return std::nullopt;
}

}  // namespace nivolt

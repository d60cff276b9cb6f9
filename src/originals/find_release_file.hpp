#pragma once
// Finding a release file in a folder, under its listed name or that name in upper case
// (copies made on DOS often carry upper-case names throughout).

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace nivolt {

// The path of the regular file (links followed) under either name, or none.
std::optional<std::filesystem::path> find_release_file(const std::filesystem::path& folder, std::string_view name);

// ASCII a..z turned into A..Z; every other byte unchanged.
std::string ascii_upper(std::string_view text);

// A regular file, links followed; anything that cannot be checked counts as absent.
bool regular_file_exists(const std::filesystem::path& path);

}  // namespace nivolt

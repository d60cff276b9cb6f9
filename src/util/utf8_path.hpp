#pragma once
// Paths are UTF-8 text inside the program. These are the only conversions
// between that text and a path, so a name with non-ASCII letters reaches the
// system intact (as UTF-16 on Windows).

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace nivolt {

std::filesystem::path utf8_path(std::string_view text);

// An optional text as an optional path.
std::optional<std::filesystem::path> as_path(const std::optional<std::string>& text);

// The path as UTF-8 text, for messages and for the files that record paths.
std::string path_text(const std::filesystem::path& path);

}  // namespace nivolt

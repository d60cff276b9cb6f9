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

// The path in the form the system's own file calls take. On Windows a path too long for
// the old length limit is made absolute and given the "\\?\" prefix ("\\?\UNC\" for a
// network share), under which the system takes paths of any length; elsewhere, and for
// shorter paths, the path is returned as it is.
std::filesystem::path native_path(const std::filesystem::path& path);

}  // namespace nivolt

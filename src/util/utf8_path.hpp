#pragma once
// Paths are UTF-8 text inside the program. These two are the only conversions
// between that text and a path, so a name with non-ASCII letters reaches the
// system intact (as UTF-16 on Windows).

#include <filesystem>
#include <string>
#include <string_view>

namespace nivolt {

std::filesystem::path utf8_path(std::string_view text);

// The path as UTF-8 text, for messages and for the files that record paths.
std::string path_text(const std::filesystem::path& path);

}  // namespace nivolt

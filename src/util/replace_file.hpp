#pragma once
// Writes a file so that it is never seen half-written: the text goes into a temporary
// file beside it, which then takes the file's place in one step.

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace nivolt {

// The temporary file used for `path`.
std::filesystem::path temporary_beside(const std::filesystem::path& path);

// On failure the old file (if any) is left as it was and the temporary one is removed.
// Errors are "{path}: {error}", naming `path` even when its temporary file failed.
std::expected<void, std::string> replace_file(const std::filesystem::path& path, std::string_view text);

// Whether replace_file could write there: the temporary file is made and removed again.
std::expected<void, std::string> check_replaceable(const std::filesystem::path& path);

}  // namespace nivolt

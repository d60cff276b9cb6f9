#pragma once
// Paths are UTF-8 text inside the program. These are the only conversions
// between that text and a path, so a name with non-ASCII letters reaches the
// system intact (as UTF-16 on Windows).

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace nivolt {

// Text that is not valid UTF-8 reaches a Windows path with U+FFFD in its place.
std::filesystem::path utf8_path(std::string_view text);

// An optional text as an optional path.
std::optional<std::filesystem::path> as_path(const std::optional<std::string>& text);

// The path as UTF-8 text, for messages and for the files that record paths. A Windows name that
// is not valid UTF-16 (an unpaired surrogate) shows U+FFFD in its place; elsewhere a name's bytes
// are given as they are.
std::string path_text(const std::filesystem::path& path);

// The same, but none for a Windows name that is not valid UTF-16, which no text can name.
std::optional<std::string> exact_path_text(const std::filesystem::path& path);

// The path in the form the system's own file calls take. On Windows a path too long for
// the old length limit is made absolute and given the "\\?\" prefix ("\\?\UNC\" for a
// network share), under which the system takes paths of any length; elsewhere, and for
// shorter paths and devices, the path is returned as it is.
std::filesystem::path native_path(const std::filesystem::path& path);

// A path given in the "\\?\" form, in its plain form (other paths as they are).
std::filesystem::path without_long_path_prefix(const std::filesystem::path& path);

// Whether the path names a device rather than a file: on Windows NUL, CON, COM1 and the others
// the system reserves, and "\\.\" paths. Elsewhere devices are files (/dev/null), so never.
bool names_a_device(const std::filesystem::path& path);

}  // namespace nivolt

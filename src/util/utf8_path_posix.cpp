/*
 * Names are plain bytes here, so text and paths pass through unchanged and without a UTF-8 check.
 * Hence exact_path_text() always has a value and no path counts as a device.
 */
#include "util/utf8_path.hpp"

namespace nivolt {

std::filesystem::path utf8_path(std::string_view text) { return std::filesystem::path(text); }

std::string path_text(const std::filesystem::path& path) { return path.native(); }

std::optional<std::string> exact_path_text(const std::filesystem::path& path) { return path.native(); }

std::filesystem::path native_path(const std::filesystem::path& path) { return path; }

std::filesystem::path without_long_path_prefix(const std::filesystem::path& path) { return path; }

bool names_a_device(const std::filesystem::path&) { return false; }

}  // namespace nivolt

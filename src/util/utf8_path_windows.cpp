#include "util/utf8_path.hpp"

#include <windows.h>

#include <string>
#include <system_error>

#include "util/utf16.hpp"

namespace nivolt {

namespace {

// Folders must leave room for a file name of 8.3 characters within the old limit of 260.
constexpr std::size_t longest_plain_path = 247;

constexpr std::wstring_view long_prefix = L"\\\\?\\";
constexpr std::wstring_view long_unc_prefix = L"\\\\?\\UNC\\";
constexpr std::wstring_view device_prefix = L"\\\\.\\";

bool is_separator(wchar_t c) { return c == L'\\' || c == L'/'; }

// Under the prefix the system no longer reads "/" as a separator nor resolves "." and
// "..", so the path is made whole first: with its drive, from the root, normalised.
std::filesystem::path whole_path(const std::filesystem::path& path) {
  std::error_code error;
  std::filesystem::path whole = path;
  if (!whole.has_root_directory()) whole = std::filesystem::current_path(error) / whole;
  if (!whole.has_root_name()) whole = std::filesystem::current_path(error).root_name() / whole;
  return whole.lexically_normal().make_preferred();
}

}  // namespace

std::filesystem::path utf8_path(std::string_view text) { return std::filesystem::path(utf16_from_utf8(text)); }

std::string path_text(const std::filesystem::path& path) { return utf8_from_utf16_lossy(path.native()); }

std::optional<std::string> exact_path_text(const std::filesystem::path& path) {
  auto text = utf8_from_utf16(path.native());
  if (!text) return std::nullopt;
  return std::move(*text);
}

bool names_a_device(const std::filesystem::path& path) {
  const std::wstring& given = path.native();
  if (given.starts_with(device_prefix)) return true;
  if (given.empty() || given.starts_with(long_prefix)) return false;
  // The system's own rule, which differs between its versions ("nul.txt" is the device NUL
  // on some): the full form of a device's name is its "\\.\" path.
  wchar_t full[64];
  const DWORD length = GetFullPathNameW(given.c_str(), static_cast<DWORD>(std::size(full)), full, nullptr);
  return length > 0 && length < std::size(full) && std::wstring_view(full, length).starts_with(device_prefix);
}

std::filesystem::path without_long_path_prefix(const std::filesystem::path& path) {
  const std::wstring& given = path.native();
  if (given.starts_with(long_unc_prefix)) return L"\\\\" + given.substr(long_unc_prefix.size());
  if (given.starts_with(long_prefix)) return given.substr(long_prefix.size());
  return path;
}

std::filesystem::path native_path(const std::filesystem::path& path) {
  const std::wstring& given = path.native();
  if (given.starts_with(long_prefix) || given.starts_with(device_prefix)) return path;
  if (given.size() > 2 && is_separator(given[0]) && is_separator(given[1]) && !is_separator(given[2])) {
    if (given.size() <= longest_plain_path) return path;
    const std::filesystem::path share = std::filesystem::path(given.substr(2)).lexically_normal().make_preferred();
    return std::wstring(long_unc_prefix) + share.native();
  }
  // The limit holds for the whole path, so a short relative path may exceed it too.
  if (path.has_root_name() && path.has_root_directory() && given.size() <= longest_plain_path) return path;
  // A device keeps its name: under the prefix "NUL" would be a file of that name.
  if (names_a_device(path)) return path;
  const std::wstring whole = whole_path(path).native();
  if (whole.size() <= longest_plain_path) return path;
  if (whole.size() >= 3 && whole[1] == L':' && whole[2] == L'\\') return std::wstring(long_prefix) + whole;
  return path;
}

}  // namespace nivolt

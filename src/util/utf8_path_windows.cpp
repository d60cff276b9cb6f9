#include "util/utf8_path.hpp"

#include <string>
#include <system_error>

namespace nivolt {

namespace {

// Folders must leave room for a file name of 8.3 characters within the old limit of 260.
constexpr std::size_t longest_plain_path = 247;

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

std::filesystem::path native_path(const std::filesystem::path& path) {
  const std::wstring& given = path.native();
  if (given.starts_with(L"\\\\?\\") || given.starts_with(L"\\\\.\\")) return path;
  if (given.size() > 2 && is_separator(given[0]) && is_separator(given[1]) && !is_separator(given[2])) {
    if (given.size() <= longest_plain_path) return path;
    const std::filesystem::path share = std::filesystem::path(given.substr(2)).lexically_normal().make_preferred();
    return L"\\\\?\\UNC\\" + share.native();
  }
  // The limit holds for the whole path, so a short relative path may exceed it too.
  if (path.has_root_name() && path.has_root_directory() && given.size() <= longest_plain_path) return path;
  const std::wstring whole = whole_path(path).native();
  if (whole.size() <= longest_plain_path) return path;
  if (whole.size() >= 3 && whole[1] == L':' && whole[2] == L'\\') return L"\\\\?\\" + whole;
  return path;
}

}  // namespace nivolt

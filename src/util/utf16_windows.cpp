/*
 * Each conversion calls the system twice, first without an output buffer to learn the length, then
 * again to fill a string of exactly that size.
 */
#include "util/utf16.hpp"

#include <windows.h>

namespace nivolt {

namespace {

// The flags decide what an unpaired surrogate does: with WC_ERR_INVALID_CHARS the call fails and
// the result is empty, with 0 it is replaced.
std::string narrow(std::wstring_view text, DWORD flags) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int length = WideCharToMultiByte(CP_UTF8, flags, text.data(), size, nullptr, 0, nullptr, nullptr);
  if (length <= 0) return {};
  std::string narrow_text(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, flags, text.data(), size, narrow_text.data(), length, nullptr, nullptr);
  return narrow_text;
}

}  // namespace

std::wstring utf16_from_utf8(std::string_view text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
  return wide;
}

std::expected<std::string, std::string> utf8_from_utf16(std::wstring_view text) {
  std::string narrow_text = narrow(text, WC_ERR_INVALID_CHARS);
  // narrow() returns an empty string both for empty input and for failure, so only an empty result
  // from non-empty text is an error.
  if (narrow_text.empty() && !text.empty()) return std::unexpected(std::string("not valid UTF-16"));
  return narrow_text;
}

std::string utf8_from_utf16_lossy(std::wstring_view text) { return narrow(text, 0); }

}  // namespace nivolt

#pragma once
// UTF-8 <-> UTF-16 for the system's wide calls (Windows only).

#include <expected>
#include <string>
#include <string_view>

namespace nivolt {

// Invalid UTF-8 becomes U+FFFD.
std::wstring utf16_from_utf8(std::string_view text);

// Fails on text that is not valid UTF-16 (an unpaired surrogate).
std::expected<std::string, std::string> utf8_from_utf16(std::wstring_view text);

// Unpaired surrogates become U+FFFD.
std::string utf8_from_utf16_lossy(std::wstring_view text);

}  // namespace nivolt

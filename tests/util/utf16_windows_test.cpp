/*
 * Checks the conversions between UTF-8 and Windows wide strings in both directions, including wide
 * text that has no valid UTF-8 form.
 */
#include "util/utf16.hpp"

#include <gtest/gtest.h>

namespace nivolt {
namespace {

TEST(Utf16, RoundTripsEveryPlane) {
  const std::string text = "a é Χ 雪 \xF0\x9F\x8E\xBF";
  const std::wstring wide = utf16_from_utf8(text);
  EXPECT_EQ(wide, L"a \u00e9 \u03a7 \u96ea \U0001F3BF");
  EXPECT_EQ(utf8_from_utf16(wide), text);
  EXPECT_EQ(utf16_from_utf8(""), L"");
}

TEST(Utf16, AnUnpairedSurrogateIsNotText) {
  const std::wstring broken{L'a', static_cast<wchar_t>(0xD800), L'b'};
  EXPECT_FALSE(utf8_from_utf16(broken));
  // The lone surrogate becomes U+FFFD, bytes EF BF BD. The literal is split so that the b is not
  // read as one more hex digit.
  EXPECT_EQ(utf8_from_utf16_lossy(broken),
            "a\xEF\xBF\xBD"
            "b");
}

}  // namespace
}  // namespace nivolt

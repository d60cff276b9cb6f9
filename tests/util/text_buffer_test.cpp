#include "util/text_buffer.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace nivolt {
namespace {

// Pieces of every kind, enough of them to fill the local buffer many times over, and one text
// longer than the buffer: the string gets them all, in order, whatever the boundaries.
TEST(TextBuffer, PiecesReachTheStringInOrderAcrossFlushes) {
  const std::string long_text(10'000, 'x');
  std::string text = "kept ";
  std::string expected = text;
  {
    TextBuffer out(text);
    for (int k = 0; k < 600; ++k) {
      out.number(std::numeric_limits<std::int64_t>::min());
      out.letter(',');
      out.number(std::numeric_limits<std::uint64_t>::max());
      out.number(std::int16_t{-1});
      out.boolean(k % 2 == 0);
      out.hex(0x6c0, 4);
      out.hex(0xff, 2);
      out.text("|");
      out.literal("<>");
      expected += fmt::format("{},{}{}{}{:#06x}{:#04x}|<>", std::numeric_limits<std::int64_t>::min(),
                              std::numeric_limits<std::uint64_t>::max(), -1, k % 2 == 0, 0x6c0, 0xff);
      if (k == 300) {
        out.text(long_text);
        expected += long_text;
      }
    }
  }
  EXPECT_EQ(text, expected);
}

// Every count of digits, at both ends, for each width and sign the lines use.
TEST(TextBuffer, NumbersAtEveryDigitCountMatchFmt) {
  std::string text;
  std::string expected;
  {
    TextBuffer out(text);
    std::uint64_t power = 1;
    for (int digits = 1; digits <= 20; ++digits) {
      for (const std::uint64_t value : {power - 1, power, power + 1, 2 * power, 5 * power - 1}) {
        out.number(value);
        out.letter(' ');
        out.number(static_cast<std::uint32_t>(value));
        out.letter(' ');
        out.number(static_cast<std::int32_t>(value));
        out.letter(' ');
        out.number(static_cast<std::int16_t>(value));
        out.letter(' ');
        out.number(-static_cast<std::int64_t>(value));
        out.letter('\n');
        expected +=
            fmt::format("{} {} {} {} {}\n", value, static_cast<std::uint32_t>(value), static_cast<std::int32_t>(value),
                        static_cast<std::int16_t>(value), -static_cast<std::int64_t>(value));
      }
      if (digits < 20) power *= 10;
    }
    out.number(std::numeric_limits<std::int32_t>::min());
    out.number(std::numeric_limits<std::int16_t>::min());
    out.number(std::numeric_limits<std::uint16_t>::max());
    expected += fmt::format("{}{}{}", std::numeric_limits<std::int32_t>::min(),
                            std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::uint16_t>::max());
  }
  EXPECT_EQ(text, expected);
}

}  // namespace
}  // namespace nivolt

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

}  // namespace
}  // namespace nivolt

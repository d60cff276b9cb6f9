/*
 * Reads masked sprites from a segment and draws them onto a strip, clipped on all four sides.
 * read_sprite checks the header and the room for both planes before copying them, so the sprite
 * does not depend on the segment afterwards. masked_blit works out the visible columns and the
 * first visible row before its loops, and stops at the strip's last row.
 */
#include "render/masked_blit.hpp"

#include <algorithm>

namespace nivolt {

namespace {

constexpr int max_strict_height = 64;
constexpr int max_width = 32;

bool header_accepted(int height, int width, SpriteRead rule) {
  if (height < 1 || width < 1 || width > max_width) return false;
  return rule == SpriteRead::loose || height <= max_strict_height;
}

// The sprite's byte columns k (left to right as stored) that land on the strip, first to end.
struct SpriteColumns {
  std::int64_t first = 0;
  std::int64_t end = 0;
};

// Gives the k whose target column is inside the strip. On a strip at least 3 bytes wide, x = -2
// and width 5 give k = 2 to 4 unmirrored, and k = 0 to 2 mirrored, landing on columns 2, 1, 0. A
// sprite wholly off the strip gives end <= first, so the blit's column loop does not run.
SpriteColumns columns_on_strip(int x, int width, bool mirror) {
  constexpr auto strip_end = static_cast<std::int64_t>(strip_row_bytes);
  // Mirrored, column k lands at x + width - 1 - k.
  const std::int64_t left = mirror ? std::int64_t{x} + width - strip_end : -std::int64_t{x};
  const std::int64_t right = mirror ? std::int64_t{x} + width : strip_end - x;
  return {std::max<std::int64_t>(left, 0), std::min<std::int64_t>(right, width)};
}

}  // namespace

std::optional<Sprite> read_sprite(ByteView segment, std::size_t offset, SpriteRead rule) {
  const auto height = read_u8(segment, offset);
  const auto width = read_u8(segment, offset + 1);
  if (!height || !width || !header_accepted(*height, *width, rule)) return std::nullopt;
  const std::size_t plane = std::size_t{*height} * *width;
  if (!in_bounds(segment, offset, 2 + 2 * plane)) return std::nullopt;
  const auto mask = segment.subspan(offset + 2, plane);
  const auto image = segment.subspan(offset + 2 + plane, plane);
  return Sprite{*height, *width, Bytes(mask.begin(), mask.end()), Bytes(image.begin(), image.end())};
}

void masked_blit(Strip& strip, const Sprite& sprite, int x, int y, bool mirror, int clip) {
  const std::size_t plane = static_cast<std::size_t>(std::max(sprite.height, 0)) * std::max(sprite.width, 0);
  if (sprite.mask.size() < plane || sprite.image.size() < plane) return;
  // Wide arithmetic: positions come from game variables and may be anywhere.
  const std::int64_t c = std::max(clip, 0);
  // With y = 20, height 10 and clip 3 the top is 13 and 7 rows remain, for strip rows 13 to 19.
  const std::int64_t top = std::int64_t{y} - sprite.height + c;
  // A negative top skips that many sprite rows: top -2 starts with sprite row 2 on strip row 0.
  const std::int64_t skip = std::max<std::int64_t>(0, -top);
  const std::int64_t first = std::max<std::int64_t>(top, 0);
  const std::int64_t rows = sprite.height - c - skip;
  const SpriteColumns on_strip = columns_on_strip(x, sprite.width, mirror);
  for (std::int64_t n = 0; n < rows; ++n) {
    const std::int64_t row = first + n;
    if (row >= static_cast<std::int64_t>(strip_rows)) break;
    const std::size_t source_row = static_cast<std::size_t>(skip + n) * sprite.width;
    for (std::int64_t k = on_strip.first; k < on_strip.end; ++k) {
      const std::int64_t column = mirror ? std::int64_t{x} + sprite.width - 1 - k : std::int64_t{x} + k;
      const std::size_t at = source_row + static_cast<std::size_t>(k);
      std::uint8_t mask = sprite.mask[at];
      std::uint8_t image = sprite.image[at];
      // Reversing the columns alone would leave the four pixels inside each byte in their old
      // order.
      if (mirror) {
        mask = reverse_pixels(mask);
        image = reverse_pixels(image);
      }
      std::uint8_t& dest = strip[static_cast<std::size_t>(row) * strip_row_bytes + static_cast<std::size_t>(column)];
      dest = static_cast<std::uint8_t>((mask & dest) | image);
    }
  }
}

}  // namespace nivolt

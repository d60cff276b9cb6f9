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
  const std::int64_t top = std::int64_t{y} - sprite.height + c;
  const std::int64_t skip = std::max<std::int64_t>(0, -top);
  const std::int64_t first = std::max<std::int64_t>(top, 0);
  const std::int64_t rows = sprite.height - c - skip;
  for (std::int64_t n = 0; n < rows; ++n) {
    const std::int64_t row = first + n;
    if (row >= static_cast<std::int64_t>(strip_rows)) break;
    const std::size_t source_row = static_cast<std::size_t>(skip + n) * sprite.width;
    for (int k = 0; k < sprite.width; ++k) {
      const std::int64_t column = mirror ? std::int64_t{x} + sprite.width - 1 - k : std::int64_t{x} + k;
      if (column < 0 || column >= static_cast<std::int64_t>(strip_row_bytes)) continue;
      std::uint8_t mask = sprite.mask[source_row + k];
      std::uint8_t image = sprite.image[source_row + k];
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

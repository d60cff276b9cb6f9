/*
 * Paints the selector's pictures and cursor box into a strip that packs four pixels to a byte.
 * Each picture is read from the segment and checked before the strip is touched, so a false result
 * leaves the strip as it was. The cursor box takes two steps: cursor_rect fetches its numbers and
 * draw_cursor_rect blackens its edges. The box belongs last, since an island picture painted later
 * would overwrite it.
 */
#include "render/selector_strip.hpp"

#include "originals/segment_layout.hpp"
#include "render/chrome_pictures.hpp"
#include "render/vantor_draw.hpp"

namespace nivolt {

namespace {

constexpr std::int64_t island_bottom_row = 51;  // the row below the island picture's last row
constexpr std::int64_t island_column = 11;

constexpr std::uint8_t black = 0x00;
// The leftmost pixel sits in the top two bits, so an AND with 0x3F blackens it and keeps the other
// three.
constexpr std::uint8_t keep_all_but_leftmost_pixel = 0x3F;
constexpr std::uint8_t keep_all_but_rightmost_pixel = 0xFC;

void and_byte(Strip& strip, std::int64_t row, std::int64_t column, std::uint8_t keep) {
  // Row and column are checked apart: column 44 of row 3 would otherwise become byte 176, the
  // first of row 4.
  if (row < 0 || row >= static_cast<std::int64_t>(strip_rows)) return;
  if (column < 0 || column >= static_cast<std::int64_t>(strip_row_bytes)) return;
  strip[static_cast<std::size_t>(row) * strip_row_bytes + static_cast<std::size_t>(column)] &= keep;
}

void black_row(Strip& strip, std::int64_t row, std::int64_t left, int width) {
  for (int k = 0; k < width; ++k) and_byte(strip, row, left + k, black);
}

}  // namespace

std::optional<Sprite> read_translated_sprite(ByteView segment, std::size_t offset) {
  // Checked before the cast, which would turn 0x10010 into 0x0010 and read some other sprite.
  if (offset > 0xFFFF) return std::nullopt;
  return read_bank_sprite(segment, segment, static_cast<std::uint16_t>(offset));
}

bool paint_option_picture(Strip& strip, ByteView segment, std::size_t offset, OptionPicture kind, int x, int y) {
  const auto sprite = kind == OptionPicture::masked ? read_sprite(segment, offset, SpriteRead::strict)
                                                    : read_translated_sprite(segment, offset);
  if (!sprite) return false;
  masked_blit(strip, *sprite, x, y, kind == OptionPicture::translated_mirrored, 0);
  return true;
}

bool paint_island_picture(Strip& strip, ByteView segment, std::size_t offset) {
  const auto picture = opaque_picture(segment, offset);
  if (!picture) return false;
  // A height of 40 puts the top on row 11; a height of 60 gives -9, and the first nine picture
  // rows are skipped.
  const std::int64_t top = island_bottom_row - static_cast<std::int64_t>(picture->height);
  for (std::size_t m = 0; m < picture->height; ++m) {
    const std::int64_t row = top + static_cast<std::int64_t>(m);
    if (row < 0 || row >= static_cast<std::int64_t>(strip_rows)) continue;
    for (std::size_t k = 0; k < picture->width; ++k) {
      const std::int64_t column = island_column + static_cast<std::int64_t>(k);
      if (column >= static_cast<std::int64_t>(strip_row_bytes)) break;
      strip[static_cast<std::size_t>(row) * strip_row_bytes + static_cast<std::size_t>(column)] =
          picture->image[m * picture->width + k];
    }
  }
  return true;
}

std::optional<CursorRect> cursor_rect(ByteView segment, std::uint8_t zone) {
  // Zone z's four bytes: width and top at entries z, z + 1 of one table; height and left + 2
  // at entries z, z + 1 of the other.
  const auto width = read_u8(segment, ds::cursor_zone_widths.entry(zone));
  // The sum is an int, so zone 255 gives 256 here and not 0.
  const auto top = read_u8(segment, ds::cursor_zone_widths.entry(zone + 1));
  const auto height = read_u8(segment, ds::cursor_zone_heights.entry(zone));
  const auto column = read_u8(segment, ds::cursor_zone_heights.entry(zone + 1));
  if (!width || !top || !height || !column) return std::nullopt;
  return CursorRect{*width, *top, *height, int{*column} - 2};
}

void draw_cursor_rect(Strip& strip, const CursorRect& rect) {
  const std::int64_t top = rect.top;
  // With top 10 and height 5 the bottom is row 14, and the sides fill rows 11 to 13.
  const std::int64_t bottom = top + rect.height - 1;
  const std::int64_t left = rect.left;
  const std::int64_t right = left + rect.width - 1;
  black_row(strip, top, left, rect.width);
  black_row(strip, bottom, left, rect.width);
  for (std::int64_t row = top + 1; row < bottom; ++row) {
    and_byte(strip, row, left, keep_all_but_leftmost_pixel);
    and_byte(strip, row, right, keep_all_but_rightmost_pixel);
  }
}

}  // namespace nivolt

/*
 * Reads panel pictures out of a segment and copies byte rows into the packed frame. The readers
 * share one parser, told whether to expect one plane or two. It returns views into the segment
 * rather than copies, so a picture is usable only while those bytes stay alive.
 */
#include "render/chrome_pictures.hpp"

namespace nivolt {

namespace {

std::optional<PanelPicture> picture(ByteView segment, std::size_t offset, std::size_t planes) {
  const auto height = read_u8(segment, offset);
  const auto width = read_u8(segment, offset + 1);
  if (!height || !width) return std::nullopt;
  const std::size_t plane = std::size_t{*height} * *width;
  if (!in_bounds(segment, offset + 2, planes * plane)) return std::nullopt;
  // The image is the last plane: for 10 rows of 11 bytes it starts at offset + 2 when opaque and
  // at offset + 112 when masked, after the 110 mask bytes.
  PanelPicture result{*height, *width, {}, segment.subspan(offset + 2 + (planes - 1) * plane, plane)};
  if (planes == 2) result.mask = segment.subspan(offset + 2, plane);
  return result;
}

}  // namespace

std::optional<PanelPicture> opaque_picture(ByteView segment, std::size_t offset) { return picture(segment, offset, 1); }

std::optional<PanelPicture> masked_picture(ByteView segment, std::size_t offset) { return picture(segment, offset, 2); }

std::optional<PanelPicture> opaque_picture_at(ByteView segment, std::size_t pointer) {
  const auto offset = read_u16(segment, pointer);
  if (!offset) return std::nullopt;
  return opaque_picture(segment, *offset);
}

void copy_to_packed(PackedFrame& packed, ByteView rows, std::size_t width, std::int32_t row, std::int32_t column) {
  if (width == 0) return;
  // Bytes left over after the last full row are ignored.
  for (std::size_t r = 0; r < rows.size() / width; ++r) {
    const std::int64_t y = std::int64_t{row} + static_cast<std::int64_t>(r);
    if (y < 0 || y >= static_cast<std::int64_t>(frame_height)) continue;
    for (std::size_t c = 0; c < width; ++c) {
      const std::int64_t x = std::int64_t{column} + static_cast<std::int64_t>(c);
      if (x < 0 || x >= static_cast<std::int64_t>(packed_row_bytes)) continue;
      packed[static_cast<std::size_t>(y) * packed_row_bytes + static_cast<std::size_t>(x)] = rows[r * width + c];
    }
  }
}

}  // namespace nivolt

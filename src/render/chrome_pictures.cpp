#include "render/chrome_pictures.hpp"

#include <algorithm>

namespace nivolt {

namespace {

std::optional<PanelPicture> picture(ByteView segment, std::size_t offset, std::size_t planes) {
  const auto height = read_u8(segment, offset);
  const auto width = read_u8(segment, offset + 1);
  if (!height || !width) return std::nullopt;
  const std::size_t plane = std::size_t{*height} * *width;
  if (!in_bounds(segment, offset + 2, planes * plane)) return std::nullopt;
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
  // The picture's columns that land on the screen, the same for every row.
  const std::int64_t left = column;
  const std::int64_t first = std::max<std::int64_t>(0, -left);
  const std::int64_t end = std::min<std::int64_t>(static_cast<std::int64_t>(width),
                                                  static_cast<std::int64_t>(packed_row_bytes) - left);
  if (first >= end) return;
  for (std::size_t r = 0; r < rows.size() / width; ++r) {
    const std::int64_t y = std::int64_t{row} + static_cast<std::int64_t>(r);
    if (y < 0 || y >= static_cast<std::int64_t>(frame_height)) continue;
    const ByteView on_screen = slice(rows, r * width + static_cast<std::size_t>(first), static_cast<std::size_t>(end - first));
    std::ranges::copy(on_screen, packed.begin() + (y * static_cast<std::int64_t>(packed_row_bytes) + left + first));
  }
}

}  // namespace nivolt

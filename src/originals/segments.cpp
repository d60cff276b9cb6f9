/*
 * Copies two fixed-size windows out of an executable image into buffers of their own, so a result
 * does not depend on the image afterwards. A short image is handled differently for each: the data
 * window must lie wholly inside it, while the art window may run past its end. Failures come back
 * as message text from the two helpers.
 */
#include "originals/segments.hpp"

#include <algorithm>

#include <fmt/format.h>

namespace nivolt {

std::string short_for_data_segment_message(DataSegmentUse use, std::size_t image_length) {
  switch (use) {
    case DataSegmentUse::world:
      return fmt::format("vantor.exe is {} bytes, too short for a 64 KB data segment", image_length);
    case DataSegmentUse::terrain_masks:
      return "vantor.exe is too short for a 64 KB data segment";
    case DataSegmentUse::round_setup:
      return "vantor.exe too short for a 64 KB data segment";
  }
  // Reached only when the value matches no enumerator, since every case above returns.
  return "vantor.exe is too short for a 64 KB data segment";
}

std::string short_for_art_segment_message(std::size_t image_length) {
  return fmt::format("vantor.exe is {} bytes, too short for the art segment at {:#x}", image_length,
                     art_segment_offset);
}

std::expected<DataSegment, std::string> data_segment(ByteView image, DataSegmentUse use) {
  if (!in_bounds(image, data_segment_offset, segment_size)) {
    return std::unexpected(short_for_data_segment_message(use, image.size()));
  }
  const ByteView window = image.subspan(data_segment_offset, segment_size);
  return DataSegment{Bytes(window.begin(), window.end())};
}

std::expected<ArtSegment, std::string> art_segment(ByteView image) {
  if (image.size() <= art_segment_offset) return std::unexpected(short_for_art_segment_message(image.size()));
  const ByteView present = slice(image, art_segment_offset, segment_size);
  ArtSegment segment;
  segment.bytes.reserve(segment_size);
  segment.bytes.assign(present.begin(), present.end());
  // An image that ends 100 bytes into the window gives 100 copied bytes followed by 65,436 zeros.
  segment.bytes.resize(segment_size, 0);
  return segment;
}

}  // namespace nivolt

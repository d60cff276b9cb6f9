#pragma once
// The two 64 KB windows cut out of the main executable's bytes: the data segment (the
// game's tables and the initial values of its variables) and the art segment (its graphics).

#include <cstddef>
#include <expected>
#include <string>

#include "originals/segment_layout.hpp"
#include "util/bytes.hpp"

namespace nivolt {

// 65,536 bytes, addressed by 16-bit offsets; from vantor.exe or from a dump of the
// running game. Each consumer keeps its own copy.
struct DataSegment {
  Bytes bytes;  // always segment_size bytes
};

// 65,536 bytes of graphics; the part past the end of vantor.exe reads as zero.
struct ArtSegment {
  Bytes bytes;  // always segment_size bytes
};

// Each operation that needs the data segment words a short executable its own way.
enum class DataSegmentUse { world, terrain_masks, round_setup };

std::string short_for_data_segment_message(DataSegmentUse use, std::size_t image_length);
std::string short_for_art_segment_message(std::size_t image_length);

// The segment_size bytes from data_segment_offset; an image that ends before them has none.
std::expected<DataSegment, std::string> data_segment(ByteView image, DataSegmentUse use);

// The image's bytes from art_segment_offset, as many as there are up to segment_size, then
// zeros; an image that ends at or before art_segment_offset has none.
std::expected<ArtSegment, std::string> art_segment(ByteView image);

}  // namespace nivolt

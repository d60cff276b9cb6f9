#pragma once
// Building a file region by region. Every write names the region it belongs to and is checked
// against it: a write past the region's end, or one that would change a byte some region has
// already placed, is a fault of the generator and throws std::logic_error. So regions that share
// bytes by design must agree on them, and the first region to place a byte decides it.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "sandbox/regions.hpp"
#include "util/bytes.hpp"

namespace nivolt::sandbox {

struct Image {
  std::string_view file_name;
  Bytes bytes;
  std::vector<bool> placed;
};

Image make_image(std::string_view file_name, std::size_t size);

// One region's window into an image; offsets passed to the put functions count from the region's
// start.
struct Placement {
  Image* image;
  const Region* region;
};

Placement place(Image& image, std::string_view region_name);

void put_u8(const Placement& at, std::size_t offset, std::uint8_t value);
void put_u16(const Placement& at, std::size_t offset, std::uint16_t value);
void put_bytes(const Placement& at, std::size_t offset, ByteView bytes);
void put_words(const Placement& at, std::size_t offset, std::span<const std::uint16_t> words);

// The offset, in the region's own window (data segment, intro data, ..), of a place in the region.
std::uint16_t window_offset(const Placement& at, std::size_t offset);

// A region handed out piece by piece, for data that may lie anywhere (sprites, masks, pictures).
struct Pool {
  Placement placement;
  std::size_t used = 0;
};

Pool make_pool(Image& image, std::string_view region_name);

// Places the bytes at the pool's next free place and gives their window offset.
std::uint16_t append(Pool& pool, ByteView bytes);

// A DOS program's MZ header (32 paragraphs, no relocations) for a file of that size.
void place_mz_header(Image& image, std::string_view region_name, std::size_t file_size);

}  // namespace nivolt::sandbox

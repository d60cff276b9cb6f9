/*
 * Fills game files in memory, region by region, with a check on every byte. make_image gives a
 * zeroed file with nothing marked as placed, place ties a named region to it, and the put
 * functions write at offsets counted from that region's start. They all end in put_byte, which
 * throws on a write outside the region or the file. Placements and pools point to the image, so it
 * must outlive them and not be moved meanwhile.
 */
#include "sandbox/image_builder.hpp"

#include <stdexcept>

#include <fmt/format.h>

namespace nivolt::sandbox {
namespace {

[[noreturn]] void fault(const Placement& at, std::string_view what) {
  throw std::logic_error(fmt::format("sandbox: {} region \"{}\": {}", at.image->file_name, at.region->name, what));
}

void put_byte(const Placement& at, std::size_t offset, std::uint8_t value) {
  if (offset >= at.region->size) fault(at, fmt::format("write at +{} runs past its {} bytes", offset, at.region->size));
  const std::size_t file_at = file_offset(*at.region) + offset;
  Image& image = *at.image;
  if (file_at >= image.bytes.size()) fault(at, fmt::format("file offset {:#x} is past the file's end", file_at));
  // A byte may be written twice, for instance by overlapping regions, as long as both writes
  // agree. The placed flag tells a zero that was written from one that was never touched.
  if (image.placed[file_at] && image.bytes[file_at] != value) {
    fault(at,
          fmt::format("file offset {:#x} already holds {:#04x}, not {:#04x}", file_at, image.bytes[file_at], value));
  }
  image.bytes[file_at] = value;
  image.placed[file_at] = true;
}

}  // namespace

Image make_image(std::string_view file_name, std::size_t size) {
  return Image{file_name, Bytes(size, 0), std::vector<bool>(size, false)};
}

Placement place(Image& image, std::string_view region_name) {
  const Region& r = region(region_name);
  if (file_of(r.area) != image.file_name) {
    throw std::logic_error(fmt::format("sandbox: region \"{}\" is not part of {}", r.name, image.file_name));
  }
  return Placement{&image, &r};
}

void put_u8(const Placement& at, std::size_t offset, std::uint8_t value) { put_byte(at, offset, value); }

void put_u16(const Placement& at, std::size_t offset, std::uint16_t value) {
  // Low byte first, as x86 reads words: 0x1234 is stored as 34 12.
  put_byte(at, offset, static_cast<std::uint8_t>(value & 0xFF));
  put_byte(at, offset + 1, static_cast<std::uint8_t>(value >> 8));
}

void put_bytes(const Placement& at, std::size_t offset, ByteView bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) put_byte(at, offset + i, bytes[i]);
}

void put_words(const Placement& at, std::size_t offset, std::span<const std::uint16_t> words) {
  for (std::size_t i = 0; i < words.size(); ++i) put_u16(at, offset + 2 * i, words[i]);
}

std::uint16_t window_offset(const Placement& at, std::size_t offset) {
  // Counts from the region's own offset, not from its position in the file; the cast keeps only
  // the low 16 bits.
  return static_cast<std::uint16_t>(at.region->offset + offset);
}

Pool make_pool(Image& image, std::string_view region_name) { return Pool{place(image, region_name), 0}; }

// Lays data end to end and returns where this piece starts, ready for a pointer table. used moves
// on only after the write, so a write that throws leaves it unchanged.
std::uint16_t append(Pool& pool, ByteView bytes) {
  const std::size_t at = pool.used;
  put_bytes(pool.placement, at, bytes);
  pool.used += bytes.size();
  return window_offset(pool.placement, at);
}

void place_mz_header(Image& image, std::string_view region_name, std::size_t file_size) {
  const Placement header = place(image, region_name);
  put_u8(header, 0, 'M');
  put_u8(header, 1, 'Z');
  // A file of 1,000 bytes gives 1000 % 512 = 488 here and (1000 + 511) / 512 = 2 pages below. An
  // exact multiple of 512 gives 0, which in an MZ header means that the last page is full.
  put_u16(header, 2, static_cast<std::uint16_t>(file_size % 512));          // bytes in the last page
  put_u16(header, 4, static_cast<std::uint16_t>((file_size + 511) / 512));  // pages
  put_u16(header, 6, 0);                                                    // relocations
  // A paragraph is 16 bytes, so the header takes 32 * 16 = 512 bytes.
  put_u16(header, 8, 32);                                                   // header paragraphs
  put_u16(header, 10, 0x1000);                                              // extra paragraphs wanted
  put_u16(header, 12, 0xFFFF);
  put_u16(header, 0x18, 0x1C);  // where a relocation table would start
}

}  // namespace nivolt::sandbox

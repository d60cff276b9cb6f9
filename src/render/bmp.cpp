#include "render/bmp.hpp"

#include "util/files.hpp"

namespace nivolt {

namespace {

// 72 dots per inch.
constexpr std::uint32_t pixels_per_metre = 2835;

void write_header(MutableByteView file) {
  file[0] = 'B';
  file[1] = 'M';
  write_u32(file, 2, static_cast<std::uint32_t>(bmp_file_bytes));
  write_u32(file, 6, 0);
  write_u32(file, 10, static_cast<std::uint32_t>(bmp_header_bytes));
  write_u32(file, 14, 40);  // size of the information header
  write_u32(file, 18, static_cast<std::uint32_t>(frame_width));
  write_u32(file, 22, static_cast<std::uint32_t>(frame_height));  // positive: rows stored bottom-up
  write_u16(file, 26, 1);                                         // planes
  write_u16(file, 28, 24);                                        // bits per pixel
  write_u32(file, 30, 0);                                         // no compression
  write_u32(file, 34, static_cast<std::uint32_t>(bmp_pixel_bytes));
  write_u32(file, 38, pixels_per_metre);
  write_u32(file, 42, pixels_per_metre);
  write_u32(file, 46, 0);  // colours used
  write_u32(file, 50, 0);  // important colours
}

}  // namespace

Bytes build_bmp(const Frame& frame, const Palette& palette) {
  Bytes file(bmp_file_bytes, 0);
  write_header(file);
  std::size_t out = bmp_header_bytes;
  for (std::size_t row = frame_height; row-- > 0;) {
    for (std::size_t column = 0; column < frame_width; ++column) {
      const Rgb& colour = palette[frame[row * frame_width + column] & 3];
      file[out++] = colour.blue;
      file[out++] = colour.green;
      file[out++] = colour.red;
    }
  }
  return file;
}

std::expected<void, std::string> write_bmp(const std::filesystem::path& path, const Frame& frame,
                                           const Palette& palette) {
  return write_file(path, build_bmp(frame, palette));
}

}  // namespace nivolt

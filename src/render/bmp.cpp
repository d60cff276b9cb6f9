/*
 * Turns a frame of palette indices into a complete 24-bit BMP in memory. The work is done in
 * fill_bmp, which writes into a caller's buffer; build_bmp allocates one for it, and write_bmp
 * passes that result to the file writer.
 */
#include "render/bmp.hpp"

#include <array>
#include <cstring>

#include "util/files.hpp"

namespace nivolt {

namespace {

// 72 dots per inch.
constexpr std::uint32_t pixels_per_metre = 2835;

// Fields sit at fixed byte offsets: a 14-byte file header, then the 40-byte information header, 54
// bytes in all.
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

// Every byte of the buffer is written, so what a reused buffer held before does not matter. Rows
// go out without padding; BMP rows must be a multiple of four bytes long, so frame_width has to be
// a multiple of four.
void fill_bmp(std::span<std::uint8_t, bmp_file_bytes> file, const Frame& frame, const Palette& palette) {
  write_header(file);
  std::array<std::array<std::uint8_t, 3>, 4> stored{};  // each colour as the file stores it
  for (std::size_t k = 0; k < palette.size(); ++k) stored[k] = {palette[k].blue, palette[k].green, palette[k].red};
  std::uint8_t* out = file.data() + bmp_header_bytes;
  // The test comes before the decrement, so row runs from frame_height - 1 down to 0 without the
  // unsigned index wrapping in the body.
  for (std::size_t row = frame_height; row-- > 0;) {
    const std::uint8_t* pixel = frame.data() + row * frame_width;
    for (std::size_t column = 0; column < frame_width; ++column, out += 3) {
      std::memcpy(out, stored[pixel[column] & 3].data(), 3);
    }
  }
}

Bytes build_bmp(const Frame& frame, const Palette& palette) {
  Bytes file(bmp_file_bytes);
  fill_bmp(std::span<std::uint8_t, bmp_file_bytes>(file.data(), bmp_file_bytes), frame, palette);
  return file;
}

std::expected<void, std::string> write_bmp(const std::filesystem::path& path, const Frame& frame,
                                           const Palette& palette) {
  return write_file(path, build_bmp(frame, palette));
}

}  // namespace nivolt

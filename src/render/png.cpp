/*
 * Encodes pictures as PNG files in memory through libpng. Both builders describe their picture in
 * a PngLayout and hand it with the pixel bytes to encode_rows, which adds the row pointers and
 * calls encode for the libpng work. write_png builds the palette form of a frame and saves it,
 * putting the path in front of an encoding error.
 */
#include "render/png.hpp"

#include <png.h>

#include <algorithm>
#include <array>
#include <csetjmp>
#include <vector>

#include "util/files.hpp"
#include "util/utf8_path.hpp"

namespace nivolt {

namespace {

struct PngLayout {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  int bit_depth = 8;
  int colour_type = PNG_COLOR_TYPE_RGB;
  const png_color* colours = nullptr;  // indexed pictures only
  int colour_count = 0;
  png_bytepp rows = nullptr;
};

void append_to_bytes(png_structp png, png_bytep data, png_size_t length) {
  // libpng hands back the pointer given to png_set_write_fn, here the caller's output buffer. It
  // may call this many times for one file, so the data is appended.
  auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

// A real function is needed: given null, libpng falls back to its own flush, which treats the
// output pointer as a FILE.
void nothing_to_flush(png_structp) {}

// libpng reports failures by jumping back here, so nothing in this function may need
// a destructor: the rows and the output are owned by the caller.
bool encode(const PngLayout& layout, Bytes& out) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  // setjmp returns 0 at first and nonzero when libpng fails later, so this one branch cleans up
  // after a missing info struct and after a failed write. png and info are set before it, so the
  // cleanup still sees them after a jump.
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &out, append_to_bytes, nothing_to_flush);
  png_set_IHDR(png, info, layout.width, layout.height, layout.bit_depth, layout.colour_type, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (layout.colours != nullptr) png_set_PLTE(png, info, layout.colours, layout.colour_count);
  png_set_rows(png, info, layout.rows);
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

std::expected<Bytes, std::string> encode_rows(PngLayout layout, Bytes& pixels, std::size_t row_bytes) {
  std::vector<png_bytep> rows(layout.height);
  // Row 2 of an 80-byte-wide picture points at byte 160. The pointers refer to the caller's
  // pixels, which must stay in place until encode returns.
  for (std::size_t row = 0; row < rows.size(); ++row) rows[row] = pixels.data() + row * row_bytes;
  layout.rows = rows.data();
  Bytes out;
  if (!encode(layout, out)) return std::unexpected(std::string("the PNG encoder failed"));
  return out;
}

}  // namespace

std::expected<Bytes, std::string> build_png(const Frame& frame, const Palette& palette) {
  Bytes packed(packed_frame_bytes);
  const PackedFrame rows = pack_frame(frame);
  std::copy(rows.begin(), rows.end(), packed.begin());
  std::array<png_color, 4> colours{};
  for (std::size_t i = 0; i < colours.size(); ++i) {
    colours[i] = png_color{palette[i].red, palette[i].green, palette[i].blue};
  }
  // Depth 2 matches the packed frame: PNG also puts four such pixels in a byte with the leftmost
  // in the top bits, so the rows go in as they are.
  const PngLayout layout{.width = frame_width,
                         .height = frame_height,
                         .bit_depth = 2,
                         .colour_type = PNG_COLOR_TYPE_PALETTE,
                         .colours = colours.data(),
                         .colour_count = static_cast<int>(colours.size())};
  return encode_rows(layout, packed, packed_row_bytes);
}

std::expected<Bytes, std::string> build_rgba_png(std::uint32_t width, std::uint32_t height, ByteView rgba) {
  const std::size_t row_bytes = std::size_t{width} * 4;
  // The exact size matters because encode_rows makes its row pointers without checking the
  // buffer's length.
  if (width == 0 || height == 0 || rgba.size() != row_bytes * height) {
    return std::unexpected(std::string("an RGBA picture needs four bytes for each of its pixels"));
  }
  // Copied because libpng's row pointers are not const, while the caller's view is only for
  // reading.
  Bytes pixels(rgba.begin(), rgba.end());
  const PngLayout layout{.width = width, .height = height, .bit_depth = 8, .colour_type = PNG_COLOR_TYPE_RGBA};
  return encode_rows(layout, pixels, row_bytes);
}

std::expected<void, std::string> write_png(const std::filesystem::path& path, const Frame& frame,
                                           const Palette& palette) {
  const auto file = build_png(frame, palette);
  if (!file) return std::unexpected(path_text(path) + ": " + file.error());
  return write_file(path, *file);
}

}  // namespace nivolt

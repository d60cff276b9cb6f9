/*
 * Chooses between BMP and PNG for a frame's picture and makes the names for saved pictures.
 * Building takes the format from the caller, while writing takes it from the path's extension. The
 * encoding itself is passed on to the two formats' own functions, whose errors come back
 * unchanged.
 */
#include "render/picture_file.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

#include "render/bmp.hpp"
#include "render/png.hpp"
#include "util/utf8_path.hpp"

namespace nivolt {

std::optional<PictureFormat> picture_format_named(std::string_view word) {
  if (word == "bmp") return PictureFormat::bmp;
  if (word == "png") return PictureFormat::png;
  return std::nullopt;
}

PictureFormat picture_format_of(const std::filesystem::path& path) {
  std::string extension = path_text(path.extension());
  // The lambda takes an unsigned char because tolower is undefined for negative values other than
  // EOF, which non-ASCII bytes can be where char is signed.
  std::ranges::transform(extension, extension.begin(),
                         [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == ".png" ? PictureFormat::png : PictureFormat::bmp;
}

std::string_view picture_extension(PictureFormat format) { return format == PictureFormat::png ? ".png" : ".bmp"; }

std::expected<Bytes, std::string> build_picture(PictureFormat format, const Frame& frame, const Palette& palette) {
  if (format == PictureFormat::png) return build_png(frame, palette);
  return build_bmp(frame, palette);
}

std::expected<void, std::string> write_picture(const std::filesystem::path& path, const Frame& frame,
                                               const Palette& palette) {
  if (picture_format_of(path) == PictureFormat::png) return write_png(path, frame, palette);
  return write_bmp(path, frame, palette);
}

std::string next_screenshot_name(std::uint32_t& counter, PictureFormat format) {
  // The width is a minimum: counter 7 gives 007, while 1000 keeps its four digits.
  std::string name = fmt::format("nivolt-shot-{:03}{}", counter, picture_extension(format));
  ++counter;
  return name;
}

std::string trace_frame_name(std::uint64_t tick, PictureFormat format) {
  return fmt::format("frame_{:05}{}", tick, picture_extension(format));
}

}  // namespace nivolt

#pragma once
// 24-bit BMP files of a frame.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <span>
#include <string>

#include "render/frame.hpp"
#include "render/palette.hpp"
#include "util/bytes.hpp"

namespace nivolt {

inline constexpr std::size_t bmp_header_bytes = 54;
inline constexpr std::size_t bmp_row_bytes = frame_width * 3;
inline constexpr std::size_t bmp_pixel_bytes = bmp_row_bytes * frame_height;
inline constexpr std::size_t bmp_file_bytes = bmp_header_bytes + bmp_pixel_bytes;

// The whole file: header, then rows bottom-up, blue-green-red per pixel. A pixel is looked up
// by its low two bits, as the window shows it.
Bytes build_bmp(const Frame& frame, const Palette& palette);

// The same file written over `file`, so that a series of pictures can use one buffer.
void fill_bmp(std::span<std::uint8_t, bmp_file_bytes> file, const Frame& frame, const Palette& palette);

// Builds the file in memory, then writes it whole, replacing any existing file.
// Error: "{path}: {error}"; nothing is printed.
std::expected<void, std::string> write_bmp(const std::filesystem::path& path, const Frame& frame,
                                           const Palette& palette);

}  // namespace nivolt

#pragma once
// PNG files of a frame (and of small RGBA pictures), encoded through libpng.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>

#include "render/frame.hpp"
#include "render/palette.hpp"
#include "util/bytes.hpp"

namespace nivolt {

// The whole file: a four-colour indexed picture, two bits a pixel, the palette as its colour
// table. A pixel is looked up by its low two bits, as the window shows it.
std::expected<Bytes, std::string> build_png(const Frame& frame, const Palette& palette);

// A true-colour picture with alpha: `rgba` holds width x height pixels of four bytes, top row first.
std::expected<Bytes, std::string> build_rgba_png(std::uint32_t width, std::uint32_t height, ByteView rgba);

// Builds the file in memory, then writes it whole, replacing any existing file.
// Error: "{path}: {error}"; nothing is printed.
std::expected<void, std::string> write_png(const std::filesystem::path& path, const Frame& frame,
                                           const Palette& palette);

}  // namespace nivolt

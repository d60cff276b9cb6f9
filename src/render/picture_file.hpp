#pragma once
// Picture files of a frame in either format, and the names they are saved under.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "render/frame.hpp"
#include "render/palette.hpp"
#include "util/bytes.hpp"

namespace nivolt {

enum class PictureFormat : std::uint8_t { bmp, png };

// "bmp" or "png"; nothing for any other word.
std::optional<PictureFormat> picture_format_named(std::string_view word);

// PNG for a name ending in ".png" (in any case), BMP for every other name.
PictureFormat picture_format_of(const std::filesystem::path& path);

std::string_view picture_extension(PictureFormat format);  // ".bmp" or ".png"

std::expected<Bytes, std::string> build_picture(PictureFormat format, const Frame& frame, const Palette& palette);

// Writes the frame whole in the format its name asks for, replacing any existing file.
// Error: "{path}: {error}"; nothing is printed.
std::expected<void, std::string> write_picture(const std::filesystem::path& path, const Frame& frame,
                                               const Palette& palette);

// "nivolt-shot-{:03}" and the format's extension, with the counter as it is; then the counter
// goes up by one.
std::string next_screenshot_name(std::uint32_t& counter, PictureFormat format);

// "frame_{:05}" and the format's extension, numbered with the round runner's tick.
std::string trace_frame_name(std::uint64_t tick, PictureFormat format);

}  // namespace nivolt

#pragma once
// The player's settings file, nivolt.toml: the window's look, the sound, the markers, the
// screenshot format, the pace and the key and pad bindings, for interactive play only. An
// entry left out keeps its default, and the command line overrides the file for one run.
// nivolt reads the file and never writes it, except when asked to write the defaults.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "app/options.hpp"
#include "frontend/controls.hpp"
#include "frontend/picture_placement.hpp"
#include "render/picture_file.hpp"

namespace nivolt {

inline constexpr char settings_file_name[] = "nivolt.toml";

struct Settings {
  std::optional<int> scale;  // 1..8
  std::optional<bool> fullscreen;
  std::optional<PixelAspect> aspect;
  std::optional<bool> sound;
  std::optional<int> volume;  // 0..100
  std::optional<bool> markers;
  std::optional<PictureFormat> screenshot_format;
  std::optional<std::uint32_t> ticks_per_frame;  // from frames_per_second, 1..240
  Controls controls = default_controls();
  bool operator==(const Settings&) const = default;
};

// Reads the text of a settings file. The error is the whole message for the player:
// "nivolt: {path}:{line}: {entry}: {problem}" (without the entry where the text is not TOML).
std::expected<Settings, std::string> parse_settings(std::string_view text, std::string_view path);

// A settings file holding every entry at its default, each with a comment that says what
// it does and which option overrides it.
std::string default_settings_text();

// Puts the file's entries into `options`, which the command line is then parsed over.
void apply_settings(const Settings& settings, Options& options);

}  // namespace nivolt

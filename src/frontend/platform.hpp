#pragma once
// What interactive play needs from the machine: a window and a speaker. Start-up is
// handed the real one by the program's entry; tests hand it scripted ones.

#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "frontend/controls.hpp"
#include "frontend/picture_placement.hpp"
#include "frontend/speaker.hpp"
#include "frontend/window.hpp"

namespace nivolt {

// How the window shows the picture.
struct WindowLook {
  int scale = 3;  // clamped to 1..8 when the window opens
  bool fullscreen = false;
  PixelAspect aspect = PixelAspect::square;
  bool operator==(const WindowLook&) const = default;
};

using ShowMessageBox = void (*)(std::string_view caption, std::string_view text);

struct Platform {
  // Opens the window with the title and look, its keys and pads read through the controls;
  // the error is the text of the step that failed, e.g. "SDL window: {error}".
  std::function<std::expected<Window, std::string>(std::string_view title, const WindowLook& look,
                                                   const Controls& controls)>
      open_window;
  OpenSpeaker open_speaker;
  // Shows an error box where the system has none of its own to show (none: the system's is used).
  ShowMessageBox message_box = nullptr;
};

// The real platform and its two halves; defined only in the program (they talk to SDL).
Platform sdl_platform();
std::expected<Window, std::string> open_sdl_window(std::string_view title, const WindowLook& look,
                                                   const Controls& controls);
std::optional<SpeakerLine> open_sdl_speaker(int volume);
// SDL's own error box, with no window of its own; when it cannot be shown (no display), a line on
// standard error says so.
void show_sdl_message_box(std::string_view caption, std::string_view text);

}  // namespace nivolt

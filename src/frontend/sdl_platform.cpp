// The real platform: the SDL window and speaker.

#include "frontend/platform.hpp"

namespace nivolt {

Platform sdl_platform() {
#ifdef _WIN32
  // Windows has its own boxes.
  constexpr ShowMessageBox message_box = nullptr;
#else
  constexpr ShowMessageBox message_box = show_sdl_message_box;
#endif
  return Platform{.open_window = open_sdl_window, .open_speaker = open_sdl_speaker, .message_box = message_box};
}

}  // namespace nivolt

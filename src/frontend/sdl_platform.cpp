// The real platform: the SDL window and speaker.

#include "frontend/platform.hpp"

namespace nivolt {

Platform sdl_platform() { return Platform{.open_window = open_sdl_window, .open_speaker = open_sdl_speaker}; }

}  // namespace nivolt

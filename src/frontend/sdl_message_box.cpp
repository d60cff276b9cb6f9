// The error box on systems whose own is SDL's.

#include <SDL.h>

#include <cstdio>
#include <string>

#include <fmt/format.h>

#include "frontend/platform.hpp"

namespace nivolt {

void show_sdl_message_box(std::string_view caption, std::string_view text) {
  const std::string caption_text(caption);
  const std::string box_text(text);
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption_text.c_str(), box_text.c_str(), nullptr) != 0) {
    fmt::print(stderr, "nivolt: the message box could not be shown: {}\n", SDL_GetError());
    std::fflush(stderr);
  }
}

}  // namespace nivolt

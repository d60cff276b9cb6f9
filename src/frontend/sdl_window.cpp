// The window, its keyboard and mouse, and the tick clock, on SDL2.

#include <SDL.h>

#include <memory>
#include <thread>

#include <fmt/format.h>

#include "frontend/platform.hpp"
#include "util/environment.hpp"

namespace nivolt {

namespace {

constexpr int rgb_pitch = static_cast<int>(frame_width * 3);

struct SdlWindow {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(frame_pixels * 3, 0);

  SdlWindow() = default;
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;
  ~SdlWindow() {
    if (texture != nullptr) SDL_DestroyTexture(texture);
    if (renderer != nullptr) SDL_DestroyRenderer(renderer);
    if (window != nullptr) SDL_DestroyWindow(window);
  }
};

std::string sdl_failure(std::string_view step) { return fmt::format("{}: {}", step, SDL_GetError()); }

// SDL falls back to drivers that show nothing when no display is reachable; a game
// that silently runs without a picture helps nobody, unless the user asked for it.
std::expected<void, std::string> refuse_invisible_driver() {
  if (environment_variable("SDL_VIDEODRIVER").has_value()) return {};
  const char* driver = SDL_GetCurrentVideoDriver();
  const std::string_view name = driver != nullptr ? driver : "";
  if (name == "dummy" || name == "offscreen") {
    return std::unexpected(
        fmt::format("no display driver available: SDL fell back to its `{}` driver, which draws nothing", name));
  }
  return {};
}

PresentResult present_frame(SdlWindow& sdl, const Frame& frame, const Palette& palette) {
  frame_to_rgb(frame, palette, sdl.pixels);
  if (SDL_UpdateTexture(sdl.texture, nullptr, sdl.pixels.data(), rgb_pitch) != 0) {
    return std::unexpected(sdl_failure("texture upload"));
  }
  if (SDL_RenderClear(sdl.renderer) != 0) return std::unexpected(sdl_failure("clear"));
  if (SDL_RenderCopy(sdl.renderer, sdl.texture, nullptr, nullptr) != 0) return std::unexpected(sdl_failure("copy"));
  SDL_RenderPresent(sdl.renderer);
  return {};
}

std::string_view pressed_name(SDL_Keycode key) {
  switch (key) {
    case SDLK_RETURN:
    case SDLK_SPACE:
    case SDLK_KP_ENTER:
      return key_name::enter;
    case SDLK_ESCAPE:
      return key_name::escape;
    case SDLK_r:
      return key_name::restart;
    case SDLK_p:
      return key_name::pause;
    case SDLK_F1:
      return key_name::marker;
    case SDLK_F2:
      return key_name::screenshot;
    case SDLK_UP:
      return key_name::up;
    case SDLK_DOWN:
      return key_name::down;
    case SDLK_LEFT:
      return key_name::left;
    case SDLK_RIGHT:
      return key_name::right;
    default:
      return {};
  }
}

HeldKeys read_held_keys() {
  const Uint8* held = SDL_GetKeyboardState(nullptr);
  auto is_held = [&](SDL_Scancode code) -> std::uint8_t { return held[code] != 0 ? 1 : 0; };
  return {is_held(SDL_SCANCODE_UP),
          is_held(SDL_SCANCODE_DOWN),
          is_held(SDL_SCANCODE_LEFT),
          is_held(SDL_SCANCODE_RIGHT),
          static_cast<std::uint8_t>(is_held(SDL_SCANCODE_RETURN) | is_held(SDL_SCANCODE_KP_ENTER)),
          0,
          is_held(SDL_SCANCODE_W),
          is_held(SDL_SCANCODE_X),
          is_held(SDL_SCANCODE_A),
          is_held(SDL_SCANCODE_D),
          is_held(SDL_SCANCODE_Q),
          0};
}

InputSnapshot poll_input() {
  InputSnapshot input;
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    if (event.type == SDL_QUIT) {
      input.quit = true;
    } else if (event.type == SDL_MOUSEBUTTONDOWN) {
      input.clicked = true;
    } else if (event.type == SDL_KEYDOWN && event.key.repeat == 0) {
      const std::string_view name = pressed_name(event.key.keysym.sym);
      if (!name.empty()) input.pressed.push_back(name);
    }
  }
  input.held = read_held_keys();
  return input;
}

}  // namespace

std::expected<Window, std::string> open_sdl_window(std::string_view title, int scale) {
  if (SDL_Init(0) != 0) return std::unexpected(sdl_failure("SDL init"));
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return std::unexpected(sdl_failure("SDL video"));
  if (auto refused = refuse_invisible_driver(); !refused) return std::unexpected(refused.error());
  scale = clamp_window_scale(scale);

  auto sdl = std::make_shared<SdlWindow>();
  const std::string title_text(title);
  sdl->window = SDL_CreateWindow(title_text.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 static_cast<int>(frame_width) * scale, static_cast<int>(frame_height) * scale, 0);
  if (sdl->window == nullptr) return std::unexpected(sdl_failure("SDL window"));
  sdl->renderer = SDL_CreateRenderer(sdl->window, -1, 0);
  if (sdl->renderer == nullptr) return std::unexpected(sdl_failure("SDL canvas"));
  if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) return std::unexpected(sdl_failure("SDL events"));
  // One streaming texture serves every frame: a frame only replaces its pixels.
  sdl->texture = SDL_CreateTexture(sdl->renderer, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING,
                                   static_cast<int>(frame_width), static_cast<int>(frame_height));
  if (sdl->texture == nullptr) return std::unexpected(sdl_failure("SDL texture"));
  if (SDL_SetTextureScaleMode(sdl->texture, SDL_ScaleModeNearest) != 0) {
    return std::unexpected(sdl_failure("SDL texture"));
  }

  Window window;
  window.scale = scale;
  window.poll = [sdl] { return poll_input(); };
  window.present = [sdl](const Frame& frame, const Palette& palette) { return present_frame(*sdl, frame, palette); };
  window.now = [] { return std::chrono::steady_clock::now(); };
  window.sleep_until = [](TickTime deadline) { std::this_thread::sleep_until(deadline); };
  window.pacer = start_pacer(window.now());
  return window;
}

}  // namespace nivolt

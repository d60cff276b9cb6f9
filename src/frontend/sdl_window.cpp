// The window, its keyboard, mouse and gamepads, and the tick clock, on SDL2. F11 and
// Alt+Enter switch between the window and the whole screen; either way the picture sits
// at the largest whole scale that fits, centred on black.

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>

#include <fmt/format.h>

#include "frontend/picture_placement.hpp"
#include "frontend/platform.hpp"
#include "frontend/sdl_gamepads.hpp"
#include "util/environment.hpp"

namespace nivolt {

namespace {

constexpr int rgb_pitch = static_cast<int>(frame_width * 3);
static_assert(scancode_count == SDL_NUM_SCANCODES, "the bindings' keyboard is SDL's");
// While a window waits for input with pads plugged in, SDL itself would look at them every
// millisecond; the wait looks this often instead.
constexpr std::chrono::milliseconds pad_look_interval{20};

struct SdlWindow {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  std::vector<std::uint8_t> picture = std::vector<std::uint8_t>(frame_pixels * 3, 0);  // the frame alone
  std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(frame_pixels * 3, 0);   // with the overlay
  Overlay overlay;
  PixelAspect aspect = PixelAspect::square;
  SdlGamepads gamepads;
  Controls controls;
  std::optional<SDL_Event> pending;  // taken from the queue by a wait, handled by the next poll
  bool shown = false;                // a picture is in the texture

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

// Puts the texture's picture into the window again.
PresentResult show_texture(SdlWindow& sdl) {
  if (SDL_RenderClear(sdl.renderer) != 0) return std::unexpected(sdl_failure("clear"));
  int width = 0;
  int height = 0;
  if (SDL_GetRendererOutputSize(sdl.renderer, &width, &height) != 0) return std::unexpected(sdl_failure("copy"));
  const PictureRect place = place_picture(width, height, sdl.aspect);
  const SDL_Rect target{place.x, place.y, place.width, place.height};
  if (SDL_RenderCopy(sdl.renderer, sdl.texture, nullptr, &target) != 0) return std::unexpected(sdl_failure("copy"));
  SDL_RenderPresent(sdl.renderer);
  return {};
}

// The overlay goes over a copy of the picture, so the picture itself never holds it.
PresentResult upload(SdlWindow& sdl) {
  sdl.pixels = sdl.picture;
  draw_overlay(sdl.overlay, sdl.pixels);
  if (SDL_UpdateTexture(sdl.texture, nullptr, sdl.pixels.data(), rgb_pitch) != 0) {
    return std::unexpected(sdl_failure("texture upload"));
  }
  sdl.shown = true;
  return show_texture(sdl);
}

PresentResult present_frame(SdlWindow& sdl, const Frame& frame, const Palette& palette) {
  frame_to_rgb(frame, palette, sdl.picture);
  return upload(sdl);
}

void set_overlay(SdlWindow& sdl, const Overlay& overlay) {
  if (overlay == sdl.overlay) return;
  sdl.overlay = overlay;
  if (sdl.shown) static_cast<void>(upload(sdl));  // a failure shows at the next present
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
    case SDLK_F3:
      return key_name::online;
    case SDLK_BACKSPACE:
      return key_name::backspace;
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

HeldKeys read_held_keys(const SdlWindow& sdl) {
  int count = 0;
  const Uint8* held = SDL_GetKeyboardState(&count);
  return held_keys(sdl.controls.keys,
                   std::span<const std::uint8_t>(held, static_cast<std::size_t>(std::max(count, 0))));
}

bool toggles_fullscreen(const SDL_Keysym& key) {
  const bool enter = key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER;
  return key.sym == SDLK_F11 || (enter && (key.mod & KMOD_ALT) != 0);
}

void toggle_fullscreen(SDL_Window* window) {
  const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

// A picture that sat still while the window was uncovered, resized or made fullscreen is
// put back at once, not at the next frame (which a paused round would never draw).
bool needs_redraw(const SDL_Event& event) {
  if (event.type != SDL_WINDOWEVENT) return false;
  const auto what = event.window.event;
  return what == SDL_WINDOWEVENT_EXPOSED || what == SDL_WINDOWEVENT_SIZE_CHANGED;
}

void handle_event(SdlWindow& sdl, const SDL_Event& event, InputSnapshot& input) {
  if (event.type == SDL_QUIT) {
    input.quit = true;
  } else if (event.type == SDL_MOUSEBUTTONDOWN) {
    input.clicked = true;
  } else if (event.type == SDL_KEYDOWN && event.key.repeat == 0) {
    if (toggles_fullscreen(event.key.keysym)) {
      toggle_fullscreen(sdl.window);
      return;
    }
    const std::string_view name = pressed_name(event.key.keysym.sym);
    if (!name.empty()) input.pressed.push_back(name);
  } else if (event.type == SDL_TEXTINPUT) {
    for (const char* c = event.text.text; *c != '\0'; ++c) {
      if (*c >= 0x20 && *c < 0x7f) input.typed.push_back(*c);
    }
  } else if (needs_redraw(event) && sdl.shown) {
    static_cast<void>(show_texture(sdl));  // a failure shows at the next present
  } else {
    handle_gamepad_event(sdl.gamepads, event);
  }
}

InputSnapshot poll_input(SdlWindow& sdl) {
  InputSnapshot input;
  if (sdl.pending) {
    handle_event(sdl, *sdl.pending, input);
    sdl.pending.reset();
  }
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) handle_event(sdl, event, input);
  input.held = read_held_keys(sdl);
  merge_gamepads(sdl.gamepads, sdl.controls.pads, input);
  return input;
}

// Sleeps until an event comes or the time does. SDL waits on the display's own connection;
// with pads plugged in it would look at them every millisecond, so the wait looks at the
// queue every few milliseconds instead.
void await_input(SdlWindow& sdl, TickTime until) {
  using namespace std::chrono;
  while (!sdl.pending) {
    const auto left = until - steady_clock::now();
    if (left <= nanoseconds::zero()) return;
    SDL_Event event;
    if (SDL_NumJoysticks() > 0) {
      std::this_thread::sleep_for(std::min<nanoseconds>(left, pad_look_interval));
      if (SDL_PollEvent(&event) != 0) sdl.pending = event;
      continue;
    }
    const auto wait = ceil<milliseconds>(left).count();
    const int timeout = static_cast<int>(std::min<decltype(wait)>(wait, 1000));
    if (SDL_WaitEventTimeout(&event, timeout) != 0) sdl.pending = event;
  }
}

}  // namespace

std::expected<Window, std::string> open_sdl_window(std::string_view title, const WindowLook& look,
                                                   const Controls& controls) {
  if (SDL_Init(0) != 0) return std::unexpected(sdl_failure("SDL init"));
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return std::unexpected(sdl_failure("SDL video"));
  if (auto refused = refuse_invisible_driver(); !refused) return std::unexpected(refused.error());
  const int scale = clamp_window_scale(look.scale);

  auto sdl = std::make_shared<SdlWindow>();
  sdl->aspect = look.aspect;
  sdl->controls = controls;
  const std::string title_text(title);
  // The window opens at the scale asked for; it may be resized or made fullscreen later.
  const Uint32 flags = SDL_WINDOW_RESIZABLE | (look.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  sdl->window = SDL_CreateWindow(title_text.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 picture_width(look.aspect) * scale, picture_height(look.aspect) * scale, flags);
  if (sdl->window == nullptr) return std::unexpected(sdl_failure("SDL window"));
  sdl->renderer = SDL_CreateRenderer(sdl->window, -1, 0);
  if (sdl->renderer == nullptr) return std::unexpected(sdl_failure("SDL canvas"));
  if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) return std::unexpected(sdl_failure("SDL events"));
  start_gamepads();  // pads already plugged in arrive as events on the first poll
  // One streaming texture serves every frame: a frame only replaces its pixels.
  sdl->texture = SDL_CreateTexture(sdl->renderer, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING,
                                   static_cast<int>(frame_width), static_cast<int>(frame_height));
  if (sdl->texture == nullptr) return std::unexpected(sdl_failure("SDL texture"));
  if (SDL_SetTextureScaleMode(sdl->texture, SDL_ScaleModeNearest) != 0) {
    return std::unexpected(sdl_failure("SDL texture"));
  }

  Window window;
  window.scale = scale;
  window.poll = [sdl] { return poll_input(*sdl); };
  window.present = [sdl](const Frame& frame, const Palette& palette) { return present_frame(*sdl, frame, palette); };
  window.now = [] { return std::chrono::steady_clock::now(); };
  window.sleep_until = [](TickTime deadline) { std::this_thread::sleep_until(deadline); };
  window.await_input = [sdl](TickTime until) { await_input(*sdl, until); };
  window.set_title = [sdl](std::string_view text) { SDL_SetWindowTitle(sdl->window, std::string(text).c_str()); };
  window.set_overlay = [sdl](const Overlay& overlay) { set_overlay(*sdl, overlay); };
  window.pacer = start_pacer(window.now());
  return window;
}

}  // namespace nivolt

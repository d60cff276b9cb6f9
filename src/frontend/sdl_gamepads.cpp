#include "frontend/sdl_gamepads.hpp"

namespace nivolt {

namespace {

bool holds_instance(const SdlGamepads& gamepads, SDL_JoystickID id) {
  for (SDL_GameController* pad : gamepads.pads) {
    if (pad != nullptr && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == id) return true;
  }
  return false;
}

void open_pad(SdlGamepads& gamepads, int device_index) {
  if (holds_instance(gamepads, SDL_JoystickGetDeviceInstanceID(device_index))) return;
  for (std::size_t slot = 0; slot < max_gamepads; ++slot) {
    if (gamepads.pads[slot] != nullptr) continue;
    gamepads.pads[slot] = SDL_GameControllerOpen(device_index);
    gamepads.last[slot] = {};
    return;
  }
}

void close_pad(SdlGamepads& gamepads, SDL_JoystickID id) {
  for (std::size_t slot = 0; slot < max_gamepads; ++slot) {
    SDL_GameController* pad = gamepads.pads[slot];
    if (pad == nullptr || SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) != id) continue;
    SDL_GameControllerClose(pad);
    gamepads.pads[slot] = nullptr;
    gamepads.last[slot] = {};
  }
}

PadReading read_pad(SDL_GameController* pad) {
  if (pad == nullptr || SDL_GameControllerGetAttached(pad) == SDL_FALSE) return {};
  const auto button = [pad](SDL_GameControllerButton b) { return SDL_GameControllerGetButton(pad, b) != 0; };
  return PadReading{.dpad_up = button(SDL_CONTROLLER_BUTTON_DPAD_UP),
                    .dpad_down = button(SDL_CONTROLLER_BUTTON_DPAD_DOWN),
                    .dpad_left = button(SDL_CONTROLLER_BUTTON_DPAD_LEFT),
                    .dpad_right = button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT),
                    .stick_x = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX),
                    .stick_y = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY),
                    .a = button(SDL_CONTROLLER_BUTTON_A),
                    .start = button(SDL_CONTROLLER_BUTTON_START),
                    .back = button(SDL_CONTROLLER_BUTTON_BACK)};
}

}  // namespace

SdlGamepads::~SdlGamepads() {
  for (SDL_GameController* pad : pads) {
    if (pad != nullptr) SDL_GameControllerClose(pad);
  }
}

bool start_gamepads() { return SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0; }

bool handle_gamepad_event(SdlGamepads& gamepads, const SDL_Event& event) {
  if (event.type == SDL_CONTROLLERDEVICEADDED) {
    open_pad(gamepads, event.cdevice.which);
    return true;
  }
  if (event.type == SDL_CONTROLLERDEVICEREMOVED) {
    close_pad(gamepads, event.cdevice.which);
    return true;
  }
  return false;
}

void merge_gamepads(SdlGamepads& gamepads, InputSnapshot& input) {
  for (std::size_t slot = 0; slot < max_gamepads; ++slot) {
    if (gamepads.pads[slot] == nullptr) continue;
    const PadReading now = read_pad(gamepads.pads[slot]);
    merge_pad(input, slot, gamepads.last[slot], now);
    gamepads.last[slot] = now;
  }
}

}  // namespace nivolt

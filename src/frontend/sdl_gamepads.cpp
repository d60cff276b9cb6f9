/*
 * Keeps up to max_gamepads controllers open in fixed slots and feeds their state into the input
 * snapshot. Plug and unplug events fill and empty the slots; each merge then reads the open pads
 * afresh and hands on the new reading with the one before it. A pad keeps its slot, and so its
 * bindings, when another is pulled out.
 */
#include "frontend/sdl_gamepads.hpp"

namespace nivolt {

namespace {

// Only the counts are checked here; the order of the names has to be kept by hand.
static_assert(pad_button_names.size() == SDL_CONTROLLER_BUTTON_MAX, "a name for every button, in SDL's order");
static_assert(pad_axis_names.size() == SDL_CONTROLLER_AXIS_MAX, "a name for every axis, in SDL's order");

bool holds_instance(const SdlGamepads& gamepads, SDL_JoystickID id) {
  for (SDL_GameController* pad : gamepads.pads) {
    if (pad != nullptr && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == id) return true;
  }
  return false;
}

// A pad already open is skipped, so a repeated event cannot fill two slots. With no slot free the
// pad is ignored, and a slot freed later waits for a new added event. If opening fails, the slot
// stays null and free.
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
  PadReading reading;
  if (pad == nullptr || SDL_GameControllerGetAttached(pad) == SDL_FALSE) return reading;
  for (std::size_t b = 0; b < reading.buttons.size(); ++b) {
    reading.buttons[b] = SDL_GameControllerGetButton(pad, static_cast<SDL_GameControllerButton>(b)) != 0;
  }
  for (std::size_t a = 0; a < reading.axes.size(); ++a) {
    reading.axes[a] = SDL_GameControllerGetAxis(pad, static_cast<SDL_GameControllerAxis>(a));
  }
  return reading;
}

}  // namespace

SdlGamepads::~SdlGamepads() {
  for (SDL_GameController* pad : pads) {
    if (pad != nullptr) SDL_GameControllerClose(pad);
  }
}

bool start_gamepads() { return SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0; }

// SDL's `which` is a device index when a pad is added but an instance id when one is removed.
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

void merge_gamepads(SdlGamepads& gamepads, const std::array<PadActions, max_gamepads>& actions, InputSnapshot& input) {
  for (std::size_t slot = 0; slot < max_gamepads; ++slot) {
    if (gamepads.pads[slot] == nullptr) continue;
    const PadReading now = read_pad(gamepads.pads[slot]);
    merge_pad(input, slot, actions[slot], gamepads.last[slot], now);
    // Stored after the merge, which needs the previous reading.
    gamepads.last[slot] = now;
  }
}

}  // namespace nivolt

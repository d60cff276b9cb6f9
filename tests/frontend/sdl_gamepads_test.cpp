// The pads through SDL's own virtual joysticks: plugged in, read, pulled out.

#include "frontend/sdl_gamepads.hpp"

#include <gtest/gtest.h>

#include "frontend/controls.hpp"

#include <string_view>
#include <vector>

namespace nivolt {
namespace {

struct VirtualPads : ::testing::Test {
  SdlGamepads gamepads;
  Controls controls = default_controls();

  void SetUp() override {
#ifdef _WIN32
    // On Windows the joystick subsystem needs a helper window, which a test run with no
    // desktop (Wine without a display) is sometimes refused.
    if (!start_gamepads()) GTEST_SKIP() << "no window for SDL's joystick subsystem: " << SDL_GetError();
#else
    ASSERT_TRUE(start_gamepads()) << SDL_GetError();
#endif
  }
  void TearDown() override {
    for (SDL_GameController*& pad : gamepads.pads) {
      if (pad != nullptr) SDL_GameControllerClose(pad);
      pad = nullptr;
    }
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }

  // A pad with the standard buttons and axes, in SDL's own order; its device index.
  static int plug_in() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1;
    desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
    desc.button_mask = (1u << (SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1)) - 1;
    desc.name = "virtual pad";
    return SDL_JoystickAttachVirtualEx(&desc);
  }

  // What the window's poll would see: the queued events, then the pads read.
  InputSnapshot poll(HeldKeys keyboard = {}) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) handle_gamepad_event(gamepads, event);
    InputSnapshot input;
    input.held = keyboard;
    merge_gamepads(gamepads, controls.pads, input);
    return input;
  }

  SDL_Joystick* stick(std::size_t slot) { return SDL_GameControllerGetJoystick(gamepads.pads[slot]); }
};

TEST_F(VirtualPads, FirstPadPlaysVantorOneAndSecondVantorTwo) {
  const int first = plug_in();
  ASSERT_GE(first, 0) << SDL_GetError();
  poll();
  ASSERT_NE(gamepads.pads[0], nullptr) << "a pad plugged in is opened on the next poll";
  const int second = plug_in();
  ASSERT_GE(second, 0) << SDL_GetError();
  poll();
  ASSERT_NE(gamepads.pads[1], nullptr);

  SDL_JoystickSetVirtualButton(stick(0), SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
  SDL_JoystickSetVirtualButton(stick(0), SDL_CONTROLLER_BUTTON_START, SDL_PRESSED);
  SDL_JoystickSetVirtualAxis(stick(1), SDL_CONTROLLER_AXIS_LEFTX, -30000);
  SDL_JoystickSetVirtualButton(stick(1), SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_PRESSED);
  InputSnapshot input = poll();
  EXPECT_EQ(input.held, (HeldKeys{0, 0, 0, 0, 1, 0, 1, 0, 1, 0, 0, 0}));
  EXPECT_EQ(input.pressed, (std::vector<std::string_view>{"return", "up", "left"}));

  // Held on: no fresh presses; Back is Escape.
  SDL_JoystickSetVirtualButton(stick(1), SDL_CONTROLLER_BUTTON_BACK, SDL_PRESSED);
  input = poll();
  EXPECT_EQ(input.held, (HeldKeys{0, 0, 0, 0, 1, 0, 1, 0, 1, 0, 0, 0}));
  EXPECT_EQ(input.pressed, (std::vector<std::string_view>{"escape"}));
}

TEST_F(VirtualPads, APadPulledOutMidRoundLeavesTheKeyboardPlaying) {
  const int device = plug_in();
  ASSERT_GE(device, 0) << SDL_GetError();
  poll();
  ASSERT_NE(gamepads.pads[0], nullptr);
  SDL_JoystickSetVirtualButton(stick(0), SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_PRESSED);
  EXPECT_EQ(poll().held[3], 1);

  ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0) << SDL_GetError();
  HeldKeys keyboard{};
  keyboard[2] = 1;  // cursor Left
  const InputSnapshot input = poll(keyboard);
  EXPECT_EQ(gamepads.pads[0], nullptr);
  EXPECT_EQ(input.held, keyboard);

  // A pad plugged in again takes the free place.
  ASSERT_GE(plug_in(), 0) << SDL_GetError();
  poll();
  EXPECT_NE(gamepads.pads[0], nullptr);
}

}  // namespace
}  // namespace nivolt

#include "frontend/gamepad.hpp"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace nivolt {
namespace {

struct PadCase {
  const char* what;
  PadReading before;
  PadReading now;
  PadKeys keys;
  std::vector<std::string_view> pressed;
};

TEST(Gamepad, ControlsBecomeHeldKeysAndFreshPresses) {
  const PadReading idle{};
  const PadCase cases[] = {
      {"nothing touched", idle, idle, {0, 0, 0, 0, 0, 0}, {}},
      {"d-pad up goes down", idle, {.dpad_up = true}, {1, 0, 0, 0, 0, 0}, {"up"}},
      {"d-pad right kept down is held, not pressed again",
       {.dpad_right = true},
       {.dpad_right = true},
       {0, 0, 0, 1, 0, 0},
       {}},
      {"stick past the dead zone to the left", idle, {.stick_x = -stick_dead_zone - 1}, {0, 0, 1, 0, 0, 0}, {"left"}},
      {"stick at the dead zone's edge moves nothing",
       idle,
       {.stick_x = stick_dead_zone, .stick_y = -stick_dead_zone},
       {0, 0, 0, 0, 0, 0},
       {}},
      {"stick full down and right", idle, {.stick_x = 32767, .stick_y = 32767}, {0, 1, 0, 1, 0, 0}, {"down", "right"}},
      {"stick full up-left at its most negative",
       idle,
       {.stick_x = -32768, .stick_y = -32768},
       {1, 0, 1, 0, 0, 0},
       {"up", "left"}},
      {"stick already up, d-pad up added: no second press",
       {.stick_y = -20000},
       {.dpad_up = true, .stick_y = -20000},
       {1, 0, 0, 0, 0, 0},
       {}},
      {"A is fire, held only", idle, {.a = true}, {0, 0, 0, 0, 1, 0}, {}},
      {"Start acts as Return", idle, {.start = true}, {0, 0, 0, 0, 0, 0}, {"return"}},
      {"Back acts as Escape", idle, {.back = true}, {0, 0, 0, 0, 0, 0}, {"escape"}},
      {"Start held on gives no second Return", {.start = true}, {.start = true}, {0, 0, 0, 0, 0, 0}, {}},
      {"releasing gives nothing", {.dpad_down = true, .a = true, .back = true}, idle, {0, 0, 0, 0, 0, 0}, {}},
  };
  for (const PadCase& c : cases) {
    EXPECT_EQ(pad_keys(c.now), c.keys) << c.what;
    InputSnapshot input;
    merge_pad(input, 0, c.before, c.now);
    EXPECT_EQ(input.pressed, c.pressed) << c.what;
  }
}

TEST(Gamepad, EachPadAddsToItsOwnVantorsKeysWithoutClearingTheKeyboards) {
  InputSnapshot input;
  input.pressed = {"r"};
  input.held[0] = 1;   // cursor Up on the keyboard
  input.held[10] = 1;  // Q: vantor 2 fire
  merge_pad(input, 0, {}, {.dpad_left = true});
  merge_pad(input, 1, {}, {.stick_y = 30000, .a = true});
  const HeldKeys expected = {1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 1, 0};
  EXPECT_EQ(input.held, expected);
  EXPECT_EQ(input.pressed, (std::vector<std::string_view>{"r", "left", "down"}));
  merge_pad(input, 2, {}, {.a = true});  // a third pad plays nobody
  EXPECT_EQ(input.held, expected);
}

}  // namespace
}  // namespace nivolt

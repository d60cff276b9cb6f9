/*
 * Checks how gamepad readings become game input. pad_keys turns one reading into six held keys
 * through the bindings in PadActions, and merge_pad adds them to one player's half of an
 * InputSnapshot, together with the presses it finds by comparing the reading with the one before.
 * A binding is a PadControl, which is a button or one direction of an axis, and the last test
 * turns these into names and back.
 */
#include "frontend/gamepad.hpp"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace nivolt {
namespace {

PadReading buttons(std::initializer_list<std::size_t> down) {
  PadReading pad;
  for (const std::size_t b : down) pad.buttons[b] = true;
  return pad;
}

// The reading is taken by value, so stick() can be laid over buttons() to give both at once.
// Negative y is up.
PadReading stick(std::int16_t x, std::int16_t y, PadReading pad = {}) {
  pad.axes[pad_axis::left_x] = x;
  pad.axes[pad_axis::left_y] = y;
  return pad;
}

// before and now are two readings in a row: the held keys follow from now alone, while a press
// needs both.
struct PadCase {
  const char* what;
  PadReading before;
  PadReading now;
  PadKeys keys;
  std::vector<std::string_view> pressed;
};

TEST(Gamepad, TheDefaultControlsBecomeHeldKeysAndFreshPresses) {
  using namespace pad_button;
  const PadReading idle{};
  // A stick counts only beyond the dead zone, not at its edge. Full left or up is -32768, whose
  // magnitude does not fit in 16 bits, so the extreme has a case of its own. A press belongs to
  // the direction, not to the control: with the stick already up, adding d-pad up gives no second
  // one. A is held without a press, while Start and Back give a press and hold nothing.
  const PadCase cases[] = {
      {"nothing touched", idle, idle, {0, 0, 0, 0, 0, 0}, {}},
      {"d-pad up goes down", idle, buttons({dpad_up}), {1, 0, 0, 0, 0, 0}, {"up"}},
      {"d-pad right kept down is held, not pressed again",
       buttons({dpad_right}),
       buttons({dpad_right}),
       {0, 0, 0, 1, 0, 0},
       {}},
      {"stick past the dead zone to the left", idle, stick(-stick_dead_zone - 1, 0), {0, 0, 1, 0, 0, 0}, {"left"}},
      {"stick at the dead zone's edge moves nothing",
       idle,
       stick(stick_dead_zone, -stick_dead_zone),
       {0, 0, 0, 0, 0, 0},
       {}},
      {"stick full down and right", idle, stick(32767, 32767), {0, 1, 0, 1, 0, 0}, {"down", "right"}},
      {"stick full up-left at its most negative", idle, stick(-32768, -32768), {1, 0, 1, 0, 0, 0}, {"up", "left"}},
      {"stick already up, d-pad up added: no second press",
       stick(0, -20000),
       stick(0, -20000, buttons({dpad_up})),
       {1, 0, 0, 0, 0, 0},
       {}},
      {"A is fire, held only", idle, buttons({a}), {0, 0, 0, 0, 1, 0}, {}},
      {"Start acts as Return", idle, buttons({start}), {0, 0, 0, 0, 0, 0}, {"return"}},
      {"Back acts as Escape", idle, buttons({back}), {0, 0, 0, 0, 0, 0}, {"escape"}},
      {"Start held on gives no second Return", buttons({start}), buttons({start}), {0, 0, 0, 0, 0, 0}, {}},
      {"releasing gives nothing", buttons({dpad_down, a, back}), idle, {0, 0, 0, 0, 0, 0}, {}},
  };
  const PadActions actions = default_pad_actions();
  for (const PadCase& c : cases) {
    EXPECT_EQ(pad_keys(actions, c.now), c.keys) << c.what;
    // A new snapshot for each case, because merge_pad adds to the presses already there.
    InputSnapshot input;
    merge_pad(input, 0, actions, c.before, c.now);
    EXPECT_EQ(input.pressed, c.pressed) << c.what;
  }
}

TEST(Gamepad, EachPadAddsToItsOwnVantorsKeysWithoutClearingTheKeyboards) {
  const PadActions actions = default_pad_actions();
  InputSnapshot input;
  input.pressed = {"r"};
  input.held[0] = 1;   // cursor Up on the keyboard
  // Vantor 2's keys begin at entry 6, and fire is the fifth of them: 6 + 4 = 10.
  input.held[10] = 1;  // Q: vantor 2 fire
  merge_pad(input, 0, actions, {}, buttons({pad_button::dpad_left}));
  merge_pad(input, 1, actions, {}, stick(0, 30000, buttons({pad_button::a})));
  // Entries 0 and 10 come from the keyboard, 2 from the first pad's left and 7 from the second
  // pad's stick. The second pad's A falls on entry 10, which is already held and stays 1.
  const HeldKeys expected = {1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 1, 0};
  EXPECT_EQ(input.held, expected);
  EXPECT_EQ(input.pressed, (std::vector<std::string_view>{"r", "left", "down"}));
  merge_pad(input, 2, actions, {}, buttons({pad_button::a}));  // a third pad plays nobody
  EXPECT_EQ(input.held, expected);
}

TEST(Gamepad, ReboundControlsPlayTheirActionsAndTheOldOnesNoLonger) {
  // Starting from empty bindings leaves A and d-pad up without an action, though both are down in
  // the reading below.
  PadActions actions{};
  actions[key_fire] = {*pad_control_named("rightshoulder"), *pad_control_named("righttrigger")};
  actions[key_sixth] = {*pad_control_named("x")};
  actions[key_up] = {*pad_control_named("rightstick up")};
  PadReading pad = buttons({pad_button::a, pad_button::dpad_up, 2 /* x */});
  pad.axes[5] = 20000;   // right trigger pulled
  pad.axes[3] = -20000;  // right stick up
  // Up comes from the right stick, fire from the right trigger alone although the right shoulder
  // is bound as well, and the sixth key from x.
  EXPECT_EQ(pad_keys(actions, pad), (PadKeys{1, 0, 0, 0, 1, 1}));
  InputSnapshot input;
  merge_pad(input, 0, actions, {}, pad);
  EXPECT_EQ(input.pressed, (std::vector<std::string_view>{"up"})) << "a bound direction still moves the selector";
}

TEST(GamepadNames, EveryControlHasANameThatReadsBack) {
  struct Name {
    std::string_view text;
    std::optional<PadControl> control;
  };
  using enum PadControl::Kind;
  // Case does not matter, nor do blanks around the name or a tab between its words. A stick's name
  // alone means pressing it in, and with a direction it means half of an axis. Triggers take no
  // direction.
  const Name names[] = {
      {"a", PadControl{button, 0}},
      {"DPUP", PadControl{button, pad_button::dpad_up}},
      {"touchpad", PadControl{button, 20}},
      {"lefttrigger", PadControl{axis_positive, 4}},
      {"leftstick", PadControl{button, 7}},  // pressed in
      {"leftstick up", PadControl{axis_negative, pad_axis::left_y}},
      {"  RightStick\tLeft ", PadControl{axis_negative, 2}},
      {"rightstick down", PadControl{axis_positive, 3}},
      {"leftx", std::nullopt},  // a whole axis is no control
      {"lefttrigger up", std::nullopt},
      {"leftstick up down", std::nullopt},
      {"", std::nullopt},
      {"start button", std::nullopt},
  };
  for (const Name& n : names) EXPECT_EQ(pad_control_named(n.text), n.control) << n.text;

  // Going from control to name and back must give the same control, so no two controls can share a
  // name.
  for (std::uint8_t b = 0; b < pad_button_names.size(); ++b) {
    const PadControl control{button, b};
    EXPECT_EQ(pad_control_named(pad_control_name(control)), control) << pad_control_name(control);
  }
  // Axes 0 to 3 are the sticks, with a control each way; from 4 on come the triggers, which have
  // only the positive one.
  for (std::uint8_t axis = 0; axis < pad_axis_names.size(); ++axis) {
    for (const auto way : {axis_negative, axis_positive}) {
      if (axis >= 4 && way == axis_negative) continue;  // a trigger is only pulled
      const PadControl control{way, axis};
      EXPECT_EQ(pad_control_named(pad_control_name(control)), control) << pad_control_name(control);
    }
  }
}

}  // namespace
}  // namespace nivolt

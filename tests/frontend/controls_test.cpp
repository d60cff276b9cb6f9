/*
 * Checks the keyboard side of the controls: finding keys by name, turning a keyboard state into
 * held keys through the bindings, and telling which keys a round keeps for its commands. Tests
 * name the keys that are down, keyboard() sets their scancodes, and held_keys() reads that state.
 * HeldKeys has six entries for each player, player 1's first, in the order up, down, left, right,
 * fire, sixth.
 */
#include "frontend/controls.hpp"

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <string_view>

namespace nivolt {
namespace {

// A keyboard state with the named keys down.
std::array<std::uint8_t, scancode_count> keyboard(std::initializer_list<std::string_view> names) {
  std::array<std::uint8_t, scancode_count> state{};
  // Each name must be one that scancode_named knows, because its result is used without a check.
  for (const std::string_view name : names) state.at(*scancode_named(name)) = 1;
  return state;
}

TEST(KeyNames, NamesAreFoundInAnyCaseAndTheLowerOfTwoKeysWins) {
  struct Case {
    std::string_view name;
    std::optional<Scancode> code;
  };
  // Case is ignored but spacing is not: a doubled or leading space finds no key.
  const Case cases[] = {
      {"Return", 40},
      {"return", 40},  // the second "Return" (158) is never the one named
      {"KEYPAD ENTER", 88},
      {"Keypad 8", 96},
      {"\\", 49},
      {"Left Shift", 225},
      {"EndCall", 290},
      {"", std::nullopt},
      {"Keypad  8", std::nullopt},
      {"Enter", std::nullopt},
      {" A", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(scancode_named(c.name), c.code) << c.name;
  // A code without a name gives empty text, not an error.
  EXPECT_EQ(scancode_name(0), "");
  EXPECT_EQ(scancode_name(100), "");
  EXPECT_EQ(scancode_name(511), "");
  EXPECT_EQ(scancode_name(96), "Keypad 8");
}

TEST(Controls, TheDefaultKeysAreTheGamesOwn) {
  struct Case {
    std::initializer_list<std::string_view> down;
    HeldKeys held;
  };
  // Return and Keypad Enter both fire for player 1, and Q fires for player 2 at entry 6 + 4 = 10.
  const Case cases[] = {
      {{}, {}},
      {{"Up", "Left"}, {1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {{"Down", "Right", "Return"}, {0, 1, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0}},
      {{"Keypad Enter"}, {0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}},
      {{"W", "X", "A", "D", "Q"}, {0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 0}},
      // Keys of no action, and the command keys, hold nothing.
      {{"Space", "Escape", "P", "R", "F1", "Keypad 8", "E", "S", "Z"}, {}},
  };
  const Controls controls = default_controls();
  for (const Case& c : cases) EXPECT_EQ(held_keys(controls.keys, keyboard(c.down)), c.held);
}

TEST(Controls, AnActionIsHeldWhileAnyOfItsKeysIs) {
  Controls controls = default_controls();
  // Assigning a list replaces the action's default keys, which is why W stops working below.
  // Player 2's up is entry 6.
  controls.keys[1][key_up] = {*scancode_named("Keypad 8"), *scancode_named("I")};
  controls.keys[0][key_sixth] = {*scancode_named("Right Shift")};
  EXPECT_EQ(held_keys(controls.keys, keyboard({"I"}))[6], 1);
  EXPECT_EQ(held_keys(controls.keys, keyboard({"Keypad 8", "I"}))[6], 1);
  EXPECT_EQ(held_keys(controls.keys, keyboard({"W"}))[6], 0) << "W no longer plays";
  EXPECT_EQ(held_keys(controls.keys, keyboard({"Right Shift"}))[5], 1);
  // A keyboard state shorter than a bound scancode counts that key as up.
  const std::array<std::uint8_t, 4> short_state{1, 1, 1, 1};
  // All four bytes are set, yet no bound key has a scancode that low, so nothing is held.
  EXPECT_EQ(held_keys(controls.keys, short_state), HeldKeys{});
}

TEST(Controls, OnlyTheRoundsCommandKeysAreReserved) {
  for (const std::string_view name : {"Escape", "R", "P", "F1", "F2", "F11"}) {
    // The function returns the text of the key's use in a round; empty text means the key may be
    // bound.
    EXPECT_FALSE(reserved_key_use(*scancode_named(name)).empty()) << name;
  }
  for (const std::string_view name : {"Return", "Space", "Up", "F3", "Keypad Enter", "Left Alt"}) {
    EXPECT_TRUE(reserved_key_use(*scancode_named(name)).empty()) << name;
  }
}

}  // namespace
}  // namespace nivolt

/*
 * Converts pad controls to and from their written names, and pad readings into the keys a vantor
 * plays with. Both naming directions share the stick tables, so a stick name written by one is
 * understood by the other. For play, is_pressed judges one control, pad_keys combines the controls
 * bound to each action, and merge_pad compares two successive readings to add held keys and new
 * presses to the input.
 */
#include "frontend/gamepad.hpp"

#include <algorithm>
#include <span>

#include <fmt/format.h>

namespace nivolt {

namespace {

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string lowered(std::string_view text) {
  std::string out(text);
  std::ranges::transform(out, out.begin(), lower);
  return out;
}

std::optional<std::uint8_t> index_of(std::span<const std::string_view> names, std::string_view name) {
  const auto found = std::ranges::find(names, name);
  if (found == names.end()) return std::nullopt;
  return static_cast<std::uint8_t>(found - names.begin());
}

// Axes 0 to 3 are the two sticks, x before y, so index / 2 is the stick and index % 2 its axis.
// Higher ones are triggers, which move one way only and need no direction in their name.
bool is_trigger(std::size_t axis) { return axis >= 4; }

// A stick's two axes, and the way each direction pushes them.
struct StickWay {
  std::string_view direction;
  std::size_t axis_offset;  // 0: x, 1: y
  PadControl::Kind kind;
};
constexpr std::array<std::string_view, 2> stick_names = {"leftstick", "rightstick"};
// Up is the negative way because a stick's y axis grows downwards.
constexpr std::array<StickWay, 4> stick_ways = {{
    {"up", 1, PadControl::Kind::axis_negative},
    {"down", 1, PadControl::Kind::axis_positive},
    {"left", 0, PadControl::Kind::axis_negative},
    {"right", 0, PadControl::Kind::axis_positive},
}};

// The words are views into the text, which must outlive them.
std::vector<std::string_view> words_of(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t start = text.find_first_not_of(" \t", at);
    if (start == std::string_view::npos) break;
    // After the last word the search finds nothing and returns npos, which the minimum brings back
    // to the end of the text.
    const std::size_t end = std::min(text.find_first_of(" \t", start), text.size());
    words.push_back(text.substr(start, end - start));
    at = end;
  }
  return words;
}

}  // namespace

std::string pad_control_name(const PadControl& control) {
  if (control.kind == PadControl::Kind::button) {
    return control.index < pad_button_names.size() ? std::string(pad_button_names[control.index]) : std::string();
  }
  if (control.index >= pad_axis_names.size()) return {};
  if (is_trigger(control.index)) return std::string(pad_axis_names[control.index]);
  // Axis 3 pushed the negative way is stick 3 / 2 = 1 on axis 3 % 2 = 1, which reads "rightstick
  // up".
  const std::string_view stick = stick_names[control.index / 2];
  for (const StickWay& way : stick_ways) {
    if (way.axis_offset == control.index % 2 && way.kind == control.kind) {
      return fmt::format("{} {}", stick, way.direction);
    }
  }
  return {};
}

std::optional<PadControl> pad_control_named(std::string_view name) {
  // Kept in a local because the words point into it. Only the input is lowered, so a table name
  // with a capital in it would never match.
  const std::string text = lowered(name);
  const std::vector<std::string_view> words = words_of(text);
  if (words.size() == 1) {
    if (const auto button = index_of(pad_button_names, words[0])) return PadControl{PadControl::Kind::button, *button};
    // A stick axis named without a direction is refused, since it could mean either way.
    if (const auto axis = index_of(pad_axis_names, words[0]); axis && is_trigger(*axis)) {
      return PadControl{PadControl::Kind::axis_positive, *axis};
    }
    return std::nullopt;
  }
  if (words.size() != 2) return std::nullopt;
  const auto stick = index_of(stick_names, words[0]);
  const auto way = std::ranges::find(stick_ways, words[1], &StickWay::direction);
  if (!stick || way == stick_ways.end()) return std::nullopt;
  // The reverse of the split in pad_control_name: "RightStick Left" gives 1 * 2 + 0 = axis 2, the
  // negative way.
  return PadControl{way->kind, static_cast<std::uint8_t>(*stick * 2 + way->axis_offset)};
}

// A value exactly at the dead zone does not count as pressed, and an index outside the reading is
// simply not pressed. Triggers are held to the same threshold as the sticks.
bool is_pressed(const PadReading& pad, const PadControl& control) {
  switch (control.kind) {
    case PadControl::Kind::button:
      return control.index < pad.buttons.size() && pad.buttons[control.index];
    case PadControl::Kind::axis_negative:
      return control.index < pad.axes.size() && pad.axes[control.index] < -stick_dead_zone;
    case PadControl::Kind::axis_positive:
      return control.index < pad.axes.size() && pad.axes[control.index] > stick_dead_zone;
  }
  return false;
}

PadActions default_pad_actions() {
  const auto button = [](std::size_t index) {
    return PadControl{PadControl::Kind::button, static_cast<std::uint8_t>(index)};
  };
  const auto pushed = [](PadControl::Kind way, std::size_t axis) {
    return PadControl{way, static_cast<std::uint8_t>(axis)};
  };
  constexpr auto negative = PadControl::Kind::axis_negative;
  constexpr auto positive = PadControl::Kind::axis_positive;
  // Actions not set below keep an empty list, which pad_keys reports as not held.
  PadActions actions;
  actions[key_up] = {button(pad_button::dpad_up), pushed(negative, pad_axis::left_y)};
  actions[key_down] = {button(pad_button::dpad_down), pushed(positive, pad_axis::left_y)};
  actions[key_left] = {button(pad_button::dpad_left), pushed(negative, pad_axis::left_x)};
  actions[key_right] = {button(pad_button::dpad_right), pushed(positive, pad_axis::left_x)};
  actions[key_fire] = {button(pad_button::a)};
  return actions;
}

PadKeys pad_keys(const PadActions& actions, const PadReading& pad) {
  PadKeys keys{};
  for (std::size_t k = 0; k < keys.size(); ++k) {
    const bool held = std::ranges::any_of(actions[k], [&](const PadControl& c) { return is_pressed(pad, c); });
    keys[k] = held ? 1 : 0;
  }
  return keys;
}

void merge_pad(InputSnapshot& input, std::size_t vantor, const PadActions& actions, const PadReading& before,
               const PadReading& now) {
  if (vantor >= max_gamepads) return;
  const PadKeys was = pad_keys(actions, before);
  const PadKeys is = pad_keys(actions, now);
  // The flags are or-ed in, so a key already held on the keyboard stays held when the pad's
  // control is up.
  for (std::size_t k = 0; k < is.size(); ++k) input.held[vantor * is.size() + k] |= is[k];
  constexpr std::array<std::string_view, 4> directions = {key_name::up, key_name::down, key_name::left,
                                                          key_name::right};
  // The names must stand in the order of the first four actions, since k indexes both. The
  // comparison is per action, not per control: moving from the D-pad to the stick without letting
  // go in between makes no second press.
  for (std::size_t k = 0; k < directions.size(); ++k) {
    if (is[k] != 0 && was[k] == 0) input.pressed.push_back(directions[k]);
  }
  // Start and back are read from the buttons themselves, so they give Enter and Escape whatever
  // the actions are bound to. Each gives one press, on the reading where it goes down.
  const auto went_down = [&](std::size_t button) { return now.buttons[button] && !before.buttons[button]; };
  if (went_down(pad_button::start)) input.pressed.push_back(key_name::enter);
  if (went_down(pad_button::back)) input.pressed.push_back(key_name::escape);
}

}  // namespace nivolt

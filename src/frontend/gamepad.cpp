#include "frontend/gamepad.hpp"

namespace nivolt {

PadKeys pad_keys(const PadReading& pad) {
  const auto flag = [](bool on) -> std::uint8_t { return on ? 1 : 0; };
  return {flag(pad.dpad_up || pad.stick_y < -stick_dead_zone),
          flag(pad.dpad_down || pad.stick_y > stick_dead_zone),
          flag(pad.dpad_left || pad.stick_x < -stick_dead_zone),
          flag(pad.dpad_right || pad.stick_x > stick_dead_zone),
          flag(pad.a),
          0};
}

void merge_pad(InputSnapshot& input, std::size_t vantor, const PadReading& before, const PadReading& now) {
  if (vantor >= max_gamepads) return;
  const PadKeys was = pad_keys(before);
  const PadKeys is = pad_keys(now);
  for (std::size_t k = 0; k < is.size(); ++k) input.held[vantor * is.size() + k] |= is[k];
  constexpr std::array<std::string_view, 4> directions = {key_name::up, key_name::down, key_name::left,
                                                          key_name::right};
  for (std::size_t k = 0; k < directions.size(); ++k) {
    if (is[k] != 0 && was[k] == 0) input.pressed.push_back(directions[k]);
  }
  if (now.start && !before.start) input.pressed.push_back(key_name::enter);
  if (now.back && !before.back) input.pressed.push_back(key_name::escape);
}

}  // namespace nivolt

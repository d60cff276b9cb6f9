#pragma once
// The computer player's diagnostic lines: its view of the round and its decision, as the
// probe prints them for comparison with the original game.

#include <string>

#include "cpu/cpu_player.hpp"
#include "cpu/cpu_view.hpp"
#include "engine/keys.hpp"

namespace nivolt {

// Up, down, left, right and fire as the letters U, D, L, R, F, each "-" when not pressed.
std::string key_letters(const VantorKeys& keys);

// "view {n}: anim .. links [..]" for the player's own vantor, n = player + 1; no newline.
std::string view_line(const CpuView& view, std::size_t player);

// "cpu {n} keys .. found .." after a decision; no newline.
std::string cpu_line(const CpuPlayer& cpu, const VantorKeys& keys);

}  // namespace nivolt

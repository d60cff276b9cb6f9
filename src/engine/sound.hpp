#pragma once
// The sound player that lives in a round: a small interpreter of the game's speaker
// scripts, stepped once per tick, that answers what the PC speaker should do.

#include <cstdint>

#include "util/bytes.hpp"

namespace nivolt {

// Player levels.
inline constexpr std::uint16_t sound_idle = 0;
inline constexpr std::uint16_t background_starting = 1;
inline constexpr std::uint16_t background_playing = 2;
inline constexpr std::uint16_t effect_starting = 3;
inline constexpr std::uint16_t effect_playing = 4;

struct SoundPlayer {
  std::uint16_t level = sound_idle;
  std::uint16_t position = 0;   // data-segment offset of the next script byte
  std::uint16_t effect = 0;     // script of the requested effect
  std::uint16_t countdown = 0;  // ticks left in the current event
  std::uint16_t legato = 0;     // 1: the gate stays on until the next event
  std::uint16_t release = 6;    // without legato, the countdown at which the gate goes off
  std::int16_t tempo = 0;       // added to 200 to give a whole note in ticks
  std::uint16_t hold = 1;       // ticks of a hold event
  std::uint16_t resume = 0;     // the level taken when idle or when a script ends
  bool operator==(const SoundPlayer&) const = default;
};

inline constexpr std::uint16_t gate_off = 0;
inline constexpr std::uint16_t gate_on = 1;
inline constexpr std::uint16_t gate_unchanged = 2;

// What one tick asks of the speaker.
struct SpeakerRequest {
  std::uint32_t divisor = 0;            // bit 0: a new divisor is given, in bits 16..31
  std::uint16_t gate = gate_unchanged;  // low byte: 0 off, 1 on, 2 unchanged
  bool operator==(const SpeakerRequest&) const = default;
};

inline constexpr SpeakerRequest no_change_request{};
inline constexpr SpeakerRequest gate_off_request{0, gate_off};
inline constexpr SpeakerRequest tone_request(std::uint16_t divisor) {
  return {(static_cast<std::uint32_t>(divisor) << 16) | 1u, gate_on};
}

inline constexpr bool gives_divisor(const SpeakerRequest& request) { return (request.divisor & 1u) != 0; }
inline constexpr std::uint16_t requested_divisor(const SpeakerRequest& request) {
  return static_cast<std::uint16_t>(request.divisor >> 16);
}
inline constexpr std::uint8_t gate_command(const SpeakerRequest& request) {
  return static_cast<std::uint8_t>(request.gate & 0xFF);
}

// The player as a round starts it; the fall-back level comes from the data segment.
SoundPlayer new_sound_player(ByteView segment);

// Asks for the effect whose script lies at the given data-segment offset, in place of
// the background script. A playing (or starting) effect is never cut short: at level 3
// or above the request is dropped.
void request_effect(SoundPlayer& player, std::uint16_t script);

// One tick of the player: its answer for the speaker.
SpeakerRequest advance_sound(SoundPlayer& player, ByteView segment);

}  // namespace nivolt

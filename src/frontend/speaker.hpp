#pragma once
// The speaker output as the play loop drives it: the word it stores after every tick,
// read by the audio device on its own thread.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "engine/speaker_word.hpp"

namespace nivolt {

inline constexpr int speaker_rate = 48000;
inline constexpr int speaker_buffer_samples = 512;

// The player's volume runs from 0 (silent, the device stays open) to 100, the game's own
// loudness: a square wave at 0.18 of full scale.
inline constexpr int min_volume = 0;
inline constexpr int max_volume = 100;

// The wave's amplitude as a share of full scale for a volume.
inline double wave_volume(int volume) {
  const int clamped = volume < min_volume ? min_volume : (volume > max_volume ? max_volume : volume);
  return speaker_volume * (clamped / 100.0);
}

// An open speaker. The word is shared with the audio callback; dropping the last copy of
// it closes the device before the word goes away.
struct SpeakerLine {
  std::shared_ptr<std::atomic<std::uint32_t>> word;
  int rate = speaker_rate;  // the rate the device granted
};

// Opens the speaker at a volume (0..100), or gives nothing when no device opens (the game
// then runs silent).
using OpenSpeaker = std::function<std::optional<SpeakerLine>(int volume)>;

}  // namespace nivolt

#pragma once
// The speaker word that the main thread shares with the audio thread, and the square
// wave the audio thread makes from it. Plain arithmetic: the audio device only wires
// these to its callback.

#include <atomic>
#include <cstdint>
#include <span>

#include "engine/sound.hpp"

namespace nivolt {

// Bit 0: the gate; bits 1..16: the divisor of the PC's timer clock. 0 is silent.
inline constexpr std::uint32_t silent_speaker_word = 0;
inline constexpr double timer_clock_hz = 1193181.8182;
inline constexpr double speaker_volume = 0.18;

// The word after a tick's request: a new divisor replaces the old one, a gate command
// other than "unchanged" sets the gate, and anything not asked for is kept.
std::uint32_t next_speaker_word(std::uint32_t word, const SpeakerRequest& request);

// The main thread's side: the only writer of the shared word.
void update_speaker_word(std::atomic<std::uint32_t>& word, const SpeakerRequest& request);
void silence_speaker_word(std::atomic<std::uint32_t>& word);

// The tone the word sounds, in hertz; 0 when the gate is off or the divisor is 0.
double speaker_frequency(std::uint32_t word);

// The audio thread's own state: the wave's phase runs on from buffer to buffer so no
// click is heard between them.
struct SquareWave {
  double phase = 0;  // 0 <= phase < 1
  double rate = 48000;
  double volume = speaker_volume;
};

// Fills every whole little-endian signed 16-bit sample of the buffer with the word's
// square wave; a trailing odd byte is left alone. Never allocates or blocks.
void fill_square_wave(SquareWave& wave, std::uint32_t word, std::span<std::uint8_t> buffer);

}  // namespace nivolt

#include "engine/speaker_word.hpp"

#include <algorithm>
#include <cmath>

#include "util/bytes.hpp"

namespace nivolt {

std::uint32_t next_speaker_word(std::uint32_t word, const SpeakerRequest& request) {
  const std::uint32_t kept =
      gives_divisor(request) ? (static_cast<std::uint32_t>(requested_divisor(request)) << 1) | (word & 1u) : word;
  if (gate_command(request) == gate_unchanged) return kept;
  return (kept & ~1u) | (request.gate & 1u);
}

void update_speaker_word(std::atomic<std::uint32_t>& word, const SpeakerRequest& request) {
  word.store(next_speaker_word(word.load(std::memory_order_relaxed), request), std::memory_order_relaxed);
}

void silence_speaker_word(std::atomic<std::uint32_t>& word) {
  word.store(silent_speaker_word, std::memory_order_relaxed);
}

double speaker_frequency(std::uint32_t word) {
  const std::uint32_t divisor = (word >> 1) & 0xFFFF;
  if ((word & 1u) == 0 || divisor == 0) return 0;
  return timer_clock_hz / divisor;
}

void fill_square_wave(SquareWave& wave, std::uint32_t word, std::span<std::uint8_t> buffer) {
  const std::size_t samples = buffer.size() / 2;
  const double frequency = speaker_frequency(word);
  // A device that reports no rate cannot place a wave in time: it stays silent.
  if (frequency == 0 || !(wave.rate > 0)) {
    std::fill_n(buffer.begin(), 2 * samples, std::uint8_t{0});
    return;
  }
  const auto amplitude = static_cast<std::int16_t>(std::clamp(wave.volume * 32767.0, -32768.0, 32767.0));
  const double step = frequency / wave.rate;
  for (std::size_t n = 0; n < samples; ++n) {
    const std::int16_t sample = wave.phase < 0.5 ? amplitude : static_cast<std::int16_t>(-amplitude);
    write_u16(buffer, 2 * n, static_cast<std::uint16_t>(sample));
    wave.phase += step;
    // A tone above the sample rate steps more than a whole period; only the fraction
    // is kept, so the phase never leaves [0, 1).
    if (wave.phase >= 1) wave.phase -= std::floor(wave.phase);
  }
}

}  // namespace nivolt

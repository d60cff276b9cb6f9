#pragma once
// The speaker output as the play loop drives it: the word it stores after every tick,
// read by the audio device on its own thread.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace nivolt {

inline constexpr int speaker_rate = 48000;
inline constexpr int speaker_buffer_samples = 512;

// An open speaker. The word is shared with the audio callback; dropping the last copy of
// it closes the device before the word goes away.
struct SpeakerLine {
  std::shared_ptr<std::atomic<std::uint32_t>> word;
  int rate = speaker_rate;  // the rate the device granted
};

// Opens the speaker, or gives nothing when no device opens (the game then runs silent).
using OpenSpeaker = std::function<std::optional<SpeakerLine>()>;

}  // namespace nivolt

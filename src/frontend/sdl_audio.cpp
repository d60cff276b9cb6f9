// The PC speaker's square wave on an SDL2 playback device.

#include <SDL.h>

#include <memory>
#include <span>

#include "engine/speaker_word.hpp"
#include "frontend/platform.hpp"

namespace nivolt {

namespace {

// Everything the audio callback touches. The main thread only stores the word.
struct SdlSpeaker {
  std::atomic<std::uint32_t> word{silent_speaker_word};
  SquareWave wave;
  SDL_AudioDeviceID device = 0;

  SdlSpeaker() = default;
  SdlSpeaker(const SdlSpeaker&) = delete;
  SdlSpeaker& operator=(const SdlSpeaker&) = delete;
  // Closing waits for a running callback to return, so the word outlives every read.
  ~SdlSpeaker() {
    if (device != 0) SDL_CloseAudioDevice(device);
  }
};

void fill_buffer(void* userdata, Uint8* stream, int length) {
  auto& speaker = *static_cast<SdlSpeaker*>(userdata);
  if (length <= 0) return;
  fill_square_wave(speaker.wave, speaker.word.load(),
                   std::span<std::uint8_t>(stream, static_cast<std::size_t>(length)));
}

}  // namespace

std::optional<SpeakerLine> open_sdl_speaker(int volume) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return std::nullopt;
  auto speaker = std::make_shared<SdlSpeaker>();
  SDL_AudioSpec wanted{};
  wanted.freq = speaker_rate;
  wanted.format = AUDIO_S16LSB;
  wanted.channels = 1;
  wanted.samples = speaker_buffer_samples;
  wanted.callback = fill_buffer;
  wanted.userdata = speaker.get();
  SDL_AudioSpec granted{};
  // Only the rate may differ: the fill routine writes one channel of 16-bit samples.
  speaker->device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &granted, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (speaker->device == 0 || granted.freq <= 0) return std::nullopt;
  speaker->wave.rate = granted.freq;
  speaker->wave.volume = wave_volume(volume);
  SDL_PauseAudioDevice(speaker->device, 0);
  const int rate = granted.freq;
  return SpeakerLine{std::shared_ptr<std::atomic<std::uint32_t>>(speaker, &speaker->word), rate};
}

}  // namespace nivolt

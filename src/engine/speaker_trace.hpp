#pragma once
// The speaker trace: a CSV file of what each tick asked of the speaker, for comparing
// runs. Lines are "tick,divisor,gate"; a gate line is written only when the gate changes.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/sound.hpp"
#include "util/files.hpp"

namespace nivolt {

inline constexpr std::size_t speaker_trace_buffer_size = 8192;

// An open trace file. Output collects in a buffer of speaker_trace_buffer_size bytes and
// goes to the file when the buffer is full and when the trace is closed (or destroyed). The
// file takes its name when the trace is closed; a trace whose writes failed leaves no file.
struct SpeakerTrace {
  OutputFile file;
  std::string buffer;
  std::optional<bool> gate;  // the state the last gate line carried

  SpeakerTrace() = default;
  SpeakerTrace(SpeakerTrace&& other) noexcept;
  SpeakerTrace& operator=(SpeakerTrace&& other) noexcept;
  SpeakerTrace(const SpeakerTrace&) = delete;
  SpeakerTrace& operator=(const SpeakerTrace&) = delete;
  ~SpeakerTrace();
};

// Creates the file (replacing one that exists) and writes the header line; fails with
// "{path}: {system error}".
std::expected<SpeakerTrace, std::string> open_speaker_trace(const std::filesystem::path& path);

// Records one tick's request; `tick` is the round's tick count after the tick, so the
// first tick writes 1. A failed write is ignored: play goes on.
void write_speaker_trace(SpeakerTrace& trace, std::uint64_t tick, const SpeakerRequest& request);

// Writes out what is buffered and closes the file; later writes are ignored.
void close_speaker_trace(SpeakerTrace& trace);

}  // namespace nivolt

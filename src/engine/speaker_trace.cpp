#include "engine/speaker_trace.hpp"

#include <string_view>
#include <utility>

#include <fmt/format.h>

namespace nivolt {

namespace {

constexpr std::string_view header = "tick,divisor,gate\n";

// Puts the buffer into the file; after a failed write nothing more is written and the
// file is dropped when the trace closes.
void flush(SpeakerTrace& trace) {
  write_output_file(trace.file, trace.buffer);
  trace.buffer.clear();
}

void append(SpeakerTrace& trace, std::string_view line) {
  if (trace.file.fd < 0) return;
  if (trace.buffer.size() + line.size() > speaker_trace_buffer_size) flush(trace);
  trace.buffer.append(line);
}

}  // namespace

SpeakerTrace::SpeakerTrace(SpeakerTrace&& other) noexcept
    : file(std::move(other.file)), buffer(std::move(other.buffer)), gate(other.gate) {
  other.buffer.clear();
}

SpeakerTrace& SpeakerTrace::operator=(SpeakerTrace&& other) noexcept {
  if (this != &other) {
    close_speaker_trace(*this);
    file = std::move(other.file);
    buffer = std::move(other.buffer);
    other.buffer.clear();
    gate = other.gate;
  }
  return *this;
}

SpeakerTrace::~SpeakerTrace() { close_speaker_trace(*this); }

std::expected<SpeakerTrace, std::string> open_speaker_trace(const std::filesystem::path& path) {
  SpeakerTrace trace;
  auto file = open_output_file(path);
  if (!file) return std::unexpected(std::move(file.error()));
  trace.file = std::move(*file);
  trace.buffer.reserve(speaker_trace_buffer_size);
  append(trace, header);
  return trace;
}

void write_speaker_trace(SpeakerTrace& trace, std::uint64_t tick, const SpeakerRequest& request) {
  if (gives_divisor(request)) append(trace, fmt::format("{},{},\n", tick, requested_divisor(request)));
  const std::uint8_t command = gate_command(request);
  if (command != gate_off && command != gate_on) return;
  const bool on = command == gate_on;
  if (trace.gate == on) return;
  // The two speaker bits of the PC's port: 3 sounds, 0 is silent.
  append(trace, fmt::format("{},,{}\n", tick, on ? 3 : 0));
  trace.gate = on;
}

void close_speaker_trace(SpeakerTrace& trace) {
  if (trace.file.fd < 0) return;
  flush(trace);
  // A failed trace is not reported: the play it records goes on regardless.
  (void)commit_output_file(trace.file);
}

}  // namespace nivolt

/*
 * Turns each tick's request into CSV lines that gather in a buffer and reach the file through
 * flush, either when the next line would overfill the buffer or when the trace closes. A negative
 * descriptor marks a closed trace, on which appending and closing do nothing. The trace remembers
 * the last gate it wrote, so repeated commands add no lines.
 */
#include "engine/speaker_trace.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <utility>

#include <fmt/format.h>

#include "util/files.hpp"
#include "util/native_file.hpp"

namespace nivolt {

namespace {

constexpr std::string_view header = "tick,divisor,gate\n";

// Puts the buffer into the file; what cannot be written is dropped.
void flush(SpeakerTrace& trace) {
  std::size_t done = 0;
  // One write may take only part of the buffer, so the loop goes on from `done`; an interrupted
  // call is tried again.
  while (trace.fd >= 0 && done < trace.buffer.size()) {
    const ssize_t put = ::write(trace.fd, trace.buffer.data() + done, trace.buffer.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) break;
    done += static_cast<std::size_t>(put);
  }
  trace.buffer.clear();
}

void append(SpeakerTrace& trace, std::string_view line) {
  if (trace.fd < 0) return;
  if (trace.buffer.size() + line.size() > speaker_trace_buffer_size) flush(trace);
  trace.buffer.append(line);
}

}  // namespace

// The source gives up its descriptor, so its destructor does not close the file a second time.
SpeakerTrace::SpeakerTrace(SpeakerTrace&& other) noexcept
    : fd(std::exchange(other.fd, -1)), buffer(std::move(other.buffer)), gate(other.gate) {
  other.buffer.clear();
}

SpeakerTrace& SpeakerTrace::operator=(SpeakerTrace&& other) noexcept {
  if (this != &other) {
    // Closing first saves this trace's own pending lines before its descriptor is overwritten.
    close_speaker_trace(*this);
    fd = std::exchange(other.fd, -1);
    buffer = std::move(other.buffer);
    other.buffer.clear();
    gate = other.gate;
  }
  return *this;
}

SpeakerTrace::~SpeakerTrace() { close_speaker_trace(*this); }

std::expected<SpeakerTrace, std::string> open_speaker_trace(const std::filesystem::path& path) {
  SpeakerTrace trace;
  trace.fd = open_native(path, O_WRONLY | O_CREAT | O_TRUNC);
  if (trace.fd < 0) return std::unexpected(path_error(path, errno));
  trace.buffer.reserve(speaker_trace_buffer_size);
  append(trace, header);
  return trace;
}

void write_speaker_trace(SpeakerTrace& trace, std::uint64_t tick, const SpeakerRequest& request) {
  if (gives_divisor(request)) append(trace, fmt::format("{},{},\n", tick, requested_divisor(request)));
  const std::uint8_t command = gate_command(request);
  if (command != gate_off && command != gate_on) return;
  const bool on = command == gate_on;
  // An empty gate equals neither true nor false, so the first gate command writes a line even when
  // it is off.
  if (trace.gate == on) return;
  // The two speaker bits of the PC's port: 3 sounds, 0 is silent.
  append(trace, fmt::format("{},,{}\n", tick, on ? 3 : 0));
  trace.gate = on;
}

void close_speaker_trace(SpeakerTrace& trace) {
  if (trace.fd < 0) return;
  flush(trace);
  ::close(trace.fd);
  trace.fd = -1;
}

}  // namespace nivolt

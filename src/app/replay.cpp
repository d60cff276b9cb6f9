#include "app/replay.hpp"

#include <cstdio>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "app/console.hpp"
#include "app/input_script.hpp"
#include "frontend/recording.hpp"
#include "frontend/round_scene.hpp"
#include "util/files.hpp"

namespace nivolt {

namespace {

constexpr int status_bad_file = 2;
constexpr int status_differs = 6;

struct Field {
  std::string path;
  std::string_view value;
  bool operator==(const Field&) const = default;
};

// Splits a JSON text into its scalar values, each with its path; a text that is not JSON
// ends the list where it stops making sense, with the rest as one value.
class Flattener {
 public:
  explicit Flattener(std::string_view text) : text_(text) {}

  std::vector<Field> fields() {
    value("");
    if (at_ < text_.size()) fields_.push_back({"(rest)", text_.substr(at_)});
    return std::move(fields_);
  }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
  std::vector<Field> fields_;

  bool peek(char c) const { return at_ < text_.size() && text_[at_] == c; }

  std::string_view string_token() {
    const std::size_t start = at_++;
    while (at_ < text_.size() && text_[at_] != '"') at_ += text_[at_] == '\\' ? 2 : 1;
    at_ = std::min(at_ + 1, text_.size());
    return text_.substr(start, at_ - start);
  }

  void value(const std::string& path) {
    if (peek('{')) return members(path);
    if (peek('[')) return elements(path);
    if (peek('"')) {
      fields_.push_back({path, string_token()});
      return;
    }
    const std::size_t start = at_;
    while (at_ < text_.size() && text_[at_] != ',' && text_[at_] != '}' && text_[at_] != ']') ++at_;
    fields_.push_back({path, text_.substr(start, at_ - start)});
  }

  void members(const std::string& path) {
    ++at_;
    while (at_ < text_.size() && !peek('}')) {
      if (!peek('"')) return;
      std::string_view key = string_token();
      key = key.substr(1, key.size() >= 2 ? key.size() - 2 : 0);
      if (!peek(':')) return;
      ++at_;
      value(path.empty() ? std::string(key) : fmt::format("{}.{}", path, key));
      if (peek(',')) ++at_;
    }
    if (peek('}')) ++at_;
  }

  void elements(const std::string& path) {
    ++at_;
    for (std::size_t index = 0; at_ < text_.size() && !peek(']'); ++index) {
      const std::size_t before = at_;
      value(fmt::format("{}[{}]", path, index));
      if (peek(',')) ++at_;
      if (at_ == before) return;
    }
    if (peek(']')) ++at_;
  }
};

std::string shown(std::string_view value) { return value.empty() ? std::string("nothing") : std::string(value); }

HeldKeys held_bytes(const TickKeys& keys) {
  HeldKeys held{};
  for (std::size_t i = 0; i < held.size(); ++i) held[i] = keys[i] ? 1 : 0;
  return held;
}

}  // namespace

std::optional<std::string> first_difference(std::string_view recorded, std::string_view replayed) {
  if (recorded == replayed) return std::nullopt;
  const std::vector<Field> was = Flattener(recorded).fields();
  const std::vector<Field> is = Flattener(replayed).fields();
  for (std::size_t i = 0; i < std::max(was.size(), is.size()); ++i) {
    const Field* old = i < was.size() ? &was[i] : nullptr;
    const Field* now = i < is.size() ? &is[i] : nullptr;
    if (old && now && *old == *now) continue;
    const std::string& path = old ? old->path : now->path;
    if (old && now && old->path != now->path) {
      return fmt::format("`{}`: the replay has `{}` in its place", old->path, now->path);
    }
    return fmt::format("`{}`: recorded {}, replayed {}", path, shown(old ? old->value : ""),
                       shown(now ? now->value : ""));
  }
  return std::string("the lines differ in form, not in any one value");
}

std::expected<ReplayOutcome, ReplayFailure> replay_recording(std::string_view text, ByteView exe_image,
                                                             const std::optional<Bytes>& surround) {
  auto header = read_recording_header(text);
  if (!header) return std::unexpected(ReplayFailure{true, header.error()});
  auto inputs = parse_script_text(text);
  if (!inputs) return std::unexpected(ReplayFailure{true, inputs.error()});
  auto scene = create_round_scene(exe_image, header->setup, surround, header->held_at_start, verbose.load());
  if (!scene) return std::unexpected(ReplayFailure{false, scene.error()});
  InputCursor cursor{*inputs};
  while (const auto keys = cursor.next()) tick_round_scene(**scene, held_bytes(*keys));
  ReplayOutcome outcome;
  outcome.state_line = round_state_line(**scene);
  outcome.difference = first_difference(header->last_state_line, outcome.state_line);
  outcome.end_line = header->end_line;
  return outcome;
}

int run_replay(const std::filesystem::path& path, ByteView exe_image, const std::optional<Bytes>& surround) {
  const auto bytes = read_file(path);
  if (!bytes) {
    fmt::print(stderr, "{}\n", bytes.error());
    return status_bad_file;
  }
  const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  const auto outcome = replay_recording(text, exe_image, surround);
  if (!outcome) {
    fmt::print(stderr, "{}: {}\n", path.string(), outcome.error().message);
    return outcome.error().bad_recording ? status_bad_file : status_differs;
  }
  fmt::print("{}\n", outcome->state_line);
  std::fflush(stdout);
  if (!outcome->difference) return 0;
  fmt::print(stderr, "nivolt: {}: the replay does not end in the recorded state line (line {}); first at {}\n",
             path.string(), outcome->end_line, *outcome->difference);
  return status_differs;
}

}  // namespace nivolt

/*
 * Plays the inputs of a recorded round again and judges the result in two ways: state digests at
 * checkpoints along the way, and a value-by-value comparison of the final state lines. run_replay
 * reads the file and turns the outcome into messages and an exit status, while replay_recording
 * works on the text alone. For the comparison both lines are flattened into lists of paths and
 * values by a small recursive walker, whose functions share one JsonWalk and only move its
 * position forward.
 */
#include "app/replay.hpp"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "app/console.hpp"
#include "app/input_script.hpp"
#include "frontend/play_round.hpp"
#include "frontend/recording.hpp"
#include "util/files.hpp"
#include "util/utf8_path.hpp"

namespace nivolt {

namespace {

constexpr int status_bad_file = 2;
constexpr int status_differs = 6;

// The value is a view into the walked text, so that text must outlive the field. String values
// keep their quotes, which makes "5" and 5 differ.
struct Field {
  std::string path;
  std::string_view value;
  bool operator==(const Field&) const = default;
};

// A walk through a JSON text that lists its scalar values, each with its path. Text that is
// not JSON ends the walk where it stops making sense.
struct JsonWalk {
  std::string_view text;
  std::size_t at = 0;
  std::vector<Field> fields;
};

bool peek(const JsonWalk& walk, char c) { return walk.at < walk.text.size() && walk.text[walk.at] == c; }

// Expects the walk to stand on an opening quote and returns the token with its quotes. A backslash
// skips two characters, so an escaped quote does not end the string.
std::string_view string_token(JsonWalk& walk) {
  const std::size_t start = walk.at++;
  while (walk.at < walk.text.size() && walk.text[walk.at] != '"') walk.at += walk.text[walk.at] == '\\' ? 2 : 1;
  // An escape at the very end can carry the position one past the text; the clamp brings it back,
  // and an unterminated string then runs to the end.
  walk.at = std::min(walk.at + 1, walk.text.size());
  return walk.text.substr(start, walk.at - start);
}

void walk_value(JsonWalk& walk, const std::string& path);

// Each pass consumes at least a key, so the loop ends. A missing quote or colon returns without
// closing the object, and json_fields picks up what is left.
void walk_members(JsonWalk& walk, const std::string& path) {
  ++walk.at;
  while (walk.at < walk.text.size() && !peek(walk, '}')) {
    if (!peek(walk, '"')) return;
    std::string_view key = string_token(walk);
    key = key.substr(1, key.size() >= 2 ? key.size() - 2 : 0);
    if (!peek(walk, ':')) return;
    ++walk.at;
    walk_value(walk, path.empty() ? std::string(key) : fmt::format("{}.{}", path, key));
    if (peek(walk, ',')) ++walk.at;
  }
  if (peek(walk, '}')) ++walk.at;
}

// An element can be empty, as before the comma in [,1], and still counts as an index.
void walk_elements(JsonWalk& walk, const std::string& path) {
  ++walk.at;
  for (std::size_t index = 0; walk.at < walk.text.size() && !peek(walk, ']'); ++index) {
    const std::size_t before = walk.at;
    walk_value(walk, fmt::format("{}[{}]", path, index));
    if (peek(walk, ',')) ++walk.at;
    // A stray closing brace is neither a value nor a separator, so nothing moves; without this
    // return the loop would never end.
    if (walk.at == before) return;
  }
  if (peek(walk, ']')) ++walk.at;
}

// Lists {"p1":{"x":5},"h":[1,2]} as p1.x = 5, h[0] = 1 and h[1] = 2. Spaces are not skipped, and
// an empty object or array adds no field.
void walk_value(JsonWalk& walk, const std::string& path) {
  if (peek(walk, '{')) return walk_members(walk, path);
  if (peek(walk, '[')) return walk_elements(walk, path);
  if (peek(walk, '"')) {
    walk.fields.push_back({path, string_token(walk)});
    return;
  }
  const std::size_t start = walk.at;
  const std::string_view text = walk.text;
  while (walk.at < text.size() && text[walk.at] != ',' && text[walk.at] != '}' && text[walk.at] != ']') ++walk.at;
  walk.fields.push_back({path, text.substr(start, walk.at - start)});
}

// The values of a JSON text in order; whatever follows where the walk stopped is one more.
std::vector<Field> json_fields(std::string_view text) {
  JsonWalk walk{.text = text, .at = 0, .fields = {}};
  walk_value(walk, "");
  if (walk.at < text.size()) walk.fields.push_back({"(rest)", text.substr(walk.at)});
  return std::move(walk.fields);
}

std::string shown(std::string_view value) { return value.empty() ? std::string("nothing") : std::string(value); }

HeldKeys held_bytes(const TickKeys& keys) {
  HeldKeys held{};
  for (std::size_t i = 0; i < held.size(); ++i) held[i] = keys[i] ? 1 : 0;
  return held;
}

}  // namespace

// Fields are paired by position, not looked up by path, so an inserted value shows up as a changed
// path at the place where it was put in.
std::optional<std::string> first_difference(std::string_view recorded, std::string_view replayed) {
  if (recorded == replayed) return std::nullopt;
  const std::vector<Field> was = json_fields(recorded);
  const std::vector<Field> is = json_fields(replayed);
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
  // Reached when the texts differ but their fields do not, as with {"a":{}} against {"a":[]}.
  return std::string("the lines differ in form, not in any one value");
}

std::expected<ReplayOutcome, ReplayFailure> replay_recording(std::string_view text, ByteView exe_image,
                                                             const std::optional<Surround>& surround, bool verbose) {
  auto header = read_recording_header(text);
  if (!header) return std::unexpected(ReplayFailure{true, header.error()});
  auto inputs = parse_script_text(text, SixthKey::named);
  if (!inputs) return std::unexpected(ReplayFailure{true, inputs.error()});
  auto scene = create_round_scene(exe_image, header->setup, surround, header->held_at_start, verbose);
  if (!scene) return std::unexpected(ReplayFailure{false, scene.error()});
  ReplayOutcome outcome;
  InputCursor cursor{*inputs};
  // Checkpoints are taken strictly in order, each when the count of played ticks equals its tick,
  // so they have to be listed by rising tick.
  auto checkpoint = header->checkpoints.begin();
  std::uint64_t played = 0;
  while (const TickKeys* keys = cursor.next()) {
    tick_round_scene(**scene, held_bytes(*keys));
    ++played;
    if (checkpoint == header->checkpoints.end() || checkpoint->tick != played) continue;
    // After the first mismatch no more digests are computed, but play goes on to the end because
    // the final state line is still compared. With checkpoints at 100 and 200 and only the second
    // one failing, the text says between ticks 100 and 200.
    if (!outcome.strayed && state_digest(round_state_line(**scene)) != checkpoint->digest) {
      const std::uint64_t since = checkpoint == header->checkpoints.begin() ? 0 : std::prev(checkpoint)->tick;
      outcome.strayed = fmt::format("between ticks {} and {} (line {})", since, played, checkpoint->line);
    }
    ++checkpoint;
  }
  outcome.state_line = round_state_line(**scene);
  outcome.difference = first_difference(header->last_state_line, outcome.state_line);
  outcome.end_line = header->end_line;
  return outcome;
}

int run_replay(const std::filesystem::path& path, ByteView exe_image, const std::optional<Surround>& surround,
               bool verbose) {
  const auto bytes = read_file(path);
  if (!bytes) {
    print_text(stderr, "{}\n", bytes.error());
    return status_bad_file;
  }
  const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  const auto outcome = replay_recording(text, exe_image, surround, verbose);
  if (!outcome) {
    print_text(stderr, "{}: {}\n", path_text(path), outcome.error().message);
    return outcome.error().bad_recording ? status_bad_file : status_differs;
  }
  print_text(stdout, "{}\n", outcome->state_line);
  // Flushed so that the state line comes out ahead of the messages on standard error when both go
  // to the same place.
  std::fflush(stdout);
  const std::string strayed = outcome->strayed ? fmt::format("it strays from the recording {}", *outcome->strayed) : "";
  if (outcome->difference) {
    print_text(stderr, "nivolt: {}: the replay does not end in the recorded state line (line {}); first at {}{}{}\n",
               path_text(path), outcome->end_line, *outcome->difference, strayed.empty() ? "" : "; ", strayed);
    return status_differs;
  }
  // Matching at the end does not make up for a missed checkpoint: the status is still 6.
  if (outcome->strayed) {
    print_text(stderr, "nivolt: {}: {}, though it ends in the recorded state line\n", path_text(path), strayed);
    return status_differs;
  }
  return 0;
}

}  // namespace nivolt

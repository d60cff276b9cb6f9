/*
 * Turns script text into runs of key states and hands those runs back one tick at a time. Parsing
 * goes line by line: a comment and the surrounding blanks come off, the last token may be a repeat
 * count, and the remaining tokens set flags in one shared key state. A bad line ends the parse
 * with its number, and the runs gathered before it are dropped. Nothing expands a run into single
 * ticks, so a huge repeat costs one vector entry.
 */
#include "app/input_script.hpp"

#include <algorithm>
#include <array>
#include <limits>
#include <utility>

#include <fmt/format.h>

#include "util/files.hpp"

namespace nivolt {

// Runs of zero ticks are skipped by the loop, not handed out. With runs of 2 and 1 ticks, the
// calls give the first run's keys twice, the second's once, then null from there on. The pointer
// stays good only as long as the runs behind the span.
const TickKeys* InputCursor::next() {
  while (run < runs.size() && taken >= runs[run].ticks) {
    ++run;
    taken = 0;
  }
  if (run >= runs.size()) return nullptr;
  ++taken;
  return &runs[run].keys;
}

std::uint64_t total_ticks(std::span<const InputRun> runs) {
  constexpr std::uint64_t most = std::numeric_limits<std::uint64_t>::max();
  std::uint64_t total = 0;
  // Tests the room left before adding, since the sum itself would wrap round to a small number.
  for (const InputRun& run : runs) total = run.ticks > most - total ? most : total + run.ticks;
  return total;
}

InputRuns no_input(std::uint64_t ticks) {
  if (ticks == 0) return {};
  return {InputRun{.keys = {}, .ticks = ticks}};
}

namespace {

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

std::string_view trim(std::string_view text) {
  while (!text.empty() && is_space(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_space(text.back())) text.remove_suffix(1);
  return text;
}

std::vector<std::string_view> split_tokens(std::string_view line) {
  std::vector<std::string_view> tokens;
  std::size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && is_space(line[at])) ++at;
    const std::size_t start = at;
    while (at < line.size() && !is_space(line[at])) ++at;
    if (at > start) tokens.push_back(line.substr(start, at - start));
  }
  return tokens;
}

// "*N" with an optional "+": digits only, and the value must fit in 64 bits.
std::optional<std::uint64_t> parse_repeat(std::string_view token) {
  std::string_view digits = token.substr(1);
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  if (digits.empty()) return std::nullopt;
  constexpr std::uint64_t most = std::numeric_limits<std::uint64_t>::max();
  std::uint64_t value = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    // Tests before multiplying, as the product could wrap. With value 1844674407370955161, a last
    // digit of 5 gives exactly the largest u64 and passes; a 6 is refused.
    if (value > (most - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

// "2:" picks vantor 2; any other one-character prefix, or none, vantor 1. When the first ':'
// is further in, the key is still the text after it, for vantor 1.
std::pair<std::size_t, std::string_view> split_player(std::string_view token) {
  const std::size_t colon = token.find(':');
  if (colon == std::string_view::npos) return {0, token};
  const std::size_t vantor = colon == 1 && token[0] == '2' ? 1 : 0;
  return {vantor, token.substr(colon + 1)};
}

std::string lower_ascii(std::string_view text) {
  std::string lowered(text);
  for (char& c : lowered) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lowered;
}

struct KeyName {
  std::string_view name;
  std::optional<std::size_t> key;  // nothing: holds no key
};

constexpr std::array<KeyName, 15> key_names{{
    {"up", key_up},
    {"n", key_up},
    {"down", key_down},
    {"s", key_down},
    {"left", key_left},
    {"w", key_left},
    {"right", key_right},
    {"e", key_right},
    {"fire", key_fire},
    {"q", key_fire},
    {"enter", key_fire},
    {"return", key_fire},
    {"wait", std::nullopt},
    {"none", std::nullopt},
    {".", std::nullopt},
}};

// The entry for a lower-cased key name, or null for an unknown one.
const KeyName* find_key(std::string_view name) {
  const auto found = std::find_if(key_names.begin(), key_names.end(), [&](const KeyName& k) { return k.name == name; });
  return found == key_names.end() ? nullptr : &*found;
}

}  // namespace

std::expected<InputRuns, std::string> parse_script_text(std::string_view text, SixthKey sixth) {
  InputRuns runs;
  std::size_t line_number = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    // Without a final newline find gives npos, cut to the text's size, so the last line still
    // parses and `at` then passes the end.
    const std::size_t end = std::min(text.find('\n', at), text.size());
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    ++line_number;

    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    line = trim(line.substr(0, line.find('#')));
    std::vector<std::string_view> tokens = split_tokens(line);
    if (tokens.empty()) continue;

    std::uint64_t repeat = 1;
    // Only the last token can be a repeat. `*5` by itself leaves no key tokens and means 5 ticks
    // with nothing held; `*5 up` fails because `*5` is looked up as a key name.
    if (tokens.back().front() == '*') {
      const auto count = parse_repeat(tokens.back());
      if (!count) return std::unexpected(fmt::format("line {}: bad repeat {}", line_number, tokens.back()));
      repeat = *count;
      tokens.pop_back();
    }

    TickKeys keys{};
    for (const std::string_view token : tokens) {
      const auto [vantor, key_text] = split_player(token);
      const std::string name = lower_ascii(key_text);
      // When the sixth key is unnamed, the word falls through to find_key and is reported as an
      // unknown key.
      if (sixth == SixthKey::named && name == sixth_key_word) {
        keys[vantor * keys_per_vantor + key_sixth] = true;
        continue;
      }
      const KeyName* key = find_key(name);
      if (key == nullptr) {
        return std::unexpected(
            fmt::format("line {}: unknown key {} (up/down/left/right/fire/wait)", line_number, name));
      }
      if (key->key) keys[vantor * keys_per_vantor + *key->key] = true;
    }
    // `up *0` has its names checked yet adds no run.
    if (repeat > 0) runs.push_back({.keys = keys, .ticks = repeat});
  }
  return runs;
}

std::expected<InputRuns, std::string> parse_script(const std::filesystem::path& path) {
  const auto bytes = read_file(path);
  if (!bytes) return std::unexpected(bytes.error());
  // The view borrows `bytes`, which outlives the parse; the runs hold no views into it.
  const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  return parse_script_text(text);
}

}  // namespace nivolt

/*
 * Turns a played round into line-based text and reads the header of such a text back into a round
 * set-up. During play, record_tick gathers ticks into runs of equal keys; recording_text then
 * writes the format line, the settings, the key lines cut at checkpoints and the closing state
 * line. One table pairs the writer and reader of a setting, so both directions agree on names and
 * on which settings must be present. The header reader checks the order of lines but does not
 * parse key lines, and it returns the first error with a line number.
 */
#include "frontend/recording.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <concepts>
#include <functional>
#include <optional>

#include <fmt/format.h>

#include "engine/keys.hpp"

namespace nivolt {

namespace {

constexpr std::string_view format_line_start = "# nivolt recording ";
constexpr std::string_view end_setting = "end";
constexpr std::string_view checkpoint_setting = "at";
// The words of input scripts, and the one recordings add for the sixth key.
constexpr std::array<std::string_view, 6> key_words = {"up", "down", "left", "right", "fire", "sixth"};

// --- values ------------------------------------------------------------------------

template <std::integral T>
std::optional<T> number(std::string_view text) {
  T value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be used up, so "12x", " 12" and "+12" are refused, as is a number too
  // large for T.
  if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

template <std::integral T>
std::optional<T> number_in(std::string_view text, T low, T high) {
  // The text is parsed as T before the range is tested, so "300" for an 8-bit value already fails
  // here and cannot wrap into range.
  const auto value = number<T>(text);
  if (!value || *value < low || *value > high) return std::nullopt;
  return value;
}

std::optional<bool> on_off(std::string_view text) {
  if (text == "on") return true;
  if (text == "off") return false;
  return std::nullopt;
}

const char* on_off_word(bool on) { return on ? "on" : "off"; }

// The word "none" for an empty value is the one read_optional accepts.
template <typename T>
std::string optional_text(const std::optional<T>& value) {
  return value ? fmt::format("{}", *value) : std::string("none");
}

// "none", or a number; false when the text is neither.
template <std::integral T>
bool read_optional(std::optional<T>& field, std::string_view text) {
  if (text == "none") {
    field.reset();
    return true;
  }
  // A bad text also leaves the field empty, so only the returned bool tells it from "none". The
  // range is that of T alone.
  field = number<T>(text);
  return field.has_value();
}

std::vector<std::string_view> words(std::string_view text) {
  std::vector<std::string_view> found;
  std::size_t at = 0;
  // Only spaces separate words, and several in a row give no empty word. The results are views
  // into text and must not outlive it.
  while (at < text.size()) {
    const std::size_t start = text.find_first_not_of(' ', at);
    if (start == std::string_view::npos) break;
    const std::size_t end = std::min(text.find(' ', start), text.size());
    found.push_back(text.substr(start, end - start));
    at = end;
  }
  return found;
}

// A new round takes over only the directions and fire already down; a sixth key held then is
// written as up, as the round saw it.
std::string held_text(const std::optional<HeldKeys>& taken_over) {
  if (!taken_over) return "none";
  const HeldKeys& held = *taken_over;
  std::string text;
  // With six keys per vantor in key_words order, vantor 1's up and vantor 2's fire give "100000
  // 000010".
  for (std::size_t i = 0; i < held.size(); ++i) {
    if (i == keys_per_vantor) text += ' ';
    text += held[i] != 0 && i % keys_per_vantor != key_sixth ? '1' : '0';
  }
  return text;
}

bool read_held(std::optional<HeldKeys>& taken_over, std::string_view text) {
  if (text == "none") {
    taken_over.reset();
    return true;
  }
  // Starts from all keys up. A later failure leaves the array partly filled, so the caller must
  // not use it after false.
  HeldKeys& held = taken_over.emplace();
  const auto halves = words(text);
  if (halves.size() != 2) return false;
  std::size_t i = 0;
  for (const std::string_view half : halves) {
    // Two halves of exactly this length keep i inside the array.
    if (half.size() != keys_per_vantor) return false;
    for (const char c : half) {
      if (c != '0' && c != '1') return false;
      held[i++] = c == '1' ? 1 : 0;
    }
  }
  // The sixth key of either vantor must read 0, because a new round does not take it over and
  // held_text never writes it as down.
  return held[key_sixth] == 0 && held[keys_per_vantor + key_sixth] == 0;
}

std::string placement_text(const RoundSetup& setup) {
  // A given object state wins over the clock and the seed. The width of 6 counts the prefix, so
  // 0x1a is written as "state 0x001a".
  if (setup.obj_state) return fmt::format("state {:#06x}", *setup.obj_state);
  if (!setup.clock_seeding) return "seed";
  // A clock placement without a pinned time is written with a default DosTime, and reading it back
  // pins that time.
  const DosTime time = setup.pinned_dos_time.value_or(DosTime{});
  return fmt::format("clock {:02}.{:02}", time.seconds, time.hundredths);
}

bool read_placement(RoundSetup& setup, std::string_view text) {
  // All three choices are cleared first, so that only the one named by the text is in force
  // afterwards.
  setup.obj_state.reset();
  setup.pinned_dos_time.reset();
  setup.clock_seeding = false;
  if (text == "seed") return true;
  if (text.starts_with("state 0x")) {
    std::uint16_t state = 0;
    // Skips the 8 characters of "state 0x", because from_chars takes no prefix in base 16. More
    // than 16 bits, as in "state 0x1ffff", is refused.
    const std::string_view digits = text.substr(8);
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), state, 16);
    if (digits.empty() || error != std::errc{} || end != digits.data() + digits.size()) return false;
    setup.obj_state = state;
    return true;
  }
  // The form is fixed: in "clock 07.05" the seconds start at 6, the dot is at 8, the hundredths
  // start at 9 and the length is 11. "clock 7.5" is refused.
  if (!text.starts_with("clock ") || text.size() != 11 || text[8] != '.') return false;
  const auto seconds = number_in<std::uint8_t>(text.substr(6, 2), 0, 59);
  const auto hundredths = number_in<std::uint8_t>(text.substr(9, 2), 0, 99);
  if (!seconds || !hundredths) return false;
  setup.clock_seeding = true;
  setup.pinned_dos_time = DosTime{*seconds, *hundredths};
  return true;
}

std::string computer_text(const RoundSetup& setup) {
  if (setup.cpu1 && setup.cpu2) return "1 2";
  if (setup.cpu1) return "1";
  if (setup.cpu2) return "2";
  return "none";
}

bool read_computer(RoundSetup& setup, std::string_view text) {
  // The text is compared as a whole, so "2 1" is refused; a wrong text clears both flags.
  setup.cpu1 = text == "1" || text == "1 2";
  setup.cpu2 = text == "2" || text == "1 2";
  return setup.cpu1 || setup.cpu2 || text == "none";
}

std::string gifts_text(const RoundSetup& setup) {
  if (setup.gifts.empty()) return "none";
  std::string text;
  for (const Gift& gift : setup.gifts) {
    // A gift of code 3 to vantor 2 at frame 40 becomes "2:40:3".
    if (!text.empty()) text += ' ';
    text += fmt::format("{}:{}:{}", gift.vantor2 ? 2 : 1, gift.frame, gift.code);
  }
  return text;
}

bool read_gifts(RoundSetup& setup, std::string_view text) {
  setup.gifts.clear();
  if (text == "none") return true;
  for (const std::string_view word : words(text)) {
    const std::size_t first = word.find(':');
    // A missing first colon is passed on as npos, so the one test below covers both colons.
    const std::size_t second = first == std::string_view::npos ? first : word.find(':', first + 1);
    if (second == std::string_view::npos) return false;
    const std::string_view who = word.substr(0, first);
    const auto frame = number<std::uint32_t>(word.substr(first + 1, second - first - 1));
    // A further colon ends up in this part and fails the number, so "1:5:3:2" is refused.
    const auto code = number_in<std::uint16_t>(word.substr(second + 1), 0, 12);
    if ((who != "1" && who != "2") || !frame || !code) return false;
    setup.gifts.push_back(Gift{who == "2", *frame, *code});
  }
  return true;
}

// --- the settings ------------------------------------------------------------------

// What a setting is read into besides the set-up.
struct HeaderTarget {
  RoundSetup& setup;
  std::optional<HeldKeys>& held;
};

// One row of the settings table. The text that write gives must be accepted by read, or a saved
// recording could not be read back.
struct Setting {
  std::string_view name;
  std::function<std::string(const RoundRecording&)> write;
  std::function<bool(HeaderTarget&, std::string_view)> read;  // false: the value is wrong
};

// A field of the set-up, or of its rules.
template <auto field>
decltype(auto) setup_field(auto& setup) {
  // Picks the object the member pointer belongs to: &RoundSetup::parts applies to the set-up
  // itself, &RoundRules::no_storm to its rules. The result is a reference, so switch_setting can
  // both read and assign through it.
  if constexpr (requires { setup.*field; }) {
    return (setup.*field);
  } else {
    return (setup.rules.*field);
  }
}

// The field is a template argument, so the lambdas capture nothing. A word other than on or off
// leaves the field as it was.
template <auto field>
Setting switch_setting(std::string_view name) {
  return {name, [](const RoundRecording& r) { return std::string(on_off_word(setup_field<field>(r.setup))); },
          [](HeaderTarget& t, std::string_view text) {
            const auto on = on_off(text);
            if (on) setup_field<field>(t.setup) = *on;
            return on.has_value();
          }};
}

// Takes fields of the set-up itself only; unlike switch_setting it does not look in the rules.
template <auto field>
Setting optional_setting(std::string_view name) {
  return {name, [](const RoundRecording& r) { return optional_text(r.setup.*field); },
          [](HeaderTarget& t, std::string_view text) { return read_optional(t.setup.*field, text); }};
}

// Built once, on the first call. Its order is the order of the written lines, and
// read_recording_header marks rows as seen by their position in it. A name must hold no space and
// must not be "end" or "at", which are handled before the table is searched. A recording that
// lacks a row's setting is refused, so a new row also shuts out recordings written without it.
const std::vector<Setting>& settings() {
  static const std::vector<Setting> table = {
      {"island", [](const RoundRecording& r) { return fmt::format("{}", r.setup.island + 1); },
       [](HeaderTarget& t, std::string_view text) {
         // Islands count from 0 in the set-up and from 1 in the text, so "7" is stored as 6.
         const auto island = number_in<std::uint64_t>(text, 1, 7);
         if (island) t.setup.island = *island - 1;
         return island.has_value();
       }},
      {"launch", [](const RoundRecording& r) { return std::string(r.setup.launch_show ? "show" : "hide"); },
       [](HeaderTarget& t, std::string_view text) {
         t.setup.launch_show = text == "show";
         return text == "show" || text == "hide";
       }},
      {"players", [](const RoundRecording& r) { return fmt::format("{}", r.setup.players); },
       [](HeaderTarget& t, std::string_view text) {
         const auto players = number_in<std::uint64_t>(text, 1, 2);
         if (players) t.setup.players = *players;
         return players.has_value();
       }},
      {"difficulty", [](const RoundRecording& r) { return fmt::format("{}", r.setup.difficulty + 1); },
       [](HeaderTarget& t, std::string_view text) {
         const auto level = number_in<std::uint16_t>(text, 1, 5);
         // Stored from 0 like the island: "4" becomes 3.
         if (level) t.setup.difficulty = static_cast<std::uint16_t>(*level - 1);
         return level.has_value();
       }},
      {"clock", [](const RoundRecording& r) { return fmt::format("{}", r.clock_seconds); },
       [](HeaderTarget& t, std::string_view text) {
         // The writer takes the recording's own clock_seconds, not setup.clock, so a set-up read
         // back has an explicit clock even if the played one had none.
         t.setup.clock = number_in<std::uint16_t>(text, 0, 65535);
         return t.setup.clock.has_value();
       }},
      {"frame_ticks",
       [](const RoundRecording& r) {
         // Without a given value the default is written out, and reading marks it as given, so the
         // replayed round does not lean on the default of the program that reads it.
         return fmt::format("{}", r.setup.ticks_given ? r.setup.ticks_per_frame : default_ticks_per_frame);
       },
       [](HeaderTarget& t, std::string_view text) {
         const auto ticks = number_in<std::uint32_t>(text, 1, 240);
         t.setup.ticks_given = true;
         if (ticks) t.setup.ticks_per_frame = *ticks;
         return ticks.has_value();
       }},
      {"placement", [](const RoundRecording& r) { return placement_text(r.setup); },
       [](HeaderTarget& t, std::string_view text) { return read_placement(t.setup, text); }},
      {"seed", [](const RoundRecording& r) { return fmt::format("{}", r.setup.seed); },
       [](HeaderTarget& t, std::string_view text) {
         const auto seed = number<std::uint32_t>(text);
         if (seed) t.setup.seed = *seed;
         return seed.has_value();
       }},
      {"computer", [](const RoundRecording& r) { return computer_text(r.setup); },
       [](HeaderTarget& t, std::string_view text) { return read_computer(t.setup, text); }},
      {"held", [](const RoundRecording& r) { return held_text(r.held_at_start); },
       [](HeaderTarget& t, std::string_view text) { return read_held(t.held, text); }},
      optional_setting<&RoundSetup::start_screen>("start_screen"),
      optional_setting<&RoundSetup::start_x>("start_x"),
      optional_setting<&RoundSetup::start_x2>("start_x2"),
      optional_setting<&RoundSetup::start_y>("start_y"),
      optional_setting<&RoundSetup::heat>("heat"),
      optional_setting<&RoundSetup::heat2>("heat2"),
      optional_setting<&RoundSetup::carry>("carry"),
      optional_setting<&RoundSetup::carry2>("carry2"),
      {"gifts", [](const RoundRecording& r) { return gifts_text(r.setup); },
       [](HeaderTarget& t, std::string_view text) { return read_gifts(t.setup, text); }},
      switch_setting<&RoundRules::void_solid>("void_solid"),
      switch_setting<&RoundRules::no_storm>("no_storm"),
      switch_setting<&RoundRules::visitor_draw>("visitor_draw"),
      switch_setting<&RoundRules::visitor_eval_mover_only>("visitor_eval_mover_only"),
      switch_setting<&RoundRules::items_ui>("items_ui"),
      switch_setting<&RoundSetup::start_hatch>("start_hatch"),
      switch_setting<&RoundSetup::parts>("parts"),
      switch_setting<&RoundRules::vantor_block>("vantor_block"),
      {"igloo_entry",
       [](const RoundRecording& r) {
         constexpr std::array<const char*, 3> names = {"walk", "key", "off"};
         // The stored number is the position in the list; anything above 2 is written as "off".
         return std::string(names[std::min<std::size_t>(r.setup.rules.igloo_entry, 2)]);
       },
       [](HeaderTarget& t, std::string_view text) {
         constexpr std::array<std::string_view, 3> names = {"walk", "key", "off"};
         const auto found = std::ranges::find(names, text);
         // For an unknown word this stores 3, one past the list, but the false below makes the
         // header reader give up.
         t.setup.rules.igloo_entry = static_cast<std::uint8_t>(found - names.begin());
         return found != names.end();
       }},
  };
  return table;
}

// --- key lines ---------------------------------------------------------------------

std::string key_line(const HeldKeys& keys, std::uint64_t ticks) {
  // Vantor 1's up with vantor 2's fire for 12 ticks gives "up 2:fire *12"; no key at all gives
  // "wait *12".
  std::string line;
  for (std::size_t vantor = 0; vantor < 2; ++vantor) {
    for (std::size_t k = 0; k < key_words.size(); ++k) {
      if (keys[vantor * keys_per_vantor + k] == 0) continue;
      if (!line.empty()) line += ' ';
      line += fmt::format("{}{}", vantor == 1 ? "2:" : "", key_words[k]);
    }
  }
  if (line.empty()) line = "wait";
  return fmt::format("{} *{}\n", line, ticks);
}

std::string checkpoint_line(const Checkpoint& checkpoint) {
  // The digest is padded to 16 digits because read_checkpoint accepts no other length.
  return fmt::format("# {} {} {:016x}\n", checkpoint_setting, checkpoint.tick, checkpoint.digest);
}

// The key lines with the checkpoints between them, a run cut where a checkpoint falls.
std::string key_lines(const RoundRecording& recording) {
  std::string text;
  auto checkpoint = recording.checkpoints.begin();
  const auto end = recording.checkpoints.end();
  // Counts the ticks already written, so it is the tick at which the next key line starts.
  std::uint64_t at = 0;
  for (const KeyRun& run : recording.runs) {
    std::uint64_t left = run.ticks;
    // A checkpoint belongs to this run if it falls after at and no later than the run's end. A
    // first run of 500 ticks with a checkpoint at 300 becomes 300 ticks, the checkpoint, then 200.
    // Checkpoints must be in rising order, since the loop looks only at the next one.
    while (checkpoint != end && checkpoint->tick > at && checkpoint->tick <= at + left) {
      const std::uint64_t part = checkpoint->tick - at;
      text += key_line(run.keys, part);
      text += checkpoint_line(*checkpoint++);
      at += part;
      left -= part;
    }
    // Nothing is left when a checkpoint falls on the run's last tick; a line of 0 ticks is not
    // written.
    if (left > 0) text += key_line(run.keys, left);
    at += left;
  }
  return text;
}

// "TICK DIGEST", the tick after the one before.
std::optional<Checkpoint> read_checkpoint(std::string_view text, std::uint64_t after) {
  const auto parts = words(text);
  if (parts.size() != 2 || parts[1].size() != 16) return std::nullopt;
  const auto tick = number<std::uint64_t>(parts[0]);
  std::uint64_t digest = 0;
  const auto [end, error] = std::from_chars(parts[1].data(), parts[1].data() + parts[1].size(), digest, 16);
  // The first checkpoint is compared with 0, so tick 0 is refused. A character that is not a hex
  // digit stops the parse early and shows as a wrong end.
  if (!tick || *tick <= after || error != std::errc{} || end != parts[1].data() + parts[1].size()) return std::nullopt;
  // The last member is filled in by read_recording_header, which knows the line number.
  return Checkpoint{*tick, digest, 0};
}

// A line's text without its line end, and the rest after it.
std::string_view next_line(std::string_view& text) {
  // The last line may lack a line end: find then gives npos, which is cut to the text's size, and
  // the rest becomes empty.
  const std::size_t end = std::min(text.find('\n'), text.size());
  std::string_view line = text.substr(0, end);
  text.remove_prefix(std::min(end + 1, text.size()));
  // Drops the carriage return of a file saved with CRLF line ends.
  if (line.ends_with('\r')) line.remove_suffix(1);
  return line;
}

std::string_view trimmed(std::string_view text) {
  // No newline in the set, as next_line has already split the text there.
  constexpr std::string_view white = " \t\r\v\f";
  const std::size_t first = text.find_first_not_of(white);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(white) - first + 1);
}

std::string line_error(std::size_t line, std::string_view what) { return fmt::format("line {}: {}", line, what); }

// A state line is one JSON object; anything else was cut short or changed.
bool looks_like_state_line(std::string_view text) {
  // Checks the outer shape only and does not parse the JSON. The size comes first because front
  // and back need a text that is not empty.
  return text.size() >= 2 && text.front() == '{' && text.back() == '}' && text.find('\n') == std::string_view::npos;
}

std::expected<void, std::string> check_format_line(std::string_view line) {
  if (!line.starts_with(format_line_start)) {
    return std::unexpected(line_error(
        1, fmt::format("not a nivolt recording (it should begin with `{}{}`)", format_line_start, recording_format)));
  }
  const std::string_view format = trimmed(line.substr(format_line_start.size()));
  // A format that is not a number gives an empty optional, which equals no int, so it is reported
  // like any other wrong format.
  if (number<int>(format) != recording_format) {
    return std::unexpected(
        line_error(1, fmt::format("a recording in format {} from another version; this nivolt reads format {}", format,
                                  recording_format)));
  }
  return {};
}

}  // namespace

std::uint64_t state_digest(std::string_view state_line) {
  // This is 64-bit FNV-1a: XOR first, then multiply, wrapping at 64 bits. Digests are stored in
  // recordings, so another constant or order would no longer match them. An empty line gives the
  // starting value.
  std::uint64_t digest = 0xcbf29ce484222325u;
  for (const char c : state_line) {
    // The cast keeps bytes from 0x80 up from being sign-extended where char is signed, which would
    // change the digest between platforms.
    digest ^= static_cast<unsigned char>(c);
    digest *= 0x100000001b3u;
  }
  return digest;
}

void record_tick(RoundRecording& recording, const HeldKeys& held) {
  ++recording.ticks;
  HeldKeys keys{};
  // Any nonzero byte becomes 1, so runs are compared by which keys are down and not by the raw
  // bytes.
  for (std::size_t i = 0; i < keys.size(); ++i) keys[i] = held[i] != 0 ? 1 : 0;
  // Equal neighbours are merged: up, up, then nothing gives a run of 2 and a run of 1. The run
  // lengths add up to recording.ticks.
  if (!recording.runs.empty() && recording.runs.back().keys == keys) {
    ++recording.runs.back().ticks;
    return;
  }
  recording.runs.push_back(KeyRun{keys, 1});
}

std::uint64_t recorded_ticks(const RoundRecording& recording) { return recording.ticks; }

bool checkpoint_due(const RoundRecording& recording) {
  // Without the first test a recording with no ticks would count as due, since 0 divides evenly.
  return recording.ticks > 0 && recording.ticks % checkpoint_ticks == 0;
}

std::string recording_text(const RoundRecording& recording) {
  std::string text = fmt::format("{}{}\n", format_line_start, recording_format);
  // The reader takes this for a remark, because its first word, "A", is no setting's name.
  text += "# A round played in nivolt: replay it with `nivolt --replay FILE` on the same game files.\n";
  // Settings go before the key lines; the reader refuses one that comes after them.
  for (const Setting& setting : settings()) text += fmt::format("# {} {}\n", setting.name, setting.write(recording));
  text += key_lines(recording);
  // The state line has to be a single line in braces, or the reader will report it as cut short.
  text += fmt::format("# {} {}\n", end_setting, recording.last_state_line);
  return text;
}

std::expected<RecordingHeader, std::string> read_recording_header(std::string_view text) {
  RecordingHeader header;
  // Holds references into header, so the settings read below land directly in the result.
  HeaderTarget target{header.setup, header.held_at_start};
  const auto& table = settings();
  std::vector<bool> seen(table.size(), false);
  std::size_t line_number = 0;
  // Remembered to refuse late settings and to give the place where a missing one should have been.
  std::optional<std::size_t> first_key_line;
  while (!text.empty()) {
    const std::string_view raw = next_line(text);
    ++line_number;
    if (line_number == 1) {
      if (auto checked = check_format_line(raw); !checked) return std::unexpected(checked.error());
      continue;
    }
    const std::string_view line = trimmed(raw);
    if (line.empty()) continue;
    // Lines count from 1, so 0 means the closing line has not come yet. Blank lines were skipped
    // above and may still follow it.
    if (header.end_line != 0)
      return std::unexpected(line_error(line_number, "more lines after the closing state line"));
    if (!line.starts_with('#')) {
      if (!first_key_line) first_key_line = line_number;
      continue;
    }
    const std::string_view comment = trimmed(line.substr(1));
    // With no space in the comment, find gives npos and the whole comment is the name, leaving an
    // empty value.
    const std::string_view name = comment.substr(0, comment.find(' '));
    const std::string_view value = trimmed(comment.substr(name.size()));
    if (name == end_setting) {
      if (!looks_like_state_line(value)) return std::unexpected(line_error(line_number, "the state line is cut short"));
      header.last_state_line = std::string(value);
      header.end_line = line_number;
      continue;
    }
    if (name == checkpoint_setting) {
      const auto checkpoint = read_checkpoint(value, header.checkpoints.empty() ? 0 : header.checkpoints.back().tick);
      if (!checkpoint) {
        return std::unexpected(
            line_error(line_number, "a checkpoint reads `# at TICK DIGEST`, its tick after the one before"));
      }
      header.checkpoints.push_back(*checkpoint);
      header.checkpoints.back().line = line_number;
      continue;
    }
    const auto found = std::ranges::find(table, name, &Setting::name);
    // Unknown names are passed over, so a misspelt setting shows up later as a missing one.
    if (found == table.end()) continue;  // a remark
    const std::size_t index = static_cast<std::size_t>(found - table.begin());
    if (first_key_line) return std::unexpected(line_error(line_number, fmt::format("`{}` comes after the keys", name)));
    // A repeat is refused even when it has the same value.
    if (seen[index]) return std::unexpected(line_error(line_number, fmt::format("`{}` is given twice", name)));
    if (!found->read(target, value)) {
      return std::unexpected(line_error(line_number, fmt::format("`{}` cannot be `{}`", name, value)));
    }
    seen[index] = true;
  }
  if (line_number == 0) return std::unexpected(line_error(1, "the recording is empty"));
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (seen[i]) continue;
    // Names the first missing setting in table order, at the first key line or, without one, at
    // the last line read.
    return std::unexpected(line_error(first_key_line.value_or(line_number),
                                      fmt::format("the setting `{}` is missing before the keys", table[i].name)));
  }
  // Comes after the check for settings, so a file cut off within its settings is reported for the
  // missing setting first.
  if (header.end_line == 0) {
    return std::unexpected(
        line_error(line_number, "the recording stops here without its closing state line (cut short?)"));
  }
  return header;
}

}  // namespace nivolt

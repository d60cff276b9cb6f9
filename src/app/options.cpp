/*
 * Turns the command line into an Options record, or into a message about the first argument it
 * cannot accept. parse_options walks the list with one Cursor, looks up each option name in the
 * `rules` table and calls the handler found there, which takes the values it needs from the same
 * cursor and writes them into the Options. Invalid text is noted in the cursor by take and acted
 * on by the loop, so handlers need not report it themselves. is_play_only, first_headless_option
 * and verbose_requested read the raw list instead, against name lists kept apart from the table,
 * so a new option may need an entry in both places.
 */
#include "app/options.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <concepts>
#include <limits>
#include <string_view>
#include <utility>

#include "net/transport.hpp"
#include "util/utf8_path.hpp"

namespace nivolt {

namespace {

using Status = std::expected<void, std::string>;

// The port set_host stores when no number follows --host.
constexpr std::uint16_t net_default_port = net::default_port;

// Walks the argument list. An argument that is not valid UTF-8 is refused as soon as
// it is reached, whether as an option name or as a value.
struct Cursor {
  // The list is only viewed, so it has to outlive the cursor and the views that take hands out.
  std::span<const std::string> args;
  // Index of the first argument not yet consumed; it only moves forward, and equals args.size() at
  // the end of the list.
  std::size_t next = 0;
  // Receives notes for the user that are not errors; set_fps appends to it without a null check,
  // so parse_options sets it before the loop.
  std::string* printed = nullptr;
  // Message for the first argument that was not valid UTF-8. Once set it stays set, and
  // parse_options gives it precedence over the handler's own error.
  std::optional<std::string> refused;
};

// Continuation bytes have the bit pattern 10xxxxxx, that is 0x80 to 0xBF.
bool is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Decodes each sequence to its code point, because the byte pattern alone would let through
// overlong forms, surrogates and values past the end of Unicode. For example, ED A0 80 has
// well-formed bytes but decodes to 0xD800, a surrogate, and is refused. Empty text is valid.
bool is_valid_utf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    std::uint32_t code = 0;
    if (lead < 0x80) {
      ++i;
      continue;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2;
      code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3;
      code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4;
      code = lead & 0x07;
    } else {
      // Reached by a continuation byte with no lead before it, and by lead bytes from 0xF8 up.
      return false;
    }
    // A sequence cut off by the end of the text is refused here, before the loop below would read
    // past it. The subtraction cannot wrap, since i is less than the size.
    if (text.size() - i < length) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto byte = static_cast<unsigned char>(text[i + k]);
      if (!is_continuation(byte)) return false;
      code = (code << 6) | (byte & 0x3F);
    }
    // Indexed by sequence length: the lowest code point that needs that many bytes, with the first
    // two entries as padding. C0 80 decodes to 0 with length 2, below 0x80, so it is refused as an
    // overlong form.
    constexpr std::array<std::uint32_t, 5> smallest = {0, 0, 0x80, 0x800, 0x10000};
    if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += length;
  }
  return true;
}

// Like the other messages built here it ends with a newline, so it can be printed as it stands.
std::string unknown_argument(std::string_view arg) { return fmt::format("unknown argument {}\n", arg); }

bool has_next(const Cursor& cursor) { return cursor.next < cursor.args.size(); }

// Consumes the next argument whatever it looks like; nothing at the end of the list.
std::optional<std::string_view> take(Cursor& cursor) {
  if (!has_next(cursor)) return std::nullopt;
  const std::string& arg = cursor.args[cursor.next++];
  // The argument is still returned after a refusal, so a handler may work on the bad text for a
  // moment; parse_options discards the result. Only the first refusal is kept, so the message
  // names the earliest bad argument.
  if (!cursor.refused && !is_valid_utf8(arg)) cursor.refused = unknown_argument(arg);
  return std::string_view(arg);
}

std::string needs_value(std::string_view name) { return fmt::format("{} needs a value\n", name); }

std::string not_a_number(std::string_view name, std::string_view value) {
  return fmt::format("{} expects a number, got {}\n", name, value);
}

// False for empty text, so callers need no separate check for a missing number.
bool all_digits(std::string_view text) {
  return !text.empty() && std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

// Succeeds only when the whole text was read and the value fits T: "12x" stops early and "65536"
// overflows a 16-bit type, and both give nothing.
template <std::integral T>
std::optional<T> from_text(std::string_view text, int base = 10) {
  T value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Decimal digits with an optional leading '+'; nothing when the value does not fit T.
template <std::unsigned_integral T>
std::optional<T> parse_unsigned(std::string_view text) {
  // std::from_chars does not accept a leading '+', so it is removed first. Only one is removed;
  // "++5" then fails the digit check.
  if (text.starts_with('+')) text.remove_prefix(1);
  if (!all_digits(text)) return std::nullopt;
  return from_text<T>(text);
}

// As parse_unsigned, with an optional leading '-' as well.
template <std::signed_integral T>
std::optional<T> parse_signed(std::string_view text) {
  if (text.starts_with('+')) {
    text.remove_prefix(1);
  } else if (text.starts_with('-')) {
    // The digits are checked without the '-', but the text is converted with it, so the most
    // negative value of T can still be read. A lone "-" leaves nothing to check and is refused.
    if (!all_digits(text.substr(1))) return std::nullopt;
    return from_text<T>(text);
  }
  if (!all_digits(text)) return std::nullopt;
  return from_text<T>(text);
}

// Reads a non-negative decimal, with an optional leading '+' and an exponent if given.
// std::from_chars also accepts "inf" and "nan", so a caller has to test the range in a form that
// NaN fails, as set_fps and set_pace do with their negated comparison.
std::optional<double> parse_decimal(std::string_view text) {
  if (text.starts_with('+')) text.remove_prefix(1);
  if (text.empty() || text.starts_with('-') || text.starts_with('+')) return std::nullopt;
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Text made only of white space gives an empty view. Otherwise a non-white character exists, so
// the search from the end is sure to find one too.
std::string_view trim_white_space(std::string_view text) {
  constexpr std::string_view white = " \t\n\v\f\r";
  const auto first = text.find_first_not_of(white);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(white) - first + 1);
}

// Accepts hexadecimal after 0x or 0X, else plain decimal, with white space around either. "0x469"
// gives 1129, the same as "1129"; "0x" alone and "0x10000", which needs 17 bits, give nothing. The
// prefix has to be removed because std::from_chars does not read it.
std::optional<std::uint16_t> parse_prng_state(std::string_view text) {
  text = trim_white_space(text);
  if (text.starts_with("0x") || text.starts_with("0X")) {
    text.remove_prefix(2);
    const bool hex_digits = !text.empty() && std::ranges::all_of(text, [](char c) {
      return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    });
    if (!hex_digits) return std::nullopt;
    return from_text<std::uint16_t>(text, 16);
  }
  return parse_unsigned<std::uint16_t>(text);
}

// The usual "needs a value" / "expects a number" pair.
template <typename T, typename Parse>
std::expected<T, std::string> number_value(Cursor& cursor, std::string_view name, Parse parse) {
  const auto value = take(cursor);
  if (!value) return std::unexpected(needs_value(name));
  // T is given by the caller and cannot be deduced; `parse` must return something convertible to
  // an optional of it. Its failure covers both malformed and overflowing text, which share one
  // message.
  const std::optional<T> number = parse(*value);
  if (!number) return std::unexpected(not_a_number(name, *value));
  return *number;
}

// Binds the parser to the type, so that the width of T decides which values are refused as too
// large.
template <std::unsigned_integral T>
std::expected<T, std::string> unsigned_value(Cursor& cursor, std::string_view name) {
  return number_value<T>(cursor, name, parse_unsigned<T>);
}

template <std::signed_integral T>
std::expected<T, std::string> signed_value(Cursor& cursor, std::string_view name) {
  return number_value<T>(cursor, name, parse_signed<T>);
}

// A number whose every failure (missing, unparsable, refused by `accept`) gives one message.
template <std::unsigned_integral T, typename Accept>
std::expected<T, std::string> checked_value(Cursor& cursor, std::string message, Accept accept) {
  // A missing value and an unparsable one both become an empty number, and `accept` is called only
  // when a number exists. The message is built before the outcome is known, hence by value, and
  // moved out on failure.
  const auto value = take(cursor);
  const std::optional<T> number = value ? parse_unsigned<T>(*value) : std::nullopt;
  if (!number || !accept(*number)) return std::unexpected(std::move(message));
  return *number;
}

// --- handlers --------------------------------------------------------------------

using Handler = Status (*)(Cursor&, Options&, std::string_view name);

// The field an option sets: one of the options, or of the record of them it belongs to.
template <auto field>
auto& option_field(Options& options) {
  // The choice is made at compile time: a member pointer fits only the record it belongs to, so
  // the first branch that compiles is the right one. For example, &RoundRules::no_storm ends at
  // options.setup.rules.no_storm. The last branch has no test, so a pointer into a record not
  // listed here fails to compile there.
  if constexpr (requires { options.*field; }) {
    return options.*field;
  } else if constexpr (requires { options.setup.*field; }) {
    return options.setup.*field;
  } else if constexpr (requires { options.setup.rules.*field; }) {
    return options.setup.rules.*field;
  } else if constexpr (requires { options.outputs.*field; }) {
    return options.outputs.*field;
  } else if constexpr (requires { options.selector.*field; }) {
    return options.selector.*field;
  } else if constexpr (requires { options.window.*field; }) {
    return options.window.*field;
  } else {
    return options.preferences.*field;
  }
}

// The value is a template argument, so an option and its opposite are two instances writing the
// same field, and the later one on the command line wins. The value may also be the reverse of the
// option's sense: --storm stores false in no_storm.
template <auto field, bool value>
Status set_flag(Cursor&, Options& options, std::string_view) {
  option_field<field>(options) = value;
  return {};
}

// For options that are accepted without effect. No value is taken, so the word after one is read
// as the next option name.
Status ignore(Cursor&, Options&, std::string_view) { return {}; }

// A path or text value; at the end of the list the option keeps its default.
template <auto field>
Status set_text(Cursor& cursor, Options& options, std::string_view) {
  if (const auto value = take(cursor)) option_field<field>(options) = std::string(*value);
  return {};
}

// An argument the parse refuses is not valid UTF-8, so it is never made a path.
std::filesystem::path path_value(const Cursor& cursor, std::string_view value) {
  return cursor.refused ? std::filesystem::path() : utf8_path(value);
}

// A path; at the end of the list the option keeps its default.
template <auto field>
Status set_path(Cursor& cursor, Options& options, std::string_view) {
  if (const auto value = take(cursor)) option_field<field>(options) = path_value(cursor, *value);
  return {};
}

// T is the width the text is checked against, and its signedness selects the parser, so a negative
// number is accepted only for signed T. The field is left untouched on failure.
template <auto field, typename T>
Status set_number(Cursor& cursor, Options& options, std::string_view name) {
  std::expected<T, std::string> number;
  if constexpr (std::signed_integral<T>) {
    number = signed_value<T>(cursor, name);
  } else {
    number = unsigned_value<T>(cursor, name);
  }
  if (!number) return std::unexpected(number.error());
  option_field<field>(options) = *number;
  return {};
}

// Too large an index is lowered to `most` rather than refused: with a cap of 6, --island 9 stores
// 6. Parsing as 64 bits leaves room for this; only a number beyond 64 bits is an error.
template <auto field, std::uint64_t most>
Status set_capped_index(Cursor& cursor, Options& options, std::string_view name) {
  const auto number = unsigned_value<std::uint64_t>(cursor, name);
  if (!number) return std::unexpected(number.error());
  option_field<field>(options) = std::min(*number, most);
  return {};
}

// Read as signed so that zero and negative numbers are raised to 1 instead of being refused; 12
// becomes 8.
Status set_scale(Cursor& cursor, Options& options, std::string_view name) {
  const auto number = signed_value<std::int32_t>(cursor, name);
  if (!number) return std::unexpected(number.error());
  options.window.scale = std::clamp(*number, 1, 8);
  return {};
}

// Turns a frame rate into a whole number of ticks of 1/240 second. The default rate shows the
// rounding: 240 / 9.2298 is about 26.003, which gives 26 ticks. The note is appended only after
// both checks have passed, so a refused rate prints nothing.
Status set_fps(Cursor& cursor, Options& options, std::string_view name) {
  const auto value = take(cursor);
  const std::optional<double> fps = value ? parse_decimal(*value) : std::nullopt;
  // Both limits are exclusive. The condition is written as a negated range so that NaN, for which
  // every comparison is false, is refused as well.
  if (!fps || !(*fps > 0.5 && *fps < 240.0)) {
    return std::unexpected(fmt::format("{} expects a frame rate between 0.5 and 240 (9.2298 = the original)\n", name));
  }
  // The rate's range is wider than the tick range: 0.6 passes the check above but gives 400 ticks,
  // which is refused here. The slowest rates therefore get this second message.
  const std::uint32_t ticks = ticks_for_frame_rate(*fps);
  if (ticks < 1 || ticks > 240) {
    return std::unexpected(fmt::format("{} {}: {} ticks a frame is out of range\n", name, *fps, ticks));
  }
  *cursor.printed += fmt::format(
      "nivolt: frame = {} ticks = {:.3f} ms ({:.4f} frames a second; the original is {} ticks = {:.3f} ms)\n", ticks,
      ticks * 1000.0 / 240.0, *fps, default_ticks_per_frame, 108.342);
  options.setup.ticks_given = true;
  options.setup.ticks_per_frame = ticks;
  return {};
}

// The on/off word after --panel-auto and --no-panel-auto is optional, but when any
// argument follows it is taken as that word.
template <bool without_word>
Status set_panel_auto(Cursor& cursor, Options& options, std::string_view name) {
  // Stored first so that the option works as the last argument. A word that follows overrides the
  // option's own sense, so --no-panel-auto on switches it on. The word is already consumed when it
  // is compared, so --panel-auto --play is an error and --play is not run as an option.
  options.panel_auto = without_word;
  const auto value = take(cursor);
  if (!value) return {};
  if (*value == "on") {
    options.panel_auto = true;
  } else if (*value == "off") {
    options.panel_auto = false;
  } else {
    return std::unexpected(fmt::format("{} expects on|off, got {}\n", name, *value));
  }
  return {};
}

// One handler for each field that holds a picture format; picture_format_named decides which names
// count.
template <auto field>
Status set_picture_format(Cursor& cursor, Options& options, std::string_view name) {
  const auto value = take(cursor);
  if (!value) return std::unexpected(needs_value(name));
  const auto format = picture_format_named(*value);
  if (!format) return std::unexpected(fmt::format("{} expects bmp|png, got {}\n", name, *value));
  option_field<field>(options) = *format;
  return {};
}

// Parsed as unsigned, so a negative volume fails with the same message as one that is too high.
// The value is at most max_volume by the time it is cast to int.
Status set_volume(Cursor& cursor, Options& options, std::string_view name) {
  const auto volume =
      checked_value<std::uint32_t>(cursor, fmt::format("{} expects a volume 0..100 (0 is silent)\n", name),
                                   [](std::uint32_t n) { return n <= max_volume; });
  if (!volume) return std::unexpected(volume.error());
  options.preferences.volume = static_cast<int>(*volume);
  return {};
}

// Unlike set_text, a missing directory is an error here.
Status set_data_dir(Cursor& cursor, Options& options, std::string_view) {
  const auto value = take(cursor);
  if (!value) return std::unexpected(std::string("--data-dir expects a directory\n"));
  options.data_dir = std::string(*value);
  return {};
}

// A path that must be given.
template <auto field>
Status set_required_text(Cursor& cursor, Options& options, std::string_view name) {
  const auto value = take(cursor);
  if (!value) return std::unexpected(needs_value(name));
  option_field<field>(options) = std::string(*value);
  return {};
}

// Only these two spellings are compared for, so an equal ratio such as 8:6 is refused.
Status set_aspect(Cursor& cursor, Options& options, std::string_view name) {
  const auto value = take(cursor);
  if (!value) return std::unexpected(needs_value(name));
  if (*value == "1:1") {
    options.window.aspect = PixelAspect::square;
  } else if (*value == "4:3") {
    options.window.aspect = PixelAspect::four_by_three;
  } else {
    return std::unexpected(fmt::format("{} expects 1:1 or 4:3, got {}\n", name, *value));
  }
  return {};
}

// The next argument when it is all digits (the option's optional number), else nothing.
std::optional<std::string_view> take_number_if_any(Cursor& cursor) {
  // Looks at the next argument before consuming it, so that in --host --play the second option
  // stays in the list for the main loop. Dots count as well as digits, which lets --pace 1.5
  // through. A word such as "+5" is left alone and is then read as an option name.
  if (!has_next(cursor)) return std::nullopt;
  const std::string& next = cursor.args[cursor.next];
  const bool number = !next.empty() && std::ranges::all_of(next, [](char c) { return (c >= '0' && c <= '9') || c == '.'; });
  if (!number) return std::nullopt;
  return take(cursor);
}

// The default port goes in first, so a bare --host is complete. A number that follows has to fit
// 16 bits and not be 0: 65535 is accepted, while 0 and 65536 are refused.
Status set_host(Cursor& cursor, Options& options, std::string_view name) {
  options.host_port = net_default_port;
  const auto value = take_number_if_any(cursor);
  if (!value) return {};
  const auto port = parse_unsigned<std::uint16_t>(*value);
  if (!port || *port == 0) return std::unexpected(fmt::format("{} expects a UDP port from 1 to 65535, got {}\n", name, *value));
  options.host_port = *port;
  return {};
}

// A bare --pace means 1. Both limits are inclusive, unlike those of --fps, and text such as
// "1.2.3" is taken as the value and then refused because it is not read to its end.
Status set_pace(Cursor& cursor, Options& options, std::string_view name) {
  options.pace = 1.0;
  const auto value = take_number_if_any(cursor);
  if (!value) return {};
  const auto rate = parse_decimal(*value);
  if (!rate || !(*rate >= 0.5 && *rate <= 2.0))
    return std::unexpected(fmt::format("{} expects a rate from 0.5 to 2 (1 = real time), got {}\n", name, *value));
  options.pace = *rate;
  return {};
}

Status set_install(Cursor& cursor, Options& options, std::string_view) {
  const auto value = take(cursor);
  if (!value) {
    return std::unexpected(
        fmt::format("--install expects the folder holding your copy of the game\ne.g. {} --install ~/dos/brimfrost\n",
                    "nivolt.exe"));
  }
  options.install = std::string(*value);
  return {};
}

// At the end of the list the scene already in the options is kept.
Status set_scene(Cursor& cursor, Options& options, std::string_view) {
  if (const auto value = take(cursor)) options.scene = std::string(*value);
  return {};
}

// A value that does not parse clears the limit, like a missing one would leave it.
Status set_upto(Cursor& cursor, Options& options, std::string_view) {
  if (const auto value = take(cursor)) options.outputs.upto = parse_unsigned<std::uint64_t>(*value);
  return {};
}

// Stores an even number from 0 to 8. Clearing the lowest bit rounds an odd zone down, so 5 becomes
// 4, and everything from 8 up becomes 8.
Status set_cursor(Cursor& cursor, Options& options, std::string_view name) {
  const auto zone = unsigned_value<std::uint64_t>(cursor, name);
  if (!zone) return std::unexpected(zone.error());
  options.selector.cursor = *zone >= 8 ? 8 : *zone & ~std::uint64_t{1};
  return {};
}

// Takes two arguments, the interval and then a path. The interval must be valid, but the path may
// be missing and is then "-". Whatever follows the interval is taken as the path, even if it looks
// like an option.
Status set_state_every(Cursor& cursor, Options& options, std::string_view) {
  const auto interval = checked_value<std::uint32_t>(
      cursor, "--state-every expects a positive tick interval, then a file\n", [](std::uint32_t n) { return n > 0; });
  if (!interval) return std::unexpected(interval.error());
  // The inner take finishes before path_value looks at the cursor, so an invalid path is already
  // marked as refused and is not converted.
  options.outputs.state_every = EveryTicks{*interval, path_value(cursor, take(cursor).value_or("-"))};
  return {};
}

// More lenient than set_state_every: an interval that is missing or does not parse becomes 0
// without an error, and the argument after it is still taken as the path. At the end of the list
// the result is 0 and ".".
Status set_shot_every(Cursor& cursor, Options& options, std::string_view) {
  const auto value = take(cursor);
  const std::uint32_t ticks = value ? parse_unsigned<std::uint32_t>(*value).value_or(0) : 0;
  options.outputs.shot_every = EveryTicks{ticks, path_value(cursor, take(cursor).value_or("."))};
  return {};
}

Status set_demo_frames(Cursor& cursor, Options& options, std::string_view) {
  const auto frames = checked_value<std::uint32_t>(cursor, "--demo-frames expects a positive number of game frames\n",
                                                   [](std::uint32_t n) { return n > 0; });
  if (!frames) return std::unexpected(frames.error());
  options.demo_frames = *frames;
  return {};
}

// Any number that fits 32 bits is accepted, 0 included, so the message appears only for a missing
// or unreadable one.
Status set_seed(Cursor& cursor, Options& options, std::string_view) {
  const auto seed =
      checked_value<std::uint32_t>(cursor, "--seed expects a number\n", [](std::uint32_t) { return true; });
  if (!seed) return std::unexpected(seed.error());
  options.seed = *seed;
  return {};
}

Status set_obj_state(Cursor& cursor, Options& options, std::string_view) {
  const auto value = take(cursor);
  const auto state = value ? parse_prng_state(*value) : std::nullopt;
  if (!state)
    return std::unexpected(std::string("--obj-state expects a 16-bit PRNG state (0x469 = the attract round)\n"));
  options.setup.obj_state = *state;
  return {};
}

// The range is 1 to 65535, the upper end coming from the 16-bit type.
Status set_clock(Cursor& cursor, Options& options, std::string_view) {
  const auto seconds = checked_value<std::uint16_t>(cursor, "--clock expects a positive number of seconds\n",
                                                    [](std::uint16_t n) { return n > 0; });
  if (!seconds) return std::unexpected(seconds.error());
  options.setup.clock = *seconds;
  return {};
}

template <auto field>
Status set_heat(Cursor& cursor, Options& options, std::string_view name) {
  const auto heat = checked_value<std::uint16_t>(cursor, fmt::format("{} expects a cold value 0..63\n", name),
                                                 [](std::uint16_t) { return true; });
  if (!heat) return std::unexpected(heat.error());
  option_field<field>(options) = *heat;
  return {};
}

// Shared by the --carry options and by the --carry-at options, so that both groups refuse the same
// codes. The text of the messages repeats the number and has to change with it.
constexpr std::uint16_t highest_item_code = 12;

std::string item_code_message(std::string_view name) { return fmt::format("{} expects an item code 1..12\n", name); }

template <auto field>
Status set_carry(Cursor& cursor, Options& options, std::string_view name) {
  const auto code = checked_value<std::uint16_t>(cursor, item_code_message(name),
                                                 [](std::uint16_t n) { return n <= highest_item_code; });
  if (!code) return std::unexpected(code.error());
  option_field<field>(options) = *code;
  return {};
}

// Splits the value at the first colon and appends a gift, so repeated options add up in the order
// given instead of replacing one another. "300:5" gives code 5 at frame 300. With "1:2:3" the part
// after the colon is "2:3", which is no number, so it counts as malformed; so does an empty side.
template <bool vantor2>
Status add_gift(Cursor& cursor, Options& options, std::string_view name) {
  const auto value = take(cursor);
  const auto malformed = [&] {
    return std::unexpected(fmt::format("{} expects FRAME:CODE (an item code 1..12)\n", name));
  };
  if (!value) return malformed();
  const auto colon = value->find(':');
  if (colon == std::string_view::npos) return malformed();
  const auto frame = parse_unsigned<std::uint32_t>(value->substr(0, colon));
  const auto code = parse_unsigned<std::uint16_t>(value->substr(colon + 1));
  if (!frame || !code) return malformed();
  if (*code > highest_item_code) return std::unexpected(item_code_message(name));
  options.setup.gifts.push_back(Gift{vantor2, *frame, *code});
  return {};
}

// Screens are 16-bit words; anything below 1 means screen 0.
Status set_start_screen(Cursor& cursor, Options& options, std::string_view name) {
  const auto value = take(cursor);
  if (!value) return std::unexpected(needs_value(name));
  // Read as signed 32-bit so that -5 can be recognised and raised to 0, while 70000 is refused as
  // more than a 16-bit word holds. After these two steps the cast below loses nothing.
  const auto screen = parse_signed<std::int32_t>(*value);
  if (!screen || *screen > std::numeric_limits<std::uint16_t>::max()) {
    return std::unexpected(not_a_number(name, *value));
  }
  options.setup.start_screen = static_cast<std::uint16_t>(std::max(*screen, 0));
  return {};
}

Status set_igloo_entry(Cursor& cursor, Options& options, std::string_view name) {
  const auto value = take(cursor);
  if (!value) return std::unexpected(needs_value(name));
  // The position of a word is the value stored: walk is 0, key is 1 and off is 2. Reordering the
  // list changes the rule that each word selects.
  constexpr std::array<std::string_view, 3> words = {"walk", "key", "off"};
  const auto found = std::ranges::find(words, *value);
  if (found == words.end()) return std::unexpected(fmt::format("--igloo-entry expects walk|key|off, got {}\n", *value));
  options.setup.rules.igloo_entry = static_cast<std::uint8_t>(found - words.begin());
  return {};
}

// The word is checked before anything is stored, since the comparison below would otherwise turn a
// misspelled "on" into false.
Status set_vantor_block(Cursor& cursor, Options& options, std::string_view name) {
  const auto value = take(cursor);
  if (!value) return std::unexpected(needs_value(name));
  if (*value != "on" && *value != "off") {
    return std::unexpected(fmt::format("--vantor-block expects on|off, got {}\n", *value));
  }
  options.setup.rules.vantor_block = *value == "on";
  return {};
}

Status set_cpu_frames(Cursor& cursor, Options& options, std::string_view) {
  const auto frames = checked_value<std::uint32_t>(cursor, "--cpu-frames expects a positive number of game frames\n",
                                                   [](std::uint32_t) { return true; });
  if (!frames) return std::unexpected(frames.error());
  options.cpu_frames = *frames;
  return {};
}

// Ties an option's exact spelling to its handler; two spellings of one option, such as -v and
// --verbose, are two rules.
struct Rule {
  std::string_view name;
  Handler handler;
};

using O = Options;
using S = RoundSetup;
using R = RoundRules;
using H = HeadlessOutputs;

// The one place where an option name gains a meaning. Names must be unique, because find_rule
// stops at the first match, and the order here is the order option_names reports. Options for play
// or for headless use are also listed by name further down, and those lists are not derived from
// this table.
constexpr std::array rules = {
    // Play and presentation.
    Rule{"--play", set_flag<&O::play, true>},
    Rule{"--go", set_flag<&SelectorStart::go, true>},
    Rule{"--scale", set_scale},
    Rule{"--fps", set_fps},
    Rule{"--sound", set_flag<&PlayPreferences::sound, true>},
    Rule{"--no-sound", set_flag<&PlayPreferences::sound, false>},
    Rule{"--sound-dump", set_text<&O::sound_dump>},
    Rule{"--marker", set_flag<&PlayPreferences::marker, true>},
    Rule{"--no-marker", set_flag<&PlayPreferences::marker, false>},
    Rule{"--panel-auto", set_panel_auto<true>},
    Rule{"--no-panel-auto", set_panel_auto<false>},
    Rule{"-v", set_flag<&O::verbose, true>},
    Rule{"--verbose", set_flag<&O::verbose, true>},
    Rule{"--data-dir", set_data_dir},
    Rule{"--assets", set_text<&O::assets>},
    Rule{"--no-verify", set_flag<&O::no_verify, true>},
    Rule{"--fullscreen", set_flag<&WindowLook::fullscreen, true>},
    Rule{"--no-fullscreen", set_flag<&WindowLook::fullscreen, false>},
    Rule{"--desktop", set_flag<&O::desktop, true>},
    Rule{"--aspect", set_aspect},
    Rule{"--record", set_required_text<&O::record>},
    Rule{"--replay", set_required_text<&O::replay>},
    Rule{"--screenshot-format", set_picture_format<&PlayPreferences::screenshot_format>},
    Rule{"--volume", set_volume},
    Rule{"--config", set_required_text<&O::config>},
    Rule{"--write-config", set_flag<&O::write_config, true>},
    Rule{"--replace-config", set_flag<&O::replace_config, true>},
    Rule{"--host", set_host},
    Rule{"--join", set_required_text<&O::join>},
    Rule{"--pace", set_pace},
    Rule{"--net-log", set_required_text<&O::net_log>},
    Rule{"-h", set_flag<&O::help, true>},
    Rule{"--help", set_flag<&O::help, true>},
    Rule{"--version", set_flag<&O::version, true>},
    // Installation and information.
    Rule{"--install", set_install},
    Rule{"--where", set_flag<&O::where, true>},
    // Scene selection and headless outputs.
    Rule{"--scene", set_scene},
    Rule{"--frame", set_number<&O::frame, std::uint32_t>},
    Rule{"--shot", set_path<&H::shot>},
    Rule{"--state", set_path<&H::state>},
    Rule{"--trace", set_path<&H::trace>},
    Rule{"--keys", set_text<&O::keys>},
    Rule{"--upto", set_upto},
    Rule{"--island", set_capped_index<&SelectorStart::island, 6>},
    Rule{"--launch", set_number<&SelectorStart::launch, std::uint64_t>},
    Rule{"--players", set_number<&SelectorStart::players, std::uint64_t>},
    Rule{"--difficulty", set_capped_index<&SelectorStart::difficulty, 4>},
    Rule{"--cursor", set_cursor},
    Rule{"--state-every", set_state_every},
    Rule{"--shot-every", set_shot_every},
    Rule{"--shot-format", set_picture_format<&H::shot_every_format>},
    Rule{"--script", set_text<&O::script>},
    Rule{"--demo", set_flag<&O::demo, true>},
    Rule{"--demo-frames", set_demo_frames},
    Rule{"--demo-out", set_text<&O::demo_out>},
    Rule{"--demo-ds", set_path<&H::demo_ds>},
    Rule{"--strip-out", set_text<&O::strip_out>},
    Rule{"--levels-out", set_path<&H::levels_out>},
    Rule{"--tick-trace", set_text<&O::tick_trace>},
    Rule{"--cpu-corpus", set_text<&O::cpu_corpus>},
    Rule{"--cpu-probe", set_text<&O::cpu_probe>},
    Rule{"--ds", set_text<&O::ds>},
    Rule{"--from-ds", set_text<&O::from_ds>},
    Rule{"--layout", set_flag<&H::layout, true>},
    Rule{"--dump-objects", set_flag<&H::dump_objects, true>},
    Rule{"--check", set_flag<&O::check, true>},
    Rule{"--check-engine", set_flag<&O::check_engine, true>},
    Rule{"--both", set_flag<&O::both, true>},
    Rule{"--lift-blocks", set_flag<&O::lift_blocks, true>},
    Rule{"--retreat", set_flag<&H::retreat, true>},
    Rule{"--objects", ignore},
    Rule{"--vantors", ignore},
    // Round set-up.
    Rule{"--seed", set_seed},
    Rule{"--random-start", set_flag<&S::random_start, true>},
    Rule{"--obj-state", set_obj_state},
    Rule{"--obj-clock", set_flag<&O::obj_clock, true>},
    Rule{"--clock", set_clock},
    Rule{"--heat", set_heat<&S::heat>},
    Rule{"--heat2", set_heat<&S::heat2>},
    Rule{"--carry", set_carry<&S::carry>},
    Rule{"--carry2", set_carry<&S::carry2>},
    Rule{"--carry-at", add_gift<false>},
    Rule{"--carry2-at", add_gift<true>},
    Rule{"--start-screen", set_start_screen},
    Rule{"--start-x", set_number<&S::start_x, std::int32_t>},
    Rule{"--start-y", set_number<&S::start_y, std::int32_t>},
    Rule{"--start-x2", set_number<&S::start_x2, std::int32_t>},
    Rule{"--start-hatch", set_flag<&S::start_hatch, true>},
    Rule{"--parts", set_flag<&S::parts, true>},
    Rule{"--storm", set_flag<&R::no_storm, false>},
    Rule{"--no-storm", set_flag<&R::no_storm, true>},
    Rule{"--void-solid", set_flag<&R::void_solid, true>},
    Rule{"--void-walkable", set_flag<&R::void_solid, false>},
    Rule{"--igloo-entry", set_igloo_entry},
    Rule{"--vantor-block", set_vantor_block},
    Rule{"--no-items-ui", set_flag<&R::items_ui, false>},
    Rule{"--visitor-draw", set_flag<&R::visitor_draw, true>},
    Rule{"--no-visitor-draw", set_flag<&R::visitor_draw, false>},
    Rule{"--visitor-eval-both", set_flag<&R::visitor_eval_mover_only, false>},
    Rule{"--visitor-eval-mover-only", set_flag<&R::visitor_eval_mover_only, true>},
    // Computer player.
    Rule{"--cpu1", set_flag<&S::cpu1, true>},
    Rule{"--cpu2", set_flag<&S::cpu2, true>},
    Rule{"--cpu-frames", set_cpu_frames},
};

// A linear search for the exact, case-sensitive name. The pointer leads into the constant table,
// so it stays valid for the whole run; null means the option is unknown.
const Rule* find_rule(std::string_view name) {
  const auto found = std::ranges::find(rules, name, &Rule::name);
  return found == rules.end() ? nullptr : &*found;
}

bool is_one_of(std::string_view arg, std::span<const std::string_view> names) {
  return std::ranges::find(names, arg) != names.end();
}

// Options that is_play_only passes over on their own. The length is written out in these lists, so
// it has to grow with them; a length larger than the names given would leave empty entries that
// match an empty argument.
constexpr std::array<std::string_view, 9> play_flags = {
    "-v", "--verbose", "--play", "--sound", "--no-sound", "--marker", "--no-marker", "--no-verify", "--no-panel-auto"};

// Options whose following argument is_play_only skips as their value.
constexpr std::array<std::string_view, 6> play_options_with_value = {
    "--fps", "--scale", "--assets", "--data-dir", "--panel-auto", "--screenshot-format"};

// Names that first_headless_option looks for; one of them is enough for it to give an answer.
constexpr std::array<std::string_view, 28> headless_options = {
    "--scene",        "--state",        "--frame",       "--trace",      "--check",      "--where",
    "--shot",         "--keys",         "--upto",        "--demo",       "--ds",         "--demo-out",
    "--strip-out",    "--cpu-probe",    "--cpu-corpus",  "--tick-trace", "--shot-every", "--levels-out",
    "--cpu-frames",   "--layout",       "--script",      "--demo-ds",    "--from-ds",    "--install",
    "--dump-objects", "--check-engine", "--demo-frames", "--state-every"};

// This program's own additions to the three lists above: the window's look, the volume,
// recording, the settings file, the desktop entry's mark and joining a game are for play;
// replaying a recording, writing the settings file and the online round's measuring aids are
// headless.
constexpr std::array<std::string_view, 3> own_play_flags = {"--fullscreen", "--no-fullscreen", "--desktop"};
constexpr std::array<std::string_view, 5> own_play_options_with_value = {"--aspect", "--record", "--volume",
                                                                         "--config", "--join"};
constexpr std::array<std::string_view, 5> own_headless_options = {"--replay", "--write-config", "--replace-config",
                                                                  "--pace", "--net-log"};

// Tells is_play_only whether the word after --host is its port. Digits only, and empty text does
// not count.
bool all_digits_text(const std::string& text) {
  return !text.empty() && std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

// Rounds to the nearest whole tick, so 24 frames a second gives 10. The clamp comes before the
// cast because converting a double outside the target's range is undefined: a rate of 0 divides to
// infinity and gives 4294967295, and a negative rate gives 0.
std::uint32_t ticks_for_frame_rate(double fps) {
  const double rounded = std::round(240.0 / fps);
  return static_cast<std::uint32_t>(std::clamp(rounded, 0.0, 4294967295.0));
}

// `start` supplies the value of every option the list does not mention. Handlers run in list
// order, so a later option overrides an earlier one on the same field. On an error the options are
// dropped, but text already added to `printed` stays: --fps 30 followed by an unknown name leaves
// the frame note there.
std::expected<Options, std::string> parse_options(std::span<const std::string> args, std::string& printed,
                                                  Options start) {
  Options options = std::move(start);
  Cursor cursor{.args = args, .next = 0, .printed = &printed, .refused = std::nullopt};
  while (has_next(cursor)) {
    // The loop condition guarantees an argument here. Since each handler consumes its own values,
    // whatever is next is read as an option name.
    const std::string_view name = *take(cursor);
    // Checked before the lookup, so a name in invalid text gets the message that take prepared and
    // no handler runs.
    if (cursor.refused) return std::unexpected(*cursor.refused);
    const Rule* rule = find_rule(name);
    if (rule == nullptr) return std::unexpected(unknown_argument(name));
    const Status status = rule->handler(cursor, options, name);
    // A value that is not valid text is the first fault, whatever the option made of it.
    if (cursor.refused) return std::unexpected(*cursor.refused);
    if (!status) return std::unexpected(status.error());
    // Help and the version answer at once, whatever follows.
    if (options.help || options.version) break;
  }
  return options;
}

// Names in table order. The views point at string literals, so they may be kept after the vector
// is gone.
std::vector<std::string_view> option_names() {
  std::vector<std::string_view> names;
  for (const Rule& rule : rules) names.push_back(rule.name);
  return names;
}

// True when the list holds nothing but play options, which includes an empty list. `--fps 30
// --sound` qualifies; adding --demo does not. Values are skipped without being checked, so a true
// answer does not mean that parse_options will accept the list.
bool is_play_only(std::span<const std::string> args) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (is_one_of(args[i], play_flags) || is_one_of(args[i], own_play_flags)) continue;
    // --host takes a port only when a number follows.
    if (args[i] == "--host") {
      // Steps over the port so that the next round does not read it as an option. Without a
      // number, the following word is examined as an option in its own right.
      if (i + 1 < args.size() && all_digits_text(args[i + 1])) ++i;
      continue;
    }
    const bool takes_value =
        is_one_of(args[i], play_options_with_value) || is_one_of(args[i], own_play_options_with_value);
    // Two cases end the search: a name in none of the play lists, and a play option that needs a
    // value but stands last.
    if (!takes_value || i + 1 == args.size()) return false;
    ++i;  // the value is skipped unread
  }
  return true;
}

// Returns a copy of the first match in list order, or nothing. Each argument is compared by
// itself, without regard to whether it stands where an option's value would.
std::optional<std::string> first_headless_option(std::span<const std::string> args) {
  const auto found = std::ranges::find_if(args, [](const std::string& arg) {
    return is_one_of(arg, headless_options) || is_one_of(arg, own_headless_options);
  });
  if (found == args.end()) return std::nullopt;
  return *found;
}

// Reads the raw list, so the answer is available before parsing and even when parsing fails.
bool verbose_requested(std::span<const std::string> args) {
  return std::ranges::any_of(args, [](const std::string& arg) { return arg == "--verbose" || arg == "-v"; });
}

}  // namespace nivolt

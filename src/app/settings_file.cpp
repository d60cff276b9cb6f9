// The only file that reads TOML: the library's header is large, so its cost is paid once.

#include "app/settings_file.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <vector>

#include <fmt/format.h>

// With exceptions off, toml::parse returns a result holding either the table or the error, which
// parse_settings tests. The define must stand before the include, because the header reads it.
#define TOML_EXCEPTIONS 0
#include <toml++/toml.h>

namespace nivolt {

namespace {

using Line = std::uint32_t;
using Step = std::expected<void, std::string>;

// Both ends are allowed; whole_number compares against them and prints them in its error.
constexpr int lowest_scale = 1;
constexpr int highest_scale = 8;
// The position of a name is the player's index in Controls::keys, so the order matters. The same
// names are read from the file and written by default_settings_text.
constexpr std::array<std::string_view, player_count> player_names = {"player1", "player2"};
constexpr std::array<std::string_view, max_gamepads> pad_names = {"pad1", "pad2"};

// One entry of a table, where the file has it.
struct Entry {
  std::string name;  // the whole dotted name, e.g. "keys.player1.fire"
  Line line = 0;
  // Points into the parsed table, so an Entry may be used only while parse_settings still holds
  // that table.
  const toml::node* node = nullptr;
};

// Words the errors for faults in entries. It keeps a view of the path, so the path's text must
// outlive it.
struct Reader {
  std::string_view path;

  std::string failure(Line line, std::string_view entry, std::string_view problem) const {
    return fmt::format("nivolt: {}:{}: {}: {}", path, line, entry, problem);
  }
  // The unexpected value converts to an expected of whatever type the calling reader returns, so
  // readers of numbers, flags and indices can all return it directly.
  std::unexpected<std::string> fail(const Entry& entry, std::string_view problem) const {
    return std::unexpected(failure(entry.line, entry.name, problem));
  }
};

// Gives 0 for a node without a source position; binding_names then falls back to the entry's line.
Line line_of(const toml::node& node) { return node.source().begin.line; }

// The table's entries in the order they are written, so that the first fault reported is
// the first in the file.
std::vector<Entry> entries(const toml::table& table, std::string_view prefix) {
  std::vector<Entry> found;
  for (auto&& [key, node] : table) {
    // The key's position is preferred, since a value can begin on a later line than its name.
    const toml::source_position at = key.source().begin ? key.source().begin : node.source().begin;
    found.push_back(Entry{std::string(prefix) + std::string(key.str()), at.line, &node});
  }
  // Entries on one line, as in an inline table, compare equal and keep the table's order.
  std::ranges::stable_sort(found, {}, &Entry::line);
  return found;
}

// The words are chosen to follow "not" in an error, as in "expects a whole number 1..8, not a
// text".
std::string_view kind_of(const toml::node& node) {
  switch (node.type()) {
    case toml::node_type::string:
      return "a text";
    case toml::node_type::integer:
      return "a whole number";
    case toml::node_type::floating_point:
      return "a decimal number";
    case toml::node_type::boolean:
      return "true or false";
    case toml::node_type::array:
      return "a list";
    case toml::node_type::table:
      return "a table";
    case toml::node_type::date:
      return "a date";
    case toml::node_type::time:
      return "a time";
    case toml::node_type::date_time:
      return "a date and time";
    case toml::node_type::none:
      break;
  }
  return "nothing";
}

// Joins with commas and a final "and": three names give "a, b and c", two give "a and b", one
// stands alone and none gives an empty text.
std::string list_of(std::span<const std::string_view> names) {
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) text += i + 1 == names.size() ? " and " : ", ";
    text += names[i];
  }
  return text;
}

// --- plain entries -----------------------------------------------------------------------

std::expected<int, std::string> whole_number(const Reader& reader, const Entry& entry, int lowest, int highest) {
  // Null for anything but a TOML integer, so 3.0 is refused as a decimal number rather than
  // rounded.
  const auto* number = entry.node->as_integer();
  if (number == nullptr) {
    return reader.fail(entry,
                       fmt::format("expects a whole number {}..{}, not {}", lowest, highest, kind_of(*entry.node)));
  }
  const std::int64_t value = number->get();
  // Compared in 64 bits before the cast to int; 4294967298 cast first would usually turn into 2
  // and pass.
  if (value < lowest || value > highest) {
    return reader.fail(entry, fmt::format("{} is out of range ({}..{})", value, lowest, highest));
  }
  return static_cast<int>(value);
}

std::expected<bool, std::string> yes_or_no(const Reader& reader, const Entry& entry) {
  // Only TOML's true and false count; 0, 1 and "true" in quotes are refused.
  const auto* flag = entry.node->as_boolean();
  if (flag == nullptr) return reader.fail(entry, fmt::format("expects true or false, not {}", kind_of(*entry.node)));
  return flag->get();
}

// One of a few words; gives its index.
std::expected<std::size_t, std::string> one_of(const Reader& reader, const Entry& entry,
                                               std::span<const std::string_view> words) {
  // Built before any test because both errors below quote it, for example "1:1" or "4:3", each in
  // its quotes.
  std::string choices;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i > 0) choices += i + 1 == words.size() ? " or " : ", ";
    choices += fmt::format("\"{}\"", words[i]);
  }
  const auto* text = entry.node->as_string();
  if (text == nullptr) return reader.fail(entry, fmt::format("expects {}, not {}", choices, kind_of(*entry.node)));
  // The match is exact, capitals included: "PNG" is not "png".
  const auto found = std::ranges::find(words, std::string_view(text->get()));
  if (found == words.end()) return reader.fail(entry, fmt::format("expects {}, not \"{}\"", choices, text->get()));
  return static_cast<std::size_t>(found - words.begin());
}

// Goes into the errors for a wrong type and for a wrong value; its limits have to agree with the
// comparison in frame_ticks.
constexpr std::string_view frame_rate_range = "above 0.5 and below 240 (9.2298 = the original)";

// Turns a frame rate into ticks a frame, which is what Settings stores. A whole number is taken as
// well as a decimal, so both 10 and 10.0 may be written.
std::expected<std::uint32_t, std::string> frame_ticks(const Reader& reader, const Entry& entry) {
  double fps = 0;
  if (const auto* whole = entry.node->as_integer()) {
    fps = static_cast<double>(whole->get());
  } else if (const auto* decimal = entry.node->as_floating_point()) {
    fps = decimal->get();
  } else {
    return reader.fail(entry,
                       fmt::format("expects game frames a second, {}, not {}", frame_rate_range, kind_of(*entry.node)));
  }
  // Written as a negated "inside" test so that TOML's nan is refused too: both comparisons are
  // false for it, while "fps <= 0.5 || fps >= 240" would let it through. The limits themselves are
  // outside the range.
  if (!(fps > 0.5 && fps < 240.0))
    return reader.fail(entry, fmt::format("{} is out of range: {}", fps, frame_rate_range));
  const std::uint32_t ticks = ticks_for_frame_rate(fps);
  // The converted count is tested on its own, so whatever the conversion makes of a rate near the
  // limits, only 1 to 240 ticks can reach the settings.
  if (ticks < 1 || ticks > 240) {
    return reader.fail(entry, fmt::format("{}: {} ticks a frame is out of range", fps, ticks));
  }
  return ticks;
}

// Joins a value reader to its settings field. On an error the field is not touched and the text is
// passed on; an empty field is how apply_settings knows that the file had no such entry.
template <typename T>
Step store(std::expected<T, std::string> value, std::optional<T>& field) {
  if (!value) return std::unexpected(std::move(value.error()));
  field = *value;
  return {};
}

// read_aspect relies on this order: index 0 is taken as square pixels and the other as 4:3.
constexpr std::array<std::string_view, 2> aspect_words = {"1:1", "4:3"};
// The order matters to read_format: index 0 selects bmp, the other png.
constexpr std::array<std::string_view, 2> format_words = {"bmp", "png"};

Step read_aspect(const Reader& reader, const Entry& entry, Settings& settings) {
  const auto index = one_of(reader, entry, aspect_words);
  if (!index) return std::unexpected(index.error());
  // one_of has already refused other words, so the index here is 0 or 1.
  settings.aspect = *index == 0 ? PixelAspect::square : PixelAspect::four_by_three;
  return {};
}

Step read_format(const Reader& reader, const Entry& entry, Settings& settings) {
  const auto index = one_of(reader, entry, format_words);
  if (!index) return std::unexpected(index.error());
  settings.screenshot_format = *index == 0 ? PictureFormat::bmp : PictureFormat::png;
  return {};
}

// --- bindings ----------------------------------------------------------------------------

// Where each bound key or control came from: its line, or 0 for a default left in place.
struct Binding {
  std::size_t owner = 0;  // player or pad
  std::size_t action = 0;
  std::uint32_t code = 0;  // a scancode, or a pad control packed as kind * 256 + index
  Line line = 0;
};

// The bindings read from the file, without the defaults. Controls holds no line numbers, so these
// lists are filled beside it, and check_clashes uses them to say where a double binding stands.
struct BindingLines {
  std::vector<Binding> keys;
  std::vector<Binding> pads;
};

// The names in an action's entry: one text or a list of them, each with its line.
std::expected<std::vector<std::pair<std::string, Line>>, std::string> binding_names(const Reader& reader,
                                                                                    const Entry& entry,
                                                                                    std::string_view what) {
  std::vector<std::pair<std::string, Line>> names;
  // Shared by both ways of being wrong: an entry that is neither text nor list, and a list item
  // that is not text. The error names the kind of the node passed in.
  const auto wrong = [&](const toml::node& node) {
    return reader.fail(entry, fmt::format("expects {} or a list of them, not {}", what, kind_of(node)));
  };
  if (const auto* text = entry.node->as_string()) {
    names.emplace_back(text->get(), entry.line);
    return names;
  }
  const auto* list = entry.node->as_array();
  if (list == nullptr) return wrong(*entry.node);
  // An empty list passes with no names, and that is how an action is left without any binding.
  for (const toml::node& item : *list) {
    const auto* text = item.as_string();
    if (text == nullptr) return wrong(item);
    // In a list spread over several lines each name keeps its own line, so an error points at the
    // bad name and not at the start of the list.
    names.emplace_back(text->get(), line_of(item) != 0 ? line_of(item) : entry.line);
  }
  return names;
}

std::expected<std::size_t, std::string> index_named(const Reader& reader, const Entry& entry,
                                                    std::span<const std::string_view> names, std::string_view what) {
  // Looks up the part after the last dot: "keys.player1.fire" is searched as "fire". Without a dot
  // rfind gives npos, and npos + 1 wraps to 0, which leaves the whole name.
  const auto found = std::ranges::find(names, std::string_view(entry.name).substr(entry.name.rfind('.') + 1));
  if (found == names.end()) return reader.fail(entry, fmt::format("no such {} (there are {})", what, list_of(names)));
  return static_cast<std::size_t>(found - names.begin());
}

// The entries of a table of tables ([keys.player1], ...), each passed on with its index.
template <typename ReadOne>
Step read_owners(const Reader& reader, const Entry& entry, std::span<const std::string_view> owners,
                 std::string_view owner_kind, ReadOne read_one) {
  // Walks two levels, owners and then their actions, and leaves the meaning of an action's value
  // to read_one. The error below quotes owners[0] and owners[1], so at least two owners must be
  // passed.
  const auto* table = entry.node->as_table();
  if (table == nullptr) {
    return reader.fail(entry, fmt::format("expects the tables [{}.{}] and [{}.{}], not {}", entry.name, owners[0],
                                          entry.name, owners[1], kind_of(*entry.node)));
  }
  // The dotted name grows at each level, from "keys" to "keys.player1." to "keys.player1.fire",
  // and errors show it in full.
  for (const Entry& owner : entries(*table, entry.name + ".")) {
    const auto index = index_named(reader, owner, owners, owner_kind);
    if (!index) return std::unexpected(index.error());
    const auto* actions = owner.node->as_table();
    if (actions == nullptr) {
      return reader.fail(
          owner, fmt::format("expects a table of actions ({}), not {}", list_of(action_names), kind_of(*owner.node)));
    }
    for (const Entry& action : entries(*actions, owner.name + ".")) {
      const auto which = index_named(reader, action, action_names, "action");
      if (!which) return std::unexpected(which.error());
      // The first failure ends the walk, and since entries sorts by line it is the first one
      // within this table.
      if (auto read = read_one(action, *index, *which); !read) return read;
    }
  }
  return {};
}

// Forgets the recorded lines of one action. The readers call it together with clearing the bound
// list, so that both describe the same bindings.
void drop_lines(std::vector<Binding>& lines, std::size_t owner, std::size_t action) {
  std::erase_if(lines, [&](const Binding& b) { return b.owner == owner && b.action == action; });
}

// Reads the key tables into settings.controls and records each key's line. A failure can leave an
// action half filled, which does no harm because parse_settings then returns the error and drops
// the settings.
Step read_keys(const Reader& reader, const Entry& entry, Settings& settings, BindingLines& lines) {
  return read_owners(
      reader, entry, player_names, "player", [&](const Entry& action, std::size_t player, std::size_t which) -> Step {
        const auto names = binding_names(reader, action, "a key's name");
        if (!names) return std::unexpected(names.error());
        std::vector<Scancode>& bound = settings.controls.keys[player][which];
        // The names in the file replace the action's default keys rather than adding to them, so
        // the old list is emptied first.
        bound.clear();
        drop_lines(lines.keys, player, which);
        for (const auto& [name, line] : *names) {
          const auto code = scancode_named(name);
          if (!code) {
            // Uses the line of the name itself, which in a long list differs from the entry's
            // line.
            return std::unexpected(reader.failure(
                line, action.name,
                fmt::format("\"{}\" is not a key's name; keys have SDL's names, such as \"Return\", \"Keypad Enter\", "
                            "\"Left Shift\", \"Space\" or \"A\" (the manual lists them)",
                            name)));
          }
          // The text returned says what the key is kept for; an empty one means that it is free to
          // bind.
          if (const std::string_view use = reserved_key_use(*code); !use.empty()) {
            return std::unexpected(
                reader.failure(line, action.name, fmt::format("\"{}\" cannot be bound: {}", name, use)));
          }
          bound.push_back(*code);
          // The list and the record are extended together; check_clashes sees a file binding
          // through this record and not through the controls.
          lines.keys.push_back(Binding{player, which, *code, line});
        }
        return {};
      });
}

// Makes one number of a control so that keys and pad controls can share Binding and all_bindings.
// Kind 1 with index 3 gives 259, and check_clashes gets them back as 259 / 256 = 1 and 259 % 256 =
// 3. The index must stay below 256 for that.
constexpr std::uint32_t packed(const PadControl& control) {
  return static_cast<std::uint32_t>(control.kind) * 256 + control.index;
}

std::string pad_control_names() {
  std::vector<std::string_view> names(pad_button_names.begin(), pad_button_names.end());
  std::string text = list_of(names);
  return text +
         ", the triggers lefttrigger and righttrigger, and a stick pushed one way: \"leftstick up\", "
         "\"leftstick down\", \"leftstick left\", \"leftstick right\", the same for rightstick";
}

// The counterpart of read_keys for pads: names replace the defaults, with a record of each line.
// The owner is the pad's index, and the recorded code is the packed control.
Step read_pads(const Reader& reader, const Entry& entry, Settings& settings, BindingLines& lines) {
  return read_owners(
      reader, entry, pad_names, "pad", [&](const Entry& action, std::size_t pad, std::size_t which) -> Step {
        const auto names = binding_names(reader, action, "a pad control's name");
        if (!names) return std::unexpected(names.error());
        std::vector<PadControl>& bound = settings.controls.pads[pad][which];
        bound.clear();
        drop_lines(lines.pads, pad, which);
        for (const auto& [name, line] : *names) {
          const auto control = pad_control_named(name);
          if (!control) {
            return std::unexpected(reader.failure(
                line, action.name,
                fmt::format("\"{}\" is not a pad control; the names are SDL's: {}", name, pad_control_names())));
          }
          // Refused here, at the name's own line, because a pad needs this button to leave the
          // round.
          if (*control == PadControl{PadControl::Kind::button, pad_button::back}) {
            return std::unexpected(
                reader.failure(line, action.name, fmt::format("\"{}\" cannot be bound: Back leaves the round", name)));
          }
          bound.push_back(*control);
          lines.pads.push_back(Binding{pad, which, packed(*control), line});
        }
        return {};
      });
}

// Everything bound, the defaults left in place first (line 0), then the file's in its order.
template <typename Code>
std::vector<Binding> all_bindings(const auto& owners, const std::vector<Binding>& from_file, Code code) {
  std::vector<Binding> all;
  for (std::size_t owner = 0; owner < owners.size(); ++owner) {
    for (std::size_t action = 0; action < keys_per_vantor; ++action) {
      // One recorded binding is enough to leave out the defaults of its action. An action set to
      // [] has no record and is not skipped, but its list in the controls is empty, so the loop
      // below adds nothing.
      const bool from_the_file =
          std::ranges::any_of(from_file, [&](const Binding& b) { return b.owner == owner && b.action == action; });
      if (from_the_file) continue;
      for (const auto& bound : owners[owner][action]) all.push_back(Binding{owner, action, code(bound), 0});
    }
  }
  all.insert(all.end(), from_file.begin(), from_file.end());
  // Sorting by line matters to check_clashes, which blames the later of two bindings. Names on the
  // same line keep the order in which they were read.
  std::ranges::stable_sort(all, {}, &Binding::line);
  return all;
}

std::string place(std::string_view table, std::span<const std::string_view> owners, const Binding& b) {
  const std::string entry = fmt::format("{}.{}.{}", table, owners[b.owner], action_names[b.action]);
  return b.line == 0 ? fmt::format("{} (by default)", entry) : fmt::format("{} (line {})", entry, b.line);
}

// A key may play one action of one player; a pad control one action of its own pad.
Step check_clashes(const Reader& reader, const Settings& settings, const BindingLines& lines) {
  const auto keys = all_bindings(settings.controls.keys, lines.keys, [](Scancode code) { return code; });
  for (std::size_t i = 0; i < keys.size(); ++i) {
    // Each binding is compared with those before it. The sort puts defaults first, so when the
    // file takes a key that is still another action's default, the error points at the file's line
    // and names the default as the other place.
    for (std::size_t j = 0; j < i; ++j) {
      // The owner is not compared, because both players share one keyboard. The same key listed
      // twice for one action is refused as well.
      if (keys[j].code != keys[i].code) continue;
      const std::string entry = fmt::format("keys.{}.{}", player_names[keys[i].owner], action_names[keys[i].action]);
      return std::unexpected(reader.failure(
          keys[i].line, entry,
          fmt::format("\"{}\" is bound twice: also to {}", scancode_name(static_cast<Scancode>(keys[i].code)),
                      place("keys", player_names, keys[j]))));
    }
  }
  const auto pads = all_bindings(settings.controls.pads, lines.pads, packed);
  for (std::size_t i = 0; i < pads.size(); ++i) {
    for (std::size_t j = 0; j < i; ++j) {
      // Two pads may use the same control, so a clash needs the same pad as well as the same code.
      if (pads[j].code != pads[i].code || pads[j].owner != pads[i].owner) continue;
      // Undoes packed() to get the control's name for the error.
      const PadControl control{static_cast<PadControl::Kind>(pads[i].code / 256),
                               static_cast<std::uint8_t>(pads[i].code % 256)};
      const std::string entry = fmt::format("pads.{}.{}", pad_names[pads[i].owner], action_names[pads[i].action]);
      return std::unexpected(reader.failure(pads[i].line, entry,
                                            fmt::format("\"{}\" is bound twice: also to {}", pad_control_name(control),
                                                        place("pads", pad_names, pads[j]))));
    }
  }
  return {};
}

// --- the file ----------------------------------------------------------------------------

using ReadEntry = Step (*)(const Reader&, const Entry&, Settings&);

// Ties a top-level name to the function that reads its value. The plain function pointer accepts
// the lambdas below because they capture nothing.
struct TopEntry {
  std::string_view name;
  ReadEntry read;
};

// parse_settings searches this table and known_entries lists it in this order, so a setting added
// here is both read and named in the error. The array's size has to be raised with it.
constexpr std::array<TopEntry, 8> top_entries = {{
    {"scale", [](const Reader& r, const Entry& e,
                 Settings& s) { return store(whole_number(r, e, lowest_scale, highest_scale), s.scale); }},
    {"fullscreen", [](const Reader& r, const Entry& e, Settings& s) { return store(yes_or_no(r, e), s.fullscreen); }},
    {"aspect", read_aspect},
    {"sound", [](const Reader& r, const Entry& e, Settings& s) { return store(yes_or_no(r, e), s.sound); }},
    {"volume", [](const Reader& r, const Entry& e,
                  Settings& s) { return store(whole_number(r, e, min_volume, max_volume), s.volume); }},
    {"markers", [](const Reader& r, const Entry& e, Settings& s) { return store(yes_or_no(r, e), s.markers); }},
    {"screenshot_format", read_format},
    {"frames_per_second",
     [](const Reader& r, const Entry& e, Settings& s) { return store(frame_ticks(r, e), s.ticks_per_frame); }},
}};

// The key and pad tables are added by hand because parse_settings handles them apart from
// top_entries.
std::string known_entries() {
  std::vector<std::string_view> names;
  for (const TopEntry& entry : top_entries) names.push_back(entry.name);
  return list_of(names) + ", and the tables [keys.player1], [keys.player2], [pads.pad1] and [pads.pad2]";
}

// The line of the first character outside ASCII that is not in a comment, if any. The TOML
// reader (toml++ 3.3) runs into undefined behaviour on some such characters where it looks
// for blanks (in keys and between tokens, for one); no name or value of these settings needs
// one, so they are refused before it reads the text. Strings are followed so that a '#' in
// one does not start a comment. A byte-order mark at the start is left to the reader.
std::optional<Line> non_ascii_outside_comments(std::string_view text) {
  // The two string kinds ending in _lines may run over several lines; the other two end at the
  // line break at the latest.
  enum class In { plain, comment, basic, literal, basic_lines, literal_lines };
  constexpr std::string_view basic_quotes = R"(""")";
  constexpr std::string_view literal_quotes = "'''";
  In in = In::plain;
  Line line = 1;
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Handled before the states so that lines are counted inside strings and comments too. A
    // string left open on its line is dropped here, and the TOML reader reports it later.
    if (c == '\n') {
      ++line;
      if (in == In::comment || in == In::basic || in == In::literal) in = In::plain;
      continue;
    }
    // Must come before the byte test: this is what allows other letters in comments.
    if (in == In::comment) continue;
    // In UTF-8 every byte of a character outside ASCII is 0x80 or above. The cast is needed
    // because char may be signed, and such bytes would then be negative.
    if (static_cast<unsigned char>(c) >= 0x80) return line;
    const std::string_view rest = text.substr(i);
    switch (in) {
      case In::plain:
        // Three quotes are tried before one; otherwise the opening of a multi-line string would
        // look like an empty string followed by the start of another.
        if (c == '#') {
          in = In::comment;
        } else if (rest.starts_with(basic_quotes)) {
          in = In::basic_lines;
          // Together with the loop's own step this moves past all three quotes.
          i += 2;
        } else if (rest.starts_with(literal_quotes)) {
          in = In::literal_lines;
          i += 2;
        } else if (c == '"') {
          in = In::basic;
        } else if (c == '\'') {
          in = In::literal;
        }
        break;
      case In::basic:
      case In::basic_lines:
        // Without this skip the quote in "a\"#b" would end the string and the # would start a
        // comment. A backslash before a line break is not skipped over, so that the break is still
        // counted.
        if (c == '\\' && i + 1 < text.size() && text[i + 1] != '\n') {
          ++i;  // an escaped character, which cannot end the string
        } else if (in == In::basic && c == '"') {
          in = In::plain;
        } else if (in == In::basic_lines && rest.starts_with(basic_quotes)) {
          in = In::plain;
          i += 2;
        }
        break;
      case In::literal:
        // Literal strings have no escapes, so the next single quote ends one even after a
        // backslash.
        if (c == '\'') in = In::plain;
        break;
      case In::literal_lines:
        if (rest.starts_with(literal_quotes)) {
          in = In::plain;
          i += 2;
        }
        break;
      case In::comment:
        break;
    }
  }
  return std::nullopt;
}

}  // namespace

// Works in stages, each needing the one before: the ASCII check, the TOML parse, the entries in
// file order, and last the clashes between bindings. The first fault found is returned as the only
// error, and no partly read settings get out.
std::expected<Settings, std::string> parse_settings(std::string_view text, std::string_view path) {
  const Reader reader{path};
  // Has to run before toml::parse, which must not see such characters outside comments.
  if (const auto line = non_ascii_outside_comments(text)) {
    return std::unexpected(fmt::format(
        "nivolt: {}:{}: a letter outside ASCII: names and values here are plain ASCII, other letters may stand only "
        "in comments",
        path, *line));
  }
  toml::parse_result parsed = toml::parse(text, std::string(path));
  if (!parsed) {
    const toml::parse_error& error = parsed.error();
    return std::unexpected(fmt::format("nivolt: {}:{}:{}: not a TOML file: {}", path, error.source().begin.line,
                                       error.source().begin.column, error.description()));
  }
  Settings settings;
  BindingLines lines;
  for (const Entry& entry : entries(parsed.table(), "")) {
    // Starts out as success; every branch below overwrites it with its own result.
    Step read;
    if (entry.name == "keys") {
      read = read_keys(reader, entry, settings, lines);
    } else if (entry.name == "pads") {
      read = read_pads(reader, entry, settings, lines);
    } else if (const auto* known = std::ranges::find(top_entries, entry.name, &TopEntry::name);
               known != top_entries.end()) {
      read = known->read(reader, entry, settings);
    } else {
      read = reader.fail(entry, fmt::format("no such setting (the settings are {})", known_entries()));
    }
    if (!read) return std::unexpected(read.error());
  }
  if (auto clear = check_clashes(reader, settings, lines); !clear) return std::unexpected(clear.error());
  return settings;
}

namespace {

// Writes a list in the form binding_names reads back; an action with nothing bound becomes [],
// which reads as no binding.
std::string quoted_list(const auto& bound, auto name) {
  std::string text = "[";
  for (std::size_t i = 0; i < bound.size(); ++i) {
    if (i > 0) text += ", ";
    text += fmt::format("\"{}\"", name(bound[i]));
  }
  return text + "]";
}

// Writes one table for each owner with a line for every action, including those with nothing
// bound, using the names that read_owners looks up.
std::string binding_tables(std::string_view table, std::span<const std::string_view> owners, const auto& bound,
                           auto name) {
  std::string text;
  for (std::size_t owner = 0; owner < owners.size(); ++owner) {
    text += fmt::format("\n[{}.{}]\n", table, owners[owner]);
    for (std::size_t action = 0; action < keys_per_vantor; ++action) {
      text += fmt::format("{} = {}\n", action_names[action], quoted_list(bound[owner][action], name));
    }
  }
  return text;
}

}  // namespace

// The plain entries and their comments are fixed text, so a changed default or range must be
// changed here as well. The key and pad tables are made from default_controls() and follow it by
// themselves.
std::string default_settings_text() {
  const Controls controls = default_controls();
  std::string text =
      "# nivolt's settings, read when nivolt opens its window (never by the modes that only write\n"
      "# pictures or traces). Every entry may be left out, and then plays as written here; an\n"
      "# option on the command line overrides its entry for that run. nivolt never writes this\n"
      "# file by itself: `nivolt --write-config` wrote it, and edits made to it are kept.\n"
      "\n"
      "# Window size, 1 to 8 times the 320x200 picture (--scale).\n"
      "scale = 3\n"
      "# Start on the whole screen; F11 or Alt+Enter switches at any time (--fullscreen, --no-fullscreen).\n"
      "fullscreen = false\n"
      "# Pixel shape: \"1:1\" square, or \"4:3\" as a 4:3 monitor showed them (--aspect).\n"
      "aspect = \"1:1\"\n"
      "# The PC speaker's sound on or off (--sound, --no-sound).\n"
      "sound = true\n"
      "# Its volume, 0 (silent) to 100 (the game's own loudness) (--volume).\n"
      "volume = 100\n"
      "# Show the vantor markers from the start; F1 shows or hides them in play (--marker, --no-marker).\n"
      "markers = false\n"
      "# Format of the F2 screenshots: \"bmp\" or \"png\" (--screenshot-format).\n"
      "screenshot_format = \"bmp\"\n"
      "# Game frames a second, above 0.5 and below 240; 9.2298 is the original's pace (--fps).\n"
      "frames_per_second = 9.2298\n"
      "\n"
      "# The keys of each player's six actions, by the names SDL gives a key's place on the\n"
      "# keyboard (so they stay put under any keyboard layout): \"Up\", \"Return\", \"Keypad Enter\",\n"
      "# \"Keypad 8\", \"Left Shift\", \"Space\", \"W\", ... An action may have several keys, or none\n"
      "# ([]). No key may play two actions, and Escape, R, P, F1, F2 and F11 stay nivolt's own.\n"
      "# Held with a direction, the sixth key uses what the vantor carries that way (with empty\n"
      "# hands it throws a snowball).\n";
  // The name is copied into a string for quoted_list to format.
  text += binding_tables("keys", player_names, controls.keys,
                         [](Scancode code) { return std::string(scancode_name(code)); });
  text +=
      "\n"
      "# Gamepad controls by SDL's names: a, b, x, y, leftshoulder, rightshoulder, leftstick and\n"
      "# rightstick (pressed in), dpup, dpdown, dpleft, dpright, start, guide, misc1, paddle1 to\n"
      "# paddle4, touchpad, the triggers lefttrigger and righttrigger; and a stick pushed one way:\n"
      "# \"leftstick up\", \"leftstick down\", \"leftstick left\", \"leftstick right\", and the same\n"
      "# for rightstick. pad1 is the first pad plugged in and plays vantor 1, pad2 plays vantor 2.\n"
      "# Start acts as Return and Back as Escape; Back cannot be bound.\n";
  text += binding_tables("pads", pad_names, controls.pads, pad_control_name);
  return text;
}

// Copies over the entries the file had and leaves the other options alone. It overwrites without
// asking, so a value already in options is lost where the file has that entry.
void apply_settings(const Settings& settings, Options& options) {
  if (settings.scale) options.window.scale = *settings.scale;
  if (settings.fullscreen) options.window.fullscreen = *settings.fullscreen;
  if (settings.aspect) options.window.aspect = *settings.aspect;
  if (settings.sound) options.preferences.sound = *settings.sound;
  if (settings.volume) options.preferences.volume = *settings.volume;
  if (settings.markers) options.preferences.marker = *settings.markers;
  if (settings.screenshot_format) options.preferences.screenshot_format = *settings.screenshot_format;
  if (settings.ticks_per_frame) {
    // The flag is set with the value, so the options record that a pace was given and not just
    // what it is.
    options.setup.ticks_given = true;
    options.setup.ticks_per_frame = *settings.ticks_per_frame;
  }
  // Copied whole, without a test: the controls are not optional, and actions the file does not
  // mention still hold their defaults.
  options.controls = settings.controls;
}

}  // namespace nivolt

/*
 * Writes a round out as one JSON object, straight into the caller's string through a TextBuffer.
 * append_state_line sets the order: the round's own values mixed with the first vantor's position,
 * then the hatch, the hazards found in the live object bytes, and both vantors in full. The small
 * put helpers take each key together with its punctuation, so commas, quotes and brackets sit in
 * the literals and must stay balanced across neighbouring calls. Absent values still get their
 * keys, with -1 or a default, so the keys outside the hazard list are the same from line to line.
 */
#include "engine/state_line.hpp"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "engine/items.hpp"
#include "engine/trap_panel.hpp"
#include "originals/segment_layout.hpp"
#include "util/text_buffer.hpp"

namespace nivolt {

namespace {

constexpr std::uint8_t ice_patch = 13;
constexpr std::uint8_t hole = 14;
constexpr std::uint8_t icicle = 20;

// Idle is returned after the switch, so a value that matches no case also reads as "idle".
const char* seq_name(HatchSeq seq) {
  switch (seq) {
    case HatchSeq::descend:
      return "descend";
    case HatchSeq::bear:
      return "bear";
    case HatchSeq::close:
      return "close";
    case HatchSeq::launched:
      return "launched";
    case HatchSeq::idle:
      break;
  }
  return "idle";
}

// An empty hand prints as -1, any other code as the word it is.
std::int32_t hand_value(std::uint16_t carried) { return carried == empty_hand ? -1 : carried; }

// `before` (the key with its punctuation), then the value.
template <std::size_t N>
void put(TextBuffer& out, const char (&before)[N], WholeNumber auto value) {
  out.literal(before);
  out.number(value);
}
template <std::size_t N>
void put(TextBuffer& out, const char (&before)[N], bool value) {
  out.literal(before);
  out.boolean(value);
}
// `before` ends with the opening quote of the value; the closing one is added here.
template <std::size_t N>
void put_name(TextBuffer& out, const char (&before)[N], std::string_view name) {
  out.literal(before);
  out.text(name);
  out.letter('"');
}

// An empty addr or other prints as -1, which is why both go through a signed 64-bit number before
// they are written.
void write_hatch(TextBuffer& out, const HatchRecord& hatch) {
  const std::int64_t addr = hatch.addr ? std::int64_t{*hatch.addr} : -1;
  const std::int64_t other = hatch.other ? static_cast<std::int64_t>(*hatch.other) : -1;
  put(out, "{\"armed\":", hatch.armed);
  put(out, ",\"addr\":", addr);
  put_name(out, ",\"seq\":\"", seq_name(hatch.seq));
  put(out, ",\"vantor\":", hatch.vantor);
  put(out, ",\"frames\":", hatch.frames);
  put(out, ",\"bear_frames\":", hatch.bear_frames);
  put(out, ",\"bear\":", hatch.bear);
  put(out, ",\"saved\":", unsigned{hatch.saved});
  put(out, ",\"other\":", other);
  out.letter('}');
}

bool is_hazard(std::uint8_t code) { return code == ice_patch || code == hole || code == icicle; }

// Whether any of the bytes is a hazard. The library's byte search looks at many bytes a step,
// and most blocks hold none, so three searches cost less than one pass that tests every byte.
bool holds_hazard(ByteView codes) {
  // An empty view may carry a null pointer, which memchr must not be given even for a length of 0.
  if (codes.empty()) return false;
  for (const std::uint8_t code : {ice_patch, hole, icicle}) {
    if (std::memchr(codes.data(), code, codes.size()) != nullptr) return true;
  }
  return false;
}

// Plain ice patches, holes and icicles: a hidden bit or a trap mark keeps a byte out.
void write_hazards(TextBuffer& out, ByteView live) {
  out.letter('[');
  bool first = true;
  // The bands' fixed places in the original's own layout, not the band table: the list names
  // what the original's memory held there.
  for (std::size_t k = 0; k < ds::object_bands.count; ++k) {
    // The last band is listed from row 1, and the quick search below must leave out row 0 too, or
    // a hazard there would send the loop through rows that list nothing.
    const std::size_t first_row = k == ds::object_bands.count - 1u ? 1 : 0;
    const std::size_t listed = ds::object_bands.entry(k) + band_row_entries * first_row;
    if (!holds_hazard(slice(live, listed, band_row_entries * (band_rows - first_row)))) continue;
    for (std::size_t row = first_row; row < band_rows; ++row) {
      // A row cut short by the segment's end lists only the entries inside it.
      const ByteView codes = slice(live, ds::object_bands.entry(k) + band_row_entries * row, band_row_entries);
      if (!holds_hazard(codes)) continue;
      for (std::size_t entry = 0; entry < codes.size(); ++entry) {
        const std::uint8_t code = codes[entry];
        if (!is_hazard(code)) continue;
        // `first` spans all bands and rows, so a comma goes before each entry but the first of the
        // whole list.
        if (!first) out.letter(',');
        first = false;
        // Band and x are doubled but row and entry are not: entry 5 of the second band, k = 1,
        // gives "band":2, "entry":5 and "x":10.
        put(out, "{\"band\":", 2 * k);
        put(out, ",\"row\":", row);
        put(out, ",\"entry\":", entry);
        put(out, ",\"code\":", unsigned{code});
        put(out, ",\"x\":", 2 * entry);
        out.letter('}');
      }
    }
  }
  out.letter(']');
}

void write_vantor(TextBuffer& out, const RoundState& state, std::size_t index) {
  const VantorState& v = state.vantors[index];
  const auto cells = kit_cells(state, index);
  // Clearing bit 0 rounds the column down to an even one: 5 gives 4, and 4 stays 4.
  const std::size_t map_col = column_of(state.objects, to_units(v.x)) & ~std::size_t{1};
  // Without an animation the state and cell print as -1 and the frame as 0; a running animation
  // that has no cell also gives -1 for it.
  const std::int64_t anim_state = v.anim ? std::int64_t{v.anim->state} : -1;
  const std::int64_t anim_frame = v.anim ? std::int64_t{v.anim->frame} : 0;
  const std::int64_t anim_cell = v.anim && v.anim->cell ? std::int64_t{*v.anim->cell} : -1;
  // Without a ball the values of a default Ball are printed, so the nested object keeps its keys.
  const Ball ball = v.ball.value_or(Ball{});

  put(out, "{\"x\":", to_units(v.x));
  put(out, ",\"y\":", to_units(v.y));
  put(out, ",\"screen\":", v.screen);
  put(out, ",\"map_x\":", v.map_x);
  put(out, ",\"dir\":", v.dir);
  put(out, ",\"walk_frame\":", v.walk_frame);
  put(out, ",\"walk_step\":", v.walk_step);
  put(out, ",\"pose_set\":", v.pose_set);
  put(out, ",\"mirror\":", v.mirror);
  put(out, ",\"blank\":", v.blank);
  // The same field as "blank" under a second key, just as "sink" further down repeats "clip".
  put(out, ",\"visitor\":", v.blank);
  put(out, ",\"carried\":", hand_value(v.carried));
  put_name(out, ",\"carried_name\":\"", item_name(v.carried));
  put(out, ",\"kit\":", v.kit);
  put(out, ",\"dynamite\":", v.dynamite);
  put(out, ",\"briefcase_owned\":", v.briefcase_owned);
  put(out, ",\"trap_open\":", v.trap_open);
  put(out, ",\"trap_cursor\":", v.trap_cursor);
  put_name(out, ",\"trap_slot\":\"", trap_slot_name(v.trap_cursor));
  put(out, ",\"action_state\":", v.action_state);
  put(out, ",\"map_open\":", v.map_open);
  put(out, ",\"map_sign\":", v.map_sign);
  put(out, ",\"map_cell\":", current_map_cell(state, index));
  put(out, ",\"map_col\":", map_col);
  put(out, ",\"trail\":[", v.trail[0]);
  // The first element goes out with the key and the rest follow with a comma and a space, unlike
  // the bare commas of kit_cells; the spacing is part of the fixed format. The next key's literal
  // closes the array.
  for (std::size_t k = 1; k < v.trail.size(); ++k) put(out, ", ", v.trail[k]);
  put(out, "],\"kit_blink\":", v.kit_blink);
  put(out, ",\"kit_cells\":[", int{cells[0]});
  put(out, ",", int{cells[1]});
  put(out, ",", int{cells[2]});
  put(out, "],\"blocked\":", v.blocked);
  put(out, ",\"raised\":", v.raised);
  put(out, ",\"pose_state\":", v.pose_state);
  put(out, ",\"clip\":", v.clip);
  put(out, ",\"launched\":", v.launched);
  put(out, ",\"out_of_round\":", v.out_of_round);
  put(out, ",\"anim_state\":", anim_state);
  put(out, ",\"anim_frame\":", anim_frame);
  put(out, ",\"anim_cell\":", anim_cell);
  put(out, ",\"icicle_latch\":", v.icicle_latch);
  put(out, ",\"icicle_hit\":", v.icicle_hit);
  put(out, ",\"ball\":{\"flying\":", ball.flying);
  put(out, ",\"row\":", ball.row);
  put(out, ",\"col\":", ball.col);
  put(out, ",\"vx\":", ball.vx);
  // This literal first closes the ball object, so heat belongs to the vantor again.
  put(out, "},\"heat\":", v.heat);
  put(out, ",\"sink\":", v.clip);
  put(out, ",\"terrain_t\":", v.terrain_t);
  put(out, ",\"base_t\":", v.base_t);
  put(out, ",\"frozen\":", v.frozen);
  out.letter('}');
}

}  // namespace

void append_state_line(std::string& line, const RoundState& state, bool surround) {
  // The position and pose keys at the top level describe vantor 0 alone; its values appear again
  // in the "vantors" list.
  const VantorState& v = state.vantors[0];
  TextBuffer out(line);
  put(out, "{\"frame\":", state.tick);
  // Island and difficulty are printed one higher than they are held: island 0 gives 1.
  put(out, ",\"scene\":\"round-play\",\"island\":", state.world.island + 1);
  put(out, ",\"players\":", state.players);
  put_name(out, ",\"phase\":\"", phase_name(state.phase));
  put(out, ",\"clock_secs\":", state.clock_secs);
  put(out, ",\"clock_secs_total\":", state.clock_secs_start);
  put(out, ",\"screen\":", v.screen);
  put(out, ",\"map_x\":", v.map_x);
  put(out, ",\"x\":", to_units(v.x));
  put(out, ",\"y\":", to_units(v.y));
  put(out, ",\"dir\":", v.dir);
  put(out, ",\"walk_frame\":", v.walk_frame);
  put(out, ",\"pose_set\":", v.pose_set);
  put(out, ",\"mirror\":", v.mirror);
  put(out, ",\"indoors\":", is_indoors(v.screen));
  put_name(out, ",\"surround\":\"", surround ? "derived" : "none");
  put(out, ",\"objects\":", state.placements.size());
  put(out, ",\"mask\":", state.mask);
  put(out, ",\"carried\":[", hand_value(state.vantors[0].carried));
  put(out, ",", hand_value(state.vantors[1].carried));
  put(out, "],\"item_counts\":[", state.item_counts[0]);
  for (std::size_t k = 1; k < state.item_counts.size(); ++k) put(out, ", ", state.item_counts[k]);
  out.literal("],\"hatch\":");
  write_hatch(out, state.hatch);
  put(out, ",\"fires\":", state.fires);
  put(out, ",\"rocket\":", state.rocket);
  put(out, ",\"rocket_asc\":", state.rocket_ascent);
  put_name(out, ",\"end\":\"", end_reason_name(state.end_reason));
  put(out, ",\"difficulty\":", state.difficulty + 1);
  out.literal(",\"hazards\":");
  write_hazards(out, state.objects);
  out.literal(",\"vantors\":[");
  write_vantor(out, state, 0);
  out.letter(',');
  write_vantor(out, state, 1);
  out.literal("]}\n");
}

std::string state_line(const RoundState& state, bool surround) {
  std::string line;
  append_state_line(line, state, surround);
  return line;
}

}  // namespace nivolt

/*
 * Gathers what a decision reads into one flat view, either from a running round or from a
 * data-segment dump. Both paths take the fixed tables from the pristine segment, then fill the
 * changing values for both vantors; the interiors are copied out of the level words, so these must
 * be in place first. A view of a round may be kept and refreshed before each decision. Since it is
 * overwritten in place, a missing slot or location has to be written out as missing, or old values
 * would stay.
 */
#include "cpu/cpu_view.hpp"

#include <algorithm>
#include <utility>

#include "engine/items.hpp"
#include "engine/world.hpp"
#include "originals/segment_layout.hpp"

namespace nivolt {
namespace {

// Level row 5 + screen / 2 holds an interior, so rows 5 to 9 serve screens 0 to 9, two to a row.
constexpr std::size_t interior_first_row = 5;

std::uint8_t flag_at(ByteView bytes, std::size_t offset) { return word_or_zero(bytes, offset) != 0 ? 1 : 0; }

template <std::size_t N>
void read_words(ByteView bytes, std::size_t offset, std::array<std::uint16_t, N>& out) {
  for (std::size_t k = 0; k < N; ++k) out[k] = word_or_zero(bytes, offset + 2 * k);
}

// The tables a decision reads from the pristine data segment, the same for a round and a dump.
void read_tables(CpuView& view, ByteView tables, std::size_t player) {
  const ByteView decisions = slice(tables, ds::decision_table.offset, view.decision_table.size());
  std::copy(decisions.begin(), decisions.end(), view.decision_table.begin());
  read_words(tables, ds::column_starts.offset, view.column_starts);
  read_words(tables, ds::threshold_a.offset, view.threshold_a);
  read_words(tables, ds::threshold_b.offset, view.threshold_b);
  for (std::size_t code = 0; code < view.item_table.size(); ++code) {
    // Kept as signed, so a word such as 0xFFFF becomes -1, which the decision takes as an object
    // to probe whatever the kit holds.
    view.item_table[code] = static_cast<std::int16_t>(word_or_zero(tables, ds::item_table.entry(code)));
  }
  // Vantor 1's plunger and bucket are the other codes of each pair.
  if (player == 0) {
    std::swap(view.item_table[1], view.item_table[2]);
    std::swap(view.item_table[4], view.item_table[5]);
  }
  for (std::size_t i = 0; i < 2; ++i) view.trap_mark[i] = byte_or_zero(tables, ds::dynamite_mark.at(i));
}

void copy_interiors(CpuView& view) {
  std::copy_n(view.level_words.begin() + interior_first_row * level_columns, view.interior_words.size(),
              view.interior_words.begin());
}

struct BandPlace {
  std::int16_t row = 0;
  std::int16_t col = 0;
};

// Row and entry of a slot inside the band of an outdoor screen; none when it lies elsewhere.
std::optional<BandPlace> band_place(ByteView segment, std::uint16_t screen, std::uint32_t slot) {
  if (screen > 9) return std::nullopt;
  // Clearing the low bit gives a byte offset into a table of words, so two screens share an entry:
  // 6 and 7 both read the fourth word.
  const std::size_t start = word_or_zero(segment, ds::band_starts.offset + (screen & 0xE));
  if (!in_bounds(segment, start, band_length)) return std::nullopt;
  if (slot < start || slot >= start + band_length) return std::nullopt;
  const std::size_t offset = slot - start;
  return BandPlace{static_cast<std::int16_t>(offset / band_row_entries),
                   static_cast<std::int16_t>(offset % band_row_entries)};
}

// Without a place the vantor gets row 2 and column 50 or 60, the same defaults as in CpuView. They
// are written out because a reused view still holds the previous place.
void place_in_band(CpuView& view, std::size_t i, std::optional<BandPlace> place) {
  if (!place) {
    view.row[i] = 2;
    view.col[i] = i == 0 ? 50 : 60;
    return;
  }
  view.row[i] = place->row;
  view.col[i] = place->col;
}

void read_cells(CpuView& view, std::size_t i, ByteView segment, std::uint32_t slot) {
  view.cell[i] = byte_or_zero(segment, slot);
  // Slot 0 has no cell before it, and slot - 1 would wrap round to a huge unsigned offset.
  view.cell_before[i] = slot == 0 ? 0 : byte_or_zero(segment, slot - 1);
  view.cell_after[i] = byte_or_zero(segment, std::size_t{slot} + 1);
}

// Turns 0xFFFF into -1, the value of nothing_carried.
std::int16_t carried_code(std::uint16_t carried) { return static_cast<std::int16_t>(carried); }

void read_vantor(CpuView& view, const RoundState& state, std::size_t i) {
  const VantorState& v = state.vantors[i];
  view.x[i] = to_units(v.x);
  view.y[i] = to_units(v.y);
  view.visitors[i] = v.blank ? 1 : 0;
  view.sink[i] = v.clip;
  view.frozen[i] = v.frozen;
  view.carried[i] = carried_code(v.carried);
  view.heat[i] = v.heat;
  view.pose[i] = v.pose_state;
  view.kit[i] = v.kit;
  view.dynamite[i] = v.dynamite;
  view.screen[i] = v.screen;
  view.cursor[i] = v.trap_cursor;
  view.ground[i] = terrain_at(state, v.screen, view.x[i], view.y[i]).value_or(no_ground);
  view.anim[i] = v.anim.has_value() || v.raised ? 1 : 0;
  view.briefcase_owned[i] = v.briefcase_owned ? 1 : 0;
  view.can_put_away[i] = can_put_away(state, i) ? 1 : 0;
  view.trap[i] = v.trap_open ? 1 : 0;
  view.latch[i] = v.stash_pending ? 1 : 0;
  view.blocked[i] = v.blocked ? 1 : 0;

  const ObjectSlot slot = current_slot(state, i);
  // With no valid slot the cells become 0, which the decision takes as nothing underfoot to
  // examine.
  if (!slot.valid) {
    place_in_band(view, i, std::nullopt);
    view.cell[i] = view.cell_before[i] = view.cell_after[i] = 0;
    return;
  }
  place_in_band(view, i, band_place(state.objects, v.screen, slot.offset));
  read_cells(view, i, state.objects, slot.offset);
}

}  // namespace

// An odd screen shares the interior of the even one below it: screen 5 reads row 2 of
// interior_words. The column is checked by itself because one that is too large could still land
// inside the array, in the next row.
std::uint16_t interior_word(const CpuView& view, std::uint16_t screen, std::size_t column) {
  const std::size_t index = (screen / 2) * level_columns + column;
  if (screen > 9 || column >= level_columns || index >= view.interior_words.size()) return 0;
  return view.interior_words[index];
}

void read_round_tables(CpuView& view, const RoundState& state, std::size_t player) {
  read_tables(view, pristine(state), player);
}

// Leaves the tables alone, so read_round_tables must have filled them for the same player before.
// Both vantors are read, since a decision also looks at the opponent.
void refresh_view(CpuView& view, const RoundState& state) {
  view.level_words = state.levels;
  copy_interiors(view);
  for (std::size_t i = 0; i < 2; ++i) read_vantor(view, state, i);
  view.difficulty = std::min(state.difficulty, max_cpu_difficulty);
  view.mask = state.mask;
  view.clock = state.clock_secs;
  view.fires = state.fires;
  for (std::size_t k = 0; k < link_count; ++k) {
    const Location& at = state.locations[k];
    view.links[k] = {at.present, at.present ? at.screen : unknown_screen, at.row, at.entry};
  }
}

CpuView view_of_round(const RoundState& state, std::size_t player) {
  CpuView view;
  read_round_tables(view, state, player);
  refresh_view(view, state);
  return view;
}

namespace {

// Halves the dump's word, which counts in steps of two: 6 or 7 gives 3, and 8 or more gives 4.
std::uint16_t dump_difficulty_of(ByteView dump) {
  const std::uint16_t word = word_or_zero(dump, ds::difficulty.offset);
  return word < 8 ? static_cast<std::uint16_t>(word / 2) : max_cpu_difficulty;
}

void read_dump_vantor(CpuView& view, ByteView dump, std::size_t i) {
  // The signed 16-bit cast keeps positions below zero negative: 0xFFFE becomes -2 and not 65534.
  view.x[i] = static_cast<std::int16_t>(word_or_zero(dump, ds::x.at(i)));
  view.y[i] = static_cast<std::int16_t>(word_or_zero(dump, ds::y.at(i)));
  view.screen[i] = word_or_zero(dump, ds::screen.at(i));
  view.visitors[i] = word_or_zero(dump, ds::blank.at(i));
  view.sink[i] = word_or_zero(dump, ds::clip.at(i));
  view.frozen[i] = word_or_zero(dump, ds::frozen.at(i));
  view.carried[i] = carried_code(word_or_zero(dump, ds::carried.at(i)));
  view.heat[i] = word_or_zero(dump, ds::heat.at(i));
  view.pose[i] = word_or_zero(dump, ds::pose_state.at(i));
  view.kit[i] = word_or_zero(dump, ds::kit.at(i));
  view.dynamite[i] = word_or_zero(dump, ds::dynamite.at(i));
  view.ground[i] = word_or_zero(dump, ds::ground.at(i));
  view.cursor[i] = word_or_zero(dump, ds::trap_cursor.at(i));
  view.anim[i] = flag_at(dump, ds::raised.at(i));
  view.briefcase_owned[i] = flag_at(dump, ds::briefcase_owned.at(i));
  view.trap[i] = flag_at(dump, ds::panel_blink.at(i));
  view.latch[i] = flag_at(dump, ds::stash_pending.at(i));
  view.blocked[i] = flag_at(dump, ds::blocked.at(i));
  // Taken as possible for a dump, so map look and trap laying go on to step 2 after stashing.
  view.can_put_away[i] = 1;
  view.trap_mark[i] = byte_or_zero(dump, ds::dynamite_mark.at(i));

  // The slot is an offset into the segment itself, so the dump also serves as the object memory
  // here.
  const std::uint16_t slot = word_or_zero(dump, ds::slot.at(i));
  place_in_band(view, i, band_place(dump, view.screen[i], slot));
  read_cells(view, i, dump, slot);
}

}  // namespace

// The image is cut down to its data segment so that the same offsets fit both it and the dump.
// read_tables has to come first, because the column starts and trap marks it fills are then
// replaced by those of the dump.
CpuView view_of_dump(ByteView dump, ByteView image, std::size_t player) {
  CpuView view;
  read_tables(view, slice(image, data_segment_offset, segment_size), player);
  read_words(dump, ds::level_table.offset, view.level_words);
  copy_interiors(view);
  // The dump keeps its own copy of the column starts right after the level table.
  read_words(dump, ds::level_table.entry(level_word_count), view.column_starts);
  for (std::size_t i = 0; i < 2; ++i) read_dump_vantor(view, dump, i);
  view.difficulty = dump_difficulty_of(dump);
  view.mask = word_or_zero(dump, ds::mask.offset);
  view.clock = word_or_zero(dump, ds::clock_secs.offset);
  view.fires = word_or_zero(dump, ds::fires.offset);
  for (std::size_t k = 0; k < link_count; ++k) {
    const std::uint16_t screen = word_or_zero(dump, ds::location_screens.entry(k));
    // Bit 15 of the screen word marks a location as unused: 0x0004 is in use on screen 4, 0x8004
    // is not.
    view.links[k] = {(screen & 0x8000) == 0, screen, byte_or_zero(dump, ds::location_rows.entry(k)),
                     byte_or_zero(dump, ds::location_entries.entry(k))};
  }
  return view;
}

CpuPlayer computer_player_of_dump(ByteView dump, std::size_t player) {
  CpuPlayer cpu = new_computer_player(static_cast<std::uint16_t>(player), dump_difficulty_of(dump));
  constexpr std::array<SegmentField, intent_count> intents = {ds::intent_map_look, ds::intent_trap_laying,
                                                              ds::intent_seek,     ds::intent_probe,
                                                              ds::intent_fight,    ds::intent_warm_up};
  for (std::size_t k = 0; k < intent_count; ++k) {
    cpu.intents[k] = static_cast<std::int16_t>(word_or_zero(dump, intents[k].at(player)));
  }
  // From here on only the slot is kept per vantor; the other words are read from one place
  // whichever player is asked for.
  cpu.countdown = static_cast<std::int16_t>(word_or_zero(dump, ds::cpu_countdown.offset));
  cpu.action = word_or_zero(dump, ds::cpu_action.offset);
  cpu.slot = word_or_zero(dump, ds::cpu_slot.at(player));
  cpu.take_direct = static_cast<std::int16_t>(word_or_zero(dump, ds::cpu_take_direct.offset));
  cpu.dodge_counter = word_or_zero(dump, ds::cpu_dodge_counter.offset);
  cpu.cooldown = static_cast<std::int16_t>(word_or_zero(dump, ds::cpu_cooldown.offset));
  cpu.found = word_or_zero(dump, ds::cpu_found.offset);
  cpu.hold = word_or_zero(dump, ds::cpu_hold.offset);
  return cpu;
}

}  // namespace nivolt

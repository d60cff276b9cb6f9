/*
 * Translates between the round's own fields and the words and bytes of the original data segment,
 * by three constant tables: one for each vantor, one for the round and one for the location
 * records. Each entry pairs a place in the segment with a function that gives the value for an
 * image and one that takes a value from a dump. An absent function means that direction is
 * skipped, so code that walks a table must test for it. `read_field` and `write_field` then move
 * the value at the width the entry names.
 */
#include "engine/segment_fields.hpp"

#include <algorithm>
#include <array>

#include "engine/world.hpp"

namespace nivolt {

namespace {

// Stands for "none" in the location fields: an absent item's screen and the hatch's holder.
constexpr std::uint16_t no_word = 0xFFFF;

// Values outside a word stop at its ends instead of wrapping: -5 becomes 0 and 70000 becomes
// 65535.
std::uint16_t clamp_to_word(std::int64_t value) {
  return static_cast<std::uint16_t>(std::clamp<std::int64_t>(value, 0, 0xFFFF));
}

// The original kept positions in whole units and never below 0.
std::uint16_t position_word(std::int32_t stored) { return clamp_to_word(to_units(stored)); }

std::uint16_t flag_word(bool flag) { return flag ? 1 : 0; }

// Phases the engine never holds at 0: the game's resting 0 is the engine's starting 1.
std::int16_t one_when_zero(std::uint16_t value) { return value == 0 ? 1 : static_cast<std::int16_t>(value); }

using V = VantorState;

// The lambdas capture nothing, so they convert to plain function pointers and the table can be
// built at compile time. Positions lose their thirds on the way out: a stored x of 301 is written
// as 100 and loads as 300. `map_x` is cast without a clamp, so it must already be within a word.
// Signed phases pass through their bit pattern, -1 being 0xFFFF.
constexpr std::array vantor_rules{
    VantorFieldRule{ds::map_x, [](const V& v, ByteView) { return static_cast<std::uint16_t>(v.map_x); },
                    [](V& v, std::uint16_t w) { v.map_x = w; }},
    VantorFieldRule{ds::screen, [](const V& v, ByteView) { return v.screen; },
                    [](V& v, std::uint16_t w) { v.screen = w; }},
    VantorFieldRule{ds::x, [](const V& v, ByteView) { return position_word(v.x); },
                    [](V& v, std::uint16_t w) { v.x = from_units(w); }},
    VantorFieldRule{ds::y, [](const V& v, ByteView) { return position_word(v.y); },
                    [](V& v, std::uint16_t w) { v.y = from_units(w); }},
    VantorFieldRule{ds::blank, [](const V& v, ByteView) { return flag_word(v.blank); },
                    [](V& v, std::uint16_t w) { v.blank = w != 0; }},
    // The renderer draws a vantor only while this reads at most 1.
    VantorFieldRule{ds::frozen,
                    [](const V& v, ByteView) { return std::max<std::uint16_t>(v.out_of_round ? 2 : 0, v.frozen); },
                    [](V& v, std::uint16_t w) {
                      // One word feeds two fields. 1 means freezing and still in play, while 2 or
                      // more also puts the vantor out of the round. In the other direction a
                      // vantor that is out gives at least 2, even when its own `frozen` is 0.
                      v.frozen = w;
                      v.out_of_round = w >= 2;
                    }},
    VantorFieldRule{ds::launched, [](const V& v, ByteView) { return flag_word(v.launched); },
                    [](V& v, std::uint16_t w) { v.launched = w != 0; }},
    VantorFieldRule{ds::heat, [](const V& v, ByteView) { return v.heat; }, [](V& v, std::uint16_t w) { v.heat = w; }},
    VantorFieldRule{ds::terrain_t, [](const V& v, ByteView) { return v.terrain_t; },
                    [](V& v, std::uint16_t w) { v.terrain_t = w; }},
    VantorFieldRule{ds::base_t, [](const V& v, ByteView) { return v.base_t; },
                    [](V& v, std::uint16_t w) { v.base_t = w; }},
    VantorFieldRule{ds::dir, [](const V& v, ByteView) { return v.dir; }, [](V& v, std::uint16_t w) { v.dir = w; }},
    VantorFieldRule{ds::pose_set, [](const V& v, ByteView) { return v.pose_set; },
                    [](V& v, std::uint16_t w) { v.pose_set = w; }},
    VantorFieldRule{ds::walk_frame, [](const V& v, ByteView) { return v.walk_frame; },
                    [](V& v, std::uint16_t w) { v.walk_frame = w; }},
    VantorFieldRule{ds::pose_base, [](const V& v, ByteView) { return v.pose_base; },
                    [](V& v, std::uint16_t w) { v.pose_base = w; }},
    VantorFieldRule{ds::pose_state, [](const V& v, ByteView) { return v.pose_state; },
                    [](V& v, std::uint16_t w) { v.pose_state = w; }},
    VantorFieldRule{ds::clip, [](const V& v, ByteView) { return v.clip; }, [](V& v, std::uint16_t w) { v.clip = w; }},
    VantorFieldRule{ds::mirror, [](const V& v, ByteView) { return flag_word(v.mirror); },
                    [](V& v, std::uint16_t w) { v.mirror = w != 0; }},
    VantorFieldRule{ds::raised, [](const V& v, ByteView) { return flag_word(v.raised); },
                    [](V& v, std::uint16_t w) { v.raised = w != 0; }},
    VantorFieldRule{ds::carried, [](const V& v, ByteView) { return v.carried; },
                    [](V& v, std::uint16_t w) { v.carried = w; }},
    VantorFieldRule{ds::kit, [](const V& v, ByteView) { return v.kit; }, [](V& v, std::uint16_t w) { v.kit = w; }},
    VantorFieldRule{ds::map_sign,
                    [](const V& v, ByteView) { return v.map_open ? static_cast<std::uint16_t>(v.map_sign) : std::uint16_t{0}; },
                    [](V& v, std::uint16_t w) {
                      // 0 means a closed map, which gets the starting sign 1. An open map takes
                      // the negated word: 1 loads as -1, and 0xFFFF, read as -1, loads as 1. The
                      // write side does not negate, so an open map's sign comes back reversed when
                      // a written image is loaded.
                      v.map_open = w != 0;
                      v.map_sign = w == 0 ? 1 : static_cast<std::int16_t>(-static_cast<std::int16_t>(w));
                    }},
    VantorFieldRule{ds::map_column,
                    [](const V& v, ByteView image) {
                      // Worked out from x with the column data of the image being written, so the
                      // image must hold the live segment's bytes before this rule runs. Clearing
                      // the lowest bit gives the even column of a pair: 7 becomes 6. Nothing is
                      // loaded, as the value follows from x.
                      return static_cast<std::uint16_t>(column_of(image, to_units(v.x)) & ~std::size_t{1});
                    },
                    nullptr},
    VantorFieldRule{ds::kit_blink, [](const V& v, ByteView) { return static_cast<std::uint16_t>(v.kit_blink); },
                    [](V& v, std::uint16_t w) { v.kit_blink = one_when_zero(w); }},
    VantorFieldRule{ds::panel_delay, [](const V& v, ByteView) { return v.panel_delay; },
                    [](V& v, std::uint16_t w) { v.panel_delay = w; }},
    VantorFieldRule{ds::panel_blink,
                    [](const V& v, ByteView) {
                      // The word carries both the open flag and the blink phase, with 0 for
                      // closed. The phase of an open panel must therefore not be 0, or the image
                      // would show it closed.
                      return v.trap_open ? static_cast<std::uint16_t>(v.panel_blink) : std::uint16_t{0};
                    },
                    [](V& v, std::uint16_t w) {
                      // The flag is taken from the raw word, before `one_when_zero` turns a closed
                      // panel's 0 into the starting phase 1.
                      v.trap_open = w != 0;
                      v.panel_blink = one_when_zero(w);
                    }},
    VantorFieldRule{ds::storm_phase, nullptr, [](V& v, std::uint16_t w) { v.storm_phase = one_when_zero(w); }},
    VantorFieldRule{ds::saved_pose_set, nullptr, [](V& v, std::uint16_t w) { v.saved_pose_set = w; }},
    VantorFieldRule{ds::saved_dir, nullptr, [](V& v, std::uint16_t w) { v.saved_dir = w; }},
    VantorFieldRule{ds::dynamite, nullptr, [](V& v, std::uint16_t w) { v.dynamite = w; }},
    VantorFieldRule{ds::briefcase_owned, nullptr, [](V& v, std::uint16_t w) { v.briefcase_owned = w != 0; }},
    VantorFieldRule{ds::trap_cursor, nullptr, [](V& v, std::uint16_t w) { v.trap_cursor = w; }},
};

using R = RoundState;

// The rocket's x is written relative to the first vantor's view edge, plus 2: a rocket at 120 with
// the edge at 100 gives 22, and one more than 2 units left of the edge gives 0. Difficulty is
// doubled in the segment, so 3 is written as 6, and an odd 7 loads as 3.
constexpr std::array round_rules{
    RoundFieldRule{ds::hatch_armed, [](const R& s) { return s.hatch.armed; },
                   [](R& s, std::uint16_t w) { s.hatch.armed = w; }},
    RoundFieldRule{ds::hatch_saved, [](const R& s) { return std::uint16_t{s.hatch.saved}; },
                   [](R& s, std::uint16_t w) { s.hatch.saved = static_cast<std::uint8_t>(w); }},
    // A dump's fire count is not taken over: the round counts the fires it lights itself.
    RoundFieldRule{ds::fires, [](const R& s) { return s.fires; }, nullptr},
    RoundFieldRule{ds::bear_frames, [](const R& s) { return s.hatch.bear_frames; },
                   [](R& s, std::uint16_t w) { s.hatch.bear_frames = w; }},
    // Loaded with the climbing vantor, which also gives the rocket's place.
    RoundFieldRule{ds::rocket_ascent, [](const R& s) { return s.rocket_ascent; }, nullptr},
    RoundFieldRule{ds::rocket_x,
                   [](const R& s) { return clamp_to_word(std::int64_t{s.rocket_x} - s.vantors[0].map_x + 2); },
                   nullptr},
    RoundFieldRule{ds::difficulty, [](const R& s) { return static_cast<std::uint16_t>(s.difficulty * 2); },
                   [](R& s, std::uint16_t w) { s.difficulty = static_cast<std::uint16_t>(w / 2); }},
    RoundFieldRule{ds::clock_secs, nullptr,
                   [](R& s, std::uint16_t w) {
                     // A zero leaves the clock as it was set up. Any other value also becomes the
                     // starting time, with the part below a second cleared, so the round counts as
                     // beginning at the loaded time.
                     if (w == 0) return;
                     s.clock_secs = w;
                     s.clock_secs_start = w;
                     s.clock_sub = 0;
                   }},
    RoundFieldRule{ds::mask, nullptr, [](R& s, std::uint16_t w) { s.mask = w; }},
    RoundFieldRule{ds::hatch_slot, nullptr,
                   [](R& s, std::uint16_t w) {
                     // Offsets 0 and 1 mean that the hatch has no slot.
                     s.hatch.addr = w >= 2 ? std::optional<std::uint32_t>(w) : std::nullopt;
                   }},
};

// k picks the record, 0 for the hatch and 1 to 4 for the items. Every rule here must have a
// `write`, because `write_locations` calls it without a test.
constexpr std::array location_rules{
    LocationFieldRule{ds::location_screens,
                      [](const R& s, std::size_t k) {
                        const Location& at = s.locations[k];
                        return at.present ? at.screen : no_word;
                      },
                      [](R& s, std::size_t k, std::uint16_t w) {
                        // A word with the top bit set marks the record as absent, which covers the
                        // 0xFFFF written for one. The word is still stored in `screen`, so
                        // `present` has to be checked before the screen is used.
                        s.locations[k].screen = w;
                        s.locations[k].present = w < 0x8000;
                      }},
    LocationFieldRule{ds::location_rows, [](const R& s, std::size_t k) { return std::uint16_t{s.locations[k].row}; },
                      [](R& s, std::size_t k, std::uint16_t w) { s.locations[k].row = static_cast<std::uint8_t>(w); }},
    LocationFieldRule{ds::location_entries,
                      [](const R& s, std::size_t k) { return std::uint16_t{s.locations[k].entry}; },
                      [](R& s, std::size_t k, std::uint16_t w) { s.locations[k].entry = static_cast<std::uint8_t>(w); }},
    // The hatch has no holder.
    LocationFieldRule{ds::holders,
                      [](const R& s, std::size_t k) {
                        // Record 0 gives 0xFFFF whatever `holders[0]` contains. For the items, the
                        // -1 of an unheld one turns into the same word by the cast.
                        return k == 0 ? no_word : static_cast<std::uint16_t>(s.holders[k]);
                      },
                      [](R& s, std::size_t k, std::uint16_t w) { s.holders[k] = static_cast<std::int16_t>(w); }},
};

}  // namespace

// The spans point at constants that live as long as the program, so callers may keep them.
std::span<const VantorFieldRule> vantor_field_rules() { return vantor_rules; }
std::span<const RoundFieldRule> round_field_rules() { return round_rules; }
std::span<const LocationFieldRule> location_field_rules() { return location_rules; }

std::uint16_t read_field(ByteView bytes, std::size_t offset, const SegmentField& field) {
  // A byte is widened without a sign, so 0xFF is read as 255. Any width other than 1 is taken as a
  // word.
  if (field.width == 1) return byte_or_zero(bytes, offset);
  return word_or_zero(bytes, offset);
}

void write_field(MutableByteView bytes, std::size_t offset, const SegmentField& field, std::uint16_t value) {
  if (field.width == 1) {
    // Only the low eight bits are kept: 0x0102 is stored as 2.
    write_u8(bytes, offset, static_cast<std::uint8_t>(value));
  } else {
    write_u16(bytes, offset, value);
  }
}

}  // namespace nivolt

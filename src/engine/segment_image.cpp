/*
 * Builds a fresh segment image by copying the live segment and then laying the round's current
 * values over it. The values come from the rule tables, except for the level table and the trails,
 * which are written directly. The copy has to come first, since places without a write rule keep
 * its bytes and some rules read the image.
 */
#include "engine/segment_image.hpp"

#include <cstddef>
#include <cstdint>

#include "engine/segment_fields.hpp"

namespace nivolt {

namespace {

void write_level_table(MutableByteView image, const LevelTable& levels) {
  for (std::size_t n = 0; n < levels.size(); ++n) write_u16(image, ds::level_table.entry(n), levels[n]);
}

void write_vantor(MutableByteView image, const VantorState& v, std::size_t i) {
  for (const VantorFieldRule& rule : vantor_field_rules()) {
    // Rules that only load are skipped, leaving the live segment's bytes in place.
    if (rule.write) write_field(image, rule.at.at(i), rule.at, rule.write(v, image));
  }
  for (std::size_t n = 0; n < v.trail.size(); ++n) write_u16(image, ds::trail.at(i, n), v.trail[n]);
}

void write_locations(MutableByteView image, const RoundState& state) {
  for (std::size_t k = 0; k < state.locations.size(); ++k) {
    for (const LocationFieldRule& rule : location_field_rules()) {
      write_field(image, rule.at.entry(k), rule.at, rule.write(state, k));
    }
  }
}

void write_round(MutableByteView image, const RoundState& state) {
  for (const RoundFieldRule& rule : round_field_rules()) {
    if (rule.write) write_field(image, rule.at.offset, rule.at, rule.write(state));
  }
}

}  // namespace

Bytes segment_image(const RoundState& state) {
  const ByteView live = slice(state.objects, 0, segment_size);
  Bytes image;
  image.reserve(segment_size);
  image.assign(live.begin(), live.end());
  // Brings a short copy up to full size before any field is written, because `write_field` drops
  // writes beyond the end.
  image.resize(segment_size, 0);
  write_level_table(image, state.levels);
  for (std::size_t i = 0; i < state.vantors.size(); ++i) write_vantor(image, state.vantors[i], i);
  write_locations(image, state);
  write_round(image, state);
  return image;
}

}  // namespace nivolt

#pragma once
// The round's variables as the original game kept them: for each, where it lies in the data
// segment, how the segment image writes it and how loading a dump reads it back. Both
// directions work from these tables, so they cannot drift apart.

#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/round_state.hpp"
#include "originals/segment_layout.hpp"
#include "util/bytes.hpp"

namespace nivolt {

// A variable each vantor has. `write` gives the word (or byte) the image holds, from the round
// and the image being written; `load` takes a dump's value. Either may be absent: the image
// then keeps the live segment's bytes there, and a load leaves the field as set up.
struct VantorFieldRule {
  SegmentField at;
  std::uint16_t (*write)(const VantorState& v, ByteView image) = nullptr;
  void (*load)(VantorState& v, std::uint16_t value) = nullptr;
};

// A variable of the round as a whole.
struct RoundFieldRule {
  SegmentField at;
  std::uint16_t (*write)(const RoundState& state) = nullptr;
  void (*load)(RoundState& state, std::uint16_t value) = nullptr;
};

// A variable of location record k.
struct LocationFieldRule {
  SegmentField at;
  std::uint16_t (*write)(const RoundState& state, std::size_t k) = nullptr;
  void (*load)(RoundState& state, std::size_t k, std::uint16_t value) = nullptr;
};

// In the order the image writes them; the fields only a load reads come last.
std::span<const VantorFieldRule> vantor_field_rules();
std::span<const RoundFieldRule> round_field_rules();
std::span<const LocationFieldRule> location_field_rules();

// A field's value: its byte or its word; 0 where the bytes lie outside.
std::uint16_t read_field(ByteView bytes, std::size_t offset, const SegmentField& field);
// Writes the byte or the word; nothing where it would lie outside.
void write_field(MutableByteView bytes, std::size_t offset, const SegmentField& field, std::uint16_t value);

}  // namespace nivolt

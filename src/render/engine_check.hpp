#pragma once
// Comparing drawn views with the strip the original game had in its memory when a data-segment
// dump was taken: where they differ, and what the engine used to draw them.

#include <cstddef>
#include <expected>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/round_state.hpp"
#include "render/round_view.hpp"
#include "render/strip.hpp"
#include "util/bytes.hpp"

namespace nivolt {

// The smallest rectangle of strip rows and byte columns holding every differing byte.
struct StripBox {
  std::size_t first_row = 0;
  std::size_t last_row = 0;
  std::size_t first_column = 0;
  std::size_t last_column = 0;
  bool operator==(const StripBox&) const = default;
};

struct StripDifference {
  std::vector<std::size_t> positions;  // strip byte indexes where the two differ, in strip order
  std::optional<StripBox> box;         // none when they agree
};

// Compares a strip with the dump's strip buffer; a dump byte outside the dump reads as 0.
StripDifference compare_with_dump(const Strip& strip, ByteView dump);

// "rows {}..{} cols {}..{}", or "none".
std::string box_text(const std::optional<StripBox>& box);

// Each pass "cell@{} lvl{} plate{} cx{} dx{} w{}", joined with "; ".
std::string passes_text(std::span<const PlatePass> passes);

// The engine check of a round that took over a dump: a heading naming the dump and where the
// band maps came from, then for each player the count of differing strip bytes and, when
// there are any, the plate passes, pose words and first differences that explain them.
std::vector<std::string> engine_check_lines(const RoundState& state, ByteView dump,
                                            const std::filesystem::path& dump_path, bool lifted_blocks);

// Both players' views as the engine composes them (markers off), one after the other.
Bytes both_view_strips(const RoundState& state);

}  // namespace nivolt

/*
 * Compares the strips the engine composes with the strip buffer in a memory dump and words the
 * result for a reader. The report composes a strip for each of two players, collects the differing
 * bytes and the rectangle around them, and adds plate passes, pose and first differences only
 * where something differs. A separate function returns both players' strips without a dump,
 * composed with the same arguments as in the report.
 */
#include "render/engine_check.hpp"

#include <algorithm>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "engine/segment_image.hpp"
#include "originals/segment_layout.hpp"
#include "originals/segments.hpp"
#include "render/vantor_draw.hpp"
#include "util/utf8_path.hpp"

namespace nivolt {

namespace {

constexpr std::size_t shown_differences = 6;

std::string pose_line(const RoundState& state, ByteView segment, std::size_t i) {
  const PoseParams pose = pose_params(segment, i);
  const SpriteOffsets offsets = sprite_offsets(pose, segment);
  const VantorState& v = state.vantors[i];
  // An absent body or legs offset prints as 0x0000, the same as a real offset of zero. row_shift
  // prints as true only for the value 7.
  return fmt::format(
      "    engine pose: set={} dir={} frame={} extra={} mirror={} row_shift={} raised={} state={} clip={} -> body "
      "{:#06x} legs {:#06x}; vantor x={} y={} map_x={}",
      pose.set, pose.dir, pose.frame, pose.extra, pose.mirror != 0, pose.row_shift == 7, pose.raised != 0, pose.state,
      pose.clip, offsets.body.value_or(0), offsets.legs.value_or(0), to_units(v.x), to_units(v.y), v.map_x);
}

std::string first_differences(const Strip& strip, ByteView dump, const StripDifference& difference) {
  std::vector<std::string> entries;
  for (const std::size_t j : difference.positions) {
    // The cap keeps the line short; the report's count still covers all the differences.
    if (entries.size() == shown_differences) break;
    // Division turns an index into row and byte column: with rows of n bytes, index 2n + 1 prints
    // as [2,1]. The engine's byte stands left of the != and the dump's byte right of it.
    entries.push_back(fmt::format("[{},{}] {:#04x}!={:#04x}", j / strip_row_bytes, j % strip_row_bytes, strip[j],
                                  read_u8(dump, ds::strip_buffer.offset + j).value_or(0)));
  }
  return fmt::format("    first differences: {}", fmt::join(entries, " "));
}

}  // namespace

StripDifference compare_with_dump(const Strip& strip, ByteView dump) {
  StripDifference difference;
  for (std::size_t j = 0; j < strip.size(); ++j) {
    if (strip[j] == read_u8(dump, ds::strip_buffer.offset + j).value_or(0)) continue;
    difference.positions.push_back(j);
    const std::size_t row = j / strip_row_bytes;
    const std::size_t column = j % strip_row_bytes;
    // The first difference makes a box of one byte, and later ones widen it. Differences at row 4,
    // column 9 and at row 6, column 2 give rows 4..6 and columns 2..9.
    if (!difference.box) {
      difference.box = StripBox{row, row, column, column};
      continue;
    }
    StripBox& box = *difference.box;
    box.last_row = row;  // positions come in strip order, so rows only grow
    box.first_column = std::min(box.first_column, column);
    box.last_column = std::max(box.last_column, column);
  }
  return difference;
}

std::string box_text(const std::optional<StripBox>& box) {
  if (!box) return "none";
  return fmt::format("rows {}..{} cols {}..{}", box->first_row, box->last_row, box->first_column, box->last_column);
}

std::string passes_text(std::span<const PlatePass> passes) {
  std::vector<std::string> parts;
  for (const PlatePass& pass : passes) {
    parts.push_back(fmt::format("cell@{} lvl{} plate{} cx{} dx{} w{}", pass.cell, pass.level_word, pass.art_offset,
                                pass.first_column, pass.destination, pass.width));
  }
  return fmt::format("{}", fmt::join(parts, "; "));
}

std::vector<std::string> engine_check_lines(const RoundState& state, ByteView dump,
                                            const std::filesystem::path& dump_path, bool lifted_blocks) {
  std::vector<std::string> lines;
  lines.push_back(fmt::format("engine check vs {} (band {} map_x {}, blocks {})", path_text(dump_path),
                              word_or_zero(dump, ds::screen.at(0)), word_or_zero(dump, ds::map_x.at(0)),
                              lifted_blocks ? "lifted from the dump" : "engine's own (empty)"));
  const Bytes segment = segment_image(state);
  // Without the art segment the report still goes on; the list of plate passes is then empty.
  const auto art = art_segment(state.image);
  const ByteView art_bytes = art ? ByteView{art->bytes} : ByteView{};
  for (std::size_t i = 0; i < 2; ++i) {
    const Strip strip = compose_view(state, segment, i, false);
    // The dump has one strip buffer, so both players are compared with the same bytes. Unless the
    // two composed strips are equal, at most one of them can be EXACT.
    const StripDifference difference = compare_with_dump(strip, dump);
    const std::size_t count = difference.positions.size();
    lines.push_back(fmt::format("  player {}: {} of {} strip bytes differ; box={}{}", i + 1, count, strip_bytes,
                                box_text(difference.box), count == 0 ? "  EXACT" : ""));
    if (count == 0) continue;
    // Only the list of passes is kept from this drawing; the strip compared above stays as it is.
    const std::vector<PlatePass> passes = art ? draw_plates(art_bytes, segment, i).passes : std::vector<PlatePass>{};
    lines.push_back(fmt::format("    engine passes: [{}]", passes_text(passes)));
    lines.push_back(pose_line(state, segment, i));
    lines.push_back(first_differences(strip, dump, difference));
  }
  return lines;
}

Bytes both_view_strips(const RoundState& state) {
  Bytes out;
  out.reserve(2 * strip_bytes);
  // Drawing only reads the image, so both views share one, as when the round is shown.
  const Bytes segment = segment_image(state);
  for (std::size_t i = 0; i < 2; ++i) {
    const Strip strip = compose_view(state, segment, i, false);
    out.insert(out.end(), strip.begin(), strip.end());
  }
  return out;
}

}  // namespace nivolt

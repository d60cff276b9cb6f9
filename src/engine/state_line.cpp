#include "engine/state_line.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "engine/items.hpp"
#include "engine/trap_panel.hpp"

namespace nivolt {

namespace {

// Where the object bands lie in the original's own layout. The hazard list reads these
// fixed places, not the band table, so it names what the original's memory held there.
constexpr std::array<std::size_t, 5> hazard_blocks{0x53BC, 0x562C, 0x589C, 0x5B0C, 0x5D7C};
constexpr std::uint8_t ice_patch = 13;
constexpr std::uint8_t hole = 14;
constexpr std::uint8_t icicle = 20;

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

using Out = std::back_insert_iterator<std::string>;

void write_hatch(Out out, const HatchRecord& hatch) {
  const std::int64_t addr = hatch.addr ? std::int64_t{*hatch.addr} : -1;
  const std::int64_t other = hatch.other ? static_cast<std::int64_t>(*hatch.other) : -1;
  fmt::format_to(out,
                 "{{\"armed\":{},\"addr\":{},\"seq\":\"{}\",\"vantor\":{},\"frames\":{},\"bear_frames\":{},"
                 "\"bear\":{},\"saved\":{},\"other\":{}}}",
                 hatch.armed, addr, seq_name(hatch.seq), hatch.vantor, hatch.frames, hatch.bear_frames, hatch.bear,
                 unsigned{hatch.saved}, other);
}

// Plain ice patches, holes and icicles: a hidden bit or a trap mark keeps a byte out.
void write_hazards(Out out, ByteView live) {
  *out++ = '[';
  bool first = true;
  for (std::size_t k = 0; k < hazard_blocks.size(); ++k) {
    const std::size_t first_row = k == hazard_blocks.size() - 1 ? 1 : 0;
    for (std::size_t row = first_row; row < band_rows; ++row) {
      // A row cut short by the segment's end lists only the entries inside it.
      const ByteView codes = slice(live, hazard_blocks[k] + band_row_entries * row, band_row_entries);
      for (std::size_t entry = 0; entry < codes.size(); ++entry) {
        const std::uint8_t code = codes[entry];
        if (code != ice_patch && code != hole && code != icicle) continue;
        if (!first) *out++ = ',';
        first = false;
        fmt::format_to(out, "{{\"band\":{},\"row\":{},\"entry\":{},\"code\":{},\"x\":{}}}", 2 * k, row, entry,
                       unsigned{code}, 2 * entry);
      }
    }
  }
  *out++ = ']';
}

void write_vantor(Out out, const RoundState& state, std::size_t index) {
  const VantorState& v = state.vantors[index];
  const auto& t = v.trail;
  const auto cells = kit_cells(state, index);
  const std::size_t map_col = column_of(state.objects, to_units(v.x)) & ~std::size_t{1};
  const std::int64_t anim_state = v.anim ? std::int64_t{v.anim->state} : -1;
  const std::int64_t anim_frame = v.anim ? std::int64_t{v.anim->frame} : 0;
  const std::int64_t anim_cell = v.anim && v.anim->cell ? std::int64_t{*v.anim->cell} : -1;
  const Ball ball = v.ball.value_or(Ball{});

  fmt::format_to(out,
                 "{{\"x\":{},\"y\":{},\"screen\":{},\"map_x\":{},\"dir\":{},\"walk_frame\":{},\"walk_step\":{},"
                 "\"pose_set\":{},\"mirror\":{},\"blank\":{},\"visitor\":{},\"carried\":{},\"carried_name\":\"{}\","
                 "\"kit\":{},\"dynamite\":{},\"briefcase_owned\":{},\"trap_open\":{},\"trap_cursor\":{},"
                 "\"trap_slot\":\"{}\",\"action_state\":{},\"map_open\":{},\"map_sign\":{},\"map_cell\":{},"
                 "\"map_col\":{},",
                 to_units(v.x), to_units(v.y), v.screen, v.map_x, v.dir, v.walk_frame, v.walk_step, v.pose_set,
                 v.mirror, v.blank, v.blank, hand_value(v.carried), item_name(v.carried), v.kit, v.dynamite,
                 v.briefcase_owned, v.trap_open, v.trap_cursor, trap_slot_name(v.trap_cursor), v.action_state,
                 v.map_open, v.map_sign, current_map_cell(state, index), map_col);
  fmt::format_to(out,
                 "\"trail\":[{}, {}, {}, {}, {}],\"kit_blink\":{},\"kit_cells\":[{:d},{:d},{:d}],\"blocked\":{},"
                 "\"raised\":{},\"pose_state\":{},\"clip\":{},\"launched\":{},\"out_of_round\":{},"
                 "\"anim_state\":{},\"anim_frame\":{},\"anim_cell\":{},\"icicle_latch\":{},\"icicle_hit\":{},"
                 "\"ball\":{{\"flying\":{},\"row\":{},\"col\":{},\"vx\":{}}},\"heat\":{},\"sink\":{},"
                 "\"terrain_t\":{},\"base_t\":{},\"frozen\":{}}}",
                 t[0], t[1], t[2], t[3], t[4], v.kit_blink, cells[0], cells[1], cells[2], v.blocked, v.raised,
                 v.pose_state, v.clip, v.launched, v.out_of_round, anim_state, anim_frame, anim_cell, v.icicle_latch,
                 v.icicle_hit, ball.flying, ball.row, ball.col, ball.vx, v.heat, v.clip, v.terrain_t, v.base_t,
                 v.frozen);
}

}  // namespace

std::string state_line(const RoundState& state, bool surround) {
  const VantorState& v = state.vantors[0];
  const auto& counts = state.item_counts;
  std::string line;
  Out out(line);
  fmt::format_to(out,
                 "{{\"frame\":{},\"scene\":\"round-play\",\"island\":{},\"players\":{},\"phase\":\"{}\","
                 "\"clock_secs\":{},\"clock_secs_total\":{},\"screen\":{},\"map_x\":{},\"x\":{},\"y\":{},\"dir\":{},"
                 "\"walk_frame\":{},\"pose_set\":{},\"mirror\":{},\"indoors\":{},\"surround\":\"{}\",\"objects\":{},"
                 "\"mask\":{},\"carried\":[{},{}],\"item_counts\":[{}],\"hatch\":",
                 state.tick, state.world.island + 1, state.players, phase_name(state.phase), state.clock_secs,
                 state.clock_secs_start, v.screen, v.map_x, to_units(v.x), to_units(v.y), v.dir, v.walk_frame,
                 v.pose_set, v.mirror, is_indoors(v.screen), surround ? "derived" : "none", state.placements.size(),
                 state.mask, hand_value(state.vantors[0].carried), hand_value(state.vantors[1].carried),
                 fmt::join(counts, ", "));
  write_hatch(out, state.hatch);
  fmt::format_to(
      out, ",\"fires\":{},\"rocket\":{},\"rocket_asc\":{},\"end\":\"{}\",\"difficulty\":{},\"hazards\":", state.fires,
      state.rocket, state.rocket_ascent, end_reason_name(state.end_reason), state.difficulty + 1);
  write_hazards(out, state.objects);
  fmt::format_to(out, ",\"vantors\":[");
  write_vantor(out, state, 0);
  *out++ = ',';
  write_vantor(out, state, 1);
  fmt::format_to(out, "]}}\n");
  return line;
}

}  // namespace nivolt

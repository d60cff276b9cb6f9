#pragma once
// The round runner's CSV trace: one row per tick with both vantors, the shared round values
// and what each computer player chose.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/computer_hook.hpp"
#include "engine/keys.hpp"
#include "engine/round_state.hpp"
#include "util/text_buffer.hpp"

namespace nivolt {

inline constexpr std::string_view trace_csv_header =
    "tick,frame,frame_done,p1_screen,p1_x,p1_y,p1_map_x,p1_dir,p1_frame,p1_step,p1_blank,p2_screen,p2_x,p2_y,"
    "p2_map_x,p2_dir,p2_frame,p2_step,p2_blank,p1_carried,p2_carried,mask,kit1,kit2,p1_frozen,p2_frozen,p1_anim,"
    "p2_anim,cpu_action,cpu_intents,cpu_slot,cpu_keys,cpu_cell,cpu1_action,cpu1_intents,cpu1_slot,cpu1_keys,"
    "cpu1_cell\n";

// What a row shows of one vantor. The records below hold no padding, so two of them are equal
// exactly when their bytes are: the comparison every tick is one block compare.
struct VantorColumns {
  std::int32_t x = 0;  // in units
  std::int32_t y = 0;
  std::int32_t map_x = 0;
  std::int32_t carried = -1;
  std::uint16_t screen = 0;
  std::uint16_t dir = 0;
  std::uint16_t walk_frame = 0;
  std::int16_t walk_step = 0;
  std::uint16_t kit = 0;
  std::uint16_t frozen = 0;
  bool blank = false;
  bool anim = false;
  std::uint16_t unused = 0;
};

// What a row shows of the computer player driving one vantor: its report, or no player at all.
struct ComputerColumns {
  std::array<std::int32_t, 6> intents{};
  std::uint16_t action = 0;
  std::uint16_t slot = 0;
  VantorKeys keys{};
  std::uint8_t cell = 0;
  bool reported = false;
};

// Everything a row shows after its tick, frame and frame_done columns.
struct RowTail {
  std::array<VantorColumns, 2> vantors{};
  std::array<ComputerColumns, 2> computers{};
  std::uint16_t mask = 0;
  std::uint16_t unused = 0;
};
static_assert(std::has_unique_object_representations_v<RowTail> && sizeof(RowTail) % 4 == 0);

// The rows of a run, one tick after another. Most ticks change nothing a row shows past its
// first three columns, so the text of that part is kept and used again while it stays the same.
// The last rows reach the string only when `out` is flushed (or the rows are destroyed).
struct TraceRows {
  TextBuffer out;
  RowTail latest;                // this tick's
  std::optional<RowTail> shown;  // the one `shown_text` was written from
  std::string shown_text;

  explicit TraceRows(std::string& csv) : out(csv) {}
};

// Appends the row of tick `tick` (the round as it stands after that tick), newline included.
void append_trace_row(TraceRows& rows, const RoundState& state, std::uint64_t tick, bool frame_done);
void append_trace_row(std::string& csv, const RoundState& state, std::uint64_t tick, bool frame_done);

}  // namespace nivolt

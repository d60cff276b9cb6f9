#pragma once
// The round runner's CSV trace: one row per tick with both vantors, the shared round values
// and what each computer player chose.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/round_state.hpp"
#include "util/text_buffer.hpp"

namespace nivolt {

inline constexpr std::string_view trace_csv_header =
    "tick,frame,frame_done,p1_screen,p1_x,p1_y,p1_map_x,p1_dir,p1_frame,p1_step,p1_blank,p2_screen,p2_x,p2_y,"
    "p2_map_x,p2_dir,p2_frame,p2_step,p2_blank,p1_carried,p2_carried,mask,kit1,kit2,p1_frozen,p2_frozen,p1_anim,"
    "p2_anim,cpu_action,cpu_intents,cpu_slot,cpu_keys,cpu_cell,cpu1_action,cpu1_intents,cpu1_slot,cpu1_keys,"
    "cpu1_cell\n";

// Appends the row of tick `tick` (the round as it stands after that tick), newline included.
void append_trace_row(std::string& csv, const RoundState& state, std::uint64_t tick, bool frame_done);
void append_trace_row(TextBuffer& csv, const RoundState& state, std::uint64_t tick, bool frame_done);

}  // namespace nivolt

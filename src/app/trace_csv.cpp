#include "app/trace_csv.hpp"

#include <algorithm>
#include <optional>

#include "cpu/attach.hpp"
#include "util/text_buffer.hpp"

namespace nivolt {

namespace {

// The value and the comma after it.
void field(TextBuffer& row, WholeNumber auto value) {
  row.number(value);
  row.letter(',');
}

std::int64_t carried_code(std::uint16_t carried) { return carried == empty_hand ? -1 : carried; }

void put_position(TextBuffer& row, const VantorState& vantor) {
  field(row, vantor.screen);
  field(row, to_units(vantor.x));
  field(row, to_units(vantor.y));
  field(row, vantor.map_x);
  field(row, vantor.dir);
  field(row, vantor.walk_frame);
  field(row, vantor.walk_step);
  field(row, vantor.blank ? 1 : 0);
}

std::int64_t anim_flag(const VantorState& vantor) { return vantor.anim || vantor.raised ? 1 : 0; }

// The keys as U, D, L, R and F (either fire key), in that order.
void put_keys(TextBuffer& row, const VantorKeys& keys) {
  constexpr char letters[] = {'U', 'D', 'L', 'R'};
  for (std::size_t k = 0; k < std::size(letters); ++k) {
    if (keys[k]) row.letter(letters[k]);
  }
  if (keys[key_fire] || keys[key_sixth]) row.letter('F');
}

// The computer player driving `vantor` as the trace shows it: its last decision, or before the
// first one the state it was attached with (it has looked at no cell yet); none without one.
std::optional<ComputerReport> computer_shown(const RoundState& state, std::size_t vantor) {
  if (state.computer_reports[vantor]) return state.computer_reports[vantor];
  const CpuPlayer* cpu = state.computer_wanted[vantor] ? attached_cpu_player(state, vantor) : nullptr;
  if (!cpu) return std::nullopt;
  ComputerReport attached{.action = cpu->action, .slot = cpu->slot, .cell = 0};
  std::ranges::copy(cpu->intents, attached.intents.begin());
  return attached;
}

// action, intents, slot, keys, cell of the computer player driving `vantor`.
void put_computer(TextBuffer& row, const RoundState& state, std::size_t vantor) {
  const std::optional<ComputerReport> report = computer_shown(state, vantor);
  if (!report) {
    row.text("99,,0,,0x00");
    return;
  }
  field(row, report->action);
  for (const std::int32_t intent : report->intents) row.letter(static_cast<char>('0' + std::clamp(intent, 0, 9)));
  row.letter(',');
  field(row, report->slot);
  put_keys(row, state.computer_keys[vantor]);
  row.letter(',');
  row.hex(report->cell, 2);
}

}  // namespace

void append_trace_row(TextBuffer& row, const RoundState& state, std::uint64_t tick, bool frame_done) {
  const VantorState& p1 = state.vantors[0];
  const VantorState& p2 = state.vantors[1];
  row.number(tick);
  row.letter(',');
  row.number(state.game_frame);
  row.text(frame_done ? ",1," : ",0,");
  put_position(row, p1);
  put_position(row, p2);
  field(row, carried_code(p1.carried));
  field(row, carried_code(p2.carried));
  for (const std::uint16_t word : {state.mask, p1.kit, p2.kit}) {
    row.hex(word, 4);
    row.letter(',');
  }
  field(row, p1.frozen);
  field(row, p2.frozen);
  field(row, anim_flag(p1));
  field(row, anim_flag(p2));
  put_computer(row, state, 1);
  row.letter(',');
  put_computer(row, state, 0);
  row.letter('\n');
}

void append_trace_row(std::string& csv, const RoundState& state, std::uint64_t tick, bool frame_done) {
  TextBuffer row(csv);
  append_trace_row(row, state, tick, frame_done);
}

}  // namespace nivolt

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

VantorColumns vantor_columns(const VantorState& vantor) {
  return {.screen = vantor.screen,
          .x = to_units(vantor.x),
          .y = to_units(vantor.y),
          .map_x = vantor.map_x,
          .dir = vantor.dir,
          .walk_frame = vantor.walk_frame,
          .walk_step = vantor.walk_step,
          .blank = vantor.blank,
          .carried = carried_code(vantor.carried),
          .kit = vantor.kit,
          .frozen = vantor.frozen,
          .anim = vantor.anim || vantor.raised};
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

RowTail row_tail(const RoundState& state) {
  RowTail tail{.vantors = {vantor_columns(state.vantors[0]), vantor_columns(state.vantors[1])}, .mask = state.mask};
  for (std::size_t k = 0; k < 2; ++k) tail.computers[k] = {computer_shown(state, k), state.computer_keys[k]};
  return tail;
}

void put_position(TextBuffer& row, const VantorColumns& vantor) {
  field(row, vantor.screen);
  field(row, vantor.x);
  field(row, vantor.y);
  field(row, vantor.map_x);
  field(row, vantor.dir);
  field(row, vantor.walk_frame);
  field(row, vantor.walk_step);
  field(row, vantor.blank ? 1 : 0);
}

// The keys as U, D, L, R and F (either fire key), in that order.
void put_keys(TextBuffer& row, const VantorKeys& keys) {
  constexpr char letters[] = {'U', 'D', 'L', 'R'};
  for (std::size_t k = 0; k < std::size(letters); ++k) {
    if (keys[k]) row.letter(letters[k]);
  }
  if (keys[key_fire] || keys[key_sixth]) row.letter('F');
}

// action, intents, slot, keys, cell.
void put_computer(TextBuffer& row, const ComputerColumns& computer) {
  const std::optional<ComputerReport>& report = computer.report;
  if (!report) {
    row.text("99,,0,,0x00");
    return;
  }
  field(row, report->action);
  for (const std::int32_t intent : report->intents) row.letter(static_cast<char>('0' + std::clamp(intent, 0, 9)));
  row.letter(',');
  field(row, report->slot);
  put_keys(row, computer.keys);
  row.letter(',');
  row.hex(report->cell, 2);
}

void put_tail(TextBuffer& row, const RowTail& tail) {
  const VantorColumns& p1 = tail.vantors[0];
  const VantorColumns& p2 = tail.vantors[1];
  put_position(row, p1);
  put_position(row, p2);
  field(row, p1.carried);
  field(row, p2.carried);
  for (const std::uint16_t word : {tail.mask, p1.kit, p2.kit}) {
    row.hex(word, 4);
    row.letter(',');
  }
  field(row, p1.frozen);
  field(row, p2.frozen);
  field(row, p1.anim ? 1 : 0);
  field(row, p2.anim ? 1 : 0);
  put_computer(row, tail.computers[1]);
  row.letter(',');
  put_computer(row, tail.computers[0]);
  row.letter('\n');
}

}  // namespace

void append_trace_row(TraceRows& rows, const RoundState& state, std::uint64_t tick, bool frame_done) {
  TextBuffer& row = rows.out;
  row.number(tick);
  row.letter(',');
  row.number(state.game_frame);
  row.text(frame_done ? ",1," : ",0,");
  RowTail tail = row_tail(state);
  if (tail != rows.shown) {
    rows.shown_text.clear();
    TextBuffer text(rows.shown_text);
    put_tail(text, tail);
    text.flush();
    rows.shown = std::move(tail);
  }
  row.text(rows.shown_text);
}

void append_trace_row(std::string& csv, const RoundState& state, std::uint64_t tick, bool frame_done) {
  TraceRows rows(csv);
  append_trace_row(rows, state, tick, frame_done);
}

}  // namespace nivolt

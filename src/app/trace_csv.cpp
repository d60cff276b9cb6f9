#include "app/trace_csv.hpp"

#include <algorithm>
#include <cstring>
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

std::int32_t carried_code(std::uint16_t carried) { return carried == empty_hand ? -1 : carried; }

// The columns are filled in place, field by field: this runs every tick, and building a
// fresh record to copy over costs more than the comparison it feeds.
void fill_vantor(VantorColumns& columns, const VantorState& vantor) {
  columns.screen = vantor.screen;
  columns.x = to_units(vantor.x);
  columns.y = to_units(vantor.y);
  columns.map_x = vantor.map_x;
  columns.dir = vantor.dir;
  columns.walk_frame = vantor.walk_frame;
  columns.walk_step = vantor.walk_step;
  columns.blank = vantor.blank;
  columns.carried = carried_code(vantor.carried);
  columns.kit = vantor.kit;
  columns.frozen = vantor.frozen;
  columns.anim = vantor.anim || vantor.raised;
}

void fill_report(ComputerColumns& columns, const ComputerReport& report) {
  columns.reported = true;
  columns.action = report.action;
  columns.intents = report.intents;
  columns.slot = report.slot;
  columns.cell = report.cell;
}

// The computer player driving `vantor` as the trace shows it: its last decision, or before the
// first one the state it was attached with (it has looked at no cell yet); none without one.
void fill_computer(ComputerColumns& columns, const RoundState& state, std::size_t vantor) {
  columns.keys = state.computer_keys[vantor];
  if (const std::optional<ComputerReport>& report = state.computer_reports[vantor]) {
    fill_report(columns, *report);
    return;
  }
  const CpuPlayer* cpu = state.computer_wanted[vantor] ? attached_cpu_player(state, vantor) : nullptr;
  if (!cpu) {
    fill_report(columns, ComputerReport{.action = 0, .intents = {}, .slot = 0, .cell = 0});
    columns.reported = false;
    return;
  }
  ComputerReport attached{.action = cpu->action, .slot = cpu->slot, .cell = 0};
  std::ranges::copy(cpu->intents, attached.intents.begin());
  fill_report(columns, attached);
}

void fill_tail(RowTail& tail, const RoundState& state) {
  for (std::size_t k = 0; k < 2; ++k) {
    fill_vantor(tail.vantors[k], state.vantors[k]);
    fill_computer(tail.computers[k], state, k);
  }
  tail.mask = state.mask;
}

// Word by word, without an early exit: a few vector steps where a library compare is a call.
bool same_tail(const RowTail& a, const RowTail& b) {
  const auto* left = reinterpret_cast<const unsigned char*>(&a);
  const auto* right = reinterpret_cast<const unsigned char*>(&b);
  std::uint32_t differ = 0;
  for (std::size_t at = 0; at < sizeof(RowTail); at += 4) {
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    std::memcpy(&x, left + at, 4);
    std::memcpy(&y, right + at, 4);
    differ |= x ^ y;
  }
  return differ == 0;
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
  if (!computer.reported) {
    row.literal("99,,0,,0x00");
    return;
  }
  field(row, computer.action);
  for (const std::int32_t intent : computer.intents) row.letter(static_cast<char>('0' + std::clamp(intent, 0, 9)));
  row.letter(',');
  field(row, computer.slot);
  put_keys(row, computer.keys);
  row.letter(',');
  row.hex(computer.cell, 2);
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
  fill_tail(rows.latest, state);
  if (!rows.shown || !same_tail(*rows.shown, rows.latest)) {
    rows.shown_text.clear();
    TextBuffer text(rows.shown_text);
    put_tail(text, rows.latest);
    text.flush();
    rows.shown = rows.latest;
  }
  row.text(rows.shown_text);
}

void append_trace_row(std::string& csv, const RoundState& state, std::uint64_t tick, bool frame_done) {
  TraceRows rows(csv);
  append_trace_row(rows, state, tick, frame_done);
}

}  // namespace nivolt

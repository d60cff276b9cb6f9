#include "app/trace_csv.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>

#include "cpu/attach.hpp"

namespace nivolt {

namespace {

// A trace row is written for every tick of runs hundreds of thousands of ticks long, so a row
// is put together in a fixed buffer, numbers put down directly, and appended in one piece.
struct Row {
  std::array<char, 512> buffer{};  // a row is at most about 330 characters
  char* at = buffer.data();

  void number(std::int64_t value) { at = std::to_chars(at, buffer.data() + buffer.size(), value).ptr; }
  void field(std::int64_t value) {
    number(value);
    *at++ = ',';
  }
  void text(std::string_view part) { at = std::copy(part.begin(), part.end(), at); }
  void letter(char c) { *at++ = c; }
  // "0x" and the value in lower-case hexadecimal, zero-padded to `digits` digits.
  void hex(std::uint32_t value, int digits) {
    constexpr char hex_digits[] = "0123456789abcdef";
    text("0x");
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) *at++ = hex_digits[(value >> shift) & 0xF];
  }
  std::string_view written() const { return {buffer.data(), static_cast<std::size_t>(at - buffer.data())}; }
};

std::int64_t carried_code(std::uint16_t carried) { return carried == empty_hand ? -1 : carried; }

void put_position(Row& row, const VantorState& vantor) {
  row.field(vantor.screen);
  row.field(to_units(vantor.x));
  row.field(to_units(vantor.y));
  row.field(vantor.map_x);
  row.field(vantor.dir);
  row.field(vantor.walk_frame);
  row.field(vantor.walk_step);
  row.field(vantor.blank ? 1 : 0);
}

std::int64_t anim_flag(const VantorState& vantor) { return vantor.anim || vantor.raised ? 1 : 0; }

// The keys as U, D, L, R and F (either fire key), in that order.
void put_keys(Row& row, const VantorKeys& keys) {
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
void put_computer(Row& row, const RoundState& state, std::size_t vantor) {
  const std::optional<ComputerReport> report = computer_shown(state, vantor);
  if (!report) {
    row.text("99,,0,,0x00");
    return;
  }
  row.field(report->action);
  for (const std::int32_t intent : report->intents) row.letter(static_cast<char>('0' + std::clamp(intent, 0, 9)));
  row.letter(',');
  row.field(report->slot);
  put_keys(row, state.computer_keys[vantor]);
  row.letter(',');
  row.hex(report->cell, 2);
}

}  // namespace

void append_trace_row(std::string& csv, const RoundState& state, std::uint64_t tick, bool frame_done) {
  const VantorState& p1 = state.vantors[0];
  const VantorState& p2 = state.vantors[1];
  Row row;
  row.at = std::to_chars(row.at, row.buffer.data() + row.buffer.size(), tick).ptr;
  row.letter(',');
  row.at = std::to_chars(row.at, row.buffer.data() + row.buffer.size(), state.game_frame).ptr;
  row.text(frame_done ? ",1," : ",0,");
  put_position(row, p1);
  put_position(row, p2);
  row.field(carried_code(p1.carried));
  row.field(carried_code(p2.carried));
  for (const std::uint16_t word : {state.mask, p1.kit, p2.kit}) {
    row.hex(word, 4);
    row.letter(',');
  }
  row.field(p1.frozen);
  row.field(p2.frozen);
  row.field(anim_flag(p1));
  row.field(anim_flag(p2));
  put_computer(row, state, 1);
  row.letter(',');
  put_computer(row, state, 0);
  row.letter('\n');
  csv += row.written();
}

}  // namespace nivolt

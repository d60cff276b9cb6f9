/*
 * Plays the scene one script byte per step, each byte moving one object. Progress lives mostly as
 * words in state.memory: swing counters, phases, clip edges, the next script and the end flag.
 * step_intro fetches a byte and run_intro_command acts on it, swinging a piece by its counter or
 * running one phase of a figure and then its follower. The objects steer the scripts in turn: the
 * text strip asks for script 1, the left figure for script 2 and later for the end. Slots and
 * counters must be set up first, as seek_intro does.
 */
#include "intro/intro_script.hpp"

#include <algorithm>
#include <optional>
#include <utility>

#include "intro/intro_draw.hpp"
#include "intro/intro_layout.hpp"

namespace nivolt {

namespace {

std::int16_t signed_word(const IntroState& state, std::size_t at) {
  return static_cast<std::int16_t>(intro_word(state, at));
}
// The low 16 bits hold a negative value as two's complement: -13 is stored as 0xFFF3 and
// signed_word gives -13 again.
void set_signed_word(IntroState& state, std::size_t at, std::int32_t value) {
  set_intro_word(state, at, static_cast<std::uint16_t>(value & 0xFFFF));
}

// A counter that runs 0..top, then jumps to -(top + 1) and climbs back; moves the object up a row
// while it is 0..top, down otherwise. Gives the new value and the draw mode.
std::pair<std::int16_t, std::uint8_t> swing(IntroState& state, std::size_t counter, std::int16_t top) {
  const std::int16_t old = signed_word(state, counter);
  // With top 12 the values run 11, 12, -13, -12 and so on to -1 and 0: a cycle of 26 steps, 13 up
  // and 13 down, which brings the object back to its row.
  const std::int16_t value = old == top ? static_cast<std::int16_t>(-top - 1) : static_cast<std::int16_t>(old + 1);
  set_signed_word(state, counter, value);
  return {value, static_cast<std::uint8_t>(value >= 0 && value <= top ? 1 : 2)};
}

// The slot's picture follows the counter through a byte table of frame numbers.
void pick_frame(IntroState& state, std::uint16_t slot, std::uint16_t table, std::int16_t value) {
  // The sum is signed because the counter may be negative: command 1's table at 0x000E with -13
  // reads offset 1.
  const std::int64_t at = std::int64_t{table} + value;
  const auto record = slot_record(state, slot);
  if (at < 0 || !record) return;
  const auto frame = read_u8(state.memory, static_cast<std::size_t>(at));
  // Byte 10 of a slot record is its frame index. The remainder keeps it below 100, so a table byte
  // of 103 would pick frame 3.
  if (frame) set_intro_byte(state, *record + 10, static_cast<std::uint8_t>(*frame % 100));
}

// One of the four objects that swing up and down with a counter.
struct Swinging {
  std::uint16_t slot;
  std::size_t counter;
  std::int16_t top;                     // the counter runs 0..top, then from -(top + 1)
  std::optional<std::uint16_t> frames;  // its table of frame numbers, if its picture changes
  bool turns_pages;                     // the counter reaching 0 turns the top strip's page
};

// A full swing takes 2 * (top + 1) runs of the command: 26, 14, 22 and 14 for these four. A frame
// table is read at every counter value, so changing a top also changes which bytes around the
// table's offset are used.
constexpr Swinging command1_object{6, intro_at::counter1, 12, intro_at::command1_frames, false};
constexpr Swinging command2_object{0, intro_at::counter2, 6, std::nullopt, true};
constexpr Swinging command3_object{7, intro_at::counter3, 10, intro_at::command3_frames, false};
constexpr Swinging command4_object{1, intro_at::counter4, 6, std::nullopt, false};

void swing_object(IntroState& state, const Swinging& object) {
  // The counter moves first because its new value chooses both frame and direction, and the frame
  // must be in the slot record before draw_slot uses it.
  const auto [value, mode] = swing(state, object.counter, object.top);
  if (object.frames) pick_frame(state, object.slot, *object.frames, value);
  // Command 2's counter starts at 0 and must go round once, so the first page turns on its 14th
  // run.
  if (object.turns_pages && value == 0) advance_text_strip(state);
  draw_slot(state, object.slot, mode);
}

// A phased object's phase word and counter.
struct Phase {
  std::size_t phase_at;
  std::size_t counter_at;
};

struct PhaseState {
  std::uint16_t phase;
  std::int16_t c;
};

// Taken before the step counts, so now.c is the old value and count_up gives the new one: in a
// phase's first step they are 0 and 1.
PhaseState read_phase(const IntroState& state, const Phase& at) {
  return {intro_word(state, at.phase_at), signed_word(state, at.counter_at)};
}

std::int16_t count_up(IntroState& state, const Phase& at) {
  const std::int16_t c = static_cast<std::int16_t>(signed_word(state, at.counter_at) + 1);
  set_signed_word(state, at.counter_at, c);
  return c;
}

// The new phase acts at the command's next run, but follow already sees it in the same step.
void enter_phase(IntroState& state, const Phase& at, std::uint16_t phase, bool keep_counter = false) {
  set_intro_word(state, at.phase_at, phase);
  if (!keep_counter) set_intro_word(state, at.counter_at, 0);
}

void set_clip_right(IntroState& state, std::int16_t right) { set_intro_word(state, intro_at::clip_right, right); }
void set_clip_left(IntroState& state, std::int16_t left) { set_intro_word(state, intro_at::clip_left, left); }

void place_box(IntroState& state, std::int16_t top, std::int16_t left) {
  set_intro_word(state, intro_at::box_top, static_cast<std::uint16_t>(top));
  set_intro_word(state, intro_at::box_left, static_cast<std::uint16_t>(left));
}

// Mode bits for draw_slot. place_only (bits 4, 5 and 6) takes the position from the box variables
// and shift_only (bits 7 and 6) moves the picture's pixels, both without drawing.
constexpr std::uint8_t up = 0x01, down = 0x02, left = 0x04, right = 0x08, place_only = 0x70, shift_only = 0xC0;

constexpr Phase phase5{intro_at::phase5, intro_at::counter5};
constexpr Phase phase6{intro_at::phase6, intro_at::counter6};

// The left figure: rises into view, hops up, walks right out of sight, has slots 3 and 2 drawn,
// walks back, hops down and sinks; twenty steps later the scene ends.
void command5(IntroState& state) {
  constexpr std::uint16_t slot = 4;
  const Phase& at = phase5;
  const PhaseState now = read_phase(state, at);
  switch (now.phase) {
    case 0:
      // Top 148 lies below phase 1's clip bottom of 146, so the figure starts hidden.
      place_box(state, 148, 0);
      draw_slot(state, slot, place_only);
      enter_phase(state, at, 1);
      break;
    case 1: {
      set_clip(state, 116, 146, 0, 72);
      const std::int16_t c = count_up(state, at);
      // Steps 1 to 28 raise the top from 148 to 120; steps 29 to 56 only wait.
      if (c <= 28) draw_slot(state, slot, up);
      if (c == 56) enter_phase(state, at, 2);
      break;
    }
    case 2: {
      // Two draws make two rows a step: 9 steps lift the top from 120 to 102, and the last 7 of
      // them also carry the figure 28 pixels right.
      draw_slot(state, slot, now.c < 2 ? up : up | right);
      draw_slot(state, slot, up);
      if (count_up(state, at) == 9) enter_phase(state, at, 3);
      break;
    }
    case 3:
      // Every command starts with the whole screen as its clip, so a phase sets just the edges it
      // narrows. Here 25 steps of 4 pixels take the left edge from 28 to 128, past the clip at
      // 120.
      set_clip_right(state, 120);
      draw_slot(state, slot, right);
      if (count_up(state, at) == 25) enter_phase(state, at, 4);
      break;
    case 4:
      draw_slot(state, slot, shift_only);
      enter_phase(state, at, 5, true);
      break;
    case 5:
      // This takes effect when the running script reaches its zero byte; advance_text_strip writes
      // the same word, and the last write before then decides.
      set_intro_word(state, intro_at::next_script, 2);
      clip_whole_screen(state);
      // Mode 0 moves nothing, and all twelve draws fall within this one step.
      for (int i = 0; i < 6; ++i) {
        draw_slot(state, 3, 0);
        draw_slot(state, 2, 0);
      }
      enter_phase(state, at, 6);
      break;
    case 6:
      set_clip_right(state, 120);
      draw_slot(state, slot, left);
      if (count_up(state, at) == 26) enter_phase(state, at, 8);
      break;
    case 8:
      // Phase 2 in reverse: 18 rows down bring the top back to 120, and the 28 rows of phase 9
      // then end at 148.
      draw_slot(state, slot, now.c < 7 ? left | down : down);
      draw_slot(state, slot, down);
      if (count_up(state, at) == 9) enter_phase(state, at, 9);
      break;
    case 9:
      set_intro_word(state, intro_at::clip_bottom, 146);
      set_clip_left(state, 0);
      set_clip_right(state, 72);
      draw_slot(state, slot, down);
      if (count_up(state, at) == 28) enter_phase(state, at, 10);
      break;
    case 10:
      // step_intro looks at the flag as soon as this command returns, so the scene ends on this
      // very step.
      if (count_up(state, at) == 20) set_intro_word(state, intro_at::end_flag, 1);
      break;
    default:  // phase 7 waits; larger phases do nothing
      break;
  }
}

// The right figure: the mirror of the left one, a little quicker, and it stays down at the end.
void command6(IntroState& state) {
  constexpr std::uint16_t slot = 5;
  const Phase& at = phase6;
  const PhaseState now = read_phase(state, at);
  switch (now.phase) {
    case 0:
      place_box(state, 148, 228);
      draw_slot(state, slot, place_only);
      enter_phase(state, at, 1);
      break;
    case 1: {
      set_clip(state, 118, 148, 204, 292);
      const std::int16_t c = count_up(state, at);
      // Counts 1 to 27 raise the top to 121, one row less than the left figure rises; counts 28 to
      // 55 wait.
      if (c < 28) draw_slot(state, slot, up);
      if (c == 55) enter_phase(state, at, 2);
      break;
    }
    case 2:
      draw_slot(state, slot, up | left);
      draw_slot(state, slot, up);
      if (count_up(state, at) == 7) enter_phase(state, at, 3);
      break;
    case 3:
      set_clip_left(state, 176);
      draw_slot(state, slot, left);
      if (count_up(state, at) == 26) enter_phase(state, at, 4);
      break;
    case 4:
      draw_slot(state, slot, shift_only);
      enter_phase(state, at, 5, true);
      break;
    case 5:
      enter_phase(state, at, 6);
      break;
    case 6:
      set_clip_left(state, 176);
      draw_slot(state, slot, right);
      if (count_up(state, at) == 25) enter_phase(state, at, 8);
      break;
    case 8:
      draw_slot(state, slot, down | right);
      draw_slot(state, slot, down);
      if (count_up(state, at) == 7) enter_phase(state, at, 9);
      break;
    case 9:
    // Phase 10 shares this code and enters itself again after 28 steps, so the figure never leaves
    // it. Its top is at 149 when phase 9 ends, already below the clip bottom of 148, and goes on
    // down.
    case 10:
      set_intro_word(state, intro_at::clip_bottom, 148);
      set_clip_left(state, 196);
      set_clip_right(state, 292);
      draw_slot(state, slot, down);
      if (count_up(state, at) == 28) enter_phase(state, at, 10);
      break;
    default:
      break;
  }
}

struct FollowerPlace {
  std::int16_t top;
  bool last_picture;  // frame 14, kept as it is
};

// Where the follower goes this step, if it is drawn at all.
std::optional<FollowerPlace> follower_place(bool right_side, const PhaseState& now, std::int16_t moving_bottom) {
  // The resting row serves while the figure rises or sinks; in between, the follower's top is 6
  // rows above the figure's bottom.
  const std::int16_t rest_top = right_side ? 150 : 148;
  switch (now.phase) {
    case 1:
      if (now.c < 4) return std::nullopt;
      return FollowerPlace{rest_top, false};
    case 2:
    case 3:
    case 6:
    case 7:
    case 8:
      return FollowerPlace{static_cast<std::int16_t>(moving_bottom - 6), false};
    case 9: {
      // On the left, counts 0 to 18 alternate the pictures, count 19 sets the last one, and later
      // counts draw nothing more.
      const std::int16_t last = right_side ? 20 : 19;
      if (now.c > last) return std::nullopt;
      return FollowerPlace{rest_top, now.c == last};
    }
    default:
      return std::nullopt;
  }
}

// The small object that goes with a moving figure: slot 8 with slot 4, slot 9 with slot 5.
void follow(IntroState& state, std::uint16_t moving_slot, std::uint16_t follower_slot, const Phase& at) {
  // Read after the figure's command has run: in the step that ends phase 3 this is already phase
  // 4, and the follower is not drawn.
  const PhaseState now = read_phase(state, at);
  const bool right_side = follower_slot == 9;
  if (now.phase == 0 || now.phase == 4 || now.phase == 5 || now.phase >= 10) return;
  const auto moving = slot_record(state, moving_slot);
  const auto follower = slot_record(state, follower_slot);
  if (!moving || !follower) return;
  if (right_side) {
    set_clip(state, 0, now.phase == 3 || now.phase == 6 ? 137 : 158, 180, 319);
  } else {
    set_clip(state, 0, 156, 0, 100);
  }
  // Bytes 4 and 6 of a slot record hold its bottom and left edges.
  const std::int16_t moving_bottom = static_cast<std::int16_t>(intro_word(state, *moving + 4));
  const std::int16_t moving_left = static_cast<std::int16_t>(intro_word(state, *moving + 6));
  if (const auto place = follower_place(right_side, now, moving_bottom)) {
    if (place->last_picture) {
      set_intro_byte(state, *follower + 10, 14);
    } else {
      // 12, 13, 12, 13, ...; anything else climbs to 12 first
      const auto next = static_cast<std::uint8_t>(intro_byte(state, *follower + 10) + 1);
      set_intro_byte(state, *follower + 10, next < 14 ? next : 12);
    }
    place_box(state, place->top, moving_left);
    // Bits 4 and 5 without bit 6: placed at the box variables and drawn.
    draw_slot(state, follower_slot, 0x30);
  }
  clip_whole_screen(state);
}

}  // namespace

void advance_text_strip(IntroState& state) {
  // The counter starts at 0xFFFF, so the first call wraps to 0 and shows the first page.
  const std::uint16_t z = static_cast<std::uint16_t>(intro_word(state, intro_at::strip_counter) + 1);
  set_intro_word(state, intro_at::strip_counter, z);
  if (z == 0 || z == 2 || z == 4) {
    // For z = 4 this is the third page, index 2; the added 2 skips the bytes ahead of its rows.
    const std::size_t page = intro_at::text_pages + (z / 2) * text_page_bytes + 2;
    copy_picture_rows(state, page, 0, text_page_rows, text_page_width);
  } else if (z == 1 || z == 3) {
    copy_picture_rows(state, intro_at::picture_area, 0, text_page_rows, text_page_width);
  } else if (z == 5) {
    set_intro_word(state, intro_at::next_script, 1);
  }
}

void run_intro_command(IntroState& state, std::uint8_t command) {
  switch (command) {
    case 1:
      swing_object(state, command1_object);
      break;
    case 2:
      swing_object(state, command2_object);
      break;
    case 3:
      swing_object(state, command3_object);
      break;
    case 4:
      swing_object(state, command4_object);
      break;
    case 5:
      command5(state);
      // follow can return before it touches the clip, so the figure's narrow clip has to be undone
      // here or the next command would inherit it.
      clip_whole_screen(state);
      follow(state, 4, 8, phase5);
      break;
    case 6:
      command6(state);
      clip_whole_screen(state);
      follow(state, 5, 9, phase6);
      break;
    default:
      break;
  }
}

bool step_intro(IntroState& state) {
  if (state.finished || intro_word(state, intro_at::end_flag) != 0 || state.frame >= intro_step_limit) {
    state.finished = true;
    return false;
  }
  const auto script_byte = [&state] {
    const std::size_t start = intro_word(state, intro_at::script_pointers + 2u * state.script);
    return read_u8(state.memory, start + state.position);
  };
  auto command = script_byte();
  // A zero byte ends a script and the next one starts within the same step. While next_script is
  // unchanged, the same script repeats. A new script that itself begins with zero counts as run
  // out, which keeps the step from searching forever.
  if (command && *command == 0) {
    state.position = 0;
    state.script = std::min<std::uint16_t>(intro_word(state, intro_at::next_script), 2);
    command = script_byte();
    if (command && *command == 0) command.reset();
  }
  if (!command) {
    state.finished = true;
    return false;
  }
  ++state.position;
  run_intro_command(state, *command);
  ++state.frame;
  // The frame is already counted here, so the step that raises the flag still adds one to it
  // though it returns false.
  if (intro_word(state, intro_at::end_flag) != 0) {
    state.finished = true;
    return false;
  }
  return true;
}

}  // namespace nivolt

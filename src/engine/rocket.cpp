/*
 * Runs the launch hatch from its arming to the rocket's flight. The trigger pass starts a descent
 * when a vantor's slot holds a hatch cell; the sequence step then plays one animation frame per
 * call. At the end of the descent, a climber with every part launches; otherwise the bear and
 * closing stages follow while the other vantor laughs. The stages share the hatch record in the
 * round state, whose sequence value decides what each step does, and the cells they change lie in
 * the live segment.
 */
#include "engine/rocket.hpp"

#include <algorithm>

#include "engine/hazard_steps.hpp"
#include "engine/hazards.hpp"
#include "engine/movement.hpp"
#include "originals/segment_layout.hpp"

namespace nivolt {

namespace {

constexpr std::uint8_t hatch_side = 21;
constexpr std::uint8_t cover_closed = 15;
constexpr std::uint8_t cover_open = 16;
constexpr std::uint8_t polar_bear = 17;

constexpr std::uint16_t full_briefcase = 0x6C0;  // the briefcase bit and all three part bits

constexpr std::uint16_t action_close = 28;
constexpr std::uint16_t action_descend = 30;
constexpr std::uint16_t action_bear = 32;

constexpr std::uint16_t bear_delay = 10;  // frames into the bear state before it comes out

constexpr std::int32_t hatch_depth = 54;
constexpr std::uint16_t ascent_top = 238;

constexpr std::uint8_t tallest_rider = 50;

// Adding 2 to this in 16 bits wraps to 0, so the first step of an action shows frame 0.
constexpr std::uint16_t action_start_frame = 0xFFFE;  // -2

// The mask drops the top three bits, so a cell with bit 7 set still matches: 0x8F counts as 15.
bool is_hatch_cell(std::uint8_t object) {
  const std::uint8_t code = object & 0x1F;
  return code == cover_closed || code == cover_open || code == polar_bear || code == hatch_side;
}

std::uint16_t table_or_zero(const RoundState& state, std::size_t offset) {
  return table_word(state, offset).value_or(0);
}

// Path steps can be negative: the word 0xFFFF reads as -1.
std::int32_t signed_table(const RoundState& state, std::size_t offset) {
  return static_cast<std::int16_t>(table_or_zero(state, offset));
}

// The frame an action is about to show: the next even walk frame, in 16 bits.
std::uint16_t next_frame(const VantorState& v) { return static_cast<std::uint16_t>((v.walk_frame + 2) & 0xFFFE); }

// Starts one of the hatch poses; the pose set stays as it is.
void hatch_pose(VantorState& v, std::uint16_t pose_state) {
  v.raised = true;
  v.pose_state = pose_state;
  v.walk_frame = action_start_frame;
  v.walk_step = 2;
  v.step_dx = 0;
  v.step_dy = 0;
}

// Entries are 2 units wide, so entry 40 puts the climber at x 82. The pose set is saved although
// the descent keeps it, because each stage's end puts the saved one back.
void start_descent(RoundState& state, std::size_t climber) {
  VantorState& v = state.vantors[climber];
  v.mirror = false;
  v.x = from_units(2 * state.hatch_location.entry + 2);
  v.y = from_units(hatch_depth);
  v.dir = 4;
  v.saved_pose_set = v.pose_set;
  hatch_pose(v, action_descend);
  HatchRecord& hatch = state.hatch;
  hatch.vantor = climber;
  hatch.frames = 0;
  hatch.bear_frames = 0;
  hatch.bear = false;
  hatch.seq = HatchSeq::descend;
}

// The climber stands on the open hatch: with every part it rides the rocket out and the
// other vantor is out of the round.
void launch(RoundState& state) {
  const std::size_t climber = state.hatch.vantor;
  VantorState& v = state.vantors[climber];
  VantorState& other = state.vantors[other_vantor(climber)];
  play_effect(state, ds::launch_sound.offset);
  state.hatch.seq = HatchSeq::launched;
  state.rocket = true;
  state.rocket_ascent = 0;
  state.rocket_x = to_units(v.x) - 2;
  v.launched = true;
  v.raised = false;
  v.step_dx = 0;
  v.step_dy = 0;
  other.out_of_round = true;
  other.blank = true;
  // A blank climber gets its view back at the other's map position, so after a launch the
  // climber's view is the one left showing.
  if (v.blank) {
    v.blank = false;
    v.map_x = other.map_x;
  }
  copy_rocket_picture(state.objects, climber);
}

// The pose set must be saved before the laugh's set replaces it. The laugher is recorded apart
// from the climber, so its animation can run on after the hatch has closed.
void start_laughing(RoundState& state, std::size_t laugher) {
  VantorState& v = state.vantors[laugher];
  v.saved_pose_set = v.pose_set;
  v.dir = 0;
  v.pose_set = table_or_zero(state, ds::action_pose_sets.offset + action_laugh);
  hatch_pose(v, action_laugh);
  state.hatch.other = laugher;
}

void close_hatch(RoundState& state) {
  HatchRecord& hatch = state.hatch;
  VantorState& v = state.vantors[hatch.vantor];
  if (hatch.addr) {
    write_u8(state.objects, *hatch.addr, cover_closed);
    // The saved byte goes back even when no bear came out to cover it: then it is 0.
    write_u8(state.objects, *hatch.addr + 2u, hatch.saved);
  }
  v.raised = false;
  v.pose_state = 0;
  v.clip = 0;
  hatch.seq = HatchSeq::idle;
  hatch.bear = false;
  hatch.saved = 0;
  hatch.frames = 0;
  hatch.bear_frames = 0;
}

// The climber's ordinary pose comes back first, whatever the stage. A launch keeps it, while the
// bear and closing stages then raise the climber again through a new hatch pose.
void end_state(RoundState& state) {
  HatchRecord& hatch = state.hatch;
  VantorState& v = state.vantors[hatch.vantor];
  v.raised = false;
  v.dir = v.saved_dir;
  v.walk_frame = 2;
  v.walk_step = 0;
  v.pose_set = v.saved_pose_set;
  switch (hatch.seq) {
    case HatchSeq::descend:
      if ((v.kit & rocket_part_bits) == rocket_part_bits) {
        launch(state);
        return;
      }
      hatch.seq = HatchSeq::bear;
      hatch.frames = 0;
      hatch.bear_frames = 0;
      v.dir = 0;
      hatch_pose(v, action_bear);
      return;
    case HatchSeq::bear:
      hatch.seq = HatchSeq::close;
      hatch.frames = 0;
      hatch_pose(v, action_close);
      start_laughing(state, other_vantor(hatch.vantor));
      return;
    case HatchSeq::close:
      close_hatch(state);
      return;
    default:
      return;
  }
}

// One frame of the climber along its action's path of y, x and clip steps.
void follow_path(RoundState& state, std::uint16_t action, std::uint16_t last) {
  // A path is three lists of words, y then x then clip, each holding one word for every even frame
  // from 0 to last, so last + 2 bytes long. With last = 10 the x list starts 12 bytes in and the
  // clip list 24. Closing has no path, so the climber stays in place and only the frame moves on.
  VantorState& v = state.vantors[state.hatch.vantor];
  const std::uint16_t frame = next_frame(v);
  std::int32_t dx = 0;
  if (action != action_close) {
    const std::size_t path = table_or_zero(state, ds::action_paths.offset + action);
    const std::int32_t dy = signed_table(state, path + frame);
    dx = signed_table(state, path + last + 2u + frame);
    const std::int32_t clip = signed_table(state, path + 2u * last + 4u + frame);
    v.y += from_units(dy);
    v.x += from_units(dx);
    // A negative clip would turn into a huge unsigned value, so it is held at 0.
    v.clip = static_cast<std::uint16_t>(std::max(clip, 0));
  }
  // Counts shown frames from 1: the start value wraps to 0 and gives 1, walk frame 4 gives 4.
  state.hatch.frames = static_cast<std::uint16_t>(static_cast<std::uint16_t>(v.walk_frame + 2) / 2 + 1);
  v.walk_frame = static_cast<std::uint16_t>(v.walk_frame + 2);
  const VantorKeys& keys = state.held_keys[state.hatch.vantor];
  // Movement along the path pulls the view as a held key would.
  follow_with_view(state, state.hatch.vantor, keys[key_left] || dx < 0, keys[key_right] || dx > 0);
}

// The first count falls in the same step that ends the descent, before any bear frame is shown, so
// the tenth falls on frame 16. The bear takes the cell just past the right side piece; what lay
// there is saved first so that closing can put it back.
void count_bear_frames(RoundState& state) {
  HatchRecord& hatch = state.hatch;
  ++hatch.bear_frames;
  if (hatch.bear_frames != bear_delay || !hatch.addr) return;
  const std::size_t beside = *hatch.addr + 2u;
  hatch.saved = read_u8(state.objects, beside).value_or(0);
  write_u8(state.objects, ds::hatch_saved.offset, hatch.saved);
  write_u8(state.objects, beside, polar_bear);
  hatch.bear = true;
  play_effect(state, ds::bear_sound.offset);
}

void laughing_step(RoundState& state) {
  if (!state.hatch.other) return;
  const std::size_t laugher = *state.hatch.other;
  if (laugher > 1) {
    state.hatch.other.reset();
    return;
  }
  VantorState& v = state.vantors[laugher];
  const std::uint16_t last = table_or_zero(state, ds::action_last_frames.offset + action_laugh);
  // The last frame is still shown; the laugh ends one step after it, when the pose set and
  // direction are restored.
  if (static_cast<std::uint16_t>(v.walk_frame + 2) > last) {
    v.raised = false;
    v.pose_state = 0;
    v.clip = 0;
    v.pose_set = v.saved_pose_set;
    v.dir = v.saved_dir;
    v.walk_step = 0;
    v.walk_frame = 2;
    state.hatch.other.reset();
  } else {
    v.walk_frame = static_cast<std::uint16_t>(v.walk_frame + 2);
  }
  const VantorKeys& keys = state.held_keys[laugher];
  follow_with_view(state, laugher, keys[key_left], keys[key_right]);
}

std::optional<std::uint16_t> sequence_action(HatchSeq seq) {
  switch (seq) {
    case HatchSeq::descend:
      return action_descend;
    case HatchSeq::bear:
      return action_bear;
    case HatchSeq::close:
      return action_close;
    default:
      return std::nullopt;
  }
}

}  // namespace

// Writes the hatch into the band once the mask is complete. The armed value of 2 keeps it from
// being written again, and the copy in the live segment is kept in step.
void arm_hatch(RoundState& state) {
  HatchRecord& hatch = state.hatch;
  if (hatch.armed != 0 || state.mask != full_briefcase || !hatch.addr) return;
  const std::uint32_t a = *hatch.addr;
  // The side pieces reach one cell each way, so a zero offset, which has no cell before it, is
  // refused, as is one whose right neighbour lies outside the segment.
  if (a == 0 || !in_bounds(state.objects, a, 2)) return;
  state.objects[a - 1] = hatch_side;
  state.objects[a] = cover_closed;
  state.objects[a + 1] = hatch_side;
  hatch.armed = 2;
  write_u16(state.objects, ds::hatch_armed.offset, 2);
}

// Whoever comes first in the pass order takes the hatch: once a descent starts, the sequence is no
// longer idle and the loop returns.
void hatch_trigger_pass(RoundState& state) {
  for (const std::size_t index : pass_order(state)) {
    if (state.hatch.seq != HatchSeq::idle) return;
    const VantorState& v = state.vantors[index];
    if (!in_play(v)) continue;
    const ObjectSlot slot =
        state.previous_slots[index].valid ? state.previous_slots[index] : current_slot(state, index);
    if (!slot.valid) continue;
    const auto object = read_u8(state.objects, slot.offset);
    if (!object || !is_hatch_cell(*object) || !state.hatch.addr) continue;
    const VantorState& other = state.vantors[other_vantor(index)];
    if (other.raised && other.pose_state >= action_descend) continue;
    // Touching a side piece opens the hatch too, since the write goes to the middle cell and not
    // to the slot touched.
    write_u8(state.objects, *state.hatch.addr, cover_open);
    if (state.hatch_location.found && state.hatch_location.screen == v.screen) start_descent(state, index);
  }
}

// The laugh is stepped before the stage can change, so one started by this call shows its first
// frame on the next.
void hatch_sequence_step(RoundState& state) {
  laughing_step(state);
  const auto action = sequence_action(state.hatch.seq);
  if (!action || state.hatch.vantor > 1) return;
  const std::uint16_t last = table_or_zero(state, ds::action_last_frames.offset + *action);
  // Testing the coming frame lets the last one be shown. A missing table entry reads as 0 and
  // leaves an action a single frame.
  if (next_frame(state.vantors[state.hatch.vantor]) > last) {
    end_state(state);
  } else {
    follow_path(state, *action, last);
  }
  if (state.hatch.seq == HatchSeq::bear) count_bear_frames(state);
}

void rocket_ascent_step(RoundState& state) {
  if (!state.rocket || state.launch_done) return;
  // The sum stops at 0xFFFF instead of wrapping to a low height. From 0 at launch, the 119th step
  // reaches 238 and ends the ascent.
  state.rocket_ascent = state.rocket_ascent >= 0xFFFD ? 0xFFFF : static_cast<std::uint16_t>(state.rocket_ascent + 2);
  if (state.rocket_ascent >= ascent_top) {
    state.rocket_ascent = ascent_top;
    state.launch_done = true;
  }
}

// Copies the climber's picture, two size bytes followed by its rows, under the rocket's own rows.
// A missing or unfit size leaves the rocket picture as it is.
void copy_rocket_picture(MutableByteView live, std::size_t climber) {
  const std::uint8_t height = read_u8(live, ds::rocket_sprite.offset).value_or(0);
  const std::uint8_t width = read_u8(live, ds::rocket_sprite.offset + 1).value_or(0);
  if (height == 0 || width == 0) return;
  const auto source = read_u16(live, ds::rider_pictures.entry(climber));
  if (!source) return;
  const std::uint8_t rows = read_u8(live, *source).value_or(0);
  const std::uint8_t columns = read_u8(live, *source + 1u).value_or(0);
  // A rider wider than the rocket would spill into the next row, and one taller than 50 rows would
  // start inside the rocket's own rows.
  if (rows < 1 || rows > tallest_rider || columns < 1 || columns > width) return;
  for (std::size_t k = 0; k < rows; ++k) {
    const std::size_t from = *source + 2u + k * columns;
    // Riders line up at the bottom: with height 60, a rider of 20 rows fills rows 90 to 109, and
    // one of 50 fills 60 to 109.
    const std::size_t to = ds::rocket_rows.offset + (height - rows + tallest_rider + k) * width;
    for (std::size_t j = 0; j < columns; ++j) {
      if (const auto byte = read_u8(live, from + j)) write_u8(live, to + j, *byte);
    }
  }
}

}  // namespace nivolt

// Snowballs: thrown from empty hands at a vantor sharing the view, they fly three units a
// frame and stop at the first vantor they hit or at the edge of the thrower's view.

#include "engine/snowball.hpp"

#include "engine/hazard_steps.hpp"
#include "engine/hazards.hpp"
#include "engine/movement.hpp"
#include "originals/segment_layout.hpp"

namespace nivolt {

namespace {

constexpr std::int16_t release_frame = 8;
constexpr std::int32_t ball_speed = 3;
constexpr std::int32_t view_width = 44;
constexpr std::int32_t lowest_row = 54;  // a ball at this row or lower is out of the view
constexpr std::uint16_t pose_hit = 0xFFFF;

bool ground_allows_throw(std::optional<std::uint8_t> terrain) {
  return !terrain || (*terrain != 1 && *terrain != 2 && *terrain != 3 && *terrain != 23);
}

bool shares_a_view(const RoundState& state, std::size_t vantor) {
  const VantorState& v = state.vantors[vantor];
  const VantorState& other = state.vantors[other_vantor(vantor)];
  return state.players == 2 && v.screen == other.screen && (v.blank || other.blank);
}

// The ball leaves the hand when the throw reaches its release frame.
void release(VantorState& v) {
  if (v.anim && v.anim->state == action_throw && v.anim->frame == release_frame) v.ball->flying = true;
}

// Whether a ball at (row, col) strikes the target.
bool strikes(const VantorState& target, std::int32_t row, std::int32_t col) {
  const std::int32_t x = to_units(target.x);
  const std::int32_t y = to_units(target.y);
  return x < col && col <= x + 4 && y - 24 <= row && row <= y - 14 && target.clip == 0 && target.screen < 10 &&
         (!target.raised || target.pose_state < 12);
}

void hit(RoundState& state, std::size_t target_index, std::int32_t vx) {
  VantorState& target = state.vantors[target_index];
  target.pose_state = pose_hit;
  raise_heat(target, 4);
  // Which way the target faces against the ball's flight: hit in front or from behind.
  const std::int32_t facing = vx + (target.mirror ? 1 : 0) + 3;
  if (facing == 0 || facing == 7) {
    start_action(state, target_index, action_hit_front, std::nullopt);
  } else if (facing == 1 || facing == 6) {
    start_action(state, target_index, action_hit_behind, std::nullopt);
  }
}

}  // namespace

void throw_snowball(RoundState& state, std::size_t vantor, UseDirections directions) {
  VantorState& v = state.vantors[vantor];
  const VantorState& other = state.vantors[other_vantor(vantor)];
  if (!shares_a_view(state, vantor) || other.frozen != 0 || !in_play(other)) return;
  if (v.ball && v.ball->flying) return;
  if (!ground_allows_throw(terrain_at(state, v.screen, to_units(v.x), to_units(v.y)))) return;
  if (!directions.right && !directions.left) return;
  const std::int32_t x = to_units(v.x);
  const bool right = directions.right;
  v.ball = Ball{false, to_units(v.y) - 18, right ? x + 6 : x, right ? ball_speed : -ball_speed};
  v.mirror = !right;
  start_action(state, vantor, action_throw, std::nullopt);
  v.fire_once = 0;
  play_effect(state, ds::snowball_sound.offset);
}

void move_snowball(RoundState& state, std::size_t vantor) {
  VantorState& v = state.vantors[vantor];
  if (!v.ball) return;
  if (!v.ball->flying) release(v);
  Ball& ball = *v.ball;
  if (!ball.flying) return;
  const std::size_t target = other_vantor(vantor);
  const std::int32_t col = ball.col + ball.vx;
  ball.col = col;
  // The thrower's view: its own, or its host's while it is a visitor.
  const std::int32_t left = v.blank ? state.vantors[target].map_x : v.map_x;
  if (ball.row >= lowest_row || col < left - 2 || col >= left + view_width) {
    ball.flying = false;
    return;
  }
  if (strikes(state.vantors[target], ball.row, col)) {
    ball.flying = false;
    hit(state, target, ball.vx);
  }
}

}  // namespace nivolt

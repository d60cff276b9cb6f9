#pragma once
// A round whose every field is set by hand, so the state line and the segment image of
// it can be checked value by value. Built on the hand-made vantor.exe of
// engine_fixture.hpp; no set-up rule runs.

#include <algorithm>

#include "engine/engine_fixture.hpp"
#include "engine/round_state.hpp"

namespace nivolt::test {

inline constexpr std::size_t part_bit_table = 0x2D60;

// The fixture's executable with the part bits the kit uses: 9, 10, 11 and the briefcase.
inline EngineFixture known_game() {
  EngineFixture game;
  game.word(part_bit_table + 2 * 9, 0x040);
  game.word(part_bit_table + 2 * 10, 0x080);
  game.word(part_bit_table + 2 * 11, 0x200);
  game.word(part_bit_table + 2 * 12, 0x400);
  game.word(0x24AA + 12, 100);  // the map cells of screen 12 start at 100
  return game;
}

inline RoundState known_round(const EngineFixture& game) {
  RoundState s;
  s.image = game.image;
  const ByteView segment = slice(s.image, data_segment_offset, segment_size);
  s.objects.assign(segment.begin(), segment.end());
  s.terrain = s.objects;
  s.world.island = 2;
  s.levels.fill(0);
  s.levels[0] = 16;
  s.levels[119] = 22;
  s.players = 2;
  s.tick = 1234;
  s.game_frame = 47;
  s.phase = Phase::over;
  s.end_reason = EndReason::clock;
  s.clock_secs = 0;
  s.clock_secs_start = 300;
  s.placements.resize(3);
  s.mask = 0x440;
  s.item_counts = {1, 2, 0, 0, 0, 0, 1, 0, 0, 0, 3};
  s.hatch = {2, 0x5A20, HatchSeq::bear, 0, 3, 10, true, 7, 1};
  s.fires = 2;
  s.rocket_ascent = 0;
  s.rocket_x = 120;
  s.difficulty = 2;
  s.locations[0] = {6, 3, 40, true};
  s.locations[1] = {2, 1, 12, false};
  s.locations[2] = {0, 2, 30, true};
  s.locations[3] = {8, 3, 154, false};
  s.locations[4] = {4, 1, 2, true};
  s.holders = {-1, 0, 2, 0, -1};
  // One plain icicle at the back of the first block.
  s.objects[first_band + 5] = 20;

  VantorState& a = s.vantors[0];
  a.x = 172;  // 57 and a third
  a.y = 3 * 44 + 2;
  a.screen = 4;
  a.map_x = 37;
  a.dir = 2;
  a.walk_frame = 4;
  a.walk_step = -2;
  a.pose_set = 58;
  a.pose_base = 0;
  a.mirror = true;
  a.carried = 9;
  a.kit = 0x41;
  a.dynamite = 3;
  a.trap_cursor = 4;
  a.action_state = 6;
  a.map_open = true;
  a.map_sign = -1;
  a.trail = {42, 40, 40, 30, 20};
  a.kit_blink = -1;
  a.blocked = true;
  a.raised = true;
  a.pose_state = 6;
  a.clip = 4;
  a.anim = Anim{6, 2, 0x5400};
  a.icicle_latch = true;
  a.ball = Ball{true, 26, 63, -3};
  a.heat = 40;
  a.terrain_t = 5;
  a.base_t = 77;
  a.panel_blink = -1;
  a.panel_delay = 2;

  VantorState& b = s.vantors[1];
  b.x = -4;  // -1 and a third: truncated toward zero
  b.y = 3 * 58;
  b.screen = 12;
  b.map_x = 0;
  b.dir = 4;
  b.walk_frame = 0xFFFE;
  b.walk_step = 2;
  b.pose_set = 114;
  b.pose_base = 748;
  b.blank = true;
  b.carried = empty_hand;
  b.briefcase_owned = true;
  b.trap_open = true;
  b.trap_cursor = 12;
  b.map_sign = 1;
  b.trail = {100, 100, 100, 100, 100};
  b.kit_blink = 1;
  b.pose_state = 0xFFFF;
  b.out_of_round = true;
  b.icicle_hit = true;
  b.heat = 63;
  b.frozen = 2;
  b.panel_blink = -1;
  return s;
}

}  // namespace nivolt::test

#pragma once
// The state of one round and of its two vantors. Positions, timers and flags keep
// the widths and wrap-arounds of the original game's own variables.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/computer_hook.hpp"
#include "engine/gift.hpp"
#include "engine/keys.hpp"
#include "engine/placement.hpp"
#include "engine/round_setup.hpp"
#include "engine/sound.hpp"
#include "engine/world.hpp"
#include "util/bytes.hpp"

namespace nivolt {

inline constexpr std::uint16_t empty_hand = 0xFFFF;
inline constexpr std::uint16_t briefcase_bit = 0x400;
inline constexpr std::uint16_t rocket_part_bits = 0x2C0;

// Positions are kept at three times their size; every rule moves by whole units.
constexpr std::int32_t to_units(std::int32_t stored) { return stored / 3; }
constexpr std::int32_t from_units(std::int32_t units) { return units * 3; }

struct Anim {
  std::uint16_t state = 0;  // the action code
  std::int16_t frame = 0;
  std::optional<std::uint32_t> cell;  // the object slot the action works on
  bool operator==(const Anim&) const = default;
};

struct Ball {
  bool flying = false;
  std::int32_t row = 0;
  std::int32_t col = 0;
  std::int32_t vx = 0;
  bool operator==(const Ball&) const = default;
};

struct VantorState {
  std::optional<Anim> anim;
  std::optional<Ball> ball;
  std::array<bool, 4> previous_keys{};  // up, down, left, right
  std::int32_t x = 0;                   // stored, see from_units
  std::int32_t y = 0;
  std::int32_t step_dx = 0;  // -1, 0, 1
  std::int32_t step_dy = 0;  // -2, 0, 2
  std::int32_t map_x = 0;
  std::uint16_t screen = 0;
  std::uint16_t dir = 0;         // 0 sideways, 2 away, 4 toward the viewer
  std::uint16_t walk_frame = 0;  // 0..4; 0xFFFE (-2) while an action starts
  std::int16_t walk_step = 0;
  std::uint16_t pose_set = 0;
  std::uint16_t pose_base = 0;  // 0 or 748
  std::uint16_t pose_state = 0;
  std::uint16_t clip = 0;  // sinking depth
  std::uint16_t saved_pose_set = 0;
  std::uint16_t saved_dir = 0;
  std::uint16_t carried = empty_hand;
  std::uint16_t kit = 0;
  std::uint16_t dynamite = 0;
  std::int16_t panel_blink = 0;
  std::int16_t map_sign = 0;
  std::array<std::uint16_t, 5> trail{};  // newest first
  std::int16_t kit_blink = 0;
  std::int16_t storm_phase = 0;
  std::uint16_t panel_delay = 0;
  std::uint16_t trap_cursor = 0;
  std::uint16_t fire_once = 0;
  std::uint16_t action_state = 0;
  std::uint16_t heat = 0;
  std::uint16_t terrain_t = 0;
  std::uint16_t base_t = 0;
  std::uint16_t frozen = 0;  // 0 normal, 1 freezing, 2 frozen
  bool raised = false;       // an action pose is on
  bool launched = false;
  bool out_of_round = false;
  bool mirror = false;
  bool blank = false;  // a visitor in the other vantor's view
  bool previous_fire = false;
  bool briefcase_owned = false;
  bool trap_open = false;
  bool map_open = false;
  bool stash_pending = false;
  bool icicle_latch = false;
  bool icicle_hit = false;
  // Whose icicle_hit this vantor's icicle set, so the end of the hit clears that one.
  std::optional<std::uint8_t> icicle_hit_on;
  bool blocked = false;
  bool stopped = false;
  std::int8_t cursor_push = 0;
  bool operator==(const VantorState&) const = default;
};

struct HatchLocation {
  bool found = false;
  std::uint16_t row = 0;
  std::uint16_t entry = 0;
  std::uint16_t screen = 0;
  bool operator==(const HatchLocation&) const = default;
};

enum class HatchSeq : std::uint8_t { idle, descend, bear, close, launched };

struct HatchRecord {
  std::uint16_t armed = 0;  // 2 once the hatch lies open to be found
  std::optional<std::uint32_t> addr;
  HatchSeq seq = HatchSeq::idle;
  std::size_t vantor = 0;  // the climber
  std::uint16_t frames = 0;
  std::uint16_t bear_frames = 0;
  bool bear = false;
  std::uint8_t saved = 0;
  std::optional<std::size_t> other;  // the laughing vantor
  bool operator==(const HatchRecord&) const = default;
};

// Where the hatch (record 0) and the items 9..12 (records 1..4) lie when on the ground.
struct Location {
  std::uint16_t screen = 0;
  std::uint8_t row = 0;
  std::uint8_t entry = 0;
  bool present = false;
  bool operator==(const Location&) const = default;
};

enum class Phase : std::uint8_t { playing, over };
enum class EndReason : std::uint8_t { none, clock, launch, both_out };

const char* phase_name(Phase phase);
const char* end_reason_name(EndReason reason);

// Item counters, by index into RoundState::item_counts.
enum ItemCount : std::size_t {
  count_picked_up,
  count_dropped,
  count_hidden,  // also dynamite planted
  count_hidden_picked_up,
  count_put_in_kit,
  count_taken_from_panel,
  count_parts_in_briefcase,
  count_holes_and_water,
  count_floor_traps_sprung,
  count_dynamite_destroyed,
  count_detonations,
  item_count_kinds
};

struct RoundState {
  HatchLocation hatch_location;
  std::vector<Placement> placements;
  std::array<ObjectSlot, 2> slots{};
  std::array<ObjectSlot, 2> previous_slots{};
  HatchRecord hatch;
  std::array<VantorKeys, 2> held_keys{};
  // Wanted by the set-up; a caller above the engine attaches the players themselves.
  std::array<bool, 2> computer_wanted{};
  std::array<ComputerPlayer, 2> computer_players;
  std::array<VantorState, 2> vantors{};
  Bytes image;              // vantor.exe; the pristine data segment starts 1,024 bytes in
  Bytes terrain;            // 64 KB, never changed
  Bytes objects;            // 64 KB, the live segment
  std::vector<Gift> gifts;  // still to be handed over
  std::optional<DemoStream> demo;
  IslandWorld world;    // its level words are the pristine level table
  LevelTable levels{};  // the live level table: fires lit, passages recoloured
  std::uint32_t players = 1;
  std::uint64_t tick = 0;
  std::uint64_t game_frame = 0;
  std::uint64_t end_tick = 0;
  std::array<VantorKeys, 2> forced_keys{};
  std::array<VantorKeys, 2> computer_keys{};
  // The last decision's report of each vantor's computer player; empty while it has none.
  std::array<std::optional<ComputerReport>, 2> computer_reports{};
  // Both vantors' keys in the game frame being run: one vantor's walk may drag the other.
  std::array<VantorKeys, 2> frame_keys{};
  std::uint32_t ticks_per_frame = default_ticks_per_frame;
  std::uint32_t tick_counter = 0;
  std::uint32_t xorshift_a = 0;
  std::uint32_t xorshift_b = 0;
  std::uint32_t prng_calls = 0;
  std::array<std::uint32_t, item_count_kinds> item_counts{};
  std::array<Location, 5> locations{};
  std::int32_t rocket_x = 0;
  SpeakerRequest speaker;
  std::array<bool, 2> storm{};
  std::array<bool, 2> processed{};
  std::array<bool, 2> late_start{};
  std::optional<std::uint8_t> water_override;
  SoundPlayer sound;
  std::array<std::int16_t, 5> holders{-1, -1, -1, -1, -1};  // vantor x 2, -1 for none
  std::uint16_t clock_secs = 0;
  std::uint16_t clock_sub = 0;
  std::uint16_t clock_secs_start = 0;
  std::uint16_t final_prng_state = 0;
  std::uint16_t mask = briefcase_bit;  // rocket parts inside the briefcase
  std::uint16_t fires = 0;
  std::uint16_t rocket_ascent = 0;
  std::uint16_t difficulty = 0;
  Phase phase = Phase::playing;
  RoundRules rules;
  bool rocket = false;
  bool launch_done = false;
  EndReason end_reason = EndReason::none;
};

// The untouched data segment of the round's executable image (empty for a round that
// was never set up).
inline ByteView pristine(const RoundState& state) { return slice(state.image, data_segment_offset, segment_size); }

// Vantors in the order a game frame processes them: vantor 1 first when two play.
inline std::span<const std::size_t> pass_order(const RoundState& state) {
  static constexpr std::array<std::size_t, 2> two{1, 0};
  static constexpr std::array<std::size_t, 1> one{0};
  if (state.players == 2) return two;
  return one;
}

inline std::size_t other_vantor(std::size_t vantor) { return vantor ^ 1; }

inline bool in_play(const VantorState& vantor) { return !vantor.launched && !vantor.out_of_round; }

// The climber while the hatch sequence runs, and the vantor laughing at it.
inline bool held_by_hatch(const RoundState& state, std::size_t vantor) {
  const bool climbing =
      state.hatch.seq == HatchSeq::descend || state.hatch.seq == HatchSeq::bear || state.hatch.seq == HatchSeq::close;
  return (climbing && state.hatch.vantor == vantor) || state.hatch.other == vantor;
}

// The terrain value under a position (whole units) in the round's live level table.
std::optional<std::uint8_t> terrain_at(const RoundState& state, std::uint16_t screen, std::int32_t x, std::int32_t y);

// The object slot a vantor stands on now.
ObjectSlot current_slot(const RoundState& state, std::size_t vantor);

// The map cell a vantor stands in now.
std::uint16_t current_map_cell(const RoundState& state, std::size_t vantor);

}  // namespace nivolt

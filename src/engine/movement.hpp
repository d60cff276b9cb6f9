#pragma once
// A vantor's share of a game frame: how its keys become a walk step, a use of an item,
// a pick-up, the trap panel or an igloo entry; walking, scrolling the view, visitors,
// and the action animations.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "engine/keys.hpp"
#include "engine/round_state.hpp"

namespace nivolt {

// Views scroll between these left edges; a view is 44 units wide.
inline constexpr std::int32_t max_map_x = 268;
inline constexpr std::int32_t max_walk_x = 304;
inline constexpr int max_move_steps = 17;

// Runs one game frame of a vantor that is in play and not held by the hatch sequence.
void vantor_frame(RoundState& state, std::size_t vantor, const VantorKeys& keys);

// One unit of walking along the vantor's step; true when it scrolled the view.
bool move_step(RoundState& state, std::size_t vantor, const VantorKeys& keys);

// The view the vantor is seen in (its own, or its host's while it is a visitor) follows
// it 2 units toward a held direction when it is near that edge; a visitor pushes its host's
// view only while the host stays in it. True when the view moved and was not clamped.
bool follow_with_view(RoundState& state, std::size_t vantor, bool left, bool right);

// Starts an action animation on a vantor, working on an object slot when it has one.
void start_action(RoundState& state, std::size_t vantor, std::uint16_t action, std::optional<std::uint32_t> cell);

// Moves the running animation on by one frame, or ends it and puts the pose back.
void advance_action(RoundState& state, std::size_t vantor);

// Scrolls the vantor's view toward it while it acts, with the keys held; then the
// visitor check.
void catch_view_up(RoundState& state, std::size_t vantor, const VantorKeys& keys);

// With both vantors on one screen: a visitor that walked out of its host's view gets
// its own view back, and a vantor inside the other's view becomes its visitor.
void visitor_check(RoundState& state, std::size_t vantor);

// The vantor stops: no step, standing pose.
void stand(VantorState& v);

}  // namespace nivolt

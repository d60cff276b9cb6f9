/*
 * Decides where the vantor should go and turns that into direction keys. seek_step picks a target
 * from the chosen action, the carried items and the links, and hands it to route_step; without a
 * target it presses nothing. warm_up_step works through stages 1 to 4 kept in
 * cpu.intents[intent_warm_up], so a warm-up spans many calls and goes on from wherever the last
 * call left it.
 */
#include "cpu/targets.hpp"

#include <array>
#include <optional>

namespace nivolt {
namespace {

constexpr std::int16_t briefcase = 12;
constexpr std::uint16_t lit_fire = 22;
constexpr std::uint16_t ground_plain = 0;
constexpr std::uint16_t ground_way_out = 27;
constexpr std::uint16_t ground_arrival = 28;
constexpr std::uint16_t ground_hot_spot = 29;
constexpr std::uint16_t ground_door_area = 48;

struct Target {
  std::uint16_t screen = 0;
  std::int32_t col = 0;
  std::int32_t row = 0;
};

Target at_link(const Link& link) { return {link.screen, link.col, link.row}; }

std::size_t other_of(const CpuPlayer& cpu) { return cpu.player ^ 1u; }

// The other vantor; none while it waits in the igloo whose door area this one stands on.
std::optional<Target> chase(const CpuPlayer& cpu, const CpuView& view) {
  const std::size_t own = cpu.player;
  const std::size_t other = other_of(cpu);
  std::uint16_t screen = view.screen[other];
  // Screens above 9 are interiors, numbered 10 above the screen their door is on. A vantor on 14
  // is therefore chased to screen 4, and once this one stands in the door area there it waits.
  if (screen > 9) {
    if (screen == view.screen[own] + 10 && view.ground[own] == ground_door_area) return std::nullopt;
    screen = static_cast<std::uint16_t>(screen - 10);
  }
  return Target{screen, view.col[other] + 3, view.row[other]};
}

// With the briefcase in hand: a part on this screen first, then any part still missing.
std::optional<Target> missing_part(const CpuPlayer& cpu, const CpuView& view) {
  const std::size_t own = cpu.player;
  // Link 3 is tried before 2 and 1, so it wins when several are on this screen.
  for (const std::size_t k : {3, 2, 1}) {
    if (view.links[k].screen == view.screen[own]) return at_link(view.links[k]);
  }
  constexpr std::array<std::uint16_t, 4> bit_of_link = {0, 0x40, 0x80, 0x200};
  for (const std::size_t k : {3, 2, 1}) {
    // The kit bits tell which parts are already held: 0x240 covers links 3 and 1, which leaves
    // link 2 if it is in use.
    if ((view.kit[own] & bit_of_link[k]) == 0 && view.links[k].used) return at_link(view.links[k]);
  }
  return std::nullopt;
}

std::optional<Target> seek_target(const CpuPlayer& cpu, const CpuView& view) {
  const std::size_t own = cpu.player;
  if (cpu.action <= 3) {
    Target hatch = at_link(view.links[link_hatch]);
    // Without the briefcase the goal lies four columns further on: a hatch at column 10 gives 14.
    if (view.carried[own] != briefcase) hatch.col += 4;
    return hatch;
  }
  // Whoever holds the briefcase decides the goal. If it is this vantor, it looks for parts and
  // chases the other when none is left; if it is the other, it chases; if neither, it goes to the
  // briefcase link.
  if (cpu.action == action_parts) {
    if (view.carried[own] == briefcase) {
      if (const auto part = missing_part(cpu, view)) return part;
      return chase(cpu, view);
    }
    if (view.carried[other_of(cpu)] == briefcase) return chase(cpu, view);
    return at_link(view.links[link_briefcase]);
  }
  return chase(cpu, view);
}

bool igloo_has_lit_fire(const CpuView& view, std::uint16_t screen) {
  for (std::size_t k = 0; k < level_columns; ++k) {
    if (interior_word(view, screen, k) == lit_fire) return true;
  }
  return false;
}

bool other_inside(const CpuPlayer& cpu, const CpuView& view, std::uint16_t screen) {
  return view.screen[other_of(cpu)] == screen + 10;
}

// The first igloo, from the back of the island forward, with a fire the vantor may use.
std::optional<std::uint16_t> igloo_to_warm_in(const CpuPlayer& cpu, const CpuView& view) {
  for (const std::uint16_t screen : {8, 6, 4, 2, 0}) {
    if (!igloo_has_lit_fire(view, screen)) continue;
    // With fires at 1 an igloo still counts when the other vantor is inside; otherwise it is
    // passed over and the search goes on.
    if (view.fires == 1 || !other_inside(cpu, view, screen)) return screen;
  }
  return std::nullopt;
}

Directions toward_fire(CpuPlayer& cpu, const CpuView& view, std::uint16_t screen, std::uint32_t& random) {
  switch (view.ground[cpu.player]) {
    case ground_way_out:
      return {false, true, false, false};
    case ground_door_area:
      return {false, false, false, true};
    case ground_arrival:
      // Arrival inside ends stage 1. No key is pressed on this frame, and the next call walks on
      // from stage 2.
      cpu.intents[intent_warm_up] = 2;
      return {};
  }
  // The last lit column wins. Index 0 would stand for no fire, but the caller has already checked
  // that this screen has one.
  std::size_t fire = 0;
  for (std::size_t k = 0; k < level_columns; ++k) {
    if (interior_word(view, screen, k) == lit_fire) fire = k;
  }
  // A column start of 80 gives the target column 80 / 2 + 11 = 51.
  return route_step(cpu, view, screen, view.column_starts[fire] / 2 + 11, 0, random);
}

Directions warm_up_first_step(CpuPlayer& cpu, const CpuView& view, std::uint32_t& random) {
  const std::size_t own = cpu.player;
  // Finding the briefcase in its cell ends the warm-up and starts the probe behaviour instead.
  if (view.cell[own] == briefcase) {
    cpu.intents[intent_probe] = 1;
    cpu.intents[intent_warm_up] = 0;
    return {};
  }
  const std::uint16_t screen = view.screen[own];
  const bool usable_here =
      screen <= 9 && igloo_has_lit_fire(view, screen) && (view.fires == 1 || !other_inside(cpu, view, screen));
  if (usable_here) return toward_fire(cpu, view, screen, random);
  const auto igloo = igloo_to_warm_in(cpu, view);
  // The stage stays at 1, so the search is repeated on the next call.
  if (!igloo) return {};
  return route_step(cpu, view, *igloo, 0, 0, random);
}

}  // namespace

Directions seek_step(CpuPlayer& cpu, const CpuView& view, std::uint32_t& random) {
  const auto target = seek_target(cpu, view);
  if (!target) return {};
  return route_step(cpu, view, target->screen, target->col, target->row, random);
}

Directions warm_up_step(CpuPlayer& cpu, const CpuView& view, std::uint32_t& random) {
  // Set afresh on every call, whichever stage returns, so the countdown cannot run out while the
  // warm-up goes on.
  cpu.countdown = 10;
  const std::size_t own = cpu.player;
  std::int16_t& step = cpu.intents[intent_warm_up];
  if (step == 1) return warm_up_first_step(cpu, view, random);
  if (step == 2) {
    if (view.ground[own] == ground_hot_spot) {
      step = 3;
      return {};
    }
    return {false, false, true, false};
  }
  if (step == 3) {
    // Up is held until the heat is 3 or less; only then does the way out begin.
    if (view.heat[own] > 3) return {true, false, false, false};
    step = 4;
    return {};
  }
  // Stage 4 walks right, then down at the way out, and clears the intent on reaching plain ground.
  if (view.ground[own] == ground_plain) {
    step = 0;
    return {};
  }
  if (view.ground[own] == ground_way_out) return {false, true, false, false};
  return {false, false, false, true};
}

}  // namespace nivolt

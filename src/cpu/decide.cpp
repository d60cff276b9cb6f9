/*
 * Makes one frame's decision for a computer player: it reads the view, moves the counters in
 * CpuPlayer on and returns keys, panel requests and a report. It re-plans when nothing is running
 * or the countdown is over, then lets an object underfoot or a chance draw replace seeking, and
 * last runs one behaviour. The order matters because later stages act on intents set earlier in
 * the same frame. Steps carry over in cpu, so the caller must pass the same player each time, with
 * a fresh view.
 */
#include "cpu/decide.hpp"

#include <algorithm>
#include <bit>
#include <cstdlib>

#include "cpu/route_step.hpp"
#include "cpu/targets.hpp"

namespace nivolt {
namespace {

constexpr std::int16_t briefcase = 12;
constexpr std::int16_t replan_countdown = 10;
constexpr std::int16_t trap_cooldown = 20;
constexpr std::uint16_t map_cursor = 12;
constexpr std::uint16_t booby_trap_slot = 10;
constexpr std::uint16_t dynamite_kit_bit = 0x20;
constexpr std::uint16_t max_sticks = 15;
constexpr std::uint16_t part_mask_bits = 0x40 | 0x80 | 0x200;

// own and other are initialised from cpu.player, so cpu must stay declared before them and the
// player must already be 0 or 1.
struct Decision {
  CpuPlayer& cpu;
  const CpuView& view;
  std::uint32_t& random;
  ComputerDecision out;
  std::size_t own = cpu.player;
  std::size_t other = cpu.player ^ 1u;

  std::int16_t& intent(CpuIntent k) { return cpu.intents[k]; }
  bool empty_hands() const { return view.carried[own] == nothing_carried; }
  bool hands_empty_or_briefcase() const { return empty_hands() || view.carried[own] == briefcase; }
  std::uint16_t ta() const { return threshold_a(cpu, view); }
  std::uint16_t tb() const { return threshold_b(cpu, view); }
  std::uint8_t draw() { return cpu_draw(random); }
  void press(std::size_t key) { out.keys[key] = true; }
  void press(const Directions& d) {
    out.keys[key_up] = d.up;
    out.keys[key_down] = d.down;
    out.keys[key_left] = d.left;
    out.keys[key_right] = d.right;
  }
  void set_cursor(std::uint16_t cursor) {
    out.set_cursor = 1;
    out.cursor = cursor;
  }
  void end_trap_laying() {
    intent(intent_trap_laying) = 0;
    cpu.take_direct = 0;
    cpu.cooldown = trap_cooldown;
  }
};

bool any_intent(const CpuPlayer& cpu) {
  return std::any_of(cpu.intents.begin(), cpu.intents.end(), [](std::int16_t v) { return v != 0; });
}

std::int32_t carried_term(std::int16_t carried, std::int32_t part_term, std::int32_t parts) {
  if (carried < 9) return 0;
  if (carried <= 11) return part_term;
  return parts;
}

bool engaged(const Decision& d) {
  const CpuView& v = d.view;
  constexpr std::array<std::uint16_t, 5> busy_poses = {14, 16, 18, 26, 32};
  const bool meeting = v.visitors[0] != 0 || v.visitors[1] != 0;
  const bool sinking = v.sink[0] + v.sink[1] != 0;
  const bool busy = std::find(busy_poses.begin(), busy_poses.end(), v.pose[d.own]) != busy_poses.end();
  return meeting && v.frozen[d.other] == 0 && !sinking && !busy;
}

void too_cold(Decision& d, std::int32_t parts) {
  const CpuView& v = d.view;
  const bool briefcase_carried = v.carried[0] == briefcase || v.carried[1] == briefcase;
  if (parts < 2 || briefcase_carried || v.briefcase_owned[d.own] == 0) {
    d.cpu.action = action_warm_up;
    d.intent(intent_warm_up) = 1;
  } else {
    d.cpu.action = action_parts;
    d.intent(intent_seek) = 1;
  }
}

void replan(Decision& d) {
  CpuPlayer& cpu = d.cpu;
  const CpuView& v = d.view;
  cpu.intents.fill(0);
  const std::int32_t parts = std::popcount(static_cast<unsigned>(v.mask & part_mask_bits));
  const bool low_clock = v.clock < 61;
  std::int32_t base = 0;
  if (engaged(d)) {
    base = low_clock ? 144 : 48;
  } else {
    cpu.hold = 0;
    base = low_clock ? 96 : 0;
  }
  const std::int32_t own_term = carried_term(v.carried[d.own], 1, parts);
  const std::int32_t other_term = carried_term(v.carried[d.other], 4, 4 * parts);
  if (parts >= 2) base += 16 * parts - 16;
  // The index stays inside the table even at its largest, engaged with a low clock, three parts
  // and both terms at their highest: 144 + 32 = 176, 176 | 3 = 179, 179 + 12 = 191.
  const std::int32_t m = (base | own_term) + other_term;
  const std::uint8_t o = v.decision_table[static_cast<std::size_t>(std::min(m, 191))];

  const bool warm_enough = d.tb() > v.heat[d.own];
  const bool in_water = v.ground[d.own] == 1 || v.ground[d.own] == 23;
  if (!warm_enough) {
    too_cold(d, parts);
  } else if (in_water && o < 2) {
    // No fight from the water: go after the other vantor instead.
    cpu.action = action_chase;
    d.intent(intent_seek) = 1;
  } else {
    // Entries of 2 and above seek, 0 and 1 fight. Values over 5 are cut to action_parts, so a
    // re-plan gets action_warm_up only through too_cold.
    cpu.action = std::min<std::uint16_t>(o, action_parts);
    if (o >= 2) {
      d.intent(intent_seek) = 1;
    } else {
      d.intent(intent_fight) = 1;
      d.out.trap_open = 0;
    }
  }
  // The countdown falls to 9, 8 and so on, and the tenth decision after this one re-plans unless a
  // behaviour sets it anew.
  cpu.countdown = replan_countdown;
}

void probe_it(Decision& d) {
  d.intent(intent_probe) = 1;
  d.intent(intent_seek) = 0;
  d.cpu.countdown = replan_countdown;
}

// The draw comes last, so no random number is used up when another condition already rules the
// trap out. A higher threshold makes traps rarer: at 200 only draws of 200 to 255 pass.
void booby_trap(Decision& d, std::uint8_t e, bool valuable) {
  const CpuView& v = d.view;
  if (!d.empty_hands() || e > 12 || (v.kit[d.own] & dynamite_kit_bit) == 0) return;
  if (valuable && v.briefcase_owned[d.own] != 0) return;
  if (d.draw() < d.ta()) return;
  d.intent(intent_seek) = 0;
  d.intent(intent_trap_laying) = 1;
  d.cpu.slot = booby_trap_slot;
  d.cpu.take_direct = 1;
  d.cpu.countdown = replan_countdown;
}

// An object of code 9 and up that is no item the kit wants.
void examine_valuable(Decision& d, std::uint8_t e) {
  if (d.view.carried[d.own] == briefcase) {
    probe_it(d);
  } else {
    booby_trap(d, e, true);
  }
}

void examine(Decision& d, std::uint8_t e) {
  const CpuView& v = d.view;
  d.cpu.found = e;
  // With one of these bits set, the object code sits in the low five bits: 0x2C is code 12 and is
  // probed at once.
  if ((e & 0x60) != 0) {
    const std::uint8_t code = e & 0x1F;
    if (code == 12 || (v.carried[d.own] == briefcase && code > 8)) {
      probe_it(d);
      return;
    }
    d.intent(intent_probe) = 0;
    // An object whose bits include the player's own mark is left alone without a draw; otherwise
    // chance decides.
    if ((v.trap_mark[d.own] & e) == 0 && d.draw() >= d.ta()) probe_it(d);
    return;
  }
  if ((e & 0x80) != 0) {
    probe_it(d);
    return;
  }
  if (e <= 12) {
    // An entry below 0 means probe regardless, above 0 it is the kit bit to look for, and 0 means
    // the kit has no use for the object. Code 8 is counted in sticks instead and stays wanted
    // below 15.
    const std::int16_t w = v.item_table[e];
    if (w < 0) {
      probe_it(d);
    } else if (w > 0) {
      const bool wanted = e == 8 ? v.dynamite[d.own] < max_sticks : (v.kit[d.own] & w) == 0;
      if (wanted) probe_it(d);
    } else if (e <= 8) {
      booby_trap(d, e, false);
    } else {
      examine_valuable(d, e);
    }
    return;
  }
  // Codes 13 to 31 end here. booby_trap turns them down, so only a vantor carrying the briefcase
  // acts on them.
  examine_valuable(d, e);
}

// Step 5: while seeking, what lies underfoot may be worth taking or booby-trapping.
void look_underfoot(Decision& d) {
  if (d.intent(intent_seek) == 0) return;
  if (!d.hands_empty_or_briefcase()) {
    d.intent(intent_seek) = 0;
    d.out.stash_pending = 1;
    return;
  }
  const std::uint8_t e = d.view.cell[d.own];
  if (d.cpu.hold != 1 && e != 0) examine(d, e);
}

// Step 6: now and then a seeking vantor stops to look at the map or lay a trap.
void maybe_lay_trap(Decision& d) {
  const CpuView& v = d.view;
  if (d.intent(intent_seek) == 0 || d.cpu.cooldown != 0 || !d.hands_empty_or_briefcase()) return;
  // Both draws come before the sinking and visitor tests, so random numbers are used up even when
  // those tests then stop the plan.
  if (d.draw() < 120) return;
  if (d.draw() < d.ta()) return;
  if (v.sink[d.own] != 0 || v.visitors[0] != 0 || v.visitors[1] != 0) return;
  d.intent(intent_seek) = 0;
  if (d.draw() < 80) {
    d.intent(intent_map_look) = 1;
    d.cpu.countdown = replan_countdown;
    return;
  }
  if (v.frozen[d.other] != 0) {
    d.intent(intent_seek) = 1;
    return;
  }
  d.intent(intent_trap_laying) = 1;
  const std::uint8_t r = d.draw();
  // Draws of 0 to 79 pick slot 4, 80 to 159 slot 2, and the rest the booby trap. Without the
  // matching kit bit the player goes back to seeking in the same frame.
  const std::uint16_t bit = r < 80 ? 4 : r < 160 ? 2 : dynamite_kit_bit;
  d.cpu.slot = r < 80 ? 4 : r < 160 ? 2 : booby_trap_slot;
  if ((v.kit[d.own] & bit) == 0) {
    d.intent(intent_trap_laying) = 0;
    d.intent(intent_seek) = 1;
  }
}

void map_look_open(Decision& d) {
  if (d.view.trap[d.own] == 0) d.out.trap_open = 1;
  // The cursor is checked in the view, so fire follows a requested move only once a later view
  // shows it done.
  if (d.view.cursor[d.own] == map_cursor) {
    d.press(key_fire);
    d.intent(intent_map_look) = 6;
  } else {
    d.set_cursor(map_cursor);
  }
}

// Step 1 sees to the hands, steps 2 to 4 walk right off an object, and step 5 opens the panel and
// places the cursor. From 6 it takes 24 decisions to reach 30, when fire is pressed again and the
// cooldown starts.
void map_look(Decision& d) {
  std::int16_t& step = d.intent(intent_map_look);
  const bool on_object = d.view.cell[d.own] != 0;
  if (step == 1) {
    if (!d.empty_hands()) {
      d.out.stash_now = 1;
      if (d.view.can_put_away[d.own] == 1) {
        step = 2;
      } else {
        step = 0;
        d.cpu.cooldown = trap_cooldown;
      }
    } else if (on_object) {
      step = 2;
      d.press(key_right);
    } else {
      step = 5;
      map_look_open(d);
    }
  } else if (step >= 2 && step <= 4) {
    ++step;
    if (!on_object || step == 5) {
      step = 5;
      map_look_open(d);
    } else {
      d.press(key_right);
    }
  } else if (step == 5) {
    map_look_open(d);
  } else {
    ++step;
    if (step == 30) {
      d.press(key_fire);
      step = 0;
      d.cpu.cooldown = trap_cooldown;
    }
  }
  // Set at every step so that no re-plan cuts in. Once the step is 0 no intent is left, and the
  // next decision plans anew.
  d.cpu.countdown = replan_countdown;
}

// Stays at step 11 until the view shows the cursor on the wanted slot, then presses fire and moves
// to step 12. For slot 0 the cursor is not set directly; right is pressed until it gets there.
void trap_panel_choice(Decision& d) {
  std::int16_t& step = d.intent(intent_trap_laying);
  step = 11;
  if (d.view.trap[d.own] == 0) d.out.trap_open = 1;
  const std::uint16_t cursor = d.view.cursor[d.own];
  if (cursor != d.cpu.slot && d.cpu.slot != 0) {
    d.set_cursor(d.cpu.slot);
  } else if (cursor == d.cpu.slot) {
    d.press(key_fire);
    step = 12;
  } else {
    d.press(key_right);
  }
}

// Walks right until the ground underfoot is free, then goes to the panel.
void trap_panel_step(Decision& d) {
  std::int16_t& step = d.intent(intent_trap_laying);
  if (d.cpu.take_direct == 1) {
    trap_panel_choice(d);
    return;
  }
  // The step before the increase tells which try this is: still on an object at step 4, the laying
  // is given up.
  const std::int16_t was = step;
  ++step;
  if (d.view.cell[d.own] == 0) {
    trap_panel_choice(d);
  } else if (was == 4) {
    d.end_trap_laying();
  } else {
    d.press(key_right);
  }
}

// Once the panel choice is made, steps 12 and 13 only let frames pass, 14 presses fire and up
// together, and 15 presses fire once more except for a booby trap.
void trap_laying(Decision& d) {
  std::int16_t& step = d.intent(intent_trap_laying);
  if (step == 1 && !d.empty_hands()) {
    d.out.stash_now = 1;
    if (d.view.can_put_away[d.own] == 1) {
      step = 2;
    } else {
      d.end_trap_laying();
    }
  } else if (step >= 1 && step <= 4) {
    trap_panel_step(d);
  } else if (step >= 5 && step <= 10) {
    ++step;
  } else if (step == 11) {
    trap_panel_choice(d);
  } else if (step == 12 || step == 13) {
    ++step;
  } else if (step == 14) {
    d.press(key_fire);
    d.press(key_up);
    step = 15;
  } else {
    if (d.cpu.slot != booby_trap_slot) d.press(key_fire);
    d.end_trap_laying();
  }
  d.cpu.countdown = replan_countdown;
}

// Fire needs hands that are empty or hold the briefcase. Anything else is put away first, and step
// 2 then either fires or gives up. Steps 3 and 4 pass without keys.
void probe(Decision& d) {
  std::int16_t& step = d.intent(intent_probe);
  if (step == 1) {
    if (d.hands_empty_or_briefcase()) {
      step = 3;
      d.press(key_fire);
    } else {
      d.out.stash_pending = 1;
      step = 2;
    }
  } else if (step == 2) {
    step = 3;
    if (d.hands_empty_or_briefcase()) {
      d.press(key_fire);
    } else {
      step = 0;
    }
  } else if (step == 3) {
    step = 4;
  } else {
    step = 0;
  }
}

void fight(Decision& d) {
  const CpuView& v = d.view;
  // A countdown of 1 makes the next decision re-plan, so a fight is judged anew each time.
  d.cpu.countdown = 1;
  const std::int32_t own_x = v.x[d.own];
  const std::int32_t other_x = v.x[d.other];
  const std::int32_t own_y = v.y[d.own];
  const std::int32_t other_y = v.y[d.other];
  const std::uint16_t ground = v.ground[d.own];
  if (std::abs(own_y - other_y) < 5) {
    if (ground == 2 || ground == 3) {
      d.press(key_left);
    } else {
      d.press(key_sixth);
      d.press(other_x < own_x ? key_left : key_right);
    }
    return;
  }
  d.intent(intent_fight) = 0;
  if (other_y < own_y) {
    if (ground == 48) {
      d.press(own_x < other_x ? key_right : key_left);
    } else {
      d.press(key_up);
    }
  } else {
    d.press(key_down);
  }
}

// Runs only the first non-zero intent in this order, so any later one waits.
void run_behaviour(Decision& d) {
  if (d.intent(intent_map_look) != 0) {
    map_look(d);
  } else if (d.intent(intent_trap_laying) != 0) {
    trap_laying(d);
  } else if (d.intent(intent_probe) != 0) {
    probe(d);
  } else if (d.intent(intent_seek) != 0) {
    d.press(seek_step(d.cpu, d.view, d.random));
  } else if (d.intent(intent_fight) != 0) {
    fight(d);
  } else if (d.intent(intent_warm_up) != 0) {
    d.press(warm_up_step(d.cpu, d.view, d.random));
  }
}

ComputerDecision with_report(ComputerDecision out, const CpuPlayer& cpu, const CpuView& view) {
  out.report.action = cpu.action;
  std::copy(cpu.intents.begin(), cpu.intents.end(), out.report.intents.begin());
  out.report.slot = cpu.slot;
  out.report.cell = view.cell[cpu.player & 1u];
  return out;
}

}  // namespace

ComputerDecision decide(CpuPlayer& cpu, const CpuView& view, std::uint32_t& random) {
  cpu.player &= 1u;
  Decision d{cpu, view, random, ComputerDecision{}};
  // Returning before the counters change makes countdown and cooldown stand still while the vantor
  // is animated or frozen.
  if (view.anim[d.own] != 0 || view.frozen[d.own] != 0) return with_report(d.out, cpu, view);
  if (cpu.cooldown > 0) --cpu.cooldown;
  bool re_plan = true;
  if (any_intent(cpu)) {
    --cpu.countdown;
    re_plan = cpu.countdown <= 0;
  }
  if (re_plan) replan(d);
  look_underfoot(d);
  maybe_lay_trap(d);
  run_behaviour(d);
  // Has to follow run_behaviour, so that a panel still open is also asked to close in the frame
  // where map look or trap laying ends.
  if (view.trap[d.own] == 1 && d.intent(intent_map_look) == 0 && d.intent(intent_trap_laying) == 0) {
    d.out.trap_open = 0;
  }
  return with_report(d.out, cpu, view);
}

}  // namespace nivolt

#pragma once
// Whether the round in play is paused. The player pauses and resumes with P; another part of
// the program (a game with another machine) may hold the same switch, pause and resume it
// from wherever it runs, and take over what P does.

#include <atomic>
#include <functional>

namespace nivolt {

struct PauseSwitch {
  std::atomic<bool> paused{false};
  // Unset, P flips `paused`. Set, P only asks this, with the state the player wants, and
  // whoever set it decides when `paused` changes (on both machines at once, say).
  std::function<void(bool want_paused)> on_player_press;
};

// What P does: asks the switch's owner, or flips the switch.
inline void press_pause(PauseSwitch& pause) {
  const bool want = !pause.paused.load();
  if (pause.on_player_press) {
    pause.on_player_press(want);
    return;
  }
  pause.paused.store(want);
}

}  // namespace nivolt

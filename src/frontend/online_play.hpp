#pragma once
// The interactive game against another machine: the same selector and rounds as local play,
// with the other machine's player on the other vantor. The host's selector chooses; the
// joiner's window follows it. A round is a networked round (net/net_round.hpp): this side's
// keys drive its own vantor, the other vantor's keys come over the link, and a late key puts
// the round back and runs it again, the picture shown corrected at once.
//
// The game is a machine stepped once per tick (`online_tick`), so that two of them can be
// run against each other in one test; `run_online_play` is the window's loop around it.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "frontend/play_loop.hpp"
#include "frontend/window.hpp"
#include "net/link.hpp"

namespace nivolt {

// How an online game ended.
enum class OnlineEnd : std::uint8_t {
  window_closed,  // the player closed the window
  left,           // the player pressed Escape on the selector (the other was told)
  other_left,     // the other player left the game
  broken,         // the other machine went silent for 30 s or closed its port, or the two games disagree
};

struct OnlineResult {
  OnlineEnd end = OnlineEnd::left;
  std::string message;  // why, for `other_left` and `broken`: shown on standard error and in the title
  bool disagreed = false;
};

struct OnlineSettings {
  // Where the file describing a disagreement of the two games is written; none: not written.
  std::optional<std::filesystem::path> data_folder;
};

struct OnlineGame;
struct OnlineGameDelete {
  void operator()(OnlineGame* game) const noexcept;
};
using OnlineGameHandle = std::unique_ptr<OnlineGame, OnlineGameDelete>;

// A game on a connected link. The selector is the host's own (it chooses) or the one the
// joiner shows (it follows). The speaker, when given, is the one the window plays through.
OnlineGameHandle start_online_game(Window& window, SelectorState& selector, const PlaySettings& settings,
                                   const OnlineSettings& online, net::Link& link,
                                   const std::optional<SpeakerLine>& speaker);

// One tick: reads the link, acts on the input and on what the other machine sent, runs the
// selector or the round, and sends what is due. A value once the game has ended.
std::expected<std::optional<OnlineResult>, std::string> online_tick(OnlineGame& game, const InputSnapshot& input);

// Until `until`: reads the link and shows a corrected round at once.
PresentResult online_wait(OnlineGame& game, TickTime until);

// Whether a round is being played, and the title the window shows now.
bool online_in_round(const OnlineGame& game);
std::string online_title(const OnlineGame& game);

// Tells the other machine this one leaves, and waits a little for it to hear.
void online_say_goodbye(OnlineGame& game);

// The window's loop: ticks on the window's schedule, reading the link in between instead of
// sleeping. Errors are those of local play (a picture that cannot be shown or saved).
std::expected<OnlineResult, std::string> run_online_play(Window& window, const std::optional<SpeakerLine>& speaker,
                                                         SelectorState& selector, const PlaySettings& settings,
                                                         const OnlineSettings& online, net::Link& link);

}  // namespace nivolt

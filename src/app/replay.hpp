#pragma once
// --replay: plays a recorded round headless and checks that it ends in the state line the
// recording closes with.

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "render/surround.hpp"
#include "util/bytes.hpp"

namespace nivolt {

// Where two state lines first differ, as "`path`: recorded {}, replayed {}" with the path
// of the value inside the line (e.g. "`p1.x`" or "`hazards[2]`"); nothing when they are equal.
std::optional<std::string> first_difference(std::string_view recorded, std::string_view replayed);

struct ReplayOutcome {
  std::string state_line;                 // the replay's last state line, without its line end
  std::optional<std::string> difference;  // from first_difference
  // The first checkpoint the replay does not match: "between ticks {} and {} (line {})".
  std::optional<std::string> strayed;
  std::size_t end_line = 0;  // the recording's line with its state line
};

struct ReplayFailure {
  bool bad_recording = false;  // the text is not a whole recording; else the round could not be set up
  std::string message;
};

// Replays a recording's text on the game's vantor.exe, with the play screen around the views
// as interactive play had it (it shows in the state line).
std::expected<ReplayOutcome, ReplayFailure> replay_recording(std::string_view text, ByteView exe_image,
                                                             const std::optional<Surround>& surround,
                                                             bool verbose = false);

// The mode: prints the replay's state line on standard output; returns 0 when it is the
// recorded one, 2 for a file that cannot be read or is not a whole recording (the message
// names the line), 6 when the round cannot be set up, strays from a checkpoint or ends
// elsewhere.
int run_replay(const std::filesystem::path& path, ByteView exe_image, const std::optional<Surround>& surround,
               bool verbose);

}  // namespace nivolt
